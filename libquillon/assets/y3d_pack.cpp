// Packs the framework's shader templates into its archive:
//
//     y3d-pack ARCHIVE ROOT FILE...
//
// Each FILE becomes the entry named by its path relative to ROOT ("/"-separated): a
// 64-byte resource header of a shader resource ("SHAD", version 0, little-endian)
// followed by the file's text and a NUL byte. The archive is written beside its
// target with the suffix ".tmp" and then moved into place.
#include <zip.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <list>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kShaderType = 0x53484144; // "SHAD"
constexpr uint64_t kNoId = 0xDEADBEEFDEADBEEF;
constexpr size_t kHeaderSize = 64;

void PutLittleEndian(std::vector<char>& bytes, size_t offset, uint64_t value, size_t size) {
    for (size_t i = 0; i < size; i++) {
        bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

// Header: byte order 0, custom flag 0, type at 4, version at 8, id at 12, the rest 0.
std::vector<char> MakeEntry(const std::string& text) {
    std::vector<char> bytes(kHeaderSize, 0);
    PutLittleEndian(bytes, 4, kShaderType, 4);
    PutLittleEndian(bytes, 8, 0, 4);
    PutLittleEndian(bytes, 12, kNoId, 8);
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.push_back('\0');
    return bytes;
}

bool ReadText(const std::filesystem::path& path, std::string& text) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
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
    const std::filesystem::path target = argv[1];
    const std::filesystem::path root = argv[2];
    const std::filesystem::path temporary = target.string() + ".tmp";

    int error = 0;
    zip_t* archive = zip_open(temporary.string().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr) {
        return Fail("cannot create " + temporary.string());
    }
    // libzip reads the entries' bytes when the archive is closed.
    std::list<std::vector<char>> entries;
    for (int i = 3; i < argc; i++) {
        const std::filesystem::path file = argv[i];
        const std::string name = file.lexically_relative(root).generic_string();
        std::string text;
        if (name.empty() || name.starts_with("..") || !ReadText(file, text)) {
            zip_discard(archive);
            return Fail("cannot pack " + file.string() + " below " + root.string());
        }
        const auto& bytes = entries.emplace_back(MakeEntry(text));
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        if (source == nullptr || zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
            const std::string message = zip_strerror(archive);
            zip_source_free(source);
            zip_discard(archive);
            return Fail("cannot add " + name + ": " + message);
        }
    }
    if (zip_close(archive) != 0) {
        const std::string message = zip_strerror(archive);
        zip_discard(archive);
        return Fail("cannot write " + temporary.string() + ": " + message);
    }
    std::error_code renameError;
    std::filesystem::rename(temporary, target, renameError);
    if (renameError) {
        return Fail("cannot move " + temporary.string() + " to " + target.string() + ": " + renameError.message());
    }
    return 0;
}
