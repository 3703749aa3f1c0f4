// Folder archives: each input line is an entry path, read and then written in a
// folder that holds a file, a link inside and links leading outside.
#include "FuzzSupport.h"

#include "corran/resource/archive/FolderArchive.h"

#include <sstream>

namespace {

void MakeFolder() {
    namespace fs = std::filesystem;
    fs::remove_all("mod");
    fs::remove_all("outside");
    fs::create_directories("mod/sub");
    fs::create_directories("outside");
    qzfuzz::WriteBytes("outside/secret", reinterpret_cast<const uint8_t*>("s"), 1);
    qzfuzz::WriteBytes("mod/sub/file", reinterpret_cast<const uint8_t*>("f"), 1);
    fs::create_symlink("file", "mod/sub/alias");
    fs::create_symlink(fs::absolute("outside/secret"), "mod/leak");
    fs::create_directory_symlink(fs::absolute("outside"), "mod/away");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qzfuzz::ScratchDir();
    MakeFolder();
    auto archive = std::make_shared<Corran::FolderArchive>("mod");
    archive->Load();
    std::istringstream lines(qzfuzz::Text(data, size));
    std::string path;
    for (int count = 0; count < 16 && std::getline(lines, path); count++) {
        archive->LoadFile(path);
        archive->WriteFile(path, { 'w' });
    }
    // Nothing outside the folder may change.
    std::ifstream secret("outside/secret");
    size_t outsideEntries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("outside")) {
        outsideEntries++;
    }
    if (secret.get() != 's' || outsideEntries != 1) {
        __builtin_trap();
    }
    return 0;
}
