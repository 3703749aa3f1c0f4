// The debug sequence runner, on the game's frame event, against doubles of the game
// calls it makes.
#include "port/DevTools/DevSequences.h"
#include "core1/vec3.h"
#include "Enhancements/Events/PortEvents.h"
#include "libquillon/bridge/eventbridge.h"
#include "support/GameStateFixture.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dev_sequences_test {

namespace {

// While active, the doubles answer from here and record the calls instead of making them.
struct SequenceGame {
    // Off by default, so that other tests in the same program still reach the real game functions.
    bool active = false;
    int32_t level = 1;
    int32_t mode = 3;
    bool transitionBusy = false;
    std::vector<std::string> calls;
};
SequenceGame sGame;

void Record(std::string call) {
    sGame.calls.push_back(std::move(call));
}

} // namespace

extern "C" {
// These pairs rely on the linker's wrap option: a call to a wrapped symbol goes to its __wrap_
// function, and __real_ names the original. The linker knows only symbol names, so C++ functions
// appear mangled: _Z16flags_global_setii is flags_global_set(int, int). Changing the parameters of
// such a function changes its symbol, and the pair here has to follow.
int32_t __real_map_current_level(void);
int32_t __real_gameloop_mode_get(void);
bool __real_transition_is_busy(void);
void __real_music_main_fade_request(int32_t volume, int32_t step, int32_t slot);
void __real_music_main_release(void);
void __real_credits_parade_start(void);
void __real_credits_parade_force_start(void);
void __real_demo_start_parade(int32_t map, int32_t entrance);
void __real_gameloop_map_change_request(int32_t map, int32_t entrance, int32_t transition);
void __real_gameloop_transition_request(int32_t kind, int32_t preset);
void __real_demo_position_set(int32_t position);
int32_t __real_demo_start_next(void);
void __real_world_entered_from_hub_set(bool value);
void __real__Z16flags_global_setii(int32_t n, int32_t value);
void* __real__Z12delay_call_1fPFvmEm(float delay, void (*callback)(uint64_t), uint64_t a);
void* __real__Z17delay_actor_spawnfiiPK5Vec3f(float delay, int32_t actorId, int32_t argument, const Vec3f* position);

int32_t __wrap_map_current_level(void) {
    return sGame.active ? sGame.level : __real_map_current_level();
}
int32_t __wrap_gameloop_mode_get(void) {
    return sGame.active ? sGame.mode : __real_gameloop_mode_get();
}
bool __wrap_transition_is_busy(void) {
    return sGame.active ? sGame.transitionBusy : __real_transition_is_busy();
}
void __wrap_music_main_fade_request(int32_t volume, int32_t step, int32_t slot) {
    // Record returns void like the real function, which is what lets both stand as arms of one
    // conditional expression.
    sGame.active ? Record(fmt::format("music_fade({},{},{})", volume, step, slot))
                 : __real_music_main_fade_request(volume, step, slot);
}
void __wrap_music_main_release(void) {
    sGame.active ? Record("music_release") : __real_music_main_release();
}
void __wrap_credits_parade_start(void) {
    sGame.active ? Record("parade_start") : __real_credits_parade_start();
}
void __wrap_credits_parade_force_start(void) {
    sGame.active ? Record("parade_force_start") : __real_credits_parade_force_start();
}
void __wrap_demo_start_parade(int32_t map, int32_t entrance) {
    sGame.active ? Record(fmt::format("demo_parade({},{})", map, entrance)) : __real_demo_start_parade(map, entrance);
}
void __wrap_gameloop_map_change_request(int32_t map, int32_t entrance, int32_t transition) {
    sGame.active ? Record(fmt::format("map_change({},{},{})", map, entrance, transition))
                 : __real_gameloop_map_change_request(map, entrance, transition);
}
void __wrap_gameloop_transition_request(int32_t kind, int32_t preset) {
    sGame.active ? Record(fmt::format("transition({},{})", kind, preset))
                 : __real_gameloop_transition_request(kind, preset);
}
void __wrap_demo_position_set(int32_t position) {
    sGame.active ? Record(fmt::format("demo_position({})", position)) : __real_demo_position_set(position);
}
int32_t __wrap_demo_start_next(void) {
    if (!sGame.active) {
        return __real_demo_start_next();
    }
    Record("demo_start_next");
    // The answer is fixed at 0; a test sees only that the call was made.
    return 0;
}
void __wrap_world_entered_from_hub_set(bool value) {
    sGame.active ? Record(fmt::format("entered_from_hub({})", value)) : __real_world_entered_from_hub_set(value);
}
void __wrap__Z16flags_global_setii(int32_t n, int32_t value) {
    sGame.active ? Record(fmt::format("global_flag({},{})", n, value)) : __real__Z16flags_global_setii(n, value);
}
void* __wrap__Z12delay_call_1fPFvmEm(float delay, void (*callback)(uint64_t), uint64_t a) {
    if (!sGame.active) {
        return __real__Z12delay_call_1fPFvmEm(delay, callback, a);
    }
    // The callback is never run, only its argument noted, so tests see what was scheduled and not
    // what it would do. A delay of 1.0f prints as "1".
    Record(fmt::format("delay_call({},{})", delay, a));
    return nullptr;
}
void* __wrap__Z17delay_actor_spawnfiiPK5Vec3f(float delay, int32_t actorId, int32_t argument, const Vec3f* position) {
    if (!sGame.active) {
        return __real__Z17delay_actor_spawnfiiPK5Vec3f(delay, actorId, argument, position);
    }
    // The position is reduced to whether one was given: a null pointer reads "origin", anything
    // else "at".
    Record(fmt::format("delay_spawn({},{:#x},{},{})", delay, actorId, argument, position == nullptr ? "origin" : "at"));
    return nullptr;
}
}

namespace {

using Calls = std::vector<std::string>;

// Each test starts from fresh doubles and registers the runner again. The runner keeps its own
// state between tests, so TearDown has to bring it to rest while the doubles are still active.
class DevSequencesTest : public qztest::GameStateTest {
  protected:
    void SetUp() override {
        GameStateTest::SetUp();
        sGame = SequenceGame {};
        sGame.active = true;
        RegisterDevSequences_Init();
    }
    void TearDown() override {
        // A map load ends a pending demo load; a frame outside the parade ends its clean-up.
        DevSequences_SetState(0);
        MapLoadArgs load = { false, 1, 2, 0 };
        EventSystemCallEvent(PortEventIds::OnMapLoad, &load, __FILE__, __LINE__, "test");
        // Mode 3 with no transition running is the state in which a pending parade clean-up
        // finishes, so the one frame is enough.
        sGame.mode = 3;
        sGame.transitionBusy = false;
        Frame();
        // Turns the doubles off only after the last events, so that their calls are recorded and
        // not made, and before the base class tears down with the real functions.
        sGame = SequenceGame {};
        GameStateTest::TearDown();
    }

    // Raises the game's end-of-frame event and answers the calls it led to.
    static Calls Frame() {
        // Clearing first means the answer holds this frame's calls alone. It is a copy, so a later
        // frame does not change it.
        sGame.calls.clear();
        GameFrameUpdateArgs args = {};
        EventSystemCallEvent(PortEventIds::GameFrameUpdate, &args, __FILE__, __LINE__, "test");
        return sGame.calls;
    }
};

// Every request that starts fades and then releases the main music before its own calls.
const std::string kFade = "music_fade(0,5000,11)";
const std::string kRelease = "music_release";

TEST_F(DevSequencesTest, EachRequestStartsOnceAfterTheMusicFade) {
    struct Case {
        int32_t state;
        Calls started;
    };
    for (const Case& c : {
             // State 6 asks for a transition as well as a map. From 8 up, the demo position is the
             // state less 8: 8 gives position 0, 16 gives position 8.
             Case { 1, { "parade_start" } },
             Case { 2, { "parade_force_start" } },
             Case { 5, { "map_change(149,0,1)" } },
             Case { 6, { "transition(1,0)", "map_change(131,0,1)" } },
             Case { 8, { "demo_position(0)", "demo_start_next" } },
             Case { 16, { "demo_position(8)", "demo_start_next" } },
         }) {
        DevSequences_SetState(c.state);
        Calls expected = { kFade, kRelease };
        expected.insert(expected.end(), c.started.begin(), c.started.end());
        EXPECT_EQ(Frame(), expected) << c.state;
        // The second frame must stay silent, which shows that starting a request uses it up.
        EXPECT_EQ(Frame(), Calls {}) << "started once, state " << c.state;
    }
}

TEST_F(DevSequencesTest, AQueuedMapIsEnteredByTheMapChange) {
    DevSequences_Queue(132);
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces. The queued number takes the place of the map that a numbered state would bring.
    EXPECT_EQ(Frame(), (Calls { kFade, kRelease, "map_change(132,0,1)" }));
}

TEST_F(DevSequencesTest, ARequestWaitsForALevelAndForTheTransition) {
    // Level 0 holds the request back, and after it a busy transition does. Not even the music fade
    // goes out meanwhile, and the request survives the three idle frames.
    sGame.level = 0;
    DevSequences_SetState(5);
    EXPECT_EQ(Frame(), Calls {});
    EXPECT_EQ(Frame(), Calls {});
    sGame.level = 2;
    sGame.transitionBusy = true;
    EXPECT_EQ(Frame(), Calls {});
    sGame.transitionBusy = false;
    EXPECT_EQ(Frame(), (Calls { kFade, kRelease, "map_change(149,0,1)" }));
    EXPECT_EQ(Frame(), Calls {});
}

TEST_F(DevSequencesTest, TheParadeDemoSchedulesItsStepsOnceInParadeModeThenClearsTheParadeFlag) {
    // The sequence spans several frames: the first starts the demo, the first one in mode 9
    // schedules the three steps, and the flag is cleared once the mode has left 9 and no
    // transition is busy.
    DevSequences_SetState(3);
    EXPECT_EQ(Frame(), (Calls { kFade, kRelease, "demo_parade(1,93)" }));
    EXPECT_EQ(Frame(), Calls {}) << "waits for the parade mode";
    sGame.mode = 9;
    EXPECT_EQ(Frame(), (Calls { "delay_call(1,0)", "delay_spawn(1,0x11c9,160,origin)", "delay_call(1,1)" }));
    EXPECT_EQ(Frame(), Calls {}) << "scheduled once; the clean-up waits while the parade runs";
    sGame.mode = 3;
    sGame.transitionBusy = true;
    // Out of the parade mode but still in a transition: the clean-up has to wait for both.
    EXPECT_EQ(Frame(), Calls {});
    sGame.transitionBusy = false;
    EXPECT_EQ(Frame(), Calls { "global_flag(31,0)" });
    EXPECT_EQ(Frame(), Calls {});
}

TEST_F(DevSequencesTest, AnAttractDemoClearsTheEnteredFromHubFlagOnItsFirstMapLoadOnly) {
    LevelResetArgs reset = { false, 3 };
    MapLoadArgs load = { false, 1, 2, 0 };
    sGame.calls.clear();
    EventSystemCallEvent(PortEventIds::OnLevelReset, &reset, __FILE__, __LINE__, "test");
    EXPECT_EQ(sGame.calls, Calls {}) << "no demo pending";
    // State 11 stands for demo position 3.
    DevSequences_SetState(8 + 3);
    // Starts the demo and leaves it pending. Its start calls are cleared next, so that only those
    // caused by the level reset are compared.
    Frame();
    sGame.calls.clear();
    EventSystemCallEvent(PortEventIds::OnLevelReset, &reset, __FILE__, __LINE__, "test");
    EXPECT_EQ(sGame.calls, Calls { "entered_from_hub(false)" });
    // The map load ends the pending state, so the same reset raised again must record nothing.
    EventSystemCallEvent(PortEventIds::OnMapLoad, &load, __FILE__, __LINE__, "test");
    sGame.calls.clear();
    EventSystemCallEvent(PortEventIds::OnLevelReset, &reset, __FILE__, __LINE__, "test");
    EXPECT_EQ(sGame.calls, Calls {});
}

TEST_F(DevSequencesTest, RunningTheInitAgainKeepsOneRunner) {
    // SetUp has already registered the runner, so these make three registrations; the frame must
    // still yield a single set of calls.
    RegisterDevSequences_Init();
    RegisterDevSequences_Init();
    DevSequences_SetState(5);
    EXPECT_EQ(Frame(), (Calls { kFade, kRelease, "map_change(149,0,1)" }));
}

} // namespace

}  // namespace dev_sequences_test
