#pragma once
// A port with its event names registered, a fake game (services, buttons, sounds and
// effects) whose item counters and bonus pieces are the game's own, and the feature
// switches run as start-up runs them.
#include "GameplayFakes.h"

#include "support/FakeGameServices.h"
#include "support/NullPortHooks.h"

#include "core2/hud/honeycombscore.h"
#include "core2/state/gamestate.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Backports/Backports.h"
#include "port/Enhancements/Camera/FollowCamera.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Enhancements/Gameplay/GameplayOptions.h"
#include "port/Enhancements/Modes/MirroredWorld.h"
#include "port/Enhancements/PortFeature.h"
#include "port/Enhancements/Restorations/ReturnToLair.h"

namespace qztest {

class GameplayTest : public NullPortHooksTest {
  protected:
    void SetUp() override {
        NullPortHooksTest::SetUp();
        gamestate_reset_all();
        bonuspiece_clear_all();
        PortFeature_RunStartup();
        // The modules under test, named so that the link keeps them.
        for (void (*init)(void) :
             { DisableMawkoSpawn_Init, DisableVoicePitchShift_Init, EasierTundryRaces_Init, EasierMrDrasp_Init,
               WaterPyramidTimer_Init, AlwaysUpdateActors_Init, SkipQMTutorial_Init, WexerQuimbleMoves_Init,
               ReturnToLair_Init, MirroredWorld_Init, EggAim_Init, EggAimSpawn_Init, Combrest_Init, FollowCamera_Init,
               DuskleBeakBomb_Init, HighlightHeardHints_Init, HighlightHeardHintsQuiz_Init }) {
            init();
        }
    }
    void TearDown() override {
        gamestate_reset_all();
        bonuspiece_clear_all();
        NullPortHooksTest::TearDown();
    }

    // Sets the variable and runs what is filed under it, as a menu commit does.
    static void Commit(const char* key, int32_t value) {
        CVarSetInteger(key, value);
        PortFeature_RunCommitted(key);
    }
    // One game frame's end, with button (when not negative) pressed on it.
    static void Frame(int32_t pressed = -1) {
        if (pressed >= 0) {
            Gameplay().buttons[pressed] = 1;
        }
        PortEventArgs args {};
        EventSystemCallEvent(PortEventIds::GameFrameUpdate, &args, __FILE__, __LINE__, "test");
        if (pressed >= 0) {
            Gameplay().buttons.erase(pressed);
        }
        Gameplay().frame++;
    }
    static void Raise(EventID event, void* args) { EventSystemCallEvent(event, args, __FILE__, __LINE__, "test"); }

    GameplayFakesScope mFakes;
    FakeGameServices mGame;
};

} // namespace qztest
