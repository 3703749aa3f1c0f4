// The hooks several romhacks share: their configuration, held for the process, and
// the listeners that carry it out.
#include "port/Romhack/HackShared.h"

#include "core1/music.h"
#include "core2/actor/abilityprogress.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_patch.h"
#include "core2/actor/actor_record.h"
#include "core2/ch/touchtable.h"
#include "core2/fx/eggburst.h"
#include "core2/gc/pausemenu.h"
#include "core2/gc/transition.h"
#include "core2/hud/plinketscore.h"
#include "core2/lair/jigsawpicture.h"
#include "core2/map/gsworld.h"
#include "core2/state/flags_bitfield.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Enhancements/PortFeature.h"
#include "port/InitRegistry.h"

#include "libquillon/bridge/consolevariablebridge.h"

#include <algorithm>
#include <span>
#include <spdlog/spdlog.h>
#include <unordered_map>
#include <vector>

namespace {

constexpr const char* kNoteRetentionCVar = "gEnhancements.Gameplay.NoteRetention";
constexpr int32_t kPriority = EVENT_PRIORITY_NORMAL;

constexpr int32_t kHookDialog = 52;
constexpr int32_t kHookPuzzleCount = 77;
constexpr int32_t kHookSkipNeedsSave = 82;
constexpr int32_t kHookFirstMap = 83;
constexpr int32_t kHookSpawnCutscene = 84;
constexpr int32_t kHookEntryTransition = 101;
constexpr int32_t kHookExitTransition = 102;
constexpr int32_t kHookWarp = 105;

constexpr int32_t kFileSelectMap = 145;
constexpr int32_t kPictureCount = 11;
// The collectible sweep: the marker kind and spawn parameter of what it removes.
constexpr int32_t kSweptMarkerKind = 183;
constexpr uint32_t kSweptParameter = 8;

// Holds both what the configuration calls set and what the hooks learn as they run: lastExitMap
// and drawScales are filled in during play. The defaults mean "nothing configured": -1 is an actor
// id the suppression never switches on for, a puzzleCap of 0 sets no limit, and a lastExitMap of 0
// means no exit has been seen yet.
struct HackSharedConfig {
    int32_t suppressedActor = -1;
    bool sweep = false;
    std::span<const int32_t> vetoedDialogs;
    uint32_t hintsOnLoad = 0;
    std::span<const HackPuzzleGroup> puzzleGroups;
    std::span<const int32_t> excludedPieces;
    int32_t puzzleCap = 0;
    std::span<const HackActorFlagOverride> flagOverrides;
    std::span<const HackTransitionRule> transitionRules;
    int32_t lastExitMap = 0;
    std::span<const HackMapGroup> musicGroups;
    // Draw scales of the descriptors an override has been applied to.
    std::unordered_map<const ActorDescriptor*, uint16_t> drawScales;
};

HackSharedConfig sConfig;

// One slot for each hook, kept so that a later Switch on the same slot can replace or remove that
// hook's listener. Two hooks must not share a slot, even when they listen to the same event.
ListenerID sSpawnListener = LISTENER_ID_NONE;
ListenerID sSweepListener = LISTENER_ID_NONE;
ListenerID sDialogListener = LISTENER_ID_NONE;
ListenerID sFirstMapListener = LISTENER_ID_NONE;
ListenerID sSkipListener = LISTENER_ID_NONE;
ListenerID sSpawnCutsceneListener = LISTENER_ID_NONE;
ListenerID sHintListener = LISTENER_ID_NONE;
ListenerID sPuzzleListener = LISTENER_ID_NONE;
ListenerID sExitTransitionListener = LISTENER_ID_NONE;
ListenerID sEntryTransitionListener = LISTENER_ID_NONE;
ListenerID sMusicListener = LISTENER_ID_NONE;
ListenerID sPictureListener = LISTENER_ID_NONE;

// A null list or a count of 0 or less becomes an empty span, so loops over it do nothing. The
// check comes before the cast because a negative count turned into size_t would be huge. Nothing
// is copied.
template <typename T> std::span<const T> Span(const T* items, int32_t count) {
    return items != nullptr && count > 0 ? std::span<const T>(items, static_cast<size_t>(count)) : std::span<const T>();
}

bool Contains(std::span<const int32_t> list, int32_t value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

void Switch(ListenerID* slot, EventID event, EventCallback callback, bool on) {
    PortFeature_Switch(slot, event, callback, kPriority, on, __FILE__, __LINE__);
}

// The behaviour's record when it is id; null for any other.
VanillaBehaviorArgs* Behaviour(void* event, int32_t id) {
    auto* args = static_cast<VanillaBehaviorArgs*>(event);
    return args->behaviourId == id ? args : nullptr;
}

// Marks the spawn as handled with a null result, so the suppressed kind yields no actor. Other
// kinds pass through untouched.
void OnActorSpawn(void* event) {
    auto* args = static_cast<ActorSpawnArgs*>(event);
    if (args->actorKind == sConfig.suppressedActor) {
        args->result = nullptr;
        args->handled = true;
    }
}

// Works in two passes: the walk over the actor array only collects markers, and the removals
// follow once it is over, so no actor is removed while the slots are still being read.
void OnFrameSweep(void*) {
    std::vector<ActorMarker*> swept;
    for (int32_t slot = 0; slot < actor_array_count(); slot++) {
        ActorRecord* actor = actor_array_at(slot);
        // An actor already waiting for removal is passed over, so it is not selected again on a
        // later frame while its slot is still occupied.
        if (actor == nullptr || actor->marker == nullptr || actor_removal_pending(actor)) {
            continue;
        }
        // The parameter is a field packed inside the option word, so it is shifted down and masked
        // before it is compared.
        const uint32_t parameter = (actor->optionWord >> ACTOR_OPTION_RADIUS_SHIFT) & ACTOR_OPTION_RADIUS_MASK;
        if (marker_kind_get(actor->marker) == kSweptMarkerKind && parameter == kSweptParameter) {
            // The partner goes together with the matching actor, whatever its own kind or
            // parameter, and is queued ahead of it.
            if (actor->partnerMarker != nullptr) {
                swept.push_back(actor->partnerMarker);
            }
            swept.push_back(actor->marker);
        }
    }
    std::vector<ActorMarker*> removed;
    for (ActorMarker* marker : swept) {
        // A marker can be queued twice, for instance when two matching actors are each other's
        // partner. The list of markers already handled makes sure actor_remove runs once for each.
        if (std::find(removed.begin(), removed.end(), marker) == removed.end()) {
            removed.push_back(marker);
            actor_remove(marker);
        }
    }
}

void OnDialog(void* event) {
    VanillaBehaviorArgs* args = Behaviour(event, kHookDialog);
    if (args != nullptr && Contains(sConfig.vetoedDialogs, PortEnhancements_ExtraInt(args, 0))) {
        *args->result = true;
    }
}

// Redirects by writing through the pointer passed in extra 0 and leaves the event's result as it
// was.
void OnFirstMap(void* event) {
    VanillaBehaviorArgs* args = Behaviour(event, kHookFirstMap);
    auto* map = args != nullptr ? static_cast<int32_t*>(PortEnhancements_ExtraPointer(args, 0)) : nullptr;
    if (map != nullptr) {
        *map = kFileSelectMap;
    }
}

void OnSkipNeedsSave(void* event) {
    if (VanillaBehaviorArgs* args = Behaviour(event, kHookSkipNeedsSave)) {
        *args->result = false;
    }
}

void OnSpawnCutscene(void* event) {
    if (VanillaBehaviorArgs* args = Behaviour(event, kHookSpawnCutscene)) {
        *args->result = false;
    }
}

void OnSaveLoad(void*) {
    // Each set bit's position is the hint number. With hintsOnLoad at 0x0A, bits 1 and 3 are set,
    // so hints 1 and 3 are marked on every save load.
    for (int32_t bit = 0; bit < 32; bit++) {
        if (sConfig.hintsOnLoad & (1u << bit)) {
            ability_hint_shown_mark(bit);
        }
    }
}

bool InAnyGroup(int32_t piece) {
    return std::any_of(sConfig.puzzleGroups.begin(), sConfig.puzzleGroups.end(), [piece](const HackPuzzleGroup& group) {
        return Contains(Span(group.pieces, group.count), piece);
    });
}

// Each level owns ten consecutive piece numbers: level 3 has 21 to 30. If a group gives piece 41
// to level 3, it is skipped in level 5's own range (41 to 50) and counted for level 3 instead.
// Levels outside 1 to 10 count 0.
int32_t PuzzleCount(int32_t level) {
    if (level < 1 || level > 10) {
        return 0;
    }
    int32_t count = 0;
    for (int32_t piece = 10 * level - 9; piece <= 10 * level; piece++) {
        // A piece in any group is skipped here, even when the group belongs to this same level,
        // because the group loop below counts it; otherwise it would be counted twice.
        if (!InAnyGroup(piece) && !Contains(sConfig.excludedPieces, piece) && puzzlepiece_is_collected(piece)) {
            count++;
        }
    }
    // Several groups may name the same level and their pieces add up. The exclusion list is not
    // consulted here, so it affects only pieces counted through their level's own range.
    for (const HackPuzzleGroup& group : sConfig.puzzleGroups) {
        if (group.level == level) {
            for (const int32_t piece : Span(group.pieces, group.count)) {
                count += puzzlepiece_is_collected(piece) ? 1 : 0;
            }
        }
    }
    // The cap applies to the total, after group pieces are added. With a cap of 8, ten collected
    // pieces count as 8 and six stay 6.
    return sConfig.puzzleCap > 0 ? std::min(count, sConfig.puzzleCap) : count;
}

// Extra 0 is the level and extra 1 points to the count to fill. The count is written and the
// result cleared together; without a place to write, the event is left alone.
void OnPuzzleCount(void* event) {
    VanillaBehaviorArgs* args = Behaviour(event, kHookPuzzleCount);
    auto* count = args != nullptr ? static_cast<int32_t*>(PortEnhancements_ExtraPointer(args, 1)) : nullptr;
    if (count != nullptr) {
        *count = PuzzleCount(PortEnhancements_ExtraInt(args, 0));
        *args->result = false;
    }
}

// The first rule from (0: any) to (0: any); null without one.
const HackTransitionRule* FindRule(int32_t from, int32_t to) {
    for (const HackTransitionRule& rule : sConfig.transitionRules) {
        if ((rule.fromMap == 0 || rule.fromMap == from) && (rule.toMap == 0 || rule.toMap == to)) {
            return &rule;
        }
    }
    return nullptr;
}

void OnExitTransition(void* event) {
    VanillaBehaviorArgs* args = Behaviour(event, kHookExitTransition);
    auto* kind = args != nullptr ? static_cast<int32_t*>(PortEnhancements_ExtraPointer(args, 2)) : nullptr;
    if (kind == nullptr) {
        return;
    }
    const int32_t current = PortEnhancements_ExtraInt(args, 0);
    // Stored even when no rule matches, because the entry event carries only the map being entered
    // and OnEntryTransition needs the map that was left to look up the pair.
    sConfig.lastExitMap = current;
    if (const HackTransitionRule* rule = FindRule(current, PortEnhancements_ExtraInt(args, 1))) {
        *kind = rule->exitKind;
    }
}

void OnEntryTransition(void* event) {
    VanillaBehaviorArgs* args = Behaviour(event, kHookEntryTransition);
    auto* kind = args != nullptr ? static_cast<int32_t*>(PortEnhancements_ExtraPointer(args, 1)) : nullptr;
    // Until an exit has been seen there is no source map to match, and a 0 passed to FindRule
    // could still match rules with a fromMap of 0, so the entry keeps the game's kind.
    if (kind == nullptr || sConfig.lastExitMap == 0) {
        return;
    }
    if (const HackTransitionRule* rule = FindRule(sConfig.lastExitMap, PortEnhancements_ExtraInt(args, 0))) {
        *kind = rule->entryKind;
    }
}

// Both maps must be in the same group. With groups {1, 2} and {3, 4}, a warp from 1 to 2 suspends
// the music, while one from 2 to 3 does not. Returning at the first match keeps it to one call per
// warp, even if the groups overlap.
void OnWarp(void* event) {
    VanillaBehaviorArgs* args = Behaviour(event, kHookWarp);
    if (args == nullptr) {
        return;
    }
    const int32_t current = map_current_id();
    const int32_t destination = PortEnhancements_ExtraInt(args, 0);
    for (const HackMapGroup& group : sConfig.musicGroups) {
        const auto maps = Span(group.maps, group.count);
        if (Contains(maps, current) && Contains(maps, destination)) {
            music_map_suspend_location();
            return;
        }
    }
}

// A hack whose pictures need fewer pieces than a file has placed: each picture's count
// is cut to its cost at every map load.
void OnMapLoadClampPictures(void*) {
    for (int32_t index = 0; index < kPictureCount; index++) {
        const int32_t first = hub_picture_get_first_flag(index);
        const int32_t bits = hub_picture_get_count_bits(index);
        const auto cost = static_cast<uint32_t>(hub_picture_get_piece_cost(index));
        // Counts are only ever lowered: with a cost of 5, a stored 8 becomes 5 and a stored 3
        // stays. The cost is made unsigned to compare with the stored bits, so a negative cost
        // becomes very large and cuts nothing.
        if (cost < flags_progress_read_bits(first, bits)) {
            flags_progress_write_bits(first, cost, bits);
        }
    }
}

RegisterInitFunc sNoteRetentionInit(HackShared_UpdateNoteRetention, { kNoteRetentionCVar });

} // namespace

void HackShared_SetSpawnSuppressedActor(int32_t actorId) {
    sConfig.suppressedActor = actorId;
    HackShared_UpdateNoteRetention();
}

void HackShared_EnableCollectibleSweep(void) {
    sConfig.sweep = true;
    HackShared_UpdateNoteRetention();
}

// Each hook needs both the variable and its own setting. The two setters above call this after
// storing their value, so the outcome is the same whether the hack's settings or the variable come
// first.
void HackShared_UpdateNoteRetention(void) {
    const bool retention = CVarGetInteger(kNoteRetentionCVar, 0) != 0;
    Switch(&sSpawnListener, PortEventIds::OnActorSpawn, OnActorSpawn, retention && sConfig.suppressedActor >= 0);
    Switch(&sSweepListener, PortEventIds::GameFrameUpdate, OnFrameSweep, retention && sConfig.sweep);
}

void HackShared_SetVetoedDialogs(const int32_t* textIds, int32_t count) {
    sConfig.vetoedDialogs = Span(textIds, count);
    Switch(&sDialogListener, PortEventIds::VanillaBehavior, OnDialog, !sConfig.vetoedDialogs.empty());
}

void HackShared_EnableFileSelectExits(void) {
    Switch(&sFirstMapListener, PortEventIds::VanillaBehavior, OnFirstMap, true);
    Switch(&sSkipListener, PortEventIds::VanillaBehavior, OnSkipNeedsSave, true);
    Switch(&sSpawnCutsceneListener, PortEventIds::VanillaBehavior, OnSpawnCutscene, true);
}

// Bits accumulate over calls until HackShared_Reset, so a second list adds to the first. A value
// of 35 sets bit 3, since 35 & 31 is 3.
void HackShared_SetHintsShownOnLoad(const int32_t* values, int32_t count) {
    for (const int32_t value : Span(values, count)) {
        sConfig.hintsOnLoad |= 1u << (static_cast<uint32_t>(value) & 31);
    }
    Switch(&sHintListener, PortEventIds::OnSaveLoad, OnSaveLoad, sConfig.hintsOnLoad != 0);
}

// The listener is switched on by the groups alone. The exclusions and the cap are read inside
// PuzzleCount, so they take effect through that listener.
void HackShared_SetPuzzleCountRules(const HackPuzzleGroup* groups, int32_t groupCount, const int32_t* excluded,
                                    int32_t excludedCount) {
    sConfig.puzzleGroups = Span(groups, groupCount);
    sConfig.excludedPieces = Span(excluded, excludedCount);
    Switch(&sPuzzleListener, PortEventIds::VanillaBehavior, OnPuzzleCount, !sConfig.puzzleGroups.empty());
}

void HackShared_SetPuzzleCountCap(int32_t cap) {
    sConfig.puzzleCap = cap;
}

void HackShared_EnablePictureClamp(void) {
    Switch(&sPictureListener, PortEventIds::OnMapLoadStub, OnMapLoadClampPictures, true);
}

void HackShared_SetActorFlagOverrides(const HackActorFlagOverride* overrides, int32_t count) {
    sConfig.flagOverrides = Span(overrides, count);
}

namespace {

// The hacks' quicker transitions: three records of the game's table rewritten.
void RewriteTransitionRecords() {
    // Assigning the braces replaces the whole record, so id, pad and animation are read back from
    // it to survive. A record that is not found is skipped, and HackShared_Reset brings the table
    // back through transition_records_restore.
    if (TransitionRecord* fade = transition_record_find(4)) {
        *fade = { fade->id, 7, 0, fade->pad, 0.7f, 0, fade->animation, 0.0f };
    }
    if (TransitionRecord* quick = transition_record_find(13)) {
        quick->duration = 0.4f;
    }
    if (TransitionRecord* open = transition_record_find(14)) {
        *open = { open->id, 3, 1, open->pad, 0.4f, 0, open->animation, 0.0f };
    }
}

} // namespace

void HackShared_SetTransitionOverrides(const HackTransitionRule* rules, int32_t count) {
    // Runs whatever the count, so a hack that passes no rules still gets the quicker records; only
    // the two listeners depend on the list.
    RewriteTransitionRecords();
    sConfig.transitionRules = Span(rules, count);
    const bool on = !sConfig.transitionRules.empty();
    Switch(&sExitTransitionListener, PortEventIds::VanillaBehavior, OnExitTransition, on);
    Switch(&sEntryTransitionListener, PortEventIds::VanillaBehavior, OnEntryTransition, on);
}

void HackShared_SetMusicKeepGroups(const HackMapGroup* groups, int32_t count) {
    sConfig.musicGroups = Span(groups, count);
    Switch(&sMusicListener, PortEventIds::VanillaBehavior, OnWarp, !sConfig.musicGroups.empty());
}

void HackShared_PatchActors(const ActorPatch* patches, int32_t count) {
    for (const ActorPatch& patch : Span(patches, count)) {
        if (!actor_patch_set(&patch)) {
            SPDLOG_ERROR("[romhack] the patch of actor {} was left out", patch.actorId);
        }
    }
}

// This is a direct call and not a listener, so an override takes effect as soon as its list is
// set. The first entry with the actor's id is the only one used.
void HackShared_ApplyActorFlagOverride(const ActorDescriptor* descriptor, uint32_t* flags) {
    if (descriptor == nullptr || flags == nullptr) {
        return;
    }
    const int32_t actorId = descriptor->actorId;
    for (const HackActorFlagOverride& entry : sConfig.flagOverrides) {
        // Clearing comes before setting, so a bit in both masks ends up set. Flags 0x0F with
        // clearMask 0x06 and setMask 0x10 become 0x09, then 0x19.
        if (entry.actorId == actorId) {
            *flags = (*flags & ~entry.clearMask) | entry.setMask;
            // Recorded by descriptor address and not by actor id, so HackShared_DrawScale sees the
            // override only for a descriptor that has already been through here.
            if (entry.drawScale != 0) {
                sConfig.drawScales[descriptor] = static_cast<uint16_t>(entry.drawScale);
            }
            return;
        }
    }
}

// The fresh configuration also drops the recorded draw scales and the last exit map. Values the
// listeners have already written elsewhere, such as cut picture counts or marked hints, are not
// put back.
void HackShared_Reset(void) {
    sConfig = HackSharedConfig();
    transition_records_restore();
    actor_patch_clear_all();
    actor_touch_rows_restore();
    pausemenu_level_exits_restore();
    pausemenu_totals_rows_restore();
    pausemenu_title_bounce_restore();
    fx_egg_colours_restore();
    // These four slots listen to events of their own, while the slots in the loop below all share
    // VanillaBehavior. A new hook needs its slot added here under the event it was registered for.
    Switch(&sSpawnListener, PortEventIds::OnActorSpawn, nullptr, false);
    Switch(&sSweepListener, PortEventIds::GameFrameUpdate, nullptr, false);
    Switch(&sHintListener, PortEventIds::OnSaveLoad, nullptr, false);
    Switch(&sPictureListener, PortEventIds::OnMapLoadStub, nullptr, false);
    for (ListenerID* slot : { &sDialogListener, &sFirstMapListener, &sSkipListener, &sSpawnCutsceneListener,
                              &sPuzzleListener, &sExitTransitionListener, &sEntryTransitionListener,
                              &sMusicListener }) {
        Switch(slot, PortEventIds::VanillaBehavior, nullptr, false);
    }
}

// Falls back to the descriptor's own field when no override is recorded, so the descriptor must
// not be null.
uint16_t HackShared_DrawScale(const ActorDescriptor* descriptor) {
    const auto found = sConfig.drawScales.find(descriptor);
    return found != sConfig.drawScales.end() ? found->second : descriptor->drawScale;
}
