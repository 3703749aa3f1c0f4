// Dialog boxes over sections built here: pages of one speaker, questions and their
// answers, inserted numbers and choices, the request queue, and banks that lie about
// their lines.
#include "core1/heap.h"
#include "core2/actor/actor_record.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/frametime.h"
#include "core2/gc/dialog_internal.h"
#include "core2/gc/zoombox_internal.h"
#include "core2/hud/text_menus_hud.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace qztest {
namespace dialog_test {

namespace {

using Bytes = std::vector<uint8_t>;

// While this global flag is set, a dialog enters its closing state as soon as it opens, unless one
// of two setting bits is cleared. The fixture leaves global flags alone, so a test that sets this
// one clears it again itself.
constexpr int32_t kParadeFlag = 31;
// Codes with the high bit set name a speaker: 0x80 is speaker 0 and 0x81 speaker 1. The small
// codes below are controls, which dialog_code_of turns negative, so kEnd becomes -3.
constexpr uint8_t kSpeaker = 0x80;
constexpr uint8_t kOtherSpeaker = 0x81;
constexpr uint8_t kEnd = 3;
constexpr uint8_t kSideDoneClose = 4;
constexpr uint8_t kSwitch = 5;
constexpr uint8_t kEvent = 7;
constexpr uint8_t kChoice = 8;
constexpr uint8_t kNumber = 9;

// One bank line before packing. The text leaves out the closing zero, which Section adds and
// counts.
struct BankLine {
    uint8_t code;
    std::string text;
};

// A section: the bottom list, then the top list; each line's text with its zero.
Bytes Section(const std::vector<BankLine>& bottom, const std::vector<BankLine>& top) {
    // Each list becomes a count byte followed by its lines. One speaker line "A" with an empty top
    // list gives 1, 0x80, 2, 'A', 0, 0: the 2 counts the letter and its zero, and the last 0 is
    // the top list's count.
    Bytes bytes;
    for (const auto* list : { &bottom, &top }) {
        bytes.push_back(static_cast<uint8_t>(list->size()));
        for (const BankLine& line : *list) {
            bytes.push_back(line.code);
            // The length has one byte and includes the zero, so a text may have at most 254
            // characters; a longer one would wrap to a false length.
            bytes.push_back(static_cast<uint8_t>(line.text.size() + 1));
            bytes.insert(bytes.end(), line.text.begin(), line.text.end());
            bytes.push_back(0);
        }
    }
    return bytes;
}

struct Closed {
    int32_t textId;
    int8_t answer;
};
// The callbacks are plain functions with no pointer to the running test, so what they record lives
// at file scope and SetUp must clear it.
std::vector<Closed> sClosed;
std::vector<int8_t> sEvents;
int32_t sChoice = 0;

void OnClose(ActorMarker*, int32_t textId, int8_t answer) {
    sClosed.push_back({ textId, answer });
}

void OnEvent(ActorMarker*, int32_t, int8_t event) {
    sEvents.push_back(event);
}

// Number lines and choice lines both ask here: for a number line sChoice is the value printed, for
// choice lines the zero-based index of the line to insert.
int32_t OnChoice(ActorMarker*, int32_t, int32_t) {
    return sChoice;
}

class DialogTest : public testing::Test {
  protected:
    void SetUp() override {
        sClosed.clear();
        sEvents.clear();
        sChoice = 0;
        // A fixed step keeps the number of frames a dialog needs independent of the real clock.
        frametime_set_step(0.05f);
        dialog_reset();
    }
    void TearDown() override {
        dialog_map_unload();
        // Boxes may still be there after the unload, so frames go on until both are gone; the cap
        // of 400 keeps a stuck box from hanging the run.
        for (int32_t k = 0; k < 400 && (D().box[0] != nullptr || D().box[1] != nullptr); k++) {
            Frame();
        }
        dialog_free();
        // Taken by reference so that the null lands in the dialog state itself; with a copy, the
        // state would carry a pointer to a freed box into the next test.
        for (ZoomBox*& box : dialog_state_mut().box) {
            zoombox_free(box);
            box = nullptr;
        }
        frametime_reset();
    }

    static const DialogState& D() { return dialog_state(); }

    void Open(const Bytes& section, int32_t flags = 0) {
        // The member keeps the bytes alive until the next Open or the end of the test, so the
        // pointer given to the dialog outlasts this call.
        mSection = section;
        DialogRequest request;
        request.textId = 100;
        request.flags = static_cast<int16_t>(flags);
        request.onClose = OnClose;
        request.onEvent = OnEvent;
        request.onChoice = OnChoice;
        dialog_open_section(mSection.data(), mSection.size(), request);
    }
    void Frame(DialogInput input = {}) { dialog_frame_with(input); }
    // Runs frames until the dialog reaches state (at most two thousand).
    bool RunUntil(uint8_t state) {
        for (int32_t k = 0; k < 2000; k++) {
            // Checked before a frame runs, so a dialog already in the state returns true at once.
            // To wait for a state to come round again, leave it first.
            if (D().state == state) {
                return true;
            }
            Frame();
        }
        // Catches a state reached by the last of the two thousand frames.
        return D().state == state;
    }
    bool RunUntilClosed(DialogInput input = {}) {
        // The input is repeated on each frame, like a held button; by default nothing is pressed
        // and the dialog has to end by itself.
        for (int32_t k = 0; k < 2000 && dialog_is_open(); k++) {
            Frame(input);
        }
        return !dialog_is_open();
    }
    ZoomBox* Box(int32_t side) const { return D().box[side]; }

    Bytes mSection;
};

TEST_F(DialogTest, TenLinesOfOneSpeakerPageAsEightAndTwo) {
    std::vector<BankLine> bottom(10, BankLine { kSpeaker, "LINE" });
    bottom.push_back({ kEnd, "" });
    Open(Section(bottom, {}));
    ASSERT_NE(Box(0), nullptr);
    EXPECT_EQ(Box(1), nullptr);
    ASSERT_TRUE(RunUntil(3));
    EXPECT_EQ(Box(0)->lineCount, 8);
    // The index stands at the next line to take: 8 after the full page, and 10, the kEnd line,
    // after the second.
    EXPECT_EQ(D().lineIndex[0], 8);
    Frame();
    // Passing through state 2 proves that the first page was left; otherwise the wait for state 3
    // could be met by that same page.
    ASSERT_TRUE(RunUntil(2));
    ASSERT_TRUE(RunUntil(3));
    EXPECT_EQ(Box(0)->lineCount, 2);
    EXPECT_EQ(D().lineIndex[0], 10);
}

TEST_F(DialogTest, ANumberLineShows42InPlaceOfTheTilde) {
    Open(Section({ { kSpeaker, "YOU HAVE ~ NOTES" }, { kNumber, "" }, { kEnd, "" } }, {}));
    // Set after Open and still printed, so the callback is asked while the frames run and not at
    // the opening.
    sChoice = 42;
    ASSERT_TRUE(RunUntil(3));
    EXPECT_STREQ(D().display, "YOU HAVE 42 NOTES");
    ASSERT_EQ(Box(0)->lineCount, 1);
    EXPECT_STREQ(Box(0)->lines[0], D().display);
}

TEST_F(DialogTest, AChosenAnswerIsInsertedHighlighted) {
    Open(Section({ { kSpeaker, "TAKE ~?" }, { kChoice, "ONE" }, { kChoice, "TWO NOW" }, { kEnd, "" } }, {}));
    sChoice = 1;
    ASSERT_TRUE(RunUntil(3));
    // Index 1 picks the second choice line. Each of its words gets its own \xFDh, and a single
    // \xFDl after the last word ends the highlight before the question mark.
    EXPECT_STREQ(D().display, "TAKE \xFDhTWO \xFDhNOW\xFDl?");
}

TEST_F(DialogTest, AnAnswerWithoutItsChoiceLineInsertsNothing) {
    Open(Section({ { kSpeaker, "TAKE ~?" }, { kChoice, "ONE" }, { kChoice, "TWO" }, { kEnd, "" } }, {}));
    // Only indexes 0 and 1 have a line, so 5 finds none and the tilde stays in the text.
    sChoice = 5;
    ASSERT_TRUE(RunUntil(3));
    EXPECT_STREQ(Box(0)->lines[0], "TAKE ~?");
}

struct AnswerCase {
    // Becomes part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* name;
    DialogInput input;
    int8_t answer;
};

class DialogAnswerTest : public DialogTest, public testing::WithParamInterface<AnswerCase> {};

TEST_P(DialogAnswerTest, TheAnswerReachesTheCloseCallback) {
    Open(Section({ { kSpeaker, "WELL?" }, { kEnd, "" } }, {}));
    // State 4 takes the answer, so the button is pressed there for a single frame and the rest
    // runs without input.
    ASSERT_TRUE(RunUntil(4));
    Frame(GetParam().input);
    ASSERT_TRUE(RunUntilClosed());
    ASSERT_EQ(sClosed.size(), 1u);
    EXPECT_EQ(sClosed[0].textId, 100);
    EXPECT_EQ(sClosed[0].answer, GetParam().answer);
}

INSTANTIATE_TEST_SUITE_P(Buttons, DialogAnswerTest,
                         testing::Values(AnswerCase { "A", { 1, 0, 0 }, 1 }, AnswerCase { "B", { 0, 1, 0 }, 0 }),
                         [](const testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

TEST_F(DialogTest, ClosingBeforeTheQuestionAnswersMinusOne) {
    Open(Section({ { kSpeaker, "WAIT" }, { kEnd, "" } }, {}));
    ASSERT_TRUE(RunUntil(3));
    // State 3 comes before the answer is taken, so closing here reports -1, which the callback can
    // tell from B's 0.
    dialog_close();
    ASSERT_TRUE(RunUntilClosed());
    ASSERT_EQ(sClosed.size(), 1u);
    EXPECT_EQ(sClosed[0].answer, -1);
}

TEST_F(DialogTest, ClosingByBStillRunsTheEventLinesInOrder) {
    Open(Section({ { kSpeaker, "GO" }, { kEvent, "\x05" }, { kEvent, "\x06" }, { kEnd, "" } },
                 { { kOtherSpeaker, "YES" }, { kEvent, "\x07" }, { kSideDoneClose, "" } }),
         DIALOG_B_CLOSES);
    ASSERT_TRUE(RunUntil(3));
    Frame({ 0, 1, 0 });
    // An event's number is the first byte of its line's text. One frame with B delivers the events
    // of both lists, bottom before top, although the top speaker's line has not had its turn.
    EXPECT_EQ(sEvents, (std::vector<int8_t> { 5, 6, 7 }));
    ASSERT_TRUE(RunUntilClosed());
    EXPECT_EQ(sClosed.size(), 1u);
}

TEST_F(DialogTest, BothSidesWithSpeakersStartAtTheTop) {
    Open(Section({ { kSpeaker, "LOW" }, { kEnd, "" } }, { { kOtherSpeaker, "HIGH" }, { kSwitch, "" } }));
    // Side 0 is the bottom and side 1 the top. Both boxes exist straight after the opening, before
    // a frame has run.
    EXPECT_EQ(D().currentSide, 1);
    EXPECT_NE(Box(0), nullptr);
    EXPECT_NE(Box(1), nullptr);
}

// Bank text ids that no archive holds open with no box and close on the next frame.
TEST_F(DialogTest, TheQueueHoldsFourRequestsAndRefusesAFifth) {
    ASSERT_TRUE(dialog_start(200, 0, nullptr, nullptr, nullptr, nullptr));
    // Without DIALOG_QUEUE a request is refused while a dialog is open, so 300 must not turn up
    // among the opened ids below.
    EXPECT_FALSE(dialog_start(300, 0, nullptr, nullptr, nullptr, nullptr));
    for (int32_t k = 1; k <= 4; k++) {
        EXPECT_TRUE(dialog_start(200 + k, DIALOG_QUEUE, nullptr, nullptr, nullptr, nullptr));
    }
    EXPECT_FALSE(dialog_start(205, DIALOG_QUEUE, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(D().queueCount, 4);
    std::vector<int32_t> opened = { dialog_current_id() };
    for (int32_t k = 0; k < 20; k++) {
        Frame();
        // An id is noted only when it differs from the last one, so a dialog that stays open for
        // several frames is listed once.
        if (dialog_is_open() && dialog_current_id() != opened.back()) {
            opened.push_back(dialog_current_id());
        }
    }
    EXPECT_EQ(opened, (std::vector<int32_t> { 200, 201, 202, 203, 204 }));
    EXPECT_EQ(D().queueCount, 0);
}

TEST_F(DialogTest, APriorityRequestClosesTheOpenDialogAndFollowsIt) {
    Open(Section({ { kSpeaker, "FIRST" }, { kEnd, "" } }, {}));
    ASSERT_TRUE(RunUntil(3));
    ASSERT_TRUE(dialog_start(400, DIALOG_PRIORITY, nullptr, nullptr, nullptr, nullptr));
    // State 6 is closing: the request does not replace the open dialog but waits until it has
    // finished.
    EXPECT_EQ(D().state, 6);
    ASSERT_TRUE(RunUntilClosed());
    // The first dialog ends with nothing open, and the waiting request starts on the following
    // frame.
    Frame();
    EXPECT_EQ(dialog_current_id(), 400);
    EXPECT_EQ(sClosed.size(), 1u);
}

TEST_F(DialogTest, DuringTheParadeADialogClosesUnseenAnsweringA) {
    flags_global_set(kParadeFlag, 1);
    Open(Section({ { kSpeaker, "UNSEEN" }, { kEnd, "" } }, {}));
    EXPECT_EQ(D().state, 6);
    bool seen = false;
    for (int32_t k = 0; k < 400 && dialog_is_open(); k++) {
        Frame();
        seen = seen || (Box(0) != nullptr && (Box(0)->flags & kZbVisible));
    }
    flags_global_set(kParadeFlag, 0);
    EXPECT_FALSE(seen);
    ASSERT_EQ(sClosed.size(), 1u);
    // A dialog skipped this way reports 1, the same as a press of A, and not the -1 of an early
    // close.
    EXPECT_EQ(sClosed[0].answer, 1);
}

TEST_F(DialogTest, WithTheSkipBitClearedTheParadeDialogShows) {
    // Clearing either bit alone is enough to show the dialog, so each setter gets its own round.
    for (void (*clear)(bool) : { dialog_set_skip_in_special_modes, dialog_set_keep_camera }) {
        SCOPED_TRACE(clear == dialog_set_keep_camera ? "keep camera" : "skip");
        flags_global_set(kParadeFlag, 1);
        clear(false);
        Open(Section({ { kSpeaker, "SEEN" }, { kEnd, "" } }, {}));
        EXPECT_TRUE(RunUntil(3));
        flags_global_set(kParadeFlag, 0);
        ASSERT_NE(Box(0), nullptr);
        EXPECT_TRUE(Box(0)->flags & kZbVisible);
        dialog_close();
        ASSERT_TRUE(RunUntilClosed());
        // Puts the bit back, so the next round depends on its own setter only.
        clear(true);
    }
}

TEST_F(DialogTest, SettingTheKeepCameraBitAgainSkipsTheParadeDialog) {
    dialog_set_keep_camera(false);
    dialog_set_keep_camera(true);
    flags_global_set(kParadeFlag, 1);
    Open(Section({ { kSpeaker, "UNSEEN" }, { kEnd, "" } }, {}));
    EXPECT_EQ(D().state, 6) << "it closes at once";
    flags_global_set(kParadeFlag, 0);
}

TEST_F(DialogTest, SlidingAwayAndBackReturnsTheBoxesExactly) {
    Open(Section({ { kSpeaker, "LOW" }, { kEnd, "" } }, { { kOtherSpeaker, "HIGH" }, { kSwitch, "" } }));
    ASSERT_TRUE(RunUntil(3));
    const int16_t bottom = Box(0)->y;
    const int16_t top = Box(1)->y;
    dialog_slide_away();
    // The slide is over within thirteen steps. The bottom box moves down by 97 and the top box up
    // by 97, and the way back must cancel this exactly, or the boxes would drift with each slide.
    for (int32_t k = 0; k < 13; k++) {
        dialog_slide_step();
    }
    EXPECT_EQ(Box(0)->y, bottom + 97);
    EXPECT_EQ(Box(1)->y, top - 97);
    EXPECT_FALSE(D().sliding);
    dialog_slide_back();
    for (int32_t k = 0; k < 13; k++) {
        dialog_slide_step();
    }
    EXPECT_EQ(Box(0)->y, bottom);
    EXPECT_EQ(Box(1)->y, top);
    EXPECT_EQ(D().slideStep, kDialogSlideRest);
}

TEST_F(DialogTest, AReusedSpeakerMarkerIsNotCalledBack) {
    ActorMarker marker = {};
    marker.serial = 77;
    mSection = Section({ { kSpeaker, "HEY" }, { kEnd, "" } }, {});
    DialogRequest request;
    request.textId = 100;
    request.speaker = &marker;
    request.onClose = OnClose;
    dialog_open_section(mSection.data(), mSection.size(), request);
    // The serial changes while the dialog is open, as when the marker passes to another actor. The
    // close must notice the mismatch with the 77 seen at the opening and drop the callback.
    marker.serial = 78;
    dialog_close();
    ASSERT_TRUE(RunUntilClosed());
    EXPECT_TRUE(sClosed.empty());
}

struct HostileCase {
    const char* name;
    Bytes section;
};

class HostileSectionTest : public DialogTest, public testing::WithParamInterface<HostileCase> {};

// Every section opens, runs with A pressed now and then, and closes, reading nothing
// outside the section (an exact copy) and writing nothing outside the buffers.
TEST_P(HostileSectionTest, OpensRunsAndCloses) {
    // A negative result is no valid choice index, yet it is still a number that a number line can
    // be asked to print.
    sChoice = -7;
    mSection = GetParam().section;
    DialogRequest request;
    request.textId = 7;
    request.onChoice = OnChoice;
    request.onClose = OnClose;
    // Allocated at the section's exact size, since a vector may have spare room that would hide a
    // read past the end. An empty section still gets one byte.
    auto* exact = new uint8_t[std::max<size_t>(mSection.size(), 1)];
    std::copy(mSection.begin(), mSection.end(), exact);
    dialog_open_section(exact, mSection.size(), request);
    for (int32_t k = 0; k < 3000 && dialog_is_open(); k++) {
        // A is down on frames 0, 7, 14 and so on, and released between them, so repeated presses
        // fall into different states.
        Frame({ k % 7 == 0 ? 1 : 0, 0, 0 });
        for (ZoomBox* box : D().box) {
            if (box != nullptr) {
                ASSERT_LT(strnlen(box->line0, kZoomBoxLineBytes), kZoomBoxLineBytes);
                ASSERT_LT(strnlen(box->line1, kZoomBoxLineBytes), kZoomBoxLineBytes);
            }
        }
        ASSERT_LT(strnlen(D().display, kDialogDisplayBytes), kDialogDisplayBytes);
    }
    EXPECT_FALSE(dialog_is_open());
    // Even a section with no readable line must report its close, and just once.
    EXPECT_EQ(sClosed.size(), 1u);
    delete[] exact;
}

Bytes Overlong() {
    // The text has 250 + 1 + 3 = 254 characters, so with its zero the length byte is 255, the
    // largest it can hold. The 250 letters offer no space to break at.
    Bytes bytes = Section({ { kSpeaker, std::string(250, 'W') + " " + std::string(3, 'X') }, { kEnd, "" } }, {});
    return bytes;
}

Bytes Placeholders() {
    return Section({ { kSpeaker, std::string(200, '~') }, { kChoice, std::string(200, 'C') }, { kEnd, "" } },
                   { { kOtherSpeaker, std::string(100, '~') }, { kNumber, "" }, { kSideDoneClose, "" } });
}

// The hand-written sections break one promise each: a length of 40 with two bytes left, or a count
// of 9 with one line present. In LowSpeakerCodes 0x20 is the lowest plain speaker code and 30
// still a control.
INSTANTIATE_TEST_SUITE_P(
    Banks, HostileSectionTest,
    testing::Values(HostileCase { "Empty", {} }, HostileCase { "OverlongLine", Overlong() },
                    HostileCase { "ManyPlaceholders", Placeholders() },
                    // "AB" and no zero within its two bytes.
                    HostileCase { "MissingTerminator", { 1, 0x80, 2, 'A', 'B', 1, 3, 1, 0 } },
                    HostileCase { "LengthPastTheSection", { 1, 0x80, 40, 'A', 0 } },
                    HostileCase { "CountPastTheSection", { 9, 0x80, 2, 'A', 0 } },
                    HostileCase { "NoEndLine", Section({ { kSpeaker, "A" }, { kSpeaker, "B" } }, {}) },
                    HostileCase { "ChoiceAtTheListsEnd", Section({ { kSpeaker, "~" }, { kChoice, "X" } }, {}) },
                    HostileCase { "PortraitSwitchOnly", Section({ { 6, "" } }, { { 6, "" }, { 5, "" } }) },
                    HostileCase { "EventWithEmptyText", Section({ { kSpeaker, "E" }, { kEvent, "" } }, {}) },
                    HostileCase { "LowSpeakerCodes",
                                  Section({ { 0x20, "LOW" }, { 30, "" }, { 0x7F, "HIGH" }, { kEnd, "" } },
                                          { { 0xFF, "TOP" }, { 2, "" } }) }),
    [](const testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

TEST(DialogInsertTest, InsertionIsCutToTheDisplayText) {
    const std::string line(300, '~');
    const std::string inserted(40, ' ');
    // Eight spare bytes behind the display size, filled with 'G', show an overrun as a changed
    // letter instead of damage to other memory.
    char display[kDialogDisplayBytes + 8];
    std::memset(display, 'G', sizeof(display));
    dialog_insert_text(display, line.c_str(), inserted.c_str(), false, true);
    EXPECT_EQ(std::strlen(display), kDialogDisplayBytes - 1);
    for (size_t k = kDialogDisplayBytes; k < sizeof(display); k++) {
        EXPECT_EQ(display[k], 'G');
    }
}

TEST(DialogCodeTest, CodeBytesBecomeSpeakersAndControls) {
    // The values sit on the edges of the ranges: 1 to 31 are negated, 32 to 127 stay as they are,
    // and from 128 up 128 is taken off, so 0x84 gives 4 and 255 gives 127.
    const std::vector<std::pair<uint8_t, int32_t>> codes = { { 0, 0 },     { 1, -1 },    { 9, -9 },   { 31, -31 },
                                                             { 32, 32 },   { 127, 127 }, { 128, 0 },  { 0x84, 4 },
                                                             { 255, 127 } };
    for (const auto& [byte, code] : codes) {
        // The cast makes a failure print the byte as a number instead of a character.
        EXPECT_EQ(dialog_code_of(byte), code) << static_cast<int32_t>(byte);
    }
}

TEST(DialogLinesTest, AListIsCutAtItsFirstUnreadableLine) {
    // Three lines are promised. The second has length 3 but ends in 'D' instead of a zero, so the
    // list stops after "A", and the well-formed third line is dropped too.
    const Bytes section = { 3, 0x80, 2, 'A', 0, 0x81, 3, 'B', 'C', 'D', 0x82, 1, 0 };
    size_t at = 0;
    uint8_t count = 9;
    DialogLine* lines = dialog_read_lines(section.data(), section.size(), &at, &count);
    ASSERT_EQ(count, 1);
    EXPECT_STREQ(lines[0].text, "A");
    // The position ends at 13, past the whole list, and not at the line that could not be read.
    EXPECT_EQ(at, section.size());
    heap_free(lines);
}

} // namespace

}  // namespace dialog_test
} // namespace qztest
