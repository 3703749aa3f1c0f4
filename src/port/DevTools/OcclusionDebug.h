#pragma once
// The occlusion debugger's recorder: while "gDeveloperTools.OcclusionDebug.Active" is
// on, every cull command the game evaluates ("OnGeoCull") is kept by model part and
// byte offset with its parameters and the game's own decision, and the commands in the
// force-draw set (or all of them) are kept drawn. A map change empties the list and
// the set on the next game frame. The listeners run on the game thread, the window on
// the main thread; every operation here takes the recorder's lock itself.
#include <array>
#include <compare>
#include <cstdint>
#include <string>
#include <vector>

// Which model a command belongs to.
enum OcclusionPart : int32_t {
    OCCLUSION_PART_OPA = 0, // the current map's opaque model
    OCCLUSION_PART_XLU = 1, // the current map's translucent model
    OCCLUSION_PART_OTHER = 2,
};

// A cull command: its model part, then its byte offset in the model's geometry layout.
struct OcclusionCullKey {
    int32_t part;
    int32_t offset;

    auto operator<=>(const OcclusionCullKey&) const = default;
};

inline constexpr int32_t kOcclusionMaxAreas = 12;

// The last evaluation of a command.
struct OcclusionCullRecord {
    int32_t type = 0;      // 0 map volumes, 1 distance range, 2 sphere
    int32_t areaCount = 0; // 0..12
    std::array<uint8_t, kOcclusionMaxAreas> areas {};
    int32_t argument1 = 0;    // volume flags, or the minimum distance
    int32_t argument2 = 0;    // the maximum distance
    int32_t gameDecision = 0; // non-zero: the game draws it
    bool seenThisFrame = false;
};

struct OcclusionCullRow {
    OcclusionCullKey key;
    OcclusionCullRecord record;
    bool forced;
};

// A copy of the recorder taken under its lock, rows in key order.
struct OcclusionSnapshot {
    bool forceAll = false;
    int32_t mapId = -1;
    std::vector<OcclusionCullRow> rows;
};

// Init function (under the variable and "*"): sets or clears the debugger's cull
// override bit and (re-)registers both listeners while the variable is on.
void OcclusionDebug_Init();
// "OnGeoCull" listener: records the command and keeps it drawn when it is forced.
void OcclusionDebug_OnGeoCull(void* event);
// "GameFrameUpdate" listener: empties the list and the set when the map changed, then
// marks every command unseen.
void OcclusionDebug_OnFrame(void* event);

OcclusionSnapshot OcclusionDebug_Snapshot();
void OcclusionDebug_SetForceAll(bool on);
void OcclusionDebug_SetForced(OcclusionCullKey key, bool forced);
// Empties the list and forgets the map, so the next frame also empties the set.
void OcclusionDebug_ClearList();
void OcclusionDebug_ClearForceDraw();
// "[OcclusionDebug] map 0x…: OPA {…} XLU {…}" for the force-draw set; also logged.
std::string OcclusionDebug_DumpForceDrawSet();

// Texts of the window's columns.
const char* OcclusionDebug_PartName(int32_t part);
const char* OcclusionDebug_TypeName(int32_t type);
std::string OcclusionDebug_Detail(const OcclusionCullRecord& record);
