// Blackbrine: one world in the pause menu, a turning island on map 27, a shorter
// underwater tint table and the answers to the game's questions.
#include "port/Romhack/Specific/Blackbrine.h"

#include "core1/math_trig.h"
#include "core2/actor/actor.h"
#include "core2/actor/actor_record.h"
#include "core2/gc/pausemenu.h"
#include "core2/hud/plinketscore.h"
#include "core2/map/mapmodel.h"
#include "core2/model/modelrender.h"
#include "core2/nc/camera_fog.h"
#include "core2/state/gameloop.h"
#include "core2/world/collision_mesh.h"
#include "port/Enhancements/Cutscenes/CutsceneSkips.h"
#include "port/Enhancements/GameServices.h"
#include "port/Patches/NoteDoorNumbers.h"
#include "port/Romhack/HackRegistrations.h"
#include "port/Romhack/HackShared.h"
#include "port/Romhack/Shared/HackListen.h"

#include <cmath>
#include <vector>

namespace {

// Together with kTurnPerUpdate this is read by OnActorTick alone. The constants from kSpinMap on
// belong to the island, which turns vertices of the map model and moves no actor.
constexpr int32_t kTurningActor = 681;
constexpr float kTurnPerUpdate = 12.0f;
constexpr int32_t kSpinMap = 27;
constexpr int32_t kTranslucentLayer = 1;
constexpr int32_t kFirstSpun = 423;
constexpr int32_t kSpunCount = 32;
constexpr float kCentreX = 3563.0f;
constexpr float kCentreZ = 8751.0f;
constexpr float kDegreesPerFrame = 2.0f;
constexpr float kRadiansPerDegree = 3.14159265358979f / 180.0f;

// One vertex of the island with its offset from the centre, taken before the first turn. Each
// frame starts again from these offsets, so rounding errors do not add up. No y is kept because
// the turn is about the vertical axis.
struct SpunVertex {
    QZVertex* vertex;
    float dx;
    float dz;
};

// The model pointer is only compared, to notice a change of model. The vertices point into that
// model's own block, so they must be dropped as soon as the model is no longer the current one.
// The angle outlives both: leaving the map does not reset it.
struct Island {
    const void* model = nullptr;
    std::vector<SpunVertex> vertices;
    float angle = 0.0f;
};

Island sIsland;

const int32_t kHints[] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 };
const int32_t kVetoed[] = { 3478, 3479, 3480, 3481, 3482, 3483, 3957, 3958, 3959 };
// Blackbrine_Register passes the count of this table as a plain 2, so a rule added here needs that
// number changed too.
const HackTransitionRule kTransitions[] = { { 49, 2, 13, 14 }, { 2, 49, 13, 14 } };

// The pause menu's world table with only this hack's world given a level: the
// game's titles, moved.
constexpr int32_t kPauseRows[][2] = { { 0, 80 }, { 0, 64 },  { 0, 37 }, { 0, 27 }, { 0, 52 }, { 0, 35 }, { 0, 72 },
                                      { 0, 78 }, { 10, 43 }, { 0, 50 }, { 0, 48 }, { 0, 60 }, { 0, 72 } };
// For each row, the game's row whose title it takes (-1: the hack's own).
constexpr int32_t kPauseTitleFrom[] = { 0, 1, 3, 4, 5, 6, 7, 8, -1, 10, 11, 2, 12 };
// The title of the single row marked -1, row 8, which is also the only row with a level (10).
// kHackWorldPage and kHackLevel have to go on naming that row and that level.
constexpr const char* kHackWorldTitle = "BLACKBRINE";

constexpr CameraFogTint kTintEnd = { 0, 52, 110, 239, 90 };
constexpr int32_t kTintCutRow = 3;

constexpr int32_t kHookHint = 89;
constexpr int32_t kHookWorldReset = 85;
constexpr int32_t kHookPuzzleCount = 77;
constexpr int32_t kHookWorldIndex = 94;
constexpr int32_t kHookStepWorld = 95;
constexpr int32_t kHookArrows = 96;
constexpr int32_t kHookPauseFont = 97;
constexpr int32_t kHookPendingMap = 100;
constexpr int32_t kHookRespawn = 103;
constexpr int32_t kHookDoorOpen = 116;
// Questions answered false outright.
constexpr int32_t kDenied[] = { 111, 112, 113, 114, 115 };

constexpr int32_t kHackWorldPage = 8;
constexpr int32_t kHackLevel = 10;
constexpr int32_t kPieceCap = 10;
constexpr int32_t kPauseFontAsset = 1764;
constexpr int32_t kDoorDownY = -420;
constexpr int32_t kDoorState = 4;

ListenerID sFrameListener = LISTENER_ID_NONE;
ListenerID sBehaviourListener = LISTENER_ID_NONE;
ListenerID sTickListener = LISTENER_ID_NONE;

// The cast is unchecked: use it only at an index where the behaviour really passes an int32_t. The
// result can be null, which is why the answers go through Write.
int32_t* Pointer(VanillaBehaviorArgs* args, int32_t index) {
    return static_cast<int32_t*>(PortEnhancements_ExtraPointer(args, index));
}

void Write(int32_t* target, int32_t value) {
    if (target != nullptr) {
        *target = value;
    }
}

// All titles are read before any row is written, because the rows are changed in place. Row 11
// takes the title of row 2, and row 2 has by then been given that of row 3. For the same reason it
// must run only once: a second run would start from the moved titles.
void RewritePauseRows() {
    const char* titles[PAUSE_WORLD_ROWS];
    for (int32_t i = 0; i < PAUSE_WORLD_ROWS; i++) {
        titles[i] = pausemenu_world_row(i)->name;
    }
    for (int32_t i = 0; i < PAUSE_WORLD_ROWS; i++) {
        const int32_t from = kPauseTitleFrom[i];
        const PauseWorldRow row = { static_cast<int16_t>(kPauseRows[i][0]), static_cast<int16_t>(kPauseRows[i][1]),
                                    from >= 0 ? titles[from] : kHackWorldTitle };
        pausemenu_world_row_set(i, &row);
    }
}

// Pieces 1 to 100 all count, whatever world they come from. The cap acts on the sum: 7 held gives
// 7, 14 held gives 10.
int32_t CollectedPiecesCapped() {
    int32_t count = 0;
    for (int32_t piece = 1; piece <= 100; piece++) {
        count += puzzlepiece_is_collected(piece) ? 1 : 0;
    }
    return count < kPieceCap ? count : kPieceCap;
}

// The result is the yes or no handed back to the game, and the extra arguments carry values in and
// out. Cases that only change an argument, such as the font and the pending map, leave the result
// as it came.
void OnBehaviour(void* event) {
    auto* args = static_cast<VanillaBehaviorArgs*>(event);
    switch (args->behaviourId) {
        case kHookHint:
            *args->result = false;
            break;
        // This assigns the answer in both directions: the pair 11 and 10 gets true, and every
        // other pair gets false whatever the result was before.
        case kHookWorldReset:
            *args->result = PortEnhancements_ExtraInt(args, 0) == 11 && PortEnhancements_ExtraInt(args, 1) == 10;
            break;
        // Level 10 is given the capped count and each other level 0. The value goes out through
        // the second extra argument, and false goes with it.
        case kHookPuzzleCount:
            Write(Pointer(args, 1), PortEnhancements_ExtraInt(args, 0) == kHackLevel ? CollectedPiecesCapped() : 0);
            *args->result = false;
            break;
        case kHookWorldIndex:
            Write(Pointer(args, 1), kHackWorldPage);
            *args->result = false;
            break;
        // A step answers with the same page 8 as the index question above, so it cannot leave this
        // hack's page. The pointer is the first extra argument here, but the second one there.
        case kHookStepWorld:
            Write(Pointer(args, 0), kHackWorldPage);
            *args->result = false;
            break;
        case kHookArrows:
            *args->result = false;
            break;
        case kHookPauseFont:
            Write(Pointer(args, 0), kPauseFontAsset);
            break;
        // Only 117 is replaced, by 1, and the second value becomes 2 along with it. For other maps
        // neither value is touched.
        case kHookPendingMap: {
            int32_t* map = Pointer(args, 0);
            if (map != nullptr && *map == 117) {
                *map = 1;
                Write(Pointer(args, 1), 2);
            }
            break;
        }
        // The map change is requested here with the game's own two values, so false is answered
        // afterwards.
        case kHookRespawn:
            gameloop_map_change_request(PortEnhancements_ExtraInt(args, 0), PortEnhancements_ExtraInt(args, 1), 1);
            *args->result = false;
            break;
        // The answer is false even when no actor was passed; only the move to -420 and state 4 are
        // skipped.
        case kHookDoorOpen:
            if (auto* actor = static_cast<ActorRecord*>(PortEnhancements_ExtraPointer(args, 0))) {
                actor->position.y = kDoorDownY;
                actor_state_play(actor, kDoorState);
            }
            *args->result = false;
            break;
        default:
            // Only ids without a case of their own get this far. A denied id that is given a case
            // above must set its answer there.
            for (const int32_t denied : kDenied) {
                if (args->behaviourId == denied) {
                    *args->result = false;
                }
            }
            break;
    }
}

void OnFrame(void*) {
    Blackbrine_SpinTranslucentVertices();
}

// The turning actor turns 12 degrees with each of its updates.
void OnActorTick(void* event) {
    ActorRecord* actor = static_cast<ActorEventArgs*>(event)->actor;
    if (actor != nullptr && actor_id_of(actor) == kTurningActor) {
        // The wrap keeps the yaw within one turn, which takes 30 updates.
        actor->yaw = math_angle_wrap_360(actor->yaw + kTurnPerUpdate);
    }
}

} // namespace

// Control has three stages: drop everything when the model is not there, take the vertices once
// when it is new, then write the turned positions each frame.
void Blackbrine_SpinTranslucentVertices(void) {
    void* model = GameServices_Get()->currentMap() == kSpinMap ? mapmodel_get(kTranslucentLayer) : nullptr;
    if (model == nullptr) {
        sIsland.model = nullptr;
        sIsland.vertices.clear();
        return;
    }
    // The offsets are taken only when the model's address changes. Taking them again on a model
    // already turned would make the turned place the new rest. Clearing the pointer off map 27
    // makes the next visit take them afresh.
    if (model != sIsland.model) {
        sIsland.model = model;
        sIsland.vertices.clear();
        auto* list = static_cast<QZVertexList*>(model_vertex_block_get(model));
        // The last index used is 454, hence at least 455 vertices. A smaller model is still
        // remembered, with an empty list, so the check is not repeated each frame and nothing is
        // moved.
        if (list != nullptr && list->vertexCount >= kFirstSpun + kSpunCount) {
            auto* vertices = reinterpret_cast<QZVertex*>(list + 1);
            for (int32_t i = kFirstSpun; i < kFirstSpun + kSpunCount; i++) {
                sIsland.vertices.push_back({ &vertices[i], vertices[i].x - kCentreX, vertices[i].z - kCentreZ });
            }
        }
    }
    sIsland.angle = math_angle_wrap_360(sIsland.angle + kDegreesPerFrame);
    const float c = std::cos(sIsland.angle * kRadiansPerDegree);
    const float s = std::sin(sIsland.angle * kRadiansPerDegree);
    for (const SpunVertex& spun : sIsland.vertices) {
        // Both coordinates come from the stored offsets, so the order of the two writes does not
        // matter. At 90 degrees the cosine is 0 and the sine 1: an offset of (100, 0) lands at
        // (3563, 8851).
        spun.vertex->x = c * spun.dx + kCentreX - s * spun.dz;
        spun.vertex->z = s * spun.dx + kCentreZ + c * spun.dz;
    }
}

// Unlike leaving the map, this also sets the angle back to 0. The model's vertices are not moved
// back.
void Blackbrine_Forget(void) {
    sIsland = Island {};
}

void Blackbrine_Register(void) {
    RewritePauseRows();
    // Without a row 3 the tint table is left as it is and the registration goes on.
    if (CameraFogTint* row = camera_fog_tint_row(kTintCutRow)) {
        *row = kTintEnd;
    }
    HackListen_On(&sTickListener, PortEventIds::OnActorTick, OnActorTick, HACK_LISTENER_PRIORITY);
    HackListen_On(&sFrameListener, PortEventIds::GameFrameUpdate, OnFrame, HACK_LISTENER_PRIORITY);
    HackShared_SetTransitionOverrides(kTransitions, 2);
    HackShared_EnableFileSelectExits();
    HackShared_SetVetoedDialogs(kVetoed, static_cast<int32_t>(std::size(kVetoed)));
    HackShared_SetHintsShownOnLoad(kHints, static_cast<int32_t>(std::size(kHints)));
    CutsceneSkips_RequestRefresh();
    HackListen_On(&sBehaviourListener, PortEventIds::VanillaBehavior, OnBehaviour, HACK_LISTENER_PRIORITY);
    NoteDoorNumbers_Refresh();
}
