// The system's common open-file and save-file dialogs.
#include "Extractor/FileDialog.h"

// windows.h first: commdlg.h builds on its types.
#include <windows.h>

#include <commdlg.h>

namespace {

std::wstring Widen(const std::string& text) {
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    std::wstring wide(size > 0 ? size - 1 : 0, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, wide.data(), size);
    return wide;
}

// In the process code page, as the C runtime's file functions take it.
std::string Narrow(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string narrow(size > 0 ? size - 1 : 0, '\0');
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, narrow.data(), size, nullptr, nullptr);
    return narrow;
}

} // namespace

bool FileDialog_HasNative() {
    return true;
}

std::optional<std::string> FileDialog_ShowNative(const FileDialogRequest& request) {
    // Label and pattern pairs, each ended by a null character, the list by another.
    std::wstring filterText;
    for (const FileDialogFilter& filter : request.filters) {
        filterText += Widen(filter.label);
        filterText.push_back(L'\0');
        filterText += Widen(filter.pattern);
        filterText.push_back(L'\0');
    }
    filterText.push_back(L'\0');

    const std::wstring wideTitle = Widen(request.title);
    wchar_t file[MAX_PATH] = {};
    if (request.saveMode) {
        const std::wstring proposed = Widen(request.proposedName);
        proposed.copy(file, MAX_PATH - 1);
    }
    OPENFILENAMEW dialog = {};
    dialog.lStructSize = sizeof(dialog);
    dialog.lpstrFilter = request.filters.empty() ? nullptr : filterText.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file;
    dialog.nMaxFile = MAX_PATH;
    dialog.lpstrTitle = wideTitle.c_str();
    if (request.saveMode) {
        dialog.Flags = OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_EXPLORER;
        if (!GetSaveFileNameW(&dialog)) {
            return std::nullopt;
        }
        return Narrow(file);
    }
    dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_EXPLORER;
    if (!GetOpenFileNameW(&dialog)) {
        return std::nullopt;
    }
    return Narrow(file);
}
