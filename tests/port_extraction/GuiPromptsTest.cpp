// The GUI's form of the extraction's questions: the port's modal popups, and the ROM
// chosen in the GUI's file browser.
#include "Extractor/ExtractionPrompts.h"
#include "UI/QuorvaneModalWindow.h"
#include "support/Files.h"
#include "support/HeadlessGui.h"

#include "corran/window/gui/FileBrowserWindow.h"

#include <SDL2/SDL_scancode.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace gui_prompts_test {

namespace {

namespace fs = std::filesystem;

class GuiPromptsTest : public testing::Test {
  protected:
    void SetUp() override {
        mShell.Bind();
        mBrowser = std::dynamic_pointer_cast<Corran::FileBrowserWindow>(mShell.Gui().GetGuiWindow("FileBrowser"));
        ASSERT_NE(mBrowser, nullptr);
    }

    // Before the shell: a choice still open when the shell goes is answered here.
    std::vector<std::optional<std::string>> mAnswers;
    qztest::HeadlessShell mShell;
    std::shared_ptr<Corran::FileBrowserWindow> mBrowser;
    // Declared after the shell, so it is created once the shell exists and released before the
    // shell goes. It is created before SetUp runs, and so before Bind.
    std::shared_ptr<ExtractionPrompts> mPrompts = ExtractionPrompts_CreateGui();
};

TEST_F(GuiPromptsTest, AQuestionIsQueuedAsAModalPopup) {
    // The popup count belongs to the class and not to this fixture, so the test measures from a
    // starting value instead of expecting exactly 1.
    const size_t before = mPrompts->CountOpenQuestions();
    // Nobody presses a button in this test, so both callbacks can stay null.
    mPrompts->Ask({ "No V2K Files", "No V2K files found. Generate one now?", "Yes", "No", nullptr, nullptr });
    EXPECT_EQ(mPrompts->CountOpenQuestions(), before + 1);
    EXPECT_EQ(QuorvaneModalWindow::GetPopupCount(), before + 1);
}

TEST_F(GuiPromptsTest, TheFileBrowserOffersRomsFirstAndACancelAnswersNothing) {
    const fs::path folder = mShell.Context().Dir().Path();
    // The content is no real ROM. The two files are told apart in the listing by their extensions
    // alone.
    qztest::WriteFile(folder / "game.z64", "rom");
    qztest::WriteFile(folder / "notes.txt", "text");
    mPrompts->ChooseRomFile([this](std::optional<std::string> chosen) { mAnswers.push_back(chosen); });
    // The state must change as soon as the question is asked, before a frame has drawn the
    // browser.
    EXPECT_TRUE(mPrompts->IsChoosingFile());
    mShell.Step();
    ASSERT_TRUE(mBrowser->IsOpen());
    std::vector<std::string> names;
    // Names are gathered and searched one by one, since the listing may hold other entries of the
    // shell's folder and its order does not matter here.
    for (const auto& entry : mBrowser->GetListing()) {
        names.push_back(entry.name);
    }
    EXPECT_NE(std::find(names.begin(), names.end(), "game.z64"), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), "notes.txt"), names.end());

    mShell.Press(SDL_SCANCODE_ESCAPE);
    mShell.Step();
    EXPECT_FALSE(mPrompts->IsChoosingFile());
    // Exactly one answer must arrive, and it must be empty. A cancel that never called back would
    // leave the list at size 0 and the caller waiting.
    ASSERT_EQ(mAnswers.size(), 1u);
    EXPECT_FALSE(mAnswers[0].has_value());
}

} // namespace

}  // namespace gui_prompts_test
