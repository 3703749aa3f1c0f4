// The actor array: creation from a descriptor, removal at once and deferred, the
// update from the last slot to the first with its radius gate, fades and lookups.
#include "ActorFixture.h"

#include "core2/actor/actor_ops.h"
#include "core2/actor/actors.h"
#include "core2/ch/spawnqueue.h"
#include "core2/world/cubegrid.h"
#include "core2/world/cubeprop.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/frametime.h"
#include "core2/actor/markers.h"
#include "core2/ch/shared_actors.h"
#include "core2/anim/skelanim.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace qztest {
namespace actor_array_test {

namespace {

using testing::ElementsAre;

class ActorArrayTest : public ActorTest {};

// Lists the ids in slot order, so one comparison checks both which actors remain and where they
// moved. Actors flagged for a deferred removal still occupy their slots and are listed too.
std::vector<int32_t> IdsBySlot() {
    std::vector<int32_t> ids;
    for (int32_t slot = 0; slot < actor_array_count(); slot++) {
        ids.push_back(actor_id_of(actor_array_at(slot)));
    }
    return ids;
}

TEST_F(ActorArrayTest, NewActorTakesTheDescriptorsDefaults) {
    const Vec3i at = { 10, -20, 30 };
    ActorRecord* actor = actor_new(&at, 45, Kind(7), 0);
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(actor_id_of(actor), 7);
    EXPECT_FLOAT_EQ(actor->position.y, -20.0f);
    EXPECT_FLOAT_EQ(actor->yaw, 45.0f);
    EXPECT_FLOAT_EQ(actor->targetYaw, 45.0f);
    EXPECT_EQ((actor->idWord >> ACTOR_PATH_SHIFT) & ACTOR_PATH_MASK, 0x3FFu);
    EXPECT_EQ(actor->stateWord & ACTOR_PERSISTENT, ACTOR_PERSISTENT);
    EXPECT_EQ((actor->stateWord >> ACTOR_TURN_CLASS_SHIFT) & 3u, 3u);
    EXPECT_EQ(actor_alpha_get(actor), 255u);
    EXPECT_EQ(actor->partHealth[2], 99);
    EXPECT_FLOAT_EQ(actor->fallSpeed, -10.0f);
    EXPECT_FLOAT_EQ(actor->scale, 1.0f);
    EXPECT_EQ(actor->moveCollisionMask, 0x5E0000u);
    EXPECT_EQ(actor->flagWord & (ACTOR_FLAG_CREATED | ACTOR_FLAG_NEW_THIS_FRAME), 9u);
    ASSERT_NE(actor->marker, nullptr);
    EXPECT_EQ(marker_get_actor(actor->marker), actor);
    EXPECT_EQ(marker_kind_get(actor->marker), 7);
    EXPECT_EQ(actor->marker->handler, &actor_collision_default);
    EXPECT_EQ(actor->marker->slotWord & MARKER_COLLIDABLE, MARKER_COLLIDABLE);
}

// One spawn flag and the bits it decides. The member pointer lets a single table cover fields in
// different words of the record. expected is compared after masking, so 0 means the flag leaves
// its bit clear.
struct SpawnFlagCase {
    uint32_t flag;
    uint32_t ActorRecord::*word;
    uint32_t mask;
    uint32_t expected;
};

TEST_F(ActorArrayTest, SpawnFlagsSetTheirBits) {
    const SpawnFlagCase cases[] = {
        { 0x4, &ActorRecord::stateWord, ACTOR_PERSISTENT, 0 },
        { 0x8, &ActorRecord::optionWord, ACTOR_OPTION_TWO_COPIES, ACTOR_OPTION_TWO_COPIES },
        { 0x10, &ActorRecord::fadeWord, ACTOR_FADE_LINK_MASK, 0xFFF },
        { 0x80, &ActorRecord::optionWord, ACTOR_OPTION_NO_RESTORE, ACTOR_OPTION_NO_RESTORE },
        { 0x2000, &ActorRecord::flagWord, ACTOR_FLAG_MAP_LIGHTS, ACTOR_FLAG_MAP_LIGHTS },
        { 0x10000, &ActorRecord::flagWord, 1u << 22, 1u << 22 },
        { 0x40000, &ActorRecord::flagWord, 1u << 23, 1u << 23 },
        { 0x80000, &ActorRecord::drawWord, ACTOR_KEPT_ON_RESTORE, ACTOR_KEPT_ON_RESTORE },
        { 0x100000, &ActorRecord::drawWord, ACTOR_DISTANCE_FADE, 0 },
        { 0x200000, &ActorRecord::flagWord, 1u << 6, 1u << 6 },
        { 0x800000, &ActorRecord::miscWord, 1u << 28, 1u << 28 },
        { 0x1000000, &ActorRecord::miscWord, 1u << 29, 1u << 29 },
        { 0x2000000, &ActorRecord::miscWord, 1u << 30, 1u << 30 },
        { 0x4000000, &ActorRecord::shareWord, 1u, 1u },
    };
    for (const SpawnFlagCase& c : cases) {
        ActorRecord* actor = Spawn(3, { 0, 0, 0 }, c.flag);
        ASSERT_NE(actor, nullptr);
        EXPECT_EQ(actor->*c.word & c.mask, c.expected) << std::hex << "spawn flag 0x" << c.flag;
        EXPECT_EQ(actor->spawnFlags, c.flag);
    }
    struct MarkerCase {
        uint32_t flag;
        uint32_t option;
    };
    for (const MarkerCase c : { MarkerCase { 0x200, MARKER_FAR_DRAW }, MarkerCase { 0x400, MARKER_GLOBAL_CUBE },
                                MarkerCase { 0x8000, MARKER_OPTION_800 }, MarkerCase { 0x20000, MARKER_DEFERRED_B },
                                MarkerCase { 0x400000, MARKER_DEFERRED_A } }) {
        ActorRecord* actor = Spawn(3, { 0, 0, 0 }, c.flag);
        EXPECT_EQ(actor->marker->drawOptions & c.option, c.option) << std::hex << "spawn flag 0x" << c.flag;
    }
    // These flags show up in something other than an option bit: the cube the marker is filed in,
    // the node table it names and the record's draw hook.
    EXPECT_EQ(Spawn(3, { 0, 0, 0 }, 0x400)->marker->cube, cubegrid_global_get());
    EXPECT_EQ(Spawn(3, { 0, 0, 0 }, 0x2 | 0x40)->marker->nodeTable, MARKER_SHARED_NODE_TABLE);
    EXPECT_EQ(Spawn(3, { 0, 0, 0 }, 0x100)->drawHook, &actor_blink_frame_update);
}

// Slots count from 0, so slot 3 holds id 4 and the last record, id 5, sits in slot 4. Removal
// moves id 5 down and shortens the array: 1, 2, 3, 4, 5 becomes 1, 2, 3, 5.
TEST_F(ActorArrayTest, RemovingSlot3Of5MovesTheLastRecordIntoIt) {
    for (int32_t id = 1; id <= 5; id++) {
        Spawn(id);
    }
    // The marker is kept rather than the record, since the record changes address when it moves
    // and the marker's slot number has to follow it.
    ActorMarker* lastMarker = actor_array_at(4)->marker;
    actor_remove(actor_array_at(3)->marker);
    EXPECT_THAT(IdsBySlot(), ElementsAre(1, 2, 3, 5));
    EXPECT_EQ(marker_slot_get(lastMarker), 3);
    EXPECT_EQ(marker_get_actor(lastMarker), actor_array_at(3));
    EXPECT_THAT(sDestroys, ElementsAre(4));
    EXPECT_THAT(sFrees, ElementsAre(4));
    EXPECT_EQ(marker_pool_used_count(), 4);
}

// Removes itself during its update; the test kind's update has already recorded it.
void RemoveSelf(ActorRecord* actor) {
    ActorTest::sUpdates.push_back(actor_id_of(actor));
    actor_remove(actor->marker);
    // A repeated request has to change nothing. This relies on deferral: the actor is flagged but
    // keeps its marker until the flush, so id 2 turns up once in sFrees.
    actor_remove(actor->marker);
}

// After spawnqueue_frame_begin a removal just flags the record, so the slots hold still while the
// update walks them. spawnqueue_run then carries the removals out and ends the deferral. Here id 2
// flags itself, all three slots stay filled until the flush, and then id 3 moves from slot 2 to
// slot 1.
TEST_F(ActorArrayTest, AnActorRemovedDuringItsUpdateIsFlaggedAndGoneAfterTheFlush) {
    Spawn(1);
    Spawn(2);
    Spawn(3);
    actor_array_at(1)->marker->update = RemoveSelf;
    spawnqueue_frame_begin();
    actor_array_update();
    EXPECT_THAT(sUpdates, ElementsAre(3, 2, 1));
    EXPECT_THAT(IdsBySlot(), ElementsAre(1, 2, 3));
    EXPECT_TRUE(actor_removal_pending(actor_array_at(1)));
    EXPECT_EQ(actor_find_by_id(2), nullptr);
    // The tick of id 2 still runs in this pass, although its own update has just flagged it.
    EXPECT_THAT(sTicks, ElementsAre(3, 2, 1));

    spawnqueue_run();
    EXPECT_THAT(IdsBySlot(), ElementsAre(1, 3));
    EXPECT_THAT(sFrees, ElementsAre(2));
    EXPECT_FALSE(actor_removals_deferred());
}

// Id 1 is flagged before the pass begins, not in the middle of it as above, so its update must not
// run. The flush then moves id 2 from slot 1 to slot 0.
TEST_F(ActorArrayTest, FlaggedActorsAreSkippedByTheUpdate) {
    Spawn(1);
    Spawn(2);
    actor_removals_enable();
    actor_remove(actor_array_at(0)->marker);
    actor_array_update();
    EXPECT_THAT(sUpdates, ElementsAre(2));
    actor_removals_flush();
    EXPECT_THAT(IdsBySlot(), ElementsAre(2));
}

// Removing an actor takes its partner along, with kind 0x108 as the exception. When that kind goes
// first, its partner stays and just loses the link; when the partner goes first, the 0x108 actor
// goes with it.
TEST_F(ActorArrayTest, PartnersAreRemovedTogetherExceptByTheKeepingKind) {
    constexpr int32_t kKeeper = 0x108;
    ActorRecord* keeper = Spawn(kKeeper);
    ActorMarker* keeperMarker = keeper->marker;
    ActorRecord* partner = Spawn(9);
    ActorMarker* partnerMarker = partner->marker;
    keeper->partnerMarker = partnerMarker;
    partner->partnerMarker = keeperMarker;

    actor_remove(keeperMarker);
    EXPECT_THAT(IdsBySlot(), ElementsAre(9));
    // Id 9 moved from slot 1 to slot 0 when the keeper left, so the earlier partner pointer no
    // longer points at its record. The marker still finds it.
    EXPECT_EQ(marker_get_actor(partnerMarker)->partnerMarker, nullptr);

    keeper = Spawn(kKeeper);
    keeper->partnerMarker = partnerMarker;
    marker_get_actor(partnerMarker)->partnerMarker = keeper->marker;
    actor_remove(partnerMarker);
    EXPECT_THAT(IdsBySlot(), ElementsAre());
}

TEST_F(ActorArrayTest, DeferredRemovalFlagsThePartnerToo) {
    ActorRecord* a = Spawn(1);
    ActorRecord* b = Spawn(2);
    a->partnerMarker = b->marker;
    b->partnerMarker = a->marker;
    actor_removals_enable();
    actor_remove(a->marker);
    EXPECT_TRUE(actor_removal_pending(a));
    EXPECT_TRUE(actor_removal_pending(b));
    // The links are cleared as soon as the two are flagged, not at the flush.
    EXPECT_EQ(a->partnerMarker, nullptr);
    EXPECT_EQ(b->partnerMarker, nullptr);
    actor_removals_flush();
    EXPECT_EQ(actor_array_count(), 0);
}

// One way for a partner to leave before its holder. linksBack says whether the held actor names
// the holder in turn, deferred whether its removal waits for a flush.
struct StaleLinkCase {
    const char* name;
    int32_t heldId;
    bool linksBack;
    bool deferred;
};

// A holder names another actor as its partner; that actor goes first, its marker goes
// back to the pool and is handed to the next actor spawned. The holder's own removal
// must not take the newcomer with it.
TEST_F(ActorArrayTest, AHolderOutlivingItsPartnerKeepsNoLinkToTheReusedMarker) {
    constexpr int32_t kKeeper = 0x108;
    for (const StaleLinkCase& c : { StaleLinkCase { "one-way, removed at once", 2, false, false },
                                    StaleLinkCase { "one-way, removed deferred", 2, false, true },
                                    StaleLinkCase { "keeping kind linked back, deferred", kKeeper, true, true } }) {
        SCOPED_TRACE(c.name);
        ActorRecord* holder = Spawn(1);
        ActorMarker* holderMarker = holder->marker;
        ActorRecord* held = Spawn(c.heldId);
        ActorMarker* heldMarker = held->marker;
        holder->partnerMarker = heldMarker;
        if (c.linksBack) {
            held->partnerMarker = holderMarker;
        }

        if (c.deferred) {
            actor_removals_enable();
        }
        actor_remove(heldMarker);
        actor_removals_flush();
        actor_removals_disable();
        ASSERT_THAT(IdsBySlot(), ElementsAre(1));
        // In the one-way cases the held actor has no link back, so following its own partnerMarker
        // would not reach the holder. The link has to be found from the holder's side.
        EXPECT_EQ(marker_get_actor(holderMarker)->partnerMarker, nullptr);

        ActorRecord* newcomer = Spawn(3);
        // The case depends on this reuse: if the newcomer had a different marker, a stale link
        // could not reach it and the check below would prove nothing.
        ASSERT_EQ(newcomer->marker, heldMarker) << "the pool hands the freed marker out again";
        actor_remove(holderMarker);
        EXPECT_THAT(IdsBySlot(), ElementsAre(3));
        actor_remove(newcomer->marker);
        ASSERT_EQ(actor_array_count(), 0);
    }
}

// 512 actors fit without growth, and the next one adds room for 128 more, giving 640. Growing may
// move the records, so a record pointer taken before a spawn may be stale afterwards, while the
// markers must still resolve.
TEST_F(ActorArrayTest, The513thActorGrowsTheArrayTo640AndKeepsEverySlot) {
    for (int32_t i = 0; i < 512; i++) {
        ASSERT_NE(Spawn(i % 900 + 1, { i, 0, 0 }), nullptr);
    }
    EXPECT_EQ(actor_array_capacity(), 512);
    ActorRecord* extra = Spawn(901, { 512, 0, 0 });
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(actor_array_capacity(), 640);
    EXPECT_EQ(actor_array_count(), 513);
    for (int32_t slot = 0; slot < 513; slot++) {
        const ActorRecord* actor = actor_array_at(slot);
        ASSERT_FLOAT_EQ(actor->position.x, static_cast<float>(slot));
        ASSERT_EQ(marker_get_actor(actor->marker), actor);
    }
    EXPECT_EQ(marker_pool_used_count(), 513);
}

// A marker keeps its actor's slot in 11 bits: an actor past slot 2047 would name
// another actor's record, so it is refused.
TEST_F(ActorArrayTest, AnActorPastTheLastSlotAMarkerCanNameIsRefused) {
    constexpr int32_t kSlots = MARKER_SLOT_MASK + 1;
    for (int32_t i = 0; i < kSlots; i++) {
        // Ids run from 1 to 900 and repeat, which leaves 950 and 951 unused. The last pass, i =
        // 2047, spawns id 248 at x 47, z 2.
        ASSERT_NE(Spawn(i % 900 + 1, { i % 1000, 0, i / 1000 }), nullptr) << i;
    }
    LogCapture log;
    EXPECT_EQ(Spawn(950), nullptr);
    EXPECT_TRUE(log.Contains("actor 950 not spawned: all 2048 actor slots are in use")) << log.Text();
    EXPECT_EQ(actor_array_count(), kSlots);
    // A refused spawn must not hold on to a marker, or the pool would lose one with each refusal.
    EXPECT_EQ(marker_pool_used_count(), kSlots);
    ActorRecord* last = actor_array_at(kSlots - 1);
    ActorRecord* first = actor_array_at(0);
    EXPECT_EQ(marker_get_actor(last->marker), last);
    const int32_t firstId = actor_id_of(first);
    // Slot 2048 cut to 11 bits would read as 0, so slot 0 is the one a wrapped number would hit.
    // It has to hold the same actor after the last one is removed.
    actor_remove(last->marker);
    EXPECT_EQ(actor_array_count(), kSlots - 1);
    EXPECT_EQ(actor_id_of(actor_array_at(0)), firstId);
    EXPECT_NE(Spawn(951), nullptr);
}

TEST_F(ActorArrayTest, AnActorWithAnUpdateRadiusRunsItsFirstUpdateWhenThePlayerIsFar) {
    // No player is in play here, so after the first frame the gate stays shut.
    const Vec3i far = { 100000, 0, 0 };
    actor_new(&far, 0, Kind(4, 500), 0);
    Spawn(5);
    actor_array_update();
    actor_array_update();
    // In the first pass 5 runs, then 4, whose first update ignores the distance. In the second
    // pass 5 runs alone. The ticks are outside the gate, so 4 is ticked both times.
    EXPECT_THAT(sUpdates, ElementsAre(5, 4, 5));
    EXPECT_THAT(sTicks, ElementsAre(5, 4, 5, 4));
}

TEST_F(ActorArrayTest, KindsNamingASetFlagGoWhileGlobalFlag101IsSet) {
    ActorDescriptor removable = *Kind(6);
    removable.removeFlag = 40;
    const Vec3i at = { 0, 0, 0 };
    actor_new(&at, 0, &removable, 0);
    Spawn(7);
    // Flag 40 alone leaves the actor in place; global flag 101 has to be set as well before the
    // update removes it.
    flags_global_set(40, 1);
    actor_array_update();
    EXPECT_THAT(IdsBySlot(), ElementsAre(6, 7));
    flags_global_set(101, 1);
    actor_array_update();
    EXPECT_THAT(IdsBySlot(), ElementsAre(7));
}

// Removed at once (deferred removal off) by its kind's flag, an actor's slot takes the
// last actor, which the update from the last slot down has already run this frame.
TEST_F(ActorArrayTest, AnActorRemovedByItsFlagLeavesTheOthersUpdatedOnce) {
    ActorDescriptor removable = *Kind(6);
    removable.removeFlag = 40;
    const Vec3i at = { 0, 0, 0 };
    actor_new(&at, 0, &removable, 0);
    Spawn(7);
    Spawn(8);
    flags_global_set(40, 1);
    flags_global_set(101, 1);
    ASSERT_FALSE(actor_removals_deferred());
    sUpdates.clear();
    sTicks.clear();
    actor_array_update();
    // Ids 6, 7 and 8 start in slots 0, 1 and 2. The pass runs 8, then 7, and at slot 0 removes 6,
    // which brings 8 down to slot 0. Running that slot again would update 8 twice in one frame.
    EXPECT_THAT(IdsBySlot(), ElementsAre(8, 7));
    EXPECT_THAT(sUpdates, ElementsAre(8, 7));
    EXPECT_THAT(sTicks, ElementsAre(8, 7));
}

TEST_F(ActorArrayTest, FadingOutRemovesAnActorButStopsAPathFollowerAtZero) {
    ActorRecord* plain = Spawn(1);
    ActorMarker* plainMarker = plain->marker;
    actor_alpha_set(plain, 10);
    actor_fade_out_start(plain);
    actor_array_update();
    // The first update takes alpha from 10 to 3, a step of 7. The second would pass below 0, and
    // the actor is removed.
    EXPECT_EQ(actor_alpha_get(marker_get_actor(plainMarker)), 3u);
    actor_array_update();
    EXPECT_EQ(actor_array_count(), 0);

    ActorRecord* follower = Spawn(2);
    marker_on_path_set(follower->marker);
    // A duration of 0 makes a single fade update go all the way, to 0 here and to 255 further
    // down.
    follower->fadeDuration = 0.0f;
    actor_fade_out_start(follower);
    actor_fade_update(follower);
    EXPECT_EQ(actor_alpha_get(follower), 0u);
    EXPECT_EQ(actor_array_count(), 1);

    actor_fade_in_start(follower);
    actor_fade_update(follower);
    EXPECT_EQ(actor_alpha_get(follower), 255u);
    EXPECT_EQ((follower->fadeWord >> ACTOR_FADE_MODE_SHIFT) & 3u, 0u);
}

TEST_F(ActorArrayTest, ClosestLookupSkipsOtherIdsAndTheExcludedState) {
    float distance = 0.0f;
    const Vec3f origin = { 0.0f, 0.0f, 0.0f };
    // Without a match the result is null and the distance is set to 1e10, so the pointer tells
    // whether the distance means anything.
    EXPECT_EQ(actor_find_closest_by_id(&origin, 5, -1, &distance), nullptr);
    EXPECT_FLOAT_EQ(distance, 1e10f);

    Spawn(5, { 300, 0, 0 });
    ActorRecord* near = Spawn(5, { 0, 100, 0 });
    Spawn(6, { 1, 0, 0 });
    ActorRecord* tie = Spawn(5, { 0, -100, 0 });
    // near and tie are both 100 away from the origin. The lower slot wins: near is in slot 1, tie
    // in slot 3.
    EXPECT_EQ(actor_find_closest_by_id(&origin, 5, -1, &distance), near);
    EXPECT_FLOAT_EQ(distance, 100.0f);
    actor_state_set(near, 2);
    // Excluding state 2 passes over near and gives tie. The distance pointer may be null.
    EXPECT_EQ(actor_find_closest_by_id(&origin, 5, 2, nullptr), tie);
    // An id of -1 does not restrict the search, so id 6 at distance 1 is the closest.
    EXPECT_EQ(actor_find_closest_by_id(&origin, -1, 2, nullptr)->position.x, 1.0f);
    EXPECT_EQ(actor_count_by_id(5), 3);
    EXPECT_EQ(actor_find_by_marker_kind(6)->position.x, 1.0f);
}

// The list ends with a null entry, so 13 actors take 14 entries. Two of the 15 spawned are left
// out, and the loop below depends on the terminator.
TEST_F(ActorArrayTest, TheKind70ListHoldsAtMost13) {
    for (int32_t i = 0; i < 15; i++) {
        Spawn(ACTOR_KIND70_ID);
    }
    ActorRecord** list = actor_list_kind70();
    int32_t n = 0;
    while (list[n] != nullptr) {
        n++;
    }
    EXPECT_EQ(n, 13);
}

TEST_F(ActorArrayTest, MapEndReleasesEveryActorAndItsMarker) {
    Spawn(1);
    Spawn(2);
    actor_array_free_all();
    EXPECT_EQ(actor_array_count(), 0);
    EXPECT_THAT(sFrees, ElementsAre(1, 2));
    EXPECT_EQ(marker_pool_used_count(), 0);
    EXPECT_EQ(cubegrid_outside_get()->propCount, 0);
    EXPECT_EQ(actor_find_by_id(1), nullptr);
}

// The platform the ground probe found lasts until the next platform step, which
// updates the actors and then forgets it.
TEST_F(ActorArrayTest, ThePlatformStepUpdatesTheActorsAndForgetsThePlatform) {
    ActorRecord* platform = Spawn(6);
    const Vec3f contact = { 1.0f, 2.0f, 3.0f };
    platform_marker_remember(platform->marker, nullptr, &contact);
    EXPECT_EQ(platform_marker_get(), platform->marker);
    actor_platform_update();
    EXPECT_THAT(sUpdates, ElementsAre(6));
    EXPECT_EQ(platform_marker_get(), nullptr);
}

TEST_F(ActorArrayTest, SpawnFlagsGiveTheActorTheBlocksItOwns) {
    ActorRecord* own = Spawn(1, { 0, 0, 0 }, ACTOR_SPAWN_OWN_NODES);
    ActorRecord* shared = Spawn(2, { 0, 0, 0 }, ACTOR_SPAWN_OWN_NODES | ACTOR_SPAWN_SHARED_NODES);
    ActorRecord* skeletal = Spawn(3, { 0, 0, 0 }, ACTOR_SPAWN_SKELETAL);
    ASSERT_NE(own->marker->nodeTable, nullptr);
    EXPECT_NE(own->marker->nodeTable, MARKER_SHARED_NODE_TABLE);
    // Both flags together give the marker the shared value instead of a table of its own. The
    // table behind it is reached through actor_shared_node_table_get.
    EXPECT_EQ(shared->marker->nodeTable, MARKER_SHARED_NODE_TABLE);
    EXPECT_NE(actor_shared_node_table_get(), nullptr);
    EXPECT_NE(skeletal->skeletal, nullptr);
    EXPECT_EQ(own->skeletal, nullptr);
    // The blocks go with their actors (the leak check of the sanitizer build sees
    // any that stay).
    actor_remove(own->marker);
    actor_array_free_all();
    EXPECT_EQ(actor_shared_node_table_get(), nullptr);
}

TEST_F(ActorArrayTest, TheSkeletalPlayerAdvancesAndStopsOnceItsActorIsFlagged) {
    frametime_set_step(0.04f);
    ActorRecord* walking = Spawn(1, { 0, 0, 0 }, ACTOR_SPAWN_SKELETAL);
    ActorRecord* leaving = Spawn(2, { 0, 0, 0 }, ACTOR_SPAWN_SKELETAL);
    leaving->marker->update = RemoveSelf;
    auto* walkingPlayer = static_cast<SkeletalAnimPlayer*>(walking->skeletal);
    auto* leavingPlayer = static_cast<SkeletalAnimPlayer*>(leaving->skeletal);
    skel_anim_switch(walkingPlayer, 5, 0.0f, 2.0f);
    skel_anim_switch(leavingPlayer, 6, 0.0f, 2.0f);
    spawnqueue_frame_begin();
    actor_array_update();
    // The animation lasts 2 seconds, so one frame of 0.04 s advances it by 0.04 / 2 = 0.02.
    EXPECT_FLOAT_EQ(skel_anim_time_get(walkingPlayer), 0.02f);
    // The actor flagged itself in its update, so its player is back at animation 0. This has to be
    // read before spawnqueue_run, which releases the player together with its actor.
    EXPECT_EQ(skel_anim_id_get(leavingPlayer), 0);
    spawnqueue_run();
    frametime_reset();
}

} // namespace

}  // namespace actor_array_test
} // namespace qztest
