// Pad scripts: the steps a text holds, the frames they feed into controller 1's record
// at each controller read, and the texts and files refused with the line and reason.
#include "port/Controller/PadScript.h"

#include "support/Files.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pad_script_test {

namespace {

// Checks pad scripts from text to controller record. PadScript::Parse turns lines into steps or
// gives an error with the line, and Load does the same for a file after a size check. Feed writes
// one frame into a pad for each call and returns false, leaving the pad alone, once the steps have
// run out. PadScript_Play hands a script to the process, whose controller reads then feed it to
// the first pad. Map ids passed to Feed can end a step early, so the frames played may be fewer
// than TotalFrames.
constexpr uint16_t kA = 0x8000;
constexpr uint16_t kB = 0x4000;
constexpr uint16_t kZ = 0x2000;
constexpr uint16_t kStart = 0x1000;
constexpr uint16_t kCUp = 0x0008;

// Parses a text that is expected to be valid. ASSERT cannot be used in a function that returns a
// value, so a refusal is recorded with its error and an empty script returned, which lets the test
// go on to fail in its own checks.
PadScript Parsed(const std::string& text) {
    std::string error;
    std::optional<PadScript> script = PadScript::Parse(text, error);
    EXPECT_TRUE(script.has_value()) << error;
    return script.value_or(PadScript());
}

TEST(PadScriptTest, ReadsStepsWithButtonsTapsAndTheStick) {
    const PadScript script = Parsed("# the game select\n"
                                    "60\n"
                                    "10 tap stick 80 0   # right\n"
                                    "\n"
                                    "  4 B\n"
                                    "20 Z CU START A stick -128 127\n"
                                    "300 tap A until map 133\n"
                                    "600 stick 0 80 until map 0\n");
    // The fields are frames, tapping, buttons, stick x, stick y and the map to wait for. Map 0 is
    // a real id, as the last step shows, so -1 stands for no map. Buttons may come in any order
    // before the stick, and blank lines, indents and text after # are skipped.
    EXPECT_EQ(script.Steps(), (std::vector<PadScriptStep> { { 60, false, 0, 0, 0, -1 },
                                                            { 10, true, 0, 80, 0, -1 },
                                                            { 4, false, kB, 0, 0, -1 },
                                                            { 20, false, kZ | kCUp | kStart | kA, -128, 127, -1 },
                                                            { 300, true, kA, 0, 0, 133 },
                                                            { 600, false, 0, 0, 80, 0 } }));
    // 60 + 10 + 4 + 20 + 300 + 600: a step that waits for a map counts with its full length, since
    // it may have to run it out.
    EXPECT_EQ(script.TotalFrames(), 994);
}

// Each read takes one frame; a tapping step is down three frames of every ten; once
// the script is done the pad keeps what the controller gave.
TEST(PadScriptTest, FeedsOneFrameAReadUntilItIsDone) {
    PadScript script = Parsed("2 A stick 10 -10\n12 tap B stick 5 5\n1\n");
    std::vector<OSContPad> fed;
    // The same pad goes through all the reads without being cleared, so Feed has to write the
    // released buttons and the centred stick itself.
    OSContPad pad {};
    while (script.Feed(pad, 1)) {
        fed.push_back(pad);
    }
    ASSERT_EQ(fed.size(), 15u);
    EXPECT_EQ(script.FramesPlayed(), 15);
    for (int frame = 0; frame < 2; frame++) {
        EXPECT_EQ(fed[frame].button, kA);
        EXPECT_EQ(fed[frame].stick_x, 10);
        EXPECT_EQ(fed[frame].stick_y, -10);
    }
    for (int frame = 0; frame < 12; frame++) {
        // Of the 12 tapping frames, 0, 1, 2, 10 and 11 are down. The stick taps along with the
        // button and is back at 0 in between.
        const bool down = frame % 10 < 3;
        EXPECT_EQ(fed[2 + frame].button, down ? kB : 0) << frame;
        EXPECT_EQ(fed[2 + frame].stick_x, down ? 5 : 0) << frame;
    }
    EXPECT_EQ(fed[14].button, 0);
    EXPECT_EQ(fed[14].stick_x, 0);

    OSContPad controller {};
    controller.button = kStart;
    controller.stick_x = 33;
    EXPECT_FALSE(script.Feed(controller, 1));
    EXPECT_EQ(controller.button, kStart);
    EXPECT_EQ(controller.stick_x, 33);
}

// A step until a map ends on the frame the game is there, or is skipped when it already
// is; without the map it runs its frames out.
TEST(PadScriptTest, AStepUntilAMapEndsWhenTheGameIsThere) {
    PadScript script = Parsed("5 A until map 7\n3 B until map 7\n4 Z until map 8\n2 START\n");
    // A is held for the two reads on map 6. The read that first sees map 7 ends that step, skips
    // B, whose map is already there, and feeds Z at once, with no empty frame between. Map 8 does
    // not come within Z's four frames, so START follows while the game is still on map 7. The
    // ninth read finds the script done and feeds nothing.
    const int32_t maps[] = { 6, 6, 7, 7, 7, 7, 7, 8, 8 };
    std::vector<uint16_t> fed;
    for (const int32_t map : maps) {
        OSContPad pad {};
        if (script.Feed(pad, map)) {
            fed.push_back(pad.button);
        }
    }
    EXPECT_EQ(fed, (std::vector<uint16_t> { kA, kA, kZ, kZ, kZ, kZ, kStart, kStart }));
    EXPECT_EQ(script.FramesPlayed(), 8);
}

TEST(PadScriptTest, RefusesATextThatIsNotAScriptWithItsLineAndReason) {
    struct Case {
        std::string text;
        std::string error;
    };
    // An empty text has no line to blame, so its error carries no number. The twenty nines do not
    // fit in 64 bits and must be refused as out of range, not wrapped into a small count. The bell
    // is written \a because \x07B would take the B in as another hex digit. The million Qs come
    // back as the first 64 and the full length, which keeps the error short however long the word
    // is.
    const std::vector<Case> cases = {
        { "", "no steps" },
        { "# nothing\n\n", "no steps" },
        { "0 A\n", "line 1: '0' is not a frame count from 1 to 216000" },
        { "216001\n", "line 1: '216001' is not a frame count from 1 to 216000" },
        { "5\n-3\n", "line 2: '-3' is not a frame count from 1 to 216000" },
        { "A 5\n", "line 1: 'A' is not a frame count from 1 to 216000" },
        { "5x\n", "line 1: '5x' is not a frame count from 1 to 216000" },
        { "99999999999999999999\n", "line 1: '99999999999999999999' is not a frame count from 1 to 216000" },
        { "5 a\n", "line 1: 'a' is not a button (A B Z L R START CU CD CL CR DU DD DL DR), tap, stick or until" },
        { "5 until map\n", "line 1: until takes \"map\" and a map id from 0 to 32767" },
        { "5 until map 32768\n", "line 1: until takes \"map\" and a map id from 0 to 32767" },
        { "5 until level 3\n", "line 1: until takes \"map\" and a map id from 0 to 32767" },
        { "5 until map 3 A\n", "line 1: 'A' after the map" },
        { "5 A tap\n", "line 1: tap comes right after the frame count" },
        { "5 stick 128 0\n", "line 1: the stick takes two numbers from -128 to 127" },
        { "5 stick 0\n", "line 1: the stick takes two numbers from -128 to 127" },
        { "5 stick 1 2 B\n", "line 1: 'B' after the stick" },
        { "5 stick 1 2 stick 3 4\n", "line 1: 'stick' after the stick" },
        // A refused word reaches the terminal escaped and cut.
        { "\x1b[2J\n", "line 1: '\\x1B[2J' is not a frame count from 1 to 216000" },
        { "5 A\aB\n",
          "line 1: 'A\\x07B' is not a button (A B Z L R START CU CD CL CR DU DD DL DR), tap, stick or until" },
        { "5 " + std::string(1000000, 'Q') + "\n",
          "line 1: '" + std::string(64, 'Q') +
              "... (1000000 bytes)' is not a button (A B Z L R START CU CD CL CR DU DD DL DR), tap, stick or until" },
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(PadScript::Parse(c.text, error).has_value()) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
    std::string many;
    for (size_t step = 0; step <= PadScript::kMaxSteps; step++) {
        many += "1 A\n";
    }
    std::string error;
    EXPECT_FALSE(PadScript::Parse(many, error).has_value());
    EXPECT_EQ(error, "line 10001: more than 10000 steps");
}

TEST(PadScriptTest, LoadsAFileAndRefusesOneMissingOrTooLarge) {
    qztest::TempDir dir;
    qztest::WriteFile("play.txt", "3 START\n");
    std::string error;
    const std::optional<PadScript> script = PadScript::Load("play.txt", error);
    ASSERT_TRUE(script.has_value()) << error;
    EXPECT_EQ(script->TotalFrames(), 3);

    EXPECT_FALSE(PadScript::Load("missing.txt", error).has_value());
    // With position 0, rfind can match at the very start and nowhere else, so this tests the
    // beginning of the message and leaves its ending open.
    EXPECT_EQ(error.rfind("cannot be read", 0), 0u) << error;

    // Four bytes over the limit. The text would parse, being one step and a long comment, so its
    // size is the one reason to refuse it.
    qztest::WriteFile("large.txt", "1 A\n" + std::string(PadScript::kMaxFileBytes, '#'));
    EXPECT_FALSE(PadScript::Load("large.txt", error).has_value());
    EXPECT_EQ(error, "larger than 1048576 bytes");
}

// The process's script takes controller 1's record at the game's controller reads.
TEST(PadScriptTest, APlayingScriptFeedsControllerOneAtEachRead) {
    PadScript_Play(Parsed("2 A stick 0 60\n"), "play.txt");
    OSContPad pads[OS_MAX_CONTROLLERS] = {};
    // Reads exactly the script's two frames, so the next one finds it finished and no playing
    // script is left for other tests.
    for (int read = 0; read < 2; read++) {
        OSCall_CopyPadReads(pads);
        EXPECT_EQ(pads[0].button, kA) << read;
        EXPECT_EQ(pads[0].stick_y, 60) << read;
    }
    // The array still holds A and 60 from the read before, so the zeros below show that this read
    // wrote the controller's own state over them.
    OSCall_CopyPadReads(pads);
    EXPECT_EQ(pads[0].button, 0) << "the controller has the pad again";
    EXPECT_EQ(pads[0].stick_y, 0);
}

} // namespace

}  // namespace pad_script_test
