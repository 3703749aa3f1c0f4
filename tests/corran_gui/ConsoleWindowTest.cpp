// The console window: its lines and channels, dispatching command lines, the
// history on the arrow keys, completion and usage hints, and the built-in commands
// with their key bindings.
#include "support/ConfigWrites.h"
#include "support/HeadlessGui.h"

#include "corran/config/Config.h"
#include "corran/config/ConsoleVariable.h"
#include "corran/debug/Console.h"
#include "corran/window/gui/ConsoleWindow.h"

#include <SDL2/SDL_scancode.h>
#include <imgui_internal.h>

#include <gtest/gtest.h>

namespace console_window_test {

namespace {

using Corran::ConsoleWindow;

// A console line reduced to what the tests compare. Informative lines have level 2 here, error
// lines level 4.
struct Shown {
    std::string text;
    int32_t level;
};

bool operator==(const Shown& a, const Shown& b) {
    return a.text == b.text && a.level == b.level;
}

// GoogleTest finds this by its name and argument types and prints a differing line as 4:text
// instead of raw bytes.
void PrintTo(const Shown& line, std::ostream* out) {
    *out << line.level << ":" << line.text;
}

class ConsoleWindowTest : public testing::Test {
  protected:
    void SetUp() override {
        mShell.Context().Get()->InitConsole();
        mShell.Bind();
        mConsole = std::dynamic_pointer_cast<ConsoleWindow>(mShell.Gui().GetGuiWindow("Console"));
        ASSERT_NE(mConsole, nullptr);
    }

    std::vector<Shown> Lines() {
        std::vector<Shown> shown;
        for (const auto& line : mConsole->GetLines("Console")) {
            shown.push_back({ line.text, line.level });
        }
        return shown;
    }

    std::shared_ptr<Corran::ConsoleVariable> CVars() { return mShell.Context().CVars(); }
    std::shared_ptr<Corran::Console> Commands() { return mShell.Context().Get()->GetConsole(); }

    // Runs a line on the console without the window's Dispatch, so a test sees the bare output and
    // the result code: 0 for success, 1 for failure in the commands used here. result may be left
    // out when the output is enough.
    std::string Run(const std::string& line, int32_t* result = nullptr) {
        std::string output;
        const int32_t code = Commands()->Run(line, &output);
        if (result != nullptr) {
            *result = code;
        }
        return output;
    }

    // Shows the console and clicks into its command line.
    void ActivateInput() {
        mConsole->Show();
        // The window has to be drawn before it can be found by name and has a position.
        mShell.Steps(2);
        ImGuiWindow* window = ImGui::FindWindowByName("Console");
        ASSERT_NE(window, nullptr);
        const ImGuiStyle& style = ImGui::GetStyle();
        ImGuiIO& io = ImGui::GetIO();
        // Aims at the command line, the bottom row: half a row height above the lower padding and
        // 20 pixels in from the left one.
        io.MousePos = ImVec2(window->Pos.x + style.WindowPadding.x + 20.0f,
                             window->Pos.y + window->Size.y - style.WindowPadding.y - ImGui::GetFrameHeight() * 0.5f);
        // ImGui sees a click as a change between frames, so press and release each get a frame.
        io.MouseDown[0] = true;
        mShell.Step();
        io.MouseDown[0] = false;
        mShell.Step();
        // The id comes from the window and the field's label; comparing it with the active id
        // proves that the click reached the command line.
        mInputId = window->GetID("##CMDInput");
        ASSERT_EQ(ImGui::GetActiveID(), mInputId);
    }

    // Reads the text being edited from ImGui's own state, which exists for the active field. A
    // lost focus gives a marker that differs from an empty line.
    std::string InputText() {
        ImGuiInputTextState* state = ImGui::GetInputTextState(mInputId);
        return state != nullptr ? std::string(state->TextA.Data) : std::string("<inactive>");
    }

    // Declared first and so destroyed last: the window pointer is let go before the shell.
    qztest::HeadlessShell mShell;
    std::shared_ptr<ConsoleWindow> mConsole;
    ImGuiID mInputId = 0;
};

TEST_F(ConsoleWindowTest, TheShellMakesTheConsoleAndTheFileBrowser) {
    EXPECT_FALSE(mConsole->IsVisible());
    const auto browser = mShell.Gui().GetGuiWindow("FileBrowser");
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->IsVisible());
    mShell.Steps(2);
}

TEST_F(ConsoleWindowTest, SetAloneFailsWithItsOutputAndUsage) {
    mConsole->Dispatch("set");
    const std::vector<Shown> expected = {
        { "> set", 2 },
        { "[QLN] Command Failed with code 1", 4 },
        { "Not enough arguments.", 4 },
        { "[QLN] Usage: set <varName> <varValue> ", 4 },
    };
    EXPECT_EQ(Lines(), expected);
}

TEST_F(ConsoleWindowTest, AColourSetByHexIsShownAsOneLittleEndianWord) {
    mConsole->Dispatch("set c #11223344");
    mConsole->Dispatch("get c");
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], (Shown { "[QLN] Command Success!", 2 }));
    // The bytes 11 22 33 44 lie in memory as r, g, b, a; read as one little-endian word they are
    // 44332211.
    EXPECT_EQ(lines[3], (Shown { "[QLN] Variable c is 44332211", 2 }));
    const ColorRGBA color = CVars()->GetColor("c", {});
    EXPECT_EQ(std::vector<int>({ color.r, color.g, color.b, color.a }), std::vector<int>({ 0x11, 0x22, 0x33, 0x44 }));
}

TEST_F(ConsoleWindowTest, UnknownWordsAndClearLines) {
    mConsole->Dispatch("nosuch thing");
    EXPECT_EQ(Lines(), (std::vector<Shown> { { "> nosuch thing", 2 }, { "[QLN] Command not found", 4 } }));
    EXPECT_EQ(mConsole->GetHistory().back(), "nosuch thing");

    // The bare word leaves nothing behind. With a trailing space the lines are cleared as well,
    // but the success line is added afterwards.
    mConsole->Dispatch("clear");
    EXPECT_TRUE(Lines().empty()) << "the echo goes with the rest, and no success line follows";
    mConsole->Dispatch("clear ");
    EXPECT_EQ(Lines(), (std::vector<Shown> { { "[QLN] Command Success!", 2 } }));
}

TEST_F(ConsoleWindowTest, CtrlRDispatchesResetThroughTheConsole) {
    int resets = 0;
    Commands()->AddCommand("reset", { [&](auto, const auto&, std::string*) { return ++resets, 0; }, "", {} });
    mShell.Press(SDL_SCANCODE_R, true);
    mShell.Step();
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(Lines(), (std::vector<Shown> { { "> reset", 2 }, { "[QLN] Command Success!", 2 } }));
}

TEST_F(ConsoleWindowTest, TextAppendsKeepPercentSigns) {
    // The Text forms take the string as it is, while AppendInfo formats: %d%% with 7 becomes 7%.
    mConsole->AppendInfoText("100% done %s");
    mConsole->AppendErrorText("50%");
    mConsole->AppendInfo("%d%%", 7);
    EXPECT_EQ(Lines(), (std::vector<Shown> { { "100% done %s", 2 }, { "50%", 4 }, { "7%", 2 } }));
    mConsole->Append("Logs", 3, "%s", "elsewhere");
    ASSERT_EQ(mConsole->GetLines("Logs").size(), 1u);
    EXPECT_EQ(mConsole->GetLines("Logs")[0].channel, "Console");
}

TEST_F(ConsoleWindowTest, SetStoresEachFormOfValue) {
    struct Case {
        const char* value;
        Corran::CVarType type;
    };
    const Case cases[] = {
        { "-5", Corran::CVarType::String },  { "5x", Corran::CVarType::Integer }, { ".5", Corran::CVarType::Float },
        { "1.2.3", Corran::CVarType::Float }, { "abc", Corran::CVarType::String },
    };
    // v is overwritten by each case. A leading minus makes a string; digits make an integer and a
    // dot a float, even when something unreadable follows.
    for (const Case& c : cases) {
        int32_t result = -1;
        Run(std::string("set v ") + c.value, &result);
        EXPECT_EQ(result, 0) << c.value;
        const auto cvar = CVars()->Get("v");
        ASSERT_NE(cvar, nullptr) << c.value;
        EXPECT_EQ(cvar->Type, c.type) << c.value;
    }
    // v still holds abc, a string, and reads as 0 when asked for a float.
    EXPECT_EQ(CVars()->GetFloat("v", 0.0f), 0.0f);
    Run("set v 5x");
    // Reading stops at the first character that does not fit: 5x gives 5, and 1.2.3 gives 1.2.
    EXPECT_EQ(CVars()->GetInteger("v", 0), 5);
    Run("set v 1.2.3");
    EXPECT_FLOAT_EQ(CVars()->GetFloat("v", 0.0f), 1.2f);
}

TEST_F(ConsoleWindowTest, SetRefusesValuesItCannotRead) {
    // A dot without digits, a number beyond 32 bits, and colours with no digits, with letters that
    // are not hexadecimal and with nine digits. A refused value creates no variable.
    for (const char* value : { ".", "99999999999", "#", "#zz", "#123456789" }) {
        int32_t result = 0;
        const std::string output = Run(std::string("set v ") + value, &result);
        EXPECT_EQ(result, 1) << value;
        EXPECT_EQ(output, std::string("Could not read the value ") + value);
        EXPECT_EQ(CVars()->Get("v"), nullptr) << value;
    }
}

TEST_F(ConsoleWindowTest, GetReportsEachKind) {
    CVars()->SetInteger("i", 7);
    CVars()->SetFloat("f", 0.5f);
    CVars()->SetString("s", "word");
    CVars()->SetColor24("rgb", { 1, 2, 3 });
    int32_t result = -1;
    EXPECT_EQ(Run("get i"), "[QLN] Variable i is 7");
    EXPECT_EQ(Run("get f"), "[QLN] Variable f is 0.500000");
    EXPECT_EQ(Run("get s"), "[QLN] Variable s is word");
    // A missing variable is reported but still counts as success; a kind that get cannot print is
    // a failure.
    EXPECT_EQ(Run("get none", &result), "[QLN] Could not find variable none");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Run("get rgb", &result), "[QLN] Loaded CVar with unsupported type: 4");
    EXPECT_EQ(result, 1);
}

TEST_F(ConsoleWindowTest, HelpListsCommandsByNameWithTheirArguments) {
    const std::string help = Run("help");
    EXPECT_EQ(help.rfind("Commands:", 0), 0u);
    EXPECT_LT(help.find("\n - bind: Binds key to commands"), help.find("\n - bind-toggle: "));
    EXPECT_NE(help.find("\n - set: Sets a console variable.\n   - Arguments:\n     - Info=varName Type=Text\n"
                        "     - Info=varValue Type=Text"),
              std::string::npos);
    EXPECT_EQ(ConsoleWindow::HelpCommand(Commands(), { "help" }, nullptr), 1) << "help needs somewhere to write";
}

TEST_F(ConsoleWindowTest, HistoryRecallsOlderThenNewerLines) {
    // Dispatching puts a line into the history even when no command has that name.
    for (const char* line : { "a", "b", "c" }) {
        mConsole->Dispatch(line);
    }
    ActivateInput();
    // ImGui looks keys up through KeyMap, so the arrows need an entry to be recognised.
    ImGui::GetIO().KeyMap[ImGuiKey_UpArrow] = SDL_SCANCODE_UP;
    ImGui::GetIO().KeyMap[ImGuiKey_DownArrow] = SDL_SCANCODE_DOWN;

    const auto press = [&](int key) {
        mShell.Press(key);
        mShell.Step();
        mShell.Step();
        return InputText();
    };
    EXPECT_EQ(press(SDL_SCANCODE_UP), "c");
    EXPECT_EQ(press(SDL_SCANCODE_UP), "b");
    EXPECT_EQ(press(SDL_SCANCODE_UP), "a");
    // Up stays at the oldest line; Down past the newest leaves an empty command line.
    EXPECT_EQ(press(SDL_SCANCODE_UP), "a");
    EXPECT_EQ(press(SDL_SCANCODE_DOWN), "b");
    EXPECT_EQ(press(SDL_SCANCODE_DOWN), "c");
    EXPECT_EQ(press(SDL_SCANCODE_DOWN), "");
}

TEST_F(ConsoleWindowTest, TypingShowsTheUsageFromThreeBytesAndTabCompletes) {
    ActivateInput();
    ImGui::GetIO().AddInputCharactersUTF8("bi");
    mShell.Step();
    // Two bytes are too short for a usage hint; the third brings it.
    EXPECT_EQ(mConsole->GetHint(), "None");
    ImGui::GetIO().AddInputCharactersUTF8("n");
    mShell.Step();
    EXPECT_EQ(mConsole->GetHint(), "bind <key> <cmd> ");

    mShell.Press(SDL_SCANCODE_TAB);
    mShell.Step();
    // Names are matched anywhere and not just at the start: bin is found inside unbind too.
    EXPECT_EQ(mConsole->GetCompletions(), (std::vector<std::string> { "bind", "bind-toggle", "unbind" }));
    EXPECT_TRUE(mConsole->IsCompletionOpen());
    mShell.Step();
    EXPECT_NE(ImGui::FindWindowByName("##WndAutocomplete"), nullptr);
    mShell.Press(SDL_SCANCODE_ESCAPE);
    mShell.Step();
    EXPECT_FALSE(mConsole->IsCompletionOpen());
}

TEST_F(ConsoleWindowTest, EnterRunsTheLineAndTheCommandLineKeepsTheKeyboard) {
    ActivateInput();
    ImGui::GetIO().AddInputCharactersUTF8("help");
    mShell.Step();
    mShell.Press(SDL_SCANCODE_RETURN);
    mShell.Steps(3);
    ASSERT_EQ(mConsole->GetHistory().size(), 1u);
    EXPECT_EQ(mConsole->GetHistory()[0], "help");
    // The line is emptied, but the field stays active, so typing can go on without another click.
    EXPECT_EQ(InputText(), "");
    EXPECT_EQ(ImGui::GetActiveID(), mInputId);

    // The leading space keeps the line out of the history, though the field is still emptied.
    ImGui::GetIO().AddInputCharactersUTF8(" x");
    mShell.Step();
    mShell.Press(SDL_SCANCODE_RETURN);
    mShell.Steps(2);
    EXPECT_EQ(mConsole->GetHistory().size(), 1u) << "a line starting with a space is not run";
    EXPECT_EQ(InputText(), "");
}

TEST_F(ConsoleWindowTest, FilterAndChannelSelectorsDrawWithoutLosingLines) {
    mConsole->Show();
    for (int i = 0; i < 50; i++) {
        mConsole->AppendInfo("line %d", i);
    }
    CVars()->SetInteger("gSinkEnabled", 1);
    mShell.Steps(3);
    EXPECT_EQ(mConsole->GetCurrentChannel(), "Console");
    EXPECT_EQ(Lines().size(), 50u);
}

TEST_F(ConsoleWindowTest, ALineHoldingDoubleHashesIsDrawnWhole) {
    // What the lines' region draws: as much for a line with hashes as for one as long without.
    const auto drawn = [&](const char* text) {
        // Starts from an empty channel, so the vertex count belongs to this one line.
        mConsole->ClearChannel("Console");
        mConsole->AppendInfoText(text);
        mConsole->Show();
        mShell.Steps(3);
        // The lines are drawn in a child window whose full name is made up by ImGui, hence the
        // search for a part of it.
        for (ImGuiWindow* window : GImGui->Windows) {
            if (std::string(window->Name).find("ScrollingRegion") != std::string::npos && window->Active) {
                // A visible character takes four vertices. Text cut at the hashes, as ImGui does
                // for labels, would give a smaller count.
                return window->DrawList->VtxBuffer.Size;
            }
        }
        return -1;
    };
    // Both texts have 22 characters and differ just in X against hash. The -1 for a region not
    // found fails the check for more than 0.
    const int plain = drawn("leftXXright said XXXid");
    EXPECT_GT(plain, 0);
    EXPECT_EQ(drawn("left##right said ###id"), plain);
}

TEST_F(ConsoleWindowTest, BindingsRunTheirLinesWhenTheKeyIsPressed) {
    mConsole->Dispatch("bind f1 set flag 1");
    // The words after the key are joined with a space behind each, hence the space at the end.
    EXPECT_EQ(mConsole->GetKeyBindings().at(SDL_SCANCODE_F1), "set flag 1 ");
    EXPECT_EQ(Lines().back().text, "Binding 'f1 to set flag 1 ");
    mShell.Press(SDL_SCANCODE_F1);
    mShell.Step();
    EXPECT_EQ(CVars()->GetInteger("flag", 0), 1);
    EXPECT_EQ(mConsole->GetHistory().back(), "set flag 1 ");

    // A toggle takes a value other than 0 to 0, and 0 to 1, so 5 becomes 0 on the first press and
    // 1 on the second.
    CVars()->SetInteger("toggled", 5);
    mConsole->Dispatch("bind-toggle F2 toggled");
    EXPECT_EQ(Lines().back().text, "[QLN] Command Success!");
    mShell.Press(SDL_SCANCODE_F2);
    mShell.Step();
    EXPECT_EQ(mConsole->GetHistory().back(), "set toggled 0");
    mShell.Step();
    mShell.Press(SDL_SCANCODE_F2);
    mShell.Step();
    EXPECT_EQ(CVars()->GetInteger("toggled", 0), 1);
}

TEST_F(ConsoleWindowTest, UnbindReportsWhatWasBound) {
    Run("bind F1 help");
    Run("bind-toggle f1 var");
    // One key can hold a command and a toggle, and unbind removes both. The key's name is matched
    // regardless of case but reported as typed.
    EXPECT_EQ(Run("unbind F1"), "Unbound 'F1 from help \nUnbound toggle 'F1 from var");
    EXPECT_EQ(Run("unbind f1"), "Nothing bound to 'f1");
    EXPECT_TRUE(mConsole->GetKeyBindings().empty());
    EXPECT_TRUE(mConsole->GetToggleBindings().empty());
}

TEST_F(ConsoleWindowTest, AnUnknownKeyNameIsRefused) {
    for (const char* line : { "bind nokey help", "bind-toggle nokey v", "unbind nokey" }) {
        int32_t result = 0;
        EXPECT_EQ(Run(line, &result), "Unknown key 'nokey'") << line;
        EXPECT_EQ(result, 1) << line;
    }
    EXPECT_TRUE(mConsole->GetKeyBindings().empty());
    EXPECT_TRUE(mConsole->GetToggleBindings().empty());
}

TEST_F(ConsoleWindowTest, TooFewWordsFail) {
    struct Case {
        const char* line;
        const char* output;
    };
    // The texts differ between commands, full stop included, and are compared exactly.
    for (const Case& c : { Case { "bind F1", "Not enough arguments" }, Case { "bind-toggle F1", "Missing arguments" },
                           Case { "unbind", "Not enough arguments" }, Case { "get", "Not enough arguments." } }) {
        int32_t result = 0;
        EXPECT_EQ(Run(c.line, &result), c.output) << c.line;
        EXPECT_EQ(result, 1) << c.line;
    }
}

TEST_F(ConsoleWindowTest, BindingsSurviveASaveAndAReloadOfTheConfiguration) {
    Run("bind F3 set a 1");
    Run("bind-toggle Space b");
    CVars()->Save();
    mShell.Context().Config()->Reload();

    // A new window has no memory of the old one, so its bindings have to come from the reloaded
    // configuration.
    auto reloaded = std::make_shared<ConsoleWindow>("", "Console");
    mShell.Gui().ClearGuiWindows();
    mShell.Gui().AddGuiWindow(reloaded);
    EXPECT_EQ(reloaded->GetKeyBindings(), (std::map<int32_t, std::string> { { SDL_SCANCODE_F3, "set a 1 " } }));
    EXPECT_EQ(reloaded->GetToggleBindings(), (std::map<int32_t, std::string> { { SDL_SCANCODE_SPACE, "b" } }));

    Run("unbind f3");
    Run("unbind space");
    // No Save is called this time: unbind itself has to have written the configuration, or the
    // reload would bring the bindings back.
    mShell.Context().Config()->Reload();
    auto emptied = std::make_shared<ConsoleWindow>("", "Console");
    mShell.Gui().ClearGuiWindows();
    mShell.Gui().AddGuiWindow(emptied);
    EXPECT_TRUE(emptied->GetKeyBindings().empty());
    EXPECT_TRUE(emptied->GetToggleBindings().empty());
}

TEST_F(ConsoleWindowTest, EachBindingCommandWritesTheConfigurationOnce) {
    Run("bind-toggle F2 flag");
    // Made after the first binding, whose write is therefore not counted. Take gives the writes
    // since the last call.
    qztest::ConfigWrites writes;
    for (const char* line : { "bind F1 help", "bind F1 clear", "bind-toggle F4 other", "unbind F1", "unbind F4" }) {
        Run(line);
        EXPECT_EQ(writes.Take(), 1) << line;
    }
    Run("unbind F9");
    EXPECT_EQ(writes.Take(), 0) << "nothing was bound";
}

TEST(ConsoleCommandsWithoutWindow, CommandsNeedingTheWindowFail) {
    qztest::ContextScope context;
    context.Get()->InitConsole();
    std::string output;
    // With no window to act on, the commands fail with a message of their own, even though the
    // console passed in is null.
    EXPECT_EQ(ConsoleWindow::ClearCommand(nullptr, { "clear" }, &output), 1);
    EXPECT_EQ(output, "A console window is necessary for Clear");
    output.clear();
    EXPECT_EQ(ConsoleWindow::BindCommand(nullptr, { "bind", "F1", "x" }, &output), 1);
    EXPECT_EQ(output, "A console window is necessary for Bind");
}

TEST(ConsoleKeys, NamesMatchRegardlessOfCase) {
    EXPECT_EQ(ConsoleWindow::FindKey("f1"), SDL_SCANCODE_F1);
    EXPECT_EQ(ConsoleWindow::FindKey("F1"), SDL_SCANCODE_F1);
    EXPECT_EQ(ConsoleWindow::FindKey("left ctrl"), SDL_SCANCODE_LCTRL);
    // No match gives -1 and not SDL_SCANCODE_UNKNOWN, which is 0.
    EXPECT_EQ(ConsoleWindow::FindKey("nokey"), -1);
    EXPECT_EQ(ConsoleWindow::FindKey(""), -1);
}

} // namespace

}  // namespace console_window_test
