#pragma once
// The file a replacement writes before it takes the target's name. The program makes it
// itself, beside the target, under the first of the target's temporary names that
// nothing holds ("<name>.tmp", then "<name>.2.tmp" to "<name>.16.tmp"): the name is
// created exclusively and never through a link, so whatever already stands at one of
// them (a link, a named pipe, a file left by a killed run) is neither opened nor changed.
// These names are the only ones a replacement makes, and the only ones its owner
// removes (RemoveLeftTemporaryNames).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace Bytestream {

// How many temporary names a target has.
inline constexpr int kTemporaryNameCount = 16;

// The index-th temporary name of target, index from 1 to kTemporaryNameCount.
std::filesystem::path TemporaryNameOf(const std::filesystem::path& target, int index);
// The file names whose temporary names include name (a file name, no folder): "a.json"
// for "a.json.tmp"; "a.json.2" and "a.json" for "a.json.2.tmp"; none for a name that is
// no target's temporary name.
std::vector<std::string> TargetsOfTemporaryName(std::string_view name);

// A file open for writing.
class WritableFile {
  public:
    virtual ~WritableFile() = default;
    virtual std::error_code Write(std::string_view bytes) = 0;
    // Forces what was written to the storage device.
    virtual std::error_code Sync() = 0;
    virtual std::error_code Close() = 0;
};

class TemporaryFile final : public WritableFile {
  public:
    // Creates the first free temporary name of target for writing. Null, with error set
    // and path the name tried last, when a name cannot be created for another reason
    // than being held, or when all are held (file_exists).
    static std::unique_ptr<TemporaryFile> CreateBeside(const std::filesystem::path& target,
                                                       std::filesystem::path& path, std::error_code& error);
    ~TemporaryFile() override;
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::filesystem::path& Path() const { return mPath; }
    std::error_code Write(std::string_view bytes) override;
    std::error_code Sync() override;
    std::error_code Close() override;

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

// Told as each slow step of a replacement (ReplaceFile.h: a sync, a move) begins, with
// the step's name, and as it ends, with null: the program's watch over its end takes
// the steps of a slow disk for progress. Any thread; one listener, null for none.
using FileStepListener = void (*)(const char* step);
void ListenToFileSteps(FileStepListener listener);

// Removes what stands at a temporary name, unless it is a folder: the name itself goes,
// so a link is removed and never its target, and nothing is opened. True when something
// was removed; false with error set when the removal failed.
bool RemoveLeftTemporaryName(const std::filesystem::path& path, std::error_code& error);

// What stood at one of a target's temporary names.
struct LeftTemporaryName {
    std::filesystem::path path;
    // A regular file (what a killed replacement leaves), rather than a link, a pipe or
    // another kind of file.
    bool regular = false;
    // Set when it could not be removed.
    std::error_code error;
};
// Removes what stands at each temporary name of target (RemoveLeftTemporaryName) and
// tells each name that held something, removed or not.
void RemoveLeftTemporaryNames(const std::filesystem::path& target,
                              const std::function<void(const LeftTemporaryName&)>& tell);
// The same for every entry of folder that is a temporary name of a file name isOwn
// answers true for: the targets a folder's owner writes there. No other entry is
// touched, and nothing at all when folder is itself a link (too_many_symbolic_link_levels);
// the error is the listing's.
std::error_code RemoveLeftTemporaryNamesIn(const std::filesystem::path& folder,
                                           const std::function<bool(const std::string& target)>& isOwn,
                                           const std::function<void(const LeftTemporaryName&)>& tell);

} // namespace Bytestream
