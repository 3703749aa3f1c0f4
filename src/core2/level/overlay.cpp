// The level code's data in the heap compaction: the overlays whose data holds
// heap blocks re-seat them.
#include "core2/level/overlay.h"

#include "core2/level/world_actors.h"
#include "core2/quiz/quiz.h"

namespace {

constexpr int32_t kCavernOverlay = 2;
constexpr int32_t kHubOverlay = 13;

} // namespace

void overlay_data_relocate(void) {
    switch (overlay_current_id()) {
        case kCavernOverlay:
            overlay2_map11_refresh();
            break;
        case kHubOverlay:
            quiz_relocate();
            break;
        default:
            break;
    }
}
