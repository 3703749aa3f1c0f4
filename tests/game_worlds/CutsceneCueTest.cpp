// The cutscene actors' cue scripts as the actors play them on a cutscene map: the
// sounds of a looping animation by pass, cues at phase 0, tints in list order, the
// file-select map's quiet sounds, and the packed sound and music words.
#include "CutsceneWorld.h"

#include "core1/music.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_record.h"
#include "core2/actor/spawnable.h"
#include "core2/anim/animctrl.h"
#include "core2/anim/animcue.h"
#include "core2/cutscenes/cutscene_script.h"
#include "core2/gc/fileselect.h"

#include <gtest/gtest.h>

namespace cutscene_cue_test {

namespace {

using cutscenetest::kCutsceneMap;
using cutscenetest::kFileSelectMap;
using cutscenetest::Seen;

// The same spot as path node 3 below, so the actor spawns on its path.
constexpr Vec3i kOnPath = { 0, 200, 0 };

// A flat map with a long path and actor spawned on it.
std::shared_ptr<qztest::WorldKitMap> ActorMap(int32_t actorId) {
    // The nodes run 1, 2, 3, 4 along x at height 200, and the link to 0 ends the path.
    auto kit = cutscenetest::Flat();
    kit->Node(qztest::KitPathNode(1, 2, { -1500, 200, 0 }))
        .Node(qztest::KitPathNode(2, 3, { -500, 200, 0 }))
        .Node(qztest::KitPathNode(3, 4, { 0, 200, 0 }))
        .Node(qztest::KitPathNode(4, 0, { 1500, 200, 0 }))
        .Spawn(actorId, kOnPath)
        .Node(qztest::KitEntryPoint(1, { 0, 0, 600 }, 0));
    return kit;
}

// Holds the actor where it is on its path and loops animation animId over seconds.
void Play(worldtest::WorldRun& world, int32_t actorId, int32_t animId, float seconds) {
    // The values are copied into the lambda. A failed ASSERT inside returns from the lambda alone,
    // so Play still comes back to its caller and the case goes on.
    world.game.OnGameThread([=] {
        ActorRecord* actor = actor_find_by_id(actorId);
        ASSERT_NE(actor, nullptr);
        actor->pathSpeed = 0.0f;
        // An actor that already has a controller keeps it; the settings below then replace its
        // animation, length and mode before the restart.
        if (actor->animator == nullptr) {
            actor->animator = anim_controller_new();
        }
        anim_controller_anim_id_set(actor->animator, animId);
        anim_controller_duration_set(actor->animator, seconds);
        anim_controller_mode_set(actor->animator, ANIM_MODE_LOOP);
        anim_controller_start(actor->animator);
    });
}

// Counts over all sounds heard since the list was last cleared, so callers compare the number
// before and after their steps.
int32_t Plays(int32_t sound) {
    int32_t n = 0;
    for (const auto& heard : Seen().sounds) {
        n += heard.id == sound ? 1 : 0;
    }
    return n;
}

TEST(CutsceneCueTest, ActorsLoopedSoundPlaysAtItsCountedPassesOnly) {
    worldtest::WorldRun world(ActorMap(750), kCutsceneMap);
    ASSERT_TRUE(world.Boot());
    // Six frames a pass: the sound's phase is crossed once in every pass.
    Play(world, 750, 513, 0.2f);
    // Holds the pass numbers, from 1, in which sound 250 was heard.
    std::vector<int32_t> passes;
    int32_t wraps = 0;
    float phase = 0.0f;
    // 240 frames at six a pass come to about 40 passes, which leaves room beyond pass 31, the last
    // one expected.
    for (int frame = 0; frame < 40 * 6; frame++) {
        const int32_t before = Plays(250);
        ASSERT_TRUE(world.Step());
        const float now = anim_controller_phase_get(actor_find_by_id(750)->animator);
        if (Plays(250) > before) {
            // Recorded before this frame's wrap is counted, so a sound on the wrapping frame
            // belongs to the pass that is ending. With no wraps yet, that is pass 1.
            passes.push_back(wraps + 1);
        }
        // A looping phase only drops when it starts over, so a smaller value than last frame's
        // marks a new pass.
        if (now < phase) {
            wraps++;
        }
        phase = now;
    }
    // Guards the list below: with too few passes, a missing entry would say nothing about the cue.
    ASSERT_GE(wraps, 35);
    EXPECT_EQ(passes, std::vector<int32_t>({ 1, 8, 15, 23, 31 }));
    // Two plays a pass over 34 passes make 68, one pass fewer than the wraps already required.
    EXPECT_GE(Plays(6), 2 * 34) << "the uncounted cues sound at every pass";
}

TEST(CutsceneCueTest, ACueAtPhaseZeroFiresOnTheFirstForwardFrame) {
    worldtest::WorldRun world(ActorMap(749), kCutsceneMap);
    ASSERT_TRUE(world.Boot());
    // Forgets the sources made during boot, so the counts below belong to this animation.
    Seen().sources.clear();
    Play(world, 749, 511, 2.0f);
    // Six frames last 0.2 s, so three frames of a 2 s animation reach a phase near 0.05, past both
    // cues.
    ASSERT_TRUE(world.Step(3));
    EXPECT_EQ(worldtest::CountOf(Seen().sources, "new 176"), 1) << "the phase-0 source";
    EXPECT_EQ(worldtest::CountOf(Seen().sources, "new 147"), 1) << "the source at 0.01";
}

TEST(CutsceneCueTest, TintsAtOnePhaseFireInListOrderAndTheLastWins) {
    worldtest::WorldRun world(ActorMap(749), kCutsceneMap);
    ASSERT_TRUE(world.Boot());
    Seen().tints.clear();
    Play(world, 749, 524, 1.0f);
    // Twelve frames cover about 0.4 of the one-second loop, too little for a second pass to repeat
    // the tints.
    ASSERT_TRUE(world.Step(12));
    // The whole call list is compared, so a missing, doubled or reordered tint fails; white comes
    // last and is the one left standing.
    const std::vector<std::array<float, 4>> expected = {
        { 255, 0, 0, 0.4f }, { 0, 255, 0, 0.4f }, { 0, 0, 255, 0.4f }, { 255, 255, 255, 0.4f }
    };
    EXPECT_EQ(Seen().tints, expected);
}

TEST(CutsceneCueTest, AnActorOutsideTheTableGetsNoCues) {
    worldtest::WorldRun world(ActorMap(749), kCutsceneMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    const ActorRecord* listed = actor_find_by_id(749);
    ASSERT_NE(listed, nullptr);
    // The listed actor is the control: it shows that cue lists are handed out on this map before
    // the other actor is found without one.
    EXPECT_NE(listed->cueList, nullptr);
    world.game.OnGameThread([] {
        // Spawned beside the listed actor in the same world, so the actor id is what sets them
        // apart.
        const Vec3i at = { 500, 200, 0 };
        spawnable_spawn_ex(749 + 6, &at, 0, -1);
    });
    ASSERT_TRUE(world.Step(2));
    const ActorRecord* unlisted = actor_find_by_id(755);
    ASSERT_NE(unlisted, nullptr);
    EXPECT_EQ(unlisted->cueList, nullptr);
    EXPECT_EQ(unlisted->cueOptions, nullptr);
}

// On the file-select map the scene props keep quiet while its screen is in some states.
TEST(CutsceneCueTest, OnTheFileSelectMapSound242PlaysOnlyInStateZero) {
    worldtest::WorldRun world(ActorMap(757), kFileSelectMap);
    ASSERT_TRUE(world.Boot());
    struct Case {
        int32_t state;
        bool heard;
    };
    // State 0 comes first and proves that the sound can be heard with this set-up, so the silence
    // in the other states means something.
    for (const Case& c : { Case { 0, true }, Case { 1, false }, Case { 2, false }, Case { -1, false } }) {
        world.game.OnGameThread([&] { fileselect_state_set(c.state); });
        Play(world, 757, 522, 0.5f);
        const int32_t before = Plays(242);
        // A half-second loop is 15 frames, so 16 steps take in a full pass.
        ASSERT_TRUE(world.Step(16));
        EXPECT_EQ(Plays(242) > before, c.heard) << "state " << c.state;
    }
}

TEST(CutsceneCueTest, ElsewhereSound242PlaysInAnyFileSelectState) {
    worldtest::WorldRun world(ActorMap(757), kCutsceneMap);
    ASSERT_TRUE(world.Boot());
    // State 2 silences this sound on the file-select map, so hearing it here shows that the map
    // matters too.
    world.game.OnGameThread([] { fileselect_state_set(2); });
    Play(world, 757, 522, 0.5f);
    ASSERT_TRUE(world.Step(16));
    EXPECT_GE(Plays(242), 1);
}

TEST(CutsceneCueTest, TheOtherPropIsQuietOnlyInStateOne) {
    worldtest::WorldRun world(ActorMap(756), kFileSelectMap);
    ASSERT_TRUE(world.Boot());
    // One world serves all three states, and Play restarts the animation for each. State 2 is
    // heard here, unlike with actor 757.
    for (int32_t state : { 1, 0, 2 }) {
        world.game.OnGameThread([&] { fileselect_state_set(state); });
        Play(world, 756, 520, 0.5f);
        // The two sounds are added up, so either one counts as heard, and the quiet state must
        // hold back both.
        const int32_t before = Plays(33) + Plays(1005);
        ASSERT_TRUE(world.Step(16));
        EXPECT_EQ(Plays(33) + Plays(1005) > before, state != 1) << "state " << state;
    }
}

// The packed words of the scripts as the cues hand them on.
TEST(CutsceneCueTest, PackedSoundWordsGiveIdPitchAndVolume) {
    worldtest::WorldRun world(cutscenetest::Flat(), kCutsceneMap);
    ASSERT_TRUE(world.Boot());
    struct Case {
        int32_t id;
        int32_t pitch;
        int32_t volume;
    };
    const Case cases[] = { { 250, 76, 125 }, { 1017, 179, 250 }, { 2, 128, 78 }, { 33, 243, 54 }, { 107, 64, 255 } };
    for (const Case& c : cases) {
        // The id sits above bit 16, the pitch in bits 8 to 15 and the volume in the low byte: 250,
        // 76, 125 pack to 0x00FA4C7D.
        EXPECT_EQ(cutscene::SoundWord(c.id, c.pitch, c.volume),
                  static_cast<uint32_t>(c.id << 16 | c.pitch << 8 | c.volume));
        world.game.OnGameThread([&] {
            // Cleared right before the cue, so the first entry read below is the cue's own sound.
            Seen().sounds.clear();
            anim_cue_fn_sfx(cutscene::SoundWord(c.id, c.pitch, c.volume), 0, 0);
        });
        ASSERT_TRUE(world.Step());
        ASSERT_FALSE(Seen().sounds.empty()) << c.id;
        EXPECT_EQ(Seen().sounds[0].id, c.id);
        // A packed pitch of 128 means 1.0, so 64 plays at 0.5; a packed volume of 125 becomes 125
        // * 128 = 16000.
        EXPECT_FLOAT_EQ(Seen().sounds[0].pitch, c.pitch / 128.0f);
        EXPECT_EQ(Seen().sounds[0].volume, c.volume * 128);
    }
}

TEST(CutsceneCueTest, PackedMusicWordsStartTheTrackAtItsDefaultVolume) {
    struct Case {
        int32_t track;
        int32_t volumePlusOne;
        uint32_t word;
    };
    // The track fills the upper half and the volume field the lower: 50 is 0x32 and 25001 is
    // 0x61A9. A zero lower half asks for the default volume.
    const Case cases[] = { { 166, 0, 0x00A60000u }, { 87, 0, 0x00570000u }, { 50, 25001, 0x003261A9u } };
    for (const Case& c : cases) {
        EXPECT_EQ(cutscene::MusicWord(c.track, c.volumePlusOne), c.word);
    }
    worldtest::WorldRun world(cutscenetest::Flat(), kCutsceneMap);
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([] { anim_cue_fn_music(cutscene::MusicWord(166, 0), 0, 0); });
    ASSERT_TRUE(world.Step());
    EXPECT_EQ(worldtest::CountOf(world.TraceOf("track"), "track(166)"), 1);
    // The trace shows the request; this checks that the music player itself holds the track as
    // playing.
    EXPECT_TRUE(music_track_is_playing(166));
}

} // namespace

}  // namespace cutscene_cue_test
