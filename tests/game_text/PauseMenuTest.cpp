// The pause menu's pages run frame by frame with scripted input: the main page opens
// and idles, its cursor, B and START, the confirmation of "SAVE AND QUIT" and the quit
// sequence, and the totals pages with their texts and world steps.
#include "core2/state/frametime.h"
#include "core2/state/gameloop.h"
#include "core2/state/gamestate.h"
#include "core2/gc/pausemenu_internal.h"
#include "core2/gc/zoombox_internal.h"
#include "core2/hud/text_menus_hud.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "port/Patches/SpritePatches.h"
#include "support/GameStateFixture.h"
#include "support/CachedAssets.h"
#include "support/LogCapture.h"
#include "support/SpriteAssetImage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace qztest {
namespace pause_menu_test {

namespace {

constexpr PauseMenuInput kNone = { false, false, false, 0.0f, 0.0f };
constexpr PauseMenuInput kA = { true, false, false, 0.0f, 0.0f };
constexpr PauseMenuInput kB = { false, true, false, 0.0f, 0.0f };
constexpr PauseMenuInput kStart = { false, false, true, 0.0f, 0.0f };
constexpr PauseMenuInput kDown = { false, false, false, 0.0f, -1.0f };
constexpr PauseMenuInput kUp = { false, false, false, 0.0f, 1.0f };
constexpr PauseMenuInput kRight = { false, false, false, 1.0f, 0.0f };

// Answers by behaviour id that the listener gives in place of the game's own; an id without an
// entry keeps the game's result.
std::map<int32_t, bool> sAnswers;

// Runs for each VanillaBehavior event and overwrites the caller's result where the test has set an
// answer. A missing id must leave the result alone, or every other behaviour the menu asks about
// would change too.
void Answer(void* record) {
    auto* args = static_cast<VanillaBehaviorArgs*>(record);
    const auto answer = sAnswers.find(args->behaviourId);
    if (answer != sAnswers.end()) {
        *args->result = answer->second;
    }
}

// Sets the seconds played in levels 1 to 11 through the play times' save section.
void SetPlayTimes(const std::map<int32_t, uint16_t>& seconds) {
    // Each level takes two bytes and level 1 comes first, so level 6 lies at bytes 10 and 11. The
    // values are written into the section and reach the game's own times with the unpack at the
    // end, so a test sets them before it opens the totals page.
    int32_t size = 0;
    uint8_t* times = nullptr;
    gamestate_level_times_section(&size, &times);
    for (const auto& [level, value] : seconds) {
        ASSERT_LE(level * 2, size);
        std::memcpy(times + (level - 1) * 2, &value, sizeof(value));
    }
    gamestate_level_times_unpack();
}

class PauseMenuTest : public GameStateTest {
  protected:
    // The fixed step of a thirtieth of a second turns frame counts into times: 30 frames are a
    // second, and the waits below rely on it. The answers and the menu are globals, so both start
    // empty for each test.
    void SetUp() override {
        GameStateTest::SetUp();
        sAnswers.clear();
        EventSystemRegisterListener(PortEventIds::VanillaBehavior, Answer, EVENT_PRIORITY_NORMAL, __FILE__, __LINE__);
        frametime_set_step(1.0f / 30.0f);
        gPauseMenu = {};
    }
    // The menu is freed while the game state it was opened in still stands, so this comes before
    // the base class's TearDown.
    void TearDown() override {
        pausemenu_free();
        frametime_reset();
        GameStateTest::TearDown();
    }

    // Frames until the menu reaches state (at most ten seconds of them); whether the
    // menu has finished by then.
    bool RunUntil(uint8_t state, PauseMenuInput input = kNone) {
        // The input is repeated on each frame, and no frame runs if the menu is in the state
        // already. False also comes back when the 300 frames run out, so callers that depend on
        // the state check it afterwards.
        for (int32_t frame = 0; frame < 300 && gPauseMenu.state != state; frame++) {
            if (pausemenu_step(input)) {
                return true;
            }
        }
        return false;
    }

    // Opens the menu and waits until the main page takes input.
    void OpenIdle() {
        pausemenu_open();
        RunUntil(2);
        // A failed assertion here returns from this helper alone; the calling test goes on.
        ASSERT_EQ(gPauseMenu.state, 2);
    }

    // A stick push held for one frame, then let go until the cursor reads it again.
    void Push(PauseMenuInput input) {
        // The cursor ignores the stick for a few frames after a move. Eight idle frames outlast
        // that delay, so each Push moves by one item at most and the next one is read.
        pausemenu_step(input);
        for (int32_t frame = 0; frame < 8; frame++) {
            pausemenu_step(kNone);
        }
    }

    // Frames until the menu finishes (at most ten seconds of them).
    bool RunToEnd(PauseMenuInput first = kNone) {
        // The first input lasts a single frame, so a button counts as one press; the frames after
        // it are idle while the boxes close.
        if (pausemenu_step(first)) {
            return true;
        }
        for (int32_t frame = 0; frame < 300; frame++) {
            if (pausemenu_step(kNone)) {
                return true;
            }
        }
        return false;
    }

    // The order is that of the boxes, so entry i belongs to menu item i. All boxes must exist,
    // which holds once the main page is open.
    static std::vector<bool> Highlights() {
        std::vector<bool> lit;
        for (ZoomBox* box : gPauseMenu.boxes) {
            lit.push_back(zoombox_is_highlighted(box));
        }
        return lit;
    }
};

TEST_F(PauseMenuTest, TheMainPageOpensWithFourBoxesAndDimsAllButTheSelectedOne) {
    OpenIdle();
    EXPECT_EQ(gPauseMenu.page, PAUSE_PAGE_MAIN);
    EXPECT_EQ(gPauseMenu.selection, 0);
    // A second of idle frames gives the boxes time to finish opening and to settle their
    // highlights.
    for (int32_t frame = 0; frame < 30; frame++) {
        pausemenu_step(kNone);
    }
    EXPECT_EQ(Highlights(), (std::vector<bool> { true, false, false, false }));
}

TEST_F(PauseMenuTest, TheCursorWalksDownAndUpAndStopsAtTheEnds) {
    OpenIdle();
    // The fourth push finds the cursor on the last item and leaves it there instead of wrapping to
    // the first.
    const uint8_t downs[] = { 1, 2, 3, 3 };
    for (uint8_t expected : downs) {
        Push(kDown);
        EXPECT_EQ(gPauseMenu.selection, expected);
    }
    Push(kUp);
    EXPECT_EQ(gPauseMenu.selection, 2);
    EXPECT_EQ(Highlights()[2], true);
}

TEST_F(PauseMenuTest, WithTheExitHiddenTheCursorSkipsItAndThreeBoxesOpen) {
    // Behaviour 0 decides whether the exit item is hidden. The answer is set before the menu opens
    // so that the boxes are laid out without it.
    sAnswers[0] = true;
    OpenIdle();
    EXPECT_TRUE(gPauseMenu.exitHidden);
    const uint8_t walk[] = { 2, 3 };
    for (uint8_t expected : walk) {
        Push(kDown);
        EXPECT_EQ(gPauseMenu.selection, expected);
    }
    // Going up passes over the hidden item as well: 3, then 2, then 0.
    Push(kUp);
    Push(kUp);
    EXPECT_EQ(gPauseMenu.selection, 0);
}

TEST_F(PauseMenuTest, BResumesTheGameWithTheHighlightOnTheFirstItem) {
    OpenIdle();
    Push(kDown);
    Push(kDown);
    // The cursor stands on item 2 when B is pressed, so the 0 afterwards shows that B moved it
    // back. A pending map of 0 means that no map change was asked for.
    EXPECT_TRUE(RunToEnd(kB));
    EXPECT_EQ(gPauseMenu.selection, 0);
    EXPECT_EQ(gameloop_pending_map_get(), 0);
}

TEST_F(PauseMenuTest, StartLeavesWithoutPerformingTheSelectedItem) {
    OpenIdle();
    Push(kDown);
    Push(kDown);
    Push(kDown);
    // Item 3 is "SAVE AND QUIT", the item whose accidental use would matter the most; state 20 is
    // its quit sequence.
    ASSERT_EQ(gPauseMenu.selection, 3);
    EXPECT_TRUE(RunToEnd(kStart));
    EXPECT_EQ(gPauseMenu.selection, 0);
    EXPECT_NE(gPauseMenu.state, 20);
}

TEST_F(PauseMenuTest, SaveAndQuitAsksFirstThenRunsTheQuitSequenceToTheFirstMap) {
    OpenIdle();
    for (int32_t push = 0; push < 3; push++) {
        Push(kDown);
    }
    pausemenu_step(kA);
    EXPECT_EQ(gPauseMenu.state, 5);
    // The selected box shows the answers at once, then every three seconds the
    // question and the answers in turn.
    pausemenu_step(kNone);
    // The pointer is kept over the next hundred frames, as the same box stays in place while its
    // text changes.
    const ZoomBox* box = gPauseMenu.boxes[3];
    ASSERT_GE(box->lineCount, 1);
    EXPECT_STREQ(box->lines[0], "A - YES, B - NO");
    // 100 frames are 3.3 seconds: past the first change of text at three seconds and short of the
    // second at six.
    for (int32_t frame = 0; frame < 100; frame++) {
        pausemenu_step(kNone);
    }
    ASSERT_EQ(gPauseMenu.state, 5) << "no answer yet";
    ASSERT_GE(box->lineCount, 1);
    EXPECT_STREQ(box->lines[0], "ARE YOU SURE?");
    pausemenu_step(kA);
    // False tells that the menu did not finish on the way; the next line makes sure that the state
    // was reached and the frames did not just run out.
    ASSERT_FALSE(RunUntil(20));
    ASSERT_EQ(gPauseMenu.state, 20);
    EXPECT_EQ(gameloop_pending_map_get(), 0) << "the figure shows for five seconds first";
    // 160 frames are 5.3 seconds, just over the five of the figure. The menu reports no end even
    // after it has asked for map 31.
    for (int32_t frame = 0; frame < 160; frame++) {
        EXPECT_FALSE(pausemenu_step(kNone));
    }
    EXPECT_EQ(gameloop_pending_map_get(), 31);
}

TEST_F(PauseMenuTest, EnteringTheConfirmationStartsClosingEveryBox) {
    OpenIdle();
    for (int32_t push = 0; push < 3; push++) {
        Push(kDown);
    }
    // One step takes the press and enters the confirmation. The boxes are looked at before another
    // frame runs, as the next one may already give them new text.
    pausemenu_step(kA);
    ASSERT_EQ(gPauseMenu.state, 5);
    for (int32_t i = 0; i < PAUSE_BOXES; i++) {
        SCOPED_TRACE(i);
        ASSERT_NE(gPauseMenu.boxes[i], nullptr);
        EXPECT_EQ(gPauseMenu.boxes[i]->state, kZbClosing);
        EXPECT_EQ(gPauseMenu.boxes[i]->lineCount, 0) << "its item text goes";
    }
    EXPECT_EQ(gPauseMenu.boxesClosing, PAUSE_BOXES);
}

TEST_F(PauseMenuTest, BInTheConfirmationReturnsToTheMainPage) {
    OpenIdle();
    for (int32_t push = 0; push < 3; push++) {
        Push(kDown);
    }
    pausemenu_step(kA);
    ASSERT_EQ(gPauseMenu.state, 5);
    pausemenu_step(kB);
    // Unlike B on the main page, which ends the menu on item 0, B here keeps the menu running and
    // leaves the cursor on the item that asked.
    EXPECT_FALSE(RunUntil(2));
    EXPECT_EQ(gPauseMenu.state, 2);
    EXPECT_EQ(gPauseMenu.selection, 3);
}

TEST_F(PauseMenuTest, ATotalsPageShowsItsWorldsPictureTitleUntilTheMenuIsFreed) {
    SpriteAssetLayout layout;
    layout.frameWidth = 40;
    const SpriteAssetImage title(layout);
    const auto* header = static_cast<const uint8_t*>(title.Data());
    // The picture is served by its header and one pointer's worth of bytes after it, enough for
    // the 40 pixel width to be read. The pointer is kept because the lookup must answer this very
    // asset.
    const void* served = CacheAsset(5632, std::vector<uint8_t>(header, header + 16 + sizeof(void*)));
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    OpenIdle();
    EXPECT_EQ(SpritePatches_GetWorldTitle(0.0f, &x, &y, &width, &height), nullptr) << "none on the main page";
    Push(kDown);
    Push(kDown);
    // A is held on the totals item until state 9, where the page rests. The selection then counts
    // worlds instead of menu items and starts at 0, the game total.
    EXPECT_FALSE(RunUntil(9, kA));
    ASSERT_EQ(gPauseMenu.selection, 0);
    EXPECT_EQ(SpritePatches_GetWorldTitle(0.0f, &x, &y, &width, &height), served);
    EXPECT_FLOAT_EQ(width, 40.0f) << "grown in by the time the page rests";
    pausemenu_free();
    EXPECT_EQ(SpritePatches_GetWorldTitle(0.0f, &x, &y, &width, &height), nullptr);
    ClearCachedAssets();
}

TEST_F(PauseMenuTest, TotalsShowTheGameTotalThenStepToTheNextWorldPlayed) {
    // Level 1 is world 3 and level 6 is world 2, so the pages come in the order of the worlds and
    // not of the levels. The total is 3725 + 10 = 3735 seconds, "1:02:15", and the furthest world
    // played is 3.
    SetPlayTimes({ { 1, 3725 }, { 6, 10 } });
    ASSERT_EQ(gamestate_level_time_get(6), 10);
    OpenIdle();
    Push(kDown);
    Push(kDown);
    ASSERT_EQ(gPauseMenu.selection, 2);
    EXPECT_FALSE(RunUntil(9, kA));
    ASSERT_EQ(gPauseMenu.state, 9);
    EXPECT_EQ(gPauseMenu.page, PAUSE_PAGE_TOTALS);
    EXPECT_EQ(gPauseMenu.selection, 0);
    EXPECT_STREQ(gPauseMenu.totals[3], "1:02:15");
    EXPECT_EQ(gPauseMenu.bounce.y, 20) << "the title rests at 20";
    EXPECT_EQ(gPauseMenu.maxWorld, 3);

    // Right skips the worlds without play time.
    pausemenu_step(kRight);
    // World 1 belongs to level 11, which has no play time here, so the step from the total goes
    // straight to 2. The target is set at once, while the selection follows when the page has
    // changed.
    EXPECT_EQ(gPauseMenu.target, 2);
    EXPECT_FALSE(RunUntil(9));
    EXPECT_EQ(gPauseMenu.selection, 2);
    EXPECT_STREQ(gPauseMenu.totals[3], "0:00:10");
    pausemenu_step(kRight);
    EXPECT_FALSE(RunUntil(9));
    EXPECT_EQ(gPauseMenu.selection, 3);
    EXPECT_STREQ(gPauseMenu.totals[0], "0 / 100");
    EXPECT_STREQ(gPauseMenu.totals[1], "0 / 10");
    EXPECT_STREQ(gPauseMenu.totals[2], "0 / 2");
    EXPECT_STREQ(gPauseMenu.totals[3], "1:02:05");
    // The last world played is as far as the page goes.
    pausemenu_step(kRight);
    EXPECT_EQ(gPauseMenu.state, 9);
    EXPECT_EQ(gPauseMenu.selection, 3);

    // B goes back to the main page.
    EXPECT_FALSE(RunUntil(2, kB));
    EXPECT_EQ(gPauseMenu.page, PAUSE_PAGE_MAIN);
}

TEST_F(PauseMenuTest, TheLairShowsOnlyItsPiecesAndTimeBoxes) {
    // The first argument is a level, not a world: 6 is the lair, although its page is world 2. Box
    // 3 is the play time, which both the lair and level 11 show.
    EXPECT_EQ((std::vector<bool> { pausemenu_totals_box_used(6, 0), pausemenu_totals_box_used(6, 1),
                                   pausemenu_totals_box_used(6, 2), pausemenu_totals_box_used(6, 3) }),
              (std::vector<bool> { false, true, false, true }));
    EXPECT_EQ((std::vector<bool> { pausemenu_totals_box_used(11, 0), pausemenu_totals_box_used(11, 1),
                                   pausemenu_totals_box_used(11, 2), pausemenu_totals_box_used(11, 3) }),
              (std::vector<bool> { false, false, true, true }));
    EXPECT_TRUE(pausemenu_totals_box_used(1, 0));
    // Behaviour 99 can take a box away that the level would show: the same call answered true a
    // line earlier.
    sAnswers[99] = false;
    EXPECT_FALSE(pausemenu_totals_box_used(1, 0));
}

// Secret-item models the model check refuses are left out of the page, and each refusal
// is said once however often the page opens.
TEST_F(PauseMenuTest, RefusedSecretModelsAreLeftOutAndReportedOnce) {
    for (const uint32_t id : { 1292u, 1293u }) {
        CacheAsset(id, RefusedModelBytes(), true);
    }
    LogCapture log;
    // The second round loads both models again, so a count of one for each id shows that the
    // refusal is remembered past the release of the page.
    for (int32_t round = 0; round < 2; round++) {
        pausemenu_secret_page_setup();
        EXPECT_EQ(gPauseMenu.secretModels[0], nullptr);
        EXPECT_EQ(gPauseMenu.secretModels[1], nullptr);
        pausemenu_secret_page_release();
    }
    for (const char* id : { "1292", "1293" }) {
        EXPECT_EQ(log.CountContaining(spdlog::level::warn,
                                      std::string("Model asset ") + id + " is refused by the model check"),
                  1u)
            << log.Text();
    }
    ClearCachedAssets();
}

} // namespace

}  // namespace pause_menu_test
} // namespace qztest
