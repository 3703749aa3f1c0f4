#pragma once
/* The 64-bit key of a resource path: CRC-64 with the ECMA-182 polynomial, register
 * started at all ones, no reflection and no final inversion. Archives, display
 * lists and the extractor all store it, so it must never change. */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Hashes the bytes of path before its first NUL. No state; safe from any thread. */
uint64_t crc64_path_hash(const char* path);

#ifdef __cplusplus
}
#endif
