/*
 * Gives a new randomizer file its starting abilities and items, and picks the junk objects that
 * may be spawned, all according to the settings. The three tables tie each id to its setting and
 * are also handed out for reading. Rando_ApplyLoadout writes through the game services, while the
 * junk functions share one list that is rebuilt from the settings under a mutex. Each pick
 * rebuilds that list first, so it follows the current settings even if nobody called
 * Rando_RebuildJunkList.
 */
#include "port/Rando/RandoLoadout.h"

#include "port/Enhancements/GameServices.h"
#include "port/Rando/RandoOptions.h"

#include "libquillon/bridge/consolevariablebridge.h"

#include <mutex>
#include <random>

namespace {

// The ids are the ability numbers handed to abilitySet, the same ones the lessons use.
constexpr RandoLoadoutEntry kAbilities[] = {
    { 0, "Beak Barge", "gRandoSettings.Loadout.Abilities.BeakBarge" },
    { 1, "Beak Bomb", "gRandoSettings.Loadout.Abilities.BeakBomb" },
    { 2, "Beak Buster", "gRandoSettings.Loadout.Abilities.BeakBuster" },
    { 3, "Camera Control", "gRandoSettings.Loadout.Abilities.CameraControl" },
    { 4, "Claw Swipe", "gRandoSettings.Loadout.Abilities.ClawSwipe" },
    { 5, "Climb", "gRandoSettings.Loadout.Abilities.Climb" },
    { 6, "Eggs", "gRandoSettings.Loadout.Abilities.Eggs" },
    { 7, "Feathery Flap", "gRandoSettings.Loadout.Abilities.FeatheryFlap" },
    { 8, "Flap Flip", "gRandoSettings.Loadout.Abilities.FlapFlip" },
    { 9, "Flight", "gRandoSettings.Loadout.Abilities.Flight" },
    { 10, "Jump Higher", "gRandoSettings.Loadout.Abilities.JumpHigher" },
    { 11, "Rat-a-tat Rap", "gRandoSettings.Loadout.Abilities.RatatatRap" },
    { 12, "Roll", "gRandoSettings.Loadout.Abilities.Roll" },
    { 13, "Shock Jump", "gRandoSettings.Loadout.Abilities.ShockJump" },
    { 14, "Wading Boots", "gRandoSettings.Loadout.Abilities.WadingBoots" },
    { 15, "Dive", "gRandoSettings.Loadout.Abilities.Dive" },
    { 16, "Talon Trot", "gRandoSettings.Loadout.Abilities.TalonTrot" },
    { 17, "Turbo Talon", "gRandoSettings.Loadout.Abilities.TurboTalon" },
    { 18, "Shimmerguard", "gRandoSettings.Loadout.Abilities.Shimmerguard" },
    { 19, "First Note Door", "gRandoSettings.Loadout.Abilities.NoteDoor" },
};

constexpr RandoLoadoutEntry kItems[] = {
    { 13, "Blue Eggs", "gRandoSettings.Loadout.Items.BlueEggs" },
    { 15, "Red Feathers", "gRandoSettings.Loadout.Items.RedFeathers" },
    { 16, "Gold Feathers", "gRandoSettings.Loadout.Items.GoldFeathers" },
};

// The first field is what a pick returns, so these are object ids, unlike the item ids in kItems.
constexpr RandoJunkItem kJunk[] = {
    { kRandoJunkHealthRefill, "gRandoSettings.Junk.HealthRefill" },
    { 82, "gRandoSettings.Junk.BlueEggs" },
    { 297, "gRandoSettings.Junk.RedFeathers" },
    { 880, "gRandoSettings.Junk.GoldFeathers" },
};

// Abilities every randomizer file has: jump higher and the first note door.
constexpr int32_t kAlwaysJumpHigher = 10;
constexpr int32_t kAlwaysNoteDoor = 19;

// The list is rebuilt by the settings menu on the main thread and by picks on the game
// thread.
std::mutex sJunkMutex;
// Read or changed only with sJunkMutex held.
std::vector<int32_t> sJunkList;

// The caller has to hold sJunkMutex already; std::mutex is not recursive, so locking it again here
// would be an error.
void RebuildLocked() {
    sJunkList.clear();
    // With the option off the list stays empty, which a pick reports as kRandoNoJunk.
    if (Rando_GetOptionCVar(RO_SPAWN_JUNK) == 0) {
        return;
    }
    for (const RandoJunkItem& junk : kJunk) {
        if (CVarGetInteger(junk.cvar, 0) != 0) {
            sJunkList.push_back(junk.objectId);
        }
    }
    // With the option on but no kind ticked, the health refill stands in, so the list is empty
    // only when the option is off.
    if (sJunkList.empty()) {
        sJunkList.push_back(kRandoJunkHealthRefill);
    }
}

std::minstd_rand& JunkRandom() {
    // Seeded once, on first use. The engine's state changes with each draw and has no lock of its
    // own, so it is used only while sJunkMutex is held.
    static std::minstd_rand random { std::random_device {}() };
    return random;
}

} // namespace

std::span<const RandoLoadoutEntry> Rando_LoadoutAbilities(void) {
    return kAbilities;
}

std::span<const RandoLoadoutEntry> Rando_LoadoutItems(void) {
    return kItems;
}

std::span<const RandoJunkItem> Rando_JunkItems(void) {
    return kJunk;
}

void Rando_ApplyLoadout(void) {
    const GameServices* game = GameServices_Get();
    for (const RandoLoadoutEntry& ability : kAbilities) {
        // The two fixed abilities are granted whatever their settings say; the others need their
        // box ticked. Unticked abilities are left as they are, not cleared.
        if (ability.id == kAlwaysJumpHigher || ability.id == kAlwaysNoteDoor || CVarGetInteger(ability.cvar, 0) != 0) {
            game->abilitySet(ability.id, 1);
        }
    }
    for (const RandoLoadoutEntry& item : kItems) {
        if (CVarGetInteger(item.cvar, 0) != 0) {
            game->itemFill(item.id);
        }
    }
}

void Rando_RebuildJunkList(void) {
    std::lock_guard lock(sJunkMutex);
    RebuildLocked();
}

std::vector<int32_t> Rando_JunkList(void) {
    std::lock_guard lock(sJunkMutex);
    // Returns a copy, made before the lock is released, so the caller can walk it while another
    // thread rebuilds the list.
    return sJunkList;
}

int32_t Rando_PickJunkItem(void) {
    // Leaves early without taking the lock or rebuilding the list when junk is off.
    if (Rando_GetOptionCVar(RO_SPAWN_JUNK) != 1) {
        return kRandoNoJunk;
    }
    std::lock_guard lock(sJunkMutex);
    // Rebuilding and picking happen under one lock, so the list cannot change between the size and
    // the index taken from it.
    RebuildLocked();
    // The option may have been switched off since it was read.
    if (sJunkList.empty()) {
        return kRandoNoJunk;
    }
    // The remainder turns a draw into an index: with three kinds listed, a draw of 7 gives 7 % 3 =
    // 1, the second entry. The list must not be empty here, as the remainder by zero is undefined.
    return sJunkList[JunkRandom()() % sJunkList.size()];
}
