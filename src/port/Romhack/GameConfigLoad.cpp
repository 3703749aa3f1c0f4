// The load of the romhack configuration: the overlay's "assets/aGameConfig" entry,
// parsed by the extractor's reader and applied to the process's state, and the log
// line that names the romhack.
#include "port/Romhack/GameConfig.h"
#include "port/Romhack/GameConfigState.h"
#include "port/Romhack/KnownHacks.h"
#include "port/Romhack/OverlayArchive.h"
#include "port/Resource/ContextResources.h"

#include "corran/resource/File.h"
#include "corran/resource/archive/Archive.h"
#include "corran/resource/archive/ArchiveManager.h"
#include "corran/utils/LogText.h"
#include "factories/qz64/AssetNames.h"

#include <spdlog/spdlog.h>

#include <cstring>
#include <optional>

namespace {

constexpr const char* kConfigEntry = "assets/aGameConfig";
constexpr const char* kSetupMask = "assets/setup/*";
// Far above any configuration the extractor writes; a larger entry is refused before
// it is parsed.
constexpr size_t kMaxConfigBytes = 1u << 20;
// A map has a setup when the setup asset 0x71C + map exists.
constexpr uint32_t kSetupIdBase = 0x71C;

// Writes the high half of each byte first, so 0x3F becomes "3f" and 20 bytes become 40 digits. The
// letters are lower case, which matters because digests are matched exactly.
std::string Hex(const std::array<uint8_t, 20>& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (const uint8_t byte : bytes) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xF];
    }
    return text;
}

// The pointer may be into name itself, so it is good only while that string lives unchanged.
const char* NameOr(const std::string& name, const char* fallback) {
    return name.empty() ? fallback : name.c_str();
}

// Goes from the surest identification to the weakest and logs the first that fits. It reads the
// digests, the kind and the name, so GameConfig_Apply calls it after filling them in.
void LogIdentity(const GameConfigState& state) {
    // An empty digest means that the configuration declared no custom code; only the ROM name is
    // left to show.
    if (state.customCodeSha1Hex.empty()) {
        SPDLOG_INFO("[GameConfig] Loaded romhack: {}", Corran::EscapeForLog(NameOr(state.romName, "<unnamed>")));
        return;
    }
    if (const KnownHackEntry* row = KnownHacks_Find(state.customCodeSha1Hex.c_str())) {
        SPDLOG_INFO("[GameConfig] Loaded romhack: {}", row->name);
        if (!row->ported) {
            SPDLOG_WARN("[GameConfig] {} ships injected custom code that is not ported yet; scripted behavior "
                        "driven by it will be absent.",
                        row->name);
        }
        return;
    }
    // For this kind an unknown digest brings no warning. The name comes from the ROM hash, else
    // from the configuration's own ROM name.
    if (state.kind == 1) {
        const KnownHackEntry* byRom = KnownHacks_Find(state.romHashHex.c_str());
        SPDLOG_INFO("[GameConfig] Loaded romhack: {}",
                    byRom != nullptr ? byRom->name : Corran::EscapeForLog(NameOr(state.romName, "<unnamed>")));
        return;
    }
    SPDLOG_WARN("[GameConfig] Custom-code SHA1 {} is not identified! This romhack's scripted behavior will be "
                "absent until a port is added (ramBase=0x{:08X}).",
                state.customCodeSha1Hex, state.ramBase);
    SPDLOG_INFO("[GameConfig] Loaded romhack: unidentified custom-code");
}

// Entries are applied in order, so the last one for the same index or map wins. An index beyond
// its table is skipped without a log line, and slots that no entry names keep their -1 or null.
void ApplyTables(GameConfigState& state, const QZ64::GameConfigData& config) {
    for (const auto& constant : config.constants) {
        if (constant.index < state.constants.size()) {
            state.constants[constant.index] = constant.value;
        }
    }
    for (const auto& entry : config.worldByMap) {
        state.worldByMap[entry.map] = entry.world;
    }
    for (const auto& entry : config.musicByMap) {
        state.musicByMap[entry.map] = { entry.track, entry.alternate };
    }
    for (const auto& entry : config.skyboxByMap) {
        // Creates the map's sky on first use. The layers are split into three parallel arrays
        // because GameConfig_GetSkyboxForMap copies each of them out whole.
        GameConfigSky& sky = state.skyboxByMap[entry.map];
        for (size_t layer = 0; layer < entry.layers.size(); layer++) {
            sky.models[layer] = entry.layers[layer].model;
            sky.scales[layer] = entry.layers[layer].scale;
            sky.spins[layer] = entry.layers[layer].spin;
        }
    }
    for (const auto& entry : config.levelModelsByMap) {
        // The fields are given by position, so this line depends on the order in MapModelDesc. The
        // two empty braces zero the cube adjustments, which the copies below then fill.
        MapModelDesc row = { static_cast<int16_t>(entry.map), entry.opaque, entry.translucent, {}, {}, 0, entry.scale };
        std::memcpy(row.minAdjust, entry.cubeMin.data(), sizeof(row.minAdjust));
        std::memcpy(row.maxAdjust, entry.cubeMax.data(), sizeof(row.maxAdjust));
        state.levelModelsByMap[entry.map] = row;
    }
    for (const auto& door : config.noteDoors) {
        if (door.index < state.noteDoorCosts.size()) {
            state.noteDoorCosts[door.index] = door.cost;
        }
    }
    for (const auto& puzzle : config.plinketPuzzles) {
        // One check guards all three arrays, so they must keep the same length.
        if (puzzle.index < state.puzzleCosts.size()) {
            state.puzzleCosts[puzzle.index] = puzzle.cost;
            state.puzzleSizes[puzzle.index] = puzzle.size;
            state.puzzleFlags[puzzle.index] = puzzle.flag;
        }
    }
    for (const auto& title : config.pauseMenuTitles) {
        if (title.index < state.titles.size()) {
            // Room for the terminator: "ABC" takes 4 bytes. An empty title still gets a block, so
            // the getter answers an empty text for it and null only for a row without a title.
            auto copy = std::make_unique<char[]>(title.text.size() + 1);
            std::memcpy(copy.get(), title.text.c_str(), title.text.size() + 1);
            state.titles[title.index] = std::move(copy);
        }
    }
}

void ApplyWarps(GameConfigState& state, const QZ64::GameConfigData& config, const std::set<uint32_t>& setupIds) {
    for (const auto& warp : config.warps) {
        // The map sits above the low 8 bits: destination 0x0203 gives map 2, which is kept only if
        // setup id 0x71C + 2 = 0x71E exists. A dropped warp answers -1 later, as if it had never
        // been configured.
        const uint32_t map = warp.destination >> 8;
        if (setupIds.contains(kSetupIdBase + map)) {
            state.warps[warp.warp] = warp.destination;
        } else {
            SPDLOG_DEBUG("[GameConfig] WARP_DESTINATIONS entry {} targets map 0x{:02X}, which has no setup — "
                         "dropping override",
                         warp.warp, map);
        }
    }
}

// Lists the setups of all archives and not just the overlay's, so a warp may also lead to a map
// the overlay does not bring. If the listing fails the set is empty and ApplyWarps drops every
// override.
std::set<uint32_t> SetupIds(Corran::ArchiveManager& archives) {
    std::set<uint32_t> ids;
    const auto paths = archives.ListFiles(kSetupMask);
    if (paths == nullptr) {
        return ids;
    }
    for (const std::string& path : *paths) {
        if (const std::optional<uint32_t> id = QZ64::AssetNames::AssetIdOf(path)) {
            ids.insert(*id);
        }
    }
    return ids;
}

// The configuration of the romhack overlay loaded for this run: the entry of the
// newest archive file that holds one. The copies of a loose mod folder or a language
// pack are passed over with a warning, and the game beside them stays as it was. Null
// when no overlay holds the entry.
std::shared_ptr<Corran::File> OverlayConfigFile(Corran::ArchiveManager& archives) {
    const auto list = archives.GetArchives();
    // Walks the list from its end, where the newest archive stands, so the first file found wins.
    for (auto archive = list->rbegin(); archive != list->rend(); ++archive) {
        switch (OverlayArchive_Standing(**archive)) {
            case OverlayStanding::NoConfiguration:
                continue;
            case OverlayStanding::ModFolder:
                SPDLOG_WARN("[GameConfig] Ignoring the game configuration in the mod folder {}: a romhack plays only "
                            "from its overlay archive (a .v2k file below mods/)",
                            Corran::EscapeForLog((*archive)->GetPath()));
                continue;
            case OverlayStanding::LanguagePack:
                SPDLOG_WARN("[GameConfig] Ignoring the game configuration in the language pack {}: a romhack plays "
                            "only from its overlay archive (a .v2k file below mods/)",
                            Corran::EscapeForLog((*archive)->GetPath()));
                continue;
            case OverlayStanding::Overlay:
                // Leaves only the switch and goes on to the load below, while the continue of the
                // other cases moves to the next archive.
                break;
        }
        // An overlay that yields no file lets the search go on to older ones. Whether a returned
        // file is loaded and holds bytes is tested by LoadGameConfig.
        if (auto file = (*archive)->LoadFile(kConfigEntry)) {
            return file;
        }
    }
    return nullptr;
}

} // namespace

// -1 marks a value as not given, the same answer the getters have for the base game; a zero fill
// would read as a real cost or limit.
GameConfigState::GameConfigState() {
    constants.fill(-1);
    noteDoorCosts.fill(-1);
    puzzleCosts.fill(-1);
    puzzleSizes.fill(-1);
    puzzleFlags.fill(-1);
}

// Built on the first call and shared by the load, the getters and the setters. Only its
// construction is guarded against threads, not later reads and writes.
GameConfigState& GameConfig_State() {
    static GameConfigState state;
    return state;
}

// Adds to the state without clearing it, so it expects a fresh one; values from an earlier
// configuration would otherwise remain wherever the new one is silent.
void GameConfig_Apply(GameConfigState& state, const QZ64::GameConfigData& config,
                      const std::set<uint32_t>& setupIds) {
    state.romName = config.romName;
    state.active = true;
    ApplyTables(state, config);
    ApplyWarps(state, config, setupIds);
    // Without custom code the digest stays empty, which LogIdentity and
    // GameConfig_GetKnownHackName rely on to turn to other means.
    if (config.hasCustomCode) {
        state.ramBase = config.customCodeRamBase;
        state.customCodeSha1Hex = Hex(config.customCodeSha1);
    }
    state.kind = config.customCodeKind;
    if (config.hasRomHash) {
        state.romHashHex = Hex(config.romHash);
    }
    LogIdentity(state);
}

void LoadGameConfig(void) {
    GameConfigState& state = GameConfig_State();
    if (state.loadAttempted) {
        return;
    }
    // Set before any work, so a missing or damaged entry is tried and logged once and not again by
    // every getter. Only GameConfig_Reset allows another try.
    state.loadAttempted = true;
    const auto archives = ContextResources_Archives();
    const auto file = archives != nullptr ? OverlayConfigFile(*archives) : nullptr;
    // Returns without a log line, since having no overlay is the normal case of the base game;
    // active stays false.
    if (file == nullptr || !file->IsLoaded || file->Buffer == nullptr || file->Buffer->empty()) {
        return;
    }
    // The limit is 1048576 bytes, and an entry of exactly that size still passes.
    if (file->Buffer->size() > kMaxConfigBytes) {
        SPDLOG_WARN("[GameConfig] game config of {} bytes is larger than the {} bytes allowed", file->Buffer->size(),
                    kMaxConfigBytes);
        return;
    }
    const std::vector<uint8_t> blob(file->Buffer->begin(), file->Buffer->end());
    // Parsed into a local object first, so an entry that fails halfway leaves the shared state
    // untouched.
    QZ64::GameConfigData config;
    std::string error;
    if (!QZ64::ReadGameConfig(blob, config, error)) {
        SPDLOG_WARN("[GameConfig] {}", Corran::EscapeForLog(error));
        return;
    }
    // archives can't be null here, because file could only have come from it.
    GameConfig_Apply(state, config, SetupIds(*archives));
}

void GameConfig_Reset(void) {
    // Replaces the whole state, which also frees the titles, map rows and names: pointers that
    // getters handed out earlier must not be used afterwards.
    GameConfig_State() = GameConfigState();
}
