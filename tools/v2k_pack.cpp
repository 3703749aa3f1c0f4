// Packs files into a resource archive as they are, each under the entry name given:
//
//     v2k-pack ARCHIVE NAME=FILE...
//
// Entry names are "/"-separated paths inside the archive. The archive is written
// beside its target with the suffix ".tmp" and then moved into place.
#include "pack_archive.h"

#include <cstdio>
#include <string>
#include <utility>

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "v2k-pack: %s\n", message.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    constexpr const char* kUsage = "usage: v2k-pack ARCHIVE NAME=FILE...";
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::printf("%s\n", kUsage);
        return 0;
    }
    // An option is never taken for the archive's name ("./-name.v2k" names such a file).
    if (argc < 2 || argv[1][0] == '-') {
        return Fail(kUsage);
    }
    PackArchive archive(argv[1]);
    if (!archive.Open()) {
        return Fail(archive.Error());
    }
    for (int i = 2; i < argc; i++) {
        const std::string argument = argv[i];
        const size_t equals = argument.find('=');
        if (equals == 0 || equals == std::string::npos) {
            return Fail("not NAME=FILE: " + argument);
        }
        const std::string name = argument.substr(0, equals);
        const std::string file = argument.substr(equals + 1);
        std::string bytes;
        if (!PackReadFile(file, bytes)) {
            return Fail("cannot read " + file);
        }
        if (!archive.Add(name, std::move(bytes))) {
            return Fail(archive.Error());
        }
    }
    return archive.Finish() ? 0 : Fail(archive.Error());
}
