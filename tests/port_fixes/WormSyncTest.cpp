// Worm sync remembers the team's taken carried objects by kind, map and spawn hash.
#include "FixesFixture.h"

#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "port/Enhancements/Retention/WormSync.h"

#include <gtest/gtest.h>

#include <vector>

namespace worm_sync_test {

namespace {

using qztest::Fakes;

// The spawn hash as written out: 32-bit products that wrap, the sign bit masked.
int32_t ExpectedHash(int64_t x, int64_t y, int64_t z) {
    // Works in 64 unsigned bits, where overflow is defined. A negative coordinate turns into a
    // huge unsigned value, but the low 32 bits of its product equal those of a wrapping 32-bit
    // multiplication, and the mask keeps just these.
    const uint64_t mask32 = 0xFFFFFFFFu;
    const uint64_t hash = ((uint64_t(z) * 83492791u) & mask32) ^ ((uint64_t(x) * 73856093u) & mask32) ^
                          ((uint64_t(y) * 19349663u) & mask32);
    // Clearing bit 31 makes the result fit a non-negative int32_t.
    return int32_t(hash & 0x7FFFFFFFu);
}

// At namespace scope because the listener is a plain function without access to the fixture; SetUp
// empties it for each test.
std::vector<std::pair<int32_t, int32_t>> sCollected;

// Copies the two numbers out, since the event's arguments belong to the caller that raised it.
void OnCollected(void* event) {
    const auto* args = static_cast<const CollectibleCollectedArgs*>(event);
    sCollected.emplace_back(args->kind, args->id);
}

// Fixture for the set of taken objects. An object's position is attached to its marker at spawn, a
// later pick-up turns it into an entry, and the set is read back as flat triples of kind index,
// map and hash.
class WormSyncTest : public qztest::FixesTest {
  protected:
    void SetUp() override {
        FixesTest::SetUp();
        PortFeature_RunStartup();
        // Loading an empty team state empties the set, which would otherwise carry over from the
        // test before.
        WormSync_LoadFromTeamState({});
        sCollected.clear();
        EventSystemRegisterListener(PortEventIds::OnCollectibleCollected, OnCollected, EVENT_PRIORITY_NORMAL, __FILE__,
                                    __LINE__);
        mGame.map = 40;
        // Map 40 lies on level 5, 41 on level 2 and 42 on level 3; the level-bound kinds and
        // ClearLevel depend on this.
        Fakes().mapLevels = { { 40, 5 }, { 41, 2 }, { 42, 3 } };
    }
    void TearDown() override {
        WormSync_LoadFromTeamState({});
        FixesTest::TearDown();
    }

    // Any distinct address serves as an object's marker.
    ActorMarker* Marker(int index) { return reinterpret_cast<ActorMarker*>(&mMarkers[index]); }

    // Four blocks of 16 bytes, so index runs from 0 to 3. They serve as addresses and hold no real
    // marker.
    alignas(8) char mMarkers[4][16] {};
};

TEST_F(WormSyncTest, HashWrapsAndIsNeverNegative) {
    // The extremes overflow 32 bits when multiplied, and -1 on each axis tests the sign handling.
    const int32_t points[][3] = { { -2649, 0, -395 }, { 424, 170, 304 }, { -1, -1, -1 }, { INT32_MIN, 7, INT32_MAX } };
    for (const auto& p : points) {
        const int32_t hash = WormSync_PositionHash(p[0], p[1], p[2]);
        EXPECT_GE(hash, 0);
        EXPECT_EQ(hash, ExpectedHash(p[0], p[1], p[2]));
    }
}

TEST_F(WormSyncTest, WithoutSyncingNothingIsRecordedButSpawnDataIsAttached) {
    // The false answer means the object may spawn. The call still ties the position to the marker,
    // though the team is not syncing.
    EXPECT_FALSE(WormSync_GetSpawnData(5, Marker(0), -10, 20, -30));
    WormSync_OnWormEvent(5, Marker(0));
    EXPECT_TRUE(WormSync_ToVector().empty());
    EXPECT_TRUE(sCollected.empty());
    // The data attached while not syncing serves once the team syncs.
    Fakes().syncing = true;
    // The event brings only a kind and a marker, so the hash has to come from the position
    // attached at spawn.
    WormSync_OnWormEvent(5, Marker(0));
    const int32_t hash = ExpectedHash(-10, 20, -30);
    // Kind 5 is stored as index 0, the kind minus 5, while the event below carries the kind
    // itself.
    EXPECT_EQ(WormSync_ToVector(), (std::vector<int32_t> { 0, 40, hash }));
    EXPECT_EQ(sCollected, (std::vector<std::pair<int32_t, int32_t>> { { 5, hash } }));
}

TEST_F(WormSyncTest, ATakenObjectIsRemovedAtSpawnAndWhenLive) {
    Fakes().syncing = true;
    EXPECT_FALSE(WormSync_GetSpawnData(6, Marker(1), 1, 2, 3));
    EXPECT_FALSE(WormSync_IsDone(6, Marker(1)));
    // A teammate's pick-up names the object by kind, map and hash, with no marker. The live object
    // is matched through the hash of its own spawn position.
    WormSync_OnCollected(6, 40, WormSync_PositionHash(1, 2, 3), true);
    EXPECT_TRUE(WormSync_IsDone(6, Marker(1)));
    // Another marker at the same point gives the same hash, so the object is stopped before it
    // appears.
    EXPECT_TRUE(WormSync_GetSpawnData(6, Marker(2), 1, 2, 3)) << "respawned at the same point";
    mGame.mode = 7;
    EXPECT_FALSE(WormSync_GetSpawnData(6, Marker(2), 1, 2, 3)) << "a demo mode";
}

TEST_F(WormSyncTest, KindsOutsideTheSyncedOnesAreIgnored) {
    Fakes().syncing = true;
    // The synced kinds run from 5 to 11; these are the neighbours on either side, and each entry
    // point must turn them away.
    for (int32_t kind : { 4, 12 }) {
        EXPECT_FALSE(WormSync_GetSpawnData(kind, Marker(0), 1, 2, 3));
        WormSync_OnWormEvent(kind, Marker(0));
        WormSync_OnReset(kind);
        WormSync_OnCollected(kind, 40, 9, true);
        EXPECT_EQ(WormSync_CountForKind(kind), 0);
    }
    EXPECT_TRUE(WormSync_ToVector().empty());
    EXPECT_TRUE(sCollected.empty());
}

// Kind 8 belongs to level 5. Its entry from map 42 on level 3 neither counts nor hides the object
// there, so the count is 1, from map 40. Of the two entries of kind 10 one counts as well.
TEST_F(WormSyncTest, LevelBoundKindsCountAndVanishOnlyOnTheirLevel) {
    Fakes().syncing = true;
    mGame.map = 42;
    WormSync_OnCollected(8, 42, WormSync_PositionHash(1, 2, 3), true);
    WormSync_OnCollected(8, 40, 77, false);
    WormSync_OnCollected(10, 41, 5, false);
    WormSync_OnCollected(10, 40, 6, false);
    EXPECT_FALSE(WormSync_GetSpawnData(8, Marker(0), 1, 2, 3)) << "kind 8 off level 5";
    EXPECT_EQ(WormSync_CountForKind(8), 1);
    EXPECT_EQ(WormSync_CountForKind(10), 1);
}

// The set keeps one triple for the repeated pick-up, but the event goes out both times. A reset
// raises id -1, which no hash can equal since hashes are not negative, and leaves the entry in
// place.
TEST_F(WormSyncTest, PickUpOfAHeldObjectStillRaisesAndResetSendsMinusOne) {
    Fakes().syncing = true;
    WormSync_GetSpawnData(11, Marker(0), 4, 5, 6);
    WormSync_OnWormEvent(11, Marker(0));
    WormSync_OnWormEvent(11, Marker(0));
    WormSync_OnReset(11);
    const int32_t hash = WormSync_PositionHash(4, 5, 6);
    EXPECT_EQ(sCollected, (std::vector<std::pair<int32_t, int32_t>> { { 11, hash }, { 11, hash }, { 11, -1 } }));
    EXPECT_EQ(WormSync_ToVector().size(), 3u);
}

TEST_F(WormSyncTest, TeamStateKeepsWholeTriplesWithinTheCap) {
    // Five numbers make one triple and two left over, which are dropped.
    WormSync_LoadFromTeamState({ 1, 40, 9, 2, 41 });
    EXPECT_EQ(WormSync_ToVector(), (std::vector<int32_t> { 1, 40, 9 })) << "a trailing incomplete triple";
    // Index 7 would be kind 12 and index -1 kind 4, both outside the synced kinds, and a hash of
    // -5 cannot occur. The last triple is the one that stays.
    WormSync_LoadFromTeamState({ 7, 40, 9, -1, 40, 9, 0, 40, -5, 0, 40, 5 });
    EXPECT_EQ(WormSync_ToVector(), (std::vector<int32_t> { 0, 40, 5 })) << "entries no kind could make";
    std::vector<int32_t> many;
    // 5000 distinct hashes, so duplicates play no part in the result: 4096 triples stay, which is
    // 12288 numbers.
    for (int32_t i = 0; i < 5000; i++) {
        many.insert(many.end(), { 0, 40, i });
    }
    WormSync_LoadFromTeamState(many);
    EXPECT_EQ(WormSync_ToVector().size(), 4096u * 3);
    WormSync_OnCollected(5, 40, 999999, false);
    EXPECT_EQ(WormSync_ToVector().size(), 4096u * 3) << "a teammate's pick-up beyond the cap";
}

TEST_F(WormSyncTest, LoadedSaveAndClearedLevelForget) {
    WormSync_LoadFromTeamState({ 0, 40, 1, 0, 42, 2 });
    // Map 40 is on level 5 and loses its entry; map 42 is on level 3 and keeps it until the loaded
    // save empties the whole set.
    WormSync_ClearLevel(5);
    EXPECT_EQ(WormSync_ToVector(), (std::vector<int32_t> { 0, 42, 2 }));
    PortEventArgs args {};
    EventSystemCallEvent(PortEventIds::OnSaveLoad, &args, __FILE__, __LINE__, "test");
    EXPECT_TRUE(WormSync_ToVector().empty());
}

} // namespace

}  // namespace worm_sync_test
