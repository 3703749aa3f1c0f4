#pragma once
// Whole files written by the extractor's text and modding output.
#include <filesystem>
#include <string>
#include <system_error>

namespace QZ64 {

// Writes bytes to path in binary, replacing the file. Failing to open, write or close
// throws std::ios_base::failure with the stream's error.
void WriteOutputFile(const std::filesystem::path& path, const std::string& bytes);

// Replaces path with bytes through the byte layer's replacement (bytestream/ReplaceFile.h),
// so that an interrupted write leaves the earlier file whole. Failures throw
// std::filesystem::filesystem_error; the temporary file is removed.
void ReplaceOutputFile(const std::filesystem::path& path, const std::string& bytes);

// Removes what a killed run left at the temporary names of path (never a folder, never
// opened), each logged; what a replacement of path writes may then take the first.
void RemoveLeftOutputFiles(const std::filesystem::path& path);

// Creates the directories above path when they are missing.
void CreateParentDirectory(const std::filesystem::path& path);

} // namespace QZ64
