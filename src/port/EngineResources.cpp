// The second start-up phase's extra archives (loose mod folders and language packs)
// and the resource types the port and the game read.
#include "Engine.h"

#include "GameVersion/BaseGameVersion.h"
#include "Resource/ContextResources.h"
#include "Resource/GameResourceFactories.h"
#include "Romhack/ModFiles.h"
#include "Romhack/ModLeftOut.h"
#include "Romhack/ModMenu.h"
#include "archive/ResourceHeader.h"
#include "corran/Context.h"
#include "corran/resource/ResourceLoader.h"
#include "corran/resource/ResourceManager.h"
#include "corran/resource/archive/ArchiveManager.h"
#include "corran/resource/archive/FolderArchive.h"
#include "corran/resource/archive/V2kArchive.h"
#include "corran/resource/factory/BlobFactory.h"
#include "corran/utils/LogText.h"
#include "corran/utils/ReadWatch.h"
#include "corran/utils/StopRequest.h"
#include "corran/utils/filesystemtools/Directory.h"
#include "yarro/resource/factory/DisplayListFactory.h"
#include "yarro/resource/factory/MatrixFactory.h"
#include "yarro/resource/factory/TextureFactory.h"
#include "yarro/resource/factory/VertexFactory.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Calls visit with each entry of a folder, nothing when it is no folder. An error while
// listing (an unreadable folder, an entry that vanished) ends the walk with the reason
// logged instead of throwing out of start-up; the program's stop ends it too.
template <typename Visit> void ForEachFolderEntry(const fs::path& directory, Visit visit) {
    std::error_code error;
    if (directory.empty() || !fs::is_directory(directory, error)) {
        return;
    }
    const fs::directory_iterator end;
    for (fs::directory_iterator entry(directory, error); !error && entry != end && !Corran::IsStopRequested();
         entry.increment(error)) {
        visit(*entry);
    }
    if (error) {
        SPDLOG_ERROR("Cannot read the folder {}: {}", Corran::EscapeForLog(directory.string()), error.message());
    }
}

// Mounts the ".v2k" files directly in directory as language packs of one kind, except
// those another port version extracted and links, which would mount whatever file
// they lead to (a line each). Each pack is opened once, taking its share of the
// archives' budget, and its port version read through it.
void MountLanguagePacks(const fs::path& directory, const std::string& kind) {
    const auto archives = ContextResources_Archives();
    if (archives == nullptr) {
        return;
    }
    ForEachFolderEntry(directory, [&](const fs::directory_entry& entry) {
        if (entry.path().extension().string() != ".v2k") {
            return;
        }
        const std::string path = entry.path().string();
        std::error_code error;
        if (entry.is_symlink(error)) {
            SPDLOG_WARN("Refusing {} language pack {}: it is a link", Corran::EscapeForLog(kind),
                        Corran::EscapeForLog(path));
            return;
        }
        if (!entry.is_regular_file(error)) {
            return;
        }
        SPDLOG_INFO("Loading {} language pack: {}", Corran::EscapeForLog(kind), Corran::EscapeForLog(path));
        auto pack = std::make_shared<Corran::V2kArchive>(path);
        pack->Load();
        if (!pack->IsLoaded()) {
            return;
        }
        if (BaseGameVersion_ReadPortVersion(*pack) == PORT_VERSION_OTHER) {
            SPDLOG_WARN("Refusing {} language pack extracted by another version of Quorvane: {}",
                        Corran::EscapeForLog(kind), Corran::EscapeForLog(path));
            ModMenu_RecordOutdatedLanguagePack(entry.path().filename().string());
            return;
        }
        archives->AddArchive(std::move(pack));
    });
}

// A user keeps a few dozen mods; each folder mounted is walked and indexed whole at
// start-up.
constexpr size_t kMaxLooseModFolders = 1024;

// Whether path, with every link resolved, lies below root (itself resolved).
bool ResolvesBelow(const fs::path& root, const fs::path& path) {
    std::error_code error;
    const fs::path base = fs::canonical(root, error);
    if (error) {
        return false;
    }
    const fs::path target = fs::canonical(path, error);
    if (error) {
        return false;
    }
    const auto [baseEnd, targetAt] = std::mismatch(base.begin(), base.end(), target.begin(), target.end());
    return baseEnd == base.end() && targetAt != target.end();
}

// Why a folder below mods/ may not be walked, empty when it may: a link to a folder,
// or one that resolves elsewhere, would hand the game whatever lies there.
std::string OwnFolderFault(const fs::path& modsPath, const fs::path& folder) {
    std::error_code error;
    if (fs::is_symlink(fs::symlink_status(folder, error))) {
        return "it is a link";
    }
    if (!ResolvesBelow(modsPath, folder)) {
        return "it resolves outside " + modsPath.string();
    }
    return {};
}

// A folder of mods/ is mounted only when it is one itself. A link to a file, or to
// nothing, is no folder: the mods' scan refuses it as a mod file.
bool IsOwnModFolder(const fs::path& modsPath, const fs::directory_entry& entry) {
    std::error_code error;
    if (!entry.is_directory(error)) {
        return false;
    }
    if (const std::string fault = OwnFolderFault(modsPath, entry.path()); !fault.empty()) {
        SPDLOG_WARN("Refusing mod folder {}: {}", Corran::EscapeForLog(entry.path().string()),
                    Corran::EscapeForLog(fault));
        return false;
    }
    return true;
}

// Mounts the folder, named name in mods/, as a folder archive whatever its name looks
// like, under the totals every archive shares; what is left out of it is told.
void MountLooseModFolder(Corran::ArchiveManager& archives, const fs::path& folder, const std::string& name) {
    auto archive = std::make_shared<Corran::FolderArchive>(folder.string());
    {
        const Corran::WatchedRead watched("the mod folder " + Corran::EscapeForLog(folder.string()));
        archive->Load();
    }
    if (Corran::IsStopRequested()) {
        return;
    }
    // A folder refused as it loaded has had its line.
    if (!archive->IsLoaded()) {
        ModLeftOut_LooseFolderRefused(name, "it could not be mounted (logs/Quorvane.log says why)");
        return;
    }
    if (archive->IsListingCut()) {
        ModLeftOut_LooseFolderCut(name, Directory::kMaxEntries);
    }
    archives.AddArchive(std::move(archive));
}

// Mounts the language packs of directory when it is a folder of mods/ itself; a
// missing one holds none.
void MountOwnLanguagePacks(const fs::path& mods, const fs::path& directory, const std::string& kind) {
    std::error_code error;
    if (!fs::exists(fs::symlink_status(directory, error))) {
        return;
    }
    if (const std::string fault = OwnFolderFault(mods, directory); !fault.empty()) {
        SPDLOG_WARN("Refusing language pack folder {}: {}", Corran::EscapeForLog(directory.string()),
                    Corran::EscapeForLog(fault));
        return;
    }
    MountLanguagePacks(directory, kind);
}

} // namespace

void GameEngine::LoadLooseModDirectories(const std::string& modsPath) {
    const auto archives = ContextResources_Archives();
    size_t mounted = 0;
    bool full = false;
    ForEachFolderEntry(modsPath, [&](const fs::directory_entry& entry) {
        if (full || !IsOwnModFolder(modsPath, entry)) {
            return;
        }
        const std::string name = reinterpret_cast<const char*>(entry.path().filename().u8string().c_str());
        if (ModFiles_IsReservedFolder(name) || ModMenu_IsRomhackOverlay(name)) {
            return;
        }
        if (mounted == kMaxLooseModFolders) {
            full = true;
            SPDLOG_ERROR("Refusing the loose mod folders of {} from {} on: {} are the most mounted",
                         Corran::EscapeForLog(modsPath), Corran::EscapeForLog(entry.path().string()),
                         kMaxLooseModFolders);
            ModLeftOut_LooseFoldersCapped(name, kMaxLooseModFolders);
            return;
        }
        mounted++;
        SPDLOG_INFO("Found mod directory: {}", Corran::EscapeForLog(entry.path().string()));
        if (archives != nullptr) {
            MountLooseModFolder(*archives, entry.path(), name);
        }
    });
}

void GameEngine::LoadLanguagePacks() {
    const fs::path mods = ModFiles_ModsFolder();
    if (mods.empty()) {
        return;
    }
    const fs::path directory = mods / "~lang";
    MountOwnLanguagePacks(mods, directory, "base");
    const std::string romhack = ModMenu_GetActiveRomhackName();
    if (!romhack.empty()) {
        MountOwnLanguagePacks(mods, directory / romhack, romhack);
    }
}

void GameEngine::RegisterResourceFactories(std::shared_ptr<Corran::ResourceLoader> loader) {
    if (loader == nullptr) {
        return;
    }
    using Corran::ResourceFormat;
    using QZ64::FourCC;
    const auto add = [&loader](std::shared_ptr<Corran::ResourceFactory> factory, ResourceFormat format,
                               const char* typeName, Corran::ResourceType type, int32_t version) {
        loader->RegisterResourceFactory(std::move(factory), format, typeName, type, version);
    };
    add(std::make_shared<Factories::ResourceFactoryBinarySpriteV0>(), ResourceFormat::Binary, "Sprite", FourCC("QZSP"),
        0);
    add(std::make_shared<Factories::ResourceFactoryBinaryModelV0>(), ResourceFormat::Binary, "Model", FourCC("QZMO"),
        0);
    add(std::make_shared<Factories::ResourceFactoryBinaryQZAnimationV0>(), ResourceFormat::Binary, "QZAnimation",
        FourCC("QZAN"), 0);
    add(std::make_shared<Factories::ResourceFactoryBinaryQZDialogV0>(), ResourceFormat::Binary, "QZDialog",
        FourCC("QZDL"), 0);
    add(std::make_shared<Factories::ResourceFactoryBinaryQZQuizQuestionV0>(), ResourceFormat::Binary, "QZQuizQuestion",
        FourCC("QZQQ"), 0);
    add(std::make_shared<Factories::ResourceFactoryBinaryQZJelvyQuestionV0>(), ResourceFormat::Binary,
        "QZJelvyQuestion", FourCC("QZJQ"), 0);
    add(std::make_shared<Factories::ResourceFactoryBinaryQZDemoInputV0>(), ResourceFormat::Binary, "QZDemoInput",
        FourCC("QZDI"), 0);
    add(std::make_shared<Factories::ResourceFactoryBinaryQZMapV0>(), ResourceFormat::Binary, "QZMap", FourCC("QZMP"),
        0);
    add(std::make_shared<Factories::ResourceFactoryBinaryQZSoundV0>(), ResourceFormat::Binary, "QZSound",
        FourCC("QZSN"), 0);
    add(std::make_shared<Factories::ResourceFactoryBinaryQZSoundBankV0>(), ResourceFormat::Binary, "QZSoundBank",
        FourCC("QZSB"), 0);
    add(std::make_shared<Factories::ResourceFactoryBinaryQZMusicV0>(), ResourceFormat::Binary, "QZMusic",
        FourCC("QZMU"), 0);
    add(std::make_shared<Yarro::ResourceFactoryBinaryTextureV0>(), ResourceFormat::Binary, "Texture", FourCC("OTEX"),
        0);
    add(std::make_shared<Yarro::ResourceFactoryBinaryTextureV1>(), ResourceFormat::Binary, "Texture", FourCC("OTEX"),
        1);
    add(std::make_shared<Yarro::ResourceFactoryBinaryVertexV0>(), ResourceFormat::Binary, "Vertex", FourCC("OVTX"), 0);
    add(std::make_shared<Yarro::ResourceFactoryXMLVertexV0>(), ResourceFormat::XML, "Vertex", FourCC("OVTX"), 0);
    add(std::make_shared<Yarro::ResourceFactoryBinaryDisplayListV0>(), ResourceFormat::Binary, "DisplayList",
        FourCC("ODLT"), 0);
    add(std::make_shared<Yarro::ResourceFactoryXMLDisplayListV0>(), ResourceFormat::XML, "DisplayList", FourCC("ODLT"),
        0);
    add(std::make_shared<Yarro::ResourceFactoryBinaryMatrixV0>(), ResourceFormat::Binary, "Matrix", FourCC("OMTX"), 0);
    add(std::make_shared<Corran::ResourceFactoryBinaryBlobV0>(), ResourceFormat::Binary, "Blob", FourCC("OBLB"), 0);
}
