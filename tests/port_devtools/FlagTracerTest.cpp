// The flag tracer on the game's own flag writes and map loads.
#include "port/DevTools/FlagTracer.h"
#include "corran/Context.h"
#include "core2/gc/section.h"
#include "core2/state/flags_bitfield.h"
#include "Enhancements/Events/PortEvents.h"
#include "Enhancements/PortFeature.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "libquillon/bridge/eventbridge.h"
#include "support/GameStateFixture.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <sstream>

namespace flag_tracer_test {

namespace {

// The current map the tests put the game on (0: the game's own).
int32_t sCurrentMapOverride = 0;

} // namespace

// These names follow the linker's --wrap scheme: calls to map_current_id from other object files
// arrive at the __wrap_ function, and __real_ reaches the game's own.
extern "C" int32_t __real_map_current_id(void);
extern "C" int32_t __wrap_map_current_id(void) {
    return sCurrentMapOverride != 0 ? sCurrentMapOverride : __real_map_current_id();
}

// Outside an unnamed namespace, so that the stack lines can name the test.
class TracedFlags : public qztest::GameStateTest {
  protected:
    // The configuration and console variables must exist before SetTrace, which writes a variable.
    void SetUp() override {
        GameStateTest::SetUp();
        const auto context = Corran::Context::GetInstance();
        context->InitConfiguration();
        context->InitConsoleVariables();
        SetTrace(1);
    }
    // Tracing goes off before the base class takes the game state down. The filter, stack switch
    // and map override are global and would otherwise carry over into the next test.
    void TearDown() override {
        SetTrace(0);
        CVarClear("gDeveloperTools.FlagTraceSpace");
        CVarClear("gDeveloperTools.FlagTraceStacks");
        sCurrentMapOverride = 0;
        GameStateTest::TearDown();
    }
    // The variable is stored first, so the feature registered under the same key finds the new
    // value when it is run.
    static void SetTrace(int32_t on) {
        CVarSetInteger("gDeveloperTools.FlagTrace", on);
        PortFeature_RunCommitted("gDeveloperTools.FlagTrace");
    }
    static size_t FlagLines(const qztest::LogCapture& log) {
        return log.CountContaining(spdlog::level::info, "[Flag] ");
    }
    // Returns the lowest map number belonging to the level, or 0 when there is none. Callers must
    // check for 0, because as an override it means "use the game's own map".
    static int32_t MapOfLevel(int32_t level) {
        for (int32_t map = 1; map <= 153; map++) {
            if (map_level_of(map) == level) {
                return map;
            }
        }
        return 0;
    }
};

TEST_F(TracedFlags, NamesAKnownFileProgressFlagAndItsValue) {
    qztest::LogCapture log;
    flags_progress_set(0x14, 1);
    flags_progress_set(0x14, 0);
    flags_progress_set(1, 1);
    // The whole log is compared, so an extra line fails too. Flag 1 has no row in the name table,
    // and its line must leave the name out without a gap.
    EXPECT_EQ(log.Texts(), (std::vector<std::string> { "[Flag] File Progress 0x14 FILEPROG_14_HAS_TOUCHED_ZP_ICY_WATER -> ON",
                                                       "[Flag] File Progress 0x14 FILEPROG_14_HAS_TOUCHED_ZP_ICY_WATER -> off",
                                                       "[Flag] File Progress 0x1 -> ON" }));
}

TEST_F(TracedFlags, LabelsAMultiFlagWriteByItsRangeWithoutNames) {
    qztest::LogCapture log;
    // Four flags from 0x10 on: the label's end is inclusive, 0x10 + 4 - 1 = 0x13.
    flags_progress_write_bits(0x10, 0xF, 4);
    EXPECT_TRUE(log.Has(spdlog::level::info, "[Flag] File Progress 0x10-0x13 -> ON")) << log.Text();
}

TEST_F(TracedFlags, TheSpaceFilterKeepsOneSpace) {
    struct Case {
        int32_t filter;
        bool progress;
        bool volatileFlag;
        bool rando;
    };
    // Filter 0 lets all three spaces through; 1, 2 and 5 let through file progress, volatile and
    // rando alone.
    for (const Case& c : { Case { 0, true, true, true }, Case { 1, true, false, false }, Case { 2, false, true, false },
                           Case { 5, false, false, true } }) {
        CVarSetInteger("gDeveloperTools.FlagTraceSpace", c.filter);
        // Both flags are put back to 0 before the capture starts, so each round begins from the
        // same state and these writes stay out of its log.
        flags_progress_set(0x22, 0);
        flags_global_set(0x63, 0);
        qztest::LogCapture log;
        flags_progress_set(0x22, 1);
        flags_global_set(0x63, 1);
        // The rando write is raised directly as an event, while the other two go through the
        // game's setters.
        FlagChangedEvent rando = { false, FLAG_TRACE_RANDO, 5, 1, 1 };
        EventSystemCallEvent(PortEventIds::OnGameFlagSet, &rando, __FILE__, __LINE__, "test");
        EXPECT_EQ(log.Has(spdlog::level::info, "[Flag] File Progress 0x22 FILEPROG_22_WATER_SWITCH_1_PRESSED -> ON"),
                  c.progress)
            << c.filter;
        EXPECT_EQ(log.Has(spdlog::level::info,
                          "[Flag] Volatile      0x63 VOLATILE_FLAG_63_DEMO_FINISHED_VIA_DEMO_DONE -> ON"),
                  c.volatileFlag)
            << c.filter;
        EXPECT_EQ(log.Has(spdlog::level::info, "[Flag] Rando         0x5 -> ON"), c.rando) << c.filter;
    }
}

TEST_F(TracedFlags, SwitchingTheTraceOffAndOnLeavesOneListenerOfEachKind) {
    SetTrace(0);
    {
        qztest::LogCapture log;
        flags_progress_set(0x31, 1);
        EXPECT_EQ(FlagLines(log), 0u);
    }
    SetTrace(1);
    // Switching on again while already on must not add a second set of listeners; if it did, the
    // flag write and the map load below would each be logged twice.
    SetTrace(1);
    qztest::LogCapture log;
    flags_progress_set(0x31, 0);
    MapLoadArgs load = { false, 0x20, 0x21, 3 };
    EventSystemCallEvent(PortEventIds::OnMapLoad, &load, __FILE__, __LINE__, "test");
    // One line for the flag write and one for the map load.
    EXPECT_EQ(FlagLines(log), 2u) << log.Text();
    EXPECT_TRUE(log.Has(spdlog::level::info, fmt::format("[Flag] ===== map 0x20 -> 0x21 (level 0x{:X}, exit 3) =====",
                                                         map_level_of(0x21))))
        << log.Text();
}

TEST_F(TracedFlags, MapFlagsJoinTheNamesOfEveryMapOfTheCurrentLevel) {
    // Two tables in the index belong to level 9. Flag 0 has a name in both, joined by " | "; flag
    // 8 has one in a single table, and flag 5 in neither.
    sCurrentMapOverride = MapOfLevel(9);
    ASSERT_NE(sCurrentMapOverride, 0);
    EXPECT_EQ(FlagTracer_LookupName(FLAG_TRACE_MAP, 0),
              "XQB_MAIN_SPECIFIC_FLAG_0_PROPELLER | XQB_BOAT_ROOM_SPECIFIC_FLAG_0_HONEYCOMB_SPAWNED");
    EXPECT_EQ(FlagTracer_LookupName(FLAG_TRACE_MAP, 8), "XQB_MAIN_SPECIFIC_FLAG_8_UNK");
    EXPECT_EQ(FlagTracer_LookupName(FLAG_TRACE_MAP, 5), "");
    sCurrentMapOverride = MapOfLevel(1);
    ASSERT_NE(sCurrentMapOverride, 0);
    EXPECT_EQ(FlagTracer_LookupName(FLAG_TRACE_MAP, 6), "ZM_SPECIFIC_FLAG_TAMKOO_WARNED_BLOCKS");
}

TEST_F(TracedFlags, StacksFollowTheSetByPrefixBelowTheTracerAndEventSystem) {
    CVarSetInteger("gDeveloperTools.FlagTraceStacks", 1);
    qztest::LogCapture log;
    flags_progress_set(0x32, 1);
    const auto texts = log.Texts();
    // The call stack is part of the same log message as the flag line, not a message for each
    // frame.
    ASSERT_EQ(texts.size(), 1u) << log.Text();
    const std::string prefix = "[Flag] File Progress 0x32 FILEPROG_32_JQC_OPEN -> ON\n    set by:";
    ASSERT_TRUE(texts[0].starts_with(prefix)) << texts[0];
    std::istringstream lines(texts[0].substr(prefix.size()));
    std::string line;
    std::vector<std::string> frames;
    std::getline(lines, line); // the empty rest of the prefix line
    while (std::getline(lines, line)) {
        frames.push_back(line);
    }
    ASSERT_FALSE(frames.empty()) << texts[0];
    // The stack is cut to six frames at most.
    EXPECT_LE(frames.size(), 6u) << texts[0];
    for (const std::string& frame : frames) {
        EXPECT_TRUE(frame.starts_with("      ")) << frame;
    }
    // The first frame listed must already be past the tracer and the event system, or the few
    // frames shown would be spent on the tool itself.
    EXPECT_EQ(frames[0].find("FlagTrace"), std::string::npos) << texts[0];
    EXPECT_EQ(frames[0].find("EventSystem"), std::string::npos) << texts[0];
    // GoogleTest names a test's class after its suite and test name, so the frame of this test's
    // body contains this text.
    EXPECT_NE(texts[0].find("TracedFlags_StacksFollowTheSetByPrefix"), std::string::npos) << texts[0];
}

}  // namespace flag_tracer_test
