/*
 * Passes an error box's title and text between processes as two NUL-terminated strings in an
 * anonymous memory file. The writer cuts each string to its limit, and the reader accepts exactly
 * that layout with nothing after it. TieToParentProcess makes the calling process end with its
 * parent.
 */
#ifdef __linux__

#include "corran/utils/ErrorBoxMessage.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace Corran {

namespace {

// The length of s cut to limit bytes, never inside a UTF-8 character.
size_t CutLength(const char* s, size_t limit) {
    size_t length = strnlen(s, limit + 1);
    if (length <= limit) {
        return length;
    }
    length = limit;
    // With limit 4 and "abc" followed by a two-byte character, byte 4 is a continuation byte, so
    // the cut moves back to 3 and drops the whole character.
    while (length > 0 && (static_cast<unsigned char>(s[length]) & 0xC0) == 0x80) {
        length--;
    }
    return length;
}

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

} // namespace

int WriteErrorBoxMessage(const char* title, const char* text) {
    // Without MFD_CLOEXEC the descriptor stays open across exec, so a started program can read it
    // by number.
    const int fd = memfd_create("error box", 0);
    if (fd < 0) {
        return -1;
    }
    if (!WriteAll(fd, title, CutLength(title, kErrorBoxTitleLimit)) || !WriteAll(fd, "", 1) ||
        !WriteAll(fd, text, CutLength(text, kErrorBoxTextLimit)) || !WriteAll(fd, "", 1)) {
        close(fd);
        return -1;
    }
    return fd;
}

bool ReadErrorBoxMessage(int fd, std::string& title, std::string& text) {
    // One byte past the largest message tells a longer file.
    std::string data(kErrorBoxTitleLimit + kErrorBoxTextLimit + 3, '\0');
    size_t size = 0;
    while (size < data.size()) {
        // pread ignores the file offset, which writing left at the end.
        const ssize_t got = pread(fd, data.data() + size, data.size() - size, static_cast<off_t>(size));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        size += static_cast<size_t>(got);
    }
    const size_t titleEnd = data.find('\0');
    // The buffer is filled with NULs beforehand, so a terminator at or past size did not come from
    // the file.
    if (size == data.size() || titleEnd >= size || titleEnd > kErrorBoxTitleLimit) {
        return false;
    }
    const size_t textEnd = data.find('\0', titleEnd + 1);
    if (textEnd != size - 1 || textEnd - titleEnd - 1 > kErrorBoxTextLimit) {
        return false;
    }
    title.assign(data, 0, titleEnd);
    text.assign(data, titleEnd + 1, textEnd - titleEnd - 1);
    return true;
}

bool TieToParentProcess(pid_t parent) {
    // The signal is requested before the parent is checked: a parent that ended earlier sends
    // none, but getppid then differs.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    return getppid() == parent;
}

} // namespace Corran

#endif
