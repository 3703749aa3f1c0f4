#include "utils/OutputFiles.h"

#include <cerrno>
#include <fstream>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace QZ64 {

void WriteOutputFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out;
    out.exceptions(std::ios::failbit | std::ios::badbit);
    out.open(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
}

std::error_code SyncFileToDevice(const std::filesystem::path& path) {
#ifdef _WIN32
    const int descriptor = _wopen(path.c_str(), _O_RDWR | _O_BINARY);
    if (descriptor < 0) {
        return { errno, std::generic_category() };
    }
    const std::error_code error = _commit(descriptor) == 0 ? std::error_code() : std::error_code(errno, std::generic_category());
    _close(descriptor);
#else
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return { errno, std::generic_category() };
    }
    const std::error_code error = ::fsync(descriptor) == 0 ? std::error_code() : std::error_code(errno, std::generic_category());
    ::close(descriptor);
#endif
    return error;
}

std::error_code SyncFolderOf(const std::filesystem::path& path) {
#ifdef _WIN32
    return {};
#else
    const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        return { errno, std::generic_category() };
    }
    const std::error_code error = ::fsync(descriptor) == 0 ? std::error_code() : std::error_code(errno, std::generic_category());
    ::close(descriptor);
    return error;
#endif
}

void ReplaceOutputFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    try {
        WriteOutputFile(temporary, bytes);
        if (const std::error_code error = SyncFileToDevice(temporary)) {
            throw std::filesystem::filesystem_error("could not force the file to the disk", temporary, error);
        }
        std::filesystem::rename(temporary, path);
        SyncFolderOf(path);
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw;
    }
}

void CreateParentDirectory(const std::filesystem::path& path) {
    const auto parent = path.parent_path();
    if (!parent.empty() && !std::filesystem::exists(parent)) {
        std::filesystem::create_directories(parent);
    }
}

} // namespace QZ64
