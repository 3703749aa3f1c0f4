// The port events' id globals and the order that fixes their ids.
#include "port/Enhancements/Events/PortEvents.h"

#include "core1/stopnjubb.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gamestate.h"
#include "core2/level/levelspecificflags.h"
#include "core2/state/piecebits.h"
#include "core2/state/savedata.h"

// The records that the game state declares beside the code that raises them.
PORT_EVENT_MEMBER_AT(FlagChangedEvent, flagKind, 4);
// Each of these lines names a record, one of its members and the member's byte position. Raisers
// and listeners share the records through an untyped pointer, so both sides must agree on the
// layout; adding or reordering a member means revisiting the numbers here.
PORT_EVENT_MEMBER_AT(FlagChangedEvent, count, 16);
PORT_EVENT_MEMBER_AT(ItemCountChangedEvent, value, 8);
// With data at 8 and result at 16, data has eight bytes to itself, room for a 64-bit pointer. The
// same spacing holds for record and slot in SaveFileSaveEvent.
PORT_EVENT_MEMBER_AT(SaveFileLoadEvent, data, 8);
PORT_EVENT_MEMBER_AT(SaveFileLoadEvent, result, 16);
PORT_EVENT_MEMBER_AT(SaveFileSaveEvent, record, 8);
PORT_EVENT_MEMBER_AT(SaveFileSaveEvent, slot, 16);
PORT_EVENT_MEMBER_AT(SaveFileSaveEvent, reserved, 24);
PORT_EVENT_MEMBER_AT(SaveBufferEvent, buffer, 8);
PORT_EVENT_MEMBER_AT(SaveSlotEvent, slot, 4);
// This is the record the hen cutscene skip answers through: it compares index, then sets handled
// and result.
PORT_EVENT_MEMBER_AT(LevelFlagQueryEvent, result, 8);
PORT_EVENT_MEMBER_AT(PieceQueryEvent, result, 8);
PORT_EVENT_MEMBER_AT(SecretItemQueryEvent, result, 8);

namespace PortEventIds {
// Every id starts as EVENT_ID_NONE and gets its real value when
// PortEnhancements_RegisterEventNames writes through the pointers in kPortEvents. The globals are
// therefore not const, and code that copies one before registration keeps the empty value. A new
// event needs a global here, an entry in the table and a matching PORT_EVENT_COUNT.
EventID GameFrameUpdate = EVENT_ID_NONE;
EventID FrameDrawEnd = EVENT_ID_NONE;
EventID OnControllerUpdate = EVENT_ID_NONE;
// Index 3 in the table, so id 3. All behaviour questions share this one event and are told apart
// by the behaviourId in the arguments, not by the event id.
EventID VanillaBehavior = EVENT_ID_NONE;
// OnMapLoad, OnMapLoaded and OnMapLoadStub are three separate events with ids 4, 5 and 6. A
// listener registered for one is not called for the others; the boot logo assets use OnMapLoad.
EventID OnMapLoad = EVENT_ID_NONE;
EventID OnMapLoaded = EVENT_ID_NONE;
EventID OnMapLoadStub = EVENT_ID_NONE;
EventID OnDialogLoaded = EVENT_ID_NONE;
EventID OnDialogUpdate = EVENT_ID_NONE;
EventID OnModelLoad = EVENT_ID_NONE;
EventID OnModelDisplayListLoad = EVENT_ID_NONE;
EventID OnModelBinBuilt = EVENT_ID_NONE;
EventID OnModelDraw = EVENT_ID_NONE;
EventID ViewportFrustumUpdate = EVENT_ID_NONE;
EventID CameraRotationAuthored = EVENT_ID_NONE;
EventID MapModelXluScale = EVENT_ID_NONE;
EventID OnTransitionModelScale = EVENT_ID_NONE;
EventID OnTransitionStateUpdate = EVENT_ID_NONE;
EventID DrawDistanceCubeWidth = EVENT_ID_NONE;
EventID CubeDrawRange = EVENT_ID_NONE;
EventID MapUnderwaterTint = EVENT_ID_NONE;
// The tick events here and OnActorUpdate further down are separate registrations, so a listener
// has to pick the exact one it needs.
EventID OnActorTick = EVENT_ID_NONE;
EventID OnPropTick = EVENT_ID_NONE;
EventID OnSpritePropTick = EVENT_ID_NONE;
EventID LocalizeUiString = EVENT_ID_NONE;
EventID OnFileSelectInfoBuild = EVENT_ID_NONE;
EventID LocalizeFileSelectPrompt = EVENT_ID_NONE;
EventID OnFileSelectLanguageRefresh = EVENT_ID_NONE;
EventID OnFileSelectPortrait = EVENT_ID_NONE;
EventID LocalizeParade = EVENT_ID_NONE;
EventID ParadeCreditDialogId = EVENT_ID_NONE;
EventID PresentDialogId = EVENT_ID_NONE;
EventID ResolveBoldFontSlot = EVENT_ID_NONE;
EventID OnParadeNameDraw = EVENT_ID_NONE;
EventID OnWimbitHeadDraw = EVENT_ID_NONE;
EventID ResolveSpriteHdPath = EVENT_ID_NONE;
EventID ResolveAnimTextureHd = EVENT_ID_NONE;
EventID OnBoldFontLetterBuilt = EVENT_ID_NONE;
EventID ResolveBoldFontHd = EVENT_ID_NONE;
EventID OnBoldFontReset = EVENT_ID_NONE;
EventID OnWorldDraw = EVENT_ID_NONE;
EventID OnPlayerDraw = EVENT_ID_NONE;
EventID OnHudDraw = EVENT_ID_NONE;
EventID OnBeakSwimVelocitySet = EVENT_ID_NONE;
EventID OnTundryRaceSetSpeed = EVENT_ID_NONE;
EventID OnMrDraspSetSpeed = EVENT_ID_NONE;
EventID OnWexerQuimbleDialog = EVENT_ID_NONE;
EventID OnQuizStateChange = EVENT_ID_NONE;
EventID OnQuizUpdate = EVENT_ID_NONE;
EventID OnLairRelease = EVENT_ID_NONE;
EventID OnRollInit = EVENT_ID_NONE;
EventID OnRollUpdate = EVENT_ID_NONE;
EventID OnGeoCull = EVENT_ID_NONE;
EventID OnJelvyWimbitnatorComplete = EVENT_ID_NONE;
EventID OnIntroCutsceneCheck = EVENT_ID_NONE;
// Index 55. Its listener answers through a pointer in the arguments, which may be null, and not
// through a behaviour id.
EventID OnMiscCutscenesCheck = EVENT_ID_NONE;
EventID OnDusklePlinketCollect = EVENT_ID_NONE;
EventID OnJigsawPodiumInput = EVENT_ID_NONE;
EventID OnZorbleTokenUpdate = EVENT_ID_NONE;
EventID OnZorbleTokenIdResolve = EVENT_ID_NONE;
EventID OnNametagDraw = EVENT_ID_NONE;
EventID OnPlayerAnimChange = EVENT_ID_NONE;
EventID OnPlayerAnimReset = EVENT_ID_NONE;
EventID OnPlayerAnimSubRangeChange = EVENT_ID_NONE;
EventID OnPlayerTransformChange = EVENT_ID_NONE;
EventID OnWaterPyramidTimer = EVENT_ID_NONE;
EventID OnDraspHoleStateChange = EVENT_ID_NONE;
EventID OnDraspGameStateChange = EVENT_ID_NONE;
EventID OnGameFlagSet = EVENT_ID_NONE;
EventID OnItemCountChanged = EVENT_ID_NONE;
EventID OnCollectibleCollected = EVENT_ID_NONE;
EventID OnConsumableCollected = EVENT_ID_NONE;
EventID OnCarryThrow = EVENT_ID_NONE;
EventID OnAbilityLearned = EVENT_ID_NONE;
EventID OnPlinketSpawned = EVENT_ID_NONE;
EventID OnHoneycombDropSpawn = EVENT_ID_NONE;
EventID OnTimedPlinketExpired = EVENT_ID_NONE;
EventID OnPlayerDeath = EVENT_ID_NONE;
EventID OnGameFileErase = EVENT_ID_NONE;
// OnGameLoad, OnSaveFileLoad and OnSaveLoad are three different events despite their close names,
// with ids 79, 83 and 99. The same care is needed with OnGameSave and OnSaveFileSave, and with
// OnGameFileErase and OnGameErase.
EventID OnGameLoad = EVENT_ID_NONE;
EventID OnGameSave = EVENT_ID_NONE;
EventID OnGameErase = EVENT_ID_NONE;
EventID OnDorrelsBonusComplete = EVENT_ID_NONE;
EventID OnSaveFileLoad = EVENT_ID_NONE;
EventID OnSaveFileSave = EVENT_ID_NONE;
EventID OnSaveClear = EVENT_ID_NONE;
EventID OnPropInit = EVENT_ID_NONE;
EventID OnWarpResolveDest = EVENT_ID_NONE;
EventID OnNewGame = EVENT_ID_NONE;
EventID OnGameStart = EVENT_ID_NONE;
EventID EggHeadSpawn = EVENT_ID_NONE;
EventID OnActorDestroy = EVENT_ID_NONE;
EventID OnLevelReset = EVENT_ID_NONE;
EventID OnCheckQuendleMountainAbilities = EVENT_ID_NONE;
EventID OnReset = EVENT_ID_NONE;
EventID SetAnimSpeedMult = EVENT_ID_NONE;
EventID OnActorUpdate = EVENT_ID_NONE;
EventID InitRandoEvents = EVENT_ID_NONE;
EventID OnLoadFileSelect = EVENT_ID_NONE;
EventID OnSaveLoad = EVENT_ID_NONE;
EventID OnWarpDispatch = EVENT_ID_NONE;
EventID OnActorSpawn = EVENT_ID_NONE;
EventID OnLoadActorSaveState = EVENT_ID_NONE;
EventID OnSaveActorSaveState = EVENT_ID_NONE;
EventID OnActorCollision = EVENT_ID_NONE;
EventID OnFindActorFromActorId = EVENT_ID_NONE;
EventID OnFindActorMarkerFromPlinketId = EVENT_ID_NONE;
EventID OnFindClosestActorFromActorId = EVENT_ID_NONE;
EventID OnSetPlinketList = EVENT_ID_NONE;
// Index 109. The hen cutscene skip listens here rather than on VanillaBehavior, because the game
// reads the "seen" state as a level-specific flag.
EventID OnGetLevelSpecificFlag = EVENT_ID_NONE;
EventID OnIsPlinketScoreCollected = EVENT_ID_NONE;
EventID OnIsPlinketScoreSpawned = EVENT_ID_NONE;
EventID SetRandoInfFlag = EVENT_ID_NONE;
EventID OnRandoCheckObtained = EVENT_ID_NONE;
EventID OnIsHoneycombScoreCollected = EVENT_ID_NONE;
EventID ClearBundleDespawnQueue = EVENT_ID_NONE;
EventID OnIsZorbleTokenScoreCollected = EVENT_ID_NONE;
// The last entry, index 117, which makes 118 events. Appending after it leaves the existing ids
// alone, while inserting earlier shifts every later one: a new entry at index 4 would move
// OnMapLoad from 4 to 5.
EventID OnSnJItemState = EVENT_ID_NONE;
} // namespace PortEventIds

namespace {

// The registered name is the global's own identifier turned into a string, so
// PORT_EVENT(OnMapLoad) gives "OnMapLoad" and the address of PortEventIds::OnMapLoad. Renaming a
// global therefore also renames its event for anything that looks it up by name. The array size is
// stated, so too many entries fail to compile, but too few leave entries with null pointers at the
// end, which the registration loop would write through.
#define PORT_EVENT(name)                                                                                               \
    { #name, &PortEventIds::name }

// Registration order: an event's id is its index here.
const PortEventEntry kPortEvents[PORT_EVENT_COUNT] = {
    PORT_EVENT(GameFrameUpdate),
    PORT_EVENT(FrameDrawEnd),
    PORT_EVENT(OnControllerUpdate),
    PORT_EVENT(VanillaBehavior),
    PORT_EVENT(OnMapLoad),
    PORT_EVENT(OnMapLoaded),
    PORT_EVENT(OnMapLoadStub),
    PORT_EVENT(OnDialogLoaded),
    PORT_EVENT(OnDialogUpdate),
    PORT_EVENT(OnModelLoad),
    PORT_EVENT(OnModelDisplayListLoad),
    PORT_EVENT(OnModelBinBuilt),
    PORT_EVENT(OnModelDraw),
    PORT_EVENT(ViewportFrustumUpdate),
    PORT_EVENT(CameraRotationAuthored),
    PORT_EVENT(MapModelXluScale),
    PORT_EVENT(OnTransitionModelScale),
    PORT_EVENT(OnTransitionStateUpdate),
    PORT_EVENT(DrawDistanceCubeWidth),
    PORT_EVENT(CubeDrawRange),
    PORT_EVENT(MapUnderwaterTint),
    PORT_EVENT(OnActorTick),
    PORT_EVENT(OnPropTick),
    PORT_EVENT(OnSpritePropTick),
    PORT_EVENT(LocalizeUiString),
    PORT_EVENT(OnFileSelectInfoBuild),
    PORT_EVENT(LocalizeFileSelectPrompt),
    PORT_EVENT(OnFileSelectLanguageRefresh),
    PORT_EVENT(OnFileSelectPortrait),
    PORT_EVENT(LocalizeParade),
    PORT_EVENT(ParadeCreditDialogId),
    PORT_EVENT(PresentDialogId),
    PORT_EVENT(ResolveBoldFontSlot),
    PORT_EVENT(OnParadeNameDraw),
    PORT_EVENT(OnWimbitHeadDraw),
    PORT_EVENT(ResolveSpriteHdPath),
    PORT_EVENT(ResolveAnimTextureHd),
    PORT_EVENT(OnBoldFontLetterBuilt),
    PORT_EVENT(ResolveBoldFontHd),
    PORT_EVENT(OnBoldFontReset),
    PORT_EVENT(OnWorldDraw),
    PORT_EVENT(OnPlayerDraw),
    PORT_EVENT(OnHudDraw),
    PORT_EVENT(OnBeakSwimVelocitySet),
    PORT_EVENT(OnTundryRaceSetSpeed),
    PORT_EVENT(OnMrDraspSetSpeed),
    PORT_EVENT(OnWexerQuimbleDialog),
    PORT_EVENT(OnQuizStateChange),
    PORT_EVENT(OnQuizUpdate),
    PORT_EVENT(OnLairRelease),
    PORT_EVENT(OnRollInit),
    PORT_EVENT(OnRollUpdate),
    PORT_EVENT(OnGeoCull),
    PORT_EVENT(OnJelvyWimbitnatorComplete),
    PORT_EVENT(OnIntroCutsceneCheck),
    PORT_EVENT(OnMiscCutscenesCheck),
    PORT_EVENT(OnDusklePlinketCollect),
    PORT_EVENT(OnJigsawPodiumInput),
    PORT_EVENT(OnZorbleTokenUpdate),
    PORT_EVENT(OnZorbleTokenIdResolve),
    PORT_EVENT(OnNametagDraw),
    PORT_EVENT(OnPlayerAnimChange),
    PORT_EVENT(OnPlayerAnimReset),
    PORT_EVENT(OnPlayerAnimSubRangeChange),
    PORT_EVENT(OnPlayerTransformChange),
    PORT_EVENT(OnWaterPyramidTimer),
    PORT_EVENT(OnDraspHoleStateChange),
    PORT_EVENT(OnDraspGameStateChange),
    PORT_EVENT(OnGameFlagSet),
    PORT_EVENT(OnItemCountChanged),
    PORT_EVENT(OnCollectibleCollected),
    PORT_EVENT(OnConsumableCollected),
    PORT_EVENT(OnCarryThrow),
    PORT_EVENT(OnAbilityLearned),
    PORT_EVENT(OnPlinketSpawned),
    PORT_EVENT(OnHoneycombDropSpawn),
    PORT_EVENT(OnTimedPlinketExpired),
    PORT_EVENT(OnPlayerDeath),
    PORT_EVENT(OnGameFileErase),
    PORT_EVENT(OnGameLoad),
    PORT_EVENT(OnGameSave),
    PORT_EVENT(OnGameErase),
    PORT_EVENT(OnDorrelsBonusComplete),
    PORT_EVENT(OnSaveFileLoad),
    PORT_EVENT(OnSaveFileSave),
    PORT_EVENT(OnSaveClear),
    PORT_EVENT(OnPropInit),
    PORT_EVENT(OnWarpResolveDest),
    PORT_EVENT(OnNewGame),
    PORT_EVENT(OnGameStart),
    PORT_EVENT(EggHeadSpawn),
    PORT_EVENT(OnActorDestroy),
    PORT_EVENT(OnLevelReset),
    PORT_EVENT(OnCheckQuendleMountainAbilities),
    PORT_EVENT(OnReset),
    PORT_EVENT(SetAnimSpeedMult),
    PORT_EVENT(OnActorUpdate),
    PORT_EVENT(InitRandoEvents),
    PORT_EVENT(OnLoadFileSelect),
    PORT_EVENT(OnSaveLoad),
    PORT_EVENT(OnWarpDispatch),
    PORT_EVENT(OnActorSpawn),
    PORT_EVENT(OnLoadActorSaveState),
    PORT_EVENT(OnSaveActorSaveState),
    PORT_EVENT(OnActorCollision),
    PORT_EVENT(OnFindActorFromActorId),
    PORT_EVENT(OnFindActorMarkerFromPlinketId),
    PORT_EVENT(OnFindClosestActorFromActorId),
    PORT_EVENT(OnSetPlinketList),
    PORT_EVENT(OnGetLevelSpecificFlag),
    PORT_EVENT(OnIsPlinketScoreCollected),
    PORT_EVENT(OnIsPlinketScoreSpawned),
    PORT_EVENT(SetRandoInfFlag),
    PORT_EVENT(OnRandoCheckObtained),
    PORT_EVENT(OnIsHoneycombScoreCollected),
    PORT_EVENT(ClearBundleDespawnQueue),
    PORT_EVENT(OnIsZorbleTokenScoreCollected),
    PORT_EVENT(OnSnJItemState),
};

#undef PORT_EVENT

} // namespace

// The pointer carries no length: callers must stop at PORT_EVENT_COUNT, as the registration loop
// does. The array has static storage, so the pointer stays valid for the whole run and must not be
// freed. The entries are const, but the ids they point to can be written, which is how
// registration fills them in.
const PortEventEntry* PortEvents_Table(void) {
    return kPortEvents;
}
