// The file browser: its listing, filters and places, and requests from any thread
// answered once each on the GUI thread.
#include "support/HeadlessGui.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include "corran/window/gui/FileBrowserWindow.h"

#include <SDL2/SDL_scancode.h>
#include <imgui_internal.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <thread>
#include <unistd.h>

namespace file_browser_window_test {

namespace fs = std::filesystem;

namespace {

using Corran::FileBrowserWindow;

// The stream is a temporary, so it is flushed and closed at the end of the statement and the
// one-byte file is on disk before the next line runs. The parent folder has to exist already,
// since opening a stream creates no folders.
void Touch(const fs::path& path) {
    std::ofstream(path) << "x";
}

// Keeps the listing's own order, so comparing the result checks the sorting as well as which
// entries are there.
std::vector<std::string> Names(const std::vector<FileBrowserWindow::Entry>& listing) {
    std::vector<std::string> names;
    for (const auto& entry : listing) {
        names.push_back(entry.name);
    }
    return names;
}

// Sets or unsets an environment variable for the test's life.
class ScopedEnv {
  public:
    // A null value unsets the variable. The old value is copied into a string first, because the
    // pointer from getenv may not survive the setenv or unsetenv that follows. The name is kept as
    // a bare pointer and must outlive this object, as a string literal does.
    ScopedEnv(const char* name, const char* value) : mName(name) {
        if (const char* old = std::getenv(name); old != nullptr) {
            mOld = old;
        }
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (mOld.has_value()) {
            setenv(mName, mOld->c_str(), 1);
        } else {
            unsetenv(mName);
        }
    }

  private:
    const char* mName;
    // Empty means the variable was not set before, which the destructor must tell apart from a
    // variable set to an empty string: the first is unset again, the second is set back.
    std::optional<std::string> mOld;
};

// Each test starts with a bound headless GUI and a small folder of its own. Posting a request only
// queues it; the window takes it up when a frame is stepped, so tests post, step, then look at the
// browser or at mAnswers.
class FileBrowserTest : public testing::Test {
  protected:
    void SetUp() override {
        mShell.Bind();
        // The GUI owns the window and finds it by its registered name. The cast gives null for a
        // missing window or one of another type, and the assertion then ends the test.
        mBrowser = std::dynamic_pointer_cast<FileBrowserWindow>(mShell.Gui().GetGuiWindow("FileBrowser"));
        ASSERT_NE(mBrowser, nullptr);
        mFolder = mShell.Context().Dir().Path() / "browse";
        fs::create_directories(mFolder / "z");
        fs::create_directories(mFolder / ".git");
        Touch(mFolder / "b.txt");
        Touch(mFolder / "A.txt");
        Touch(mFolder / ".hidden");
        Touch(mFolder / "pic.PNG");
    }

    // Posts a request whose answers land in mAnswers.
    void Post(FileBrowserWindow::Request request) {
        // Replaces whatever callback the request came with, which is why the tests leave the last
        // field empty. The lambda captures the fixture, so the answer has to arrive while mAnswers
        // is alive.
        request.onDone = [this](std::optional<fs::path> path) { mAnswers.push_back(path); };
        FileBrowserWindow::PostRequest(std::move(request));
    }

    // ImGui hashes a name from "###" on, so the popup is found whatever title the request gave it.
    // The result is null until the popup has been drawn once; a window ImGui has already created
    // stays findable after it closes, so use IsOpen to tell whether the browser is open.
    ImGuiWindow* Popup() { return ImGui::FindWindowByName("###CorranFileBrowser"); }

    // Press and release need a frame each: ImGui samples the button once per frame and would miss
    // a press undone before the next one.
    void Click(ImVec2 position) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = position;
        io.MouseDown[0] = true;
        mShell.Step();
        io.MouseDown[0] = false;
        mShell.Step();
    }

    // Types the text into the address bar and presses Enter.
    void EnterAddress(const std::string& text) {
        ImGuiWindow* popup = Popup();
        ASSERT_NE(popup, nullptr);
        const ImGuiStyle& style = ImGui::GetStyle();
        // Aims at the middle of the first row under the title bar. With a title bar of 19 pixels,
        // padding of 8 and a frame height of 19, that is 19 + 8 + 9.5 = 36.5 pixels below the
        // popup's top. A row added above the address bar would break this.
        Click(ImVec2(popup->Pos.x + popup->Size.x * 0.5f,
                     popup->Pos.y + popup->TitleBarHeight() + style.WindowPadding.y + ImGui::GetFrameHeight() * 0.5f));
        // ImGui gives this state only for the text field being edited, so a non-null result shows
        // that the click gave the address bar the focus.
        ImGuiInputTextState* state = ImGui::GetInputTextState(popup->GetID("##address"));
        ASSERT_NE(state, nullptr) << "the address bar takes the click";
        // ImGui looks up its select-all shortcut through KeyMap, so A needs its scancode there
        // first. With the old address selected, the typed text replaces it instead of being
        // inserted into it.
        ImGui::GetIO().KeyMap[ImGuiKey_A] = SDL_SCANCODE_A;
        mShell.Press(SDL_SCANCODE_A, true);
        mShell.Step();
        ImGui::GetIO().AddInputCharactersUTF8(text.c_str());
        mShell.Step();
        mShell.Press(SDL_SCANCODE_RETURN);
        mShell.Step();
    }

    // Before the shell: a request still open when the shell goes is answered here.
    std::vector<std::optional<fs::path>> mAnswers;
    qztest::HeadlessShell mShell;
    // Declared after the shell and so released before it, which leaves the shell's GUI to drop the
    // last reference to the window.
    std::shared_ptr<FileBrowserWindow> mBrowser;
    fs::path mFolder;
};

TEST_F(FileBrowserTest, ListsTheParentThenFoldersThenFilesByNameIgnoringCase) {
    Post({ "Open", mFolder, { { "Text", { "*.txt" } } }, false, "", {} });
    EXPECT_TRUE(FileBrowserWindow::IsRequestPending());
    mShell.Step();
    ASSERT_TRUE(mBrowser->IsOpen());
    // The filter drops pic.PNG but not the folder z, and the dot names .git and .hidden are not
    // listed.
    EXPECT_EQ(Names(mBrowser->GetListing()), (std::vector<std::string> { "..", "z", "A.txt", "b.txt" }));
    EXPECT_EQ(mBrowser->GetCurrentDirectory(), mFolder.lexically_normal());
    EXPECT_EQ(mBrowser->GetListing()[0].path, mFolder.parent_path());
    EXPECT_TRUE(mBrowser->GetListingError().empty());
    mShell.Steps(2);
    EXPECT_NE(Popup(), nullptr);
}

TEST_F(FileBrowserTest, PatternsMatchFileNameEndingsIgnoringCase) {
    struct Case {
        std::vector<std::string> patterns;
        const char* name;
        bool matches;
    };
    // What follows a leading star is compared with the end of the name. "png" without a star
    // therefore matches "xpng", "*" and "" leave an empty ending that fits any name, and "*.png"
    // fails on "png" because the ending is longer than the name. An empty list matches nothing,
    // unlike the null pattern list ListFolder takes for no filter.
    const Case cases[] = {
        { { "*.PNG" }, "x.png", true }, { { "png" }, "xpng", true },     { { "*" }, "anything", true },
        { { "" }, "anything", true },   { { "*.png" }, "x.pngx", false }, { { "*.txt", "*.png" }, "a.png", true },
        { { "*.png" }, "png", false },  { {}, "a.png", false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileBrowserWindow::MatchesPatterns(c.patterns, c.name), c.matches) << c.name;
    }
    std::string error;
    const std::vector<std::string> png = { "*.png" };
    EXPECT_EQ(Names(FileBrowserWindow::ListFolder(mFolder, &png, error)),
              (std::vector<std::string> { "..", "z", "pic.PNG" }))
        << "folders are listed whatever the filter";
}

TEST_F(FileBrowserTest, NamesSortByteWiseAfterLowerCasingWithPrefixesFirst) {
    EXPECT_TRUE(FileBrowserWindow::NameLessNoCase("A.txt", "b.txt"));
    EXPECT_TRUE(FileBrowserWindow::NameLessNoCase("ab", "ABC"));
    EXPECT_FALSE(FileBrowserWindow::NameLessNoCase("ABC", "ab"));
    // Names equal but for case are not less than each other, as a sort's ordering requires.
    EXPECT_FALSE(FileBrowserWindow::NameLessNoCase("Same", "sAME"));
    EXPECT_FALSE(FileBrowserWindow::EndsWithNoCase("ng", ".png"));
}

TEST_F(FileBrowserTest, AFolderThatCannotBeReadGivesAMessageAndTheParent) {
    std::string error;
    const auto listing = FileBrowserWindow::ListFolder(mFolder / "gone", nullptr, error);
    // The parent entry is still there after a failure, so the user can get back out.
    EXPECT_EQ(Names(listing), (std::vector<std::string> { ".." }));
    EXPECT_NE(error.find("This folder cannot be read"), std::string::npos);

    const auto fileListing = FileBrowserWindow::ListFolder(mFolder / "b.txt", nullptr, error);
    EXPECT_EQ(Names(fileListing), (std::vector<std::string> { ".." }));
    EXPECT_FALSE(error.empty());
}

// A folder its reader may not enter: said so, not shown as empty. The superuser may
// read anything, so the listing is taken by an unprivileged child process then.
TEST_F(FileBrowserTest, AFolderWithoutReadPermissionSaysSo) {
    const fs::path locked = mFolder / "locked";
    fs::create_directory(locked);
    Touch(locked / "inside.txt");
    fs::permissions(locked, fs::perms::owner_all);
    // The block runs in a child process, so giving up the superuser's rights does not touch the
    // test program. The one entry expected is the parent; a listing that got in would count
    // inside.txt too.
    EXPECT_EXIT(
        {
            if (geteuid() != 0) {
                fs::permissions(locked, fs::perms::none);
            } else if (setuid(65534) != 0) {
                // Any code but 0 fails the test, rather than letting a superuser who can read the
                // folder go on. _Exit also skips destructors and exit handlers, which belong to
                // the parent process.
                std::_Exit(2);
            }
            std::string error;
            const auto listing = FileBrowserWindow::ListFolder(locked, nullptr, error);
            std::fprintf(stderr, "entries: %zu\nerror: %s\n", listing.size(), error.c_str());
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "entries: 1\nerror: This folder cannot be read: Permission denied");
    // The child's change of permissions is on disk and outlasts it, so the folder is opened again
    // for the clean-up of the temporary directory.
    fs::permissions(locked, fs::perms::owner_all);
}

// A folder of more files than a listing holds: the first ones read are listed, and
// how many were left out is said, in the log and below the list.
TEST_F(FileBrowserTest, AHugeFolderIsListedUpToTheCapAndTellsHowManyAreLeftOut) {
    const fs::path crowded = mFolder / "crowded";
    fs::create_directory(crowded);
    const size_t extra = 7;
    for (size_t i = 0; i < FileBrowserWindow::kMaxListedEntries + extra; i++) {
        std::ofstream(crowded / ("f" + std::to_string(i) + ".txt"));
    }
    qztest::LogCapture log;
    std::string error;
    size_t leftOut = 0;
    const auto listing = FileBrowserWindow::ListFolder(crowded, nullptr, error, &leftOut);
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_EQ(listing.size(), 1 + FileBrowserWindow::kMaxListedEntries) << "the parent and the cap";
    EXPECT_EQ(leftOut, extra);
    // Counted before the request below, which lists the same folder again. The text spells out the
    // cap, so a change of kMaxListedEntries has to be made here too.
    EXPECT_EQ(log.CountContaining(spdlog::level::warn, "lists only 10000 of its entries; 7 more are left out"), 1u)
        << log.Text();

    Post({ "Open", crowded, {}, false, "", {} });
    mShell.Steps(2);
    EXPECT_EQ(mBrowser->GetListing().size(), 1 + FileBrowserWindow::kMaxListedEntries);
    EXPECT_EQ(mBrowser->GetLeftOutCount(), extra);
}

// A name with a newline draws as one row with the newline shown, not over the next
// row: every row of the list is one line high.
TEST_F(FileBrowserTest, NamesWithControlCharactersDrawEscapedOnOneRow) {
    const fs::path odd = mFolder / "odd";
    fs::create_directory(odd);
    Touch(odd / "two\nlines.txt");
    Touch(odd / "bell\a.txt");
    Post({ "Open", odd, {}, false, "", {} });
    mShell.Steps(3);
    ASSERT_EQ(mBrowser->GetListing().size(), 3u);
    ImGuiWindow* list = nullptr;
    for (ImGuiWindow* window : GImGui->Windows) {
        // ImGui builds a child window's full name from its parent's name, its own label and an id,
        // so the list is found by a part of the name.
        if (std::string(window->Name).find("##list") != std::string::npos) {
            list = window;
        }
    }
    ASSERT_NE(list, nullptr);
    // With lines of 13 pixels and spacing of 4, three rows are 47 pixels high and give 47 / 17,
    // about 2.8. A raw newline would add a line: 60 / 17, about 3.53, which is over the limit.
    const float rows = list->ContentSize.y / ImGui::GetTextLineHeightWithSpacing();
    EXPECT_LT(rows, 3.5f) << "three rows of one line each";
}

TEST_F(FileBrowserTest, WithoutHomeOnlyTheDevicesShow) {
    // Set before the step because the places are worked out when the request opens, not when the
    // GUI was bound in SetUp.
    ScopedEnv home("HOME", nullptr);
    Post({ "Open", mFolder, {}, false, "", {} });
    mShell.Step();
    const auto& places = mBrowser->GetPlaces();
    ASSERT_EQ(places.size(), 1u);
    EXPECT_EQ(places[0].label, "Devices");
    // Other devices may follow, depending on the machine, so only the first one is checked.
    ASSERT_FALSE(places[0].places.empty());
    EXPECT_EQ(places[0].places[0].label, "File System");
    EXPECT_EQ(places[0].places[0].path, fs::path("/"));
}

TEST_F(FileBrowserTest, HomePlacesAreTheFoldersThatExist) {
    fs::create_directories(mFolder / "Music");
    ScopedEnv home("HOME", mFolder.c_str());
    Post({ "Open", mFolder, {}, false, "", {} });
    mShell.Step();
    const auto& places = mBrowser->GetPlaces();
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places[0].label, "Places");
    ASSERT_EQ(places[0].places.size(), 2u);
    EXPECT_EQ(places[0].places[0].label, "Home");
    EXPECT_EQ(places[0].places[1].label, "Music");
    EXPECT_EQ(places[1].label, "Devices");
}

TEST_F(FileBrowserTest, AMissingStartPathOpensWhereTheLastBrowserWasLeft) {
    Post({ "First", mFolder / "z", {}, false, "", {} });
    mShell.Steps(3);
    mShell.Press(SDL_SCANCODE_ESCAPE);
    mShell.Step();
    ASSERT_EQ(mAnswers.size(), 1u);

    // An empty start path falls back to the folder the cancelled browser showed. A path that does
    // not exist, as in the third request, goes to the process's current directory instead.
    Post({ "Second", {}, {}, false, "", {} });
    mShell.Step();
    EXPECT_EQ(mBrowser->GetCurrentDirectory(), (mFolder / "z").lexically_normal());

    mShell.Press(SDL_SCANCODE_ESCAPE);
    mShell.Step();
    Post({ "Third", mFolder / "no such folder", {}, false, "", {} });
    mShell.Step();
    EXPECT_EQ(mBrowser->GetCurrentDirectory(), fs::current_path().lexically_normal());
}

TEST_F(FileBrowserTest, RequestsFromOtherThreadsAreAnsweredOnceEachInOrder) {
    constexpr int kThreads = 4;
    std::atomic<int> calls[kThreads] = {};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; i++) {
        // The index is captured by value since the loop changes it while the threads run. The
        // counters are captured by reference, so every request must be answered before this test
        // returns.
        threads.emplace_back([&, i] {
            FileBrowserWindow::Request request;
            request.title = "Thread " + std::to_string(i);
            request.startPath = mFolder;
            request.onDone = [&, i](std::optional<fs::path> path) {
                EXPECT_FALSE(path.has_value());
                calls[i]++;
            };
            FileBrowserWindow::PostRequest(std::move(request));
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    // One Escape cancels one request, and the next one waiting opens on the frames after it.
    for (int answered = 0; answered < kThreads; answered++) {
        mShell.Steps(2);
        EXPECT_TRUE(FileBrowserWindow::IsRequestPending());
        mShell.Press(SDL_SCANCODE_ESCAPE);
        mShell.Step();
    }
    // Further frames with nothing pending, in which a second call of a callback would show up in
    // the counters.
    mShell.Steps(3);
    for (int i = 0; i < kThreads; i++) {
        EXPECT_EQ(calls[i].load(), 1) << i;
    }
    EXPECT_FALSE(FileBrowserWindow::IsRequestPending());
}

TEST_F(FileBrowserTest, AnExistingFileTypedIntoTheAddressBarIsChosen) {
    Post({ "Open", mFolder, {}, false, "", {} });
    mShell.Steps(3);
    EnterAddress((mFolder / "A.txt").string());
    ASSERT_EQ(mAnswers.size(), 1u);
    EXPECT_EQ(mAnswers[0], mFolder / "A.txt");
    EXPECT_FALSE(mBrowser->IsOpen());
    EXPECT_FALSE(FileBrowserWindow::IsRequestPending());
}

TEST_F(FileBrowserTest, InSaveModeATypedPathMovesThereAndNamesTheFile) {
    Post({ "Save", mFolder, {}, true, "first.sav", {} });
    mShell.Steps(3);
    EnterAddress((mFolder / "z" / "new.sav").string());
    // In save mode Enter only moves to the folder and takes over the file name in place of
    // first.sav; the answer comes with the Save button.
    EXPECT_TRUE(mAnswers.empty());
    EXPECT_EQ(mBrowser->GetCurrentDirectory(), (mFolder / "z").lexically_normal());

    // Save sits at the bottom left of the popup.
    ImGuiWindow* popup = Popup();
    ASSERT_NE(popup, nullptr);
    const ImGuiStyle& style = ImGui::GetStyle();
    Click(ImVec2(popup->Pos.x + style.WindowPadding.x + 8.0f,
                 popup->Pos.y + popup->Size.y - style.WindowPadding.y - ImGui::GetFrameHeight() * 0.5f));
    ASSERT_EQ(mAnswers.size(), 1u);
    EXPECT_EQ(mAnswers[0], (mFolder / "z" / "new.sav").lexically_normal());
}

TEST_F(FileBrowserTest, AnOpenRequestIsAnsweredWithNothingWhenTheWindowGoes) {
    Post({ "Open", mFolder, {}, false, "", {} });
    mShell.Step();
    ASSERT_TRUE(mBrowser->IsOpen());
    mShell.Gui().ClearGuiWindows();
    // The test's own reference has to go as well, or the window would live on after the GUI let go
    // of it.
    mBrowser.reset();
    ASSERT_EQ(mAnswers.size(), 1u);
    EXPECT_FALSE(mAnswers[0].has_value());
    EXPECT_FALSE(FileBrowserWindow::IsRequestPending());
}

TEST(FileBrowserLabels, LongLabelsEndInDots) {
    qztest::HeadlessImGui gui;
    // Text can only be measured with a current font, which ImGui has inside a frame.
    gui.Frame([] {
        const std::string label = "a rather long place name";
        const float full = ImGui::CalcTextSize(label.c_str()).x;
        EXPECT_EQ(FileBrowserWindow::FitLabel(label, full), label);
        const std::string cut = FileBrowserWindow::FitLabel(label, full / 2.0f);
        EXPECT_LT(cut.size(), label.size());
        EXPECT_EQ(cut.substr(cut.size() - 3), "...");
        EXPECT_LE(ImGui::CalcTextSize(cut.c_str()).x, full / 2.0f);
        // The dots are the shortest result, returned even where they are wider than the space
        // given.
        EXPECT_EQ(FileBrowserWindow::FitLabel(label, 1.0f), "...");
    });
}

} // namespace

}  // namespace file_browser_window_test
