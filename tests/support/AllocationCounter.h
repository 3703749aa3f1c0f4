#pragma once
// Counts the allocations made through operator new on the calling thread, and makes
// large ones fail there on request.
#include <cstddef>

void StartCountingAllocations();
// The number of allocations since StartCountingAllocations.
size_t StopCountingAllocations();

// From now on, operator new on the calling thread throws std::bad_alloc for requests
// of at least bytes; 0 ends it.
void FailAllocationsFrom(size_t bytes);
