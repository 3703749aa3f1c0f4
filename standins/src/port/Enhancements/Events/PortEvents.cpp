// Stand-in for the port's event ids: nothing is registered until start-up does it.
#include "port/Enhancements/Events/PortEvents.h"

namespace PortEventIds {
// Each id is a mutable global that starts as EVENT_ID_NONE. Until registration assigns them, all
// ids compare equal, so an id must not be used to tell events apart before then.
EventID VanillaBehavior = EVENT_ID_NONE;
EventID OnGameFlagSet = EVENT_ID_NONE;
EventID OnItemCountChanged = EVENT_ID_NONE;
EventID OnSaveFileLoad = EVENT_ID_NONE;
EventID OnSaveClear = EVENT_ID_NONE;
EventID OnSaveLoad = EVENT_ID_NONE;
EventID OnSaveFileSave = EVENT_ID_NONE;
EventID OnGameErase = EVENT_ID_NONE;
EventID OnGameFileErase = EVENT_ID_NONE;
EventID OnGameLoad = EVENT_ID_NONE;
EventID OnDorrelsBonusComplete = EVENT_ID_NONE;
EventID OnJigsawPodiumInput = EVENT_ID_NONE;
EventID OnGetLevelSpecificFlag = EVENT_ID_NONE;
EventID ViewportFrustumUpdate = EVENT_ID_NONE;
EventID GameFrameUpdate = EVENT_ID_NONE;
EventID OnControllerUpdate = EVENT_ID_NONE;
EventID OnSnJItemState = EVENT_ID_NONE;
EventID OnIsHoneycombScoreCollected = EVENT_ID_NONE;
EventID OnIsPlinketScoreCollected = EVENT_ID_NONE;
EventID OnIsPlinketScoreSpawned = EVENT_ID_NONE;
EventID FrameDrawEnd = EVENT_ID_NONE;
EventID CubeDrawRange = EVENT_ID_NONE;
EventID DrawDistanceCubeWidth = EVENT_ID_NONE;
EventID OnActorSpawn = EVENT_ID_NONE;
// OnMapLoad, OnMapLoaded and OnMapLoadStub are three separate variables, so assigning one leaves
// the other two at EVENT_ID_NONE.
EventID OnMapLoad = EVENT_ID_NONE;
EventID OnReset = EVENT_ID_NONE;
EventID OnMapLoaded = EVENT_ID_NONE;
EventID OnMapLoadStub = EVENT_ID_NONE;
EventID OnWorldDraw = EVENT_ID_NONE;
EventID OnHudDraw = EVENT_ID_NONE;
EventID OnPlayerDraw = EVENT_ID_NONE;
EventID MapModelXluScale = EVENT_ID_NONE;
EventID OnWarpDispatch = EVENT_ID_NONE;
EventID OnLevelReset = EVENT_ID_NONE;
EventID OnWarpResolveDest = EVENT_ID_NONE;
EventID OnMiscCutscenesCheck = EVENT_ID_NONE;
EventID OnActorTick = EVENT_ID_NONE;
EventID OnActorDestroy = EVENT_ID_NONE;
// Finding an actor by id and finding the closest one have an id each, so a listener meant to cover
// both must use this one and the next.
EventID OnFindActorFromActorId = EVENT_ID_NONE;
EventID OnFindClosestActorFromActorId = EVENT_ID_NONE;
EventID OnFindActorMarkerFromPlinketId = EVENT_ID_NONE;
// A new event needs its definition here as well as a declaration in the header; with the
// declaration alone, code that uses the id fails to link.
EventID OnModelLoad = EVENT_ID_NONE;
} // namespace PortEventIds
