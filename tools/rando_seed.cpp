// rando-seed --seed TEXT [--dir DIR]
// rando-seed --help
//
// Generates a randomizer seed for a fresh file, as a new file started with manual seed
// input does: glitchless logic, every shuffle on, no loadout. The fresh file is a
// stand-in game (nothing learned, nothing collected, the game's own shaman and picture
// costs). Writes the spoiler file "randomizer/<seed id>.json" under DIR (created when
// missing; default the working directory, which also receives the settings file) and prints the generation
// status, the seed id, the totals and the file written. Exits 0 after a written seed or
// --help, 1 when the seed cannot be placed or written, 2 on bad arguments.
#include "port/Enhancements/GameServices.h"
#include "port/Rando/Logic/RandoGenerate.h"
#include "port/Rando/Logic/RandoGenerationStatus.h"
#include "port/Rando/RandoLoadout.h"
#include "port/Rando/RandoLogicRules.h"
#include "port/Rando/RandoOptions.h"
#include "port/Rando/RandoRecord.h"
#include "port/Rando/RandoRegion.h"
#include "port/Rando/RandoSeedDataPanel.h"
#include "port/Rando/RandoSpoiler.h"
#include "port/Rando/RandoState.h"

#include "corran/Context.h"
#include "libquillon/bridge/consolevariablebridge.h"

#include <spdlog/spdlog.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr size_t kMaxSeedText = 256;

// A fresh file: plain values, the game's own cost tables.
struct FreshGame {
    std::map<std::pair<int32_t, int32_t>, int32_t> flags;
    std::map<int32_t, int32_t> items;
    std::map<int32_t, int32_t> abilities;
    std::unique_ptr<SaveBuffer> record = std::make_unique<SaveBuffer>();
};

FreshGame sGame;

const std::map<int32_t, int32_t> kTransformCosts { { 2, 5 }, { 3, 20 }, { 4, 15 }, { 5, 10 }, { 6, 25 } };
const std::map<int32_t, int32_t> kPictureCosts { { 0, 1 }, { 1, 2 },  { 2, 5 },  { 3, 7 },  { 4, 8 }, { 5, 9 },
                                                 { 6, 10 }, { 7, 12 }, { 8, 15 }, { 9, 25 }, { 10, 4 } };

int32_t Lookup(const std::map<int32_t, int32_t>& table, int32_t key) {
    const auto found = table.find(key);
    return found != table.end() ? found->second : 0;
}

const GameServices kFreshGame = {
    [](GameFlagKind kind, int32_t index) {
        const auto found = sGame.flags.find({ kind, index });
        return found != sGame.flags.end() ? found->second : 0;
    },
    [](GameFlagKind kind, int32_t index, int32_t value) { sGame.flags[{ kind, index }] = value; },
    [](int32_t item) { return Lookup(sGame.items, item); },
    [](int32_t item, int32_t value) { sGame.items[item] = value; },
    [] { return 0; },
    [] { return 3; },
    [](Vec3f* out) { *out = {}; },
    [](const Vec3f*) {},
    [] { return 0; },
    [](int32_t) -> ActorRecord* { return nullptr; },
    [](int32_t ability, int32_t learned) { sGame.abilities[ability] = learned != 0 ? 1 : 0; },
    [](int32_t) {},
    [](int32_t index) -> SaveBuffer* { return index == 0 ? sGame.record.get() : nullptr; },
    [](int32_t ability) { return Lookup(sGame.abilities, ability); },
    [] { return 1; },
    [](int32_t kind) { return Lookup(kTransformCosts, kind); },
    [](int32_t picture) { return Lookup(kPictureCosts, picture); },
    // No piece is placed on any picture.
    [](int32_t) { return 0; },
    [] { return 0; },
};

int Usage(FILE* out, int code) {
    std::fputs("usage: rando-seed --seed TEXT [--dir DIR]\n"
               "  Generates a glitchless seed with every shuffle on for a fresh file and\n"
               "  writes its spoiler file to DIR/randomizer/ (DIR defaults to the working\n"
               "  directory).\n",
               out);
    return code;
}

void ChooseSettings(const std::string& seed) {
    CVarSetInteger("gRandoSettings.ManualInput", 1);
    CVarSetString("gRandoSettings.InputSeed", seed.c_str());
    for (const RandoOption& option : Rando_OptionTable()) {
        CVarSetInteger(option.cvar, option.id >= RO_SHUFFLE_EMPTY_HONEYCOMBS ? 1 : 0);
    }
}

int Generate(const std::string& seed) {
    ChooseSettings(seed);
    for (const RandoWorldUnit& unit : Rando_WorldUnits()) {
        unit.build();
    }
    GameServices_Use(&kFreshGame);
    Rando_SetCurrentSlot(0);
    RandoLogic_SetGeneratingSeed(true);
    Rando_ResetSlotRecord(sGame.record.get());
    const bool placed = Rando::Logic::GenerateShufflePool(sGame.record.get());
    const RandoSeedDataView view = Rando_SeedDataView();
    std::printf("%s\nSeed ID: %i\nTotal Checks: %s\nTotal Items: %s\n", view.status.c_str(), view.seedId,
                view.checks.c_str(), view.items.c_str());
    std::string written;
    if (placed) {
        Rando_ApplyLoadout();
        Rando_SetStartFlags();
        const std::string name = Rando_SpoilerFileName(RandoRecord_GetSeedId(*sGame.record));
        written = Rando_SaveSpoilerFile(name, Rando_WriteSpoilerJson(nlohmann::ordered_json::object()));
    }
    RandoLogic_SetGeneratingSeed(false);
    Rando_SetCurrentSlot(-1);
    GameServices_Use(nullptr);
    if (!placed) {
        std::fputs("rando-seed: couldn't place every item\n", stderr);
        return 1;
    }
    if (written.empty()) {
        std::fputs("rando-seed: the spoiler file could not be written\n", stderr);
        return 1;
    }
    std::printf("Spoiler: randomizer/%s\n", written.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::string seed;
    std::string dir;
    bool haveSeed = false;
    for (int i = 1; i < argc; i++) {
        const std::string arg = argv[i];
        if (arg == "--help") {
            return Usage(stdout, 0);
        }
        if ((arg == "--seed" || arg == "--dir") && i + 1 < argc) {
            (arg == "--seed" ? seed : dir) = argv[++i];
            haveSeed = haveSeed || arg == "--seed";
            continue;
        }
        std::fprintf(stderr, "rando-seed: unexpected argument \"%s\"\n", arg.c_str());
        return Usage(stderr, 2);
    }
    if (!haveSeed || seed.empty() || seed.size() > kMaxSeedText) {
        std::fprintf(stderr, "rando-seed: --seed needs a text of 1 to %zu bytes\n", kMaxSeedText);
        return Usage(stderr, 2);
    }
    if (!dir.empty()) {
        std::error_code error;
        std::filesystem::create_directories(dir, error);
        if (!error) {
            std::filesystem::current_path(dir, error);
        }
        if (error) {
            std::fprintf(stderr, "rando-seed: cannot use %s: %s\n", dir.c_str(), error.message().c_str());
            return 2;
        }
    }
    spdlog::set_level(spdlog::level::err);
    auto context = Corran::Context::CreateUninitializedInstance("Quorvane", "qz", "quorvane.cfg.json");
    context->InitConfiguration();
    context->InitConsoleVariables();
    const int code = Generate(seed);
    Corran::Context::DestroyInstance();
    return code;
}
