// The camera and actor patches for wide pictures: the widescreen factor, the wider
// frustum and cube range, the corrections of authored camera rotations (re-applied
// when the window's shape changes), 4:3 for cutscene maps on request, the screen-shake
// switch, the held cutscene actors and the widened translucent map model.
#include "port/Patches/CameraPatches.h"

#include "port/EngineHelpers.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Enhancements/GameServices.h"
#include "port/Enhancements/PortFeature.h"
#include "port/InitRegistry.h"

#include "core1/math_trig.h"
#include "core2/actor/actor_record.h"
#include "core1/vec3.h"
#include "core1/viewport.h"
#include "core2/gc/section.h"
#include "core2/nc/camera.h"
#include "core2/nc/camera_static.h"
#include "core2/state/frametime.h"
#include "core2/state/gameloop.h"

#include "libquillon/bridge/consolevariablebridge.h"
#include "libquillon/bridge/eventbridge.h"
#include "libquillon/bridge/windowbridge.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

constexpr float kPi = 3.14159265358979f;
// The picture shape at which CameraPatches_GetFovScale answers 0; kWideAspect is the shape at
// which it answers 1.
constexpr float kGameAspect = 292.0f / 216.0f;
constexpr float kWideAspect = 1.7777778f;
constexpr float kFourThirds = 1.3333334f;
constexpr float kDefaultFov = 40.0f;
// The game's own half-angle tangents and the side-plane constants of its frustum.
constexpr float kGameHorizontalTan = 0.5062728f;
// The tangent of 20 degrees, half of kDefaultFov.
constexpr float kGameVerticalTan = 0.3639702f;
constexpr float kHorizontalConstant = 45.168514f;
constexpr float kVerticalConstant = 34.20201f;
// Three degrees in radians, added to both half angles so that the frustum reaches a little past
// the picture's edges.
constexpr float kMargin = 3.0f * kPi / 180.0f;
// Stays below 90 degrees, where the tangent that WidenFrustum divides by would run to infinity and
// then turn negative.
constexpr float kMaxHalfAngle = 88.0f * kPi / 180.0f;
constexpr float kAspectSlack = 0.0005f;
constexpr int32_t kCameraStatic = 3;
constexpr int32_t kCutsceneLevel = 13;
// A cutscene map is forced to 4:3 when its aspect exceeds this.
constexpr float kCutsceneAspectLimit = 1.3433334f;

constexpr const char* kWidescreenKey = "gEnhancements.Fix.WidescreenCamera";
constexpr const char* kCutsceneAspectKey = "gEnhancements.Graphics.CutsceneAspect";
constexpr const char* kShakeKey = "gSettings.A11yDisableScreenShake";
constexpr const char* kSourceFile = "CameraPatches";
constexpr int32_t kReapplyLine = 188;

enum : int32_t {
    kBehaviourProbeAspect = 4,
    kBehaviourShakeEye = 6,
};

float Radians(float degrees) {
    return degrees * kPi / 180.0f;
}

// Listeners for different behaviours share the VanillaBehavior event, so each has to check the id
// before it touches the result. Null means the question is about something else.
VanillaBehaviorArgs* AskedAbout(void* event, int32_t id) {
    auto* args = static_cast<VanillaBehaviorArgs*>(event);
    return args->behaviourId == id ? args : nullptr;
}

// The id is a template argument because a listener receives nothing but the event; each instance
// is a separate function that can be registered by itself.
template <int32_t Id> void AnswerFalse(void* event) {
    if (VanillaBehaviorArgs* args = AskedAbout(event, Id)) {
        *args->result = false;
    }
}

// --- Frustum and cube range ---

float sHorizontalHalfAngle = 0.0f;

// Works out the half angles the picture really covers and turns them into side-plane values; a
// larger angle gives a smaller value. The horizontal angle is kept for FullCubeRange.
void WidenFrustum(void* event) {
    auto* args = static_cast<ViewportFrustumUpdateArgs*>(event);
    if (GameServices_Get()->gameMode() != GAME_MODE_PLAY || args->horizontal == nullptr || args->vertical == nullptr) {
        return;
    }
    float fov = viewport_fov_get();
    fov = fov > 0.0f ? fov : kDefaultFov;
    const float v = Radians(fov / 2.0f);
    // At a field of view of 40 and an aspect of 16:9, the angle is about 33.3 degrees plus the
    // margin, 36.3 in all. The horizontal value then drops from the game's 89.2 to about 61.6.
    const float wide = std::atan(std::tan(v) * (kGameAspect / kFourThirds) * GameEngine_GetAspectRatio()) + kMargin;
    // The lower bound is the game's own angle, so a narrow window never culls more than the game
    // did.
    const float h = std::min(std::max(std::atan(kGameHorizontalTan), wide), kMaxHalfAngle);
    sHorizontalHalfAngle = h;
    *args->horizontal = kHorizontalConstant / std::tan(h);
    // The vertical angle does not depend on the aspect. A field of view of 40 gives 23 degrees,
    // and so a value of about 80.6 where the game has 94.
    const float w = std::min(std::max(std::atan(kGameVerticalTan), v + kMargin), kMaxHalfAngle);
    *args->vertical = kVerticalConstant / std::tan(w);
}

// Opens the range to the whole grid once the view is wider than 90 degrees from side to side. At a
// field of view of 40 that takes an aspect above about 2.44. Until WidenFrustum has run, the
// stored angle is 0 and the range is left alone.
void FullCubeRange(void* event) {
    auto* args = static_cast<CubeDrawRangeArgs*>(event);
    if (GameServices_Get()->gameMode() != GAME_MODE_PLAY || sHorizontalHalfAngle <= kPi / 4.0f ||
        args->gridSize == nullptr || args->minCube == nullptr || args->maxCube == nullptr) {
        return;
    }
    // Axis 1 keeps the range it came with. The upper bound is inclusive, hence the size minus one.
    for (const int32_t axis : { 0, 2 }) {
        args->minCube[axis] = 0;
        args->maxCube[axis] = args->gridSize[axis] - 1;
    }
}

ListenerID sProbeAspect = LISTENER_ID_NONE;
ListenerID sFrustum = LISTENER_ID_NONE;
ListenerID sCubeRange = LISTENER_ID_NONE;
// These three listeners depend on no setting, so they are switched on unconditionally and the
// registration names no key.
void CameraPatches_Init() {
    PortFeature_Switch(&sProbeAspect, PortEventIds::VanillaBehavior, AnswerFalse<kBehaviourProbeAspect>,
                       EVENT_PRIORITY_NORMAL, true, __FILE__, __LINE__);
    PortFeature_Switch(&sFrustum, PortEventIds::ViewportFrustumUpdate, WidenFrustum, EVENT_PRIORITY_NORMAL, true,
                       __FILE__, __LINE__);
    PortFeature_Switch(&sCubeRange, PortEventIds::CubeDrawRange, FullCubeRange, EVENT_PRIORITY_NORMAL, true, __FILE__,
                       __LINE__);
}
RegisterInitFunc sCameraPatchesInit(CameraPatches_Init, {});

// --- Authored camera rotations ---

struct RotationCorrection {
    int32_t map;
    // Compared with the event's source; a value of 3 is the static camera that
    // ReapplyOnAspectChange handles.
    int32_t kind;
    // -1: any id.
    int32_t id;
    // When set, position and rotation below must match too, which singles out one shot where map,
    // kind and id do not.
    bool checksPose;
    Vec3f position;
    Vec3f rotation;
    // Pitch is scaled by the factor's square root, yaw by the factor.
    float pitch;
    // Both offsets are in degrees and apply in full at a field-of-view scale of 1.
    float yaw;
};

// CorrectRotation stops at the first row that matches, so a specific row has to stand before a
// more general one.
constexpr RotationCorrection kCorrections[] = {
    { 30, 1, -1, true, { 464.32f, 382.75f, 258.68f }, { 0.0f, 83.0f, 0.0f }, 0.0f, -5.0f },
    { 2, 3, 22, false, {}, {}, 5.9f, -6.0f },
    { 2, 3, 23, false, {}, {}, 0.0f, -6.0f },
};

// The signed difference by the shorter way round, from -180 to 180. For 359 and 1 the remainder is
// 358, which becomes -2.
float AngleDifference(float a, float b) {
    float d = std::fmod(a - b, 360.0f);
    if (d > 180.0f) {
        d -= 360.0f;
    } else if (d < -180.0f) {
        d += 360.0f;
    }
    return d;
}

// Allows 2 units on each axis and 1 degree on each angle. A missing position fails a row that
// checks the pose, since there is nothing to compare.
bool PoseMatches(const RotationCorrection& row, const Vec3f* position, const Vec3f& rotation) {
    if (!row.checksPose) {
        return true;
    }
    if (position == nullptr || std::fabs(position->x - row.position.x) > 2.0f ||
        std::fabs(position->y - row.position.y) > 2.0f || std::fabs(position->z - row.position.z) > 2.0f) {
        return false;
    }
    // Going through AngleDifference lets 359.5 match an authored 0, which a plain subtraction
    // would reject.
    return std::fabs(AngleDifference(rotation.x, row.rotation.x)) <= 1.0f &&
           std::fabs(AngleDifference(rotation.y, row.rotation.y)) <= 1.0f &&
           std::fabs(AngleDifference(rotation.z, row.rotation.z)) <= 1.0f;
}

void CorrectRotation(void* event) {
    auto* args = static_cast<CameraRotationAuthoredArgs*>(event);
    const float f = CameraPatches_GetFovScale();
    // At a scale of 0 the picture is no wider than the game's own, and the authored rotation stays
    // untouched, not even wrapped.
    if (f <= 0.0f || args->rotation == nullptr) {
        return;
    }
    const int32_t map = GameServices_Get()->currentMap();
    for (const RotationCorrection& row : kCorrections) {
        if (row.map != map || row.kind != args->source || (row.id != -1 && row.id != args->id) ||
            !PoseMatches(row, args->position, *args->rotation)) {
            continue;
        }
        Vec3f& rotation = *args->rotation;
        // For the row with id 22, a scale of 1 adds 5.9 to the pitch and -6 to the yaw. A scale of
        // 0.25 adds 2.95 and -1.5, because the root makes pitch respond sooner in narrow pictures.
        rotation.x = math_angle_wrap_360(rotation.x + row.pitch * std::sqrt(f));
        rotation.y = math_angle_wrap_360(rotation.y + row.yaw * f);
        rotation.z = math_angle_wrap_360(rotation.z);
        return;
    }
}

// The latest authored camera of any kind. Map and kind are stored with it so that
// ReapplyOnAspectChange can tell whether it still applies.
struct AuthoredCamera {
    bool recorded = false;
    int32_t map = 0;
    int32_t kind = 0;
    int32_t id = 0;
    Vec3f position {};
    Vec3f rotation {};
};
AuthoredCamera sAuthored;
// Starts at 0, which no real aspect comes close to, so the first frame counts as a change.
float sLastAspect = 0.0f;

// Listens to the same event as CorrectRotation but at another priority. The order matters: a
// rotation stored after its correction would be corrected a second time when the aspect changes.
void RecordAuthored(void* event) {
    const auto* args = static_cast<const CameraRotationAuthoredArgs*>(event);
    if (args->rotation == nullptr) {
        return;
    }
    sAuthored.recorded = true;
    sAuthored.map = GameServices_Get()->currentMap();
    sAuthored.kind = args->source;
    sAuthored.id = args->id;
    // Copied by value because the event's pointers may not outlive the call. A missing position is
    // stored as the origin.
    sAuthored.position = args->position != nullptr ? *args->position : Vec3f { 0.0f, 0.0f, 0.0f };
    sAuthored.rotation = *args->rotation;
}

// A static camera set up before the window changed shape is corrected again.
void ReapplyOnAspectChange(void*) {
    const float aspect = GameEngine_GetAspectRatio();
    if (std::fabs(aspect - sLastAspect) < kAspectSlack) {
        return;
    }
    // Taken over before the checks below, so a change seen under another camera is not replayed
    // later; a camera authored after it is corrected with the new aspect anyway.
    sLastAspect = aspect;
    if (!sAuthored.recorded || sAuthored.kind != kCameraStatic || sAuthored.map != GameServices_Get()->currentMap() ||
        camera_get_mode() != kCameraStatic) {
        return;
    }
    // CorrectRotation writes through the event's pointer, so it gets a copy and not the stored
    // rotation.
    Vec3f rotation = sAuthored.rotation;
    CameraRotationAuthoredArgs args = { false, sAuthored.kind, sAuthored.id, &sAuthored.position, &rotation };
    EventSystemCallEvent(PortEventIds::CameraRotationAuthored, &args, kSourceFile, kReapplyLine, "CameraPatches:188");
    Vec3f position;
    // The position comes from the live camera and not from the record, so that setting the camera
    // changes its rotation alone.
    camera_static_position_get(&position);
    camera_static_set(&position, &rotation);
}

ListenerID sCorrect = LISTENER_ID_NONE;
ListenerID sRecord = LISTENER_ID_NONE;
ListenerID sReapply = LISTENER_ID_NONE;
// The fix is on when the setting is absent. One switch governs correction, recording and
// re-applying, since the last depends on the other two.
void WidescreenCamera_Init() {
    const bool on = CVarGetInteger(kWidescreenKey, 1) != 0;
    PortFeature_Switch(&sCorrect, PortEventIds::CameraRotationAuthored, CorrectRotation, EVENT_PRIORITY_NORMAL, on,
                       __FILE__, __LINE__);
    PortFeature_Switch(&sRecord, PortEventIds::CameraRotationAuthored, RecordAuthored, EVENT_PRIORITY_LOW, on,
                       __FILE__, __LINE__);
    PortFeature_Switch(&sReapply, PortEventIds::GameFrameUpdate, ReapplyOnAspectChange, EVENT_PRIORITY_NORMAL, on,
                       __FILE__, __LINE__);
}
RegisterInitFunc sWidescreenCameraInit(WidescreenCamera_Init, { kWidescreenKey });

// --- 4:3 for cutscene maps ---

constexpr const char* kEnabled = "gSettings.AdvancedResolution.Enabled";
constexpr const char* kCombo = "gSettings.AdvancedResolution.UIComboItem.AspectRatio";
constexpr const char* kAspectX = "gSettings.AdvancedResolution.AspectRatioX";
constexpr const char* kAspectY = "gSettings.AdvancedResolution.AspectRatioY";
constexpr const char* kBackupEnabled = "gEnhancements.Graphics.CutsceneAspectBackup.Enabled";
constexpr const char* kBackupCombo = "gEnhancements.Graphics.CutsceneAspectBackup.Combo";
constexpr const char* kBackupX = "gEnhancements.Graphics.CutsceneAspectBackup.X";
constexpr const char* kBackupY = "gEnhancements.Graphics.CutsceneAspectBackup.Y";
constexpr const char* kBackupActive = "gEnhancements.Graphics.CutsceneAspectBackup.Active";

// True while the 4:3 override is in force. It guards the backup: going from one cutscene map to
// the next must not save the forced 4:3 over the user's own ratio.
bool sCutsceneAspectForced = false;

// Copies the backup over the live settings. The backup values themselves remain; clearing the
// active flag is what marks them as spent.
void RestoreResolution() {
    CVarSetInteger(kEnabled, CVarGetInteger(kBackupEnabled, 0));
    CVarSetInteger(kCombo, CVarGetInteger(kBackupCombo, 3));
    CVarSetFloat(kAspectX, CVarGetFloat(kBackupX, 16.0f));
    CVarSetFloat(kAspectY, CVarGetFloat(kBackupY, 9.0f));
    CVarClear(kBackupActive);
    sCutsceneAspectForced = false;
}

float WindowAspect() {
    const uint32_t height = WindowGetHeight();
    // A window without height would mean a division by zero, so the engine's ratio stands in for
    // it.
    return height == 0 ? GameEngine_GetAspectRatio()
                       : static_cast<float>(WindowGetWidth()) / static_cast<float>(height);
}

// Acts on changes between cutscene and other maps: the first cutscene map saves the settings and
// forces 4:3, and the first other map puts them back.
void CutsceneAspect(void* event) {
    const auto* args = static_cast<const MapLoadArgs*>(event);
    const bool cutscene = map_level_of(args->map) == kCutsceneLevel;
    if (cutscene && !sCutsceneAspectForced) {
        const int32_t enabled = CVarGetInteger(kEnabled, 0);
        const float x = CVarGetFloat(kAspectX, 0.0f);
        const float y = CVarGetFloat(kAspectY, 0.0f);
        // A configured ratio of 16:9 is 1.78 and gets forced, while 4:3 stays below the limit and
        // is left alone. The test for y also guards the division. The window's own shape counts
        // only while the advanced resolution is off.
        if ((y > 0.0f && x / y > kCutsceneAspectLimit) || (enabled == 0 && WindowAspect() > kCutsceneAspectLimit)) {
            CVarSetInteger(kBackupEnabled, enabled);
            CVarSetInteger(kBackupCombo, CVarGetInteger(kCombo, 3));
            // Read again with other fallbacks: above, 0 means that no ratio is set, while here an
            // unset ratio is saved as 16:9, so restoring writes usable numbers.
            CVarSetFloat(kBackupX, CVarGetFloat(kAspectX, 16.0f));
            CVarSetFloat(kBackupY, CVarGetFloat(kAspectY, 9.0f));
            CVarSetInteger(kBackupActive, 1);
            CVarSetInteger(kEnabled, 1);
            CVarSetInteger(kCombo, 2);
            CVarSetFloat(kAspectX, 4.0f);
            CVarSetFloat(kAspectY, 3.0f);
            sCutsceneAspectForced = true;
        }
    } else if (!cutscene && sCutsceneAspectForced) {
        RestoreResolution();
    }
}

ListenerID sCutsceneAspect = LISTENER_ID_NONE;
void CutsceneAspect_Init() {
    // A set flag means that the 4:3 override still stands in the settings. It is undone here
    // because, with the option off, no map load would restore it.
    if (CVarGetInteger(kBackupActive, 0) != 0) {
        RestoreResolution();
    }
    PortFeature_Switch(&sCutsceneAspect, PortEventIds::OnMapLoad, CutsceneAspect, EVENT_PRIORITY_NORMAL,
                       CVarGetInteger(kCutsceneAspectKey, 0) != 0, __FILE__, __LINE__);
}
RegisterInitFunc sCutsceneAspectInit(CutsceneAspect_Init, { kCutsceneAspectKey });

// --- Screen shake ---

ListenerID sShake = LISTENER_ID_NONE;
// The setting turns shaking off, so the listener that answers false is active when the setting is
// not 0.
void ScreenShakeSwitch_Init() {
    PortFeature_Switch(&sShake, PortEventIds::VanillaBehavior, AnswerFalse<kBehaviourShakeEye>, EVENT_PRIORITY_NORMAL,
                       CVarGetInteger(kShakeKey, 0) != 0, __FILE__, __LINE__);
}
RegisterInitFunc sScreenShakeInit(ScreenShakeSwitch_Init, { kShakeKey });

// --- Cutscene actors and the translucent map model ---

// Three cutscene actors stay hidden until they first move (and a moment after), so
// their edges never show at the sides of a wide picture; one translucent map model is
// widened with the picture.
constexpr int32_t kBehaviourCutsceneActorDraw = 3;

// A row matches on map and actor id together, so the same actor is drawn normally on other maps.
struct HeldActor {
    int32_t map;
    int32_t actorId;
    float hold;
};
constexpr HeldActor kHeldActors[] = {
    { 31, 1005, 0.0f },
    { 30, 851, 0.2f },
    { 30, 852, 0.7f },
    { 30, 873, 0.2f },
};

struct XluScale {
    int32_t map;
    float factor;
};
constexpr XluScale kXluScales[] = { { 31, 1.1f } };

// Per-actor progress: first the wait for a move, then the countdown. moved stays set, so an actor
// that returns to its first position is not hidden again.
struct ActorHold {
    Vec3f firstSeen;
    float time = 0.0f;
    bool moved = false;
};
// The marker addresses in here are valid for one map at most, which is why ClearHolds runs on each
// map load.
std::map<const ActorMarker*, ActorHold>& sHolds = *new std::map<const ActorMarker*, ActorHold>;

const HeldActor* HeldRow(int32_t map, int32_t actorId) {
    for (const HeldActor& row : kHeldActors) {
        if (row.map == map && row.actorId == actorId) {
            return &row;
        }
    }
    return nullptr;
}

// Runs on each draw question and writes the result only to hide. Both the first position and the
// time are tied to the actor's marker, so actors sharing an id are held separately.
void HoldCutsceneActor(void* event) {
    auto* args = static_cast<VanillaBehaviorArgs*>(event);
    if (args->behaviourId != kBehaviourCutsceneActorDraw) {
        return;
    }
    auto* actor = static_cast<ActorRecord*>(PortEnhancements_ExtraPointer(args, 0));
    if (actor == nullptr) {
        return;
    }
    const HeldActor* row = HeldRow(GameServices_Get()->currentMap(), actor_id_of(actor));
    if (row == nullptr) {
        return;
    }
    const auto [entry, added] = sHolds.try_emplace(actor->marker, ActorHold { actor->position });
    ActorHold& hold = entry->second;
    if (!hold.moved) {
        // The first draw compares the position with itself, so a listed actor is always hidden at
        // least once.
        if (vec3f_distance_sq(&actor->position, &hold.firstSeen) <= 1.0f) {
            *args->result = false;
            return;
        }
        hold.moved = true;
    }
    // A hold of 0.7 with a delta of 0.2 hides four draws from the move on, as the time passes 0.2,
    // 0.4, 0.6 and 0.8. If the switch above is off, nothing is timed.
    if (hold.time < row->hold) {
        hold.time += frametime_delta();
        *args->result = false;
    }
}

void ClearHolds(void*) {
    sHolds.clear();
}

ListenerID sHold = LISTENER_ID_NONE;
ListenerID sMapLoad = LISTENER_ID_NONE;
void ActorWidescreenFix_Init() {
    const bool on = CVarGetInteger(kWidescreenKey, 1) != 0;
    PortFeature_Switch(&sHold, PortEventIds::VanillaBehavior, HoldCutsceneActor, EVENT_PRIORITY_NORMAL, on, __FILE__,
                       __LINE__);
    // Switched together with the hold, because the records are of use only while it runs.
    PortFeature_Switch(&sMapLoad, PortEventIds::OnMapLoad, ClearHolds, EVENT_PRIORITY_NORMAL, on, __FILE__, __LINE__);
}
RegisterInitFunc sActorWidescreenInit(ActorWidescreenFix_Init, { kWidescreenKey });

void ScaleXluModel(void* event) {
    auto* args = static_cast<MapModelXluScaleArgs*>(event);
    const float f = CameraPatches_GetFovScale();
    if (f <= 0.0f || args->scale == nullptr) {
        return;
    }
    for (const XluScale& row : kXluScales) {
        // Scales what is already there, so changes by other listeners are kept. At a field-of-view
        // scale of 2.1 the factor of 1.1 becomes 1.21.
        if (row.map == args->map) {
            *args->scale *= (row.factor - 1.0f) * f + 1.0f;
            return;
        }
    }
}

ListenerID sXluScale = LISTENER_ID_NONE;
void XluScaleFix_Init() {
    PortFeature_Switch(&sXluScale, PortEventIds::MapModelXluScale, ScaleXluModel, EVENT_PRIORITY_NORMAL,
                       CVarGetInteger(kWidescreenKey, 1) != 0, __FILE__, __LINE__);
}
RegisterInitFunc sXluScaleInit(XluScaleFix_Init, { kWidescreenKey });

} // namespace

float CameraPatches_GetFovScale(void) {
    float fov = viewport_fov_get();
    fov = fov > 0.0f ? fov : kDefaultFov;
    const float t = std::tan(Radians(fov / 2.0f));
    const float game = std::atan(t * kGameAspect);
    const float span = std::atan(t * kWideAspect) - game;
    // The span is positive for a field of view below 180. Beyond that the tangent turns negative,
    // and the answer is 1 instead of a division by a zero or negative span.
    if (span <= 0.0f) {
        return 1.0f;
    }
    const float now = (std::atan(t * GameEngine_GetAspectRatio()) - game) / span;
    // A picture narrower than the game's, such as 4:3, would come out negative. Zero tells the
    // callers here to change nothing.
    return now > 0.0f ? now : 0.0f;
}

// The scale is never negative, so the root is defined. It is the same weight that CorrectRotation
// gives to pitch.
float CameraPatches_GetFovScaleRoot(void) {
    return std::sqrt(CameraPatches_GetFovScale());
}
