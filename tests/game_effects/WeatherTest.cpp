// Leaves, rain and snow around the player: their counts, the rain's cycle and loop
// sound, cover, and the controller actors that switch them.
#include "EffectSeams.h"
#include "support/CachedAssets.h"
#include "support/LogCapture.h"

#include "core1/viewport.h"
#include "core2/actor/actor_record.h"
#include "core2/fx/weather.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace weather_test {

namespace {

using effects_test::kDt;
using effects_test::Recorded;

// The sound id expected as the first value of each "new" source call the rain makes.
constexpr int32_t kRainSound = 190;

// Runs the weather against the recorded seams. The camera stands 100 above the origin unturned,
// and each test starts with no effect made.
class WeatherTest : public ::testing::Test {
  protected:
    void SetUp() override {
        effects_test::StartPlay();
        viewport_position_set_xyz(0.0f, 100.0f, 0.0f);
        viewport_rotation_set_xyz(0.0f, 0.0f, 0.0f);
        // Drops whatever effects exist, so that the states read -1 until a test makes one.
        weather_free();
    }
    void TearDown() override {
        weather_free();
        effects_test::EndPlay();
    }

    // Counts the recorded sound source calls of one sort. The names are C strings, so they are
    // compared by text and not by pointer.
    static int32_t SourceCalls(const char* what) {
        const auto& calls = Recorded().sources;
        return static_cast<int32_t>(std::count_if(calls.begin(), calls.end(), [&](const effects_test::SourceCall& c) {
            return std::strcmp(c.what, what) == 0;
        }));
    }

    // A controller or trigger actor of the id, not yet set up.
    static ActorRecord Actor(int32_t actorId) {
        ActorRecord actor {};
        actor.idWord = static_cast<uint32_t>(actorId) << ACTOR_ID_SHIFT;
        actor.flagWord = ACTOR_FLAG_CREATED;
        return actor;
    }

    // The state shares its word with other bits, so it is masked out before comparing.
    static int32_t StateOf(const ActorRecord& actor) {
        return static_cast<int32_t>(actor.stateWord & ACTOR_STATE_MASK);
    }
};

// Follows the rain through phases 1 to 4, thickening, full, thinning and dry, and into the next
// cycle, comparing each frame with the one before. The recorded source calls are replayed at the
// end to check the loop sound.
TEST_F(WeatherTest, RainThickensAndThinsOverItsCycleWithItsLoopSound) {
    weather_rain_get();
    weather_rain_set_state(WEATHER_ON);
    weather_rain_cycle_set(5.0f, 30.0f, 5.0f, 30.0f);
    float previousInterval = weather_rain_interval();
    int32_t previousPhase = 1;
    int32_t previousCount = 0;
    int32_t fullRainPeak = 0;
    int32_t earlyPeak = 0;
    // Stays 0.0 unless the rain goes from phase 4 back to 1, so the check near 0.1 also proves
    // that a second cycle began.
    float intervalAfterDry = 0.0f;
    bool stoppedWhenDry = false;
    // The cycle lasts 5 + 30 + 5 + 30 = 70, so a run of 72 reaches a little way into the second
    // one.
    const int32_t frames = static_cast<int32_t>(72.0f / kDt);
    for (int32_t frame = 0; frame < frames; frame++) {
        weather_update();
        const int32_t phase = weather_rain_phase();
        const float interval = weather_rain_interval();
        const int32_t count = weather_rain_count();
        ASSERT_LE(count, WEATHER_RAIN_MAX);
        // Intervals are compared within one phase, since the change of phase may make them jump.
        // Frame 0 is skipped because its previous value was read before the first update.
        if (phase == 1 && previousPhase == 1 && frame > 0) {
            EXPECT_LE(interval, previousInterval) << "frame " << frame;
        }
        if (phase == 3 && previousPhase == 3) {
            EXPECT_GE(interval, previousInterval) << "frame " << frame;
        }
        // Drops already in the air may still land in the dry phase, so the count can fall but not
        // rise.
        if (phase == 4) {
            EXPECT_LE(count, previousCount) << "a drop fell in the dry phase, frame " << frame;
            if (count == 0 && weather_rain_sound() == 0) {
                stoppedWhenDry = true;
            }
        }
        // Catches the first frame of the new cycle, before the interval has had time to shrink
        // much.
        if (phase == 1 && previousPhase == 4) {
            intervalAfterDry = interval;
        }
        if (phase == 2) {
            fullRainPeak = std::max(fullRainPeak, count);
        }
        // The peak of the first second, taken while the rain is still thin, is what the full rain
        // must exceed.
        if (frame < static_cast<int32_t>(1.0f / kDt)) {
            earlyPeak = std::max(earlyPeak, count);
        }
        previousInterval = interval;
        previousPhase = phase;
        previousCount = count;
    }
    EXPECT_GT(fullRainPeak, earlyPeak);
    EXPECT_TRUE(stoppedWhenDry);
    EXPECT_NEAR(intervalAfterDry, 0.1f, 0.002f);
    // The loop sound started with the first rain and again after the dry phase, never
    // twice at once: each start follows the stop of the one before.
    EXPECT_GE(SourceCalls("new"), 2);
    EXPECT_GE(SourceCalls("stop"), 1);
    // Index of the source now sounding, 0 for none. A "new" needs 0 here, a "stop" must name this
    // index, and any other call must address it too, so overlapping loops or calls to an ended
    // source fail.
    int32_t playing = 0;
    for (const effects_test::SourceCall& call : Recorded().sources) {
        if (std::strcmp(call.what, "new") == 0) {
            EXPECT_EQ(playing, 0);
            EXPECT_EQ(call.a, static_cast<float>(kRainSound));
            playing = call.index;
        } else if (std::strcmp(call.what, "stop") == 0) {
            EXPECT_EQ(call.index, playing);
            playing = 0;
        } else {
            EXPECT_EQ(call.index, playing) << call.what;
        }
    }
}

// Runs long enough for the leaves to reach their limit, and checks on every frame that they do not
// pass it.
TEST_F(WeatherTest, LeavesFallAndNeverExceedFifty) {
    weather_leaves_get();
    weather_leaves_set_state(WEATHER_ON);
    int32_t peak = 0;
    for (int32_t frame = 0; frame < static_cast<int32_t>(20.0f / kDt); frame++) {
        Vec3f before = { 0.0f, 0.0f, 0.0f };
        const bool had = weather_leaf_position(0, &before);
        weather_update();
        const int32_t count = weather_leaves_count();
        ASSERT_LE(count, WEATHER_LEAVES_MAX);
        peak = std::max(peak, count);
        Vec3f after;
        // An unchanged x is taken to mean that slot 0 still holds the same leaf, which must then
        // have dropped. If x differs, the heights are not compared.
        if (had && weather_leaf_position(0, &after) && after.x == before.x) {
            EXPECT_LT(after.y, before.y);
        }
    }
    EXPECT_EQ(peak, WEATHER_LEAVES_MAX);
    // All four leaf models must have been fetched by the end of the run.
    for (int32_t model = 2201; model <= 2204; model++) {
        EXPECT_NE(std::find(Recorded().modelsFetched.begin(), Recorded().modelsFetched.end(), model),
                  Recorded().modelsFetched.end());
    }
}

// The count may grow by one a frame at most, though flakes may vanish at any rate. 400 frames must
// carry it past half the limit.
TEST_F(WeatherTest, SnowAddsAtMostAFlakeAFrameAndNeverMoreThanAHundred) {
    weather_snow_reset();
    weather_snow_set_state(WEATHER_ON);
    int32_t previous = 0;
    int32_t peak = 0;
    for (int32_t frame = 1; frame <= 400; frame++) {
        weather_update();
        const int32_t count = weather_snow_count();
        ASSERT_LE(count, previous + 1) << "frame " << frame;
        ASSERT_LE(count, WEATHER_SNOW_MAX);
        peak = std::max(peak, count);
        previous = count;
    }
    EXPECT_GT(peak, WEATHER_SNOW_MAX / 2);
}

TEST_F(WeatherTest, CoverEmptiesEveryEffectAndSpawnsNothing) {
    weather_leaves_get();
    weather_rain_get();
    weather_snow_reset();
    weather_start_all();
    // 40 frames give every effect something to lose; the asserts below make sure the cover check
    // does not pass on empty effects.
    for (int32_t frame = 0; frame < 40; frame++) {
        weather_update();
    }
    ASSERT_GT(weather_leaves_count(), 0);
    ASSERT_GT(weather_rain_count(), 0);
    ASSERT_GT(weather_snow_count(), 0);
    ASSERT_NE(weather_rain_sound(), 0);
    Recorded().cameraCovered = true;
    for (int32_t frame = 0; frame < 20; frame++) {
        weather_update();
        // Checked from the first covered update on: the effects empty at once rather than dying
        // out.
        EXPECT_EQ(weather_leaves_count(), 0);
        EXPECT_EQ(weather_rain_count(), 0);
        EXPECT_EQ(weather_snow_count(), 0);
    }
    EXPECT_EQ(weather_rain_sound(), 0);
    // One stop over 20 covered frames: the source is stopped when the cover begins and not again
    // on later updates.
    EXPECT_EQ(SourceCalls("stop"), 1);
    Recorded().cameraCovered = false;
    weather_update();
    // The effects stayed switched on under cover, so the first update after it already adds a
    // flake, and one is the most a frame adds.
    EXPECT_EQ(weather_snow_count(), 1);
}

// Unlike cover, stopping changes the states, so the later updates must not refill anything.
TEST_F(WeatherTest, StoppingAllEmptiesThemAndFadesTheRainOut) {
    weather_leaves_get();
    weather_rain_get();
    weather_snow_reset();
    weather_start_all();
    for (int32_t frame = 0; frame < 40; frame++) {
        weather_update();
    }
    const int32_t sound = weather_rain_sound();
    ASSERT_NE(sound, 0);
    weather_stop_all();
    EXPECT_EQ(weather_leaves_count(), 0);
    EXPECT_EQ(weather_rain_count(), 0);
    EXPECT_EQ(weather_snow_count(), 0);
    EXPECT_EQ(weather_leaves_state(), WEATHER_STOPPED);
    EXPECT_EQ(weather_rain_state(), WEATHER_STOPPED);
    EXPECT_EQ(weather_snow_state(), WEATHER_STOPPED);
    // The most recent source call. The reference points into the recorded vector, so it is used
    // before the updates below, which could add calls and move its elements.
    const effects_test::SourceCall& fade = Recorded().sources.back();
    EXPECT_STREQ(fade.what, "fade");
    EXPECT_EQ(fade.index, sound);
    EXPECT_FLOAT_EQ(fade.c, 3.0f);
    // The rain lets go of its source as soon as the fade is asked for; the recorded index is then
    // the one way to tell which source it was.
    EXPECT_EQ(weather_rain_sound(), 0);
    for (int32_t frame = 0; frame < 40; frame++) {
        weather_update();
    }
    EXPECT_EQ(weather_leaves_count() + weather_rain_count() + weather_snow_count(), 0);
}

// A state of -1 means the effect was not made. Starting, stopping, setting the cycle, updating and
// drawing must all leave it so and reach neither the sound nor the model seam.
TEST_F(WeatherTest, OperationsOnEffectsNotMadeDoNothing) {
    weather_start_all();
    weather_rain_stop();
    weather_rain_cycle_set(1.0f, 1.0f, 1.0f, 1.0f);
    weather_update();
    weather_draw(nullptr, nullptr, nullptr);
    EXPECT_EQ(weather_leaves_state(), -1);
    EXPECT_EQ(weather_rain_state(), -1);
    EXPECT_EQ(weather_snow_state(), -1);
    EXPECT_TRUE(Recorded().sources.empty());
    EXPECT_TRUE(Recorded().models.empty());
}

TEST_F(WeatherTest, AZoneControllerSwitchesItsLeavesOffAsSoonAsThePlayerLeaves) {
    ActorRecord controller = Actor(687);
    Recorded().playerPosition = { 0.0f, 0.0f, 0.0f };
    weather_controller_update(&controller);
    EXPECT_EQ(StateOf(controller), 1);
    // Outside its zone the controller settles in state 1 without making the leaves; they come into
    // being on the first update inside.
    EXPECT_EQ(weather_leaves_state(), -1);
    Recorded().playerPosition = { 0.0f, 0.0f, -1800.0f };
    weather_controller_update(&controller);
    EXPECT_EQ(StateOf(controller), 2);
    EXPECT_EQ(weather_leaves_state(), WEATHER_ON);
    // Moving from z -1800 to -1600 is enough to leave the zone, and the same update puts the
    // controller back in state 1 and stops the leaves.
    Recorded().playerPosition = { 0.0f, 0.0f, -1600.0f };
    weather_controller_update(&controller);
    EXPECT_EQ(StateOf(controller), 1);
    EXPECT_EQ(weather_leaves_state(), WEATHER_STOPPED);
}

// Two places far apart give the same result for actor 688: state 3 with the rain on. No
// weather_update runs here, so phase 1 is what the controller itself set.
TEST_F(WeatherTest, TheAlwaysOnRainControllerStartsTheCycleAndStaysOn) {
    ActorRecord controller = Actor(688);
    for (const Vec3f& at : { Vec3f { 0.0f, 0.0f, 0.0f }, Vec3f { 5000.0f, 0.0f, -5000.0f } }) {
        Recorded().playerPosition = at;
        weather_controller_update(&controller);
        EXPECT_EQ(StateOf(controller), 3);
        EXPECT_EQ(weather_rain_state(), WEATHER_ON);
        EXPECT_EQ(weather_rain_phase(), 1);
    }
    ActorRecord zone = Actor(689);
    // Both controllers act on the one shared rain, so it is stopped first; otherwise it would
    // still be on from actor 688 and prove nothing about 689.
    weather_rain_stop();
    Recorded().playerPosition = { 0.0f, 0.0f, 2000.0f };
    weather_controller_update(&zone);
    EXPECT_EQ(StateOf(zone), 3);
    EXPECT_EQ(weather_rain_state(), WEATHER_ON);
}

// Follows one controller into its zone and out again. The last count is read with no
// weather_update in between, so the switch itself must have emptied the snow.
TEST_F(WeatherTest, TheSnowControllerRemakesTheSnowEachTimeItSwitches) {
    ActorRecord controller = Actor(691);
    Recorded().playerPosition = { 2000.0f, 0.0f, 0.0f };
    weather_controller_update(&controller);
    EXPECT_EQ(weather_snow_state(), WEATHER_ON);
    for (int32_t frame = 0; frame < 10; frame++) {
        weather_update();
    }
    EXPECT_GT(weather_snow_count(), 0);
    Recorded().playerPosition = { 0.0f, 0.0f, 0.0f };
    weather_controller_update(&controller);
    EXPECT_EQ(weather_snow_state(), WEATHER_STOPPED);
    EXPECT_EQ(weather_snow_count(), 0);
}

} // namespace

namespace {

TEST_F(WeatherTest, LeavesAndDropsAreDrawnOneModelEachAndSnowWithoutItsModelIsNot) {
    weather_leaves_get();
    weather_rain_get();
    weather_snow_reset();
    weather_start_all();
    for (int32_t frame = 0; frame < 20; frame++) {
        weather_update();
    }
    // Snow is left out of the expected number although flakes exist, because no model was given
    // for it and it must add no draw.
    const int32_t expected = weather_leaves_count() + weather_rain_count();
    ASSERT_GT(weather_leaves_count(), 0);
    ASSERT_GT(weather_rain_count(), 0);
    ASSERT_GT(weather_snow_count(), 0);
    // The model log grows with each draw, so it is cleared to hold this single one.
    Recorded().models.clear();
    weather_draw(nullptr, nullptr, nullptr);
    ASSERT_EQ(static_cast<int32_t>(Recorded().models.size()), expected);
    for (const effects_test::ModelCall& call : Recorded().models) {
        EXPECT_EQ(call.mode, 2);
        EXPECT_FLOAT_EQ(call.scale, 1.0f);
    }
}

} // namespace

namespace {

// A model as the game holds it: a header whose texture block (no textures), display
// list and vertex list (extent 20 around the origin) follow it.
struct SnowModel {
    // Zero bytes stand for no textures, no commands and no vertices; the constructor fills in just
    // the values that must not be zero.
    alignas(8) uint8_t bytes[256] = {};

    // Offsets in the header count from the start of the model: the texture block at 64, the
    // display list at 96 and the vertex list at 128. The extent goes to 128 + 22 = 150, the last
    // 16-bit field of the vertex list's header.
    SnowModel() {
        const int16_t textures = 64;
        const int32_t list = 96;
        const int32_t vertices = 128;
        std::memcpy(bytes + 8, &textures, sizeof(textures));
        std::memcpy(bytes + 12, &list, sizeof(list));
        std::memcpy(bytes + 16, &vertices, sizeof(vertices));
        const int16_t extent = 20;
        std::memcpy(bytes + vertices + 22, &extent, sizeof(extent));
        // The display-list block: no commands, then the closing end command.
        const uint32_t end = 0xB8000000;
        std::memcpy(bytes + list + 8, &end, sizeof(end));
    }
};

// Counts the commands whose first word equals word. end is the write pointer after drawing, so
// older contents of the buffer beyond it are not counted.
int32_t Commands(const std::vector<Gfx>& gfx, const Gfx* end, uint64_t word) {
    int32_t n = 0;
    for (const Gfx* g = gfx.data(); g < end; g++) {
        n += g->w0 == word;
    }
    return n;
}

TEST_F(WeatherTest, FlakesInViewAreDrawnAndThoseOutOfViewBelowTheFloorAreDropped) {
    SnowModel model;
    // Given before the snow is made, so that the effect finds a model it can draw.
    Recorded().givenModels[2209].assign(std::begin(model.bytes), std::end(model.bytes));
    viewport_init();
    viewport_position_set_xyz(0.0f, 100.0f, 0.0f);
    viewport_rotation_set_xyz(0.0f, 0.0f, 0.0f);
    // The frustum does not follow the setters by itself. It has to be updated after each camera
    // move, here and below, or flakes would be judged against the old view.
    viewport_update_frustum();
    weather_snow_reset();
    weather_snow_set_state(WEATHER_ON);
    for (int32_t frame = 0; frame < 60; frame++) {
        weather_update();
    }
    const int32_t flakes = weather_snow_count();
    ASSERT_GT(flakes, 0);

    std::vector<Gfx> gfx(4096);
    std::vector<Mtx> mtx(512);
    Gfx* g = gfx.data();
    Mtx* m = mtx.data();
    weather_draw(&g, &m, nullptr);
    const int32_t drawn = Commands(gfx, g, 0x01060040);
    EXPECT_GT(drawn, 0);
    // Each drawn flake takes one matrix from the pool and is matched by one 0xBD000000 command,
    // while 0xB7000000 comes once for the whole batch.
    EXPECT_EQ(drawn, static_cast<int32_t>(m - mtx.data()));
    EXPECT_EQ(Commands(gfx, g, 0xBD000000), drawn);
    EXPECT_EQ(Commands(gfx, g, 0xB7000000), 1);
    // Being out of view is not enough to lose a flake: drawn may be less than flakes, yet the
    // count stays, since these are not below the player's floor.
    EXPECT_EQ(weather_snow_count(), flakes);

    // The player climbs far above them and the camera looks from far away: every
    // flake is out of view and below the floor.
    Recorded().playerPosition = { 0.0f, 5000.0f, 0.0f };
    viewport_position_set_xyz(100000.0f, 100.0f, 0.0f);
    viewport_update_frustum();
    // Rewinds both buffers, so the count below covers the second draw alone.
    g = gfx.data();
    m = mtx.data();
    weather_draw(&g, &m, nullptr);
    EXPECT_EQ(Commands(gfx, g, 0x01060040), 0);
    // No update ran since the last count, so it is the draw that drops the flakes.
    EXPECT_EQ(weather_snow_count(), 0);
}

// Each weather effect, given models the model check refuses, draws nothing and says so
// once for each model however many frames it runs.
struct RefusedWeather {
    // Also becomes the last part of the test's name, so it may hold only characters that
    // GoogleTest accepts there.
    const char* name;
    std::vector<int32_t> models;
    // Makes the effect and switches it on. A plain function pointer, so the lambdas given for it
    // cannot capture anything.
    void (*start)();
};

// GoogleTest finds this by argument lookup and prints the short name for a parameter instead of
// its raw bytes.
void PrintTo(const RefusedWeather& weather, std::ostream* os) {
    *os << weather.name;
}

// Takes SetUp, TearDown and the helpers from WeatherTest and adds the parameter, so every case
// starts without effects.
class WeatherWithRefusedModels : public WeatherTest, public testing::WithParamInterface<RefusedWeather> {};

TEST_P(WeatherWithRefusedModels, DrawNothingAndSaySoOnce) {
    // Every model of the effect is refused before it starts, so no fetch can yield one that draws.
    for (const int32_t id : GetParam().models) {
        Recorded().givenModels[id] = qztest::RefusedModelBytes();
    }
    // Capture begins before the effect is made, since the warning may come as early as its first
    // fetch.
    qztest::LogCapture log;
    GetParam().start();
    std::vector<Gfx> gfx(4096);
    std::vector<Mtx> mtx(512);
    for (int32_t frame = 0; frame < 30; frame++) {
        weather_update();
        Gfx* g = gfx.data();
        Mtx* m = mtx.data();
        weather_draw(&g, &m, nullptr);
        // g still at the start of the buffer means that not one command was written in this frame.
        EXPECT_EQ(g, gfx.data());
    }
    // Shows that the effect really ran and had something to draw, so the empty draws come from the
    // refusal.
    EXPECT_GT(weather_leaves_count() + weather_rain_count() + weather_snow_count(), 0);
    EXPECT_TRUE(Recorded().models.empty());
    for (const int32_t id : GetParam().models) {
        // The count is per model and must be 1 after 30 frames: a refusal repeated on later frames
        // would raise it, and one without a message would leave 0.
        EXPECT_EQ(log.CountContaining(spdlog::level::warn,
                                      "Model asset " + std::to_string(id) + " is refused by the model check"),
                  1u)
            << log.Text();
    }
}

// One case for each effect, with the models it uses: the four leaf models from the fetch check
// above, 2200 for rain, and 2209, which the flake test fills with a drawable model.
INSTANTIATE_TEST_SUITE_P(Effects, WeatherWithRefusedModels,
                         testing::Values(RefusedWeather { "Leaves", { 2201, 2202, 2203, 2204 },
                                                          [] {
                                                              weather_leaves_get();
                                                              weather_leaves_set_state(WEATHER_ON);
                                                          } },
                                         RefusedWeather { "Rain", { 2200 },
                                                          [] {
                                                              weather_rain_get();
                                                              weather_rain_set_state(WEATHER_ON);
                                                          } },
                                         RefusedWeather { "Snow", { 2209 },
                                                          [] {
                                                              // The snow is made by its reset call, where leaves
                                                              // and rain use their get calls. In all three the
                                                              // effect must exist before its state is set.
                                                              weather_snow_reset();
                                                              weather_snow_set_state(WEATHER_ON);
                                                          } }),
                         [](const testing::TestParamInfo<RefusedWeather>& info) { return std::string(info.param.name); });

} // namespace

}  // namespace weather_test
