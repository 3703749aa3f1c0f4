#include "bytestream/TemporaryFile.h"

#include "FileSteps.h"

#include <atomic>
#include <string>

namespace Bytestream {

namespace {

std::atomic<FileStepListener> sListener { nullptr };

void Tell(const char* step) {
    if (const FileStepListener listener = sListener.load(std::memory_order_acquire)) {
        listener(step);
    }
}

} // namespace

void ListenToFileSteps(FileStepListener listener) {
    sListener.store(listener, std::memory_order_release);
}

FileStep::FileStep(const char* step) {
    Tell(step);
}

FileStep::~FileStep() {
    Tell(nullptr);
}

std::filesystem::path TemporaryNameOf(const std::filesystem::path& target, int index) {
    const std::string name = target.filename().string();
    return target.parent_path() / (index <= 1 ? name + ".tmp" : name + "." + std::to_string(index) + ".tmp");
}

std::unique_ptr<TemporaryFile> TemporaryFile::CreateBeside(const std::filesystem::path& target,
                                                           std::filesystem::path& path, std::error_code& error) {
    path = TemporaryNameOf(target, 1);
    if (!target.has_filename()) {
        error = std::make_error_code(std::errc::is_a_directory);
        return nullptr;
    }
    for (int index = 1; index <= kTemporaryNameCount; index++) {
        path = TemporaryNameOf(target, index);
        bool held = false;
        const std::intptr_t handle = CreateExclusively(path, held, error);
        if (handle != -1) {
            error.clear();
            return std::unique_ptr<TemporaryFile>(new TemporaryFile(path, handle));
        }
        if (!held) {
            return nullptr;
        }
    }
    error = std::make_error_code(std::errc::file_exists);
    return nullptr;
}

bool RemoveLeftTemporaryName(const std::filesystem::path& path, std::error_code& error) {
    const auto status = std::filesystem::symlink_status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        error.clear();
        return false;
    }
    if (error || status.type() == std::filesystem::file_type::directory) {
        return false;
    }
    return std::filesystem::remove(path, error);
}

} // namespace Bytestream
