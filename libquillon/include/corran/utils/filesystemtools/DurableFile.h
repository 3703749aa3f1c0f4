#pragma once
// Replacing the framework's and the port's files durably, through the byte layer's
// replacement (bytestream/ReplaceFile.h: a temporary file made beside the target,
// "<name>.tmp", else the first free "<name>.<n>.tmp", forced to the device and moved
// over it), and removing what killed replacements left at those names.
#include "bytestream/ReplaceFile.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace Corran {

// The byte layer's replacement (bytestream/ReplaceFile.h), under the names the
// framework's writers know it by.
using WritableFile = Bytestream::WritableFile;
using FileLayer = Bytestream::FileLayer;
using ReplaceFailure = Bytestream::ReplaceFailure;
using ReplaceResult = Bytestream::ReplaceResult;
using Bytestream::ActiveFileLayer;
using Bytestream::UseFileLayer;

// Replaces target with bytes through the active layer. On any failure target is left
// as it was. A folder that cannot be synced after the move is only logged: the new
// content is already in place.
ReplaceResult ReplaceFileDurably(const std::filesystem::path& target, std::string_view bytes);

// A path in folder that names no file yet: "<stem><extension>", else
// "<stem>_2<extension>", "<stem>_3<extension>" and so on; empty when a thousand are taken.
std::filesystem::path UnusedPathIn(const std::filesystem::path& folder, const std::string& stem,
                                   const std::string& extension);
// The stems UnusedPathIn names name from with extension: "a" for "a.json"; "a_2" and "a"
// for "a_2.json"; none when name does not end in extension.
std::vector<std::string> StemsOfUnusedName(const std::string& name, const std::string& extension);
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
// left alone. Each removal is logged. The owner of a file calls this at start, before
// anything replaces the file.
void RemoveStaleTemporaryFilesOf(const std::filesystem::path& target);
// The same for the temporary names in folder of every file name isOwn answers true for
// (the files its owner writes there); no other entry of folder is touched, nor any of a
// folder that is a link.
void RemoveStaleTemporaryFilesIn(const std::filesystem::path& folder,
                                 const std::function<bool(const std::string& name)>& isOwn);

} // namespace Corran
