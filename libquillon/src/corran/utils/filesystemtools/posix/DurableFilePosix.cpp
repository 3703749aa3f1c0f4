// The durable replacement's file operations on POSIX hosts: write and fsync the file,
// rename it, fsync the folder that holds the new name.
#ifndef _WIN32

#include "corran/utils/filesystemtools/DurableFile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace Corran {

namespace {

// Call this straight after the failed call, before another one can change errno.
std::error_code LastError() {
    return { errno, std::generic_category() };
}

// Owns the descriptor, which is closed once, by Close or by the destructor.
class PosixFile final : public WritableFile {
  public:
    explicit PosixFile(int descriptor) : mDescriptor(descriptor) {}
    // An error from this close is lost; a caller who needs it calls Close first.
    ~PosixFile() override { Close(); }

    std::error_code Write(std::string_view bytes) override {
        while (!bytes.empty()) {
            // write may take fewer bytes than asked: if 4 of 10 are taken, the next round passes
            // the last 6.
            const ssize_t written = ::write(mDescriptor, bytes.data(), bytes.size());
            if (written < 0) {
                // A signal came before anything was written, so the same bytes are tried again.
                if (errno == EINTR) {
                    continue;
                }
                return LastError();
            }
            bytes.remove_prefix(static_cast<size_t>(written));
        }
        return {};
    }

    std::error_code Sync() override { return ::fsync(mDescriptor) == 0 ? std::error_code() : LastError(); }

    std::error_code Close() override {
        if (mDescriptor < 0) {
            return {};
        }
        const int result = ::close(mDescriptor);
        // Reset even after a failed close, because the number may by then belong to another file
        // and must not be closed again.
        mDescriptor = -1;
        return result == 0 ? std::error_code() : LastError();
    }

  private:
    int mDescriptor;
};

// For a replacement to be durable, the new file is written, synced and closed before Replace, and
// SyncFolder comes after it.
class PosixFileLayer final : public FileLayer {
  public:
    std::unique_ptr<WritableFile> Create(const std::filesystem::path& path, std::error_code& error) override {
        // An existing file at this path is emptied. The umask may take away some of the 0644
        // permissions.
        const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (descriptor < 0) {
            error = LastError();
            return nullptr;
        }
        error.clear();
        return std::make_unique<PosixFile>(descriptor);
    }

    std::error_code Replace(const std::filesystem::path& from, const std::filesystem::path& to) override {
        std::error_code error;
        // Readers of the target see either the old file or the new one. Both paths must be on one
        // file system, or the rename fails.
        std::filesystem::rename(from, to, error);
        return error;
    }

    // Syncing the file does not cover its name; without this, a power loss could undo the rename.
    std::error_code SyncFolder(const std::filesystem::path& folder) override {
        const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (descriptor < 0) {
            return LastError();
        }
        // The error is taken before close, which may change errno.
        const std::error_code error = ::fsync(descriptor) == 0 ? std::error_code() : LastError();
        ::close(descriptor);
        return error;
    }

    void Remove(const std::filesystem::path& path) override {
        // Removal is a best effort, so a failure is not reported.
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
};

} // namespace

// Never destroyed: a context still alive when the process exits saves its
// configuration through it from the static destructors.
FileLayer& SystemFileLayer() {
    static PosixFileLayer* const layer = new PosixFileLayer();
    return *layer;
}

} // namespace Corran

#endif
