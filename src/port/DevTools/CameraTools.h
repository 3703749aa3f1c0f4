#pragma once
// Corrections of the rotations the game authors for its fixed cameras. Listeners on
// "CameraRotationAuthored" record the newest such camera and add the offsets entered
// for it (by source and id); "OnMapLoad" forgets both, so offsets last one visit of a
// map. The listeners run on the game thread; the gameplay tools' camera tab reads and
// edits the record and the offsets on the main thread while it holds CameraTools_Lock.
#include "core1/vec3.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// The camera kinds that author rotations.
enum CameraSource : int32_t {
    CAMERA_TYPE_1_UNKNOWN = 1, // a cutscene trigger's camera
    CAMERA_TYPE_3_STATIC = 3,  // a static camera node
};

// The newest camera that took an authored rotation.
struct LiveCameraCapture {
    bool hasAuthored = false;
    int32_t source = CAMERA_TYPE_3_STATIC;
    int32_t id = -1;
    Vec3f position = { 0.0f, 0.0f, 0.0f };
    // As the raiser authored it.
    Vec3f authoredRotation = { 0.0f, 0.0f, 0.0f };
    // As it reached the adjustment (after other listeners' changes).
    Vec3f baseRotation = { 0.0f, 0.0f, 0.0f };
    // As the adjustment, or a nudge in the camera tab, left it.
    Vec3f appliedRotation = { 0.0f, 0.0f, 0.0f };
};

// Which camera an offset belongs to: ordered by source, then id.
struct CameraAdjustKey {
    int32_t source;
    int32_t id;

    auto operator<=>(const CameraAdjustKey&) const = default;
};

// Offsets (pitch, yaw, roll) in degrees added to the camera's rotation.
struct CameraAdjust {
    Vec3f adjust = { 0.0f, 0.0f, 0.0f };
};

using CameraAdjustments = std::map<CameraAdjustKey, CameraAdjust>;

// The process-wide record and offsets; read and change them only under the lock.
LiveCameraCapture& CameraTools_LiveCapture();
CameraAdjustments& CameraTools_Adjustments();
std::unique_lock<std::mutex> CameraTools_Lock();

// Listener of "CameraRotationAuthored" at priority 0: records the camera.
void CameraTools_CaptureAuthoredRotation(void* event);
// Listener of "CameraRotationAuthored" at priority 2: adds the camera's offsets, if
// any, wrapping every component into [0, 360).
void CameraTools_ApplyRotationAdjust(void* event);
// Listener of "OnMapLoad" at priority 1: forgets the record and every offset.
void CameraTools_OnMapLoad(void* event);
// Registers the three listeners (an init function under "*"); a later run replaces
// the registrations of the run before, so no listener is heard twice.
void CameraTools_RegisterHooks();

// A camera setup of the current map; the position and rotation of pivot, static and
// zoom setups (hasTransform), none for the other kinds.
struct CameraNodeInfo {
    int32_t kind = 0;
    bool hasTransform = false;
    Vec3f position = { 0.0f, 0.0f, 0.0f };
    Vec3f rotation = { 0.0f, 0.0f, 0.0f };
};

// False when the slot holds no setup on this map. Reads the game's setups.
bool GetCameraNodeInfo(int32_t slot, CameraNodeInfo* out);
const char* CameraTools_KindName(int32_t kind);
const char* CameraTools_ModeName(int32_t mode);

// What the camera tab shows of a capture: the applied rotation less the authored one
// (each component the short way round, in [-180, 180]) and the same deltas as they
// would be authored for a 4:3 picture seen widened (divided by the field-of-view
// scales, when above 0).
struct CameraToolsDerived {
    Vec3f delta;
    Vec3f widescreen;
    float pitchScale;
    float yawScale;
};

CameraToolsDerived CameraTools_Derive(const LiveCameraCapture& capture, float pitchScale, float yawScale);
// The correction as a one-line table entry in source form (at most 319 characters).
std::string CameraTools_EntryLine(const LiveCameraCapture& capture, const CameraToolsDerived& derived, int32_t map);
// Writes the current map's camera nodes to the log at debug level; also answers the
// lines.
std::vector<std::string> CameraTools_DumpNodes();
// The gameplay tools' "Cameras" tab. Main thread; a nudge moved on it re-applies the
// camera's rotation at once, as a game-thread task.
void DrawCameraTools();
