#pragma once
// Whole files written by the extractor's text and modding output.
#include <filesystem>
#include <string>

namespace QZ64 {

// Writes bytes to path in binary, replacing the file. Failing to open, write or close
// throws std::ios_base::failure with the stream's error.
void WriteOutputFile(const std::filesystem::path& path, const std::string& bytes);

// Creates the directories above path when they are missing.
void CreateParentDirectory(const std::filesystem::path& path);

} // namespace QZ64
