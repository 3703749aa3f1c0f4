// The cutscene skips' listeners and their init functions (see CutsceneSkips.h).
#include "port/Enhancements/Cutscenes/CutsceneSkips.h"

#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Enhancements/GameServices.h"
#include "port/Enhancements/PortFeature.h"
#include "port/InitRegistry.h"
#include "port/Romhack/GameConfig.h"

#include "core2/gc/parade.h"
#include "core2/gc/section.h"
#include "core2/level/levelspecificflags.h"
#include "core2/zv/player.h"

#include "libquillon/bridge/consolevariablebridge.h"

namespace {

// Each key is used twice: IsOn reads it when the init function runs, and the registration at the
// end of the namespace files that init function under it. One constant serves both, so the
// variable read and the variable filed cannot drift apart.
constexpr const char* kSkipBootLogos = "gEnhancements.Cutscenes.SkipBootLogos";
constexpr const char* kStartSkipIntro = "gEnhancements.Cutscenes.StartSkipIntro";
constexpr const char* kSkipMiscCutscenes = "gEnhancements.Cutscenes.SkipMiscCutscenes";
constexpr const char* kSkipHenCutscene = "gEnhancements.Cutscenes.SkipHennoxCutscene";
constexpr const char* kSkipNoteDoorDance = "gEnhancements.Cutscenes.SkipNoteDoorDance";
constexpr const char* kTriggerParade = "gDeveloperTools.TriggerWQParade";

// Ids 7, 8 and 10 are compared with the behaviourId of a "VanillaBehavior" raise, so they must
// equal the numbers the game passes when it asks.
constexpr int32_t kBootLogoMapEvents = 7;
constexpr int32_t kCutsceneSkipTest = 8;
constexpr int32_t kNoteDoorDance = 10;
// The flag numbers below index separate sets: 26 is a player flag, 20 a level-specific flag, and
// 31 and 32 are global game flags. Equal numbers in two sets would not mean the same flag.
constexpr int32_t kNoteDoorDanceFlag = 26;
constexpr int32_t kHenCutsceneSeenFlag = 20;
constexpr int32_t kFlagParadeRunning = 31;
constexpr int32_t kFlagParadeRequested = 32;
constexpr int32_t kNormalPlay = 3;

// Set by romhacks; lasts for the process.
bool sHenSkipForced = false;

// An unset variable reads as 0, so every skip is off by default; any other value, negative ones
// included, counts as on.
bool IsOn(const char* key) {
    return CVarGetInteger(key, 0) != 0;
}

// The id is a template argument because a listener receives nothing but the event. AnswerFalse<7>
// and AnswerFalse<8> are therefore two distinct functions, and the boot logo and intro skips can
// be switched independently.
template <int32_t Id> void AnswerFalse(void* event) {
    auto* args = static_cast<VanillaBehaviorArgs*>(event);
    // Every behaviour question reaches this listener. With Id 7, a raise for id 10 leaves *result
    // as it was; without the test, every behaviour in the game would be answered false.
    if (args->behaviourId == Id) {
        *args->result = false;
    }
}

void OnMiscCutscenesCheck(void* event) {
    auto* args = static_cast<MiscCutscenesCheckArgs*>(event);
    if (args->skip != nullptr) {
        *args->skip = true;
    }
}

void OnLevelSpecificFlag(void* event) {
    auto* args = static_cast<LevelFlagQueryEvent*>(event);
    // Both fields are written for index 20 only. For any other index, handled and result stay as
    // the raiser or another listener left them.
    if (args->index == kHenCutsceneSeenFlag) {
        args->handled = true;
        args->result = 1;
    }
}

// The door opens with no dance: the flag the game just set goes again.
void OnNoteDoorDance(void* event) {
    auto* args = static_cast<VanillaBehaviorArgs*>(event);
    if (args->behaviourId == kNoteDoorDance) {
        // Both steps are needed: answering false does not undo flag 26, which is already set when
        // the question is asked.
        player_flag_clear(kNoteDoorDanceFlag);
        *args->result = false;
    }
}

// Runs on every game frame while the switch is on. The two flag tests keep it from starting a
// parade again while one is requested or running. The variable is not reset here, so a parade can
// start again once all the conditions hold.
void OnFrameTriggerParade(void*) {
    const GameServices& game = *GameServices_Get();
    if (game.gameMode() == kNormalPlay && map_level_of(game.currentMap()) > 0 && player_in_play() &&
        game.flagGet(GAME_FLAG_GLOBAL, kFlagParadeRunning) == 0 &&
        game.flagGet(GAME_FLAG_GLOBAL, kFlagParadeRequested) == 0) {
        credits_parade_start();
    }
}

// One id per skip, handed to PortFeature_Switch by address so that it lasts from one run of an
// init function to the next. Three of the skips listen to the same event, so sharing an id would
// mix up their listeners.
ListenerID sBootLogos = LISTENER_ID_NONE;
ListenerID sIntro = LISTENER_ID_NONE;
ListenerID sMisc = LISTENER_ID_NONE;
ListenerID sHen = LISTENER_ID_NONE;
ListenerID sNoteDoor = LISTENER_ID_NONE;
ListenerID sParade = LISTENER_ID_NONE;

// The condition is worked out when this function runs, not when the event is raised. With the
// variable at 1 and a romhack active it is false, so the skip is off.
void SkipBootLogos_Init() {
    PortFeature_Switch(&sBootLogos, PortEventIds::VanillaBehavior, AnswerFalse<kBootLogoMapEvents>,
                       EVENT_PRIORITY_NORMAL, IsOn(kSkipBootLogos) && !GameConfig_IsRomhackActive(), __FILE__,
                       __LINE__);
}
void StartSkipIntro_Init() {
    PortFeature_Switch(&sIntro, PortEventIds::VanillaBehavior, AnswerFalse<kCutsceneSkipTest>, EVENT_PRIORITY_NORMAL,
                       IsOn(kStartSkipIntro) && !GameConfig_IsRomhackActive(), __FILE__, __LINE__);
}
void SkipMiscCutscenes_Init() {
    PortFeature_Switch(&sMisc, PortEventIds::OnMiscCutscenesCheck, OnMiscCutscenesCheck, EVENT_PRIORITY_NORMAL,
                       IsOn(kSkipMiscCutscenes) && !GameConfig_IsRomhackActive(), __FILE__, __LINE__);
}
// No romhack test here, unlike the three skips above: romhack modules are the ones that force this
// skip. With the variable at 0 and sHenSkipForced true, the listener is still on.
void SkipHenCutscene_Init() {
    PortFeature_Switch(&sHen, PortEventIds::OnGetLevelSpecificFlag, OnLevelSpecificFlag, EVENT_PRIORITY_NORMAL,
                       IsOn(kSkipHenCutscene) || sHenSkipForced, __FILE__, __LINE__);
}
void SkipNoteDoorDance_Init() {
    PortFeature_Switch(&sNoteDoor, PortEventIds::VanillaBehavior, OnNoteDoorDance, EVENT_PRIORITY_NORMAL,
                       IsOn(kSkipNoteDoorDance), __FILE__, __LINE__);
}
void TriggerParade_Init() {
    PortFeature_Switch(&sParade, PortEventIds::GameFrameUpdate, OnFrameTriggerParade, EVENT_PRIORITY_NORMAL,
                       IsOn(kTriggerParade), __FILE__, __LINE__);
}

// These objects are built during static initialisation, before main. The init functions they name
// use only constants and the ids and flag above.
RegisterInitFunc sBootLogosInit(SkipBootLogos_Init, { kSkipBootLogos });
RegisterInitFunc sIntroInit(StartSkipIntro_Init, { kStartSkipIntro });
RegisterInitFunc sMiscInit(SkipMiscCutscenes_Init, { kSkipMiscCutscenes });
RegisterInitFunc sHenInit(SkipHenCutscene_Init, { kSkipHenCutscene });
RegisterInitFunc sNoteDoorInit(SkipNoteDoorDance_Init, { kSkipNoteDoorDance });
RegisterInitFunc sParadeInit(TriggerParade_Init, { kTriggerParade });

} // namespace

void CutsceneSkips_RequestRefresh(void) {
    // Must come before the init call, which reads it. Nothing sets it back to false, so later runs
    // of SkipHenCutscene_Init keep the listener whatever the variable holds.
    sHenSkipForced = true;
    SkipHenCutscene_Init();
}
