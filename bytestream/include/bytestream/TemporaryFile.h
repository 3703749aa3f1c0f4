#pragma once
// The file a replacement writes before it takes the target's name. The program makes it
// itself, beside the target, under the first of the target's temporary names that
// nothing holds ("<name>.tmp", then "<name>.2.tmp" to "<name>.16.tmp"): the name is
// created exclusively and never through a link, so whatever already stands at one of
// them (a link, a named pipe, a file left by a killed run) is neither opened nor changed.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>

namespace Bytestream {

// How many temporary names a target has.
inline constexpr int kTemporaryNameCount = 16;

// The index-th temporary name of target, index from 1 to kTemporaryNameCount.
std::filesystem::path TemporaryNameOf(const std::filesystem::path& target, int index);

class TemporaryFile {
  public:
    // Creates the first free temporary name of target for writing. Null, with error set
    // and path the name tried last, when a name cannot be created for another reason
    // than being held, or when all are held (file_exists).
    static std::unique_ptr<TemporaryFile> CreateBeside(const std::filesystem::path& target,
                                                       std::filesystem::path& path, std::error_code& error);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::filesystem::path& Path() const { return mPath; }
    std::error_code Write(std::string_view bytes);
    // Forces what was written to the storage device.
    std::error_code Sync();
    std::error_code Close();

  private:
    TemporaryFile(std::filesystem::path path, std::intptr_t handle) : mPath(std::move(path)), mHandle(handle) {}
    // Creates path exclusively without following a link; -1 with error set on failure,
    // held set when something stands at path.
    static std::intptr_t CreateExclusively(const std::filesystem::path& path, bool& held, std::error_code& error);

    std::filesystem::path mPath;
    // The descriptor or handle; -1 once closed.
    std::intptr_t mHandle;
};

// Moves from over to, replacing it (a link at to is replaced, not followed); written
// through to the device where the platform's move can do so itself.
std::error_code MoveFileOver(const std::filesystem::path& from, const std::filesystem::path& to);
// Forces the entries of folder (a move into it) to the device; nothing to do on hosts
// whose moves write through.
std::error_code SyncFolder(const std::filesystem::path& folder);

// Told as each slow step of a replacement on the disk (a sync, a move) begins, with
// the step's name, and as it ends, with null: the program's watch over its end takes
// the steps of a slow disk for progress. Any thread; one listener, null for none.
using FileStepListener = void (*)(const char* step);
void ListenToFileSteps(FileStepListener listener);

// Removes what stands at a temporary name, unless it is a folder: the name itself goes,
// so a link is removed and never its target, and nothing is opened. True when something
// was removed; false with error set when the removal failed.
bool RemoveLeftTemporaryName(const std::filesystem::path& path, std::error_code& error);

} // namespace Bytestream
