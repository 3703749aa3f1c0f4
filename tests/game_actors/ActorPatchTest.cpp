// Patched actor kinds: an actor is made with the patched marker kind and callbacks of
// its kind, the game's own descriptor stays as it is and stays reachable, and the
// patches end when cleared.
#include "ActorFixture.h"

#include "core2/actor/actor_patch.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace qztest {
namespace actor_patch_test {

namespace {

// The bodies are empty because the tests compare addresses and nothing else: a marker that holds
// PatchedUpdate and not OwnUpdate shows that the patch supplied the callback.
void OwnUpdate(ActorRecord*) {}
void PatchedUpdate(ActorRecord*) {}
void OwnDraw(ActorMarker*, Gfx**, Mtx**, Vtx**) {}
void PatchedDraw(ActorMarker*, Gfx**, Mtx**, Vtx**) {}

// Stands in for a descriptor of the game. Every field not set here is zero, and both callbacks are
// the Own ones, so a patched field can be told from an untouched one. The actor id and marker kind
// together are the key a patch has to match.
ActorDescriptor Own(int16_t actorId, int16_t markerKind) {
    ActorDescriptor descriptor = {};
    descriptor.markerKind = markerKind;
    descriptor.actorId = actorId;
    descriptor.initialState = 1;
    descriptor.update = OwnUpdate;
    descriptor.draw = OwnDraw;
    return descriptor;
}

class ActorPatchTest : public ActorTest {
  protected:
    // Patches outlive the actors made with them, so the table is emptied here, after the base
    // teardown; otherwise a patch set by one test would reach the next.
    void TearDown() override {
        ActorTest::TearDown();
        actor_patch_reset();
    }
};

// A patch and what an actor made from Own(401, 211) must have afterwards. The last three fields
// are expected results, not inputs.
struct PatchCase {
    const char* name;
    ActorPatch patch;
    int32_t markerKind;
    ActorUpdateFn update;
    MarkerDrawFn draw;
};

class ActorPatchCases : public ActorPatchTest, public testing::WithParamInterface<PatchCase> {};

TEST_P(ActorPatchCases, TheActorIsMadeWithWhatThePatchChanges) {
    const ActorDescriptor own = Own(401, 211);
    // The patch has to be in place before actor_new, because an actor takes its marker kind and
    // callbacks when it is made.
    ASSERT_TRUE(actor_patch_set(&GetParam().patch));
    const Vec3i at = { 0, 0, 0 };
    ActorRecord* actor = actor_new(&at, 0, &own, 0);
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(marker_kind_get(actor->marker), GetParam().markerKind);
    EXPECT_EQ(actor->marker->update, GetParam().update);
    EXPECT_EQ(actor->marker->draw, GetParam().draw);
    EXPECT_EQ(actor_id_of(actor), 401);
    // The lookup must lead back to the game's descriptor in the unmatched cases too, where no
    // patch applies to the actor.
    EXPECT_EQ(actor_patch_original(actor->descriptor), &own);
    // These would fail if a patch were written into the game's descriptor instead of a copy.
    EXPECT_EQ(own.markerKind, 211);
    EXPECT_EQ(own.update, OwnUpdate);
}

// A patch lists the actor id and marker kind to match, then the new marker kind, update and draw.
// ACTOR_PATCH_KEEP_MARKER or a null callback leaves that field alone, so "Update" still gives 211
// and OwnDraw. In the last two cases half the key differs, 401/212 and 402/211 against 401/211, so
// the marker kind stays 211 although the patch asks for 84.
INSTANTIATE_TEST_SUITE_P(
    Patches, ActorPatchCases,
    testing::Values(PatchCase { "MarkerKind", { 401, 211, 84, nullptr, nullptr }, 84, OwnUpdate, OwnDraw },
                    PatchCase { "Update", { 401, 211, ACTOR_PATCH_KEEP_MARKER, PatchedUpdate, nullptr }, 211,
                                PatchedUpdate, OwnDraw },
                    PatchCase { "Draw", { 401, 211, ACTOR_PATCH_KEEP_MARKER, nullptr, PatchedDraw }, 211, OwnUpdate,
                                PatchedDraw },
                    PatchCase { "AnotherMarkerKind", { 401, 212, 84, PatchedUpdate, PatchedDraw }, 211, OwnUpdate,
                                OwnDraw },
                    PatchCase { "AnotherActor", { 402, 211, 84, PatchedUpdate, PatchedDraw }, 211, OwnUpdate,
                                OwnDraw }),
    [](const testing::TestParamInfo<PatchCase>& info) { return info.param.name; });

TEST_F(ActorPatchTest, APatchOfTheSameKindMergesAndTheLatestWins) {
    const ActorDescriptor own = Own(960, 497);
    const ActorPatch marker = { 960, 497, 101, nullptr, nullptr };
    // The second patch names only an update. Its ACTOR_PATCH_KEEP_MARKER must not wipe the 101 set
    // by the first, and the draw stays the descriptor's own since neither patch names one.
    const ActorPatch update = { 960, 497, ACTOR_PATCH_KEEP_MARKER, PatchedUpdate, nullptr };
    ASSERT_TRUE(actor_patch_set(&marker));
    ASSERT_TRUE(actor_patch_set(&update));
    const ActorDescriptor* patched = actor_patch_apply(&own);
    EXPECT_EQ(patched->markerKind, 101);
    EXPECT_EQ(patched->update, PatchedUpdate);
    EXPECT_EQ(patched->draw, OwnDraw);
    // The same copy every time, so the actors of one kind share a descriptor.
    EXPECT_EQ(actor_patch_apply(&own), patched);
}

TEST_F(ActorPatchTest, ClearingEndsThePatchesForTheActorsMadeAfter) {
    const ActorDescriptor own = Own(246, 220);
    const ActorPatch patch = { 246, 220, ACTOR_PATCH_KEEP_MARKER, nullptr, PatchedDraw };
    ASSERT_TRUE(actor_patch_set(&patch));
    const Vec3i at = { 0, 0, 0 };
    ActorRecord* before = actor_new(&at, 0, &own, 0);
    ASSERT_NE(before, nullptr);
    // The marker is fetched now so that the last check does not depend on the record's address
    // after another actor has been added.
    ActorMarker* beforeMarker = before->marker;
    actor_patch_clear_all();
    ActorRecord* after = actor_new(&at, 0, &own, 0);
    ASSERT_NE(after, nullptr);
    // The very same pointer is expected, not an equal copy.
    EXPECT_EQ(after->descriptor, &own);
    EXPECT_EQ(after->marker->draw, OwnDraw);
    // Clearing is not retroactive: an actor already made keeps its patched callback.
    EXPECT_EQ(beforeMarker->draw, PatchedDraw);
}

TEST_F(ActorPatchTest, BadOrTooManyPatchesAreRefused) {
    LogCapture log;
    // A refused patch must not use up a place: after these refusals the loop below still has to
    // fit ACTOR_PATCH_MAX patches.
    for (const int16_t bad : { static_cast<int16_t>(-2), static_cast<int16_t>(1024) }) {
        const ActorPatch patch = { 1, 1, bad, nullptr, nullptr };
        EXPECT_FALSE(actor_patch_set(&patch)) << bad;
    }
    EXPECT_FALSE(actor_patch_set(nullptr));
    for (int16_t i = 0; i < ACTOR_PATCH_MAX; i++) {
        // Each round has a new actor id, so each takes a place of its own; with 16 places the ids
        // run from 100 to 115.
        const ActorPatch patch = { static_cast<int16_t>(100 + i), 5, 6, nullptr, nullptr };
        ASSERT_TRUE(actor_patch_set(&patch)) << i;
    }
    const ActorPatch extra = { 999, 5, 6, nullptr, nullptr };
    EXPECT_FALSE(actor_patch_set(&extra));
    const ActorDescriptor unpatched = Own(999, 5);
    EXPECT_EQ(actor_patch_apply(&unpatched), &unpatched);
    // A kind already patched still merges when the table is full.
    const ActorPatch again = { 100, 5, 7, nullptr, nullptr };
    EXPECT_TRUE(actor_patch_set(&again));
    EXPECT_TRUE(log.Contains("all 16 patches are taken"));
}

TEST_F(ActorPatchTest, AnOriginalWithoutRoomForACopyIsMadeUnpatched) {
    LogCapture log;
    const ActorPatch patch = { 50, 5, 6, nullptr, nullptr };
    ASSERT_TRUE(actor_patch_set(&patch));
    // One descriptor more than there are copies. All are Own(50, 5), yet each address uses up a
    // copy, so the limit counts descriptors and not kinds. With 32 copies, originals[0] to
    // originals[31] get one and originals[32] is handed back itself.
    static ActorDescriptor originals[ACTOR_PATCH_COPY_MAX + 1];
    const ActorDescriptor* last = nullptr;
    for (ActorDescriptor& original : originals) {
        original = Own(50, 5);
        last = actor_patch_apply(&original);
    }
    EXPECT_EQ(last, &originals[ACTOR_PATCH_COPY_MAX]);
    // Still the descriptor's own 5, not the 6 the patch asks for.
    EXPECT_EQ(last->markerKind, 5);
    EXPECT_TRUE(log.Contains("all 32 copies are taken"));
}

} // namespace

}  // namespace actor_patch_test
} // namespace qztest
