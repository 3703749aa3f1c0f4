/*
 * Lets a caller prepare selector values in a byte list and hand them to the renderer in one pass;
 * setting and clearing share one checked write, and applying skips unset entries, so those
 * selectors keep their present values.
 */
#include "core2/model/modelopts.h"

#include "core1/heap.h"
#include "core2/model/modelrender.h"

#include <spdlog/spdlog.h>

#include <cstring>

namespace {

bool EntryInRange(int32_t n) {
    if (n >= 1 && n <= MODELOPTS_COUNT) {
        return true;
    }
    SPDLOG_ERROR("[modelopts] entry {} is outside 1..{}; ignored", n, MODELOPTS_COUNT);
    return false;
}

} // namespace

uint8_t* modelopts_create(void) {
    auto* list = static_cast<uint8_t*>(heap_calloc(MODELOPTS_COUNT));
    if (list == nullptr) {
        SPDLOG_ERROR("[modelopts] out of memory for a draw-option list");
        return nullptr;
    }
    std::memset(list, MODELOPTS_UNSET, MODELOPTS_COUNT);
    return list;
}

void modelopts_set_entry(uint8_t* list, int32_t n, int32_t value) {
    if (EntryInRange(n)) {
        // Only the low eight bits are kept: 256 is stored as 0, while 255 leaves the entry unset.
        list[n - 1] = static_cast<uint8_t>(value);
    }
}

void modelopts_clear_entry(uint8_t* list, int32_t n) {
    modelopts_set_entry(list, n, MODELOPTS_UNSET);
}

void modelopts_apply(const uint8_t* list) {
    for (int32_t n = 1; n <= MODELOPTS_COUNT; n++) {
        if (list[n - 1] != MODELOPTS_UNSET) {
            model_draw_selector_set(n, list[n - 1]);
        }
    }
}
