// Packs the framework's shader templates into its archive:
//
//     y3d-pack ARCHIVE ROOT FILE...
//
// Each FILE becomes the entry named by its path relative to ROOT ("/"-separated): a
// 64-byte resource header of a shader resource ("SHAD", version 0, little-endian)
// followed by the file's text and a NUL byte. The archive is written beside its
// target with the suffix ".tmp" and then moved into place.
#include "pack_archive.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

constexpr uint32_t kShaderType = 0x53484144; // "SHAD"
constexpr uint64_t kNoId = 0xDEADBEEFDEADBEEF;
constexpr size_t kHeaderSize = 64;

void PutLittleEndian(std::string& bytes, size_t offset, uint64_t value, size_t size) {
    for (size_t i = 0; i < size; i++) {
        bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

// Header: byte order 0, custom flag 0, type at 4, version at 8, id at 12, the rest 0.
std::string MakeEntry(const std::string& text) {
    std::string bytes(kHeaderSize, '\0');
    PutLittleEndian(bytes, 4, kShaderType, 4);
    PutLittleEndian(bytes, 8, 0, 4);
    PutLittleEndian(bytes, 12, kNoId, 8);
    bytes += text;
    bytes.push_back('\0');
    return bytes;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "y3d-pack: %s\n", message.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        return Fail("usage: y3d-pack ARCHIVE ROOT FILE...");
    }
    const std::filesystem::path root = argv[2];
    PackArchive archive(argv[1]);
    if (!archive.Open()) {
        return Fail(archive.Error());
    }
    for (int i = 3; i < argc; i++) {
        const std::filesystem::path file = argv[i];
        const std::string name = file.lexically_relative(root).generic_string();
        std::string text;
        if (name.empty() || name.starts_with("..") || !PackReadFile(file, text)) {
            return Fail("cannot pack " + file.string() + " below " + root.string());
        }
        if (!archive.Add(name, MakeEntry(text))) {
            return Fail(archive.Error());
        }
    }
    return archive.Finish() ? 0 : Fail(archive.Error());
}
