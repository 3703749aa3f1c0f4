// The sample-window cache through which the synthesizer reads sample bytes: 90 windows
// of 512 bytes, a used list in ascending order of source address and a free list.
// Touched only inside frame builds (audio thread).
#include "core1/audiodma_internal.h"

#include "corran/utils/DmaRegion.h"

namespace {

struct WindowCache {
    // False from audio_dma_windows_create until the next audio_dma_new, which builds the lists
    // once; later calls share them.
    bool started;
    AudioSampleWindow* used;
    AudioSampleWindow* free;
};

AudioSampleWindow* sWindows = nullptr;
WindowCache sCache {};
uint32_t sWindowsLoaded = 0;

// Serves both lists, given the matching head. Clearing the window's own links leaves it ready for
// the other list.
void Unlink(AudioSampleWindow* window, AudioSampleWindow** head) {
    if (*head == window) {
        *head = window->next;
    }
    if (window->previous != nullptr) {
        window->previous->next = window->next;
    }
    if (window->next != nullptr) {
        window->next->previous = window->previous;
    }
    window->next = window->previous = nullptr;
}

void PushFree(AudioSampleWindow* window) {
    window->previous = nullptr;
    window->next = sCache.free;
    if (sCache.free != nullptr) {
        sCache.free->previous = window;
    }
    sCache.free = window;
}

// A null `after` means no used window starts at or below the new address, so the window becomes
// the head.
void LinkUsedAfter(AudioSampleWindow* window, AudioSampleWindow* after) {
    if (after == nullptr) {
        window->previous = nullptr;
        window->next = sCache.used;
        if (sCache.used != nullptr) {
            sCache.used->previous = window;
        }
        sCache.used = window;
        return;
    }
    window->previous = after;
    window->next = after->next;
    if (after->next != nullptr) {
        after->next->previous = window;
    }
    after->next = window;
}

} // namespace

bool audio_dma_windows_create(AudioHeap* heap) {
    sWindows = static_cast<AudioSampleWindow*>(audio_heap_alloc(heap, AUDIO_SAMPLE_WINDOWS, sizeof(AudioSampleWindow)));
    if (sWindows == nullptr) {
        return false;
    }
    for (int32_t i = 0; i < AUDIO_SAMPLE_WINDOWS; i++) {
        auto* block = static_cast<uint8_t*>(
            audio_heap_alloc(heap, 1, AUDIO_WINDOW_MARGIN + AUDIO_WINDOW_BYTES + AUDIO_WINDOW_MARGIN));
        if (block == nullptr) {
            // With sWindows null, audio_dma_new leaves both lists empty, so no half-built set of
            // windows comes into use.
            sWindows = nullptr;
            return false;
        }
        sWindows[i] = {};
        sWindows[i].data = block + AUDIO_WINDOW_MARGIN;
    }
    sCache = {};
    sWindowsLoaded = 0;
    return true;
}

void audio_dma_age(uint32_t frameCounter) {
    AudioSampleWindow* window = sCache.used;
    while (window != nullptr) {
        // Read first, because Unlink and PushFree both overwrite the window's next link.
        AudioSampleWindow* next = window->next;
        // At counter 10 a window stamped 9 or 10 stays, while one stamped 8 goes, since 9 < 10.
        if (window->lastUsed + 1 < static_cast<int64_t>(frameCounter)) {
            Unlink(window, &sCache.used);
            PushFree(window);
        }
        window = next;
    }
}

uint32_t audio_dma_windows_loaded(void) {
    return sWindowsLoaded;
}

void audio_dma_frame_start(void) {
    sWindowsLoaded = 0;
}

SynthFetchFn audio_dma_new(void** state) {
    if (!sCache.started && sWindows != nullptr) {
        sCache.started = true;
        sCache.used = nullptr;
        sCache.free = nullptr;
        // Pushing from the last window down leaves window 0 at the head of the free list.
        for (int32_t i = AUDIO_SAMPLE_WINDOWS - 1; i >= 0; i--) {
            PushFree(&sWindows[i]);
        }
    }
    *state = &sCache;
    return audio_dma_callback;
}

// Searches the ascending used list and stops at the first window that starts beyond the address.
// `passed` is then the last one starting at or below it, the place where a new window keeps the
// order.
const uint8_t* audio_dma_callback(uintptr_t address, int32_t length, void*) {
    const uint32_t frame = audio_frame_counter_get();
    AudioSampleWindow* passed = nullptr;
    for (AudioSampleWindow* window = sCache.used; window != nullptr && window->source <= address;
         window = window->next) {
        // The zeroes past a region's end stand for no other region's bytes: a request
        // that starts there loads its own window.
        if (address < window->source + window->copied &&
            address + static_cast<uint64_t>(length) <= window->source + AUDIO_WINDOW_BYTES) {
            window->lastUsed = frame;
            return window->data + (address - window->source);
        }
        passed = window;
    }
    AudioSampleWindow* window = sCache.free;
    // When all windows are in use the caller gets the data of the lowest used one, which belongs
    // to another address, or null if none is used.
    if (window == nullptr) {
        audio_report(AUDIO_REPORT_NO_WINDOW, 0, 0);
        return sCache.used != nullptr ? sCache.used->data : nullptr;
    }
    Unlink(window, &sCache.free);
    LinkUsedAfter(window, passed);
    // Sources are kept even, and the odd byte is added back in the answer: address 0x1235 gives
    // source 0x1234 and data + 1. Because every source is even, rounding down cannot put the
    // window before `passed`.
    window->source = address & ~uintptr_t { 1 };
    window->copied =
        static_cast<uint32_t>(dma_region_clamp(reinterpret_cast<const void*>(window->source), AUDIO_WINDOW_BYTES));
    // The stamp keeps the window off the free list during this build and the next one's ageing.
    window->lastUsed = frame;
    sWindowsLoaded++;
    dma_copy_clamped(nullptr, 0, 0, static_cast<uintptr_t>(window->source), window->data, AUDIO_WINDOW_BYTES, nullptr);
    return window->data + (address & 1);
}

int32_t audio_dma_used_count(void) {
    int32_t count = 0;
    for (const AudioSampleWindow* window = sCache.used; window != nullptr; window = window->next) {
        count++;
    }
    return count;
}

AudioSampleWindow* audio_dma_used_head(void) {
    return sCache.used;
}
