#pragma once
// Replacing a file so that after a crash or a power loss its name holds either the
// whole old content or the whole new one: the bytes go to a temporary file made beside
// it (TemporaryFile.h), are forced to the storage device, the file is closed and moved
// over the target, and the move itself is forced to the device. Every writer that
// replaces a file takes these steps from here.
#include "bytestream/TemporaryFile.h"

#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>

namespace Bytestream {

// The file-system steps a replacement is made of: the disk's, or a test's around them.
class FileLayer {
  public:
    virtual ~FileLayer() = default;
    // Creates a new temporary file beside target for writing and sets temporary to its
    // name; null with error set (and temporary the name tried last) on failure.
    virtual std::unique_ptr<WritableFile> CreateBeside(const std::filesystem::path& target,
                                                       std::filesystem::path& temporary, std::error_code& error) = 0;
    // Moves from over to, replacing it (MoveFileOver).
    virtual std::error_code Replace(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    // Forces the folder's entries to the device (SyncFolder).
    virtual std::error_code SyncFolder(const std::filesystem::path& folder) = 0;
    virtual void Remove(const std::filesystem::path& path) = 0;
};

// The platform's own steps, on the disk. Never destroyed: writers still run from the
// static destructors at exit.
FileLayer& DiskFileLayer();
// The layer replacements take their steps from: the disk's unless a test put its own in.
FileLayer& ActiveFileLayer();
// Puts layer in (null: the disk's again) and answers the one it replaces.
FileLayer* UseFileLayer(FileLayer* layer);

enum class ReplaceFailure {
    None,
    // The temporary file could not be created.
    Open,
    // Writing, syncing or closing it failed; it was removed.
    Write,
    // It could not be moved over the target; it was removed.
    Replace,
};

struct ReplaceResult {
    ReplaceFailure failure = ReplaceFailure::None;
    std::error_code error;
    // The temporary file used (or, when none could be made, the name tried last).
    std::filesystem::path temporary;
    // Set when the folder could not be forced to the device after the move: the new
    // content is in place all the same, so this is no failure.
    std::error_code folderError;

    explicit operator bool() const { return failure == ReplaceFailure::None; }
};

// Completes a replacement whose bytes were written to file, open at temporary beside
// target: forces it to the device, closes it, moves it over target and forces the
// folder. On a failure target is left as it was and temporary removed.
ReplaceResult CommitReplacement(FileLayer& layer, WritableFile& file, const std::filesystem::path& temporary,
                                const std::filesystem::path& target);
// Replaces target with bytes: a temporary file made beside it, written and committed,
// through the active layer.
ReplaceResult ReplaceFile(const std::filesystem::path& target, std::string_view bytes);

} // namespace Bytestream
