/*
 * Keeps the ImGui window layout in a file. Load passes its text to the current context, and Save
 * writes the layout back when it differs from mOnDisk, the text last read or written. A link or a
 * non-regular file sets mRefused, which stops all later writes by this object.
 */
#include "corran/window/gui/GuiLayoutFile.h"

#include "corran/utils/LogText.h"
#include "corran/utils/filesystemtools/DurableFile.h"
#include "corran/utils/filesystemtools/UserFile.h"

#include <imgui.h>
#include <spdlog/spdlog.h>

namespace Corran {

GuiLayoutFile::GuiLayoutFile(std::filesystem::path path) : mPath(std::move(path)) {
    RemoveStaleTemporaryFilesOf(mPath);
}

void GuiLayoutFile::Load() {
    const std::string shown = EscapeForLog(mPath.string());
    std::error_code error;
    // symlink_status looks at the link itself, not its target. The error code keeps a failed
    // lookup from throwing.
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(mPath, error))) {
        mRefused = true;
        SPDLOG_ERROR("The GUI layout {} is a link; it is neither read nor written", shown);
        return;
    }
    std::string text;
    const UserFileResult read = ReadUserFile(mPath, kMaxBytes, text);
    switch (read.status) {
        case UserFileStatus::Read:
            mOnDisk = text;
            ImGui::LoadIniSettingsFromMemory(text.data(), text.size());
            return;
        case UserFileStatus::Missing:
            return;
        case UserFileStatus::NotRegular:
            mRefused = true;
            SPDLOG_ERROR("The GUI layout {} is not a regular file; it is neither read nor written", shown);
            return;
        case UserFileStatus::TooLarge:
        case UserFileStatus::Failed:
            SPDLOG_ERROR("Could not read the GUI layout {}: {}; starting with the default layout", shown,
                         read.Reason(kMaxBytes));
            return;
    }
}

void GuiLayoutFile::SaveIfWanted() {
    ImGuiIO& io = ImGui::GetIO();
    if (io.WantSaveIniSettings) {
        // With no IniFilename set, ImGui raises this flag and leaves clearing it to the
        // application.
        io.WantSaveIniSettings = false;
        Save();
    }
}

void GuiLayoutFile::Save() {
    size_t size = 0;
    const char* layout = ImGui::SaveIniSettingsToMemory(&size);
    const std::string text(layout, size);
    if (mRefused || text == mOnDisk) {
        return;
    }
    const ReplaceResult written = ReplaceFileDurably(mPath, text);
    if (!written) {
        // Only the first of a run of failures is logged. mOnDisk stays unchanged, so the next Save
        // with a differing layout tries again.
        if (!mFailing) {
            SPDLOG_ERROR("Could not save the GUI layout {}: {}; the file is left as it was",
                         EscapeForLog(mPath.string()), written.error.message());
        }
        mFailing = true;
        return;
    }
    mFailing = false;
    mOnDisk = text;
}

} // namespace Corran
