#pragma once
// Replacing a file so that after a crash or a power loss its name holds either the
// whole old content or the whole new one: the bytes go to a temporary file the program
// makes itself beside it (bytestream/TemporaryFile.h: "<name>.tmp", else the first free
// "<name>.<n>.tmp", never a name something already holds), are forced to the storage
// device, the temporary file is moved over the target, and the move itself is forced to
// the device.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

namespace Corran {

// A file open for writing.
class WritableFile {
  public:
    virtual ~WritableFile() = default;
    virtual std::error_code Write(std::string_view bytes) = 0;
    // Forces what was written to the storage device.
    virtual std::error_code Sync() = 0;
    virtual std::error_code Close() = 0;
};

// The file-system operations a durable replacement is made of.
class FileLayer {
  public:
    virtual ~FileLayer() = default;
    // Creates a new temporary file beside target for writing and sets temporary to its
    // name; null with error set (and temporary the name tried last) on failure.
    virtual std::unique_ptr<WritableFile> CreateBeside(const std::filesystem::path& target,
                                                       std::filesystem::path& temporary, std::error_code& error) = 0;
    // Moves from over to, replacing it; written through to the device where the
    // platform's move can do so itself.
    virtual std::error_code Replace(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    // Forces the folder's entries (a move into it) to the device; nothing to do where
    // Replace writes through.
    virtual std::error_code SyncFolder(const std::filesystem::path& folder) = 0;
    virtual void Remove(const std::filesystem::path& path) = 0;
};

// The platform's own operations.
FileLayer& SystemFileLayer();
// The layer durable replacements use: the platform's unless a test put its own in.
FileLayer& ActiveFileLayer();
// Puts layer in (null: the platform's again) and answers the one it replaces.
FileLayer* UseFileLayer(FileLayer* layer);

enum class ReplaceFailure {
    None,
    // The temporary file could not be created.
    Open,
    // Writing or syncing it failed; it was removed.
    Write,
    // It could not be moved over the target; it was removed.
    Replace,
};

struct ReplaceResult {
    ReplaceFailure failure = ReplaceFailure::None;
    std::error_code error;
    // The temporary file used (or, when none could be made, the name tried last).
    std::filesystem::path temporary;

    explicit operator bool() const { return failure == ReplaceFailure::None; }
};

// Replaces target with bytes through the active layer. On any failure target is left
// as it was. A folder that cannot be synced after the move is only logged: the new
// content is already in place.
ReplaceResult ReplaceFileDurably(const std::filesystem::path& target, std::string_view bytes);

// A path in folder that names no file yet: "<stem><extension>", else
// "<stem>_2<extension>", "<stem>_3<extension>" and so on; empty when a thousand are taken.
std::filesystem::path UnusedPathIn(const std::filesystem::path& folder, const std::string& stem,
                                   const std::string& extension);
// Writes bytes to a new file of folder (named as UnusedPathIn names it) through a
// durable replacement, so that no earlier copy is overwritten. Answers its path, or
// an empty path with error set.
std::filesystem::path KeepCopyDurably(const std::filesystem::path& folder, const std::string& stem,
                                      const std::string& extension, std::string_view bytes, std::error_code& error);
// Moves from to a new name beside it (as UnusedPathIn names it) and forces the move to
// the device. Answers the new path, or an empty path with error set.
std::filesystem::path MoveAsideDurably(const std::filesystem::path& from, const std::string& stem,
                                       const std::string& extension, std::error_code& error);
// Removes what stands at the temporary names of target: files that replacements cut
// short (a killed process) left behind, and links, pipes or sockets put there, removed
// themselves without being opened (a link's target is left as it is). A folder there is
// left alone. Each removal is logged.
void RemoveStaleTemporaryFilesOf(const std::filesystem::path& target);
// The same for every "*.tmp" name in folder.
void RemoveStaleTemporaryFiles(const std::filesystem::path& folder);

} // namespace Corran
