#pragma once
// Whole-file helpers for fixtures: bytes in, bytes out, nothing translated.
#include <filesystem>
#include <string>

namespace qztest {

void WriteFile(const std::filesystem::path& path, const std::string& bytes);
// The file's bytes; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

} // namespace qztest
