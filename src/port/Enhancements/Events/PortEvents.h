#pragma once
/* The port's named events: the id of each, the order that fixes the ids, and the
 * argument record its raisers build.
 *
 * Ids. Every id global holds EVENT_ID_NONE until PortEnhancements_RegisterEventNames
 * (PortEnhancements.h) registers the names in the order of PortEvents_Table; the
 * event of table entry N then has id N, as long as nothing else registered an event
 * before. An event raised with EVENT_ID_NONE reaches no listener, and registering a
 * listener for it throws. Raisers and listeners read the id from its global, never a
 * literal.
 *
 * Records. A raiser builds the record on its own stack, zeroed ("= {}"), fills it and
 * raises the event with its address; the record dies when the raise returns, so a
 * listener never keeps the pointer. Every record begins with `handled`, false when
 * raised; the raisers that read it back skip their own work when a listener set it.
 * A pointer member marked in/out points at the raiser's own variable, preset to the
 * default, which the raiser reads back after the raise. The layouts are fixed: each
 * member sits at its natural alignment, checked below for a 64-bit build. */
#include "core1/vec3.h"
#include "corran/events/EventTypes.h"

#include <stddef.h>
#include <stdint.h>

/* The ids, in registration order. */
namespace PortEventIds {
extern EventID GameFrameUpdate;
extern EventID FrameDrawEnd;
extern EventID OnControllerUpdate;
extern EventID VanillaBehavior;
extern EventID OnMapLoad;
extern EventID OnMapLoaded;
extern EventID OnMapLoadStub;
extern EventID OnDialogLoaded;
extern EventID OnDialogUpdate;
extern EventID OnModelLoad;
extern EventID OnModelDisplayListLoad;
extern EventID OnModelBinBuilt;
extern EventID OnModelDraw;
extern EventID ViewportFrustumUpdate;
extern EventID CameraRotationAuthored;
extern EventID MapModelXluScale;
extern EventID OnTransitionModelScale;
extern EventID OnTransitionStateUpdate;
extern EventID DrawDistanceCubeWidth;
extern EventID CubeDrawRange;
extern EventID MapUnderwaterTint;
extern EventID OnActorTick;
extern EventID OnPropTick;
extern EventID OnSpritePropTick;
extern EventID LocalizeUiString;
extern EventID OnFileSelectInfoBuild;
extern EventID LocalizeFileSelectPrompt;
extern EventID OnFileSelectLanguageRefresh;
extern EventID OnFileSelectPortrait;
extern EventID LocalizeParade;
extern EventID ParadeCreditDialogId;
extern EventID PresentDialogId;
extern EventID ResolveBoldFontSlot;
extern EventID OnParadeNameDraw;
extern EventID OnWimbitHeadDraw;
extern EventID ResolveSpriteHdPath;
extern EventID ResolveAnimTextureHd;
extern EventID OnBoldFontLetterBuilt;
extern EventID ResolveBoldFontHd;
extern EventID OnBoldFontReset;
extern EventID OnWorldDraw;
extern EventID OnPlayerDraw;
extern EventID OnHudDraw;
extern EventID OnBeakSwimVelocitySet;
extern EventID OnTundryRaceSetSpeed;
extern EventID OnMrDraspSetSpeed;
extern EventID OnWexerQuimbleDialog;
extern EventID OnQuizStateChange;
extern EventID OnQuizUpdate;
extern EventID OnLairRelease;
extern EventID OnRollInit;
extern EventID OnRollUpdate;
extern EventID OnGeoCull;
extern EventID OnJelvyWimbitnatorComplete;
extern EventID OnIntroCutsceneCheck;
extern EventID OnMiscCutscenesCheck;
extern EventID OnDusklePlinketCollect;
extern EventID OnJigsawPodiumInput;
extern EventID OnZorbleTokenUpdate;
extern EventID OnZorbleTokenIdResolve;
extern EventID OnNametagDraw;
extern EventID OnPlayerAnimChange;
extern EventID OnPlayerAnimReset;
extern EventID OnPlayerAnimSubRangeChange;
extern EventID OnPlayerTransformChange;
extern EventID OnWaterPyramidTimer;
extern EventID OnDraspHoleStateChange;
extern EventID OnDraspGameStateChange;
extern EventID OnGameFlagSet;
extern EventID OnItemCountChanged;
extern EventID OnCollectibleCollected;
extern EventID OnConsumableCollected;
extern EventID OnCarryThrow;
extern EventID OnAbilityLearned;
extern EventID OnPlinketSpawned;
extern EventID OnHoneycombDropSpawn;
extern EventID OnTimedPlinketExpired;
extern EventID OnPlayerDeath;
extern EventID OnGameFileErase;
extern EventID OnGameLoad;
extern EventID OnGameSave;
extern EventID OnGameErase;
extern EventID OnDorrelsBonusComplete;
extern EventID OnSaveFileLoad;
extern EventID OnSaveFileSave;
extern EventID OnSaveClear;
extern EventID OnPropInit;
extern EventID OnWarpResolveDest;
extern EventID OnNewGame;
extern EventID OnGameStart;
extern EventID EggHeadSpawn;
extern EventID OnActorDestroy;
extern EventID OnLevelReset;
extern EventID OnCheckQuendleMountainAbilities;
extern EventID OnReset;
extern EventID SetAnimSpeedMult;
extern EventID OnActorUpdate;
extern EventID InitRandoEvents;
extern EventID OnLoadFileSelect;
extern EventID OnSaveLoad;
extern EventID OnWarpDispatch;
extern EventID OnActorSpawn;
extern EventID OnLoadActorSaveState;
extern EventID OnSaveActorSaveState;
extern EventID OnActorCollision;
extern EventID OnFindActorFromActorId;
extern EventID OnFindActorMarkerFromPlinketId;
extern EventID OnFindClosestActorFromActorId;
extern EventID OnSetPlinketList;
extern EventID OnGetLevelSpecificFlag;
extern EventID OnIsPlinketScoreCollected;
extern EventID OnIsPlinketScoreSpawned;
extern EventID SetRandoInfFlag;
extern EventID OnRandoCheckObtained;
extern EventID OnIsHoneycombScoreCollected;
extern EventID ClearBundleDespawnQueue;
extern EventID OnIsZorbleTokenScoreCollected;
extern EventID OnSnJItemState;
} // namespace PortEventIds

#define PORT_EVENT_COUNT 118

/* The location text of a raise written on this line: "file:line". */
#define PORT_EVENT_LINE_TEXT(line) #line
#define PORT_EVENT_LINE_OF(line) PORT_EVENT_LINE_TEXT(line)
#define PORT_EVENT_HERE __FILE__ ":" PORT_EVENT_LINE_OF(__LINE__)

/* One port event: its name, registered as written, and its id global. */
typedef struct PortEventEntry {
    const char* name;
    EventID* id;
} PortEventEntry;

/* The PORT_EVENT_COUNT events in registration order. Static storage, never null. */
const PortEventEntry* PortEvents_Table(void);

/* The layouts below are checked for 64-bit builds, the only ones the port makes. */
#define PORT_EVENT_MEMBER_AT(record, member, offset)                                                                   \
    static_assert(sizeof(void*) != 8 || offsetof(record, member) == (offset), #record "." #member " moved")

struct ActorRecord;
struct ActorMarker;
struct Gfx;
struct Mtx;
struct Vtx;
struct ZoomBox;
struct ParadeEntry;
struct Prop;

/* A record that carries nothing but the flag: "GameFrameUpdate" (end of each game
 * frame), "FrameDrawEnd" (after each presented host frame, main thread),
 * "OnControllerUpdate", "OnMapLoadStub", "OnBoldFontReset", "OnLairRelease",
 * "OnRollInit", "OnJelvyWimbitnatorComplete", "OnPlayerAnimReset", "OnPlayerDeath",
 * "OnGameStart", "OnReset", "InitRandoEvents", "OnLoadFileSelect",
 * "ClearBundleDespawnQueue", and the unused "OnIntroCutsceneCheck" and
 * "OnNametagDraw". */
typedef struct PortEventArgs {
    bool handled;
} PortEventArgs;

typedef PortEventArgs GameFrameUpdateArgs;
typedef PortEventArgs FrameDrawEndArgs;
typedef PortEventArgs ControllerUpdateArgs;
typedef PortEventArgs MapLoadStubArgs;
typedef PortEventArgs BoldFontResetArgs;
typedef PortEventArgs ResetArgs;

/* "VanillaBehavior" (PortEnhancements.h): the behaviour id, the answer (preset to the
 * caller's default) and the caller's extras, argCount 64-bit slots in call order. */
typedef struct VanillaBehaviorArgs {
    bool handled;
    int32_t behaviourId;
    bool* result;
    const uint64_t* args;
    int32_t argCount;
} VanillaBehaviorArgs;
PORT_EVENT_MEMBER_AT(VanillaBehaviorArgs, behaviourId, 4);
PORT_EVENT_MEMBER_AT(VanillaBehaviorArgs, result, 8);
PORT_EVENT_MEMBER_AT(VanillaBehaviorArgs, args, 16);
PORT_EVENT_MEMBER_AT(VanillaBehaviorArgs, argCount, 24);

/* "OnMapLoad" (first step of a map load, before the current map changes) and
 * "OnMapLoaded" (the change has finished): the map left, the map loaded and the
 * entrance used. */
typedef struct MapLoadArgs {
    bool handled;
    int32_t previousMap;
    int32_t map;
    int32_t exit;
} MapLoadArgs;
PORT_EVENT_MEMBER_AT(MapLoadArgs, previousMap, 4);
PORT_EVENT_MEMBER_AT(MapLoadArgs, map, 8);
PORT_EVENT_MEMBER_AT(MapLoadArgs, exit, 12);

/* "OnDialogLoaded": a text bank was loaded; listeners may edit its text in place. */
typedef struct DialogLoadedArgs {
    bool handled;
    int32_t bankId;
    char* text;
} DialogLoadedArgs;
PORT_EVENT_MEMBER_AT(DialogLoadedArgs, bankId, 4);
PORT_EVENT_MEMBER_AT(DialogLoadedArgs, text, 8);

/* One entry of a dialog box's string list: a shown text line has a negative type
 * other than -8 and -9. */
typedef struct DialogLine {
    int32_t type;
    const char* text;
} DialogLine;

/* "OnDialogUpdate": every frame before the dialog boxes step. The open text's id
 * (-1 none), the state machine's state, the active box (0 or 1), and the dialog
 * module's live state for both boxes: each pointer addresses two entries, one per
 * box (stateFlag a single byte). */
typedef struct DialogUpdateArgs {
    bool handled;
    int32_t textId;
    int32_t state;
    int32_t activeBox;
    DialogLine** boxStringLists;
    uint8_t* stringCounts;
    uint8_t* currentCodes;
    uint8_t* currentIndices;
    const char** currentTexts;
    struct ZoomBox** boxes;
    uint8_t* stateFlag;
} DialogUpdateArgs;
PORT_EVENT_MEMBER_AT(DialogUpdateArgs, textId, 4);
PORT_EVENT_MEMBER_AT(DialogUpdateArgs, activeBox, 12);
PORT_EVENT_MEMBER_AT(DialogUpdateArgs, boxStringLists, 16);
PORT_EVENT_MEMBER_AT(DialogUpdateArgs, stateFlag, 64);

/* "OnModelLoad": a marker's model is fetched through the model cache; a listener
 * that sets *reload non-zero has the cached model dropped and loaded again. */
typedef struct ModelLoadArgs {
    bool handled;
    int32_t modelId;
    void* cacheEntry;
    int32_t* reload;
} ModelLoadArgs;
PORT_EVENT_MEMBER_AT(ModelLoadArgs, modelId, 4);
PORT_EVENT_MEMBER_AT(ModelLoadArgs, cacheEntry, 8);
PORT_EVENT_MEMBER_AT(ModelLoadArgs, reload, 16);

/* "OnModelDisplayListLoad": a model resource's display list, converted: wordCount
 * 32-bit words (two per command) that listeners may rewrite in place, and the width
 * and height byte pair of each of its textureCount textures. */
typedef struct ModelDisplayListLoadArgs {
    bool handled;
    const char* resourcePath;
    uint32_t* displayList;
    int32_t wordCount;
    const uint8_t* textureSizes;
    int16_t textureCount;
} ModelDisplayListLoadArgs;
PORT_EVENT_MEMBER_AT(ModelDisplayListLoadArgs, resourcePath, 8);
PORT_EVENT_MEMBER_AT(ModelDisplayListLoadArgs, displayList, 16);
PORT_EVENT_MEMBER_AT(ModelDisplayListLoadArgs, wordCount, 24);
PORT_EVENT_MEMBER_AT(ModelDisplayListLoadArgs, textureSizes, 32);
PORT_EVENT_MEMBER_AT(ModelDisplayListLoadArgs, textureCount, 40);

/* "OnModelBinBuilt": a model resource has been built. */
typedef struct ModelBinBuiltArgs {
    bool handled;
    const char* resourcePath;
    uint8_t* model;
} ModelBinBuiltArgs;
PORT_EVENT_MEMBER_AT(ModelBinBuiltArgs, model, 16);

/* "OnModelDraw": a model about to be drawn, by its asset id. */
typedef struct ModelDrawArgs {
    bool handled;
    int32_t modelId;
    void* model;
} ModelDrawArgs;
PORT_EVENT_MEMBER_AT(ModelDrawArgs, modelId, 4);
PORT_EVENT_MEMBER_AT(ModelDrawArgs, model, 8);

/* "ViewportFrustumUpdate": the two half-angle values the side planes are built
 * from, in/out (89.21774 and 93.96926). */
typedef struct ViewportFrustumUpdateArgs {
    bool handled;
    float* horizontal;
    float* vertical;
} ViewportFrustumUpdateArgs;
PORT_EVENT_MEMBER_AT(ViewportFrustumUpdateArgs, vertical, 16);

/* "CameraRotationAuthored": a camera takes a rotation the game authored, from a
 * static camera set-up (source 3, its index) or a cutscene trigger (source 1, its
 * id). position may be null; rotation (pitch, yaw, roll in degrees) is in/out. */
typedef struct CameraRotationAuthoredArgs {
    bool handled;
    int32_t source;
    int32_t id;
    Vec3f* position;
    Vec3f* rotation;
} CameraRotationAuthoredArgs;
PORT_EVENT_MEMBER_AT(CameraRotationAuthoredArgs, id, 8);
PORT_EVENT_MEMBER_AT(CameraRotationAuthoredArgs, position, 16);
PORT_EVENT_MEMBER_AT(CameraRotationAuthoredArgs, rotation, 24);

/* "MapModelXluScale": the current map and the translucent map model's scale,
 * in/out. */
typedef struct MapModelXluScaleArgs {
    bool handled;
    int32_t map;
    float* scale;
} MapModelXluScaleArgs;
PORT_EVENT_MEMBER_AT(MapModelXluScaleArgs, scale, 8);

/* "OnTransitionModelScale": the screen transition is drawn; the display-list and
 * matrix cursors, the running transition's kind byte (0 none) and its scale, in/out
 * (1.0). */
typedef struct TransitionModelScaleArgs {
    bool handled;
    struct Gfx** gfx;
    struct Mtx** mtx;
    int32_t transition;
    float* scale;
} TransitionModelScaleArgs;
PORT_EVENT_MEMBER_AT(TransitionModelScaleArgs, transition, 24);
PORT_EVENT_MEMBER_AT(TransitionModelScaleArgs, scale, 32);

/* "OnTransitionStateUpdate": each update of transition 1127: its id, the
 * transition record's first word and the update count from 1. */
typedef struct TransitionStateUpdateArgs {
    bool handled;
    int32_t transitionId;
    int32_t value;
    int32_t frame;
} TransitionStateUpdateArgs;
PORT_EVENT_MEMBER_AT(TransitionStateUpdateArgs, frame, 12);

/* "DrawDistanceCubeWidth": per axis, the map's cube count along it and the cubes
 * drawn on each side of the camera's cube, in/out (4). */
typedef struct DrawDistanceCubeWidthArgs {
    bool handled;
    int32_t gridSize;
    int32_t* width;
} DrawDistanceCubeWidthArgs;
PORT_EVENT_MEMBER_AT(DrawDistanceCubeWidthArgs, gridSize, 4);
PORT_EVENT_MEMBER_AT(DrawDistanceCubeWidthArgs, width, 8);

/* "CubeDrawRange": the three per-axis cube counts and the first and last cube drawn
 * per axis (three int32 each, in/out). */
typedef struct CubeDrawRangeArgs {
    bool handled;
    const int32_t* gridSize;
    int32_t* minCube;
    int32_t* maxCube;
} CubeDrawRangeArgs;
PORT_EVENT_MEMBER_AT(CubeDrawRangeArgs, maxCube, 24);

/* "MapUnderwaterTint": the current map and the map whose row of the tint table is
 * used, in/out (the current map). */
typedef struct MapUnderwaterTintArgs {
    bool handled;
    int32_t map;
    int32_t* tintMap;
} MapUnderwaterTintArgs;
PORT_EVENT_MEMBER_AT(MapUnderwaterTintArgs, tintMap, 8);

/* One actor: "OnActorTick" (after its update), "OnActorDestroy" (at its removal),
 * "OnSaveActorSaveState" (appended to a snapshot), "OnActorUpdate" (the shaman's
 * hut, at the start of its update). */
typedef struct ActorEventArgs {
    bool handled;
    struct ActorRecord* actor;
} ActorEventArgs;
PORT_EVENT_MEMBER_AT(ActorEventArgs, actor, 8);

/* "OnZorbleTokenUpdate": a token actor starts its update. */
typedef struct ZorbleTokenUpdateArgs {
    bool handled;
    struct ActorRecord* token;
} ZorbleTokenUpdateArgs;
PORT_EVENT_MEMBER_AT(ZorbleTokenUpdateArgs, token, 8);

/* "OnConsumableCollected": a consumable item was collected: its actor (null for a
 * static prop) and the prop the player touched (null when the collector had none). */
typedef struct ConsumableCollectedArgs {
    bool handled;
    struct ActorRecord* collectible;
    struct Prop* prop;
} ConsumableCollectedArgs;
PORT_EVENT_MEMBER_AT(ConsumableCollectedArgs, collectible, 8);
PORT_EVENT_MEMBER_AT(ConsumableCollectedArgs, prop, 16);

/* "OnPropTick": an actor-marker prop of a drawn cube and its position. */
typedef struct PropTickArgs {
    bool handled;
    struct ActorRecord* actor;
    Vec3f* position;
} PropTickArgs;
PORT_EVENT_MEMBER_AT(PropTickArgs, position, 16);

/* "OnSpritePropTick": a sprite prop of a drawn cube: its sprite number plus 1394 and
 * the cube. */
typedef struct SpritePropTickArgs {
    bool handled;
    int32_t spriteId;
    void* cube;
} SpritePropTickArgs;
PORT_EVENT_MEMBER_AT(SpritePropTickArgs, spriteId, 4);
PORT_EVENT_MEMBER_AT(SpritePropTickArgs, cube, 8);

/* "LocalizeUiString": a pause-menu text about to be printed; listeners may point it
 * at a translation that outlives the frame. */
typedef struct LocalizeUiStringArgs {
    bool handled;
    const char** text;
} LocalizeUiStringArgs;
PORT_EVENT_MEMBER_AT(LocalizeUiStringArgs, text, 8);

/* File-select slot summary lines. */
#define FILESELECT_INFO_LINE_SIZE 64

/* "OnFileSelectInfoBuild": the slot (0 to 2) and its two summary lines, written by
 * the game; each buffer holds FILESELECT_INFO_LINE_SIZE bytes. */
typedef struct FileSelectInfoBuildArgs {
    bool handled;
    int32_t slot;
    char* line1;
    char* line2;
} FileSelectInfoBuildArgs;
PORT_EVENT_MEMBER_AT(FileSelectInfoBuildArgs, line1, 8);
PORT_EVENT_MEMBER_AT(FileSelectInfoBuildArgs, line2, 16);

/* "LocalizeFileSelectPrompt": the prompt kind (1 the erase confirmation, 0 the
 * other prompt) and its box; a listener that fills the box sets handled. */
typedef struct FileSelectPromptArgs {
    bool handled;
    int32_t promptKind;
    struct ZoomBox* box;
} FileSelectPromptArgs;
PORT_EVENT_MEMBER_AT(FileSelectPromptArgs, box, 8);

/* "OnFileSelectLanguageRefresh": each file-select update for the slot under the
 * cursor; isCurrent is 1 for the open slot. */
typedef struct FileSelectLanguageRefreshArgs {
    bool handled;
    int32_t slot;
    int32_t isCurrent;
} FileSelectLanguageRefreshArgs;
PORT_EVENT_MEMBER_AT(FileSelectLanguageRefreshArgs, isCurrent, 8);

/* "OnFileSelectPortrait": a slot's portrait box is shown. */
typedef struct FileSelectPortraitArgs {
    bool handled;
    int32_t slot;
    struct ZoomBox* box;
} FileSelectPortraitArgs;
PORT_EVENT_MEMBER_AT(FileSelectPortraitArgs, box, 8);

/* "LocalizeParade": a cast parade starts (0 first, 1 second); the game's table
 * pointer and its entry count byte, both in/out. */
typedef struct LocalizeParadeArgs {
    bool handled;
    int32_t parade;
    const struct ParadeEntry** entries;
    uint8_t* entryCount;
} LocalizeParadeArgs;
PORT_EVENT_MEMBER_AT(LocalizeParadeArgs, entries, 8);
PORT_EVENT_MEMBER_AT(LocalizeParadeArgs, entryCount, 16);

/* "ParadeCreditDialogId": a parade entry and its caption's dialog id, in/out (the
 * entry plus 4527). */
typedef struct ParadeCreditDialogIdArgs {
    bool handled;
    int32_t entry;
    int32_t* dialogId;
} ParadeCreditDialogIdArgs;
PORT_EVENT_MEMBER_AT(ParadeCreditDialogIdArgs, dialogId, 8);

/* "PresentDialogId": the text a collected level item presents, in/out (0 none). */
typedef struct PresentDialogIdArgs {
    bool handled;
    int32_t* dialogId;
} PresentDialogIdArgs;
PORT_EVENT_MEMBER_AT(PresentDialogIdArgs, dialogId, 8);

/* "ResolveBoldFontSlot": the font slot and character a large-font glyph is taken
 * from, both in/out. */
typedef struct ResolveBoldFontSlotArgs {
    bool handled;
    int32_t* fontSlot;
    int32_t* character;
} ResolveBoldFontSlotArgs;
PORT_EVENT_MEMBER_AT(ResolveBoldFontSlotArgs, character, 16);

/* "OnParadeNameDraw": a parade entry's name was queued for printing at printY. */
typedef struct ParadeNameDrawArgs {
    bool handled;
    const char* name;
    int32_t printY;
} ParadeNameDrawArgs;
PORT_EVENT_MEMBER_AT(ParadeNameDrawArgs, printY, 16);

/* "OnWimbitHeadDraw": one of the score display's five creature heads (0 to 4) is
 * about to be drawn. */
typedef struct WimbitHeadDrawArgs {
    bool handled;
    int32_t index;
} WimbitHeadDrawArgs;
PORT_EVENT_MEMBER_AT(WimbitHeadDrawArgs, index, 4);

/* "ResolveSpriteHdPath": a sprite frame or chunk about to be drawn and the texture
 * drawn in its place, in/out (null: the game's own texture). A texture is a path
 * text the interpreter loads. */
typedef struct ResolveSpriteHdArgs {
    bool handled;
    const void* sprite;
    const char** hdTexture;
} ResolveSpriteHdArgs;
PORT_EVENT_MEMBER_AT(ResolveSpriteHdArgs, sprite, 8);
PORT_EVENT_MEMBER_AT(ResolveSpriteHdArgs, hdTexture, 16);

/* "ResolveAnimTextureHd": per animated texture slot (0 to 3) of a model drawn: the
 * model's texture block, the byte offset of the slot's current frame in it and the
 * texture the slot's segment gets, in/out (textureData + frameOffset). */
typedef struct ResolveAnimTextureHdArgs {
    bool handled;
    const uint8_t* textureData;
    int32_t slot;
    int32_t frameOffset;
    const void** texture;
} ResolveAnimTextureHdArgs;
PORT_EVENT_MEMBER_AT(ResolveAnimTextureHdArgs, textureData, 8);
PORT_EVENT_MEMBER_AT(ResolveAnimTextureHdArgs, slot, 16);
PORT_EVENT_MEMBER_AT(ResolveAnimTextureHdArgs, frameOffset, 20);
PORT_EVENT_MEMBER_AT(ResolveAnimTextureHdArgs, texture, 24);

/* "OnBoldFontLetterBuilt": a large-font glyph image was built from a sprite frame;
 * chunk is the frame's first chunk header. */
typedef struct BoldFontLetterBuiltArgs {
    bool handled;
    const void* glyph;
    const void* frame;
    const void* chunk;
} BoldFontLetterBuiltArgs;
PORT_EVENT_MEMBER_AT(BoldFontLetterBuiltArgs, chunk, 24);

/* "ResolveBoldFontHd": right after "ResolveSpriteHdPath" for the same letter: the
 * letter's sprite and the texture drawn in its place, in/out (null). */
typedef struct ResolveBoldFontHdArgs {
    bool handled;
    const void* letter;
    const char** hdTexture;
} ResolveBoldFontHdArgs;
PORT_EVENT_MEMBER_AT(ResolveBoldFontHdArgs, hdTexture, 16);

/* "OnWorldDraw", "OnPlayerDraw" and "OnHudDraw": the frame's display-list,
 * matrix-buffer and vertex-buffer cursors; listeners that draw advance them. */
typedef struct DrawCursorsArgs {
    bool handled;
    struct Gfx** gfx;
    struct Mtx** mtx;
    struct Vtx** vtx;
} DrawCursorsArgs;
PORT_EVENT_MEMBER_AT(DrawCursorsArgs, vtx, 24);

/* "OnBeakSwimVelocitySet" (600), "OnTundryRaceSetSpeed" (1100 or 780) and
 * "OnMrDraspSetSpeed": a speed about to be used, in/out. */
typedef struct SpeedArgs {
    bool handled;
    float* speed;
} SpeedArgs;
PORT_EVENT_MEMBER_AT(SpeedArgs, speed, 8);

/* "OnWexerQuimbleDialog": after a board step the hint count item counter 22 is
 * compared with, in/out (1). */
typedef struct WexerQuimbleDialogArgs {
    bool handled;
    int32_t* requiredCount;
} WexerQuimbleDialogArgs;
PORT_EVENT_MEMBER_AT(WexerQuimbleDialogArgs, requiredCount, 8);

/* "OnRollUpdate": the movement state the roll switches to, in/out (0 stay, or 1 when
 * the game ends the roll). */
typedef struct RollUpdateArgs {
    bool handled;
    int32_t* nextState;
} RollUpdateArgs;
PORT_EVENT_MEMBER_AT(RollUpdateArgs, nextState, 8);

/* "OnWaterPyramidTimer": the timed pyramid challenge's countdown, in/out (25). */
typedef struct WaterPyramidTimerArgs {
    bool handled;
    int32_t* seconds;
} WaterPyramidTimerArgs;
PORT_EVENT_MEMBER_AT(WaterPyramidTimerArgs, seconds, 8);

/* "OnNewGame": a new game on an empty slot; non-zero, in/out (0), has the cutscene-
 * skip routine scheduled at once. */
typedef struct NewGameArgs {
    bool handled;
    int32_t* skipIntro;
} NewGameArgs;
PORT_EVENT_MEMBER_AT(NewGameArgs, skipIntro, 8);

/* "SetAnimSpeedMult": a player timer's step is multiplied by it, in/out (1); the
 * index of the timer. */
typedef struct AnimSpeedMultArgs {
    bool handled;
    int32_t* multiplier;
    int32_t timerIndex;
} AnimSpeedMultArgs;
PORT_EVENT_MEMBER_AT(AnimSpeedMultArgs, multiplier, 8);
PORT_EVENT_MEMBER_AT(AnimSpeedMultArgs, timerIndex, 16);

/* "OnQuizStateChange": the quiz manager's new state, the current question's
 * category and number, its four zoom boxes (question, three answers) and its four
 * order bytes. */
typedef struct QuizStateChangeArgs {
    bool handled;
    int32_t state;
    int32_t category;
    int32_t question;
    struct ZoomBox** boxes;
    uint8_t* answerOrder;
} QuizStateChangeArgs;
PORT_EVENT_MEMBER_AT(QuizStateChangeArgs, question, 12);
PORT_EVENT_MEMBER_AT(QuizStateChangeArgs, boxes, 16);
PORT_EVENT_MEMBER_AT(QuizStateChangeArgs, answerOrder, 24);

#define QUIZ_TEXT_SLOTS 4
#define QUIZ_SLOT_LINES 4

/* "OnQuizUpdate": a question is put on screen. questionFlag is non-zero when it
 * carries text; its category (-1 none) and its text bank's asset id; the slot
 * holding the loaded bank; the line count of each of its QUIZ_TEXT_SLOTS text slots
 * and their lines; the text slot each answer box (1 to 3) shows, from the order
 * bytes; and the four zoom boxes (question, three answers). */
typedef struct QuizUpdateArgs {
    bool handled;
    int32_t questionFlag;
    int32_t category;
    int32_t textBankId;
    void** bankText;
    uint8_t* lineCount;
    uint8_t* answerOrder;
    const char* (*lines)[QUIZ_SLOT_LINES];
    struct ZoomBox** boxes;
} QuizUpdateArgs;
PORT_EVENT_MEMBER_AT(QuizUpdateArgs, textBankId, 12);
PORT_EVENT_MEMBER_AT(QuizUpdateArgs, bankText, 16);
PORT_EVENT_MEMBER_AT(QuizUpdateArgs, answerOrder, 32);
PORT_EVENT_MEMBER_AT(QuizUpdateArgs, boxes, 48);

/* "OnGeoCull": a model geometry command (kind 1 distance range, 2 bone sphere,
 * 0 map volumes) at nodeOffset of the model's geometry block; volumes is null for
 * kinds 1 and 2; value1..3 are 0, the minimum and the maximum distance for kind 1,
 * the command's count and flags for kind 0. The node is drawn when gameVisible is 1
 * or a listener set *keepVisible (false). */
typedef struct GeoCullArgs {
    bool handled;
    int32_t kind;
    int32_t nodeOffset;
    void* model;
    void* volumes;
    int32_t value1;
    int32_t value2;
    int32_t value3;
    int32_t gameVisible;
    bool* keepVisible;
} GeoCullArgs;
PORT_EVENT_MEMBER_AT(GeoCullArgs, model, 16);
PORT_EVENT_MEMBER_AT(GeoCullArgs, volumes, 24);
PORT_EVENT_MEMBER_AT(GeoCullArgs, gameVisible, 44);
PORT_EVENT_MEMBER_AT(GeoCullArgs, keepVisible, 48);

/* "OnMiscCutscenesCheck": every frame in the cutscene maps; a listener sets *skip
 * (false) to have START skip. */
typedef struct MiscCutscenesCheckArgs {
    bool handled;
    bool* skip;
} MiscCutscenesCheckArgs;
PORT_EVENT_MEMBER_AT(MiscCutscenesCheckArgs, skip, 8);

/* "OnDusklePlinketCollect": the collected piece's position, where the declined
 * collect dance would have run. */
typedef struct DusklePlinketCollectArgs {
    bool handled;
    Vec3f* position;
} DusklePlinketCollectArgs;
PORT_EVENT_MEMBER_AT(DusklePlinketCollectArgs, position, 8);

/* "OnJigsawPodiumInput": a picture podium (its 9-bit id) waits for input. */
typedef struct JigsawPodiumInputArgs {
    bool handled;
    int32_t podium;
} JigsawPodiumInputArgs;
PORT_EVENT_MEMBER_AT(JigsawPodiumInputArgs, podium, 4);

/* "OnPlayerTransformChange": the player's transformation id is set. */
typedef struct PlayerTransformChangeArgs {
    bool handled;
    int32_t transformation;
} PlayerTransformChangeArgs;
PORT_EVENT_MEMBER_AT(PlayerTransformChangeArgs, transformation, 4);

/* "OnDraspGameStateChange": the crocodile minigame's new state. */
typedef struct DraspGameStateArgs {
    bool handled;
    int32_t state;
} DraspGameStateArgs;
PORT_EVENT_MEMBER_AT(DraspGameStateArgs, state, 4);

/* "OnTimedPlinketExpired": a timed challenge ran out and its piece (the revealing
 * actor's item number) is revealed. */
typedef struct TimedPlinketExpiredArgs {
    bool handled;
    int32_t itemId;
} TimedPlinketExpiredArgs;
PORT_EVENT_MEMBER_AT(TimedPlinketExpiredArgs, itemId, 4);

/* "OnDorrelsBonusComplete": a bonus puzzle of the mole's bonus game was completed. */
typedef struct DorrelsBonusCompleteArgs {
    bool handled;
    int32_t puzzle;
} DorrelsBonusCompleteArgs;
PORT_EVENT_MEMBER_AT(DorrelsBonusCompleteArgs, puzzle, 4);

/* "OnGameSave": the game state was packed into a save slot. */
typedef struct GameSaveArgs {
    bool handled;
    int32_t slot;
} GameSaveArgs;
PORT_EVENT_MEMBER_AT(GameSaveArgs, slot, 4);

/* "OnLevelReset": entering a map resets its level's per-level state. */
typedef struct LevelResetArgs {
    bool handled;
    int32_t level;
} LevelResetArgs;
PORT_EVENT_MEMBER_AT(LevelResetArgs, level, 4);

/* "OnSetPlinketList": a map was entered and its level (0 none) recorded. */
typedef struct SetPlinketListArgs {
    bool handled;
    int32_t level;
} SetPlinketListArgs;
PORT_EVENT_MEMBER_AT(SetPlinketListArgs, level, 4);

/* "OnZorbleTokenIdResolve": a token in the map model gets its number, in/out (from
 * its prop slot), from its position (three int32, whole units) on the map. */
typedef struct ZorbleTokenIdResolveArgs {
    bool handled;
    int32_t* tokenId;
    int32_t* position;
    int32_t map;
} ZorbleTokenIdResolveArgs;
PORT_EVENT_MEMBER_AT(ZorbleTokenIdResolveArgs, position, 16);
PORT_EVENT_MEMBER_AT(ZorbleTokenIdResolveArgs, map, 24);

/* "OnPlayerAnimChange": the player's animation controller starts an animation:
 * mode 1 once, 2 loop, 3 stopped at the end, 4 loop in a sub-range. */
typedef struct PlayerAnimChangeArgs {
    bool handled;
    int32_t animationId;
    float duration;
    int32_t mode;
    float restartPhase;
    float endPhase;
    bool blend;
} PlayerAnimChangeArgs;
PORT_EVENT_MEMBER_AT(PlayerAnimChangeArgs, endPhase, 20);
PORT_EVENT_MEMBER_AT(PlayerAnimChangeArgs, blend, 24);

/* "OnPlayerAnimSubRangeChange": play once up to endPhase, over duration seconds. */
typedef struct PlayerAnimSubRangeArgs {
    bool handled;
    float duration;
    float endPhase;
} PlayerAnimSubRangeArgs;
PORT_EVENT_MEMBER_AT(PlayerAnimSubRangeArgs, endPhase, 8);

/* "OnDraspHoleStateChange": a hole creature's new state (1 to 5) and kind (0, 1). */
typedef struct DraspHoleStateArgs {
    bool handled;
    struct ActorRecord* actor;
    Vec3f* position;
    int32_t state;
    int32_t variant;
} DraspHoleStateArgs;
PORT_EVENT_MEMBER_AT(DraspHoleStateArgs, state, 24);
PORT_EVENT_MEMBER_AT(DraspHoleStateArgs, variant, 28);

/* "OnCollectibleCollected": kind 0 puzzle piece, 1 honeycomb piece, 2 token, 3 note,
 * 4 collectible creature, 5 to 11 a worm-synced object of that level; the id by
 * kind (-1 when a level's worm states are reset). */
typedef struct CollectibleCollectedArgs {
    bool handled;
    int32_t kind;
    int32_t id;
} CollectibleCollectedArgs;
PORT_EVENT_MEMBER_AT(CollectibleCollectedArgs, id, 8);

/* "OnCarryThrow": the thrown object's id and the throw's start and target. */
typedef struct CarryThrowArgs {
    bool handled;
    int32_t objectId;
    Vec3f* from;
    Vec3f* to;
} CarryThrowArgs;
PORT_EVENT_MEMBER_AT(CarryThrowArgs, from, 8);
PORT_EVENT_MEMBER_AT(CarryThrowArgs, to, 16);

/* "OnAbilityLearned": an ability bit set (1) or cleared (0). */
typedef struct AbilityLearnedArgs {
    bool handled;
    int32_t ability;
    int32_t learned;
} AbilityLearnedArgs;
PORT_EVENT_MEMBER_AT(AbilityLearnedArgs, learned, 8);

/* "OnPlinketSpawned": a piece of the piece list spawned at position. */
typedef struct PlinketSpawnedArgs {
    bool handled;
    int32_t pieceId;
    Vec3f position;
} PlinketSpawnedArgs;
PORT_EVENT_MEMBER_AT(PlinketSpawnedArgs, position, 8);

/* "OnHoneycombDropSpawn": an enemy or object dropped honeycomb piece honeycombId of
 * bundle at position. */
typedef struct HoneycombDropSpawnArgs {
    bool handled;
    int32_t honeycombId;
    int32_t bundle;
    Vec3f position;
} HoneycombDropSpawnArgs;
PORT_EVENT_MEMBER_AT(HoneycombDropSpawnArgs, bundle, 8);
PORT_EVENT_MEMBER_AT(HoneycombDropSpawnArgs, position, 12);

/* "OnWarpResolveDest": before a fixed warp (kind 1 home exit, 2 lair, 3 lair entry):
 * the game's map code, the romhack configuration's code (-1 none) and the
 * destination, in/out (the override when there is one, else the game's code). */
typedef struct WarpResolveDestArgs {
    bool handled;
    int32_t warpKind;
    int32_t defaultCode;
    int32_t overrideCode;
    int32_t* destination;
} WarpResolveDestArgs;
PORT_EVENT_MEMBER_AT(WarpResolveDestArgs, overrideCode, 12);
PORT_EVENT_MEMBER_AT(WarpResolveDestArgs, destination, 16);

/* "EggHeadSpawn": an egg fired forwards from the head; all in/out (0, 80, 0, 4, 1). */
typedef struct EggHeadSpawnArgs {
    bool handled;
    float* pitch;
    float* height;
    float* motionParam;
    float* yawOffset;
    int32_t* flatten;
} EggHeadSpawnArgs;
PORT_EVENT_MEMBER_AT(EggHeadSpawnArgs, flatten, 40);

/* "OnCheckQuendleMountainAbilities": whether every teachable move is learned; a
 * listener that sets handled answers with result (0). */
typedef struct AbilitiesQueryArgs {
    bool handled;
    int32_t result;
} AbilitiesQueryArgs;
PORT_EVENT_MEMBER_AT(AbilitiesQueryArgs, result, 4);

/* "OnWarpDispatch": a warp trigger of kind 3 runs: its index and the romhack
 * configuration's return-to-lair target for it (-1 none). */
typedef struct WarpDispatchArgs {
    bool handled;
    int32_t trigger;
    int32_t returnToLair;
} WarpDispatchArgs;
PORT_EVENT_MEMBER_AT(WarpDispatchArgs, returnToLair, 8);

/* "OnActorSpawn": before an actor of a spawnable kind is created; a listener that
 * sets handled stops the game's own spawn, which answers result (null). */
typedef struct ActorSpawnArgs {
    bool handled;
    int32_t actorKind;
    int32_t position[3];
    int32_t spawnArg;
    struct ActorRecord* result;
} ActorSpawnArgs;
PORT_EVENT_MEMBER_AT(ActorSpawnArgs, position, 8);
PORT_EVENT_MEMBER_AT(ActorSpawnArgs, spawnArg, 20);
PORT_EVENT_MEMBER_AT(ActorSpawnArgs, result, 24);

/* "OnLoadActorSaveState": a saved actor about to be spawned again and its position
 * in whole units; a listener that sets handled keeps it from being spawned. */
typedef struct ActorSaveStateLoadArgs {
    bool handled;
    struct ActorRecord* saved;
    int32_t position[3];
} ActorSaveStateLoadArgs;
PORT_EVENT_MEMBER_AT(ActorSaveStateLoadArgs, position, 16);

/* "OnActorCollision": a marker the player touched; a listener that sets handled
 * ends the game's handling of it. */
typedef struct ActorCollisionArgs {
    bool handled;
    struct ActorMarker* marker;
} ActorCollisionArgs;
PORT_EVENT_MEMBER_AT(ActorCollisionArgs, marker, 8);

/* "OnFindActorFromActorId" and "OnFindClosestActorFromActorId": a listener that
 * sets handled answers the lookup with result (null). */
typedef struct ActorFindArgs {
    bool handled;
    int32_t actorId;
    struct ActorRecord* result;
} ActorFindArgs;
PORT_EVENT_MEMBER_AT(ActorFindArgs, result, 8);

/* "OnFindActorMarkerFromPlinketId": as ActorFindArgs, for a piece id's marker. */
typedef struct ActorMarkerFindArgs {
    bool handled;
    int32_t pieceId;
    struct ActorMarker* result;
} ActorMarkerFindArgs;
PORT_EVENT_MEMBER_AT(ActorMarkerFindArgs, result, 8);

/* "OnPropInit": for each prop of a cube when the cube's props are set up. */
typedef struct PropInitArgs {
    bool handled;
    struct Prop* prop;
} PropInitArgs;
PORT_EVENT_MEMBER_AT(PropInitArgs, prop, 8);

/* "SetRandoInfFlag": one of the randomizer's own flags was set. */
typedef struct RandoInfFlagArgs {
    bool handled;
    int32_t flag;
    int32_t value;
} RandoInfFlagArgs;
PORT_EVENT_MEMBER_AT(RandoInfFlagArgs, value, 8);

/* "OnRandoCheckObtained": a randomizer check's object was collected on map. */
typedef struct RandoCheckObtainedArgs {
    bool handled;
    int32_t checkId;
    int32_t map;
} RandoCheckObtainedArgs;
PORT_EVENT_MEMBER_AT(RandoCheckObtainedArgs, map, 8);

/* "OnIsZorbleTokenScoreCollected": a listener that sets handled answers with result
 * whether token is collected. */
typedef struct TokenQueryArgs {
    bool handled;
    int32_t token;
    int32_t result;
} TokenQueryArgs;
PORT_EVENT_MEMBER_AT(TokenQueryArgs, result, 8);

/* The records of "OnGameFlagSet" (FlagChangedEvent), "OnItemCountChanged"
 * (ItemCountChangedEvent), "OnSaveFileLoad", "OnSaveFileSave", "OnSaveClear",
 * "OnSaveLoad", "OnGameLoad", "OnGameErase", "OnGameFileErase" (savedata.h),
 * "OnGetLevelSpecificFlag" (LevelFlagQueryEvent), the piece queries
 * (PieceQueryEvent) and "OnSnJItemState" (SecretItemQueryEvent) live with the game
 * state that raises them. */
