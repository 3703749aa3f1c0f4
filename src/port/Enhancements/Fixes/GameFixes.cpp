// The game fixes: listeners that overturn the game's own answers at the places where
// it asks the behaviour hook, or edit the records of the events it raises. Each
// switchable fix has one init function, filed under its console variables; the
// always-active corrections and the transient level state are filed under "*".
#include "port/Enhancements/GameFixes.h"

#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Enhancements/Fixes/TokenRenumbering.h"
#include "port/Enhancements/GameServices.h"
#include "port/Enhancements/PortFeature.h"
#include "port/Enhancements/Retention/WormSync.h"
#include "port/InitRegistry.h"
#include "port/Network/KelstoGame.h"
#include "port/Romhack/GameConfig.h"

#include "core2/actor/actor.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_record.h"
#include "core2/hud/plinketscore.h"
#include "core2/state/piecebits.h"

#include "libquillon/bridge/consolevariablebridge.h"

#include <cstring>

namespace {

constexpr int32_t kGlobalFlagCharacterParade = 31;
constexpr int32_t kProgressFlagFinalBossDefeated = 252;

// Behaviour ids the fixes answer.
enum : int32_t {
    kFinalBossDefeatSequence = 11,
    kVoidOut = 12,
    kSpringRockHit = 13,
    kFlowerPlant = 14,
    kTermiteMoundSlopes = 15,
    kClawSwipeChoice = 16,
    kRaceGameOver = 17,
    kCreatureChargeJingle = 18,
    kCollisionKnockBack = 19,
    kRewardSpawn = 20,
    kStumpRise = 21,
    kStumpChatter = 22,
    kPathNodeSound = 23,
    kPropStatesAcrossModes = 24,
    kPieceSpawn = 37,
};

constexpr int32_t kFinalBossActorId = 907;

bool IsOn(const char* key, int32_t defaultValue) {
    return CVarGetInteger(key, defaultValue) != 0;
}

// The behaviour record when the game asks about id, else null.
VanillaBehaviorArgs* AskedAbout(void* event, int32_t id) {
    auto* args = static_cast<VanillaBehaviorArgs*>(event);
    return args->behaviourId == id ? args : nullptr;
}

// A listener that answers one behaviour id with a fixed answer.
template <int32_t Id, bool Answer> void AnswerBehaviour(void* event) {
    if (VanillaBehaviorArgs* args = AskedAbout(event, Id)) {
        *args->result = Answer;
    }
}

const GameServices& Game() {
    return *GameServices_Get();
}

// --- Fixes answering one behaviour id ---

ListenerID sRaceGameOver = LISTENER_ID_NONE;
void RaceGameOver_Init() {
    PortFeature_Switch(&sRaceGameOver, PortEventIds::VanillaBehavior, AnswerBehaviour<kRaceGameOver, false>,
                       EVENT_PRIORITY_NORMAL, IsOn("gEnhancements.Fixes.TundryRaceGameOver", 1), __FILE__, __LINE__);
}
RegisterInitFunc sRaceGameOverInit(RaceGameOver_Init, { "gEnhancements.Fixes.TundryRaceGameOver" });

// Off restores the game's earlier behaviour: the spring flower may be planted again.
ListenerID sFlowerReplant = LISTENER_ID_NONE;
void FlowerReplant_Init() {
    PortFeature_Switch(&sFlowerReplant, PortEventIds::VanillaBehavior, AnswerBehaviour<kFlowerPlant, true>,
                       EVENT_PRIORITY_NORMAL, !IsOn("gEnhancements.Fixes.ZZWFlowerReplant", 1), __FILE__, __LINE__);
}
RegisterInitFunc sFlowerReplantInit(FlowerReplant_Init, { "gEnhancements.Fixes.ZZWFlowerReplant" });

ListenerID sClawSwipeSlide = LISTENER_ID_NONE;
void ClawSwipeSlide_Init() {
    PortFeature_Switch(&sClawSwipeSlide, PortEventIds::VanillaBehavior, AnswerBehaviour<kClawSwipeChoice, false>,
                       EVENT_PRIORITY_NORMAL, IsOn("gEnhancements.Fixes.ClawSwipeSlide", 0), __FILE__, __LINE__);
}
RegisterInitFunc sClawSwipeSlideInit(ClawSwipeSlide_Init, { "gEnhancements.Fixes.ClawSwipeSlide" });

// With the fix on and no romhack the rock keeps the game's spring answer; otherwise
// it can be destroyed everywhere.
ListenerID sSpringRock = LISTENER_ID_NONE;
void SpringRock_Init() {
    const bool on = !IsOn("gEnhancements.Fixes.BrixelSpringRock", 0) || GameConfig_IsRomhackActive();
    PortFeature_Switch(&sSpringRock, PortEventIds::VanillaBehavior, AnswerBehaviour<kSpringRockHit, true>,
                       EVENT_PRIORITY_NORMAL, on, __FILE__, __LINE__);
}
RegisterInitFunc sSpringRockInit(SpringRock_Init, { "gEnhancements.Fixes.BrixelSpringRock" });

ListenerID sChargeSound = LISTENER_ID_NONE;
void ChargeSound_Init() {
    PortFeature_Switch(&sChargeSound, PortEventIds::VanillaBehavior, AnswerBehaviour<kCreatureChargeJingle, false>,
                       EVENT_PRIORITY_NORMAL, IsOn("gEnhancements.Fixes.WimbitChargeSound", 0), __FILE__, __LINE__);
}
RegisterInitFunc sChargeSoundInit(ChargeSound_Init, { "gEnhancements.Fixes.WimbitChargeSound" });

ListenerID sMoundSlopes = LISTENER_ID_NONE;
void MoundSlopes_Init() {
    const bool on = IsOn("gEnhancements.Fixes.TermiteMoundSlopes", 0) && !GameConfig_IsRomhackActive();
    PortFeature_Switch(&sMoundSlopes, PortEventIds::VanillaBehavior, AnswerBehaviour<kTermiteMoundSlopes, false>,
                       EVENT_PRIORITY_NORMAL, on, __FILE__, __LINE__);
}
RegisterInitFunc sMoundSlopesInit(MoundSlopes_Init, { "gEnhancements.Fixes.TermiteMoundSlopes" });

ListenerID sVoidOut = LISTENER_ID_NONE;
void VoidOut_Init() {
    PortFeature_Switch(&sVoidOut, PortEventIds::VanillaBehavior, AnswerBehaviour<kVoidOut, false>,
                       EVENT_PRIORITY_NORMAL, IsOn("gEnhancements.Fixes.VoidOutGameOver", 0), __FILE__, __LINE__);
}
RegisterInitFunc sVoidOutInit(VoidOut_Init, { "gEnhancements.Fixes.VoidOutGameOver" });

// The final boss is not knocked back, so no move launches her off her platform.
void OnKnockBack(void* event) {
    VanillaBehaviorArgs* args = AskedAbout(event, kCollisionKnockBack);
    if (args != nullptr && PortEnhancements_ExtraInt(args, 0) == kFinalBossActorId) {
        *args->result = false;
    }
}
ListenerID sBossBounce = LISTENER_ID_NONE;
void BossBounce_Init() {
    PortFeature_Switch(&sBossBounce, PortEventIds::VanillaBehavior, OnKnockBack, EVENT_PRIORITY_NORMAL,
                       IsOn("gEnhancements.Fixes.JelvyBounce", 1), __FILE__, __LINE__);
}
RegisterInitFunc sBossBounceInit(BossBounce_Init, { "gEnhancements.Fixes.JelvyBounce" });

// --- The final boss's defeat flag: set when the sequence ends, not when it starts ---

void OnBossSequenceComplete(void*) {
    Game().flagSet(GAME_FLAG_PROGRESS, kProgressFlagFinalBossDefeated, 1);
}
ListenerID sDefeatFlagSequence = LISTENER_ID_NONE;
ListenerID sDefeatFlagComplete = LISTENER_ID_NONE;
void DefeatFlag_Init() {
    const bool on = IsOn("gEnhancements.Fixes.JelvyDefeatedFlag", 0);
    PortFeature_Switch(&sDefeatFlagComplete, PortEventIds::OnJelvyWimbitnatorComplete, OnBossSequenceComplete,
                       EVENT_PRIORITY_NORMAL, on, __FILE__, __LINE__);
    PortFeature_Switch(&sDefeatFlagSequence, PortEventIds::VanillaBehavior,
                       AnswerBehaviour<kFinalBossDefeatSequence, false>, EVENT_PRIORITY_NORMAL, on, __FILE__, __LINE__);
}
RegisterInitFunc sDefeatFlagInit(DefeatFlag_Init, { "gEnhancements.Fixes.JelvyDefeatedFlag" });

// --- The monkey's stump: the first rise keeps its rumble and sound, later ones are silent ---

constexpr int32_t kStumpPiece = 9;
constexpr int32_t kStumpMapFlag = 2;
constexpr int32_t kStumpPathActorId = 15;

bool StumpPieceMet() {
    return puzzlepiece_is_known(kStumpPiece);
}

void OnStumpRise(void* event) {
    if (VanillaBehaviorArgs* args = AskedAbout(event, kStumpRise)) {
        *args->result = !StumpPieceMet();
    }
}

void OnStumpChatter(void* event) {
    if (VanillaBehaviorArgs* args = AskedAbout(event, kStumpChatter)) {
        *args->result = !StumpPieceMet() || Game().flagGet(GAME_FLAG_MAP, kStumpMapFlag) != 0;
    }
}

void OnPathNodeSound(void* event) {
    VanillaBehaviorArgs* args = AskedAbout(event, kPathNodeSound);
    if (args == nullptr) {
        return;
    }
    const auto* actor = static_cast<const ActorRecord*>(PortEnhancements_ExtraPointer(args, 0));
    if (actor != nullptr && actor->descriptor != nullptr && actor->descriptor->actorId == kStumpPathActorId &&
        StumpPieceMet() && Game().flagGet(GAME_FLAG_MAP, kStumpMapFlag) == 0) {
        *args->result = false;
    }
}

ListenerID sStumpRise = LISTENER_ID_NONE;
ListenerID sStumpChatter = LISTENER_ID_NONE;
ListenerID sPathNodeSound = LISTENER_ID_NONE;
void StumpRumble_Init() {
    const bool on = IsOn("gEnhancements.Fixes.PibboStumpRumble", 1);
    PortFeature_Switch(&sStumpRise, PortEventIds::VanillaBehavior, OnStumpRise, EVENT_PRIORITY_NORMAL, on, __FILE__,
                       __LINE__);
    PortFeature_Switch(&sStumpChatter, PortEventIds::VanillaBehavior, OnStumpChatter, EVENT_PRIORITY_NORMAL, on,
                       __FILE__, __LINE__);
    PortFeature_Switch(&sPathNodeSound, PortEventIds::VanillaBehavior, OnPathNodeSound, EVENT_PRIORITY_NORMAL, on,
                       __FILE__, __LINE__);
}
RegisterInitFunc sStumpRumbleInit(StumpRumble_Init, { "gEnhancements.Fixes.PibboStumpRumble" });

// --- The ape's name in his text bank ---

constexpr int32_t kApeTextBank = 2878;
// The upper-case stem of the ape's name; the bank spells it with a wrong last letter.
constexpr char kApeNameStem[] = "TAMK";
constexpr size_t kApeNameStemLength = sizeof kApeNameStem - 1;
constexpr char kWrongLastLetter = 'O';
constexpr char kRightLastLetter = 'A';
constexpr size_t kNameScanStarts = 120;

void OnDialogLoaded(void* event) {
    auto* args = static_cast<DialogLoadedArgs*>(event);
    if (args->bankId != kApeTextBank || args->text == nullptr) {
        return;
    }
    // The scan stays within the text: a start needs the whole misspelled name before
    // the terminator.
    const size_t nameLength = kApeNameStemLength + 1;
    const size_t length = strnlen(args->text, kNameScanStarts - 1 + nameLength);
    for (size_t start = 0; start < kNameScanStarts && start + nameLength <= length; start++) {
        char* at = args->text + start;
        if (memcmp(at, kApeNameStem, kApeNameStemLength) == 0 && at[kApeNameStemLength] == kWrongLastLetter) {
            at[kApeNameStemLength] = kRightLastLetter;
            return;
        }
    }
}
ListenerID sApeText = LISTENER_ID_NONE;
void ApeText_Init() {
    const bool on = IsOn("gEnhancements.Fixes.TamkooText", 0) && !GameConfig_IsRomhackActive();
    PortFeature_Switch(&sApeText, PortEventIds::OnDialogLoaded, OnDialogLoaded, EVENT_PRIORITY_NORMAL, on, __FILE__,
                       __LINE__);
}
RegisterInitFunc sApeTextInit(ApeText_Init, { "gEnhancements.Fixes.TamkooText" });

// --- The skull panel's game-over warning comes at zero extra lives ---

void OnSkullPanelDialog(void* event) {
    auto* args = static_cast<WexerQuimbleDialogArgs*>(event);
    if (args->requiredCount != nullptr) {
        *args->requiredCount = 0;
    }
}
ListenerID sSkullPanel = LISTENER_ID_NONE;
void SkullPanel_Init() {
    PortFeature_Switch(&sSkullPanel, PortEventIds::OnWexerQuimbleDialog, OnSkullPanelDialog, EVENT_PRIORITY_NORMAL,
                       IsOn("gEnhancements.Fixes.WexerQuimbleDialog", 0), __FILE__, __LINE__);
}
RegisterInitFunc sSkullPanelInit(SkullPanel_Init, { "gEnhancements.Fixes.WexerQuimbleDialog" });

// --- Tokens ---

constexpr int32_t kWaterPyramidMap = 21;
constexpr int32_t kDrainPiece = 66;
constexpr float kDrainedFloorY = 175.0f;

void OnTokenUpdate(void* event) {
    auto* args = static_cast<ZorbleTokenUpdateArgs*>(event);
    if (args->token == nullptr || Game().currentMap() != kWaterPyramidMap || !puzzlepiece_is_collected(kDrainPiece)) {
        return;
    }
    Vec3f position;
    actor_position_get(args->token, &position);
    position.y = kDrainedFloorY;
    actor_position_set(args->token, &position);
}
ListenerID sTokenLowering = LISTENER_ID_NONE;
void TokenLowering_Init() {
    PortFeature_Switch(&sTokenLowering, PortEventIds::OnZorbleTokenUpdate, OnTokenUpdate, EVENT_PRIORITY_NORMAL,
                       IsOn("gEnhancements.Fixes.ZorbleTokenQV", 0), __FILE__, __LINE__);
}
RegisterInitFunc sTokenLoweringInit(TokenLowering_Init, { "gEnhancements.Fixes.ZorbleTokenQV" });

// Two tokens share their collection bit with another token: each gets a bit of its own.
void OnTokenIdResolve(void* event) {
    auto* args = static_cast<ZorbleTokenIdResolveArgs*>(event);
    if (args->tokenId == nullptr || args->position == nullptr) {
        return;
    }
    const TokenRenumbering* renumbering = TokenRenumbering_Of(args->map, args->position, *args->tokenId);
    if (renumbering != nullptr && IsOn(renumbering->fixKey, 0)) {
        *args->tokenId = renumbering->to;
    }
}
ListenerID sTokenIds = LISTENER_ID_NONE;
void TokenIds_Init() {
    bool on = false;
    for (const TokenRenumbering& renumbering : TokenRenumberings()) {
        on = on || IsOn(renumbering.fixKey, 0);
    }
    PortFeature_Switch(&sTokenIds, PortEventIds::OnZorbleTokenIdResolve, OnTokenIdResolve, EVENT_PRIORITY_NORMAL, on,
                       __FILE__, __LINE__);
}
RegisterInitFunc sTokenIdsInit(TokenIds_Init,
                               { "gEnhancements.Fixes.ZorbleTokenZWM", "gEnhancements.Fixes.ZorbleTokenZZW" });

// --- Always active ---

// Piece 9 and the thrown fruit: once the fruit was thrown on the monkey's map, piece 9
// counts as not spawned until the map's flag 3 is set, and is never spawned twice.
constexpr int32_t kMonkeyMap = 2;
constexpr int32_t kFruitMarkerKind = 54;
constexpr int32_t kFruitDeliveredMapFlag = 3;
bool sFruitThrown = false;

void OnCarryThrow(void* event) {
    const auto* args = static_cast<const CarryThrowArgs*>(event);
    if (args->objectId == kFruitMarkerKind && Game().currentMap() == kMonkeyMap) {
        sFruitThrown = true;
    }
}

void OnPieceSpawnedQuery(void* event) {
    auto* args = static_cast<PieceQueryEvent*>(event);
    if (args->piece != kStumpPiece || !sFruitThrown) {
        return;
    }
    if (Game().currentMap() != kMonkeyMap || Game().flagGet(GAME_FLAG_MAP, kFruitDeliveredMapFlag) != 0) {
        sFruitThrown = false;
        return;
    }
    args->handled = true;
    args->result = 0;
}

void OnPieceSpawn(void* event) {
    VanillaBehaviorArgs* args = AskedAbout(event, kPieceSpawn);
    if (args != nullptr && PortEnhancements_ExtraInt(args, 0) == kStumpPiece && puzzlepiece_is_collected(kStumpPiece)) {
        *args->result = true;
    }
}

// The props' states are neither saved nor restored around the demo and special modes.
void OnPropStatesAcrossModes(void* event) {
    VanillaBehaviorArgs* args = AskedAbout(event, kPropStatesAcrossModes);
    if (args == nullptr) {
        return;
    }
    const int32_t mode = PortEnhancements_ExtraInt(args, 0);
    if (mode >= 5 && mode <= 10) {
        *args->result = false;
    }
}

// A reward actor spawns only while fewer than the cap of its kind live.
void OnRewardSpawn(void* event) {
    if (VanillaBehaviorArgs* args = AskedAbout(event, kRewardSpawn)) {
        *args->result = actor_count_by_id(PortEnhancements_ExtraInt(args, 0)) < PortEnhancements_ExtraInt(args, 1);
    }
}

// Per-level state that co-op and worm sync remember goes with the level's counters.
void OnLevelReset(void* event) {
    const int32_t level = static_cast<const LevelResetArgs*>(event)->level;
    if (level == 0 || Kelsto_IsSyncingItemsAndFlags()) {
        return;
    }
    BreakObject_ClearLevel(level);
    HutSmash_ClearLevel(level);
    EggToll_ClearLevel(level);
    PuzzleStep_ClearLevel(level);
    WormSync_ClearLevel(level);
}

// Filed under "*": a repeated start-up run (a preset) still leaves one registration.
ListenerID sCarryThrow = LISTENER_ID_NONE;
ListenerID sPieceSpawnedQuery = LISTENER_ID_NONE;
ListenerID sPieceSpawn = LISTENER_ID_NONE;
ListenerID sPropStates = LISTENER_ID_NONE;
ListenerID sRewardSpawn = LISTENER_ID_NONE;
ListenerID sLevelReset = LISTENER_ID_NONE;
void AlwaysActive_Init() {
    PortFeature_Switch(&sCarryThrow, PortEventIds::OnCarryThrow, OnCarryThrow, EVENT_PRIORITY_NORMAL, true, __FILE__,
                       __LINE__);
    PortFeature_Switch(&sPieceSpawnedQuery, PortEventIds::OnIsPlinketScoreSpawned, OnPieceSpawnedQuery,
                       EVENT_PRIORITY_HIGH, true, __FILE__, __LINE__);
    PortFeature_Switch(&sPieceSpawn, PortEventIds::VanillaBehavior, OnPieceSpawn, EVENT_PRIORITY_LOW, true, __FILE__,
                       __LINE__);
    PortFeature_Switch(&sPropStates, PortEventIds::VanillaBehavior, OnPropStatesAcrossModes, EVENT_PRIORITY_NORMAL,
                       true, __FILE__, __LINE__);
    PortFeature_Switch(&sRewardSpawn, PortEventIds::VanillaBehavior, OnRewardSpawn, EVENT_PRIORITY_NORMAL, true,
                       __FILE__, __LINE__);
    PortFeature_Switch(&sLevelReset, PortEventIds::OnLevelReset, OnLevelReset, EVENT_PRIORITY_HIGH, true, __FILE__,
                       __LINE__);
}
RegisterInitFunc sAlwaysActiveInit(AlwaysActive_Init, {});

} // namespace

bool GameFixes_IsFlagSet() {
    return Game().flagGet(GAME_FLAG_GLOBAL, kGlobalFlagCharacterParade) != 0;
}
