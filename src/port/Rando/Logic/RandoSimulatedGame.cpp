#include "port/Rando/Logic/RandoSimulatedGame.h"

#include "port/Enhancements/GameServices.h"

#include <cassert>
#include <map>
#include <utility>

namespace {

constexpr int32_t kNormalForm = 1;
constexpr int32_t kNoteCounter = 12;

struct Overlay {
    const GameServices* live = nullptr;
    std::map<std::pair<GameFlagKind, int32_t>, int32_t> flags;
    std::map<int32_t, int32_t> items;
    std::map<int32_t, int32_t> abilities;
};

Overlay* sOverlay = nullptr;

int32_t FlagGet(GameFlagKind kind, int32_t index) {
    const auto found = sOverlay->flags.find({ kind, index });
    return found != sOverlay->flags.end() ? found->second : 0;
}

void FlagSet(GameFlagKind kind, int32_t index, int32_t value) {
    sOverlay->flags[{ kind, index }] = value != 0 ? 1 : 0;
}

int32_t ItemGet(int32_t item) {
    const auto found = sOverlay->items.find(item);
    return found != sOverlay->items.end() ? found->second : 0;
}

void ItemSet(int32_t item, int32_t value) {
    sOverlay->items[item] = value;
}

void ItemFill(int32_t) {}

void AbilitySet(int32_t ability, int32_t learned) {
    sOverlay->abilities[ability] = learned != 0 ? 1 : 0;
}

int32_t AbilityKnown(int32_t ability) {
    const auto found = sOverlay->abilities.find(ability);
    return found != sOverlay->abilities.end() ? found->second : 0;
}

const GameServices kSimulated = {
    FlagGet,
    FlagSet,
    ItemGet,
    ItemSet,
    [] { return sOverlay->live->currentMap(); },
    [] { return sOverlay->live->gameMode(); },
    [](Vec3f* out) { sOverlay->live->playerPosition(out); },
    [](const Vec3f*) {},
    [] { return sOverlay->live->actorCount(); },
    [](int32_t slot) { return sOverlay->live->actorAt(slot); },
    AbilitySet,
    ItemFill,
    [](int32_t index) { return sOverlay->live->saveRecord(index); },
    AbilityKnown,
    [] { return kNormalForm; },
    [](int32_t kind) { return sOverlay->live->transformCost(kind); },
    [](int32_t picture) { return sOverlay->live->pictureCost(picture); },
    // A seed is played from a new file: no picture has a piece yet.
    [](int32_t) { return 0; },
    [] { return ItemGet(kNoteCounter); },
};

} // namespace

RandoSimulatedGame::RandoSimulatedGame() {
    assert(sOverlay == nullptr);
    sOverlay = new Overlay { GameServices_Get(), {}, {}, {} };
    GameServices_Use(&kSimulated);
}

RandoSimulatedGame::~RandoSimulatedGame() {
    GameServices_Use(sOverlay->live);
    delete sOverlay;
    sOverlay = nullptr;
}

void RandoSimulatedGame::Clear() {
    sOverlay->flags.clear();
    sOverlay->items.clear();
    sOverlay->abilities.clear();
}
