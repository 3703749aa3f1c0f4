// What the Dev Tools entries do: the log level, its visibility, button sizes and the
// window entries.
#include "MenuHeaderProbe.h"

#include "corran/Context.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "support/ContextFixture.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <spdlog/async_logger.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <set>

namespace dev_tools_menu_test {

namespace {

using qztest::MenuHeaderProbe;

// Puts the logging library back as a process starts.
void ResetLoggingLibrary() {
    // drop_all clears the default logger as well as the named ones, so spdlog's free functions
    // have nothing to log through until the next statement installs a fresh unnamed logger.
    spdlog::drop_all();
    spdlog::set_default_logger(
        std::make_shared<spdlog::logger>("", std::make_shared<spdlog::sinks::stdout_color_sink_mt>()));
}

class LogLevelTest : public qztest::ContextTest {
  protected:
    // A fatal failure in SetUp keeps the test body from running, so no test goes on to use a
    // logger that was not created.
    void SetUp() override { ASSERT_TRUE(mContext.Get()->InitLogging(2)); }
    // spdlog's registry belongs to the whole process, so a logger left in it would carry over into
    // the tests that run later in the same binary.
    void TearDown() override { ResetLoggingLibrary(); }

    MenuHeaderProbe mProbe;
};

TEST_F(LogLevelTest, ThePickedLevelBecomesTheLoggersLevel) {
    WidgetInfo& logLevel = mProbe.Find("Dev Tools", "General", "Log Level");
    const auto logger = mContext.Get()->GetLogger();
    // The stored numbers follow spdlog's own scale, from trace at 0 to off at 6. Numbers beyond
    // either end take the nearest level: 99 gives off and -4 gives trace.
    const struct {
        int32_t stored;
        spdlog::level::level_enum level;
    } cases[] = {
        { 3, spdlog::level::warn }, { 0, spdlog::level::trace },  { 6, spdlog::level::off },
        { 99, spdlog::level::off }, { -4, spdlog::level::trace },
    };
    for (const auto& c : cases) {
        CVarSetInteger("gDeveloperTools.LogLevel", c.stored);
        // The callback receives the widget and not the new value, so the variable has to be
        // written before the call.
        logLevel.callback(logLevel);
        EXPECT_EQ(logger->level(), c.level) << c.stored;
    }
    // The loop ends on -4, which leaves the logger at trace. An info level after this call can
    // therefore only come from the fallback for the cleared key, not from a leftover.
    CVarClear("gDeveloperTools.LogLevel");
    logLevel.callback(logLevel);
    EXPECT_EQ(logger->level(), spdlog::level::info) << "a missing key reads as Info";
}

TEST(DevToolsMenu, LogLevelIsHiddenNotDisabledWithoutDebugMode) {
    MenuHeaderProbe probe;
    WidgetInfo& logLevel = probe.Find("Dev Tools", "General", "Log Level");
    probe.SetActive({ DisableOption::DebugModeDisabled });
    // The hidden flag is worked out by PreDraw from the reasons set just before. The second round
    // with no reasons shows that the flag is cleared again and does not stick.
    MenuHeaderProbe::PreDraw(logLevel);
    EXPECT_TRUE(logLevel.hidden);
    EXPECT_FALSE(logLevel.options->disabled);
    probe.SetActive({});
    MenuHeaderProbe::PreDraw(logLevel);
    EXPECT_FALSE(logLevel.hidden);
}

TEST(DevToolsMenu, EndingSceneAndDemoButtonsFitTheirLabelsAndTheOthersFillTheColumn) {
    MenuHeaderProbe probe;
    // These ten labels get width 0, which ImGui sizes to the text. The other five of the fifteen
    // buttons get -1, which stretches them to the right edge of the column.
    const std::set<std::string> fitted = { "Under 100 Ending Scene", "All 100 Ending Scene", "Zorble's Mountain",
                                           "Inside Jorrum",          "Vorblequip Swamp",     "ZWM Church",
                                           "Skuttel's Shell",        "ZZW Winter",           "XQB Engine Room",
                                           "Quasbi's Valley" };
    int buttons = 0;
    for (auto& column : probe.Menu().headers.at("Dev Tools").sidebars.at("Sequences").columnWidgets) {
        for (WidgetInfo& widget : column) {
            if (widget.type != WidgetType::Button) {
                continue;
            }
            buttons++;
            // The cast is unchecked, so it relies on the type test above having let through
            // nothing but buttons.
            auto* options = static_cast<UIWidgets::ButtonOptions*>(widget.options.get());
            const float width = fitted.contains(widget.name) ? 0.0f : -1.0f;
            EXPECT_FLOAT_EQ(options->size.x, width) << widget.name;
            EXPECT_FLOAT_EQ(options->size.y, 0.0f) << widget.name;
            EXPECT_EQ(options->color, ThemeColorId::Gray) << widget.name;
            EXPECT_TRUE(static_cast<bool>(widget.callback)) << widget.name;
        }
    }
    // The count keeps the test from passing on an empty sidebar, where the loop would check
    // nothing. It also makes a newly added button fail here until someone decides which width it
    // should have.
    EXPECT_EQ(buttons, 15);
}

TEST(DevToolsMenu, WindowEntriesNameTheirWindowAndStayOutOfTheSearch) {
    MenuHeaderProbe probe;
    const struct {
        const char* sidebar;
        const char* label;
        const char* window;
    } entries[] = {
        { "Save Editor", "Popout Save Editor", "Save Editor" },
        { "Gameplay Tools", "Popout Gameplay Tools", "Gameplay Tools" },
        { "Stats", "Popout Stats", "Stats" },
        { "Event Debugger", "Popout Event Debugger", "Event Debugger" },
        { "Occlusion Debugger", "Popout Occlusion Debugger", "Occlusion Debugger" },
    };
    for (const auto& entry : entries) {
        const WidgetInfo& widget = probe.Find("Dev Tools", entry.sidebar, entry.label);
        EXPECT_STREQ(widget.windowName, entry.window);
        EXPECT_TRUE(widget.excludeFromSearch) << entry.label;
        // The static_cast checks nothing at run time, so an entry listed in this table must carry
        // WindowButtonOptions.
        auto* options = static_cast<UIWidgets::WindowButtonOptions*>(widget.options.get());
        EXPECT_TRUE(options->showButton);
        EXPECT_TRUE(options->embedWindow);
    }
    // The counterexample: this entry also has a popout label but stays searchable, so the flag is
    // not simply set on everything in the header.
    EXPECT_FALSE(probe.Find("Dev Tools", "General", "Popout Menu").excludeFromSearch);
    EXPECT_STREQ(probe.Find("Dev Tools", "Stats", "Popout Stats").options->tooltip,
                 "Shows the stats window, with your FPS and frametimes, and the OS you're playing on.");
}

// The button logs the watchdog's snapshot: its header and a line for each of the
// eight watched threads.
TEST(DevToolsMenu, DumpThreadStateLogsTheWatchdogsSnapshot) {
    MenuHeaderProbe probe;
    WidgetInfo& dump = probe.Find("Dev Tools", "General", "Dump Thread State");
    // The capture starts after the menu is built and the entry found, so that the single expected
    // record is the one the callback logs.
    qztest::LogCapture log;
    dump.callback(dump);
    const auto texts = log.Texts();
    // The whole snapshot arrives as one record with line breaks inside it. The assertion is fatal
    // because the lines below index texts[0].
    ASSERT_EQ(texts.size(), 1u) << log.Text();
    EXPECT_TRUE(texts[0].starts_with("===== Thread Watchdog: snapshot, no stall =====\n")) << texts[0];
    for (const char* name :
         { "vi-ticker", "main-loop", "game-tick", "thread5", "vimgr", "joy", "audio-mgr", "rumble" }) {
        // The line break and indent before the name and the space after it tie the match to a
        // whole name at the start of a line, so a short name such as "joy" is not found inside
        // another word.
        EXPECT_NE(texts[0].find(std::string("\n  ") + name + " "), std::string::npos) << name << "\n" << texts[0];
    }
}

} // namespace

}  // namespace dev_tools_menu_test
