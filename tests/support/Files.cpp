/*
 * Writes and reads whole files through binary streams, replacing what a file held and making its
 * folders on the way.
 */
#include "support/Files.h"

#include <fstream>
#include <iterator>

namespace qztest {

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    // A bare name such as config.yml has no parent, so there is no folder to make.
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path());
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace qztest
