// The actors' part of a map's saved state and the links between actors: what is
// saved, how the next load of the map takes it back, and the links resolved at map
// start.
#include "ActorFixture.h"

#include "core2/actor/actor_ops.h"
#include "core2/actor/actor_snapshot.h"
#include "core2/actor/actors.h"
#include "core2/anim/animctrl.h"
#include "core2/world/cubeprop.h"
#include "core2/actor/markers.h"
#include "core2/actor/spawnable.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>

namespace qztest {
namespace actor_snapshot_test {

namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAre;

// Bytes of the map state in front of the actors' part, as the grid's record has.
constexpr int32_t kFrontBytes = 16;

// Indexed by actor state: state 0 plays animation 5 for 1.0, state 1 plays animation 7 for 2.0.
// The restore test relies on the second entry.
const ActorStateAnim kAnims[] = { { 5, 1.0f }, { 7, 2.0f } };

int32_t sSaveEvents;
bool sRefuseRespawn;
// The whole-number positions the load event reported, one for each entry it was sent for.
std::vector<std::array<int32_t, 3>> sRespawnAsked;

void CountSave(void*) {
    sSaveEvents++;
}

// Notes the position before answering, so a refused entry is logged as well. Setting handled tells
// the restore that the listener has dealt with the entry, and no actor is made for it.
void AnswerLoad(void* record) {
    auto* args = static_cast<ActorSaveStateLoadArgs*>(record);
    sRespawnAsked.push_back({ args->position[0], args->position[1], args->position[2] });
    args->handled = sRefuseRespawn;
}

// Only its address matters: it is set before the save and looked for after the restore.
void TouchA(ActorMarker*, ActorMarker*, int32_t) {}

class ActorSnapshotTest : public ActorTest {
  protected:
    void SetUp() override {
        ActorTest::SetUp();
        PortEventIds::OnSaveActorSaveState = EventSystemRegisterEvent("OnSaveActorSaveState");
        PortEventIds::OnLoadActorSaveState = EventSystemRegisterEvent("OnLoadActorSaveState");
        EventSystemRegisterListener(PortEventIds::OnSaveActorSaveState, CountSave, EVENT_PRIORITY_NORMAL, __FILE__,
                                    __LINE__);
        EventSystemRegisterListener(PortEventIds::OnLoadActorSaveState, AnswerLoad, EVENT_PRIORITY_NORMAL, __FILE__,
                                    __LINE__);
        // These are file-level variables and keep their values from one test to the next.
        sSaveEvents = 0;
        sRefuseRespawn = false;
        sRespawnAsked.clear();
        mAnimated = { 40, 40, 0, 0, kAnims, nullptr, nullptr, nullptr, 0, 0, 0.0f, 0 };
        // Registered so that spawnable_spawn can make kind 40 by its id, through actor_new.
        spawnable_register(&mAnimated, actor_new, 0);
    }

    void TearDown() override {
        // In a test that never saved, mBlock is null, which free accepts.
        std::free(mBlock);
        PortEventIds::OnSaveActorSaveState = EVENT_ID_NONE;
        PortEventIds::OnLoadActorSaveState = EVENT_ID_NONE;
        ActorTest::TearDown();
    }

    // The map is left with its state saved and entered again: the array is emptied
    // and the spawn points' actors made anew by fresh() before the restore.
    template <typename Fresh>
    void LeaveAndReturn(Fresh fresh) {
        // The save comes first because emptying the array loses the actors. Record pointers taken
        // before this call must not be used after it; fetch them again with actor_array_at.
        SaveNow();
        actor_array_free_all();
        actor_array_init();
        fresh();
        actor_array_restore_state(mBlock + kFrontBytes);
    }

    void SaveNow() {
        mBlock = static_cast<uint8_t*>(std::calloc(1, kFrontBytes));
        // The save writes behind the front bytes and returns the block to use from then on, so the
        // old pointer is replaced. The block comes from calloc and is released with free in
        // TearDown.
        mBlock = static_cast<uint8_t*>(actor_array_save_state(mBlock, kFrontBytes));
        ASSERT_NE(mBlock, nullptr);
    }

    // The actors' part opens with its entry count. It is copied out because the block is plain
    // bytes.
    uint32_t SavedCount() const {
        uint32_t count;
        std::memcpy(&count, mBlock + kFrontBytes, sizeof(count));
        return count;
    }

    ActorRecord* SpawnLinked(int32_t actorId, int32_t link, uint32_t flags = 0) {
        ActorRecord* actor = Spawn(actorId, { 0, 0, 0 }, flags);
        // The link sits in the upper bits of the word. The assignment replaces the whole word, so
        // the bits below the link become zero.
        actor->linkWord = static_cast<uint32_t>(link) << ACTOR_LINK_SHIFT;
        return actor;
    }

    ActorDescriptor mAnimated;
    uint8_t* mBlock = nullptr;
};

// One actor for each reason to be left out: 2 carries flag 0x4, 3 holds a buffer and 4 is removed.
// Actor 1 alone makes up the expected count.
TEST_F(ActorSnapshotTest, OnlyPersistentLiveActorsWithoutAHeldBufferAreSaved) {
    Spawn(1);
    Spawn(2, { 0, 0, 0 }, 0x4);
    ActorRecord* holder = Spawn(3);
    int32_t buffer = 0;
    holder->heldBuffer = &buffer;
    ActorRecord* removed = Spawn(4);
    // With removals deferred, actor 4 is still in the array when the save runs, so the save itself
    // has to skip it. The flush comes only afterwards.
    actor_removals_enable();
    actor_remove(removed->marker);
    SaveNow();
    actor_removals_flush();
    EXPECT_EQ(SavedCount(), 1u);
    EXPECT_EQ(sSaveEvents, 1);
}

TEST_F(ActorSnapshotTest, AnUnlinkedActorComesBackWithItsStateAnimationAndCallbacks) {
    const Vec3i at = { 100, 20, -300 };
    ActorRecord* actor = spawnable_spawn(40, &at, 90);
    ASSERT_NE(actor, nullptr);
    actor_state_play(actor, 1);
    anim_controller_mode_set(actor->animator, 2);
    actor->position = { 150.7f, 25.0f, -310.2f };
    actor->local[3] = 77;
    marker_collision_callbacks_set(actor->marker, TouchA, nullptr, nullptr);
    // An actor removed outright before the save must leave no entry behind.
    ActorRecord* gone = Spawn(1);
    actor_array_remove_now(gone->marker, gone);

    // The map makes no actors of its own here, so whatever is in the array afterwards came from
    // the saved state.
    LeaveAndReturn([] {});

    ASSERT_EQ(actor_array_count(), 1);
    ActorRecord* back = actor_array_at(0);
    EXPECT_EQ(actor_id_of(back), 40);
    // The event's position is cut towards zero: -310.2 becomes -310, where rounding down would
    // give -311. The record itself gets the exact float back, as the next check shows.
    EXPECT_THAT(sRespawnAsked, ElementsAre(std::array<int32_t, 3>{ 150, 25, -310 }));
    EXPECT_FLOAT_EQ(back->position.x, 150.7f);
    EXPECT_EQ(actor_state_get(back), 1);
    EXPECT_EQ(back->local[3], 77u);
    ASSERT_NE(back->animator, nullptr);
    EXPECT_EQ(anim_controller_anim_id_get(back->animator), 7);
    EXPECT_EQ(anim_controller_mode_get(back->animator), 2);
    EXPECT_FLOAT_EQ(anim_controller_duration_get(back->animator), 2.0f);
    EXPECT_EQ(back->marker->collision0, &TouchA);
    EXPECT_EQ(back->marker->handler, &actor_collision_default);
    // The new marker must lead to the restored record, or callbacks given the marker would reach
    // the wrong actor.
    EXPECT_EQ(marker_get_actor(back->marker), back);
    Vec3i markerAt;
    marker_position_get(back->marker, &markerAt);
    EXPECT_EQ(markerAt.x, 150);
    EXPECT_EQ(back->fadeWord & ACTOR_UPDATED_ONCE, 0u);
    // The restore must not leave removals deferred once it is done.
    EXPECT_FALSE(actor_removals_deferred());
}

TEST_F(ActorSnapshotTest, AListenerCanKeepAnEntryFromComingBack) {
    Spawn(1);
    sRefuseRespawn = true;
    LeaveAndReturn([] {});
    // The listener was asked about the entry, so the empty array is due to its answer and not to a
    // missing entry.
    EXPECT_EQ(sRespawnAsked.size(), 1u);
    EXPECT_EQ(actor_array_count(), 0);
}

// Actor 1 takes its entry and gets 11 back. Actor 2 has flag 0x80 and keeps its fresh 0 over the
// saved 22. Actor 3 has no entry and goes. Actor 4 has none either, but flag 0x80000 keeps it.
TEST_F(ActorSnapshotTest, LinkedActorsTakeTheirEntryOrGoUnlessKeptOrNeverRestored) {
    ActorRecord* saved = SpawnLinked(1, 5);
    saved->local[0] = 11;
    SpawnLinked(2, 6, 0x80)->local[0] = 22;

    LeaveAndReturn([this] {
        SpawnLinked(1, 5);
        SpawnLinked(2, 6, 0x80);
        SpawnLinked(3, 7);
        SpawnLinked(4, 8, 0x80000);
    });

    // No unlinked entry: nothing was spawned beside the map's own actors.
    EXPECT_TRUE(sRespawnAsked.empty());
    std::vector<std::pair<int32_t, uint32_t>> left;
    for (int32_t slot = 0; slot < actor_array_count(); slot++) {
        left.emplace_back(actor_id_of(actor_array_at(slot)), actor_array_at(slot)->local[0]);
    }
    // Compared without order, so the test does not depend on which slots the remaining actors end
    // up in.
    EXPECT_THAT(left, UnorderedElementsAre(std::pair{ 1, 11u }, std::pair{ 2, 0u }, std::pair{ 4, 0u }));
    EXPECT_THAT(sDestroys, testing::Contains(3));
}

// The entry gives back the position, but the marker and the path index 12 belong to the newly made
// actor and must survive the entry being taken over.
TEST_F(ActorSnapshotTest, ALinkedActorKeepsItsOwnMarkerAndPath) {
    ActorRecord* actor = SpawnLinked(1, 9);
    actor->position = { 40.0f, 0.0f, 0.0f };
    ActorMarker* fresh = nullptr;
    LeaveAndReturn([this, &fresh] {
        ActorRecord* again = SpawnLinked(1, 9);
        actor_path_index_set(again, 12);
        fresh = again->marker;
    });
    ASSERT_EQ(actor_array_count(), 1);
    ActorRecord* back = actor_array_at(0);
    EXPECT_EQ(back->marker, fresh);
    EXPECT_EQ((back->idWord >> ACTOR_PATH_SHIFT) & ACTOR_PATH_MASK, 12u);
    EXPECT_FLOAT_EQ(back->position.x, 40.0f);
    Vec3i markerAt;
    marker_position_get(fresh, &markerAt);
    // The kept marker is moved to the restored position, not left where the new actor was spawned.
    EXPECT_EQ(markerAt.x, 40);
}

TEST_F(ActorSnapshotTest, APendingLinkTakesTheNearestActorAheadOnItsPath) {
    struct OnPath {
        int32_t link;
        int32_t path;
        float progress;
    };
    // Seen from path 3 at 0.2: 21 is ahead at 0.6, 22 is nearer at 0.4, 23 is behind, 24 is on
    // another path, and the one at 0.35 is nearest but has no link to give. So 22 is taken.
    const OnPath others[] = {
        { 21, 3, 0.6f }, { 22, 3, 0.4f }, { 23, 3, 0.1f }, { 24, 4, 0.3f }, { 0, 3, 0.35f },
    };
    for (const OnPath& other : others) {
        ActorRecord* actor = SpawnLinked(1, other.link);
        actor_path_index_set(actor, other.path);
        actor->pathProgress = other.progress;
        marker_on_path_set(actor->marker);
    }
    ActorRecord* pending = Spawn(2, { 0, 0, 0 }, 0x10);
    actor_path_index_set(pending, 3);
    pending->pathProgress = 0.2f;
    marker_on_path_set(pending->marker);
    // It carries the same 0x10 flag as the pending actor but its marker is not on a path, so it
    // gets no link.
    ActorRecord* offPath = Spawn(3, { 0, 0, 0 }, 0x10);

    actor_links_resolve();

    EXPECT_EQ(pending->fadeWord & ACTOR_FADE_LINK_MASK, 22u);
    EXPECT_EQ(offPath->fadeWord & ACTOR_FADE_LINK_MASK, 0u);
    ASSERT_NE(actor_find_linked(pending), nullptr);
    EXPECT_FLOAT_EQ(actor_find_linked(pending)->pathProgress, 0.4f);
    // A link of 0 means none: the lookup must not return one of the actors whose own link is 0.
    EXPECT_EQ(actor_find_linked(offPath), nullptr);
}

} // namespace

}  // namespace actor_snapshot_test
} // namespace qztest
