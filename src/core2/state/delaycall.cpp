/*
 * Holds calls back until enough game time has passed, in an array sorted by due time. The
 * delay_call functions cast their callback to one stored type and note its kind; delaycall_add
 * turns the delay into a due time and inserts the entry, and Run uses the kind to cast the
 * callback back. Updates take due entries from the front, while a flush ignores the due times. The
 * queue must be created by delaycall_init before calls can be added; without one, adding is
 * refused and updating does nothing.
 */
#include "core2/state/delaycall.h"

#include "core1/heap.h"
#include "core2/state/frametime.h"
#include "core2/util/vararray.h"

#include <spdlog/spdlog.h>

#include <cstring>

namespace {

constexpr int32_t kInitialRoom = 16;

// Null while there is no queue. An insert gets the address of this pointer and may replace it, so
// copies of it must not be kept.
VarArray* sQueue;
float sQueueTime;

// Valid only while the queue holds an entry; callers test for that first.
DelayedCall* First() {
    return static_cast<DelayedCall*>(vararray_begin(sQueue));
}

void Run(DelayedCall& call) {
    const uint64_t* w = call.args;
    switch (call.kind) {
        case DELAYCALL_KIND_WORDS_0:
            call.callback();
            break;
        case DELAYCALL_KIND_WORDS_1:
            reinterpret_cast<DelayedCallFn1>(call.callback)(w[0]);
            break;
        case DELAYCALL_KIND_WORDS_2:
            reinterpret_cast<DelayedCallFn2>(call.callback)(w[0], w[1]);
            break;
        case DELAYCALL_KIND_WORDS_3:
            reinterpret_cast<DelayedCallFn3>(call.callback)(w[0], w[1], w[2]);
            break;
        case DELAYCALL_KIND_WORDS_4:
            reinterpret_cast<DelayedCallFn4>(call.callback)(w[0], w[1], w[2], w[3]);
            break;
        case DELAYCALL_KIND_WORDS_5:
            reinterpret_cast<DelayedCallFn5>(call.callback)(w[0], w[1], w[2], w[3], w[4]);
            break;
        case DELAYCALL_KIND_PAYLOAD:
            // The payload belongs to the caller's local copy of the entry, so it survives changes
            // the callback makes to the queue but not the callback's return.
            reinterpret_cast<DelayedCallPayloadFn>(call.callback)(call.payload);
            break;
        default:
            break;
    }
}

// Takes the first call off the queue and then runs it, so that it may add calls.
void RunFirst() {
    DelayedCall call = *First();
    vararray_remove_at(sQueue, 0);
    Run(call);
}

} // namespace

void delaycall_init(void) {
    heap_free(sQueue);
    sQueue = vararray_new(sizeof(DelayedCall), kInitialRoom);
    sQueueTime = 0.0f;
}

void delaycall_free(void) {
    heap_free(sQueue);
    sQueue = nullptr;
}

void delaycall_relocate(void) {}

DelayedCall* delaycall_add(float delay, int32_t kind, DelayedCallFn callback, uint64_t a, uint64_t b, uint64_t c,
                           uint64_t d, uint64_t e) {
    if (sQueue == nullptr || callback == nullptr) {
        SPDLOG_ERROR("[delaycall] call of kind {} refused: {}", kind, sQueue == nullptr ? "no queue" : "no callback");
        return nullptr;
    }
    float due = delay;
    // A callback that was the last entry also finds the queue empty. If it runs at time 2.1 and
    // adds a call with delay 1, time restarts at 0 and the call is due at 1.
    if (delaycall_queue_empty()) {
        sQueueTime = 0.0f;
    } else {
        due = sQueueTime + delay;
    }
    const int32_t count = vararray_count(sQueue);
    int32_t index = 0;
    // Passing equal due times keeps the order of adding: with entries due at 1, 2 and 2, a new one
    // due at 2 goes to index 3.
    while (index < count && static_cast<DelayedCall*>(vararray_at(sQueue, index))->due <= due) {
        index++;
    }
    auto* call = static_cast<DelayedCall*>(vararray_insert_at(&sQueue, index));
    if (call == nullptr) {
        return nullptr;
    }
    call->due = due;
    call->kind = static_cast<uint8_t>(kind);
    call->callback = callback;
    const uint64_t words[5] = { a, b, c, d, e };
    std::memcpy(call->args, words, sizeof(words));
    return call;
}

DelayedCall* delay_call(float delay, DelayedCallFn callback) {
    return delaycall_add(delay, DELAYCALL_KIND_WORDS_0, callback, 0, 0, 0, 0, 0);
}

DelayedCall* delay_call_1(float delay, DelayedCallFn1 callback, uint64_t a) {
    return delaycall_add(delay, DELAYCALL_KIND_WORDS_1, reinterpret_cast<DelayedCallFn>(callback), a, 0, 0, 0, 0);
}

DelayedCall* delay_call_2(float delay, DelayedCallFn2 callback, uint64_t a, uint64_t b) {
    return delaycall_add(delay, DELAYCALL_KIND_WORDS_2, reinterpret_cast<DelayedCallFn>(callback), a, b, 0, 0, 0);
}

DelayedCall* delay_call_3(float delay, DelayedCallFn3 callback, uint64_t a, uint64_t b, uint64_t c) {
    return delaycall_add(delay, DELAYCALL_KIND_WORDS_3, reinterpret_cast<DelayedCallFn>(callback), a, b, c, 0, 0);
}

DelayedCall* delay_call_4(float delay, DelayedCallFn4 callback, uint64_t a, uint64_t b, uint64_t c, uint64_t d) {
    return delaycall_add(delay, DELAYCALL_KIND_WORDS_4, reinterpret_cast<DelayedCallFn>(callback), a, b, c, d, 0);
}

DelayedCall* delay_call_payload(float delay, DelayedCallPayloadFn callback, const void* data, int32_t length) {
    // Checked before the entry is added, so a refused payload leaves the queue untouched.
    if (length < 0 || length > DELAYCALL_PAYLOAD_SIZE) {
        SPDLOG_ERROR("[delaycall] payload of {} bytes refused: a call carries at most {}", length,
                     DELAYCALL_PAYLOAD_SIZE);
        return nullptr;
    }
    DelayedCall* call =
        delaycall_add(delay, DELAYCALL_KIND_PAYLOAD, reinterpret_cast<DelayedCallFn>(callback), 0, 0, 0, 0, 0);
    if (call != nullptr && data != nullptr) {
        std::memcpy(call->payload, data, length);
    }
    return call;
}

void delaycall_update(void) {
    if (delaycall_queue_empty()) {
        return;
    }
    sQueueTime += frametime_delta();
    // The front is looked up afresh on every pass because a callback may add, clear or free. At
    // time 1.5, entries due at 1.2 and 1.4 run and one due at 1.6 waits.
    while (!delaycall_queue_empty() && First()->due <= sQueueTime) {
        RunFirst();
    }
}

void delaycall_flush_all(void) {
    while (!delaycall_queue_empty()) {
        RunFirst();
    }
}

void delaycall_clear(void) {
    if (sQueue != nullptr) {
        vararray_clear(sQueue);
    }
}

void delaycall_clear_for_map_change(void) {
    if (sQueue == nullptr) {
        return;
    }
    // The lifts run in due order; taking each off first lets one add calls, which the
    // clear then drops with the rest.
    int32_t index = 0;
    // After a removal the next entry slides into the same index, so the index moves only past
    // entries that are kept. The count is read again because a lift may add calls.
    while (index < vararray_count(sQueue)) {
        const auto* call = static_cast<const DelayedCall*>(vararray_at(sQueue, index));
        if (!delaycall_lifts_lock(call)) {
            index++;
            continue;
        }
        DelayedCall lift = *call;
        vararray_remove_at(sQueue, index);
        Run(lift);
    }
    vararray_clear(sQueue);
}

bool delaycall_queue_empty(void) {
    return sQueue == nullptr || vararray_count(sQueue) == 0;
}
