// Replaces the global operator new of this test program. It lives in a file of its
// own so that the compiler never sees it next to the code it serves.
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {
thread_local bool tCounting = false;
thread_local size_t tAllocations = 0;
thread_local size_t tFailFrom = 0;
} // namespace

void StartCountingAllocations() {
    tAllocations = 0;
    tCounting = true;
}

size_t StopCountingAllocations() {
    tCounting = false;
    return tAllocations;
}

void FailAllocationsFrom(size_t bytes) {
    tFailFrom = bytes;
}

void* operator new(size_t size) {
    if (tCounting) {
        tAllocations++;
    }
    if (tFailFrom != 0 && size >= tFailFrom) {
        throw std::bad_alloc();
    }
    if (void* memory = std::malloc(size != 0 ? size : 1)) {
        return memory;
    }
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, size_t) noexcept {
    std::free(memory);
}
