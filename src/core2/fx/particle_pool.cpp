// The shared emitter pool: sixteen slot records, slot 0 never handed out.
#include "core2/fx/particle_pool.h"

#include "core1/heap.h"
#include "core2/state/frametime.h"

#include <algorithm>

namespace {

// Hands out slot numbers instead of emitter pointers, so an emitter can be freed when idle and
// made again under the same number. A claim stores just the capacity; particle_pool_get creates
// the emitter, and particle_pool_update frees it after enough finished time. Callers should fetch
// the pointer anew for each use.
constexpr uint32_t kClaimed = 1u;
constexpr uint32_t kCapacityShift = 1;
constexpr uint32_t kCapacityMask = 0x3FFu << kCapacityShift;
constexpr float kIdleSeconds = 1.0f;

ParticlePoolSlot sSlots[PARTICLE_POOL_SLOTS];

bool IsClaimable(uint8_t slot) {
    return slot >= 1 && slot < PARTICLE_POOL_SLOTS;
}

bool IsClaimed(const ParticlePoolSlot& s) {
    return (s.flags & kClaimed) != 0;
}

void FreeEmitter(ParticlePoolSlot& s) {
    if (s.emitter != nullptr) {
        particle_emitter_free(s.emitter);
        s.emitter = nullptr;
    }
}

} // namespace

void particle_pool_reset(void) {
    for (uint8_t i = 1; i < PARTICLE_POOL_SLOTS; i++) {
        // Leaves the emitter pointer in place and frees nothing, so the emitters have to be gone
        // or freed elsewhere by then.
        sSlots[i].flags &= ~kClaimed;
    }
}

uint8_t particle_pool_alloc(int32_t capacity) {
    const auto kept = static_cast<uint32_t>(std::clamp(capacity, 0, PARTICLE_POOL_CAPACITY_MAX));
    for (uint8_t i = 1; i < PARTICLE_POOL_SLOTS; i++) {
        ParticlePoolSlot& s = sSlots[i];
        if (!IsClaimed(s)) {
            // Discards a pointer left from before a reset, which would otherwise be returned as a
            // live emitter.
            s.emitter = nullptr;
            // Capacity 20 gives flags 41: 20 shifted to 40, plus the claimed bit.
            s.flags = kClaimed | (kept << kCapacityShift);
            return i;
        }
    }
    return 0;
}

ParticleEmitter* particle_pool_get(uint8_t slot) {
    if (!IsClaimable(slot) || !IsClaimed(sSlots[slot])) {
        return nullptr;
    }
    ParticlePoolSlot& s = sSlots[slot];
    if (s.emitter == nullptr) {
        s.emitter = particle_emitter_new((s.flags & kCapacityMask) >> kCapacityShift);
        if (s.emitter == nullptr) {
            return nullptr;
        }
        // Clears automatic freeing; otherwise the list could free the emitter while the slot still
        // points to it.
        particle_emitter_keep(s.emitter);
    }
    s.idleTimer = kIdleSeconds;
    return s.emitter;
}

void particle_pool_free(uint8_t slot) {
    if (!IsClaimable(slot)) {
        return;
    }
    FreeEmitter(sSlots[slot]);
    sSlots[slot].flags &= ~kClaimed;
}

void particle_pool_free_all(void) {
    for (uint8_t i = 1; i < PARTICLE_POOL_SLOTS; i++) {
        if (IsClaimed(sSlots[i])) {
            particle_pool_free(i);
        }
    }
}

void particle_pool_update(void) {
    const float dt = frametime_delta();
    for (uint8_t i = 1; i < PARTICLE_POOL_SLOTS; i++) {
        ParticlePoolSlot& s = sSlots[i];
        if (!IsClaimed(s) || s.emitter == nullptr || !particle_emitter_is_finished(s.emitter)) {
            continue;
        }
        // Runs down in finished frames only, and particle_pool_get alone refills it. At 0.25 per
        // frame, the fourth finished frame frees the emitter. The slot stays claimed.
        s.idleTimer -= dt;
        if (s.idleTimer <= 0.0f) {
            FreeEmitter(s);
        }
    }
}

void particle_pool_relocate(void) {
    for (uint8_t i = 1; i < PARTICLE_POOL_SLOTS; i++) {
        ParticlePoolSlot& s = sSlots[i];
        if (IsClaimed(s) && s.emitter != nullptr) {
            s.emitter = static_cast<ParticleEmitter*>(stub_identity(s.emitter));
        }
    }
}

const ParticlePoolSlot* particle_pool_slot(uint8_t slot) {
    return IsClaimable(slot) ? &sSlots[slot] : nullptr;
}
