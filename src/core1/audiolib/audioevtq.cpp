/*
 * Keeps timed events in a list where each stores only its distance from the one before, so taking
 * the first event changes no other. Nodes move between that list and a free list: posting takes a
 * node and splits the delta of the event it lands before, while taking or removing an event gives
 * its node back. Removal adds the lost delta to the follower. Posting, taking and flushing hold
 * the audio lock; audio_evtq_remove relies on its caller for it.
 */
#include "core1/audiolib/audioevtq.h"

#include "Audio/AudioLock.h"

#include <cstring>

namespace {

constexpr size_t kTargetOffset = 8;

// The cast works because the list node is the first field of AudioEvent.
AudioEvent* EventOf(AudioListNode* node) {
    return reinterpret_cast<AudioEvent*>(node);
}

// Adds as unsigned numbers, because signed overflow is undefined in C++.
int32_t AddWrapping(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// Removes every queued event that matches.
template <typename Match> void Flush(AudioEventQueue* queue, Match matches) {
    const int32_t mask = AudioLock_Mask(1);
    AudioListNode* node = queue->eventList.next;
    while (node != nullptr) {
        // Saved before the removal, which links the node into the free list and so changes its
        // next field.
        AudioListNode* next = node->next;
        if (matches(EventOf(node)->payload)) {
            audio_evtq_remove(queue, EventOf(node));
        }
        node = next;
    }
    AudioLock_Mask(mask);
}

} // namespace

void audio_evtq_init(AudioEventQueue* queue, AudioEvent* nodes, int32_t n) {
    queue->freeList = {};
    queue->eventList = {};
    queue->count = 0;
    for (int32_t i = 0; i < n; i++) {
        audio_list_link(&nodes[i].node, &queue->freeList);
    }
}

void audio_evtq_post(AudioEventQueue* queue, const AudioEventPayload* payload, int32_t delta) {
    const int32_t mask = AudioLock_Mask(1);
    AudioListNode* free = queue->freeList.next;
    if (free != nullptr) {
        audio_list_unlink(free);
        AudioEvent* event = EventOf(free);
        event->payload = *payload;
        int32_t left = delta;
        AudioListNode* before = &queue->eventList;
        AudioListNode* node = queue->eventList.next;
        for (; node != nullptr; before = node, node = node->next) {
            AudioEvent* queued = EventOf(node);
            // With events due at 100 and 150 (deltas 100 and 50), a post of 120 passes the first
            // with 20 left; 20 < 50, so it stores 20 and the follower drops to 30. The strict
            // comparison places an equal due time after those already queued.
            if (left < queued->delta) {
                event->delta = left;
                queued->delta = AddWrapping(queued->delta, -left);
                break;
            }
            left = AddWrapping(left, -queued->delta);
        }
        if (node == nullptr) {
            // Reached at the end of the list, where AUDIO_EVENT_WITH_LAST becomes a distance of 0
            // from the last event.
            event->delta = delta == AUDIO_EVENT_WITH_LAST ? 0 : left;
        }
        audio_list_link(&event->node, before);
    }
    AudioLock_Mask(mask);
}

int32_t audio_evtq_next(AudioEventQueue* queue, AudioEventPayload* payload) {
    const int32_t mask = AudioLock_Mask(1);
    int32_t delta = 0;
    AudioListNode* first = queue->eventList.next;
    if (first == nullptr) {
        payload->type = AUDIO_EVENT_NONE;
    } else {
        AudioEvent* event = EventOf(first);
        audio_list_unlink(first);
        *payload = event->payload;
        delta = event->delta;
        audio_list_link(first, &queue->freeList);
    }
    AudioLock_Mask(mask);
    return delta;
}

void audio_evtq_flush_type(AudioEventQueue* queue, int16_t type) {
    Flush(queue, [type](const AudioEventPayload& payload) { return payload.type == type; });
}

void audio_evtq_flush_target(AudioEventQueue* queue, const void* target, int32_t typeMask) {
    Flush(queue, [target, typeMask](const AudioEventPayload& payload) {
        return audio_event_target(&payload) == target && (payload.type & typeMask) != 0;
    });
}

void audio_evtq_remove(AudioEventQueue* queue, AudioEvent* event) {
    // Removing the middle of deltas 100, 20, 30 leaves 100, 50, so the last event is still due at
    // 150.
    if (event->node.next != nullptr) {
        AudioEvent* following = EventOf(event->node.next);
        following->delta = AddWrapping(following->delta, event->delta);
    }
    audio_list_unlink(&event->node);
    audio_list_link(&event->node, &queue->freeList);
}

void* audio_event_target(const AudioEventPayload* payload) {
    void* target;
    std::memcpy(&target, payload->bytes + kTargetOffset, sizeof(target));
    return target;
}
