#pragma once
/* Resources for plain code: each call forwards to the context's resource manager
 * (and its archive manager). Loads wait for the manager's loading pool, strip a
 * leading "__VRK__" and answer cached resources from the cache; the cache keeps
 * what they load. Paths, masks and hashes are those the archives file entries
 * under. Call only while the context holds its resource manager; path and mask
 * arguments must not be null. */
#include "libquillon/bridge/export.h"

#include <stdbool.h>
#include <stdint.h>

/* True once the manager holds at least one archive. */
QUILLON_EXPORT bool IsResourceManagerLoaded(void);
/* The CRC-64 path hash of path; loads nothing. */
QUILLON_EXPORT uint64_t ResourceGetCrcByName(const char* path);
/* The stored path of a hash, null when no archive holds it; valid while the
 * archive manager exists. */
QUILLON_EXPORT const char* ResourceGetNameByCrc(uint64_t crc);

/* The resource's data, null when it does not load. The cache owns it. */
QUILLON_EXPORT void* ResourceGetDataByName(const char* path);
QUILLON_EXPORT void* ResourceGetDataByCrc(uint64_t crc);
/* Its size in bytes, 0 when it does not load. */
QUILLON_EXPORT uint64_t ResourceGetSizeByName(const char* path);
QUILLON_EXPORT uint64_t ResourceGetSizeByCrc(uint64_t crc);
/* Whether it is custom data, false when it does not load. */
QUILLON_EXPORT bool ResourceGetIsCustomByName(const char* path);
QUILLON_EXPORT bool ResourceGetIsCustomByCrc(uint64_t crc);

/* A texture's width, height and image size. When the path does not load as a
 * texture, an error is logged and the answer is 0xFFFF (width, height) or
 * UINT64_MAX (size). */
QUILLON_EXPORT uint16_t ResourceGetTexWidthByName(const char* path);
QUILLON_EXPORT uint16_t ResourceGetTexWidthByCrc(uint64_t crc);
QUILLON_EXPORT uint16_t ResourceGetTexHeightByName(const char* path);
QUILLON_EXPORT uint16_t ResourceGetTexHeightByCrc(uint64_t crc);
QUILLON_EXPORT uint64_t ResourceGetTexSizeByName(const char* path);
QUILLON_EXPORT uint64_t ResourceGetTexSizeByCrc(uint64_t crc);

/* Loads the resource and marks it dirty, so that the next load reads it again;
 * holders keep the old data. Nothing when it does not load. */
QUILLON_EXPORT void ResourceDirtyByName(const char* path);
QUILLON_EXPORT void ResourceDirtyByCrc(uint64_t crc);
/* Marks every resource the mask lists dirty on the loading pool; returns at once. */
QUILLON_EXPORT void ResourceDirtyDirectory(const char* mask);
/* Loads every resource the mask lists and waits; they stay cached. */
QUILLON_EXPORT void ResourceLoadDirectory(const char* mask);
/* The same on the loading pool; returns at once. */
QUILLON_EXPORT void ResourceLoadDirectoryAsync(const char* mask);
/* Drops the cache's entry; nothing when the path is not cached or the hash unknown. */
QUILLON_EXPORT void ResourceUnloadByName(const char* path);
QUILLON_EXPORT void ResourceUnloadByCrc(uint64_t crc);
QUILLON_EXPORT void ResourceUnloadDirectory(const char* mask);

/* Copies as many of the archives' game versions as fit in capacityBytes into
 * versions and stores the number of versions, all of them, in count. */
QUILLON_EXPORT void ResourceGetGameVersions(uint32_t* versions, uint64_t capacityBytes, uint64_t* count);
QUILLON_EXPORT bool ResourceHasGameVersion(uint32_t version);
