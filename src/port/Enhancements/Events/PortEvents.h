#pragma once
/* The port's named events: their ids and the argument records their raisers build.
 *
 * Every id holds EVENT_ID_NONE until start-up registers the event by its name
 * (EventSystemRegisterEvent) and stores the returned id here; an event raised with
 * EVENT_ID_NONE reaches no listener. Raisers and listeners always read the id from
 * its global. Every record begins with the handled flag, false when raised. */
#include "corran/events/EventTypes.h"

#include <stdarg.h>
#include <stdint.h>

namespace PortEventIds {
extern EventID VanillaBehavior;
extern EventID OnGameFlagSet;
extern EventID OnItemCountChanged;
extern EventID OnSaveFileLoad;
extern EventID OnSaveClear;
extern EventID OnSaveLoad;
extern EventID OnSaveFileSave;
extern EventID OnGameErase;
extern EventID OnGameFileErase;
extern EventID OnGameLoad;
extern EventID OnDorrelsBonusComplete;
extern EventID OnJigsawPodiumInput;
extern EventID OnGetLevelSpecificFlag;
extern EventID ViewportFrustumUpdate;
extern EventID GameFrameUpdate;
extern EventID OnControllerUpdate;
extern EventID OnSnJItemState;
extern EventID OnIsHoneycombScoreCollected;
extern EventID OnIsPlinketScoreCollected;
extern EventID OnIsPlinketScoreSpawned;
extern EventID FrameDrawEnd;
extern EventID CubeDrawRange;
extern EventID DrawDistanceCubeWidth;
extern EventID OnActorSpawn;
extern EventID OnMapLoad;
extern EventID OnReset;
extern EventID OnMapLoaded;
extern EventID OnMapLoadStub;
extern EventID OnWorldDraw;
extern EventID OnHudDraw;
extern EventID OnPlayerDraw;
extern EventID MapModelXluScale;
extern EventID OnWarpDispatch;
extern EventID OnLevelReset;
extern EventID OnWarpResolveDest;
extern EventID OnMiscCutscenesCheck;
extern EventID OnActorTick;
extern EventID OnActorDestroy;
extern EventID OnFindActorFromActorId;
extern EventID OnFindClosestActorFromActorId;
extern EventID OnFindActorMarkerFromPlinketId;
extern EventID OnSaveActorSaveState;
extern EventID OnLoadActorSaveState;
extern EventID OnModelLoad;
extern EventID OnModelDisplayListLoad;
extern EventID OnModelBinBuilt;
extern EventID ResolveAnimTextureHd;
extern EventID ResolveSpriteHdPath;
extern EventID OnWimbitHeadDraw;
extern EventID OnBoldFontLetterBuilt;
extern EventID ResolveBoldFontHd;
extern EventID OnBoldFontReset;
extern EventID OnModelDraw;
extern EventID OnPropInit;
extern EventID OnPropTick;
extern EventID OnSpritePropTick;
extern EventID ResolveBoldFontSlot;
extern EventID LocalizeUiString;
extern EventID OnFileSelectInfoBuild;
extern EventID LocalizeFileSelectPrompt;
extern EventID OnFileSelectLanguageRefresh;
extern EventID ParadeCreditDialogId;
extern EventID LocalizeParade;
extern EventID PresentDialogId;
extern EventID OnDialogUpdate;
extern EventID OnQuizUpdate;
extern EventID OnQuizStateChange;
extern EventID CameraRotationAuthored;
} // namespace PortEventIds

/* Raised when the frustum planes are recomputed: the two half-angle values the side
 * planes are built from; listeners may change both. */
typedef struct ViewportFrustumUpdateArgs {
    bool handled;
    float* horizontal;
    float* vertical;
} ViewportFrustumUpdateArgs;

/* Raised after each presented frame. */
typedef struct FrameDrawEndArgs {
    bool handled;
} FrameDrawEndArgs;

/* Raised at the end of every game frame while a game core state other than idle runs,
 * and after every controller read: the handled flag alone. */
typedef struct GameFrameUpdateArgs {
    bool handled;
} GameFrameUpdateArgs;

typedef struct ControllerUpdateArgs {
    bool handled;
} ControllerUpdateArgs;

/* Raised once per frame before the props are drawn: the grid's cube counts and the
 * range of cubes to walk (indexes from the grid's minimum); listeners may change the
 * range. */
typedef struct CubeDrawRangeArgs {
    bool handled;
    const int32_t* counts;
    int32_t* lo;
    int32_t* hi;
} CubeDrawRangeArgs;

/* Raised per axis before the props are drawn: the axis's cube count and the number of
 * cubes drawn on each side of the camera's cube (4), which listeners may change. */
typedef struct DrawDistanceCubeWidthArgs {
    bool handled;
    int32_t axisCount;
    int32_t* width;
} DrawDistanceCubeWidthArgs;

struct ActorRecord;
/* Raised when an actor is spawned by id; a listener that sets handled answers the
 * spawned actor (or null) in result. */
typedef struct ActorSpawnArgs {
    bool handled;
    int32_t actorId;
    int32_t x, y, z;
    int32_t argument;
    struct ActorRecord* result;
} ActorSpawnArgs;
/* Raised by the port's "reset" command: the handled flag alone. */
typedef struct ResetArgs {
    bool handled;
} ResetArgs;

/* "OnMapLoad" (raised when a map starts loading) and "OnMapLoaded" (raised when a map
 * change has finished): the map left, the map loaded and its entrance. */
typedef struct MapLoadArgs {
    bool handled;
    int32_t previousMap;
    int32_t map;
    int32_t entrance;
} MapLoadArgs;

/* "OnMapLoadStub": raised half-way through a map load, the handled flag alone. */
typedef struct MapLoadStubArgs {
    bool handled;
} MapLoadStubArgs;

struct Gfx;
struct Mtx;
struct Vtx;
/* "OnWorldDraw", "OnHudDraw" and "OnPlayerDraw": the cursors of the frame's command,
 * matrix and vertex buffers; listeners that draw advance them. */
typedef struct DrawCursorsArgs {
    bool handled;
    struct Gfx** gfx;
    struct Mtx** mtx;
    struct Vtx** vtx;
} DrawCursorsArgs;

/* "MapModelXluScale": the map and the scale its translucent model is drawn with, which
 * listeners may change. */
typedef struct MapModelXluScaleArgs {
    bool handled;
    int32_t map;
    float* scale;
} MapModelXluScaleArgs;

/* Raised when a warp trigger fires: the warp id and the configured return-to-lair
 * code for it (-1 none). */
typedef struct WarpDispatchArgs {
    bool handled;
    int32_t id;
    int32_t code;
} WarpDispatchArgs;

/* Raised when a new level's visit state is reset. */
typedef struct LevelResetArgs {
    bool handled;
    int32_t level;
} LevelResetArgs;

/* Raised before a fixed warp (kind 1 home exit, 2 lair, 3 lair entry) is taken:
 * listeners may change the code that will be used. */
typedef struct WarpResolveDestArgs {
    bool handled;
    int32_t kind;
    int32_t defaultCode;
    int32_t romhackValue;
    int32_t* code;
} WarpResolveDestArgs;

/* Raised by the cutscene skip of the intro maps: listeners set *skip to ask for a
 * skip on START. */
typedef struct MiscCutscenesCheckArgs {
    bool handled;
    int32_t* skip;
} MiscCutscenesCheckArgs;

struct ActorMarker;
/* Raised once per actor per frame after its update step, and at the start of every
 * removal: the actor; the answer is not read. */
typedef struct ActorEventArgs {
    bool handled;
    struct ActorRecord* actor;
} ActorEventArgs;

/* Raised at the start of the actor lookups by id: a listener that sets handled
 * answers the lookup with result. */
typedef struct ActorFindArgs {
    bool handled;
    int32_t actorId;
    struct ActorRecord* result;
} ActorFindArgs;

/* Raised at the start of the marker lookup by piece id: a listener that sets handled
 * answers it with result. */
typedef struct ActorMarkerFindArgs {
    bool handled;
    int32_t pieceId;
    struct ActorMarker* result;
} ActorMarkerFindArgs;

/* Raised before an actor of a map's saved state is spawned again: the saved record
 * and its position; a listener that sets handled keeps it from being spawned. */
typedef struct ActorSaveStateLoadArgs {
    bool handled;
    struct ActorRecord* entry;
    int32_t x, y, z;
} ActorSaveStateLoadArgs;

/* Raised before an actor kind's model is taken from the model cache: the model id,
 * the cache entry, and a flag a listener sets non-zero to have the model loaded
 * again. */
typedef struct ModelLoadArgs {
    bool handled;
    int32_t modelId;
    void* entry;
    int32_t* reload;
} ModelLoadArgs;

/* "OnModelDisplayListLoad": raised by the model reader before it converts a model's
 * display list: the model's path, its command words (two per command), which
 * listeners may rewrite in place, and the width and height byte pair of each of its
 * textures. */
typedef struct ModelDisplayListLoadArgs {
    bool handled;
    const char* path;
    uint32_t* words;
    uint32_t wordCount;
    const uint8_t* textureSizes;
    uint16_t textureCount;
} ModelDisplayListLoadArgs;

/* "OnModelBinBuilt": raised when a model's image has been built: its path and its
 * first byte. */
typedef struct ModelBinBuiltArgs {
    bool handled;
    const char* path;
    uint8_t* model;
} ModelBinBuiltArgs;

/* "ResolveAnimTextureHd": raised while a model with animated textures is drawn, per
 * active slot (0 to 3): the address of the model's first texture byte, the byte
 * offset of the slot's current frame and the variable holding the base address the
 * slot's segment gets, preset to textureData + frameOffset; a listener may replace
 * that base. */
typedef struct ResolveAnimTextureHdArgs {
    bool handled;
    uint64_t textureData;
    int32_t slot;
    uint32_t frameOffset;
    uint64_t* outAddress;
} ResolveAnimTextureHdArgs;

/* "ResolveSpriteHdPath" (for every sprite chunk drawn and every letter printed) and
 * "ResolveBoldFontHd" (for every letter printed, after the first): the chunk's header
 * and the answer, preset to null; a non-null answer is a path pointer drawn in place
 * of the chunk's texels. */
typedef struct ResolveSpriteHdArgs {
    bool handled;
    const void* chunk;
    const char** answer;
} ResolveSpriteHdArgs;

/* "OnWimbitHeadDraw": raised right before one of the HUD's five creature heads is
 * drawn, with its colour index (0 to 4). */
typedef struct WimbitHeadDrawArgs {
    bool handled;
    int32_t colour;
} WimbitHeadDrawArgs;

/* "OnBoldFontLetterBuilt": raised per letter the game composes from the bold font's
 * alpha-mask sprite: the letter buffer, the mask chunk's header and the header of the
 * colour sprite's first chunk. */
typedef struct BoldFontLetterBuiltArgs {
    bool handled;
    const void* letter;
    const void* maskChunk;
    const void* colourChunk;
} BoldFontLetterBuiltArgs;

/* "OnBoldFontReset": raised before the game throws its bold-font letters away and
 * builds new ones. */
typedef struct BoldFontResetArgs {
    bool handled;
} BoldFontResetArgs;
/* A model drawn by asset id, before its draw. */
typedef struct ModelDrawArgs {
    bool handled;
    int32_t assetId;
    void* model;
} ModelDrawArgs;

/* Raised once for every static prop a cube keeps when its map loads. */
typedef struct PropInitArgs {
    bool handled;
    struct Prop* prop;
} PropInitArgs;

/* Raised for every marker prop drawn: its marker and its position (three int32). */
typedef struct PropTickArgs {
    bool handled;
    struct ActorMarker* marker;
    int32_t* position;
} PropTickArgs;

/* Raised for every static sprite prop drawn: the sprite asset id and its position. */
typedef struct SpritePropTickArgs {
    bool handled;
    int32_t spriteAssetId;
    int32_t* position;
} SpritePropTickArgs;

/* "VanillaBehavior": the behaviour id, the answer (true runs the game's own code)
 * and the raiser's further arguments, read in the order its behaviour defines. */
typedef struct VanillaBehaviorArgs {
    bool handled;
    int32_t behaviourId;
    bool* answer;
    va_list* arguments;
} VanillaBehaviorArgs;

/* "ResolveBoldFontSlot": the font slot and glyph index a bold letter is taken from. */
typedef struct ResolveBoldFontSlotArgs {
    bool handled;
    int32_t* fontSlot;
    int32_t* glyphIndex;
} ResolveBoldFontSlotArgs;

/* "LocalizeUiString": an interface text about to be printed; listeners may point
 * it at a translation that outlives the frame. */
typedef struct LocalizeUiStringArgs {
    bool handled;
    const char** text;
} LocalizeUiStringArgs;

/* File-select slot summary lines. */
#define FILESELECT_INFO_LINE_SIZE 64

/* "OnFileSelectInfoBuild": the slot (0 to 2) and its two summary lines, already
 * written by the game; each buffer holds FILESELECT_INFO_LINE_SIZE bytes. */
typedef struct FileSelectInfoBuildArgs {
    bool handled;
    int32_t slot;
    char* firstLine;
    char* secondLine;
} FileSelectInfoBuildArgs;

struct ZoomBox;
/* "LocalizeFileSelectPrompt": the prompt kind (1 the erase confirmation, else the
 * main prompt) and its box; a listener that fills the box sets handled. */
typedef struct FileSelectPromptArgs {
    bool handled;
    int32_t kind;
    struct ZoomBox* box;
} FileSelectPromptArgs;

/* "OnFileSelectLanguageRefresh": raised every frame for the slot the file select
 * shows; selected is not 0 for the slot under the cursor. */
typedef struct FileSelectLanguageRefreshArgs {
    bool handled;
    int32_t slot;
    int32_t selected;
} FileSelectLanguageRefreshArgs;

/* "ParadeCreditDialogId": the parade entry and the dialog id it will show. */
typedef struct ParadeCreditDialogIdArgs {
    bool handled;
    int32_t entry;
    int32_t* dialogId;
} ParadeCreditDialogIdArgs;

struct ParadeEntry;
/* "LocalizeParade": the parade group about to run (0 after the quiz, else the
 * ending) with the table and count it will use, which listeners may replace. */
typedef struct LocalizeParadeArgs {
    bool handled;
    int32_t group;
    const struct ParadeEntry** table;
    uint8_t* count;
} LocalizeParadeArgs;

/* "PresentDialogId": a present dialog about to open. */
typedef struct PresentDialogIdArgs {
    bool handled;
    int32_t* dialogId;
} PresentDialogIdArgs;

/* One line of an open dialog: a shown text line has a negative type other than -8
 * and -9. */
typedef struct DialogLine {
    int32_t type;
    const char* text;
} DialogLine;

/* "OnDialogUpdate": raised every frame while the dialog module runs, with its state
 * for both boxes (index 0 and 1). */
typedef struct DialogUpdateArgs {
    bool handled;
    int32_t dialogId;
    int32_t state;
    int32_t activeBox;
    DialogLine** lines[2];
    uint8_t* lineCounts[2];
    uint8_t* currentTypes[2];
    uint8_t* currentLines[2];
    const char** currentTexts[2];
    struct ZoomBox** boxes;
    uint8_t* typingProgress;
} DialogUpdateArgs;

#define QUIZ_TEXT_SLOTS 4
#define QUIZ_SLOT_LINES 4

/* "OnQuizUpdate": raised every frame while a quiz question may be shown. */
typedef struct QuizUpdateArgs {
    bool handled;
    int32_t shown;
    int32_t questionKind;
    int32_t assetId;
    void** assetSlot;
    uint8_t* lineCounts;
    int8_t* boxSlots;
    const char* (*lines)[QUIZ_SLOT_LINES];
    struct ZoomBox** boxes;
} QuizUpdateArgs;

/* "OnQuizStateChange": the quiz's new state. */
typedef struct QuizStateChangeArgs {
    bool handled;
    int32_t state;
} QuizStateChangeArgs;
struct Vec3f;
/* "CameraRotationAuthored": a camera takes a rotation the game authored, from a
 * cutscene trigger (source 1, its id taken from the trigger actor) or a static camera
 * node (source 3, its camera setup index). position may be null; rotation (pitch, yaw,
 * roll in degrees) is never null, and the raiser uses what the listeners leave in it. */
typedef struct CameraRotationAuthoredArgs {
    bool handled;
    int32_t source;
    int32_t id;
    struct Vec3f* position;
    struct Vec3f* rotation;
} CameraRotationAuthoredArgs;
