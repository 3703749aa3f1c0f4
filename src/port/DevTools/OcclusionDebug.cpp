// The occlusion debugger's recorder and its two listeners.
#include "OcclusionDebug.h"

#include "Enhancements/Events/PortEvents.h"
#include "Enhancements/GameServices.h"
#include "Enhancements/PortFeature.h"
#include "InitRegistry.h"
#include "Patches/GraphicsPatches.h"
#include "core2/map/mapmodel.h"
#include "libquillon/bridge/consolevariablebridge.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <set>

namespace {

// Keeps a live table of cull commands, filled by one listener as the game evaluates them and aged
// by another once per frame. The window never touches the table itself: it takes a snapshot and
// sends edits back through the setters. A forced command is matched by the same key it was
// recorded under, which is how a ticked row reaches the next evaluation of that command. Recording
// and forcing both depend on the listeners, so with the variable off the stored data stays but has
// no effect.
constexpr const char* kActiveKey = "gDeveloperTools.OcclusionDebug.Active";

// Guards the four variables below it, not the listener slots. It is not recursive, so code holding
// it must not call another function here that locks.
std::mutex sMutex;
// Ordered by part, then offset. A repeated evaluation overwrites its own entry, so rows keep their
// relative order.
std::map<OcclusionCullKey, OcclusionCullRecord> sCommands;
std::set<OcclusionCullKey> sForced;
bool sForceAll = false;
// -1 stands for no map yet, so the first frame counts as a map change.
int32_t sMapId = -1;

ListenerID sRecorderSlot = LISTENER_ID_NONE;
ListenerID sFrameSlot = LISTENER_ID_NONE;

RegisterInitFunc sInit(OcclusionDebug_Init, { kActiveKey });

int32_t PartOf(const void* model) {
    // The null test comes first so that a null model cannot match a null map model and is filed
    // under "other".
    if (model != nullptr && model == mapmodel_get(0)) {
        return OCCLUSION_PART_OPA;
    }
    if (model != nullptr && model == mapmodel_get(1)) {
        return OCCLUSION_PART_XLU;
    }
    return OCCLUSION_PART_OTHER;
}

// The caller must hold sMutex, as this walks sForced. Offsets come out ascending, for example
// "0x40, 0x1A8".
std::string JoinOffsets(int32_t part) {
    std::string text;
    for (const OcclusionCullKey& key : sForced) {
        if (key.part != part) {
            continue;
        }
        if (!text.empty()) {
            text += ", ";
        }
        text += fmt::format("0x{:X}", key.offset);
    }
    return text;
}

} // namespace

void OcclusionDebug_Init() {
    const bool on = CVarGetInteger(kActiveKey, 0) != 0;
    GraphicsPatches_SetCullOverride(GRAPHICS_CULL_OVERRIDE_DEBUGGER, on);
    PortFeature_Switch(&sRecorderSlot, PortEventIds::OnGeoCull, OcclusionDebug_OnGeoCull, EVENT_PRIORITY_NORMAL, on,
                       __FILE__, __LINE__);
    PortFeature_Switch(&sFrameSlot, PortEventIds::GameFrameUpdate, OcclusionDebug_OnFrame, EVENT_PRIORITY_NORMAL, on,
                       __FILE__, __LINE__);
}

void OcclusionDebug_OnGeoCull(void* event) {
    auto* args = static_cast<GeoCullArgs*>(event);
    const OcclusionCullKey key { PartOf(args->model), args->nodeOffset };
    const std::lock_guard lock(sMutex);
    OcclusionCullRecord& record = sCommands[key];
    record.type = args->kind;
    // The count also sizes the copy below, so it is limited to the array: 20 becomes 12 and -3
    // becomes 0.
    record.areaCount = std::clamp(args->value1, 0, kOcclusionMaxAreas);
    // Clears what an earlier, longer list left behind before the new bytes are copied in.
    record.areas.fill(0);
    if (args->volumes != nullptr) {
        std::memcpy(record.areas.data(), args->volumes, static_cast<size_t>(record.areaCount));
    }
    record.argument1 = args->value2;
    record.argument2 = args->value3;
    record.gameDecision = args->gameVisible;
    record.seenThisFrame = true;
    // Only ever raises the flag to true. A command that is not forced keeps whatever value the
    // event carried, and the record above still holds the game's own decision.
    if ((sForceAll || sForced.contains(key)) && args->keepVisible != nullptr) {
        *args->keepVisible = true;
    }
}

void OcclusionDebug_OnFrame(void*) {
    const int32_t map = GameServices_Get()->currentMap();
    const std::lock_guard lock(sMutex);
    if (map != sMapId) {
        // Offsets belong to one map's models, so records and forced keys would point at unrelated
        // commands on the next map. sForceAll names no offset and is kept.
        sCommands.clear();
        sForced.clear();
        sMapId = map;
    }
    for (auto& entry : sCommands) {
        // Evaluations after this point set the mark again, so it tells which commands were reached
        // since the last frame event.
        entry.second.seenThisFrame = false;
    }
}

OcclusionSnapshot OcclusionDebug_Snapshot() {
    OcclusionSnapshot snapshot;
    const std::lock_guard lock(sMutex);
    snapshot.forceAll = sForceAll;
    snapshot.mapId = sMapId;
    snapshot.rows.reserve(sCommands.size());
    for (const auto& [key, record] : sCommands) {
        // Membership in the forced set is copied into each row, so the window can draw without
        // holding the lock.
        snapshot.rows.push_back({ key, record, sForced.contains(key) });
    }
    return snapshot;
}

void OcclusionDebug_SetForceAll(bool on) {
    const std::lock_guard lock(sMutex);
    sForceAll = on;
}

void OcclusionDebug_SetForced(OcclusionCullKey key, bool forced) {
    const std::lock_guard lock(sMutex);
    if (forced) {
        sForced.insert(key);
    } else {
        sForced.erase(key);
    }
}

void OcclusionDebug_ClearList() {
    const std::lock_guard lock(sMutex);
    sCommands.clear();
    // The forced set is emptied by the frame listener, not here, so while recording is off it
    // stays as it is.
    sMapId = -1;
}

void OcclusionDebug_ClearForceDraw() {
    const std::lock_guard lock(sMutex);
    sForced.clear();
}

std::string OcclusionDebug_DumpForceDrawSet() {
    std::string line;
    {
        const std::lock_guard lock(sMutex);
        // The tripled braces print one literal pair around each list, as in "OPA {0x40, 0x1A8} XLU
        // {}". Forced commands of the third part are not included.
        line = fmt::format("[OcclusionDebug] map 0x{:X}: OPA {{{}}} XLU {{{}}}", sMapId,
                           JoinOffsets(OCCLUSION_PART_OPA), JoinOffsets(OCCLUSION_PART_XLU));
    }
    // Logged after the lock is released, so the game thread's listeners do not wait for the log.
    SPDLOG_INFO("{}", line);
    return line;
}

const char* OcclusionDebug_PartName(int32_t part) {
    switch (part) {
        case OCCLUSION_PART_OPA:
            return "OPA";
        case OCCLUSION_PART_XLU:
            return "XLU";
        default:
            return "?";
    }
}

const char* OcclusionDebug_TypeName(int32_t type) {
    switch (type) {
        case 0:
            return "CAMERA";
        case 1:
            return "LOD";
        case 2:
            return "UnkE";
        default:
            return "?";
    }
}

std::string OcclusionDebug_Detail(const OcclusionCullRecord& record) {
    switch (record.type) {
        case 0: {
            std::string text = "areas {";
            // Limited again because the record comes from the caller and the loop indexes a
            // 12-entry array.
            const int32_t count = std::clamp(record.areaCount, 0, kOcclusionMaxAreas);
            for (int32_t i = 0; i < count; i++) {
                text += fmt::format("{}{}", i > 0 ? "," : "", record.areas[static_cast<size_t>(i)]);
            }
            text += "} ";
            // Bit 1 (value 2) means inside and bit 0 (value 1) outside. With areas 4 and 7 and a
            // value of 3 the text is "areas {4,7} in+out".
            const bool inside = (record.argument1 & 2) != 0;
            const bool outside = (record.argument1 & 1) != 0;
            text += inside && outside ? "in+out" : inside ? "inside" : outside ? "outside" : "-";
            return text;
        }
        case 1:
            return fmt::format("dist {}..{}", record.argument1, record.argument2);
        case 2:
            return "frustum sphere";
        default:
            return "";
    }
}
