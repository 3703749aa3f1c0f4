/*
 * Lets the user pick a path in a modal ImGui popup and reports it through the request's onDone
 * callback, with nullopt meaning cancelled. Posted requests wait in a mutex-guarded queue until
 * DrawElement takes the front one, and BeginRequest then chooses a start folder. Each frame
 * DrawBrowser gathers clicks and typed text into local optionals and acts on them only at its end,
 * through NavigateTo or Finish. A folder or filter change merely sets mRelist, so the listing is
 * rebuilt at the start of a later frame, not while its rows are being drawn.
 */
#include "corran/window/gui/FileBrowserWindow.h"

#include "corran/utils/LogText.h"
#include "corran/window/gui/TextBuffers.h"
#include "corran/window/gui/VerbatimLabels.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <set>

namespace fs = std::filesystem;

namespace Corran {

namespace {

constexpr const char* kIconHome = "\xef\x80\x95";
constexpr const char* kIconDesktop = "\xef\x84\x88";
constexpr const char* kIconDocuments = "\xef\x83\xb6";
constexpr const char* kIconDownloads = "\xef\x80\x99";
constexpr const char* kIconPictures = "\xef\x80\xbe";
constexpr const char* kIconMusic = "\xef\x80\x81";
constexpr const char* kIconVideos = "\xef\x80\x88";
constexpr const char* kIconDrive = "\xef\x82\xa0";
constexpr const char* kIconFolder = "\xef\x81\xbb";
constexpr const char* kIconFile = "\xef\x80\x96";
constexpr const char* kIconUp = "\xef\x85\x88";

// Shared by every browser: requests from any thread, answered one at a time.
struct RequestQueue {
    std::mutex mutex;
    std::deque<FileBrowserWindow::Request> requests;
    // Stays true from the first post until the last request is answered, so it also covers the
    // request a browser has open, which has already left the deque.
    bool pending = false;
};

RequestQueue& Queue() {
    static RequestQueue queue;
    return queue;
}

// Main thread: where the last browser was left.
fs::path sRememberedDirectory;

// Folds ASCII letters only and ignores the locale, so the bytes of multi-byte UTF-8 characters
// pass through unchanged.
char LowerByte(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The error_code overload keeps a missing or unreadable path from throwing; such a path simply
// counts as no directory.
bool IsDirectory(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

// The parent of "/" is "/" itself and a bare relative name has an empty parent; both give false,
// so going up stops there.
bool HasUsableParent(const fs::path& path) {
    return !path.parent_path().empty() && path.parent_path() != path;
}

void AddPlace(std::vector<FileBrowserWindow::Place>& places, const char* icon, std::string label, fs::path path) {
    if (IsDirectory(path)) {
        places.push_back({ icon, std::move(label), std::move(path) });
    }
}

// Every folder directly below root, once each; unreadable entries are passed over.
void AddVolumes(std::vector<FileBrowserWindow::Place>& places, std::set<std::string>& seen, const fs::path& root) {
    if (!IsDirectory(root)) {
        return;
    }
    // Stepping with increment(error) instead of a range-for keeps a failure in mid-read from
    // throwing; the loop ends and the volumes found so far stay.
    std::error_code error;
    fs::directory_iterator it(root, fs::directory_options::skip_permission_denied, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        std::error_code statusError;
        // The path enters seen only after it has proved to be a folder, and a failed insert means
        // an earlier root already supplied it.
        if (!it->is_directory(statusError) || !seen.insert(it->path().string()).second) {
            continue;
        }
        places.push_back({ kIconDrive, EscapeForLog(it->path().filename().string()), it->path() });
    }
}

} // namespace

FileBrowserWindow::FileBrowserWindow() : GuiWindow("", true, "FileBrowser") {}

// Answers an open request with nullopt so that its caller is not left waiting. Finish is not used
// here because it closes the current ImGui popup, which needs a frame in progress. Requests still
// queued remain for another browser.
FileBrowserWindow::~FileBrowserWindow() {
    SPDLOG_TRACE("destruct file browser window");
    if (mOpen) {
        auto onDone = std::move(mRequest.onDone);
        mOpen = false;
        {
            // The lock ends with this block, before onDone runs: the mutex is not recursive, and a
            // callback that posts a new request would otherwise deadlock.
            std::lock_guard lock(Queue().mutex);
            Queue().pending = !Queue().requests.empty();
        }
        if (onDone) {
            onDone(std::nullopt);
        }
    }
}

void FileBrowserWindow::PostRequest(Request request) {
    std::lock_guard lock(Queue().mutex);
    Queue().requests.push_back(std::move(request));
    Queue().pending = true;
}

bool FileBrowserWindow::IsRequestPending() {
    std::lock_guard lock(Queue().mutex);
    return Queue().pending;
}

// While the window is hidden nothing is taken from the queue, so posted requests wait until it is
// shown.
void FileBrowserWindow::Draw() {
    if (!mIsVisible) {
        return;
    }
    DrawElement();
    SyncVisibilityConsoleVariable();
}

void FileBrowserWindow::DrawElement() {
    if (!mOpen) {
        // Held until the end of this block, including the call to BeginRequest, so nothing reached
        // from there may lock the queue again.
        std::lock_guard lock(Queue().mutex);
        if (Queue().requests.empty()) {
            return;
        }
        mRequest = std::move(Queue().requests.front());
        Queue().requests.pop_front();
        BeginRequest();
    }
    // Runs before any row is drawn, so DrawBrowser sees one unchanging mListing for the whole
    // frame.
    if (mRelist) {
        RefreshListing();
        mRelist = false;
    }
    // ImGui hashes only the part from "###" on, so the popup keeps one identity whatever title the
    // request carries.
    const std::string popupId = mRequest.title + "###CorranFileBrowser";
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    // OpenPopup belongs to the first frame of a request only; the modal then stays open by itself
    // until Finish closes it. The pivot of 0.5 puts the popup's centre, not its corner, on the
    // middle of the work area.
    if (mOpenNow) {
        ImGui::SetNextWindowPos(ImVec2(viewport->WorkPos.x + viewport->WorkSize.x * 0.5f,
                                       viewport->WorkPos.y + viewport->WorkSize.y * 0.5f),
                                ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
        ImGui::OpenPopup(popupId.c_str());
        mOpenNow = false;
    }
    ImGui::SetNextWindowSize(ImVec2(viewport->WorkSize.x * 0.8f, viewport->WorkSize.y * 0.8f), ImGuiCond_Appearing);
    if (ImGui::BeginPopupModal(popupId.c_str(), nullptr, ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings)) {
        DrawBrowser();
        ImGui::EndPopup();
    }
}

// Resets the per-request state, which would otherwise carry over from the previous request. The
// start folder is the request's own, else the remembered one, else the working directory; a choice
// that is no longer a directory also falls back to the working directory.
void FileBrowserWindow::BeginRequest() {
    mOpen = true;
    mOpenNow = true;
    mRelist = true;
    mFocusFirst = true;
    mCurrentFilter = 0;

    std::error_code error;
    fs::path start = mRequest.startPath;
    if (start.empty()) {
        start = sRememberedDirectory.empty() ? fs::current_path(error) : sRememberedDirectory;
    }
    if (!IsDirectory(start)) {
        start = fs::current_path(error);
    }
    NavigateTo(start);
    RefreshPlaces();
    mFileName = mRequest.defaultFileName;
    // The text field edits the buffer, not mFileName, so the default name has to be put in both.
    CopyIntoTextBuffer(mFileNameBuffer, mFileName);
}

// The path is tidied as text only, without touching the disk or resolving links: "/home/./data"
// becomes "/home/data". The address field and the remembered folder follow it at once, the listing
// on the next relist.
void FileBrowserWindow::NavigateTo(const fs::path& path) {
    mCurrentDirectory = path.lexically_normal();
    sRememberedDirectory = mCurrentDirectory;
    CopyIntoTextBuffer(mAddress, mCurrentDirectory.string());
    mRelist = true;
}

// Rebuilt for each request, so a drive mounted since the last one shows up. Without HOME, or with
// none of its folders present, the "Places" group is left out; "Devices" always has at least "/".
void FileBrowserWindow::RefreshPlaces() {
    mPlaces.clear();
    if (const char* home = std::getenv("HOME"); home != nullptr) {
        const fs::path homePath(home);
        PlaceGroup places { "Places", {} };
        AddPlace(places.places, kIconHome, "Home", homePath);
        AddPlace(places.places, kIconDesktop, "Desktop", homePath / "Desktop");
        AddPlace(places.places, kIconDocuments, "Documents", homePath / "Documents");
        AddPlace(places.places, kIconDownloads, "Downloads", homePath / "Downloads");
        AddPlace(places.places, kIconPictures, "Pictures", homePath / "Pictures");
        AddPlace(places.places, kIconMusic, "Music", homePath / "Music");
        AddPlace(places.places, kIconVideos, "Videos", homePath / "Videos");
        if (!places.places.empty()) {
            mPlaces.push_back(std::move(places));
        }
    }

    PlaceGroup devices { "Devices", { { kIconDrive, "File System", fs::path("/") } } };
    std::vector<fs::path> roots = { "/mnt", "/media", "/Volumes" };
    if (const char* user = std::getenv("USER"); user != nullptr) {
        roots.push_back(fs::path("/media") / user);
        roots.push_back(fs::path("/run/media") / user);
    }
    // Shared by all roots, so a folder reached through two of them with the same path is listed
    // once.
    std::set<std::string> seen;
    for (const fs::path& root : roots) {
        AddVolumes(devices.places, seen, root);
    }
    mPlaces.push_back(std::move(devices));
}

void FileBrowserWindow::RefreshListing() {
    mFocusFirst = true;
    const auto& filters = mRequest.filters;
    const std::vector<std::string>* patterns = nullptr;
    if (!filters.empty()) {
        // The index is clamped at both ends: with two filters, -1 selects 0 and 5 selects 1. The
        // subtraction relies on the check for an empty list above. Without filters, patterns stays
        // null and every file passes.
        patterns = &filters[std::min(static_cast<size_t>(std::max(mCurrentFilter, 0)), filters.size() - 1)].patterns;
    }
    mListing = ListFolder(mCurrentDirectory, patterns, mListingError, &mLeftOut);
}

// Returns "..", then folders, then files, each group sorted by name. Names starting with a dot are
// skipped, and patterns apply to files only, so folders remain reachable under any filter. A read
// failure fills error but keeps the entries gathered so far, and ".." still offers a way out.
std::vector<FileBrowserWindow::Entry> FileBrowserWindow::ListFolder(const fs::path& directory,
                                                                    const std::vector<std::string>* patterns,
                                                                    std::string& error, size_t* leftOut) {
    std::vector<Entry> listing;
    error.clear();
    if (leftOut != nullptr) {
        *leftOut = 0;
    }
    if (HasUsableParent(directory)) {
        listing.push_back({ "..", directory.parent_path(), true });
    }

    std::vector<Entry> folders;
    std::vector<Entry> files;
    size_t notListed = 0;
    std::error_code readError;
    // Without skip_permission_denied: a folder that may not be read is an error to
    // show, not an empty folder.
    fs::directory_iterator it(directory, readError);
    for (; !readError && it != fs::directory_iterator(); it.increment(readError)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.') {
            continue;
        }
        std::error_code statusError;
        // Follows symbolic links, so a link to a folder is listed as a folder; a broken link has
        // an error status and counts as a file.
        const bool isDirectory = fs::is_directory(it->path(), statusError);
        if (!isDirectory && patterns != nullptr && !MatchesPatterns(*patterns, name)) {
            continue;
        }
        // The cap covers folders and files together but not the ".." row. It applies in the order
        // the directory yields entries, before sorting.
        if (folders.size() + files.size() == kMaxListedEntries) {
            // Past the cap only counted, and that only so far.
            if (++notListed == kMaxCountedEntries) {
                break;
            }
            continue;
        }
        (isDirectory ? folders : files).push_back({ name, it->path(), isDirectory });
    }
    if (readError) {
        error = "This folder cannot be read: " + readError.message();
        SPDLOG_WARN("File browser: cannot list {}: {}", EscapeForLog(directory.string()), readError.message());
    }
    if (notListed > 0) {
        SPDLOG_WARN("File browser: {} lists only {} of its entries; {}{} more are left out",
                    EscapeForLog(directory.string()), kMaxListedEntries,
                    notListed == kMaxCountedEntries ? "at least " : "", notListed);
    }
    if (leftOut != nullptr) {
        *leftOut = notListed;
    }
    const auto byName = [](const Entry& a, const Entry& b) { return NameLessNoCase(a.name, b.name); };
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    listing.insert(listing.end(), folders.begin(), folders.end());
    listing.insert(listing.end(), files.begin(), files.end());
    return listing;
}

// Compares as unsigned bytes, so non-ASCII names sort after ASCII ones. "README" and "readme" are
// equivalent here, and std::sort promises no order between them.
bool FileBrowserWindow::NameLessNoCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(LowerByte(x)) < static_cast<unsigned char>(LowerByte(y));
    });
}

// For "PHOTO.PNG" and ".png" start is 9 - 4 = 5, the position of the dot. The length check comes
// first because the unsigned subtraction would wrap for a shorter name.
bool FileBrowserWindow::EndsWithNoCase(const std::string& name, const std::string& suffix) {
    if (name.size() < suffix.size()) {
        return false;
    }
    const size_t start = name.size() - suffix.size();
    for (size_t i = 0; i < suffix.size(); i++) {
        if (LowerByte(name[start + i]) != LowerByte(suffix[i])) {
            return false;
        }
    }
    return true;
}

// A name passes if one pattern fits; an empty pattern or "*" fits everything, while an empty list
// fits nothing. "*.png" is reduced to the suffix ".png", and a pattern without the leading "*." is
// compared as a suffix unchanged.
bool FileBrowserWindow::MatchesPatterns(const std::vector<std::string>& patterns, const std::string& name) {
    for (const std::string& pattern : patterns) {
        if (pattern.empty() || pattern == "*") {
            return true;
        }
        const std::string suffix = pattern.rfind("*.", 0) == 0 ? pattern.substr(1) : pattern;
        if (EndsWithNoCase(name, suffix)) {
            return true;
        }
    }
    return false;
}

// Drops one byte at a time from the end and measures again with the dots included. If nothing
// fits, the bare "..." is returned even when it is wider than the space. The false argument makes
// ImGui measure text after "##" too.
std::string FileBrowserWindow::FitLabel(const std::string& text, float width) {
    if (ImGui::CalcTextSize(text.c_str(), nullptr, false).x <= width) {
        return text;
    }
    std::string shortened = text;
    while (!shortened.empty()) {
        shortened.pop_back();
        if (ImGui::CalcTextSize((shortened + "...").c_str(), nullptr, false).x <= width) {
            return shortened + "...";
        }
    }
    return "...";
}

void FileBrowserWindow::DrawBrowser() {
    std::optional<fs::path> goTo;
    std::optional<fs::path> chosen;
    std::optional<std::string> pendingName;

    // While a text field is being edited, Escape belongs to that field and must not cancel the
    // whole request.
    if (!ImGui::IsAnyItemActive() && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), true)) {
        Finish(std::nullopt);
        return;
    }

    if (ImGui::Button((std::string(kIconUp) + "###up").c_str()) && HasUsableParent(mCurrentDirectory)) {
        goTo = mCurrentDirectory.parent_path();
    }
    if (ImGui::IsItemHovered()) {
        ImGui::SetTooltip("Up one level");
    }
    ImGui::SameLine();
    ImGui::SetNextItemWidth(-1.0f);
    if (ImGui::InputText("##address", mAddress.data(), mAddress.size(), ImGuiInputTextFlags_EnterReturnsTrue)) {
        const fs::path typed(mAddress.data());
        std::error_code error;
        if (IsDirectory(typed)) {
            goTo = typed;
        } else if (!mRequest.saveMode) {
            // When opening, a typed file is an immediate answer, and anything that is neither
            // folder nor regular file is ignored.
            if (fs::is_regular_file(typed, error)) {
                chosen = typed;
            }
        } else if (!typed.empty()) {
            // When saving, a typed path is split instead of accepted: "/tmp/out/a.txt" goes to
            // "/tmp/out" and puts "a.txt" in the name field, while a bare "a.txt" changes only the
            // name. Save still has to be confirmed.
            const fs::path parent = typed.parent_path();
            if (parent.empty() || IsDirectory(parent)) {
                if (!parent.empty()) {
                    goTo = parent;
                }
                pendingName = typed.filename().string();
            }
        }
    }
    ImGui::Separator();

    const float row = ImGui::GetFrameHeightWithSpacing();
    // Reserves one row for the buttons, one for the filter box if there are filters and one for
    // the name field when saving, so a save request with filters keeps three rows free below both
    // panes.
    const float footer = row * (1.0f + (mRequest.filters.empty() ? 0.0f : 1.0f) + (mRequest.saveMode ? 1.0f : 0.0f));

    ImGui::BeginChild("##rail", ImVec2(200.0f, -footer), true);
    for (const PlaceGroup& group : mPlaces) {
        if (!ImGui::CollapsingHeader(group.label.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
            continue;
        }
        for (const Place& place : group.places) {
            const std::string label =
                FitLabel(std::string(place.icon) + "  " + place.label, ImGui::GetContentRegionAvail().x);
            // The path serves as the ID because labels can coincide, for instance two drives of
            // the same name or two names shortened alike.
            ImGui::PushID(place.path.string().c_str());
            if (SelectableVerbatim(label)) {
                goTo = place.path;
            }
            ImGui::PopID();
        }
    }
    ImGui::EndChild();

    ImGui::SameLine();
    ImGui::BeginChild("##list", ImVec2(0.0f, -footer), true);
    if (!mListingError.empty()) {
        ImGui::TextUnformatted(mListingError.c_str());
    }
    // Only the rows in view are built, which keeps long listings cheap to draw.
    ImGuiListClipper clipper;
    clipper.Begin(static_cast<int>(mListing.size()));
    while (clipper.Step()) {
        for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; i++) {
            const Entry& entry = mListing[static_cast<size_t>(i)];
            ImGui::PushID(i);
            // A name's control characters are shown, not obeyed: a newline would draw over the next row.
            const std::string label =
                std::string(entry.isDirectory ? kIconFolder : kIconFile) + "  " + EscapeForLog(entry.name);
            if (SelectableVerbatim(label)) {
                if (entry.isDirectory) {
                    goTo = entry.path;
                } else if (mRequest.saveMode) {
                    // Clicking an existing file while saving only copies its name; in open mode
                    // the same click finishes the request.
                    pendingName = entry.name;
                } else {
                    chosen = entry.path;
                }
            }
            if (mFocusFirst && i == 0) {
                ImGui::SetItemDefaultFocus();
            }
            ImGui::PopID();
        }
    }
    mFocusFirst = false;
    if (mLeftOut > 0) {
        ImGui::TextDisabled("%s%zu more entries are not listed; type a name to open one.",
                            mLeftOut == kMaxCountedEntries ? "At least " : "", mLeftOut);
    }
    ImGui::EndChild();

    if (!mRequest.filters.empty()) {
        ImGui::SetNextItemWidth(-1.0f);
        const size_t current = std::min(static_cast<size_t>(std::max(mCurrentFilter, 0)), mRequest.filters.size() - 1);
        if (ImGui::BeginCombo("##filter", mRequest.filters[current].label.c_str())) {
            for (size_t i = 0; i < mRequest.filters.size(); i++) {
                const bool selected = i == current;
                if (ImGui::Selectable(mRequest.filters[i].label.c_str(), selected)) {
                    mCurrentFilter = static_cast<int32_t>(i);
                    mRelist = true;
                }
                if (selected) {
                    ImGui::SetItemDefaultFocus();
                }
            }
            ImGui::EndCombo();
        }
    }

    bool save = false;
    if (mRequest.saveMode) {
        ImGui::SetNextItemWidth(-1.0f);
        save = ImGui::InputText("##filename", mFileNameBuffer.data(), mFileNameBuffer.size(),
                                ImGuiInputTextFlags_EnterReturnsTrue);
        // mFileName is refilled from the buffer each frame, so a name set elsewhere must be
        // written to the buffer as well, as the pendingName step below does.
        mFileName = mFileNameBuffer.data();
        save = ImGui::Button("Save") || save;
        ImGui::SameLine();
    }
    if (ImGui::Button("Cancel")) {
        Finish(std::nullopt);
        return;
    }
    if (pendingName.has_value()) {
        mFileName = *pendingName;
        CopyIntoTextBuffer(mFileNameBuffer, mFileName);
    }
    // Navigation wins over finishing, so a frame that changes folder never also returns a path. An
    // empty name leaves Save without effect. The name is joined to the folder and tidied, so
    // "../a.sav" in "/home/data" gives "/home/a.sav".
    if (goTo.has_value()) {
        NavigateTo(*goTo);
    } else if (chosen.has_value()) {
        Finish(chosen);
    } else if (mRequest.saveMode && save && !mFileName.empty()) {
        Finish((mCurrentDirectory / mFileName).lexically_normal());
    }
}

// Must be called between BeginPopupModal and EndPopup, since CloseCurrentPopup acts on the popup
// being drawn. The callback is moved out and the state settled first, so onDone may post another
// request; a later DrawElement picks it up.
void FileBrowserWindow::Finish(std::optional<fs::path> path) {
    auto onDone = std::move(mRequest.onDone);
    mRequest.onDone = nullptr;
    mOpen = false;
    {
        std::lock_guard lock(Queue().mutex);
        Queue().pending = !Queue().requests.empty();
    }
    ImGui::CloseCurrentPopup();
    if (onDone) {
        onDone(std::move(path));
    }
}

} // namespace Corran
