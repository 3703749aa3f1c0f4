// The mods folder as a user may leave it: the input builds a small tree of folders,
// files, archives and links (to a folder of the tree, to a folder outside it, to a
// file outside it, to nowhere), optionally with "mods" itself a link to the tree. The
// mods are then scanned and loaded, the loose mod folders and the language packs
// mounted as at start-up, and the entries of every mounted archive read.
// fuzz-links: qzgame quillon_bridge
#include "FuzzSupport.h"
#include "GameFuzzing.h"

#include "Engine.h"
#include "Romhack/ModManagerState.h"
#include "Romhack/ModMenu.h"
#include "corran/Context.h"
#include "corran/resource/ResourceManager.h"
#include "corran/resource/archive/Archive.h"
#include "corran/resource/archive/ArchiveManager.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr size_t kMaxNodes = 24;
constexpr size_t kMaxNameBytes = 16;
constexpr size_t kMaxFileBytes = 64;
constexpr size_t kMaxEntriesRead = 64;
constexpr uint8_t kModsIsLink = 1;
// Names the walk treats apart, picked by the name bytes 0 to 4.
constexpr std::array<const char*, 5> kKnownNames = { "~lang", "~romhacks", "~shared", "hack", "pack.v2k" };

enum class NodeKind : uint8_t { Folder, File, LinkInside, LinkOutside, LinkNowhere, LinkToFileOutside };
constexpr uint8_t kNodeKinds = 6;

// A name from the input, or one of the known names; never empty, "." or "..", and
// free of separators.
std::string TakeName(qzfuzz::FuzzInput& in) {
    const uint8_t choice = in.Take<uint8_t>();
    if (choice < kKnownNames.size()) {
        return kKnownNames[choice];
    }
    std::string name(std::min<size_t>(choice % kMaxNameBytes + 1, in.Left()), '\0');
    in.Fill(name.data(), name.size());
    std::replace(name.begin(), name.end(), '/', '_');
    std::replace(name.begin(), name.end(), '\0', '_');
    return name.empty() || name == "." || name == ".." ? "_" : name;
}

// Builds the tree in "tree"; "mods" is the tree or a link to it.
void BuildTree(qzfuzz::FuzzInput& in) {
    fs::remove_all("mods");
    fs::remove_all("tree");
    fs::remove_all("outside");
    qzfuzz::WriteBytes("outside/sub/entry", reinterpret_cast<const uint8_t*>("o"), 1);
    std::error_code error;
    const bool modsIsLink = (in.Take<uint8_t>() & kModsIsLink) != 0;
    fs::create_directories(modsIsLink ? "tree" : "mods");
    if (modsIsLink) {
        fs::create_directory_symlink(fs::absolute("tree"), "mods", error);
    }
    std::vector<fs::path> folders = { fs::absolute(modsIsLink ? "tree" : "mods") };
    for (size_t node = 0; node < kMaxNodes && in.Left() > 0; node++) {
        const auto kind = static_cast<NodeKind>(in.Take<uint8_t>() % kNodeKinds);
        const fs::path parent = folders[in.Take<uint8_t>() % folders.size()];
        const fs::path path = parent / TakeName(in);
        switch (kind) {
            case NodeKind::Folder:
                if (fs::create_directories(path, error)) {
                    folders.push_back(path);
                }
                break;
            case NodeKind::File: {
                std::string bytes(std::min<size_t>(in.Take<uint8_t>() % (kMaxFileBytes + 1), in.Left()), '\0');
                in.Fill(bytes.data(), bytes.size());
                qzfuzz::WriteBytes(path, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
                break;
            }
            case NodeKind::LinkInside:
                fs::create_directory_symlink(folders[in.Take<uint8_t>() % folders.size()], path, error);
                break;
            case NodeKind::LinkOutside:
                fs::create_directory_symlink(fs::absolute("outside"), path, error);
                break;
            case NodeKind::LinkNowhere:
                fs::create_symlink("nowhere", path, error);
                break;
            case NodeKind::LinkToFileOutside:
                fs::create_symlink(fs::absolute("outside/sub/entry"), path, error);
                break;
        }
    }
}

// Whether path, with every link resolved, is the folder "outside" or lies below it.
bool ResolvesOutside(const std::string& path) {
    std::error_code error;
    const fs::path outside = fs::canonical("outside", error);
    const fs::path target = fs::weakly_canonical(path, error);
    const auto [outsideEnd, targetAt] = std::mismatch(outside.begin(), outside.end(), target.begin(), target.end());
    return !error && outsideEnd == outside.end();
}

// Reads the mounted archives' entries; no archive may be a folder outside the tree.
void ReadMountedArchives(Corran::ArchiveManager& archives) {
    size_t read = 0;
    const auto mounted = archives.GetArchives();
    for (const auto& archive : *mounted) {
        if (ResolvesOutside(archive->GetPath())) {
            __builtin_trap();
        }
        for (const auto& [hash, path] : *archive->GetFileTable()) {
            if (read++ < kMaxEntriesRead) {
                archive->LoadFile(path);
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qzfuzz::ScratchDir();
    qzfuzz::FuzzInput in(data, size);
    BuildTree(in);
    auto context = Corran::Context::CreateUninitializedInstance("Quorvane", "qz", "quorvane.cfg.json");
    context->InitConfiguration();
    context->InitConsoleVariables();
    context->InitResourceManager({ "no-base-archive" }, {}, 1, true);
    UpdateModFiles(true, false);
    GameEngine::LoadLooseModDirectories("mods");
    GameEngine::LoadLanguagePacks();
    ReadMountedArchives(*context->GetResourceManager()->GetArchiveManager());
    ModManager_Reset();
    Corran::Context::DestroyInstance();
    // Nothing outside the tree may change.
    std::ifstream outside("outside/sub/entry");
    if (outside.get() != 'o') {
        __builtin_trap();
    }
    return 0;
}
