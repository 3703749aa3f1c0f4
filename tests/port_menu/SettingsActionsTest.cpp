// What the "Settings" entries do when used: the two-press reset, the control scheme's
// confirmation and the popups of the save and language buttons.
#include "support/HeadlessGui.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include "corran/config/ConsoleVariable.h"
#include "corran/window/gui/GuiWindow.h"
#include "port/UI/MenuSettings.h"
#include "port/UI/MenuSettingsActions.h"
#include "port/UI/QuorvaneModalWindow.h"

#include <imgui_internal.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace settings_actions_test {

namespace {

// Draws what the test gives it in a plain window at the top left.
class TestPanel : public Corran::GuiWindow {
  public:
    TestPanel() : GuiWindow("", true, "Panel") {}

    void Draw() override {
        ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
        ImGui::SetNextWindowSize(ImVec2(500.0f, 300.0f));
        ImGui::Begin("Panel", nullptr, ImGuiWindowFlags_NoTitleBar);
        if (draw) {
            draw();
            // ImGui keeps only the rectangle of the item submitted last, so it is read straight
            // after draw() and before End(). A draw function that submits several items leaves the
            // last one's bounds here, in screen coordinates.
            lastItem = ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
        }
        // End() stands outside the condition because ImGui needs it for each Begin(), also when no
        // draw function is set.
        ImGui::End();
    }

    std::function<void()> draw;
    ImRect lastItem;

  protected:
    void DrawElement() override {}
    void InitElement() override {}
    void UpdateElement() override {}
};

// The horizontal padding of the popups' buttons.
constexpr float kButtonPadding = 10.0f;

// A GUI shell holding the modal window, and the panel when a test draws one.
class SettingsActionsTest : public testing::Test {
  protected:
    // The one frame after binding puts the GUI into its running state before a test registers a
    // popup.
    void SetUp() override {
        mShell.Bind({ std::make_shared<QuorvaneModalWindow>("gOpenWindows.ModalWindow", true, "Modal") });
        mShell.Step();
    }

    Corran::ConsoleVariable& CVars() { return *mShell.Context().CVars(); }

    // Presses the first button of the open popup of that title, or the second one,
    // which follows the first on its row.
    void Press(const char* title, const char* firstButton, int button) {
        // A question is only registered by the Ask functions, so frames must run before its window
        // exists under that title and has a size to aim at. The checks below stop the press if it
        // never came up or is no longer drawn.
        mShell.Steps(2);
        ImGuiWindow* popup = ImGui::FindWindowByName(title);
        ASSERT_NE(popup, nullptr) << title;
        ASSERT_TRUE(popup->Active) << title;
        const ImGuiStyle& style = ImGui::GetStyle();
        // The buttons are the popup's last row, so the row is found from the bottom edge: up past
        // the window padding, then 8 pixels more to land inside the buttons. The height of the
        // message above does not matter.
        const float rowY = popup->Pos.y + popup->Size.y - style.WindowPadding.y - 8.0f;
        float x = popup->Pos.x + style.WindowPadding.x + 6.0f;
        if (button == 2) {
            // Steps over the whole first button: its text, 10 pixels of padding on both sides and
            // the gap between items. With a 40 pixel label and a gap of 8, x grows by 40 + 20 + 8
            // = 68 and stays 6 pixels inside the second button. This is why the first button's
            // label must match the popup's text.
            x += ImGui::CalcTextSize(firstButton).x + 2.0f * kButtonPadding + style.ItemSpacing.x;
        }
        mShell.Click(ImVec2(x, rowY));
    }

    // Reads the file from the working directory instead of asking the live variables, so it shows
    // what was really written. A file without a "CVars" object gives an empty one, on which
    // contains() answers false.
    nlohmann::json SavedVariables() {
        std::ifstream file("quorvane.cfg.json");
        const nlohmann::json root = nlohmann::json::parse(file);
        return root.contains("CVars") ? root["CVars"] : nlohmann::json::object();
    }

    qztest::HeadlessShell mShell;
    std::shared_ptr<TestPanel> mPanel = std::make_shared<TestPanel>();
};

// Each name is the part of a key before its first dot, which is also the name of the object that
// holds the family in the saved file. A family missing here is not checked by the reset tests.
const char* const kFamilies[] = { "gSettings",       "gEnhancements",  "gAudioEditor",
                                  "gCosmetics",      "gCheats",        "gRemote",
                                  "gDeveloperTools", "gRandoSettings", "gRandoEnhancements",
                                  "gGameplayStats",  "gTimeDisplay",   "gTrackers",
                                  "gOpenWindows",    "gInputViewer",   "gDisplayOverlay",
                                  "gRando",          "gGeneral" };

class ResetAllOptionsTest : public SettingsActionsTest {
  protected:
    // The panel alone: nothing lies over the button.
    void SetUp() override {
        // The base SetUp is left out on purpose of the layout: it would bind the modal window, and
        // here the panel must be the one thing under the mouse.
        mShell.Bind({ mPanel });
        for (const char* family : kFamilies) {
            CVars().SetInteger((std::string(family) + ".Sample").c_str(), 7);
        }
        // A control sample outside the list above: it shows that the reset removes chosen families
        // and does not empty the whole configuration.
        CVars().SetInteger("gKeptFamily.Sample", 7);
        // The tests compare the file, so the samples must be in it before the first press;
        // otherwise "survives the first press" could not hold.
        CVars().Save();
        mPanel->draw = [this] { DrawResetAllOptionsButton(mInfo); };
        // lastItem is filled while drawing, so a frame has to pass before the button's centre can
        // be taken.
        mShell.Step();
        mButton = mPanel->lastItem.GetCenter();
    }

    WidgetInfo mInfo;
    ImVec2 mButton;
};

TEST_F(ResetAllOptionsTest, TwoPressesRemoveEveryFamilyFromTheSavedConfiguration) {
    mShell.Click(mButton);
    for (const char* family : kFamilies) {
        EXPECT_TRUE(SavedVariables().contains(family)) << family << " survives the first press";
    }
    mShell.Click(mButton);
    const nlohmann::json saved = SavedVariables();
    for (const char* family : kFamilies) {
        EXPECT_FALSE(saved.contains(family)) << family;
        // The fallback of -1 differs from the stored 7, so getting -1 back means the key is gone
        // from memory as well as from the file.
        EXPECT_EQ(CVars().GetInteger((std::string(family) + ".Sample").c_str(), -1), -1) << family;
    }
    EXPECT_TRUE(saved.contains("gKeptFamily"));
    EXPECT_EQ(CVars().GetInteger("gKeptFamily.Sample", -1), 7);
}

TEST_F(ResetAllOptionsTest, LeavingTheButtonAfterOnePressDisarmsIt) {
    mShell.Click(mButton);
    // Same x but y = 280, which is still within the 300 pixel high panel and below the button. The
    // frame that follows draws the button without the mouse over it, and that is what disarms it.
    // The next click then counts as a first press again.
    ImGui::GetIO().MousePos = ImVec2(mButton.x, 280.0f);
    mShell.Step();
    mShell.Click(mButton);
    const nlohmann::json saved = SavedVariables();
    for (const char* family : kFamilies) {
        EXPECT_TRUE(saved.contains(family)) << family;
    }
    EXPECT_EQ(CVars().GetInteger("gSettings.Sample", -1), 7);
}

class ControlSchemeTest : public SettingsActionsTest {
  protected:
    void SetUp() override {
        SettingsActionsTest::SetUp();
        // The applied scheme is held outside the fixture and would carry over from an earlier
        // test. It is set to -1, a value that is no scheme, and then taken afresh from the stored
        // 0.
        QuorvaneGui::LastAppliedControlScheme() = -1;
        CVars().SetInteger("gSettings.Controls.Scheme", 0);
        QuorvaneGui::RememberAppliedControlScheme();
    }

    // What the combobox does when the user picks a scheme: write, then call back.
    void Pick(int32_t scheme) {
        // The pick overwrites the stored scheme before the question is asked, so a cancel cannot
        // find the old value there and has to take it from LastAppliedControlScheme().
        CVars().SetInteger("gSettings.Controls.Scheme", scheme);
        QuorvaneGui::AskToApplyControlScheme();
    }

    int32_t Scheme() { return CVars().GetInteger("gSettings.Controls.Scheme", -1); }
};

TEST_F(ControlSchemeTest, PickingTheAppliedSchemeAsksNothing) {
    Pick(0);
    EXPECT_EQ(QuorvaneModalWindow::GetPopupCount(), 0u);
}

TEST_F(ControlSchemeTest, ACancelPutsTheAppliedSchemeBack) {
    Pick(1);
    EXPECT_EQ(QuorvaneModalWindow::GetPopupCount(), 1u);
    EXPECT_EQ(Scheme(), 1) << "the pick is stored while the question is open";
    Press("Apply Control Scheme", "Apply", 2);
    EXPECT_EQ(Scheme(), 0);
    EXPECT_EQ(QuorvaneGui::LastAppliedControlScheme(), 0);
}

TEST_F(ControlSchemeTest, ApplyingMakesThePickTheAppliedScheme) {
    Pick(1);
    Press("Apply Control Scheme", "Apply", 1);
    EXPECT_EQ(Scheme(), 1);
    EXPECT_EQ(QuorvaneGui::LastAppliedControlScheme(), 1);
    // The applied scheme is now 1, so this pick matches it and registers no popup, just as picking
    // 0 does at the start.
    Pick(1);
    EXPECT_EQ(QuorvaneModalWindow::GetPopupCount(), 0u) << "a second pick of the applied scheme asks nothing";
}

// Starting from applied scheme 0, the picks 1 and 2 queue two questions and leave 2 stored.
// Applying the first makes 1 the applied scheme. Cancelling the second then restores 1, not the 0
// that was applied when that question was asked.
TEST_F(ControlSchemeTest, TwoPicksAreAnsweredInOrder) {
    Pick(1);
    Pick(2);
    EXPECT_EQ(QuorvaneModalWindow::GetPopupCount(), 2u);
    Press("Apply Control Scheme", "Apply", 1);
    EXPECT_EQ(QuorvaneGui::LastAppliedControlScheme(), 1) << "the first answer applies the first pick";
    // Both questions share one title, so the same call serves again: the frames run at the start
    // of Press let the second popup take the place of the answered one.
    Press("Apply Control Scheme", "Apply", 2);
    EXPECT_EQ(Scheme(), 1) << "a cancel restores the scheme applied last when answered";
}

TEST_F(SettingsActionsTest, TheImportAsksFirstAndACancelImportsNothing) {
    QuorvaneGui::AskToImportSave();
    EXPECT_EQ(QuorvaneModalWindow::GetPopupCount(), 1u);
    Press("Import Save", "Select Save", 2);
    EXPECT_EQ(QuorvaneModalWindow::GetPopupCount(), 0u);
}

TEST_F(SettingsActionsTest, TheLanguagePackButtonAsksFirst) {
    QuorvaneGui::AskToAddLanguagePack();
    Press("Add Language Pack from ROM", "Select ROM", 2);
    EXPECT_EQ(QuorvaneModalWindow::GetPopupCount(), 0u);
}

// The same question is answered twice, first with the cancel button, then with the confirming one.
// The scheme under "gSettings.Controls" must outlast both, since its prefix differs from
// "gSettings.Controllers" only in the last letters.
TEST_F(SettingsActionsTest, ClearingDevicesRemovesTheControllerConfigurationOnlyWhenConfirmed) {
    CVars().SetInteger("gSettings.Controllers.Port1.HasConfig", 1);
    CVars().SetInteger("gSettings.Controls.Scheme", 2);
    CVars().Save();
    QuorvaneGui::AskToClearDevices();
    Press("Clear Config", "Clear", 2);
    EXPECT_EQ(CVars().GetInteger("gSettings.Controllers.Port1.HasConfig", 0), 1);
    QuorvaneGui::AskToClearDevices();
    Press("Clear Config", "Clear", 1);
    EXPECT_EQ(CVars().GetInteger("gSettings.Controllers.Port1.HasConfig", 0), 0);
    EXPECT_EQ(CVars().GetInteger("gSettings.Controls.Scheme", 0), 2);
}

// At the smallest window a player meets, every question of these entries, and a
// message of one long line, wraps inside the window: its last words are seen.
TEST(SmallWindowQuestions, EveryQuestionWrapsInsideThe640By480Window) {
    struct Case {
        const char* title;
        std::function<void()> ask;
    };
    // Three of these words joined by spaces make a line of 182 characters that can break at just
    // two places, a harder case for wrapping than ordinary text.
    const std::string longLine(60, 'w');
    const Case cases[] = {
        { "Import Save", QuorvaneGui::AskToImportSave },
        { "Add Language Pack from ROM", QuorvaneGui::AskToAddLanguagePack },
        { "Clear Config", QuorvaneGui::AskToClearDevices },
        { "One Long Line",
          [&] {
              QuorvaneModalWindow::RegisterPopup("One Long Line", longLine + " " + longLine + " " + longLine, "OK", "");
          } },
    };
    for (const Case& c : cases) {
        // A new shell for each case gives each popup a fresh 640 by 480 screen, with no window
        // position or size left from the case before.
        qztest::HeadlessShell shell(ImVec2(640.0f, 480.0f));
        shell.Bind({ std::make_shared<QuorvaneModalWindow>("gOpenWindows.ModalWindow", true, "Modal") });
        c.ask();
        shell.Steps(3);
        const ImGuiWindow* popup = ImGui::FindWindowByName(c.title);
        ASSERT_NE(popup, nullptr) << c.title;
        ASSERT_TRUE(popup->Active) << c.title;
        // A window too wide is held to the screen less a few pixels and cuts its lines;
        // one that wraps leaves a tenth of the width free.
        EXPECT_LE(popup->Size.x, 640.0f * 0.92f) << c.title;
        EXPECT_GE(popup->Pos.x, 0.0f) << c.title;
        EXPECT_GE(popup->Pos.y, 0.0f) << c.title;
        EXPECT_LE(popup->Pos.y + popup->Size.y, 480.0f) << c.title;
        // The popups are kept in static state that outlives the shell, so they are removed before
        // the next case binds its own modal window.
        QuorvaneModalWindow::ClearPopups();
    }
}

// Without the desktop's opener the folder cannot open: the screen and the log say so
// and where the folder is. With one, nothing is said.
TEST(OpenAppFilesFolder, WithoutTheOpenerItSaysSoOnTheScreenAndInTheLog) {
    qztest::TempDir dir;
    // The value is copied into a string because the pointer from getenv may no longer be valid
    // once setenv has changed the variable.
    const std::string savedPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    std::filesystem::create_directories("bin");
    // The round without the opener must come first: the script written in the second round stays
    // in the directory.
    for (const bool opener : { false, true }) {
        if (opener) {
            // The stream is a temporary, so the file is closed at the end of this statement and
            // complete before it is made executable and run.
            std::ofstream("bin/xdg-open") << "#!/bin/sh\nexit 0\n";
            std::filesystem::permissions("bin/xdg-open", std::filesystem::perms::owner_all);
        }
        // PATH holds this one directory during the call, so an xdg-open installed on the machine
        // is not found. The script still runs, as it names its shell by an absolute path.
        setenv("PATH", std::filesystem::absolute("bin").c_str(), 1);
        qztest::HeadlessShell shell;
        shell.Bind({ std::make_shared<QuorvaneModalWindow>("gOpenWindows.ModalWindow", true, "Modal") });
        qztest::LogCapture log;
        QuorvaneGui::OpenAppFilesFolder();
        // Put back directly after the call, before the assertion below that can leave the test
        // early.
        setenv("PATH", savedPath.c_str(), 1);
        const auto popups = QuorvaneModalWindow::GetPopups();
        if (opener) {
            EXPECT_TRUE(popups.empty());
            EXPECT_EQ(log.CountContaining(spdlog::level::err, ""), 0u) << log.Text();
            continue;
        }
        ASSERT_EQ(popups.size(), 1u);
        EXPECT_EQ(popups[0].title, "Folder Not Opened");
        EXPECT_NE(popups[0].message.find("no program to open folders (xdg-open) is installed"), std::string::npos)
            << popups[0].message;
        EXPECT_NE(popups[0].message.find("It is at /"), std::string::npos) << popups[0].message;
        EXPECT_EQ(log.CountContaining(spdlog::level::err, "xdg-open"), 1u) << log.Text();
        QuorvaneModalWindow::ClearPopups();
    }
}

TEST(FolderUrl, HasThreeSlashesBeforeTheAbsolutePath) {
    EXPECT_EQ(QuorvaneGui::FolderUrl("/home/player/./games"), "file:///home/player/games");
    const std::string relative = QuorvaneGui::FolderUrl(".");
    EXPECT_EQ(relative.rfind("file:///", 0), 0u);
    EXPECT_NE(relative.substr(8, 1), "/");
}

} // namespace

}  // namespace settings_actions_test
