// The durable replacement's file operations on Windows: the file is flushed with
// FlushFileBuffers and moved with MoveFileExW written through, which also commits
// the new name, so the folder needs no flush of its own.
#include "corran/utils/filesystemtools/DurableFile.h"

#include <windows.h>

namespace Corran {

namespace {

std::error_code LastError() {
    return { static_cast<int>(GetLastError()), std::system_category() };
}

class Win32File final : public WritableFile {
  public:
    explicit Win32File(HANDLE handle) : mHandle(handle) {}
    ~Win32File() override { Close(); }

    std::error_code Write(std::string_view bytes) override {
        while (!bytes.empty()) {
            const DWORD chunk = bytes.size() > 0x40000000u ? 0x40000000u : static_cast<DWORD>(bytes.size());
            DWORD written = 0;
            if (!WriteFile(mHandle, bytes.data(), chunk, &written, nullptr)) {
                return LastError();
            }
            bytes.remove_prefix(written);
        }
        return {};
    }

    std::error_code Sync() override { return FlushFileBuffers(mHandle) ? std::error_code() : LastError(); }

    std::error_code Close() override {
        if (mHandle == INVALID_HANDLE_VALUE) {
            return {};
        }
        const BOOL closed = CloseHandle(mHandle);
        mHandle = INVALID_HANDLE_VALUE;
        return closed ? std::error_code() : LastError();
    }

  private:
    HANDLE mHandle;
};

class Win32FileLayer final : public FileLayer {
  public:
    std::unique_ptr<WritableFile> Create(const std::filesystem::path& path, std::error_code& error) override {
        const HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            error = LastError();
            return nullptr;
        }
        error.clear();
        return std::make_unique<Win32File>(handle);
    }

    std::error_code Replace(const std::filesystem::path& from, const std::filesystem::path& to) override {
        return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
                   ? std::error_code()
                   : LastError();
    }

    std::error_code SyncFolder(const std::filesystem::path&) override { return {}; }

    void Remove(const std::filesystem::path& path) override { DeleteFileW(path.c_str()); }
};

} // namespace

// Never destroyed: a context still alive when the process exits saves its
// configuration through it from the static destructors.
FileLayer& SystemFileLayer() {
    static Win32FileLayer* const layer = new Win32FileLayer();
    return *layer;
}

} // namespace Corran
