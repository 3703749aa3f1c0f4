// The map's prop asset classes and the two deferred marker draw lists: markers that
// must be drawn after the rest (list A by the frame, list B after the translucent
// map) wait in them while the cubes are drawn.
#include "core1/heap.h"
#include "core2/actor/actors.h"
#include "core2/world/cubeprop.h"
#include "core2/actor/markers.h"
#include "core2/util/vararray.h"

namespace {

// Four indices share a byte at two bits each, so these 5604 indices take 1401 bytes.
constexpr int32_t kAssetCount = 1401 * 4;
constexpr int32_t kListRoom = 2;
constexpr int32_t kClass3First = 845;
constexpr int32_t kClass3Last = 1393;
constexpr int32_t kClassBit1Ids[] = { 722, 733, 1408, 1745, 1750, 1751, 868, 744, 777, 778, 1796, 781, 1735 };

uint8_t* sAssetClasses;
VarArray* sDeferredA;
VarArray* sDeferredB;

// Bits are ORed in, so a class can gain bits but not lose them here. Index 845 lands in byte 211
// at shift 2, where class 3 becomes 0x0C. The range is checked but the table pointer is not, so
// the caller must have made the table first.
void AddClassBits(int32_t index, int32_t bits) {
    if (index >= 0 && index < kAssetCount) {
        sAssetClasses[index / 4] |= static_cast<uint8_t>(bits << (2 * (index % 4)));
    }
}

// Takes the address of the list pointer because vararray_push wants it. A marker is silently
// dropped, and so not drawn from the list, when there is no list or no room can be had.
void Defer(VarArray** list, ActorMarker* marker) {
    if (*list == nullptr) {
        return;
    }
    if (auto** slot = static_cast<ActorMarker**>(vararray_push(list))) {
        *slot = marker;
    }
}

void DrawList(const VarArray* list, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    if (list == nullptr) {
        return;
    }
    // Drawing does not empty the list; until marker_draw_lists_clear runs, another call draws the
    // same markers again. The slots hold plain pointers, so a listed marker has to stay alive
    // until then.
    for (int32_t i = 0; i < vararray_count(list); i++) {
        marker_draw(*static_cast<ActorMarker**>(vararray_at(list, i)), gfx, mtx, vtx);
    }
}

} // namespace

void prop_asset_flags_init(void) {
    prop_system_free();
    // Zeroed memory gives class 0 to whatever the two loops below leave out.
    sAssetClasses = static_cast<uint8_t*>(heap_calloc(kAssetCount / 4));
    if (sAssetClasses != nullptr) {
        for (int32_t i = kClass3First; i <= kClass3Last; i++) {
            AddClassBits(i, 3);
        }
        // 868 also lies in the class 3 range, and ORing 1 into 3 leaves it at 3.
        for (int32_t id : kClassBit1Ids) {
            AddClassBits(id, 1);
        }
    }
    sDeferredA = vararray_new(sizeof(ActorMarker*), kListRoom);
    sDeferredB = vararray_new(sizeof(ActorMarker*), kListRoom);
}

void prop_system_free(void) {
    heap_free(sAssetClasses);
    heap_free(sDeferredA);
    heap_free(sDeferredB);
    sAssetClasses = nullptr;
    sDeferredA = nullptr;
    sDeferredB = nullptr;
}

int32_t prop_asset_class_get(int32_t index) {
    if (sAssetClasses == nullptr || index < 0 || index >= kAssetCount) {
        return 0;
    }
    return (sAssetClasses[index / 4] >> (2 * (index % 4))) & 3;
}

void prop_asset_flags_clear(int32_t index) {
    if (sAssetClasses != nullptr && index >= 0 && index < kAssetCount) {
        // The neighbours in the byte go too: clearing 845 also takes 844, 846 and 847 to class 0.
        sAssetClasses[index / 4] = 0;
    }
}

void marker_draw_defer_a(ActorMarker* marker) {
    Defer(&sDeferredA, marker);
}

void marker_draw_defer_b(ActorMarker* marker) {
    Defer(&sDeferredB, marker);
}

void marker_draw_lists_clear(void) {
    if (sDeferredA != nullptr) {
        vararray_clear(sDeferredA);
    }
    if (sDeferredB != nullptr) {
        vararray_clear(sDeferredB);
    }
}

void marker_draw_list_a(Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    DrawList(sDeferredA, gfx, mtx, vtx);
}

void marker_draw_list_b(Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    DrawList(sDeferredB, gfx, mtx, vtx);
}
