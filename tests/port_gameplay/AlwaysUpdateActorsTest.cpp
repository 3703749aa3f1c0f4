// Actors of the kept kinds run while drawn wherever the player is; of one kind only
// the two nearest to the player act each frame.
#include "GameplayFixture.h"

#include "core2/actor/actor.h"

#include <gtest/gtest.h>

#include <array>

namespace always_update_actors_test {

namespace {

using qztest::Gameplay;

// The bodies do nothing. Their different addresses let two descriptors with the same actor id
// stand for two kinds.
void KindA(ActorRecord*) {}
void KindB(ActorRecord*) {}

// Fixture with the option on. Tests put hand-made actors before hooks 25 to 27, passing the game's
// own answer as the second argument, and vary the view, mode and frame number.
class AlwaysUpdateActorsTest : public qztest::GameplayTest {
  protected:
    void SetUp() override {
        GameplayTest::SetUp();
        Commit("gEnhancements.Gameplay.AlwaysUpdateActors", 1);
    }
    // The caller must keep the returned descriptor alive, because actors hold only a pointer to
    // it.
    static ActorDescriptor Descriptor(int16_t actorId, uint16_t radius, ActorUpdateFn update = KindA) {
        ActorDescriptor descriptor {};
        descriptor.actorId = actorId;
        descriptor.updateRadius = radius;
        descriptor.update = update;
        return descriptor;
    }
};

TEST_F(AlwaysUpdateActorsTest, AKeptKindRunsWhileDrawn) {
    struct Case {
        const char* name;
        int16_t actorId;
        float x;
        bool inView;
        int32_t mode;
        bool frozen;
        bool runs;
    };
    // The first row passes and each later row changes one field of it, so each failure has one
    // cause. At 3000 the actor is far beyond its update radius of 800, and 5100 is too far to be
    // drawn.
    const Case cases[] = {
        { "kept kind near the camera", 14, 3000.0f, true, 3, false, true },
        { "kind not kept", 15, 3000.0f, true, 3, false, false },
        { "beyond the draw range", 14, 5100.0f, true, 3, false, false },
        { "outside the view", 14, 3000.0f, false, 3, false, false },
        { "paused", 14, 3000.0f, true, 4, false, false },
        { "actors frozen", 14, 3000.0f, true, 3, true, false },
    };
    for (const Case& c : cases) {
        const ActorDescriptor descriptor = Descriptor(c.actorId, 800);
        ActorRecord actor {};
        actor.descriptor = &descriptor;
        actor.position = { c.x, 0.0f, 0.0f };
        Gameplay().inView = c.inView;
        mGame.mode = c.mode;
        mGame.flags[{ GAME_FLAG_GLOBAL, 191 }] = c.frozen ? 1 : 0;
        // Asked with the game's no, the hook may turn it into a yes; asked with a yes below, it
        // must not take it back.
        EXPECT_EQ(PortEnhancements_VanillaBehavior(25, 0, &actor), c.runs) << c.name;
        EXPECT_TRUE(PortEnhancements_VanillaBehavior(25, 1, &actor)) << c.name << ": the game's yes stays";
    }
}

TEST_F(AlwaysUpdateActorsTest, OnlyTheTwoNearestOfAKindActEachFrame) {
    const ActorDescriptor kindA = Descriptor(14, 800, KindA);
    const ActorDescriptor kindB = Descriptor(14, 800, KindB);
    std::array<ActorMarker, 4> markers {};
    std::array<ActorRecord, 4> actors {};
    // Distances along x. The first three actors share a kind and compete for two places, while the
    // fourth is alone in its kind.
    const float distances[] = { 900.0f, 100.0f, 500.0f, 50.0f };
    for (size_t i = 0; i < actors.size(); i++) {
        actors[i].marker = &markers[i];
        actors[i].descriptor = i < 3 ? &kindA : &kindB;
        actors[i].position = { distances[i], 0.0f, 0.0f };
    }
    // Asks for each actor once, in index order, as one frame of the game would.
    const auto askAll = [&] {
        std::array<bool, 4> acts {};
        for (size_t i = 0; i < actors.size(); i++) {
            acts[i] = PortEnhancements_VanillaBehavior(26, 1, &actors[i]);
        }
        return acts;
    };
    // The first frame only gathers distances. The choice in a frame rests on those seen in the
    // frame before, so the answers here are not checked.
    Gameplay().frame = 1;
    askAll();
    Gameplay().frame = 2;
    // Of 900, 100 and 500 the farthest is left out. The fourth actor at 50 takes no place from
    // them, being of another kind.
    EXPECT_EQ(askAll(), (std::array<bool, 4> { false, true, true, true }));
    // The actor at 900 moves to 10. Frame 3 still uses the old distances; in frame 4 the order is
    // 10, 100, 500 and the one at 500 drops out.
    actors[0].position.x = 10.0f;
    Gameplay().frame = 3;
    EXPECT_EQ(askAll(), (std::array<bool, 4> { false, true, true, true })) << "the nearest of the frame before";
    Gameplay().frame = 4;
    EXPECT_EQ(askAll(), (std::array<bool, 4> { true, true, false, true }));

    mGame.mode = 4;
    EXPECT_EQ(askAll(), (std::array<bool, 4> { true, true, true, true })) << "paused: the game's answer stays";
}

TEST_F(AlwaysUpdateActorsTest, ParticlesFollowTheGamesNearTest) {
    const ActorDescriptor descriptor = Descriptor(14, 800);
    ActorRecord actor {};
    actor.descriptor = &descriptor;
    for (bool near : { false, true }) {
        // The hook is asked with a yes both times, so the no for the first pass comes from the
        // near test.
        Gameplay().nearTest = near;
        EXPECT_EQ(PortEnhancements_VanillaBehavior(27, 1, &actor), near);
    }
    Commit("gEnhancements.Gameplay.AlwaysUpdateActors", 0);
    EXPECT_TRUE(PortEnhancements_VanillaBehavior(27, 1, &actor));
}

} // namespace

}  // namespace always_update_actors_test
