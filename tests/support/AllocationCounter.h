#pragma once
// Counts the allocations made through operator new on the calling thread.
#include <cstddef>

void StartCountingAllocations();
// The number of allocations since StartCountingAllocations.
size_t StopCountingAllocations();
