// The list of the map's emitters: a heap array of pointers resized by one element on
// every add and remove, updated once per frame, drawn in two passes and freed at map
// unload. Auto-free emitters leave it in the first update that finds them finished.
#include "core1/heap.h"
#include "core2/state/frametime.h"
#include "core2/fx/particle.h"
#include "core2/fx/particle_internal.h"

namespace {

ParticleEmitter** sList = nullptr;
int32_t sCount = 0;

int32_t IndexOf(const ParticleEmitter* emitter) {
    for (int32_t i = 0; i < sCount; i++) {
        if (sList[i] == emitter) {
            return i;
        }
    }
    return -1;
}

// Resizes the array to count entries; false (the array unchanged) without memory.
bool Resize(int32_t count) {
    if (count == 0) {
        heap_free(sList);
        sList = nullptr;
        return true;
    }
    auto* list = static_cast<ParticleEmitter**>(heap_realloc(sList, static_cast<size_t>(count) * sizeof(*sList)));
    if (list == nullptr) {
        return false;
    }
    sList = list;
    return true;
}

// The last entry takes the place of entry i.
void RemoveAt(int32_t i) {
    ParticleEmitter* emitter = sList[i];
    sList[i] = sList[sCount - 1];
    sCount--;
    // Shrinking never fails for want of room; the larger array is kept if it did.
    Resize(sCount);
    particle_emitter_destroy(emitter);
}

bool ReadyToFree(const ParticleEmitter* emitter) {
    return (emitter->flags & PARTICLE_EMITTER_AUTO_FREE) != 0 && particle_emitter_is_finished(emitter);
}

} // namespace

void particle_emitters_init(void) {
    sList = nullptr;
    sCount = 0;
}

ParticleEmitter* particle_emitter_new(uint32_t capacity) {
    ParticleEmitter* emitter = particle_emitter_alloc(capacity);
    if (emitter == nullptr) {
        return nullptr;
    }
    if (!Resize(sCount + 1)) {
        particle_emitter_destroy(emitter);
        return nullptr;
    }
    sList[sCount++] = emitter;
    emitter->flags |= PARTICLE_EMITTER_AUTO_FREE;
    return emitter;
}

void particle_emitter_free(ParticleEmitter* emitter) {
    const int32_t i = IndexOf(emitter);
    if (i >= 0) {
        RemoveAt(i);
    }
}

void particle_emitters_free_all(void) {
    for (int32_t i = 0; i < sCount; i++) {
        particle_emitter_destroy(sList[i]);
    }
    heap_free(sList);
    sList = nullptr;
    sCount = 0;
}

void particle_emitters_update(void) {
    particles::StepBounceCooldown(frametime_delta());
    if (sList == nullptr) {
        return;
    }
    for (int32_t i = 0; i < sCount; i++) {
        ParticleEmitter* emitter = sList[i];
        particle_emitter_update(emitter);
        emitter->flags &= ~PARTICLE_EMITTER_FINISHED;
        if (ReadyToFree(emitter)) {
            emitter->flags |= PARTICLE_EMITTER_FINISHED;
        }
    }
    int32_t i = 0;
    while (i < sCount) {
        if ((sList[i]->flags & PARTICLE_EMITTER_FINISHED) != 0) {
            RemoveAt(i);
        } else {
            i++;
        }
    }
}

void particle_emitters_draw_pass4(Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    for (int32_t i = 0; i < sCount; i++) {
        particle_emitter_draw_pass(sList[i], gfx, mtx, vtx, 4);
    }
}

void particle_emitters_draw_pass0(Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    for (int32_t i = 0; i < sCount; i++) {
        particle_emitter_draw_pass(sList[i], gfx, mtx, vtx, 0);
    }
}

void particle_emitters_draw_all(Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    particle_emitters_draw_pass4(gfx, mtx, vtx);
    particle_emitters_draw_pass0(gfx, mtx, vtx);
}

void particle_emitters_relocate(void) {
    sList = static_cast<ParticleEmitter**>(stub_identity(sList));
    for (int32_t i = 0; i < sCount; i++) {
        particle_emitter_relocate(sList[i]);
    }
}

void particle_emitter_relocate(ParticleEmitter* emitter) {
    const int32_t i = IndexOf(emitter);
    if (i < 0) {
        return;
    }
    auto* moved = static_cast<ParticleEmitter*>(stub_identity(emitter));
    const ptrdiff_t shift = reinterpret_cast<char*>(moved) - reinterpret_cast<char*>(emitter);
    moved->begin = reinterpret_cast<Particle*>(reinterpret_cast<char*>(moved->begin) + shift);
    moved->end = reinterpret_cast<Particle*>(reinterpret_cast<char*>(moved->end) + shift);
    moved->limit = reinterpret_cast<Particle*>(reinterpret_cast<char*>(moved->limit) + shift);
    sList[i] = moved;
}

int32_t particle_emitters_count(void) {
    return sCount;
}

ParticleEmitter* particle_emitters_get(int32_t index) {
    return index >= 0 && index < sCount ? sList[index] : nullptr;
}
