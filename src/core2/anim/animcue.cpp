// Cue lists: adding cues with their arguments and repeat count, and running them
// against an animation controller's step.
#include "core2/anim/animcue.h"

#include "core1/heap.h"
#include "core2/util/vararray.h"

#include <bit>

namespace {

constexpr int32_t kFirstRoom = 2;

// One value shared by all lists: whichever list gets the next successful add takes it, so set it
// directly before that add.
uint8_t sPendingRepeat;

AnimCue* add(AnimCueList* list, float phase, AnimCueFn fn, uint8_t count, uint64_t a, uint64_t b, uint64_t c) {
    // The push gets the address of the cell because growing can move the array. The cue pointer
    // returned here is therefore good only until the array next changes.
    auto* cue = static_cast<AnimCue*>(vararray_push(&list->cues));
    if (cue == nullptr) {
        return nullptr;
    }
    *cue = { phase, count, sPendingRepeat, { a, b, c }, fn };
    // Cleared only on success; after a failed push the value still waits for the next cue.
    sPendingRepeat = 0;
    return cue;
}

// Whether the cue fires at this crossing, counting its repeat down.
bool take_repeat(AnimCue& cue) {
    if (cue.repeat == ANIM_CUE_REPEAT_EXHAUSTED) {
        return false;
    }
    if (cue.repeat == 0) {
        return true;
    }
    // A repeat of 3 goes to 2, then 1, and fires at the third crossing. It then becomes 255
    // instead of 0, since 0 would mean firing at every crossing.
    if (--cue.repeat == 0) {
        cue.repeat = ANIM_CUE_REPEAT_EXHAUSTED;
        return true;
    }
    return false;
}

void fire(AnimCue& cue) {
    if (cue.callback == nullptr) {
        return;
    }
    if (cue.argCount == ANIM_CUE_ARGS_BY_POINTER) {
        // The words belong to the copy made in anim_cue_list_run, so the callback must not keep
        // this address after it returns.
        cue.callback(reinterpret_cast<uintptr_t>(cue.args), 0, 0);
        return;
    }
    uint64_t words[3] = {};
    for (int i = 0; i < cue.argCount && i < 3; i++) {
        words[i] = cue.args[i];
    }
    cue.callback(words[0], words[1], words[2]);
}

} // namespace

uint64_t anim_cue_float_arg(float value) {
    // The bits are kept, not the numeric value: 1.0 travels as 0x3F800000, and 0.5 is not cut to
    // 0. The upper 32 bits are zero.
    return std::bit_cast<uint32_t>(value);
}

float anim_cue_arg_float(uint64_t word) {
    return std::bit_cast<float>(static_cast<uint32_t>(word));
}

AnimCueList* anim_cue_list_new(void) {
    auto* list = static_cast<AnimCueList*>(heap_calloc(sizeof(AnimCueList)));
    if (list == nullptr) {
        return nullptr;
    }
    list->cues = vararray_new(sizeof(AnimCue), kFirstRoom);
    if (list->cues == nullptr) {
        heap_free(list);
        return nullptr;
    }
    return list;
}

void anim_cue_list_clear(AnimCueList* list) {
    vararray_clear(list->cues);
}

void anim_cue_table_free(AnimCueList* list) {
    if (list != nullptr) {
        heap_free(list->cues);
        heap_free(list);
    }
}

int32_t anim_cue_count(const AnimCueList* list) {
    return vararray_count(list->cues);
}

void anim_cue_repeat_set(AnimCueList*, int32_t n) {
    // Kept in eight bits: 256 wraps to 0, and 255 makes a cue that never fires.
    sPendingRepeat = static_cast<uint8_t>(n);
}

AnimCue* anim_cue_add0(AnimCueList* list, float phase, AnimCueFn fn) {
    return add(list, phase, fn, 0, 0, 0, 0);
}
AnimCue* anim_cue_add1(AnimCueList* list, float phase, AnimCueFn fn, uint64_t a) {
    return add(list, phase, fn, 1, a, 0, 0);
}
AnimCue* anim_cue_add2(AnimCueList* list, float phase, AnimCueFn fn, uint64_t a, uint64_t b) {
    return add(list, phase, fn, 2, a, b, 0);
}
AnimCue* anim_cue_add3(AnimCueList* list, float phase, AnimCueFn fn, uint64_t a, uint64_t b, uint64_t c) {
    return add(list, phase, fn, 3, a, b, c);
}

void anim_cue_list_run(AnimCueList* list, const AnimController* ctl) {
    // A callback may add or clear cues and move the array: the cue is fetched by index
    // and fired from a copy.
    for (int32_t i = 0; i < vararray_count(list->cues); i++) {
        auto* cue = static_cast<AnimCue*>(vararray_at(list->cues, i));
        // The order matters: the repeat may count down only when the phase really passed the cue.
        // The count is written to the array before the copy is taken, so it is settled when the
        // callback runs.
        if (anim_controller_crossed(ctl, cue->phase) && take_repeat(*cue)) {
            AnimCue copy = *cue;
            fire(copy);
        }
    }
}
