#pragma once
// The zip-based archive writer (the game archive). Entries are deflated by worker
// threads as they are added (EntryDeflater.h); Close makes the archive in memory,
// saves it to a temporary file the writer made itself beside the path and commits it
// there (bytestream/ReplaceFile.h), so only a complete archive is ever found under the
// final name. The temporary file is made when the archive is opened, once what a
// killed run left at the path's temporary names is removed; a writer destroyed before a
// successful Close removes it. In debug runs every entry is also copied to a file
// below "debug/".
#include "archive/BinaryWrapper.h"

#include <memory>

namespace Bytestream {
class FileLayer;
class WritableFile;
} // namespace Bytestream

typedef struct zip zip_t;
typedef struct zip_source zip_source_t;

namespace QZ64 {

class EntryDeflater;

class ZWrapper : public BinaryWrapper {
  public:
    // threads: how many workers deflate the entries.
    ZWrapper(const std::string& path, size_t threads);
    ~ZWrapper() override;

    // Creates the temporary file and opens it for writing; 0 on success.
    int32_t CreateArchive() override;
    // Adds data, deflated at level 9, under name ('/' separators); a later entry of
    // the same name replaces an earlier one. Throws when the archive is not open.
    // Deflating starts at once on a worker.
    bool AddFile(const std::string& name, std::vector<char> data) override;
    // Writes every entry, once deflated (telling the write progress as it goes),
    // completes the archive and moves it into place; 0 on success, -1 when not open.
    int32_t Close() override;

  private:
    void WriteDebugCopy(const std::string& name, const std::vector<char>& data);
    // Writes the bytes, or the archive completed in memory, to the temporary file.
    bool SaveBytes(const char* bytes, size_t size);
    bool SaveMemory();

    zip_t* mZip = nullptr;
    // The archive as the zip library writes it, whole in memory, then saved at once:
    // the library rewrites every entry's header after its data, which on a file costs
    // two seeks and a flush per entry.
    zip_source_t* mMemory = nullptr;
    // The steps the temporary file is made, committed and removed with.
    Bytestream::FileLayer* mLayer = nullptr;
    std::unique_ptr<Bytestream::WritableFile> mTemp;
    // The temporary file's name (the one tried when it could not be made).
    std::string mTempPath;
    bool mOpen = false;
    bool mFinalized = false;
    size_t mThreads;
    // The entries' deflate streams, held until Close writes them.
    std::unique_ptr<EntryDeflater> mDeflater;
};

} // namespace QZ64
