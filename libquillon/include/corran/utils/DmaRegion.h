#pragma once
/* The copy that stands in for the console's peripheral DMA, and the memory regions
 * it keeps inside. A fixed-size copy from a registered region never reads past the
 * region's end: the part beyond is zeroes in the destination. Up to 8 regions;
 * registration and clearing happen while audio is set up or shut down, copies may
 * run on another thread meanwhile. */
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Adds [start, start + size). A ninth registration is ignored. */
void dma_region_register(const void* start, size_t size);
/* Forgets every region. */
void dma_regions_clear(void);
/* How many of length bytes may be read from source: up to the end of the first
 * registered region that holds source, all of them outside every region. */
size_t dma_region_clamp(const void* source, size_t length);
/* Copies size bytes from the host address source to destination at once and
 * answers 0; the bytes past a region's end are zeroes. The message, priority,
 * direction and queue of the console call are ignored and nothing is posted. */
int32_t dma_copy_clamped(void* ioMessage, int32_t priority, int32_t direction, uintptr_t source, void* destination,
                         size_t size, void* messageQueue);

#ifdef __cplusplus
}
#endif
