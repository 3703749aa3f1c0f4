#pragma once
// Whole files written by the extractor's text and modding output.
#include <filesystem>
#include <string>
#include <system_error>

namespace QZ64 {

// Writes bytes to path in binary, replacing the file. Failing to open, write or close
// throws std::ios_base::failure with the stream's error.
void WriteOutputFile(const std::filesystem::path& path, const std::string& bytes);

// Forces the written bytes of the file at path to the storage device, so that a move
// over another file that follows never leaves it holding less after a power loss.
std::error_code SyncFileToDevice(const std::filesystem::path& path);
// Forces the entries of the folder holding path (a move into it) to the device; nothing
// to do on hosts whose moves write through.
std::error_code SyncFolderOf(const std::filesystem::path& path);

// Writes bytes to a temporary file beside path, forces it to the device and then renames
// it over path, so that an interrupted write leaves the earlier file whole. Failures throw
// std::ios_base::failure or std::filesystem::filesystem_error; the temporary file is
// removed.
void ReplaceOutputFile(const std::filesystem::path& path, const std::string& bytes);

// Creates the directories above path when they are missing.
void CreateParentDirectory(const std::filesystem::path& path);

} // namespace QZ64
