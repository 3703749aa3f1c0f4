// The camera tools' tab: the live camera with its nudge sliders and table entry, and
// the current map's camera nodes.
#include "CameraTools.h"

#include "Game.h"
#include "GameShims.h"
#include "Patches/CameraPatches.h"
#include "UI/UIWidgets.h"
#include "core1/math_trig.h"
#include "core1/viewport.h"
#include "core2/map/gsworld.h"
#include "core2/nc/camera.h"
#include "core2/nc/camera_setups.h"
#include "core2/nc/camera_static.h"
#include "corran/window/gui/ImGuiCompat.h"

#include <imgui.h>

#include <array>
#include <cstdarg>
#include <cstdio>

namespace {

// Draws the camera tab and turns the live camera capture into text that can be pasted as a table
// entry. Each frame DrawCameraTools takes the shared lock, derives the rotation deltas, lets the
// sliders edit the stored adjustment, then copies the capture and releases the lock before drawing
// the node table. Slider changes reach the camera through a task posted to the game thread.
// CameraTools_DumpNodes builds the same information as log lines and takes the lock itself, so it
// must be called with the lock free. The table and the dump both read the map's setup slots
// through GetCameraNodeInfo.
constexpr size_t kEntryLineSize = 320;
// The camera_get_mode value that CameraTools_ModeName shows as "Static". It decides which setter a
// nudge uses and whether a node row can be highlighted.
constexpr int32_t kStaticMode = 3;

// Folds an angle difference into -180 to 180 by whole turns, so that two angles on either side of
// 0 give the small turn between them. For example 350 - 10 = 340 becomes -20. Exactly 180 and -180
// are left as they are.
float ShortWay(float degrees) {
    while (degrees > 180.0f) {
        degrees -= 360.0f;
    }
    while (degrees < -180.0f) {
        degrees += 360.0f;
    }
    return degrees;
}

// Two-way choice: every source other than CAMERA_TYPE_1_UNKNOWN reads as a static node, the same
// split that CameraTools_EntryLine makes.
const char* SourceName(int32_t source) {
    return source == CAMERA_TYPE_1_UNKNOWN ? "Cutscene" : "Static node";
}

// Formats into a 512-byte buffer, so longer text is cut off at 511 characters. The format
// attribute makes the compiler check the arguments against the format string. The return builds a
// std::string from the local buffer, so nothing points into it afterwards.
__attribute__((format(printf, 1, 2))) std::string Printf(const char* format, ...) {
    std::array<char, 512> text {};
    va_list args;
    va_start(args, format);
    std::vsnprintf(text.data(), text.size(), format, args);
    va_end(args);
    return text.data();
}

// Exact comparison without a tolerance: a delta too small to show in the printed digits still
// counts as non-zero.
bool AnyNonZero(const Vec3f& v) {
    return v.x != 0.0f || v.y != 0.0f || v.z != 0.0f;
}

// Edits the adjustment stored for the captured camera, keyed by source and id. The caller holds
// the CameraTools lock, since both the adjustments and the capture are changed here.
void DrawNudgeSliders(LiveCameraCapture& capture) {
    const CameraAdjustKey key { capture.source, capture.id };
    CameraAdjustments& adjustments = CameraTools_Adjustments();
    // Looks the entry up with find, not operator[], so that merely showing the sliders adds no
    // empty adjustment to the map. An entry is created only once a slider has moved.
    const auto found = adjustments.find(key);
    Vec3f nudge = found != adjustments.end() ? found->second.adjust : Vec3f { 0.0f, 0.0f, 0.0f };
    bool changed = false;
    ImGui::SetNextItemWidth(240.0f);
    // The |= keeps an earlier slider's change while still drawing the later ones; a
    // short-circuiting || would skip them. In the vector x is pitch, y is yaw and z is roll,
    // although yaw is drawn first.
    changed |= ImGui::SliderFloat("Yaw Nudge", &nudge.y, -45.0f, 45.0f, "%+.1f deg");
    ImGui::SetNextItemWidth(240.0f);
    changed |= ImGui::SliderFloat("Pitch Nudge", &nudge.x, -45.0f, 45.0f, "%+.1f deg");
    ImGui::SetNextItemWidth(240.0f);
    changed |= ImGui::SliderFloat("Roll Nudge", &nudge.z, -45.0f, 45.0f, "%+.1f deg");
    if (!changed) {
        return;
    }
    adjustments[key].adjust = nudge;
    Vec3f& applied = capture.appliedRotation;
    // The nudge is added to the base rotation, not to the last applied one, so dragging a slider
    // does not accumulate. A base of 350 with a nudge of 20 gives 370, wrapped to 10.
    applied.x = math_angle_wrap_360(nudge.x + capture.baseRotation.x);
    applied.y = math_angle_wrap_360(nudge.y + capture.baseRotation.y);
    applied.z = math_angle_wrap_360(nudge.z + capture.baseRotation.z);
    // The camera itself changes on the game thread, between its frames.
    Game_PostToGameThread([rotation = applied] {
        // The mode is read when the task runs, because it may have changed since the slider moved.
        // The rotation was captured by value, so the task needs neither the lock nor the capture.
        if (camera_get_mode() == kStaticMode) {
            Vec3f position {};
            // camera_static_set takes position and rotation together, so the current position is
            // read first and handed back unchanged.
            camera_static_position_get(&position);
            camera_static_set(&position, &rotation);
        } else {
            viewport_rotation_set(&rotation);
        }
    });
}

// Lists the setup slots in use, one per row. It works on the caller's copy of the capture, so it
// runs without the lock.
void DrawNodeTable(int32_t mode, const LiveCameraCapture& capture) {
    constexpr ImGuiTableFlags kFlags = ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingFixedFit | ImGuiTableFlags_ScrollY;
    // The 8 columns are node, type and the six values written by the inner loop. When BeginTable
    // returns false, ImGui requires that EndTable is not called, hence the early return.
    if (!ImGui::BeginTable("CameraNodeTable", 8, kFlags)) {
        return;
    }
    for (const char* name : { "Node", "Type", "X", "Y", "Z", "Pitch", "Yaw", "Roll" }) {
        ImGui::TableSetupColumn(name);
    }
    ImGui::TableHeadersRow();
    int32_t rows = 0;
    for (int32_t slot = 0; slot < camera_setup_count(); slot++) {
        CameraNodeInfo info;
        if (!GetCameraNodeInfo(slot, &info)) {
            continue;
        }
        rows++;
        ImGui::TableNextRow();
        // Highlights the slot that drives the view. All parts are needed: the capture may still
        // describe an earlier camera after the mode has changed, and an id equals a slot number
        // only for static sources.
        const bool inUse = mode == kStaticMode && info.kind == CAMERA_SETUP_STATIC && capture.hasAuthored &&
                           capture.source == CAMERA_TYPE_3_STATIC && capture.id == slot;
        if (inUse) {
            ImGui::TableSetBgColor(ImGuiTableBgTarget_RowBg0, ImGui::GetColorU32(ImGuiCol_TextSelectedBg));
        }
        ImGui::TableNextColumn();
        ImGui::Text("%d / 0x%02X", slot, static_cast<unsigned>(slot));
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(CameraTools_KindName(info.kind));
        const std::array<float, 6> values = { info.position.x, info.position.y, info.position.z,
                                              info.rotation.x, info.rotation.y, info.rotation.z };
        for (const float value : values) {
            ImGui::TableNextColumn();
            // A node without a transform still fills its six cells with dashes, so the next row
            // starts in the right column.
            if (info.hasTransform) {
                ImGui::Text("%.2f", value);
            } else {
                ImGui::TextDisabled("-");
            }
        }
    }
    ImGui::EndTable();
    // Rows are counted instead of testing camera_setup_count, because a map can have slots of
    // which none is in use.
    if (rows == 0) {
        ImGui::TextDisabled("This map has no camera nodes. Use the Live Camera editor above.");
    }
}

} // namespace

// Reads one setup slot into a plain record. False means the slot is not in use, and out is then
// left untouched, so callers must not read it. True with hasTransform unset means the slot is in
// use but has no position and rotation to show.
bool GetCameraNodeInfo(int32_t slot, CameraNodeInfo* out) {
    if (camera_setup_flag(slot) == 0) {
        return false;
    }
    *out = CameraNodeInfo {};
    out->kind = camera_setup_kind(slot);
    // The setup data is read as a flat array of floats. The position is at index 0 to 2 in the
    // three handled kinds, while the start of the rotation depends on the kind.
    const auto* floats = static_cast<const float*>(camera_setup_get(slot));
    // Stays negative for kinds that have no case below, which marks them as having no transform.
    int32_t rotationAt = -1;
    switch (out->kind) {
        case CAMERA_SETUP_PIVOT:
            // A pivot setup has its rotation at floats 7 to 9, a static one at 3 to 5 and a dolly
            // at 9 to 11. A wrong index would show unrelated setup values as angles.
            rotationAt = 7;
            break;
        case CAMERA_SETUP_STATIC:
            rotationAt = 3;
            break;
        case CAMERA_SETUP_DOLLY:
            rotationAt = 9;
            break;
        default:
            break;
    }
    if (rotationAt < 0 || floats == nullptr) {
        return true;
    }
    out->hasTransform = true;
    out->position = { floats[0], floats[1], floats[2] };
    out->rotation = { floats[rotationAt], floats[rotationAt + 1], floats[rotationAt + 2] };
    return true;
}

// The table is indexed by the kind number, so the order of the names matters. The range is checked
// before the index is used: -1 and 5 both give "?".
const char* CameraTools_KindName(int32_t kind) {
    static constexpr std::array<const char*, 5> kNames = { "Unknown", "Pivot", "Static", "Zoom", "Random" };
    return kind >= 0 && kind < static_cast<int32_t>(kNames.size()) ? kNames[static_cast<size_t>(kind)] : "?";
}

// Modes outside 1 to 4 read as "None", including negative ones.
const char* CameraTools_ModeName(int32_t mode) {
    switch (mode) {
        case 1:
            return "Unknown(1)";
        case 2:
            return "Dynamic";
        case 3:
            return "Static";
        case 4:
            return "Random";
        default:
            return "None";
    }
}

// Works out how far the applied rotation is from the authored one, and the same delta with the
// field-of-view scales divided out.
CameraToolsDerived CameraTools_Derive(const LiveCameraCapture& capture, float pitchScale, float yawScale) {
    CameraToolsDerived derived {};
    derived.delta = { ShortWay(capture.appliedRotation.x - capture.authoredRotation.x),
                      ShortWay(capture.appliedRotation.y - capture.authoredRotation.y),
                      ShortWay(capture.appliedRotation.z - capture.authoredRotation.z) };
    derived.pitchScale = pitchScale;
    derived.yawScale = yawScale;
    // A delta of 15 degrees yaw at a scale of 1.5 becomes 10. A scale of zero or less leaves the
    // delta as it is, which avoids dividing by zero. Roll has no scale.
    derived.widescreen = { pitchScale > 0.0f ? derived.delta.x / pitchScale : derived.delta.x,
                           yawScale > 0.0f ? derived.delta.y / yawScale : derived.delta.y, derived.delta.z };
    return derived;
}

// Formats one initializer for the adjustment table. The adjust values are the scaled-down ones,
// not the raw delta, rounded to one decimal.
std::string CameraTools_EntryLine(const LiveCameraCapture& capture, const CameraToolsDerived& derived, int32_t map) {
    std::array<char, kEntryLineSize> line {};
    const Vec3f& wide = derived.widescreen;
    // An entry for this source is written with the position and authored rotation to match on and
    // without an id; the static entry carries just the id. The "ff" in the format is the end of
    // the conversion plus a literal f, so 1.5 prints as 1.50f.
    if (capture.source == CAMERA_TYPE_1_UNKNOWN) {
        std::snprintf(line.data(), line.size(),
                      "{ .map = 0x%X, .source = %s, .matchTransform = true, .position = { %.2ff, %.2ff, %.2ff }, "
                      ".rotation = { %.2ff, %.2ff, %.2ff }, .adjust = { %.1ff, %.1ff, %.1ff } },",
                      static_cast<unsigned>(map), "CAMERA_TYPE_1_UNKNOWN", capture.position.x, capture.position.y,
                      capture.position.z, capture.authoredRotation.x, capture.authoredRotation.y,
                      capture.authoredRotation.z, wide.x, wide.y, wide.z);
    } else {
        std::snprintf(line.data(), line.size(),
                      "{ .map = 0x%X, .source = %s, .id = 0x%02X, .adjust = { %.1ff, %.1ff, %.1ff } },",
                      static_cast<unsigned>(map), "CAMERA_TYPE_3_STATIC", static_cast<unsigned>(capture.id), wide.x,
                      wide.y, wide.z);
    }
    return line.data();
}

// Writes the camera state and the used setup slots to the debug log and also returns the lines.
std::vector<std::string> CameraTools_DumpNodes() {
    const int32_t map = map_current_id();
    const int32_t mode = camera_get_mode();
    Vec3f position {};
    Vec3f rotation {};
    viewport_position_get(&position);
    viewport_rotation_get(&rotation);
    LiveCameraCapture capture;
    {
        const auto lock = CameraTools_Lock();
        // Copied inside the block so that the lock is held only for the copy, not during the
        // formatting and logging.
        capture = CameraTools_LiveCapture();
    }
    // Both scales are plain floats, so a swap would compile: the root scale belongs to pitch, the
    // other to yaw.
    const CameraToolsDerived derived =
        CameraTools_Derive(capture, CameraPatches_GetFovScaleRoot(), CameraPatches_GetFovScale());
    std::vector<std::string> lines;
    lines.push_back(Printf("camera nodes for map %s (%d / 0x%X), camera type %s:", port_getMapDisplayName(map), map,
                           static_cast<unsigned>(map), CameraTools_ModeName(mode)));
    lines.push_back(Printf("  live viewport  pos %9.2f %9.2f %9.2f  pyr %7.2f %7.2f %7.2f", position.x, position.y,
                           position.z, rotation.x, rotation.y, rotation.z));
    if (capture.hasAuthored) {
        const Vec3f& a = capture.authoredRotation;
        const Vec3f& p = capture.appliedRotation;
        const Vec3f& d = derived.delta;
        lines.push_back(
            Printf("  active camera  %s id %d (0x%02X)  pos %9.2f %9.2f %9.2f  authored pyr %7.2f %7.2f %7.2f  "
                   "applied %7.2f %7.2f %7.2f  delta %+.2f %+.2f %+.2f",
                   SourceName(capture.source), capture.id, static_cast<unsigned>(capture.id), capture.position.x,
                   capture.position.y, capture.position.z, a.x, a.y, a.z, p.x, p.y, p.z, d.x, d.y, d.z));
        // With no difference from the authored rotation there is nothing to adjust, so no entry
        // line is written.
        if (AnyNonZero(d)) {
            lines.push_back("    " + CameraTools_EntryLine(capture, derived, map));
        }
    }
    // Needed because lines already holds the header and viewport lines, so its size cannot tell
    // whether a node was found.
    bool any = false;
    for (int32_t slot = 0; slot < camera_setup_count(); slot++) {
        CameraNodeInfo info;
        if (!GetCameraNodeInfo(slot, &info)) {
            continue;
        }
        any = true;
        if (info.hasTransform) {
            lines.push_back(Printf("  node %2d (0x%02X)  %-7s  pos %9.2f %9.2f %9.2f  pyr %7.2f %7.2f %7.2f", slot,
                                   static_cast<unsigned>(slot), CameraTools_KindName(info.kind), info.position.x,
                                   info.position.y, info.position.z, info.rotation.x, info.rotation.y,
                                   info.rotation.z));
        } else {
            lines.push_back(Printf("  node %2d (0x%02X)  %-7s  (no transform)", slot, static_cast<unsigned>(slot),
                                   CameraTools_KindName(info.kind)));
        }
    }
    if (!any) {
        lines.emplace_back("No cameras found to dump.");
    }
    for (const std::string& line : lines) {
        // The line goes in as an argument, so a percent sign in a map name is not taken for a
        // conversion.
        port_printfDebug("%s", line.c_str());
    }
    return lines;
}

void DrawCameraTools() {
    const int32_t map = map_current_id();
    const int32_t mode = camera_get_mode();
    auto lock = CameraTools_Lock();
    // A reference to the shared capture, valid to use only until the unlock below; the sliders
    // write through it.
    LiveCameraCapture& capture = CameraTools_LiveCapture();
    const CameraToolsDerived derived =
        CameraTools_Derive(capture, CameraPatches_GetFovScaleRoot(), CameraPatches_GetFovScale());

    ImGui::SeparatorText("Live Camera");
    ImGui::Text("Map: %s (%d / 0x%X)   Camera: %s", port_getMapDisplayName(map), map, static_cast<unsigned>(map),
                CameraTools_ModeName(mode));
    Vec3f position {};
    Vec3f rotation {};
    viewport_position_get(&position);
    viewport_rotation_get(&rotation);
    ImGui::Text("Pos %9.2f %9.2f %9.2f   Pitch/Yaw/Roll %7.2f %7.2f %7.2f", position.x, position.y, position.z,
                rotation.x, rotation.y, rotation.z);
    if (capture.hasAuthored) {
        ImGui::Text("Source: %s   Id: %d / 0x%02X", SourceName(capture.source), capture.id,
                    static_cast<unsigned>(capture.id));
        DrawNudgeSliders(capture);
        const Vec3f& d = derived.delta;
        const Vec3f& w = derived.widescreen;
        ImGui::Text("Delta pyr %+.1f %+.1f %+.1f   16:9 pyr %+.1f %+.1f %+.1f (scale %.2fx pitch, %.2fx yaw)", d.x, d.y,
                    d.z, w.x, w.y, w.z, derived.pitchScale, derived.yawScale);
        const std::string entry = CameraTools_EntryLine(capture, derived, map);
        ImGui::TextDisabled("%s", entry.c_str());
    } else {
        ImGui::TextDisabled("No camera has authored a rotation yet on this map.");
    }
    // The copy has to be made before the unlock, since the node table is drawn afterwards.
    const LiveCameraCapture shown = capture;
    // Released early because the dump button calls CameraTools_DumpNodes, which takes the same
    // lock on this thread.
    lock.unlock();

    ImGui::SeparatorText("Camera Nodes");
    UIWidgets::ButtonOptions dumpOptions;
    dumpOptions.color = UIWidgets::MenuThemeColor();
    if (UIWidgets::Button("Dump To Log", dumpOptions)) {
        CameraTools_DumpNodes();
    }
    DrawNodeTable(mode, shown);
}
