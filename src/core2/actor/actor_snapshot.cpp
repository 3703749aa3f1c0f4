// The actors' links and their part of a map's saved state: a u32 count and one
// record copy per persistent actor, with what the actor's marker and animator held
// folded into the copy's own fields. The block lives in memory only, so the copies
// keep the callbacks and descriptors as they are.
#include "core2/actor/actor_snapshot.h"

#include "core1/heap.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actors.h"
#include "core2/anim/animctrl.h"
#include "core2/world/cubeprop.h"
#include "core2/actor/markers.h"
#include "core2/ch/shared_actors.h"
#include "core2/actor/spawnable.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr const char* kSource = "actor_array";
constexpr int32_t kSaveLine = 1814;
constexpr int32_t kLoadLine = 1941;
// All twelve link bits set (0xFFF) mean the link has not been resolved yet. 0 means the actor
// refers to no other.
constexpr uint32_t kLinkPending = ACTOR_FADE_LINK_MASK;

// Fields that only a saved copy uses.
constexpr uint32_t kSavedMarkerKindShift = 12;
// Bits 0-26 of miscWord, directly below ACTOR_MISC_ONCE at bit 27, so a saved serial leaves the
// flags above it alone.
constexpr uint32_t kSavedSerialMask = 0x07FFFFFFu;
constexpr uint32_t kSavedModeShift = 28;
constexpr uint32_t kSavedModeMask = 0x7u;
// Fourteen bits from bit 15 fill drawWord bits 15-28 and stop just short of ACTOR_DISTANCE_FADE at
// bit 29.
constexpr uint32_t kSavedAnimIdShift = 15;
constexpr uint32_t kSavedAnimIdMask = 0x3FFFu;
// Direction and blend take linkWord bits 30 and 31, above the link id in bits 18-29, so the id can
// still be read from a saved copy.
constexpr uint32_t kSavedDirection = 0x40000000u;
constexpr uint32_t kSavedBlend = 0x80000000u;
// optionWord bits 3-4 hold the prop bits, 5 the zone tracking and 6 the collidable bit, clear of
// the ACTOR_OPTION flags at bits 1, 2 and 9.
constexpr uint32_t kSavedPropBitsShift = 3;
constexpr uint32_t kSavedZoneTracked = 0x20u;
constexpr uint32_t kSavedCollidable = 0x40u;
// Prop flag bits 12 and 13, kept with the actor.
constexpr uint32_t kPropBitsShift = 12;
constexpr uint32_t kPropBitsMask = 0x3u;
constexpr uint32_t kMusicHandleBits = ACTOR_FLAG_MUSIC_MASK << ACTOR_FLAG_MUSIC_SHIFT;

// 0 stands for an actor without a link id. The restore treats such actors apart from the linked
// ones.
int32_t LinkId(const ActorRecord* actor) {
    return static_cast<int32_t>((actor->linkWord >> ACTOR_LINK_SHIFT) & ACTOR_LINK_MASK);
}

int32_t PathIndex(const ActorRecord* actor) {
    return static_cast<int32_t>((actor->idWord >> ACTOR_PATH_SHIFT) & ACTOR_PATH_MASK);
}

bool OnPath(const ActorRecord* actor) {
    return (actor->marker->slotWord & MARKER_ON_PATH) != 0;
}

// Used for both the count and the copying in actor_array_save_state, so the two passes apply one
// rule. An actor that holds a heldBuffer is left out, as is one already waiting for removal.
bool Saved(const ActorRecord* actor) {
    return actor->marker != nullptr && (actor->stateWord & ACTOR_PERSISTENT) && !actor_removal_pending(actor) &&
           actor->heldBuffer == nullptr;
}

// The saved copy: owned blocks and other actors' markers dropped, the marker's and
// the animator's state folded in.
void FoldIntoCopy(ActorRecord* copy, const ActorRecord* live) {
    // The copy starts out as new this frame, so a restored actor carries that flag whatever the
    // live one had.
    copy->flagWord |= ACTOR_FLAG_NEW_THIS_FRAME;
    copy->miscWord &= ~ACTOR_MISC_ONCE;
    // These pointers and the sound slot belong to the live actor or to other actors. The copy must
    // not hold on to them, as it is read back on a later load of the map. TakeSavedCopy fills in
    // some of them from the actor it restores.
    copy->heldBuffer = nullptr;
    copy->vertexCopies[0] = copy->vertexCopies[1] = nullptr;
    copy->skeletal = nullptr;
    copy->idWord &= ~ACTOR_SOUND_SLOT_MASK;
    copy->partnerMarker = nullptr;
    copy->ownerMarker = nullptr;
    copy->emitters[0] = copy->emitters[1] = nullptr;
    copy->cueList = nullptr;
    copy->cueOptions = nullptr;

    const ActorMarker* marker = live->marker;
    // The kind is ten bits wide and goes into flagWord bits 12-21. The old bits are cleared first
    // because the new ones are only ORed in.
    copy->flagWord &= ~(MARKER_KIND_MASK << kSavedMarkerKindShift);
    copy->flagWord |= static_cast<uint32_t>(marker_kind_get(marker)) << kSavedMarkerKindShift;
    copy->savedCollision0 = reinterpret_cast<void*>(marker->collision0);
    copy->savedCollision1 = reinterpret_cast<void*>(marker->collision1);
    copy->savedCollision2 = reinterpret_cast<void*>(marker->collision2);
    copy->savedHandler = reinterpret_cast<void*>(marker->handler);
    copy->savedFilter = reinterpret_cast<void*>(marker->filter);
    copy->savedFreeCallback = reinterpret_cast<void*>(marker->freeCallback);
    copy->miscWord = (copy->miscWord & ~kSavedSerialMask) | (static_cast<uint32_t>(marker->serial) & kSavedSerialMask);
    // All four saved bits are cleared before the tests below set them, so a bit left from an
    // earlier restore cannot survive. A marker without a prop saves its prop bits as 0.
    copy->optionWord &= ~((kPropBitsMask << kSavedPropBitsShift) | kSavedZoneTracked | kSavedCollidable);
    if (marker->slotWord & MARKER_ZONE_TRACKED) {
        copy->optionWord |= kSavedZoneTracked;
    }
    if (marker->slotWord & MARKER_COLLIDABLE) {
        copy->optionWord |= kSavedCollidable;
    }
    if (marker->prop != nullptr) {
        copy->optionWord |= ((marker->prop->flags >> kPropBitsShift) & kPropBitsMask) << kSavedPropBitsShift;
    }

    // Without an animator the copy keeps whatever these fields held in the live record.
    // actor_restore_animator does not read them for an actor that has no animator.
    if (const AnimController* animator = live->animator; animator != nullptr) {
        copy->drawWord = (copy->drawWord & ~(kSavedAnimIdMask << kSavedAnimIdShift)) |
                         ((static_cast<uint32_t>(anim_controller_anim_id_get(animator)) & kSavedAnimIdMask)
                          << kSavedAnimIdShift);
        copy->animWord = (copy->animWord & ~(kSavedModeMask << kSavedModeShift)) |
                         ((static_cast<uint32_t>(anim_controller_mode_get(animator)) & kSavedModeMask)
                          << kSavedModeShift);
        copy->linkWord &= ~(kSavedDirection | kSavedBlend);
        if (anim_controller_direction_get(animator) != 0) {
            copy->linkWord |= kSavedDirection;
        }
        if (anim_controller_blend_get(animator) != 0) {
            copy->linkWord |= kSavedBlend;
        }
        copy->animDurationSaved = anim_controller_duration_get(animator);
        copy->animPhaseSaved = anim_controller_phase_get(animator);
        anim_controller_range_get(animator, &copy->animRangeStartSaved, &copy->animRangeEndSaved);
    }
    // Neither pointer is valid on the next load. TakeSavedCopy puts in those of the actor that
    // takes the copy.
    copy->animator = nullptr;
    copy->marker = nullptr;
}

// The saved copy over a live record: the record keeps its marker, animator, path,
// skeletal player, vertex copies and animation cues; then the marker and the
// animator take the saved state.
void TakeSavedCopy(ActorRecord* live, const ActorRecord& entry) {
    // The merge is built in a local copy, because the live record's own pointers must be read
    // before the assignment to *live overwrites them.
    ActorRecord copy = entry;
    copy.marker = live->marker;
    copy.animator = live->animator;
    // Only idWord bits 18-27, the path index, come from the live actor. The actor id and the other
    // idWord flags come from the saved copy.
    copy.idWord = (copy.idWord & ~(ACTOR_PATH_MASK << ACTOR_PATH_SHIFT)) |
                  (live->idWord & (ACTOR_PATH_MASK << ACTOR_PATH_SHIFT));
    copy.skeletal = live->skeletal;
    // The saved copy holds null here, so without these lines the live actor would lose its blocks.
    // The generation goes with them, since it describes these very copies.
    copy.vertexCopies[0] = live->vertexCopies[0];
    copy.vertexCopies[1] = live->vertexCopies[1];
    copy.vertexCopiesGeneration = live->vertexCopiesGeneration;
    copy.cueList = live->cueList;
    copy.cueOptions = live->cueOptions;
    *live = copy;
    // Both calls read the saved fields from the record, so they must come after the assignment.
    actor_restore_animator(live);
    actor_restore_marker(live);
}

// The records follow a u32 at an offset the caller chose, so they may not be aligned for
// ActorRecord. Copying the bytes out avoids reading them in place.
ActorRecord ReadEntry(const uint8_t* entries, uint32_t n) {
    ActorRecord entry;
    std::memcpy(&entry, entries + static_cast<size_t>(n) * sizeof(ActorRecord), sizeof(ActorRecord));
    return entry;
}

// For entries without a link id, which have no live actor to match. A listener that sets handled
// takes over the whole respawn, and nothing is spawned here.
void RespawnFromEntry(ActorRecord& entry) {
    // The cast cuts towards zero: 12.9 becomes 12 and -12.9 becomes -12. The exact position
    // returns with the saved copy once the actor is spawned.
    const Vec3i at = { static_cast<int32_t>(entry.position.x), static_cast<int32_t>(entry.position.y),
                       static_cast<int32_t>(entry.position.z) };
    ActorSaveStateLoadArgs args = { false, &entry, { at.x, at.y, at.z } };
    EventSystemCallEvent(PortEventIds::OnLoadActorSaveState, &args, kSource, kLoadLine, "actor_array:1941");
    if (args.handled) {
        return;
    }
    ActorRecord* spawned = spawnable_spawn(actor_id_of(&entry), &at, static_cast<int32_t>(entry.yaw));
    // If the spawn fails, the entry is skipped and the restore goes on with the next one.
    if (spawned != nullptr) {
        TakeSavedCopy(spawned, entry);
    }
}

} // namespace

void actor_links_resolve(void) {
    for (int32_t slot = 0; slot < actor_array_count(); slot++) {
        ActorRecord* actor = actor_array_at(slot);
        if ((actor->fadeWord & ACTOR_FADE_LINK_MASK) != kLinkPending) {
            continue;
        }
        // Cleared before the path test, so an actor on no path, or with nobody ahead, ends up with
        // link 0 and is not looked at again by a later call.
        actor->fadeWord &= ~ACTOR_FADE_LINK_MASK;
        if (!OnPath(actor)) {
            continue;
        }
        const int32_t path = PathIndex(actor);
        float nearest = 0.0f;
        int32_t link = 0;
        for (int32_t other = 0; other < actor_array_count(); other++) {
            const ActorRecord* ahead = actor_array_at(other);
            // Actors without a link id cannot be referred to, so they are passed over. Equal
            // progress counts as ahead, and the search does not wrap round: the foremost actor on
            // a path gets no link.
            if (other == slot || !OnPath(ahead) || PathIndex(ahead) != path || LinkId(ahead) == 0 ||
                ahead->pathProgress < actor->pathProgress || ahead->pathProgress > 1.0f) {
                continue;
            }
            // link == 0 marks that nothing has been found yet, so nearest needs no special start
            // value. With the actor at 0.2 and others at 0.5 and 0.4, 0.5 is taken first and 0.4
            // then replaces it. On a tie the later slot wins.
            if (link == 0 || ahead->pathProgress <= nearest) {
                nearest = ahead->pathProgress;
                link = LinkId(ahead);
            }
        }
        actor->fadeWord |= static_cast<uint32_t>(link) & ACTOR_FADE_LINK_MASK;
    }
}

ActorRecord* actor_find_linked(const ActorRecord* actor) {
    const int32_t link = static_cast<int32_t>(actor->fadeWord & ACTOR_FADE_LINK_MASK);
    // Link id 0 is shared by all actors without one, so searching for it would return an unrelated
    // actor.
    if (link == 0) {
        return nullptr;
    }
    for (int32_t slot = 0; slot < actor_array_count(); slot++) {
        ActorRecord* other = actor_array_at(slot);
        if (!actor_removal_pending(other) && LinkId(other) == link) {
            return other;
        }
    }
    return nullptr;
}

// Appends to a block whose first offset bytes are already in use. With offset 16 and three actors,
// the count lies at 16 and the records start at 20. The block may move or be freed here, so the
// caller must go on with the returned pointer only.
void* actor_array_save_state(void* block, int32_t offset) {
    uint32_t count = 0;
    for (int32_t slot = 0; slot < actor_array_count(); slot++) {
        count += Saved(actor_array_at(slot)) ? 1 : 0;
    }
    const size_t size = static_cast<size_t>(offset) + sizeof(uint32_t) + count * sizeof(ActorRecord);
    auto* grown = static_cast<uint8_t*>(heap_realloc(block, size));
    if (grown == nullptr) {
        // No saved state at all rather than one that ends before its count.
        SPDLOG_ERROR("[subaddie] no memory for the saved state of {} actors; the map starts afresh", count);
        heap_free(block);
        return nullptr;
    }
    std::memcpy(grown + offset, &count, sizeof(count));
    uint8_t* entry = grown + offset + sizeof(count);
    // Listeners may spawn while the copies are taken: the block holds count of them.
    uint32_t written = 0;
    for (int32_t slot = 0; slot < actor_array_count() && written < count; slot++) {
        ActorRecord* live = actor_array_at(slot);
        if (!Saved(live)) {
            continue;
        }
        // Copied before the listeners run: the record's fields are those from before the event,
        // while FoldIntoCopy reads the marker and animator after it.
        ActorRecord copy = *live;
        ActorEventArgs args = { false, live };
        EventSystemCallEvent(PortEventIds::OnSaveActorSaveState, &args, kSource, kSaveLine, "actor_array:1814");
        // Looked up again by slot, so the pointer taken before the event is not relied on after
        // listeners have run.
        FoldIntoCopy(&copy, actor_array_at(slot));
        std::memcpy(entry, &copy, sizeof(copy));
        entry += sizeof(copy);
        written++;
    }
    return grown;
}

// state must point at the count itself, not at the start of the block that was passed to the save.
void actor_array_restore_state(const void* state) {
    uint32_t count;
    std::memcpy(&count, state, sizeof(count));
    const auto* entries = static_cast<const uint8_t*>(state) + sizeof(count);
    spawnqueue_allow();
    actor_removals_enable();

    // Suppose the saved link ids are 0, 3 and 5 and the live ones 3 and 4. Then largest is 5:
    // actor 3 takes its copy back, actor 4 is removed unless it is marked as kept, entry 5 has no
    // live actor and is passed over, and entry 0 is spawned anew.
    int32_t largest = 0;
    for (uint32_t n = 0; n < count; n++) {
        const ActorRecord entry = ReadEntry(entries, n);
        largest = std::max(largest, LinkId(&entry));
    }
    for (int32_t slot = 0; slot < actor_array_count(); slot++) {
        largest = std::max(largest, LinkId(actor_array_at(slot)));
    }
    // Per link id: the saved entry (+1, 0 for none) and the live actor's marker.
    std::vector<uint32_t> entryByLink(largest + 1, 0);
    // Index 0 gathers everything without a link id, which is why the loops over links start at 1.
    // If two share an id, the later one stands in the table.
    std::vector<ActorMarker*> liveByLink(largest + 1, nullptr);
    for (uint32_t n = 0; n < count; n++) {
        const ActorRecord entry = ReadEntry(entries, n);
        entryByLink[LinkId(&entry)] = n + 1;
    }
    for (int32_t slot = 0; slot < actor_array_count(); slot++) {
        ActorRecord* live = actor_array_at(slot);
        liveByLink[LinkId(live)] = live->marker;
    }

    for (int32_t link = 1; link <= largest; link++) {
        if (entryByLink[link] == 0 || liveByLink[link] == nullptr) {
            continue;
        }
        const ActorRecord entry = ReadEntry(entries, entryByLink[link] - 1);
        // An actor with this option stays as the map start made it. Its entry still counts as
        // present, so the next loop does not remove it.
        if (!(entry.optionWord & ACTOR_OPTION_NO_RESTORE)) {
            TakeSavedCopy(marker_get_actor(liveByLink[link]), entry);
        }
    }
    // No saved entry means the actor was not among those saved when the map was left, so the fresh
    // one goes too.
    for (int32_t link = 1; link <= largest; link++) {
        ActorMarker* marker = liveByLink[link];
        if (marker != nullptr && entryByLink[link] == 0 &&
            !(marker_get_actor(marker)->drawWord & ACTOR_KEPT_ON_RESTORE)) {
            actor_remove(marker);
        }
    }
    // Runs last, so that the newly spawned actors are not in the tables and cannot be matched or
    // removed by the loops above.
    for (uint32_t n = 0; n < count; n++) {
        ActorRecord entry = ReadEntry(entries, n);
        if (LinkId(&entry) == 0) {
            RespawnFromEntry(entry);
        }
    }

    // Keeps the deferred mode on for the flush, which then leaves it.
    actor_removals_flush();
    spawnqueue_forbid();
}

void actor_restore_marker(ActorRecord* actor) {
    ActorMarker* marker = actor->marker;
    marker->collision0 = reinterpret_cast<MarkerCollisionFn>(actor->savedCollision0);
    marker->collision1 = reinterpret_cast<MarkerCollisionFn>(actor->savedCollision1);
    marker->collision2 = reinterpret_cast<MarkerCollisionFn>(actor->savedCollision2);
    marker->handler = reinterpret_cast<MarkerHandlerFn>(actor->savedHandler);
    marker->filter = reinterpret_cast<MarkerFilterFn>(actor->savedFilter);
    marker->freeCallback = reinterpret_cast<MarkerFreeFn>(actor->savedFreeCallback);
    // Serial 0 marks a free pool slot, so a saved 0 leaves the marker the serial it already has.
    if (const int32_t serial = static_cast<int32_t>(actor->miscWord & kSavedSerialMask); serial != 0) {
        marker->serial = serial;
    }
    if (marker->prop != nullptr) {
        // Only prop flag bits 12 and 13 are replaced; the other flags stay as the live prop has
        // them.
        const uint32_t bits = (actor->optionWord >> kSavedPropBitsShift) & kPropBitsMask;
        marker->prop->flags = static_cast<uint16_t>((marker->prop->flags & ~(kPropBitsMask << kPropBitsShift)) |
                                                    (bits << kPropBitsShift));
    }
    marker->slotWord &= ~(MARKER_ZONE_TRACKED | MARKER_COLLIDABLE);
    marker->slotWord |= ((actor->optionWord & kSavedZoneTracked) ? MARKER_ZONE_TRACKED : 0) |
                        ((actor->optionWord & kSavedCollidable) ? MARKER_COLLIDABLE : 0);
    // The updated-once flag and the music bits (flagWord 24-27) came along with the saved record
    // but describe the earlier actor's run, so they start from zero.
    actor->fadeWord &= ~ACTOR_UPDATED_ONCE;
    actor->flagWord &= ~kMusicHandleBits;
    // Comes last, when the record already holds the saved position.
    actor_marker_pose_sync(actor);
}

void actor_restore_animator(ActorRecord* actor) {
    AnimController* animator = actor->animator;
    if (animator == nullptr) {
        return;
    }
    // A saved mode of 0 leaves the animator in the mode it has.
    if (const int32_t mode = static_cast<int32_t>((actor->animWord >> kSavedModeShift) & kSavedModeMask); mode != 0) {
        anim_controller_mode_set(animator, mode);
    }
    anim_controller_anim_id_set(animator,
                                static_cast<int32_t>((actor->drawWord >> kSavedAnimIdShift) & kSavedAnimIdMask));
    anim_controller_direction_set(animator, (actor->linkWord & kSavedDirection) ? 1 : 0);
    anim_controller_blend_set(animator, (actor->linkWord & kSavedBlend) ? 1 : 0);
    anim_controller_duration_set(animator, actor->animDurationSaved);
    // The phase and range are set before the start, so that the animation begins from them.
    anim_controller_start_phase_set(animator, actor->animPhaseSaved);
    anim_controller_range_set(animator, actor->animRangeStartSaved, actor->animRangeEndSaved);
    anim_controller_start(animator);
    // Set after the start, so that the saved previous phase is what stands. It comes from the
    // record's ordinary field, not from one filled in by FoldIntoCopy.
    anim_controller_prev_phase_set(animator, actor->prevAnimPhase);
}
