#pragma once
// Whole files written by the extractor's text and modding output.
#include <filesystem>
#include <string>
#include <system_error>

namespace QZ64 {

// Writes bytes to path in binary, replacing the file. Failing to open, write or close
// throws std::ios_base::failure with the stream's error.
void WriteOutputFile(const std::filesystem::path& path, const std::string& bytes);

// Writes bytes to a new temporary file beside path (bytestream/TemporaryFile.h), forces it
// to the device and then renames it over path, so that an interrupted write leaves the
// earlier file whole. Failures throw std::filesystem::filesystem_error; the temporary
// file is removed.
void ReplaceOutputFile(const std::filesystem::path& path, const std::string& bytes);

// Creates the directories above path when they are missing.
void CreateParentDirectory(const std::filesystem::path& path);

} // namespace QZ64
