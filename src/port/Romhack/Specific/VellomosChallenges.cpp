// VellomosChallenges: its own transitions around the hub map 108, a piece moved to
// level 10, kept location music and the answers to the game's questions.
#include "port/Enhancements/Cutscenes/CutsceneSkips.h"
#include "port/Romhack/HackRegistrations.h"
#include "port/Romhack/HackShared.h"
#include "port/Romhack/Shared/HackListen.h"

#include <iterator>

namespace {

// Registration hands fixed tables to the shared romhack helpers and then listens for the game's
// behaviour questions. OnBehaviour picks its answer by behaviour id, writing either the event's
// result or a value behind an extra pointer. A question that matches neither an id nor its
// argument test keeps the result it came with.
constexpr int32_t kHookWorldReset = 85;
constexpr int32_t kHookLastPiece = 119;
constexpr int32_t kHookHoneycombCounts = 99;
constexpr int32_t kHookItemReset = 122;
constexpr int32_t kHubMap = 108;
constexpr int32_t kOneHoneycombLevel = 6;
constexpr int32_t kCountedHoneycomb = 3;

// Maps 2, 7, 13, 27, 39 and 49 each have two rows, one after 108 and one before it, so a change to
// one direction leaves the other as it was.
const HackTransitionRule kTransitions[] = {
    { 108, 2, 4, 9 },    { 108, 7, 4, 9 },    { 108, 13, 4, 9 },   { 108, 27, 4, 9 },
    { 108, 39, 4, 9 },   { 108, 49, 4, 9 },   { 2, 108, 13, 14 },  { 7, 108, 13, 14 },
    { 13, 108, 13, 14 }, { 27, 108, 13, 14 }, { 39, 108, 13, 14 }, { 49, 108, 13, 14 },
};
const int32_t kMovedPieces[] = { 74 };
const HackPuzzleGroup kGroups[] = { { 10, kMovedPieces, 1 } };
const int32_t kHubMusic[] = { 106, 108 };
const int32_t kCaveMusic[] = { 39, 127 };
const HackMapGroup kMusicGroups[] = { { kHubMusic, 2 }, { kCaveMusic, 2 } };
const int32_t kVetoed[] = { 3957, 3958, 3959 };
const int32_t kHints[] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 };

ListenerID sBehaviourListener = LISTENER_ID_NONE;

void OnBehaviour(void* event) {
    auto* args = static_cast<VanillaBehaviorArgs*>(event);
    switch (args->behaviourId) {
        case kHookWorldReset:
            *args->result = false;
            break;
        case kHookLastPiece:
            // The count sits behind an extra pointer, which is tested for null; whatever it held
            // becomes 1.
            if (auto* count = static_cast<int32_t*>(PortEnhancements_ExtraPointer(args, 0))) {
                *count = 1;
            }
            break;
        case kHookHoneycombCounts:
            // Level 6 with honeycomb 3 gives true and level 6 with honeycomb 2 gives false, while
            // level 5 keeps the incoming result.
            if (PortEnhancements_ExtraInt(args, 0) == kOneHoneycombLevel) {
                *args->result = PortEnhancements_ExtraInt(args, 1) == kCountedHoneycomb;
            }
            break;
        case kHookItemReset:
            if (PortEnhancements_ExtraInt(args, 0) == kHubMap) {
                *args->result = false;
            }
            break;
        default:
            break;
    }
}

} // namespace

void VellomosChallenges_Register(void) {
    HackShared_SetTransitionOverrides(kTransitions, static_cast<int32_t>(std::size(kTransitions)));
    // The 1 is the length of kGroups, written by hand, so it has to change with the table.
    HackShared_SetPuzzleCountRules(kGroups, 1, nullptr, 0);
    HackShared_SetPuzzleCountCap(2);
    HackShared_SetMusicKeepGroups(kMusicGroups, 2);
    HackShared_EnablePictureClamp();
    HackShared_EnableFileSelectExits();
    HackShared_SetVetoedDialogs(kVetoed, static_cast<int32_t>(std::size(kVetoed)));
    HackShared_SetHintsShownOnLoad(kHints, static_cast<int32_t>(std::size(kHints)));
    CutsceneSkips_RequestRefresh();
    HackListen_On(&sBehaviourListener, PortEventIds::VanillaBehavior, OnBehaviour, HACK_LISTENER_PRIORITY);
}
