// Link-time doubles of the game functions retention and the save extras call (see
// RetentionFakes.h); without a scope each passes the call on to the game.
#include "RetentionFakes.h"

#include "port/Enhancements/GameServices.h"

#include <cstring>

namespace qztest {

namespace {
// Holds one scope at a time: a new RetentionFakesScope overwrites the pointer and any scope's end
// sets it to null, so scopes must not be nested or overlap.
RetentionFakes* sCurrent = nullptr;
} // namespace

RetentionFakes* Retained() {
    return sCurrent;
}

// The returned pointer, the marker link and the markerKinds key all stay good as more actors are
// made, because adding at the end of a deque never moves its elements. A vector here would leave
// them dangling when it grew.
ActorRecord* RetentionFakes::MakeActor(int32_t actorId, int32_t markerKind, Vec3f at) {
    ActorRecord& actor = actors.emplace_back();
    std::memset(&actor, 0, sizeof actor);
    ActorMarker& marker = markers.emplace_back();
    std::memset(&marker, 0, sizeof marker);
    // This link is what marker_get_actor searches by, so it must be set after the memset that
    // clears the actor.
    actor.marker = &marker;
    actor.position = at;
    // The id sits above the low ACTOR_ID_SHIFT bits, which stay zero; actor_find_by_id reads it
    // back through actor_id_of.
    actor.idWord = static_cast<uint32_t>(actorId) << ACTOR_ID_SHIFT;
    markerKinds[&marker] = markerKind;
    return &actor;
}

RetentionFakesScope::RetentionFakesScope() {
    std::memset(mFakes.record.get(), 0, sizeof(SaveBuffer));
    sCurrent = &mFakes;
}

RetentionFakesScope::~RetentionFakesScope() {
    // Runs before mFakes is destroyed, so no wrapper can reach dead fakes. Actor and marker
    // pointers handed out earlier end with the scope.
    sCurrent = nullptr;
}

} // namespace qztest

using qztest::Retained;

extern "C" {
// These names follow the linker's --wrap option: calls to a wrapped symbol go to __wrap_ plus its
// name, and __real_ plus its name reaches the game's function. The names are already mangled,
// hence extern "C". Mangling encodes the parameter types, so changing a game signature changes the
// symbol, and the declaration, the wrapper and the link option must follow together.
uint8_t* __real__Z29SaveManager_GetActiveSlotSavev(void);
int32_t __real__Z24gamestate_item_add_quietii(int32_t item, int32_t delta);
int32_t __real__Z24gamestate_item_incrementi(int32_t item);
void __real__Z28gamestate_level_score_recordii(int32_t level, int32_t score);
void __real__Z25hud_counter_displayed_setii(int32_t n, int32_t value);
ActorRecord* __real__Z14actor_spawn_atiPK5Vec3fi(int32_t actorId, const Vec3f* position, int32_t yaw);
ActorRecord* __real__Z9actor_newPK5Vec3iiPK15ActorDescriptorj(const Vec3i* position, int32_t yaw,
                                                               const ActorDescriptor* descriptor, uint32_t flags);
void __real__Z12actor_removeP11ActorMarker(ActorMarker* marker);
int32_t __real__Z15marker_kind_getPK11ActorMarker(const ActorMarker* marker);
ActorRecord* __real__Z16marker_get_actorP11ActorMarker(ActorMarker* marker);
int32_t __real__Z17puzzlepiece_totalv(void);
void __real__Z14secretitem_setiii(int32_t item, int32_t which, int32_t value);
void __real__Z16secretitem_storev(void);
}

// uint8_t* SaveManager_GetActiveSlotSave()
extern "C" uint8_t* __wrap__Z29SaveManager_GetActiveSlotSavev(void) {
    if (Retained() == nullptr) {
        return __real__Z29SaveManager_GetActiveSlotSavev();
    }
    // With recordActive false the caller sees null, as if no save were active. Otherwise it gets
    // the record's extension bytes, not the start of the SaveBuffer.
    return Retained()->recordActive ? Retained()->Port() : nullptr;
}

// int32_t gamestate_item_add_quiet(int32_t, int32_t): kept in the fake game's counters.
extern "C" int32_t __wrap__Z24gamestate_item_add_quietii(int32_t item, int32_t delta) {
    if (Retained() == nullptr) {
        return __real__Z24gamestate_item_add_quietii(item, delta);
    }
    Retained()->quietAdds.emplace_back(item, delta);
    const GameServices* game = GameServices_Get();
    // Unlike the increment double, this changes the count: with 3 held and a delta of 2, it sets
    // 5. The result is read back from the service instead of being taken from the sum.
    game->itemSet(item, game->itemGet(item) + delta);
    return game->itemGet(item);
}

// int32_t gamestate_item_increment(int32_t)
extern "C" int32_t __wrap__Z24gamestate_item_incrementi(int32_t item) {
    if (Retained() == nullptr) {
        return __real__Z24gamestate_item_incrementi(item);
    }
    // Only the call is logged; the item's count stays as it was and the result is 0 whatever the
    // item.
    Retained()->increments.push_back(item);
    return 0;
}

// void gamestate_level_score_record(int32_t, int32_t)
extern "C" void __wrap__Z28gamestate_level_score_recordii(int32_t level, int32_t score) {
    if (Retained() == nullptr) {
        __real__Z28gamestate_level_score_recordii(level, score);
        return;
    }
    Retained()->levelScores.emplace_back(level, score);
}

// void hud_counter_displayed_set(int32_t, int32_t)
extern "C" void __wrap__Z25hud_counter_displayed_setii(int32_t n, int32_t value) {
    if (Retained() == nullptr) {
        __real__Z25hud_counter_displayed_setii(n, value);
        return;
    }
    // Keeps just the last value for each counter, whereas the level scores above keep every call
    // in order.
    Retained()->hudDisplayed[n] = value;
}

// ActorRecord* actor_spawn_at(int32_t, const Vec3f*, int32_t)
extern "C" ActorRecord* __wrap__Z14actor_spawn_atiPK5Vec3fi(int32_t actorId, const Vec3f* position, int32_t yaw) {
    if (Retained() == nullptr) {
        return __real__Z14actor_spawn_atiPK5Vec3fi(actorId, position, yaw);
    }
    // No descriptor is passed here, so the marker kind is 0; the yaw is dropped.
    ActorRecord* actor = Retained()->MakeActor(actorId, 0, *position);
    // The casts cut toward zero, so 12.7 is logged as 12 and -12.7 as -12. The actor itself keeps
    // the exact float position.
    const Vec3i at = { static_cast<int32_t>(position->x), static_cast<int32_t>(position->y),
                       static_cast<int32_t>(position->z) };
    // The null descriptor tells this entry apart from one logged by actor_new, which reads through
    // its descriptor and stores it.
    Retained()->spawned.push_back({ actorId, at, 0, nullptr, actor });
    return actor;
}

// ActorRecord* actor_new(const Vec3i*, int32_t, const ActorDescriptor*, uint32_t)
extern "C" ActorRecord* __wrap__Z9actor_newPK5Vec3iiPK15ActorDescriptorj(const Vec3i* position, int32_t yaw,
                                                                          const ActorDescriptor* descriptor,
                                                                          uint32_t flags) {
    if (Retained() == nullptr) {
        return __real__Z9actor_newPK5Vec3iiPK15ActorDescriptorj(position, yaw, descriptor, flags);
    }
    const Vec3f at = { static_cast<float>(position->x), static_cast<float>(position->y),
                       static_cast<float>(position->z) };
    ActorRecord* actor = Retained()->MakeActor(descriptor->actorId, descriptor->markerKind, at);
    // MakeActor leaves this word zero, so actors from actor_new start with every bit set while
    // those from actor_spawn_at do not.
    actor->fadeWord = 0xFFFFFFFFu;
    // The descriptor is kept as a pointer, not copied, so it must still exist when a test reads
    // the entry.
    Retained()->spawned.push_back({ descriptor->actorId, *position, flags, descriptor, actor });
    return actor;
}

// void actor_remove(ActorMarker*)
extern "C" void __wrap__Z12actor_removeP11ActorMarker(ActorMarker* marker) {
    if (Retained() == nullptr) {
        __real__Z12actor_removeP11ActorMarker(marker);
        return;
    }
    // The actor stays in the actors list, so marker_get_actor and actor_find_by_id still find it
    // afterwards. Tests see a removal only in this log, where removing the same marker twice gives
    // two entries.
    Retained()->removed.push_back(marker);
}

// int32_t marker_kind_get(const ActorMarker*)
extern "C" int32_t __wrap__Z15marker_kind_getPK11ActorMarker(const ActorMarker* marker) {
    if (Retained() == nullptr) {
        return __real__Z15marker_kind_getPK11ActorMarker(marker);
    }
    // Using find keeps a lookup from adding unknown markers to the map; they answer 0, the same as
    // actors from actor_spawn_at.
    const auto found = Retained()->markerKinds.find(marker);
    return found != Retained()->markerKinds.end() ? found->second : 0;
}

// ActorRecord* marker_get_actor(ActorMarker*)
extern "C" ActorRecord* __wrap__Z16marker_get_actorP11ActorMarker(ActorMarker* marker) {
    if (Retained() == nullptr) {
        return __real__Z16marker_get_actorP11ActorMarker(marker);
    }
    for (ActorRecord& actor : Retained()->actors) {
        if (actor.marker == marker) {
            return &actor;
        }
    }
    return nullptr;
}

// int32_t puzzlepiece_total()
extern "C" int32_t __wrap__Z17puzzlepiece_totalv(void) {
    return Retained() != nullptr ? Retained()->pieceTotal : __real__Z17puzzlepiece_totalv();
}

// void secretitem_set(int32_t, int32_t, int32_t), void secretitem_store()
extern "C" void __wrap__Z14secretitem_setiii(int32_t item, int32_t which, int32_t value) {
    if (Retained() == nullptr) {
        __real__Z14secretitem_setiii(item, which, value);
        return;
    }
    // Packs both numbers into one: which 2 with value 1 is logged as 21. The pair can be read back
    // only while value is 0 to 9, since which 1 with value 10 would give 20, just like which 2
    // with value 0.
    Retained()->hiddenItemsSet.emplace_back(item, which * 10 + value);
}
extern "C" void __wrap__Z16secretitem_storev(void) {
    if (Retained() == nullptr) {
        __real__Z16secretitem_storev();
        return;
    }
    // Counted apart from the sets, so a test can tell whether the changes were also stored, but
    // not in what order the two calls came.
    Retained()->hiddenItemStores++;
}

extern "C" ActorRecord* __real__Z16actor_find_by_idi(int32_t actorId);
// ActorRecord* actor_find_by_id(int32_t)
extern "C" ActorRecord* __wrap__Z16actor_find_by_idi(int32_t actorId) {
    if (Retained() == nullptr) {
        return __real__Z16actor_find_by_idi(actorId);
    }
    // Searches in order of creation, so with several actors of one id the oldest is returned, even
    // if it has been passed to actor_remove.
    for (ActorRecord& actor : Retained()->actors) {
        if (actor_id_of(&actor) == actorId) {
            return &actor;
        }
    }
    return nullptr;
}
