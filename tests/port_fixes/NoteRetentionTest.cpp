// Note retention against a game file in play: stable ids per map, the bitmap, the
// spawn of bundle and prop notes, pick-ups, snapshots, the counter refresh, co-op's
// calls and the dialogs it vetoes.
#include "RetentionFixture.h"

#include "core2/ch/sharedkinds.h"
#include "port/Enhancements/Retention/NoteRetention.h"
#include "port/HookRegistry.h"

#include <gtest/gtest.h>

namespace note_retention_test {

namespace {

using qztest::Fakes;

constexpr const char* kNotes = "gEnhancements.Gameplay.NoteRetention";

class NoteRetentionTest : public qztest::RetentionTest {
  protected:
    // The ids and the per-visit memory live in the retention module and outlast a test. Numbering
    // restarts at 0 here, and the raised save load drops the pick-ups remembered from an earlier
    // visit.
    void SetUp() override {
        RetentionTest::SetUp();
        NoteRetention_ResetIds();
        NoteRetention_OnLevelLoad();
        SaveBufferEvent load {};
        Raise(PortEventIds::OnSaveLoad, &load);
    }
    // SetEnabled(false) undoes the forced state of the co-op test; resetting the variable alone
    // would leave retention on for the next test.
    void TearDown() override {
        CVarSetInteger(kNotes, 0);
        NoteRetention_SetEnabled(false);
        NoteRetention_OnLevelLoad();
        RetentionTest::TearDown();
    }

    // Storing the variable is followed by the committed call, which lets the features that depend
    // on it react at once.
    static void SetOn(bool on) {
        CVarSetInteger(kNotes, on ? 1 : 0);
        PortFeature_RunCommitted(kNotes);
    }

    // A note bundle member offered by the game at point.
    static std::pair<bool, ActorRecord*> AskNote(Vec3f point = { 1, 2, 3 }) { return AskBundle(0, 81, 0, point); }

    // The position is a local that is gone when this returns, while the note spawns later, so the
    // listener must copy the point during the question.
    static bool AskNoteProp(int32_t x, int32_t y, int32_t z) {
        Vec3i at = { x, y, z };
        return PortEnhancements_VanillaBehavior(40, 0, &at, 1750);
    }

    // Kind 70 is not the note kind 81; the event serves as the moment at which waiting prop notes
    // are spawned.
    static void SpawnAnything() {
        ActorSpawnArgs args {};
        args.actorKind = 70;
        Raise(PortEventIds::OnActorSpawn, &args);
    }

    static void Frame() {
        GameFrameUpdateArgs args {};
        Raise(PortEventIds::GameFrameUpdate, &args);
    }

    // This call records the pick-up: the bit of the note is set after it.
    static void Collect(ActorRecord* note) { NoteRetention_OnNoteSpawn(note->marker); }
};

TEST_F(NoteRetentionTest, TheBitOfNoteNOfMapMIsBitNAnd7OfByteM16PlusNOver8) {
    mGame.map = 37;
    for (int32_t n = 0; n < 12; n++) {
        ASSERT_NE(AskNote().second, nullptr) << n;
    }
    // Ids count from 0, so index 11 is the twelfth actor spawned and carries id 11.
    ActorRecord* eleventh = mFakes->spawned[11].actor;
    EXPECT_EQ(eleventh->portTag, ACTOR_PORT_TAG_NOTE);
    Collect(eleventh);
    const uint8_t* bitmap = mFakes->Port() + RETENTION_NOTE_BITMAP;
    for (int32_t i = 0; i < RETENTION_NOTE_BITMAP_SIZE; i++) {
        // Note 11 of map 37 sits in byte 37 * 16 + 11 / 8 = 593 at bit 11 & 7 = 3, which is 0x08.
        // Every other byte must still be zero.
        ASSERT_EQ(bitmap[i], i == 37 * 16 + 1 ? 0x08 : 0) << i;
    }
    EXPECT_TRUE(NoteRetention_IsCollected(37, 11));
    EXPECT_EQ(sCollected, (std::vector<std::pair<int32_t, int32_t>> { { 3, 11 } }));
}

TEST_F(NoteRetentionTest, The129thNoteOfAMapAndNotesOfMapsAbove255AreTheGames) {
    SetOn(true);
    // A map has 16 bytes of 8 bits, so ids 0 to 127 are available and the next note gets none.
    for (int32_t n = 0; n < 128; n++) {
        ASSERT_TRUE(AskNote().first) << n;
    }
    EXPECT_FALSE(AskNote().first);
    EXPECT_EQ(mFakes->spawned.size(), 128u);

    NoteRetention_ResetIds();
    mGame.map = 256;
    EXPECT_FALSE(AskNote().first);
    EXPECT_FALSE(AskNoteProp(0, 0, 0));
    // Without range checks both calls would hit foreign bytes: map 256 starts at 256 * 16 = 4096,
    // just past the bitmap, and note 128 of map 40 would be the first note of map 41.
    NoteRetention_MarkBit(256, 0);
    NoteRetention_MarkBit(40, 128);
    EXPECT_FALSE(NoteRetention_IsCollected(256, 0));
    EXPECT_FALSE(NoteRetention_IsCollected(40, 128));
    for (int32_t i = 0; i < RETENTION_NOTE_BITMAP_SIZE; i++) {
        ASSERT_EQ(mFakes->Port()[RETENTION_NOTE_BITMAP + i], 0) << i;
    }
}

TEST_F(NoteRetentionTest, ANoteCollectedWithRetentionOffStaysGoneOnceItIsOn) {
    ActorRecord* note = AskNote().second;
    ASSERT_NE(note, nullptr);
    Collect(note);
    EXPECT_TRUE(NoteRetention_IsCollected(40, 0));
    // Within the visit it never comes back, on or off.
    NoteRetention_ResetIds();
    // True with a null actor means that the question was taken over and nothing was spawned.
    // Resetting the ids beforehand gives the next note offered id 0 again, the one just collected.
    EXPECT_EQ(AskNote(), std::make_pair(true, static_cast<ActorRecord*>(nullptr)));

    // A later visit with retention off brings it back; with retention on it stays gone.
    SaveBufferEvent load {};
    Raise(PortEventIds::OnSaveLoad, &load);
    NoteRetention_ResetIds();
    EXPECT_NE(AskNote().second, nullptr);
    NoteRetention_OnLevelLoad();
    NoteRetention_ResetIds();
    SetOn(true);
    EXPECT_EQ(AskNote(), std::make_pair(true, static_cast<ActorRecord*>(nullptr)));
}

TEST_F(NoteRetentionTest, ASecondPickUpOfARetainedNoteRaisesNothing) {
    SetOn(true);
    // The bit is set before the save load, so the load finds a note that is already retained.
    // Retention is then switched off so that the note spawns and can be picked up a second time.
    NoteRetention_MarkBit(40, 0);
    SaveBufferEvent load {};
    Raise(PortEventIds::OnSaveLoad, &load);
    SetOn(false);
    ActorRecord* note = AskNote().second;
    ASSERT_NE(note, nullptr);
    Collect(note);
    EXPECT_TRUE(sCollected.empty());
    EXPECT_TRUE(NoteRetention_IsCollected(40, 0));
}

TEST_F(NoteRetentionTest, PropNotesSpawnAtTheNextSpawnAndShareTheIdCount) {
    EXPECT_TRUE(AskNote().first);
    // A prop note is only queued by the question. The bundle note above took id 0, and the two
    // props take 1 and 2 from the same count.
    EXPECT_TRUE(AskNoteProp(100, -50, 25));
    EXPECT_TRUE(AskNoteProp(7, 8, 9));
    // The other number, 1745, does not count as a note, so the default stands.
    EXPECT_FALSE(PortEnhancements_VanillaBehavior(40, 0, nullptr, 1745));
    ASSERT_EQ(mFakes->spawned.size(), 1u);
    SpawnAnything();
    ASSERT_EQ(mFakes->spawned.size(), 3u);
    const auto& prop = mFakes->spawned[1];
    EXPECT_EQ(prop.descriptor, &gSharedKind81);
    EXPECT_EQ(prop.flags, 0x200000u);
    EXPECT_EQ(prop.at.x, 100);
    EXPECT_EQ(prop.at.y, -50);
    EXPECT_EQ(prop.actor->fadeWord & (1u << 25), 0u);
    SpawnAnything();
    EXPECT_EQ(mFakes->spawned.size(), 3u) << "the list was taken";

    // The second prop note is note 2 of the map.
    Collect(mFakes->spawned[2].actor);
    EXPECT_TRUE(NoteRetention_IsCollected(40, 2));
    EXPECT_FALSE(NoteRetention_IsCollected(40, 1));
}

TEST_F(NoteRetentionTest, OnlyTaggedBundleNotesComeBackFromTheSnapshot) {
    ActorRecord saved {};
    saved.idWord = 81u << ACTOR_ID_SHIFT;
    struct Case {
        uint32_t stateWord;
        uint32_t tag;
        // The expected value of args.handled: only the record with both the top bit of stateWord
        // and the note tag stays unhandled and is left to the game; either mark alone is not
        // enough.
        bool kept;
    };
    const Case cases[] = {
        { 0x80000000u, ACTOR_PORT_TAG_NOTE, false },
        { 0x80000000u, 0, true },
        { 0, ACTOR_PORT_TAG_NOTE, true },
    };
    for (const Case& c : cases) {
        saved.stateWord = c.stateWord;
        saved.portTag = c.tag;
        ActorSaveStateLoadArgs args {};
        args.saved = &saved;
        Raise(PortEventIds::OnLoadActorSaveState, &args);
        EXPECT_EQ(args.handled, c.kept) << c.stateWord << " " << c.tag;
    }
}

TEST_F(NoteRetentionTest, ADestroyedNoteIsNoLongerLive) {
    ActorRecord* note = AskNote().second;
    ASSERT_NE(note, nullptr);
    // Numbering starts again at 0 while the actor of note 0 still exists, so a second spawn would
    // put the same note in the map twice.
    NoteRetention_ResetIds();
    EXPECT_EQ(AskNote().second, nullptr) << "still live";
    ActorEventArgs destroyed {};
    destroyed.actor = note;
    Raise(PortEventIds::OnActorDestroy, &destroyed);
    // Destroying the actor also clears the tag, so the record no longer passes for a note.
    EXPECT_EQ(note->portTag, 0u);
    NoteRetention_ResetIds();
    EXPECT_NE(AskNote().second, nullptr);
}

TEST_F(NoteRetentionTest, TheCounterTakesTheRetainedCountOfTheLevelAtTheFirstFrameOfPlay) {
    SetOn(true);
    // Maps 40 and 41 hold 1 + 2 = 3 notes of level 5; the note on map 42 must not be counted.
    NoteRetention_MarkBit(40, 1);
    NoteRetention_MarkBit(41, 2);
    NoteRetention_MarkBit(41, 3);
    NoteRetention_MarkBit(42, 4);
    EXPECT_EQ(NoteRetention_CountForLevel(5), 3);
    mGame.items[12] = 1;
    SetPlinketListArgs entered {};
    entered.level = 5;
    // Entering the level only leaves it pending. The counter is written by the first frame in mode
    // 3, and the frame in mode 2 has to keep the level waiting.
    Raise(PortEventIds::OnSetPlinketList, &entered);
    mGame.mode = 2;
    Frame();
    EXPECT_EQ(mGame.items[12], 1) << "not while the map changes";
    mGame.mode = 3;
    Frame();
    EXPECT_EQ(mGame.items[12], 3);
    EXPECT_EQ(mFakes->hudDisplayed[12], 3);

    // Global flag 31 keeps the counter; a special mode drops the refresh.
    mGame.items[12] = 0;
    mGame.flags[{ GAME_FLAG_GLOBAL, 31 }] = 1;
    Raise(PortEventIds::OnSetPlinketList, &entered);
    Frame();
    EXPECT_EQ(mGame.items[12], 0);
    // With the flag gone a level still pending would now write 3, so the 0 shows that the earlier
    // frame used it up.
    mGame.flags.clear();
    Frame();
    EXPECT_EQ(mGame.items[12], 0) << "the pending level was taken";
}

TEST_F(NoteRetentionTest, ATeammatesNoteCountsWhereItBelongs) {
    // Map 42 belongs to another level, so that level's score rises by one and the item counter of
    // the current level stays alone.
    NoteRetention_SetCollected(42, 6, false);
    EXPECT_EQ(mFakes->levelScores, (std::vector<std::pair<int32_t, int32_t>> { { 3, 1 } }));
    EXPECT_TRUE(mFakes->increments.empty());
    // The note is live on the current map, so marking it has to raise item 12 and also remove the
    // marker still standing there.
    ActorRecord* note = AskNote().second;
    NoteRetention_SetCollected(40, 0, true);
    EXPECT_EQ(mFakes->increments, std::vector<int32_t> { 12 });
    EXPECT_EQ(mFakes->removed, std::vector<ActorMarker*> { note->marker });
    NoteRetention_SetCollected(40, 0, true);
    EXPECT_EQ(mFakes->increments.size(), 1u) << "known already";
    // Notes set this way do not raise the local pick-up event.
    EXPECT_TRUE(sCollected.empty());
}

TEST_F(NoteRetentionTest, DialogsVetoedWhileOnAndForARomhack) {
    // Question 52 has a default of 0, so a true answer is the veto. Text 3484 is vetoed only with
    // retention on, and 3956 only once the romhack is set as well.
    const auto vetoed = [](int32_t text) { return PortEnhancements_VanillaBehavior(52, 0, text, 0); };
    EXPECT_FALSE(vetoed(3484));
    SetOn(true);
    EXPECT_TRUE(vetoed(3484));
    EXPECT_TRUE(vetoed(3958));
    EXPECT_FALSE(vetoed(3956));
    EXPECT_FALSE(vetoed(3485));
    Fakes().romhack = true;
    EXPECT_TRUE(vetoed(3956));
}

TEST_F(NoteRetentionTest, CoopForcesRetentionOnAndReadsTheBitmap) {
    // The variable stays off throughout; the co-op call alone has to turn retention on.
    NoteRetention_SetEnabled(true);
    EXPECT_TRUE(NoteRetention_IsOn());
    int32_t size = 0;
    uint8_t* block = nullptr;
    NoteRetention_GetBlock(&size, &block);
    // 256 maps of 16 bytes each make 4096. The block points straight at the bitmap in the save
    // data and is not a copy, so writing through it changes the save.
    EXPECT_EQ(size, 4096);
    EXPECT_EQ(block, mFakes->Port() + RETENTION_NOTE_BITMAP);
    NoteRetention_MarkBit(40, 0);
    SaveBufferEvent load {};
    Raise(PortEventIds::OnSaveLoad, &load);
    EXPECT_EQ(AskNote().second, nullptr);
}

} // namespace

}  // namespace note_retention_test
