// The geometry-cull hook: while the cull override is set, each geometry test of a
// model offers its node to the "OnGeoCull" listeners, which may keep it drawn.
#include "port/Patches/GeoCull.h"

#include "port/Enhancements/Events/PortEvents.h"
#include "port/Patches/GraphicsPatches.h"

#include "libquillon/bridge/eventbridge.h"

#include <cstring>

namespace {

constexpr uint32_t kGeometryOffsetAt = 4;
constexpr const char* kSource = "GeoCull";
constexpr int32_t kRaiseLine = 36;

// The node's offset in the model's geometry block.
int32_t NodeOffset(const void* node, const void* model) {
    int32_t geometry = 0;
    std::memcpy(&geometry, static_cast<const uint8_t*>(model) + kGeometryOffsetAt, sizeof geometry);
    const auto* start = static_cast<const uint8_t*>(model) + geometry;
    return static_cast<int32_t>(static_cast<const uint8_t*>(node) - start);
}

} // namespace

bool GeoCull_Check(int32_t kind, const void* node, const void* model, bool answer, const uint8_t* ids,
                   int32_t idCount, int32_t a, int32_t b) {
    if (GraphicsPatches_GetCullOverride() == 0 || node == nullptr || model == nullptr) {
        return answer;
    }
    bool keepVisible = false;
    GeoCullArgs args = {};
    args.kind = kind;
    args.nodeOffset = NodeOffset(node, model);
    args.model = const_cast<void*>(model);
    args.volumes = const_cast<uint8_t*>(ids);
    args.value1 = idCount;
    args.value2 = a;
    args.value3 = b;
    args.gameVisible = answer ? 1 : 0;
    args.keepVisible = &keepVisible;
    EventSystemCallEvent(PortEventIds::OnGeoCull, &args, kSource, kRaiseLine, "GeoCull:36");
    return answer || keepVisible;
}
