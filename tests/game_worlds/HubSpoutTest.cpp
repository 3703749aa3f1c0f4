// The board room's fire spouts: sparks thrown onto other spouts 400 to 1200 away or
// straight back, landing when their arc's flight time is up, at most two at a time,
// and none while a quiz question runs.
#include "HubWorld.h"

#include "core2/actor/actor_ops.h"
#include "core2/actor/spawnable.h"
#include "core2/map/mapspecificflags.h"
#include "core2/state/frametime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace hub_spout_test {

namespace {

using hubtest::kHubMap;

constexpr int32_t kSpoutId = 887;
constexpr int32_t kSparkId = 955;
constexpr float kGravity = 1000.0f;

// Spouts 800 and 1100 from the first, 1360 from each other, and one alone in a corner.
const std::vector<Vec3f> kSpouts = { { 0, 0, 0 }, { 800, 0, 0 }, { 0, 0, 1100 }, { -1800, 0, -1800 } };

std::shared_ptr<qztest::WorldKitMap> SpoutMap(const std::vector<Vec3f>& spouts) {
    auto kit = hubtest::Floor();
    for (const Vec3f& at : spouts) {
        kit->Node(qztest::KitSpawn(kSpoutId, { static_cast<int32_t>(at.x), static_cast<int32_t>(at.y),
                                                static_cast<int32_t>(at.z) }));
    }
    return kit;
}

float Flat(const Vec3f& a, const Vec3f& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// One spark watched from the frame that created it.
struct Watched {
    int32_t born;
    Vec3f start;
    Vec3f last;
    float apex;
    bool burst;
};

std::vector<ActorRecord*> Sparks() {
    return worldtest::LiveActors(kSparkId);
}

// A spark's identity across frames: its marker's creation serial (records move within
// the actor array as others leave it).
int32_t Serial(const ActorRecord* spark) {
    return spark->marker->serial;
}

// Whether a quiz question runs, as the area's seams answer it.
struct QuizQuestion {
    explicit QuizQuestion(bool on) { hubtest::Answers().quizActive = on; }
    ~QuizQuestion() { hubtest::Answers().quizActive = false; }
};

TEST(HubSpoutTest, EachSparkLandsOnItsTargetWhenItsArcsFlightTimeIsUp) {
    worldtest::WorldRun world(SpoutMap(kSpouts), kHubMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step());
    float dt = 0.0f;
    world.game.OnGameThread([&dt] { dt = frametime_delta(); });
    ASSERT_GT(dt, 0.0f);
    std::map<int32_t, Watched> flying;
    int32_t landed = 0;
    int32_t farLanded = 0;
    for (int32_t frame = 1; frame <= 1800 && landed < 12; frame++) {
        ASSERT_TRUE(world.Step());
        ASSERT_LE(static_cast<int32_t>(flags_map_read_bits(0, 2)), 2);
        const std::vector<ActorRecord*> now = Sparks();
        ASSERT_LE(now.size(), 2u) << frame;
        for (auto it = flying.begin(); it != flying.end();) {
            if (std::any_of(now.begin(), now.end(), [&it](const ActorRecord* s) { return Serial(s) == it->first; })) {
                ++it;
                continue;
            }
            const Watched& w = it->second;
            if (!w.burst) {
                // The climb of the launch height, then the drop of launch height plus
                // start less target (all spouts stand at one height).
                const float h = w.apex - w.start.y;
                const float v = std::sqrt(2.0f * kGravity * h);
                const float flight = v / kGravity + std::sqrt(2.0f * h / kGravity);
                const float took = static_cast<float>(frame - w.born) * dt;
                EXPECT_GE(took, flight - 0.001f) << "h " << h;
                EXPECT_LE(took, flight + dt + 0.001f) << "h " << h;
                float nearest = 1e9f;
                for (const Vec3f& spout : kSpouts) {
                    nearest = std::min(nearest, Flat(spout, w.last));
                }
                EXPECT_LT(nearest, 20.0f) << "landed away from every spout";
                const float thrown = Flat(w.start, w.last);
                EXPECT_TRUE(thrown < 20.0f || (thrown > 380.0f && thrown < 1220.0f)) << thrown;
                if (Flat(w.start, kSpouts[3]) < 1.0f) {
                    EXPECT_LT(thrown, 20.0f) << "the lone spout throws onto itself";
                }
                farLanded += thrown > 20.0f ? 1 : 0;
                landed++;
            }
            it = flying.erase(it);
        }
        for (ActorRecord* spark : now) {
            auto found = flying.find(Serial(spark));
            if (found == flying.end()) {
                flying[Serial(spark)] = { frame, spark->position, spark->position, spark->position.y, false };
                continue;
            }
            found->second.last = spark->position;
            found->second.apex = std::max(found->second.apex, spark->position.y);
            found->second.burst = found->second.burst || actor_state_get(spark) != 1;
        }
    }
    EXPECT_GE(landed, 12);
    EXPECT_GT(farLanded, 0);
    const auto sounds = world.TraceOf("sound");
    EXPECT_GE(std::count(sounds.begin(), sounds.end(), "sound(150)"), landed);
}

TEST(HubSpoutTest, AQuizQuestionStopsTheThrowingAndClearsTheSparksInFlight) {
    worldtest::WorldRun world(SpoutMap(kSpouts), kHubMap);
    ASSERT_TRUE(world.Boot());
    for (int32_t frame = 0; frame < 600 && Sparks().empty(); frame++) {
        ASSERT_TRUE(world.Step());
    }
    ASSERT_FALSE(Sparks().empty());
    ASSERT_TRUE(world.Step(5));
    {
        QuizQuestion question(true);
        ASSERT_TRUE(world.Step());
        EXPECT_TRUE(Sparks().empty());
        EXPECT_EQ(flags_map_read_bits(0, 2), 0u);
        world.ClearTrace();
        ASSERT_TRUE(world.Step(300));
        const auto spawns = world.TraceOf("spawn");
        EXPECT_TRUE(std::none_of(spawns.begin(), spawns.end(),
                                 [](const std::string& line) { return line.rfind("spawn(955,", 0) == 0; }));
        for (ActorRecord* spout : worldtest::LiveActors(kSpoutId)) {
            EXPECT_EQ(actor_state_get(spout), 0) << "every spout is ready to throw again";
        }
    }
    for (int32_t frame = 0; frame < 600 && Sparks().empty(); frame++) {
        ASSERT_TRUE(world.Step());
    }
    EXPECT_FALSE(Sparks().empty()) << "the throwing resumes after the question";
}

TEST(HubSpoutTest, NoSparkIsThrownOnceTheBoardIsComplete) {
    worldtest::WorldRun world(SpoutMap(kSpouts), kHubMap);
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([] { flags_map_set(10, 1); });
    world.ClearTrace();
    ASSERT_TRUE(world.Step(300));
    const auto spawns = world.TraceOf("spawn");
    EXPECT_TRUE(std::none_of(spawns.begin(), spawns.end(),
                             [](const std::string& line) { return line.rfind("spawn(955,", 0) == 0; }));
}

// A spark spawned on its own, thrown by no spout, has no flight to follow: it goes at
// its first update, without counting as a throw that landed.
TEST(HubSpoutTest, ASparkNoSpoutThrewGoesAwayAtOnce) {
    worldtest::WorldRun world(SpoutMap({ { -1800, 0, -1800 } }), kHubMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    uint32_t inFlight = 0;
    world.game.OnGameThread([&inFlight] {
        inFlight = flags_map_read_bits(0, 2);
        const Vec3i at = { 300, 0, 300 };
        ASSERT_NE(spawnable_spawn(kSparkId, &at, 0), nullptr);
    });
    ASSERT_TRUE(world.Step(2));
    EXPECT_TRUE(Sparks().empty());
    EXPECT_EQ(flags_map_read_bits(0, 2), inFlight);
}

} // namespace

}  // namespace hub_spout_test
