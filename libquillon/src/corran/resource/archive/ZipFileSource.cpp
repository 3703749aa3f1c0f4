/*
 * Feeds an archive on disk to libzip through a callback source, with a descriptor that can be
 * closed and reopened while the archive handle stays in use. OpenArchive records the file's status
 * in mListed and gives libzip the Serve callback, which answers from mListed, mOffset and pread.
 * PutDown closes the descriptor and PickUp opens the path again, accepting it only if it is still
 * the listed file; reads need a descriptor held. libzip keeps a raw pointer to this object, so the
 * object has to outlive the handle.
 */
#include "corran/resource/archive/ZipFileSource.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace Corran {

namespace {

// Size and modification time are compared too because a file rewritten in place keeps its device
// and inode: the same inode at 100 bytes and later at 120 is a different file here.
bool IsSameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

} // namespace

ZipFileSource::ZipFileSource(std::string path) : mPath(std::move(path)) {
    zip_error_init(&mError);
}

ZipFileSource::~ZipFileSource() {
    PutDown();
    zip_error_fini(&mError);
}

// An empty fault on failure means the path does not exist; other failures carry text. mDescriptor
// is overwritten without being closed, so callers must hold none.
bool ZipFileSource::OpenDescriptor(struct stat& status, std::string& fault) {
    // Not blocking: a named pipe put in the file's place would hold the open.
    const int descriptor = open(mPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) {
        fault = errno == ENOENT ? "" : std::strerror(errno);
        return false;
    }
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(descriptor);
        fault = "it is not a regular file";
        return false;
    }
    mDescriptor = descriptor;
    return true;
}

zip* ZipFileSource::OpenArchive(std::string& fault) {
    PutDown();
    mListed = {};
    struct stat status {};
    // A missing file does not stop the open: mListed stays zeroed and libzip gets a source of size
    // 0. Other failures return here.
    if (OpenDescriptor(status, fault)) {
        mListed = status;
    } else if (!fault.empty()) {
        return nullptr;
    }
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_function_create(&ZipFileSource::Serve, this, &error);
    zip* handle = source != nullptr ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    if (handle == nullptr) {
        fault = zip_error_strerror(&error);
        // A failed open leaves the source with the caller, so it is freed here; on success the
        // handle owns it.
        zip_source_free(source);
        PutDown();
    }
    zip_error_fini(&error);
    return handle;
}

bool ZipFileSource::IsOpen() const {
    return mDescriptor >= 0;
}

uint64_t ZipFileSource::ListedSize() const {
    return static_cast<uint64_t>(mListed.st_size);
}

void ZipFileSource::PutDown() {
    if (mDescriptor >= 0) {
        close(mDescriptor);
        mDescriptor = -1;
    }
}

bool ZipFileSource::PickUp(std::string& fault) {
    struct stat status {};
    if (!OpenDescriptor(status, fault)) {
        fault = fault.empty() ? "it is gone" : fault;
        return false;
    }
    if (!IsSameFile(status, mListed)) {
        PutDown();
        fault = "it is no longer the file whose directory was listed";
        return false;
    }
    return true;
}

zip_int64_t ZipFileSource::Read(void* data, zip_uint64_t length) {
    auto* out = static_cast<char*>(data);
    zip_uint64_t done = 0;
    while (done < length) {
        // pread takes its position from mOffset, so the place survives a PutDown and PickUp. A
        // 10-byte request answered with 6 goes on at mOffset + 6 for the other 4.
        const ssize_t read = pread(mDescriptor, out + done, length - done, static_cast<off_t>(mOffset + done));
        if (read < 0 && errno == EINTR) {
            continue;
        }
        if (read < 0) {
            zip_error_set(&mError, ZIP_ER_READ, errno);
            return -1;
        }
        if (read == 0) {
            break;
        }
        done += static_cast<zip_uint64_t>(read);
    }
    mOffset += done;
    return static_cast<zip_int64_t>(done);
}

zip_int64_t ZipFileSource::Serve(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    auto& source = *static_cast<ZipFileSource*>(state);
    const auto size = static_cast<zip_uint64_t>(source.mListed.st_size);
    switch (command) {
        case ZIP_SOURCE_OPEN:
            source.mOffset = 0;
            return 0;
        case ZIP_SOURCE_READ:
            return source.Read(data, length);
        case ZIP_SOURCE_CLOSE:
        case ZIP_SOURCE_FREE:
            return 0;
        case ZIP_SOURCE_STAT: {
            auto* stat = static_cast<zip_stat_t*>(data);
            zip_stat_init(stat);
            // The size and time come from the listing, not from the file as it is now.
            stat->size = size;
            stat->mtime = source.mListed.st_mtim.tv_sec;
            stat->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
            return sizeof(*stat);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&source.mError, data, length);
        case ZIP_SOURCE_SEEK: {
            const zip_int64_t offset =
                zip_source_seek_compute_offset(source.mOffset, size, data, length, &source.mError);
            if (offset < 0) {
                return -1;
            }
            source.mOffset = static_cast<zip_uint64_t>(offset);
            return 0;
        }
        case ZIP_SOURCE_TELL:
            return static_cast<zip_int64_t>(source.mOffset);
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL,
                                                  ZIP_SOURCE_SUPPORTS, -1);
        default:
            zip_error_set(&source.mError, ZIP_ER_OPNOTSUPP, 0);
            return -1;
    }
}

} // namespace Corran
