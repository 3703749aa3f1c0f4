/*
 * Builds the actor framework before each test and takes it down afterwards, recording what happens
 * to the test actors. Plain callbacks push actor ids into static vectors: updates come through the
 * descriptor, frees through the marker's callback, ticks and destroys through event listeners.
 * Spawn gets its descriptor from Kind, so the first spawn of an id also registers it in the
 * spawnable list.
 */
#include "ActorFixture.h"

#include "core2/actor/actors.h"
#include "core2/ch/spawnqueue.h"
#include "core2/actor/markers.h"
#include "core2/ch/shared_actors.h"
#include "core2/actor/spawnable.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"

namespace qztest {

std::vector<int32_t> ActorTest::sUpdates;
std::vector<int32_t> ActorTest::sFrees;
std::vector<int32_t> ActorTest::sTicks;
std::vector<int32_t> ActorTest::sDestroys;

namespace {

struct ActorEvent {
    // Points at the global id, so that SetUp can store the registered value through it and
    // TearDown can reset it.
    EventID* id;
    const char* name;
};

const ActorEvent kActorEvents[] = {
    { &PortEventIds::OnActorTick, "OnActorTick" },
    { &PortEventIds::OnActorDestroy, "OnActorDestroy" },
    { &PortEventIds::OnFindActorFromActorId, "OnFindActorFromActorId" },
    { &PortEventIds::OnFindClosestActorFromActorId, "OnFindClosestActorFromActorId" },
    { &PortEventIds::OnActorSpawn, "OnActorSpawn" },
};

void RecordUpdate(ActorRecord* actor) {
    ActorTest::sUpdates.push_back(actor_id_of(actor));
}

void RecordFree(ActorRecord* actor) {
    ActorTest::sFrees.push_back(actor_id_of(actor));
}

void RecordTick(void* record) {
    ActorTest::sTicks.push_back(actor_id_of(static_cast<ActorEventArgs*>(record)->actor));
}

void RecordDestroy(void* record) {
    ActorTest::sDestroys.push_back(actor_id_of(static_cast<ActorEventArgs*>(record)->actor));
}

// Serves both Spawn and the spawnable list, so a free is recorded whichever way the actor was
// created. A null from actor_new is handed on as it is.
ActorRecord* CreateWithFreeRecorder(const Vec3i* position, int32_t yaw, const ActorDescriptor* descriptor,
                                    uint32_t flags) {
    ActorRecord* actor = actor_new(position, yaw, descriptor, flags);
    if (actor != nullptr) {
        marker_free_callback_set(actor->marker, RecordFree);
    }
    return actor;
}

} // namespace

void ActorTest::SetUp() {
    GameStateTest::SetUp();
    for (const ActorEvent& event : kActorEvents) {
        *event.id = EventSystemRegisterEvent(event.name);
    }
    // The ids hold their registered values only after the loop above.
    EventSystemRegisterListener(PortEventIds::OnActorTick, RecordTick, EVENT_PRIORITY_NORMAL, __FILE__, __LINE__);
    EventSystemRegisterListener(PortEventIds::OnActorDestroy, RecordDestroy, EVENT_PRIORITY_NORMAL, __FILE__,
                                __LINE__);
    sUpdates.clear();
    sFrees.clear();
    sTicks.clear();
    sDestroys.clear();
    marker_pool_init();
    prop_asset_flags_init();
    spawnqueue_alloc();
    actor_array_init();
    spawnable_init();
}

void ActorTest::TearDown() {
    spawnqueue_free();
    prop_system_free();
    marker_pool_free();
    for (const ActorEvent& event : kActorEvents) {
        *event.id = EVENT_ID_NONE;
    }
    GameStateTest::TearDown();
}

const ActorDescriptor* ActorTest::Kind(int32_t actorId, uint16_t updateRadius) {
    // The spawnable list is given the descriptor's address, which stays valid because map nodes do
    // not move when more ids are added. A known id keeps its first radius: Kind(7) and then
    // Kind(7, 500) leaves it at 0.
    auto [entry, added] = mKinds.try_emplace(actorId);
    if (added) {
        entry->second = { static_cast<int16_t>(actorId), static_cast<int16_t>(actorId), 0, 0, nullptr,
                          RecordUpdate, nullptr, nullptr, updateRadius, 0, 0.0f, 0 };
        spawnable_register(&entry->second, CreateWithFreeRecorder, 0);
    }
    return &entry->second;
}

ActorRecord* ActorTest::Spawn(int32_t actorId, Vec3i at, uint32_t flags) {
    return CreateWithFreeRecorder(&at, 0, Kind(actorId), flags);
}

} // namespace qztest
