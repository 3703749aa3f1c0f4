/*
 * Answers flag, item and ability calls from maps in memory, where an entry never written reads as
 * 0, and forwards map, actor, cost and save reads to the services in use before. The constructor
 * puts the table kSimulated in place and the destructor puts the old one back. The table's
 * functions reach the copy through sOverlay, which must stay set as long as the table is in use.
 */
#include "port/Rando/Logic/RandoSimulatedGame.h"

#include "port/Enhancements/GameServices.h"

#include <cassert>

namespace {

constexpr int32_t kNormalForm = 1;
constexpr int32_t kNoteCounter = 12;

struct Overlay {
    const GameServices* live = nullptr;
    RandoSimulatedWrites writes;
};

Overlay* sOverlay = nullptr;

int32_t FlagGet(GameFlagKind kind, int32_t index) {
    const auto found = sOverlay->writes.flags.find({ kind, index });
    return found != sOverlay->writes.flags.end() ? found->second : 0;
}

void FlagSet(GameFlagKind kind, int32_t index, int32_t value) {
    sOverlay->writes.flags[{ kind, index }] = value != 0 ? 1 : 0;
}

int32_t ItemGet(int32_t item) {
    const auto found = sOverlay->writes.items.find(item);
    return found != sOverlay->writes.items.end() ? found->second : 0;
}

void ItemSet(int32_t item, int32_t value) {
    sOverlay->writes.items[item] = value;
}

void ItemFill(int32_t) {}

void AbilitySet(int32_t ability, int32_t learned) {
    sOverlay->writes.abilities[ability] = learned != 0 ? 1 : 0;
}

int32_t AbilityKnown(int32_t ability) {
    const auto found = sOverlay->writes.abilities.find(ability);
    return found != sOverlay->writes.abilities.end() ? found->second : 0;
}

// The entries are matched by position, so their order must follow the fields of GameServices.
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
    // A second overlay would take kSimulated for its live services, and a forwarded call such as
    // currentMap would then call itself without end.
    assert(sOverlay == nullptr);
    sOverlay = new Overlay { GameServices_Get(), {} };
    GameServices_Use(&kSimulated);
}

RandoSimulatedGame::~RandoSimulatedGame() {
    // The old services go back before the delete, because the functions in kSimulated read through
    // sOverlay.
    GameServices_Use(sOverlay->live);
    delete sOverlay;
    sOverlay = nullptr;
}

void RandoSimulatedGame::Clear() {
    sOverlay->writes = {};
}

const RandoSimulatedWrites& RandoSimulatedGame::Writes() const {
    // This is a reference to the maps in use, not a snapshot: copy it before further writes if
    // Restore is to get it later.
    return sOverlay->writes;
}

void RandoSimulatedGame::Restore(const RandoSimulatedWrites& writes) {
    sOverlay->writes = writes;
}
