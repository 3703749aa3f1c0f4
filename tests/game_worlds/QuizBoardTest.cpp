// The board room's quiz board played through the game: the real player steps onto
// squares of a kit map, the question manager asks a question from a synthetic asset and
// the stick and A answer it.
#include "HubWorld.h"
#include "PadPlay.h"
#include "QuizWorld.h"

#include "core2/quiz/board_play.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/frametime.h"
#include "core2/state/gamestate.h"
#include "core2/zv/physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace quiz_board_test {

namespace {

using quiztest::kBoardMap;
using worldtest::CountOf;

constexpr int32_t kFirstSquare = 401;
constexpr int32_t kLastSquare = 495;
constexpr int32_t kJokerItem = 39;
constexpr int32_t kAnsweringState = 6;

int32_t AskedGameQuestions() {
    int32_t asked = 0;
    for (int32_t n = 0; n < 100; n++) {
        asked += quiz_bit_get(n) ? 1 : 0;
    }
    return asked;
}

class QuizBoardTest : public testing::Test {
  protected:
    void Enter(const std::vector<int32_t>& squares) {
        world = std::make_unique<worldtest::WorldRun>(quiztest::BoardRoom(squares), kBoardMap);
        ASSERT_TRUE(world->Boot());
        watcher = std::make_unique<quiztest::QuizWatch>();
        world->game.OnGameThread([] {
            for (int32_t bank = 0; bank < 4; bank++) {
                quiztest::ServeBank(bank, quiztest::Options(1, 2).Bytes());
            }
        });
        ASSERT_TRUE(world->Step(2));
        ASSERT_EQ(hub_quiz_state(), 1) << "the board waits for the player";
    }

    // Walks the player from where he stands onto the square's middle.
    void StandOn(int32_t square) {
        worldtest::PadPlay pad(*world);
        ASSERT_TRUE(pad.WalkTo(quiztest::CentreOf(square), 40.0f, 900)) << "never reached " << square;
        ASSERT_TRUE(pad.Idle(25));
    }

    // Plays A on the square until the answer boxes wait for a choice.
    void AskHere() {
        ASSERT_EQ(hub_quiz_state(), 2);
        ASSERT_TRUE(quiztest::Press(*world, 0));
        ASSERT_TRUE(quiztest::StepUntil(*world, 900, [this] { return watcher->State() == kAnsweringState; }))
            << "the question never waited for an answer (board state " << hub_quiz_state() << ")";
    }

    // Moves the highlight from box 1 to box and picks it with A.
    void Answer(int32_t box) {
        for (int32_t j = 1; j < box; j++) {
            ASSERT_TRUE(quiztest::Stick(*world, -1.0f));
        }
        ASSERT_TRUE(zoombox_is_highlighted(watcher->boxes[box]));
        ASSERT_TRUE(quiztest::Press(*world, 0));
        ASSERT_TRUE(quiztest::StepUntil(*world, 300, [] { return hub_quiz_state() == 2; }))
            << "the board did not take the answer (board state " << hub_quiz_state() << ")";
    }

    int32_t WrongBox() const { return watcher->RightBox() == 1 ? 2 : 1; }

    std::unique_ptr<worldtest::WorldRun> world;
    std::unique_ptr<quiztest::QuizWatch> watcher;
};

TEST_F(QuizBoardTest, ARightAnswerOnTheFirstSquareSinksOnlyTheSecondSquaresBarrier) {
    Enter({ 401, 402, 409 });
    world->ClearTrace();
    StandOn(401);
    EXPECT_EQ(CountOf(world->TraceOf("track"), "track(125)"), 1u) << "a game square's landing";
    EXPECT_EQ(CountOf(world->TraceOf("dialog"), "dialog(4127)"), 1u) << "the game square's instruction";
    EXPECT_TRUE(flags_progress_get(85));
    AskHere();
    ASSERT_NE(watcher->RightBox(), 0);
    Answer(watcher->RightBox());

    EXPECT_EQ(CountOf(world->TraceOf("track"), "track(43)"), 1u) << "the right-answer jingle";
    EXPECT_TRUE(quiz_bit_get(401 - 96)) << "the square is mastered";
    EXPECT_TRUE(quiztest::Sunk(602)) << "the second square's barrier";
    EXPECT_FALSE(quiztest::Sunk(601));
    EXPECT_FALSE(quiztest::Sunk(609));
    EXPECT_EQ(AskedGameQuestions(), 1);
    EXPECT_FALSE(quiz_is_active());
}

// The first line of each role (0 the question, 1 the right answer) the manager showed
// last, as it hands them to the relocaliser.
std::array<std::string, 4>& ShownRoles() {
    static std::array<std::string, 4> sShown;
    return sShown;
}

void NoteShownRoles(void* event) {
    auto* args = static_cast<QuizUpdateArgs*>(event);
    for (int32_t r = 0; r < 4; r++) {
        ShownRoles()[r] = args->lineCount[r] > 0 ? args->lines[r][0] : "";
    }
}

// A villain question whose asset has one right answer, asked after the hint-giver stored
// another variant for every villain question: the right answer shown is the asset's,
// and picking it is taken as right.
TEST_F(QuizBoardTest, AVillainQuestionWithOneRightAnswerShowsAndAcceptsThatAnswer) {
    constexpr int32_t kVillainSquare = 410;
    Enter({ 401, 409, kVillainSquare });
    world->game.OnGameThread([] {
        quiztest::ServeBank(QUIZ_BANK_VILLAIN, quiztest::Options(1, 2).Bytes());
        for (int32_t n = 0; n < quiztest::kBankSize[QUIZ_BANK_VILLAIN]; n++) {
            flags_global_write_bits(38 + 2 * n, 2, 2);
        }
    });
    const uint64_t listener =
        EventSystemRegisterListener(PortEventIds::OnQuizUpdate, NoteShownRoles, 0, __FILE__, __LINE__);
    StandOn(kVillainSquare);
    AskHere();
    EXPECT_EQ(ShownRoles()[0], "WHICH ONE?");
    EXPECT_EQ(ShownRoles()[1], "OPTION 1") << "the asset's one right answer";
    EXPECT_NE(ShownRoles()[2], "OPTION 1");
    EXPECT_NE(ShownRoles()[3], "OPTION 1");
    world->ClearTrace();
    Answer(watcher->RightBox());
    EventSystemUnregisterListener(PortEventIds::OnQuizUpdate, listener);
    EXPECT_EQ(CountOf(world->TraceOf("track"), "track(43)"), 1u) << "the right-answer jingle";
    EXPECT_EQ(CountOf(world->TraceOf("track"), "track(44)"), 0u);
    EXPECT_TRUE(quiz_bit_get(kVillainSquare - 96)) << "the square is mastered";
}

TEST_F(QuizBoardTest, AWrongAnswerLeavesTheQuestionUnaskedAndTheSquareUnmastered) {
    Enter({ 401, 402 });
    StandOn(401);
    AskHere();
    world->ClearTrace();
    Answer(WrongBox());
    EXPECT_EQ(CountOf(world->TraceOf("track"), "track(44)"), 1u) << "the wrong-answer jingle";
    EXPECT_EQ(AskedGameQuestions(), 0);
    EXPECT_FALSE(quiz_bit_get(401 - 96));
    EXPECT_FALSE(quiztest::Sunk(602));
}

// Each right game question marks its bit; the hundredth right one of the category
// clears all its bits, so the next hundred can be asked again.
TEST_F(QuizBoardTest, TheHundredthRightGameQuestionClearsTheCategorysBits) {
    Enter({ 401, 402 });
    // Ninety-nine game questions asked and answered before: only question 42 is left.
    world->game.OnGameThread([] {
        for (int32_t n = 0; n < 100; n++) {
            quiz_bit_set(n, n != 42);
        }
        quizboard::gBoard->answered[0] = 99;
    });
    StandOn(401);
    AskHere();
    ASSERT_EQ(AskedGameQuestions(), 99) << "the question asked is the one left";
    Answer(watcher->RightBox());
    EXPECT_EQ(AskedGameQuestions(), 0);
    EXPECT_TRUE(quiz_bit_get(401 - 96)) << "the square is mastered all the same";
}

// The answer timer starts at ten seconds in sixtieths; the game state counts it down
// while the HUD shows it, and when it has run out with no input the first box is taken.
TEST_F(QuizBoardTest, WhenTheTimerRunsOutTheFirstBoxIsTaken) {
    Enter({ 401, 402 });
    StandOn(401);
    world->ClearTrace();
    AskHere();
    const auto items = world->TraceOf("item");
    EXPECT_EQ(CountOf(items, "item(0, 599)"), 1u) << testing::PrintToString(items);
    EXPECT_EQ(gamestate_item_get(6), 1) << "the timer runs";
    const bool firstIsRight = watcher->RightBox() == 1;
    int32_t frames = 0;
    ASSERT_TRUE(quiztest::StepUntil(*world, 900, [&] {
        frames++;
        return watcher->State() != kAnsweringState;
    }));
    EXPECT_EQ(watcher->State(), 7) << "the timer chose";
    // Ten seconds at the harness's frame rate, give or take the frames the question took
    // to open its boxes.
    EXPECT_GE(frames * frametime_delta(), 9.0f);
    EXPECT_LE(frames * frametime_delta(), 10.5f);
    EXPECT_EQ(gamestate_item_get(6), 0) << "the timer stops";
    ASSERT_TRUE(quiztest::StepUntil(*world, 300, [] { return hub_quiz_state() == 2; }));
    EXPECT_EQ(quiz_bit_get(401 - 96), firstIsRight);
}

TEST_F(QuizBoardTest, TheHighlightDoesNotWrap) {
    Enter({ 401 });
    StandOn(401);
    AskHere();
    ASSERT_TRUE(quiztest::Stick(*world, 1.0f));
    EXPECT_TRUE(zoombox_is_highlighted(watcher->boxes[1])) << "stick up on box 1 stays on box 1";
    ASSERT_TRUE(quiztest::Stick(*world, -1.0f));
    ASSERT_TRUE(quiztest::Stick(*world, -1.0f));
    ASSERT_TRUE(quiztest::Stick(*world, -1.0f));
    EXPECT_TRUE(zoombox_is_highlighted(watcher->boxes[3])) << "stick down on box 3 stays on box 3";
    EXPECT_FALSE(zoombox_is_highlighted(watcher->boxes[1]));
}

TEST_F(QuizBoardTest, AJokerOnTheLastSquareCompletesTheBoardOnce) {
    Enter({ 401, 487, 495 });
    world->game.OnGameThread([] { gamestate_item_set(kJokerItem, 1); });
    StandOn(kLastSquare);
    ASSERT_EQ(hub_quiz_state(), 2);
    world->ClearTrace();
    ASSERT_TRUE(quiztest::Press(*world, 1));
    EXPECT_EQ(gamestate_item_get(kJokerItem), 0);
    EXPECT_EQ(CountOf(world->TraceOf("track"), "track(120)"), 1u);
    EXPECT_TRUE(flags_progress_get(166));
    EXPECT_TRUE(flags_global_get(166));
    EXPECT_TRUE(flags_global_get(167));
    EXPECT_TRUE(quiz_bit_get(kFirstSquare - 96));
    EXPECT_TRUE(quiztest::Sunk(601)) << "every barrier sinks";
    EXPECT_TRUE(quiztest::Sunk(695));
    EXPECT_EQ(hub_quiz_state(), 9);

    world->ClearTrace();
    qztest::Seams().kitMaps[13] = quiztest::BoardRoom({});
    ASSERT_TRUE(world->ChangeMap(13));
    ASSERT_TRUE(world->ChangeMap(kBoardMap));
    EXPECT_EQ(hub_quiz_state(), 8) << "a complete board";
    EXPECT_TRUE(quiztest::Sunk(687)) << "every square mastered again";
    EXPECT_EQ(CountOf(world->TraceOf("track"), "track(120)"), 0u) << "the fanfare plays once";
}

TEST_F(QuizBoardTest, AJokerSquareRefusesAJoker) {
    Enter({ 405, 406 });
    world->game.OnGameThread([] { gamestate_item_set(kJokerItem, 1); });
    StandOn(405);
    world->ClearTrace();
    ASSERT_TRUE(quiztest::Press(*world, 1));
    EXPECT_EQ(CountOf(world->TraceOf("track"), "track(44)"), 1u);
    EXPECT_EQ(gamestate_item_get(kJokerItem), 1);
    EXPECT_FALSE(quiztest::Sunk(606));
}

} // namespace

namespace {

// A small-game square sends the player to the drawn small game; finishing it with a win
// and coming back masters the square.
TEST_F(QuizBoardTest, ASmallGameSquareWarpsOutAndAWonGameMastersItOnReturn) {
    const int32_t kSmallGameSquare = 419;
    const int32_t kSmallGameMaps[] = { 58, 16, 19, 90, 17, 10 };
    for (int32_t map : kSmallGameMaps) {
        auto kit = hubtest::Floor();
        kit->Node(qztest::KitEntryPoint(2, { 0, 0, 0 }, 0));
        kit->Node(qztest::KitEntryPoint(3, { 0, 0, 0 }, 0));
        qztest::Seams().kitMaps[map] = kit;
    }
    Enter({ 419, 414, 418, 420 });
    StandOn(kSmallGameSquare);
    ASSERT_EQ(hub_quiz_state(), 2);
    ASSERT_TRUE(quiztest::Press(*world, 0));
    EXPECT_TRUE(flags_global_get(2)) << "away at a small game";
    ASSERT_TRUE(quiztest::StepUntil(*world, 120, [] { return map_current_id() != kBoardMap; }));
    EXPECT_NE(std::find(std::begin(kSmallGameMaps), std::end(kSmallGameMaps), map_current_id()),
              std::end(kSmallGameMaps));
    EXPECT_TRUE(flags_global_get(0)) << "the board stays for the return";

    world->game.OnGameThread([] {
        flags_global_set(4, 1);
        flags_global_set(5, 1);
    });
    ASSERT_TRUE(world->ChangeMap(kBoardMap));
    ASSERT_TRUE(quiztest::StepUntil(*world, 30, [] { return hub_quiz_state() == 2; }));
    EXPECT_TRUE(quiz_bit_get(kSmallGameSquare - 96)) << "a won small game masters the square";
    EXPECT_TRUE(quiztest::Sunk(614));
    EXPECT_FALSE(flags_global_get(2));
    EXPECT_FALSE(flags_global_get(4));
}

} // namespace

}  // namespace quiz_board_test
