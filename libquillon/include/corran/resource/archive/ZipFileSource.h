#pragma once
// A zip file as libzip reads it, through a descriptor that may be put down while no
// one reads and picked up again: libzip lists the directory once, when the handle is
// opened, however often the file itself is closed and opened again meanwhile.
#include <cstdint>
#include <string>
#include <sys/stat.h>
#include <zip.h>

namespace Corran {

class ZipFileSource {
  public:
    // Nothing is opened until OpenArchive.
    explicit ZipFileSource(std::string path);
    ~ZipFileSource();
    ZipFileSource(const ZipFileSource&) = delete;
    ZipFileSource& operator=(const ZipFileSource&) = delete;

    // A read-only libzip handle over the file, which stays open, its directory listed
    // now; over no bytes at all when the file is missing. Null, with fault set, when
    // the file is no regular file or libzip refuses it. The handle reads through this
    // source, which must outlive it.
    zip* OpenArchive(std::string& fault);
    // Whether the descriptor is open.
    bool IsOpen() const;
    // The size of the file the handle listed; 0 for a missing one.
    uint64_t ListedSize() const;
    // Closes the descriptor; the handle stays and reads again after PickUp.
    void PutDown();
    // Opens the file again; false, with fault set, when it is no longer the file the
    // handle listed: another file in its place, or one changed since.
    bool PickUp(std::string& fault);

  private:
    static zip_int64_t Serve(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command);
    zip_int64_t Read(void* data, zip_uint64_t length);
    // Opens mPath into mDescriptor, refusing anything but a regular file; the file's
    // status in status. fault is empty when the file is missing.
    bool OpenDescriptor(struct stat& status, std::string& fault);

    std::string mPath;
    int mDescriptor = -1;
    // The file as the handle listed it: device, inode, size and modification time.
    struct stat mListed {};
    uint64_t mOffset = 0;
    zip_error_t mError;
};

} // namespace Corran
