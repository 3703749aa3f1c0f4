// Packs files into a resource archive as they are, each under the entry name given:
//
//     v2k-pack ARCHIVE NAME=FILE...
//
// Entry names are "/"-separated paths inside the archive. The archive is written
// beside its target with the suffix ".tmp" and then moved into place.
#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <list>
#include <string>

namespace {

bool ReadBytes(const std::filesystem::path& path, std::string& bytes) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "v2k-pack: %s\n", message.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return Fail("usage: v2k-pack ARCHIVE NAME=FILE...");
    }
    const std::filesystem::path target = argv[1];
    const std::filesystem::path temporary = target.string() + ".tmp";

    int error = 0;
    zip_t* archive = zip_open(temporary.string().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr) {
        return Fail("cannot create " + temporary.string());
    }
    // libzip reads the entries' bytes when the archive is closed.
    std::list<std::string> entries;
    for (int i = 2; i < argc; i++) {
        const std::string argument = argv[i];
        const size_t equals = argument.find('=');
        if (equals == 0 || equals == std::string::npos) {
            zip_discard(archive);
            return Fail("not NAME=FILE: " + argument);
        }
        const std::string name = argument.substr(0, equals);
        const std::string file = argument.substr(equals + 1);
        std::string& bytes = entries.emplace_back();
        if (!ReadBytes(file, bytes)) {
            zip_discard(archive);
            return Fail("cannot read " + file);
        }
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
