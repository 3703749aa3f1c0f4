// The menus' file choices: the desktop's dialog program answers when one is installed,
// and without one the GUI's own file browser asks, under the request's title and
// filters, saving where the request saves.
#include "Extractor/FileDialog.h"
#include "support/Files.h"
#include "support/HeadlessGui.h"

#include "corran/window/gui/FileBrowserWindow.h"

#include <SDL2/SDL_scancode.h>
#include <imgui_internal.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace file_dialog_choice_test {

namespace {

namespace fs = std::filesystem;

// PATH set for the test's life.
class ScopedSearchPath {
  public:
    explicit ScopedSearchPath(const std::string& value) {
        // The value is copied into a string at once, because the pointer from getenv may no longer
        // be good after the setenv below.
        if (const char* old = std::getenv("PATH"); old != nullptr) {
            mOld = old;
        }
        // The last argument makes setenv replace a PATH that is already there. With 0 the old
        // value would stay, and a dialog program installed on the host could answer the tests.
        setenv("PATH", value.c_str(), 1);
    }
    ~ScopedSearchPath() { setenv("PATH", mOld.c_str(), 1); }

  private:
    std::string mOld;
};

// The tests compare against these texts as literals, so a change to the title, the filters or the
// proposed name here needs the same change in their expectations.
FileDialogRequest SaveRequest() {
    FileDialogRequest request;
    request.title = "Export save";
    request.filters = { { "Save files (*.bin)", "*.bin" }, { "All Files", "*" } };
    request.saveMode = true;
    request.proposedName = "slot.bin";
    return request;
}

TEST(FileDialogBrowserRequest, CarriesTheTitleTheFiltersAndTheSaveModeAndAnswersWithThePath) {
    std::optional<std::string> answered;
    // The callback writes to answered by reference, so answered is declared first and outlives the
    // request that holds the callback.
    Corran::FileBrowserWindow::Request request =
        FileDialog_BrowserRequest(SaveRequest(), [&](std::optional<std::string> path) { answered = path; });
    EXPECT_EQ(request.title, "Export save");
    ASSERT_EQ(request.filters.size(), 2u);
    EXPECT_EQ(request.filters[0].label, "Save files (*.bin)");
    // A filter's single pattern string arrives as a list with one element.
    EXPECT_EQ(request.filters[0].patterns, std::vector<std::string> { "*.bin" });
    EXPECT_EQ(request.filters[1].patterns, std::vector<std::string> { "*" });
    EXPECT_TRUE(request.saveMode);
    EXPECT_EQ(request.defaultFileName, "slot.bin");
    // A fatal check, because calling an empty std::function throws std::bad_function_call.
    ASSERT_TRUE(request.onDone);
    // The callback is called directly, so no window or frame is needed. It takes a filesystem
    // path, while the caller of the dialog receives a plain string.
    request.onDone(fs::path("/saves/slot.bin"));
    EXPECT_EQ(answered, std::optional<std::string>("/saves/slot.bin"));
}

class FileDialogChoiceTest : public testing::Test {
  protected:
    void SetUp() override {
        mShell.Bind();
        // The cast gives null when no window has that name or when it is of another type. The
        // fatal check then keeps the test body from running with a null browser.
        mBrowser = std::dynamic_pointer_cast<Corran::FileBrowserWindow>(mShell.Gui().GetGuiWindow("FileBrowser"));
        ASSERT_NE(mBrowser, nullptr);
        // The folder starts empty and serves as the whole PATH, so a test decides which programs
        // can be found by what it puts in it.
        fs::create_directories(mShell.Context().Dir().Path() / "bin");
    }

    fs::path Bin() { return mShell.Context().Dir().Path() / "bin"; }

    // Answers are collected in a list so that three outcomes stay apart: no answer yet is size 0,
    // a cancelled choice is one empty optional, and a callback run twice is size 2.
    void Choose(const FileDialogRequest& request) {
        FileDialog_Choose(request, [this](std::optional<std::string> path) { mAnswers.push_back(path); });
    }

    // Before the shell: a choice still open when the shell goes is answered here.
    std::vector<std::optional<std::string>> mAnswers;
    qztest::HeadlessShell mShell;
    std::shared_ptr<Corran::FileBrowserWindow> mBrowser;
};

TEST_F(FileDialogChoiceTest, WithoutADialogProgramTheBrowserSavesUnderTheRequestsTitleAndName) {
    // PATH must be narrowed before Choose, since the search for a dialog program depends on it. It
    // stays so until the test ends.
    ScopedSearchPath path(Bin().string());
    Choose(SaveRequest());
    EXPECT_TRUE(mAnswers.empty()) << "the browser answers in a later frame";
    EXPECT_TRUE(Corran::FileBrowserWindow::IsRequestPending());
    mShell.Steps(3);
    ASSERT_TRUE(mBrowser->IsOpen());
    // ImGui takes a window's identity only from ### onwards, so this finds the popup whatever
    // title stands in front of it.
    ImGuiWindow* popup = ImGui::FindWindowByName("###CorranFileBrowser");
    ASSERT_NE(popup, nullptr);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test. A
    // title further inside the name would give npos.
    EXPECT_EQ(std::string(popup->Name).rfind("Export save###", 0), 0u) << popup->Name;

    // Save sits at the bottom left of the popup, under the proposed name.
    const ImGuiStyle& style = ImGui::GetStyle();
    // The point lies 8 pixels inside the left padding and half a frame above the bottom padding.
    // With the popup at y 100, a height of 400, a padding of 8 and a frame height of 20, y is 100
    // + 400 - 8 - 10 = 482, the middle of a button row from 472 to 492. A change to the popup's
    // layout can make the click miss.
    mShell.Click(ImVec2(popup->Pos.x + style.WindowPadding.x + 8.0f,
                        popup->Pos.y + popup->Size.y - style.WindowPadding.y - ImGui::GetFrameHeight() * 0.5f));
    ASSERT_EQ(mAnswers.size(), 1u);
    // The folder is asked of the browser rather than written out, so the check holds wherever the
    // browser happens to start.
    EXPECT_EQ(mAnswers[0], (mBrowser->GetCurrentDirectory() / "slot.bin").lexically_normal().string());
    EXPECT_FALSE(Corran::FileBrowserWindow::IsRequestPending());
}

TEST_F(FileDialogChoiceTest, WithoutADialogProgramAnOpenRequestCancelledAnswersNothingOnce) {
    ScopedSearchPath path(Bin().string());
    FileDialogRequest request;
    request.title = "Select a Q64 ROM";
    request.filters = { { "Q64 ROMs (.z64)", "*.z64" } };
    Choose(request);
    mShell.Step();
    ASSERT_TRUE(mBrowser->IsOpen());
    mShell.Press(SDL_SCANCODE_ESCAPE);
    mShell.Steps(2);
    // Counted after further frames, so a second answer given after the cancel would also be
    // caught.
    ASSERT_EQ(mAnswers.size(), 1u);
    EXPECT_FALSE(mAnswers[0].has_value());
}

TEST_F(FileDialogChoiceTest, AnInstalledDialogProgramAnswersAtOnceAndTheBrowserStaysShut) {
    // The script ignores its arguments and prints one path. It works under the narrowed PATH
    // because the interpreter is named by its full path and echo is built into the shell. The
    // newline that echo adds must not show up in the answer.
    qztest::WriteFile(Bin() / "zenity", "#!/bin/sh\necho /saves/picked.bin\n");
    // A newly written file is not executable, and without this the program could not be run.
    fs::permissions(Bin() / "zenity", fs::perms::owner_all);
    ScopedSearchPath path(Bin().string());
    Choose(SaveRequest());
    // No frame has been run since Choose, so the answer must have come before that call returned.
    ASSERT_EQ(mAnswers.size(), 1u);
    EXPECT_EQ(mAnswers[0], std::optional<std::string>("/saves/picked.bin"));
    EXPECT_FALSE(Corran::FileBrowserWindow::IsRequestPending());
    // These frames give a browser request queued by mistake the time to open the window.
    mShell.Steps(2);
    EXPECT_FALSE(mBrowser->IsOpen());
}

} // namespace

}  // namespace file_dialog_choice_test
