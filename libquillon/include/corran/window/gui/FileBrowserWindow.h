#pragma once
// The GUI's file picker: a modal popup that lets the user pick an existing file or
// name one to save, then answers the request's callback with the path, or with
// nothing when cancelled. Any thread may queue a request; the window takes one at a
// time on the main thread and answers every request exactly once.
#include "corran/window/gui/GuiWindow.h"

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Corran {

class FileBrowserWindow : public GuiWindow {
  public:
    // A folder of a hundred thousand files would stall the browser and fill memory.
    static constexpr size_t kMaxListedEntries = 10000;
    static constexpr size_t kMaxCountedEntries = 1000000;

    struct Filter {
        std::string label;
        // "*", "*.ext" or a plain suffix; matched case-insensitively.
        std::vector<std::string> patterns;
    };

    struct Request {
        std::string title = "Select a file";
        // Empty: where the last browser was left, else the current directory.
        std::filesystem::path startPath;
        std::vector<Filter> filters;
        bool saveMode = false;
        std::string defaultFileName;
        // Called once on the main thread: the chosen path, or nothing when cancelled.
        std::function<void(std::optional<std::filesystem::path>)> onDone;
    };

    struct Entry {
        std::string name;
        std::filesystem::path path;
        bool isDirectory = false;
    };

    struct Place {
        const char* icon;
        std::string label;
        std::filesystem::path path;
    };

    struct PlaceGroup {
        std::string label;
        std::vector<Place> places;
    };

    FileBrowserWindow();
    // Answers an open request with nothing.
    ~FileBrowserWindow() override;

    // Queues the request behind the others. Any thread.
    static void PostRequest(Request request);
    // Whether a request is queued or shown and not answered yet. Any thread.
    static bool IsRequestPending();

    // The popup is the window: nothing of its own is begun.
    void Draw() override;

    bool IsOpen() const { return mOpen; }
    const std::filesystem::path& GetCurrentDirectory() const { return mCurrentDirectory; }
    const std::vector<Entry>& GetListing() const { return mListing; }
    const std::vector<PlaceGroup>& GetPlaces() const { return mPlaces; }
    // Why the current directory could not be listed; empty when it could.
    const std::string& GetListingError() const { return mListingError; }
    // How many entries of the current directory the listing leaves out.
    size_t GetLeftOutCount() const { return mLeftOut; }

    // Names compared byte by byte after lower-casing, a prefix first.
    static bool NameLessNoCase(const std::string& a, const std::string& b);
    static bool EndsWithNoCase(const std::string& name, const std::string& suffix);
    // Whether the file name passes the filter; an empty list passes everything.
    static bool MatchesPatterns(const std::vector<std::string>& patterns, const std::string& name);
    // The folder's listing: ".." when it has a parent, then its folders, then the
    // files the patterns pass (all when null), each by NameLessNoCase; names that
    // begin with "." are left out. error tells why the folder could not be read.
    // At most kMaxListedEntries folders and files, the first read; leftOut (when
    // given) counts the others, up to kMaxCountedEntries.
    static std::vector<Entry> ListFolder(const std::filesystem::path& directory,
                                         const std::vector<std::string>* patterns, std::string& error,
                                         size_t* leftOut = nullptr);
    // The text, or its longest start followed by "..." that fits in width.
    static std::string FitLabel(const std::string& text, float width);

  protected:
    void DrawElement() override;
    void InitElement() override {}
    void UpdateElement() override {}

  private:
    void BeginRequest();
    void NavigateTo(const std::filesystem::path& path);
    void RefreshPlaces();
    void RefreshListing();
    void DrawBrowser();
    void Finish(std::optional<std::filesystem::path> path);

    Request mRequest;
    bool mOpen = false;
    bool mOpenNow = false;
    bool mRelist = false;
    bool mFocusFirst = false;
    int32_t mCurrentFilter = 0;
    std::filesystem::path mCurrentDirectory;
    std::vector<Entry> mListing;
    std::string mListingError;
    size_t mLeftOut = 0;
    std::vector<PlaceGroup> mPlaces;
    std::array<char, 1024> mAddress {};
    std::string mFileName;
    std::array<char, 260> mFileNameBuffer {};
};

} // namespace Corran
