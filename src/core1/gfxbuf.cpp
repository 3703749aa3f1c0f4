/*
 * Owns the two buffer sets and guards their limits. Each swap hands out the other set's starts,
 * and writers then pass their cursors back in, from which the reserve functions find the buffer
 * and the room left. Matrices and commands are checked before writing, vertices only by the check
 * over the filled ranges.
 */
#include "core1/gfxbuf.h"

#include "port/EngineHelpers.h"

#include <spdlog/spdlog.h>

namespace {

Gfx* sGfx[2];
Mtx* sMtx[2];
Vtx* sVtx[2];
int32_t sSetIndex = 0;
bool sGfxRefusalLogged = false;
bool sMtxRefusalLogged = false;

/* Index of the buffer among starts[0..1] (each capacity elements) that holds cursor,
 * its end included; -1 for none. */
template <typename T> int32_t buffer_of(T* const starts[2], const T* cursor, int32_t capacity) {
    uintptr_t c = reinterpret_cast<uintptr_t>(cursor);
    for (int32_t i = 0; i < 2; i++) {
        uintptr_t start = reinterpret_cast<uintptr_t>(starts[i]);
        if (starts[i] != nullptr && c >= start && c <= start + capacity * sizeof(T)) {
            return i;
        }
    }
    return -1;
}

void log_gfx_overflow(int64_t used) {
    SPDLOG_ERROR("Gfx stack overflow: {} used vs {} capacity", used, GFXBUF_GFX_CAPACITY);
}

void log_mtx_overflow(int64_t used) {
    SPDLOG_ERROR("Mtx stack overflow: {} used vs {} capacity", used, GFXBUF_MTX_CAPACITY);
}

} // namespace

void gfxbuf_init(void) {
    // Later calls keep the buffers and only reset the index.
    if (sGfx[0] == nullptr) {
        for (int32_t i = 0; i < 2; i++) {
            sGfx[i] = static_cast<Gfx*>(GameEngine_TrackedAlloc(GFXBUF_GFX_CAPACITY * sizeof(Gfx)));
            sMtx[i] = static_cast<Mtx*>(GameEngine_TrackedAlloc(GFXBUF_MTX_CAPACITY * sizeof(Mtx)));
            sVtx[i] = static_cast<Vtx*>(GameEngine_TrackedAlloc(GFXBUF_VTX_CAPACITY * sizeof(Vtx)));
        }
    }
    sSetIndex = 0;
}

void gfxbuf_swap(Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    // After gfxbuf_init the first swap gives set 1.
    sSetIndex = 1 - sSetIndex;
    *gfx = sGfx[sSetIndex];
    *mtx = sMtx[sSetIndex];
    *vtx = sVtx[sSetIndex];
    // Lets each new frame log its first refusal again.
    sGfxRefusalLogged = false;
    sMtxRefusalLogged = false;
}

void gfxbuf_check_overflow(const Gfx* gfxStart, const Gfx* gfxEnd, const Mtx* mtxStart, const Mtx* mtxEnd,
                           const Vtx* vtxStart, const Vtx* vtxEnd) {
    int64_t commands = gfxEnd - gfxStart;
    int64_t matrices = mtxEnd - mtxStart;
    int64_t vertices = vtxEnd - vtxStart;
    if (commands > GFXBUF_GFX_CAPACITY) {
        log_gfx_overflow(commands);
    }
    if (matrices > GFXBUF_MTX_CAPACITY) {
        log_mtx_overflow(matrices);
    }
    if (vertices > GFXBUF_VTX_CAPACITY) {
        SPDLOG_ERROR("Vtx stack overflow: {} used vs {} capacity", vertices, GFXBUF_VTX_CAPACITY);
    }
}

bool gfxbuf_gfx_reserve(const Gfx* cursor, int32_t count) {
    if (cursor == nullptr) {
        return false;
    }
    int32_t set = buffer_of(sGfx, cursor, GFXBUF_GFX_CAPACITY);
    if (set < 0) {
        return true;
    }
    // At offset 11072 a run of 26 gives 11072 + 26 + 2 = 11100 and fits; one command further on it
    // is refused.
    int64_t used = (cursor - sGfx[set]) + count + GFXBUF_CLOSING_COMMANDS;
    if (used <= GFXBUF_GFX_CAPACITY) {
        return true;
    }
    if (!sGfxRefusalLogged) {
        sGfxRefusalLogged = true;
        log_gfx_overflow(used);
    }
    return false;
}

Gfx* gfxbuf_gfx_limit(const Gfx* cursor) {
    int32_t set = buffer_of(sGfx, cursor, GFXBUF_GFX_CAPACITY);
    // One past the last element, so subtracting a cursor gives the commands left.
    return set < 0 ? nullptr : sGfx[set] + GFXBUF_GFX_CAPACITY;
}

bool gfxbuf_mtx_reserve(const Mtx* cursor, int32_t count) {
    if (cursor == nullptr) {
        return false;
    }
    int32_t set = buffer_of(sMtx, cursor, GFXBUF_MTX_CAPACITY);
    if (set < 0) {
        return true;
    }
    // Matrices need no closing room: at offset 2099 one more still fits.
    int64_t used = (cursor - sMtx[set]) + count;
    if (used <= GFXBUF_MTX_CAPACITY) {
        return true;
    }
    if (!sMtxRefusalLogged) {
        sMtxRefusalLogged = true;
        log_mtx_overflow(used);
    }
    return false;
}
