/*
 * Reads a whole file in blocks of 65536 bytes, with one version for Windows and one for POSIX
 * systems. Both refuse anything but a regular file and count bytes as they arrive, so the cap
 * holds whatever size was reported. A refusal before the first read leaves bytes as it was; a
 * failure during reading leaves the part read so far in it.
 */
#include "utils/RegularFile.h"

#ifdef _WIN32
#include <fstream>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace QZ64 {

#ifdef _WIN32

RegularFileRead ReadRegularFile(const std::filesystem::path& path, uint64_t maxBytes, std::vector<uint8_t>& bytes) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return error ? RegularFileRead::CannotOpen : RegularFileRead::NotRegular;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return RegularFileRead::CannotOpen;
    }
    bytes.clear();
    char block[65536];
    // The last block is usually short, which makes read fail although bytes arrived, so gcount
    // decides too. A file of 70000 bytes gives 65536, then 4464 with a failed read, then 0, which
    // ends the loop.
    while (in.read(block, sizeof(block)) || in.gcount() > 0) {
        if (bytes.size() + static_cast<uint64_t>(in.gcount()) > maxBytes) {
            return RegularFileRead::TooLarge;
        }
        bytes.insert(bytes.end(), block, block + in.gcount());
    }
    // Reaching the end sets the fail bit as well, so bad alone tells a read error from a normal
    // end.
    return in.bad() ? RegularFileRead::CannotRead : RegularFileRead::Read;
}

#else

namespace {

// Closes the descriptor on whichever return is taken.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) {
            close(fd);
        }
    }
};

} // namespace

RegularFileRead ReadRegularFile(const std::filesystem::path& path, uint64_t maxBytes, std::vector<uint8_t>& bytes) {
    // O_NONBLOCK lets the open of a FIFO without a writer return at once, and O_NOCTTY keeps a
    // terminal from becoming the controlling one.
    const Descriptor file { open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY) };
    if (file.fd < 0) {
        return RegularFileRead::CannotOpen;
    }
    struct stat status {};
    // Asks about the opened descriptor, not the path, so the file tested is the file read even if
    // the path changes meanwhile.
    if (fstat(file.fd, &status) != 0) {
        return RegularFileRead::CannotOpen;
    }
    if (!S_ISREG(status.st_mode)) {
        return RegularFileRead::NotRegular;
    }
    if (static_cast<uint64_t>(status.st_size) > maxBytes) {
        return RegularFileRead::TooLarge;
    }
    bytes.clear();
    bytes.reserve(static_cast<size_t>(status.st_size));
    // The file may have grown since it was measured: one byte past the cap tells.
    uint8_t block[65536];
    while (true) {
        const ssize_t got = read(file.fd, block, sizeof(block));
        // A signal broke in before any byte was read; the same read is tried again.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return RegularFileRead::CannotRead;
        }
        if (got == 0) {
            return RegularFileRead::Read;
        }
        if (bytes.size() + static_cast<uint64_t>(got) > maxBytes) {
            return RegularFileRead::TooLarge;
        }
        bytes.insert(bytes.end(), block, block + got);
    }
}

#endif

} // namespace QZ64
