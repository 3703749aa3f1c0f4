// One particle emitter: creation with its defaults, the setters, the particle start
// and the spawns.
#include "core2/fx/particle.h"

#include "core1/heap.h"
#include "core1/math_trig.h"
#include "core2/model/assetfetch.h"
#include "core2/fx/particle_internal.h"
#include "core2/util/rand.h"
#include "port/Interpolation/FrameInterpolation.h"

#include <algorithm>
#include <cmath>

namespace {

// Holds each emitter and its particles in one heap block, with live particles packed between begin
// and end and free slots from end to limit. Setters mostly store ranges and flags; random values
// are drawn from them when a particle starts, so a range set later leaves particles already
// started as they are. Each spawn function goes through StartNext, which claims a slot and has
// Start fill it. Settings therefore have to be in place before the spawn. The flag word packs the
// asset id into bits 16 to 29 and the mode into bits 8 to 14, so writers mask their own field.
constexpr uint32_t kAssetShift = 16;
constexpr uint32_t kAssetMask = 0x3FFFu << kAssetShift;
constexpr uint32_t kModeShift = 8;
constexpr uint32_t kModeMask = 0x7Fu << kModeShift;
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

// Shared by all emitters; only grows.
int32_t sSerialCounter = 0;

// The meaning of the six places is the caller's choice. Draw3 reads a minimum triple then a
// maximum triple, while SphericalVelocity reads three minimum and maximum pairs.
void SetRange6(float* range, float a, float b, float c, float d, float e, float f) {
    range[0] = a;
    range[1] = b;
    range[2] = c;
    range[3] = d;
    range[4] = e;
    range[5] = f;
}

void SetRange2(float* range, float min, float max) {
    range[0] = min;
    range[1] = max;
}

// Uniform x, y and z from a range of minimum triple then maximum triple.
Vec3f Draw3(const float* range) {
    Vec3f v;
    v.x = rand_range(range[0], range[3]);
    v.y = rand_range(range[1], range[4]);
    v.z = rand_range(range[2], range[5]);
    return v;
}

// Reads the asset fields out of the emitter, so destruction has to call it before the block goes
// back to the heap.
void ReleaseAssets(ParticleEmitter* emitter) {
    asset_sprite_release(&emitter->sprite, &emitter->drawable);
    texture_ref_release(&emitter->model);
}

// The asset switch of particle_emitter_set_model and particle_emitter_set_sprite.
bool SwitchAsset(ParticleEmitter* emitter, int32_t assetId) {
    // Shifting before masking keeps the low 14 bits of the id, so a larger id cannot spill into
    // the flag bits above the field. Id 1806 is stored as 1806 << 16.
    const uint32_t id = (static_cast<uint32_t>(assetId) << kAssetShift) & kAssetMask;
    // An unchanged id returns early, which lets a reused emitter be configured with the same asset
    // again without a release and a fetch. A new emitter holds id 0, so asking for asset 0 on it
    // changes nothing.
    if (id == (emitter->flags & kAssetMask)) {
        return false;
    }
    emitter->flags = (emitter->flags & ~kAssetMask) | id;
    // Both kinds are released whichever is fetched next, so the old model does not remain beside a
    // new sprite, or the reverse.
    ReleaseAssets(emitter);
    return true;
}

// The range holds yaw, pitch and speed as minimum and maximum pairs, angles in degrees. Yaw 0 with
// pitch 0 points along +z and yaw 90 along +x. The minus sign on y makes a positive pitch aim
// down: pitch 90 at speed 100 gives a y velocity of -100.
Vec3f SphericalVelocity(const float* range) {
    const float speed = rand_range(range[4], range[5]);
    const float yaw = math_angle_wrap_360(rand_range(range[0], range[1])) * kDegToRad;
    const float pitch = math_angle_wrap_360(rand_range(range[2], range[3])) * kDegToRad;
    return { speed * std::cos(pitch) * std::sin(yaw), -speed * std::sin(pitch),
             speed * std::cos(pitch) * std::cos(yaw) };
}

} // namespace

namespace particles {

// The mask limits the mode to 0..127 and leaves the asset id and the single-bit flags as they
// were.
void SetMode(ParticleEmitter* emitter, int32_t mode) {
    emitter->flags = (emitter->flags & ~kModeMask) | ((static_cast<uint32_t>(mode) << kModeShift) & kModeMask);
}

int32_t Mode(const ParticleEmitter* emitter) {
    return static_cast<int32_t>((emitter->flags & kModeMask) >> kModeShift);
}

void Start(ParticleEmitter* emitter, Particle* p) {
    p->acceleration = Draw3(emitter->acceleration);
    // Just the low byte of the count reaches the particle: 3 stays 3, but 256 becomes 0.
    p->bouncesLeft = static_cast<uint8_t>(emitter->bounceCount & 0xFF);
    // With a fade-in the particle starts at factor 0; a fade-in of exactly 0 starts it at full
    // strength.
    p->alphaFactor = emitter->fadeIn == 0.0f ? 1.0f : 0.0f;
    p->frame = rand_range(static_cast<float>(emitter->frameRange[0]), static_cast<float>(emitter->frameRange[1]));
    p->frameRate = rand_range(emitter->frameRateRange[0], emitter->frameRateRange[1]);
    const Vec3f offset = Draw3(emitter->spawnOffset);
    // The emitter's position is added once, at the start. Moving the emitter with
    // particle_emitter_set_position afterwards does not touch this particle's position.
    vec3f_add(&p->position, &emitter->position, &offset);
    const float scale = rand_range(emitter->startScale[0], emitter->startScale[1]);
    p->scale = scale;
    p->startScale = scale;
    p->scaleChange = 0.0f;
    // An end range of 0 to 0 means no end scale, and the particle keeps a change of 0. Otherwise
    // the change is the difference from the drawn start: start 1.0 and end 2.5 give 1.5.
    if (emitter->endScale[0] != 0.0f || emitter->endScale[1] != 0.0f) {
        p->scaleChange = rand_range(emitter->endScale[0], emitter->endScale[1]) - scale;
    }
    p->rotation = { 0.0f, 0.0f, 0.0f };
    p->spin = Draw3(emitter->spin);
    // Incremented before use, so the first particle started gets serial 1.
    p->serial = ++sSerialCounter;
    p->age = 0.0f;
    // The default range begins at 0; the small addition keeps such a draw above zero, so a
    // division by the lifetime remains defined.
    p->lifetime = rand_range(emitter->lifetime[0], emitter->lifetime[1]) + 0.001f;
    // velocityMode tells which of two layouts the six velocity floats have. The velocity setters
    // write the floats and the mode together, because reading one layout as the other would mix
    // angles with speeds.
    p->velocity = emitter->velocityMode == 0 ? Draw3(emitter->velocity) : SphericalVelocity(emitter->velocity);
}

// The next free slot, started; null when the emitter is full.
Particle* StartNext(ParticleEmitter* emitter) {
    // An emitter of capacity 0 has begin equal to limit and so is full from the outset.
    if (emitter->end >= emitter->limit) {
        return nullptr;
    }
    Particle* p = emitter->end++;
    Start(emitter, p);
    return p;
}

} // namespace particles

using particles::StartNext;

// The result is in no list; particle_emitter_new adds it to one and turns on automatic freeing.
// The defaults written here are those that differ from the zeroed block.
ParticleEmitter* particle_emitter_alloc(uint32_t capacity) {
    // One allocation covers the emitter and its particle array, so a single heap_free releases
    // both. The sum is done in size_t, not in the 32 bits of capacity.
    const size_t size = sizeof(ParticleEmitter) + static_cast<size_t>(capacity) * sizeof(Particle);
    auto* emitter = static_cast<ParticleEmitter*>(heap_calloc(size));
    if (emitter == nullptr) {
        return nullptr;
    }
    particles::SetMode(emitter, PARTICLE_MODE_ONE_SHOT);
    emitter->colour[0] = emitter->colour[1] = emitter->colour[2] = 255;
    emitter->alpha = 255;
    emitter->fadeOutStart = 1.0f;
    emitter->bounceDamping = 0.9f;
    SetRange2(emitter->bouncePitch, 1.0f, 1.0f);
    emitter->floorHeight = PARTICLE_NO_FLOOR;
    emitter->ceilingHeight = PARTICLE_NO_CEILING;
    SetRange2(emitter->startScale, 1.0f, 1.0f);
    SetRange2(emitter->interval, 0.0f, 5.0f);
    // Drawn from the same 0 to 5 as the default interval. particle_emitter_set_interval_range may
    // replace it later.
    emitter->intervalCountdown = rand_range(0.0f, 5.0f);
    SetRange2(emitter->lifetime, 0.0f, 5.0f);
    // The array begins directly behind the emitter struct. All three pointers aim into the
    // emitter's own block, which is why particle_emitter_relocate has to shift them when the block
    // moves.
    emitter->begin = reinterpret_cast<Particle*>(emitter + 1);
    emitter->end = emitter->begin;
    emitter->limit = emitter->begin + capacity;
    // Registered once allocation has succeeded, and matched by the unregister call in
    // particle_emitter_destroy.
    FrameInterpolation_RegisterId(emitter);
    return emitter;
}

// Without this, the list frees the emitter in the first update that leaves it in one-shot mode
// with no live particles. A kept emitter lasts until its owner frees it or the whole list is
// freed.
void particle_emitter_keep(ParticleEmitter* emitter) {
    emitter->flags &= ~PARTICLE_EMITTER_AUTO_FREE;
}

// Does not remove the emitter from the list. A listed emitter has to go through
// particle_emitter_free, or the list would keep a dangling pointer.
void particle_emitter_destroy(ParticleEmitter* emitter) {
    if (emitter == nullptr) {
        return;
    }
    ReleaseAssets(emitter);
    FrameInterpolation_UnregisterId(emitter);
    heap_free(emitter);
}

void particle_emitter_spawn(ParticleEmitter* emitter, int32_t n) {
    for (int32_t i = 0; i < n; i++) {
        // The result is ignored, so particles beyond the capacity are dropped: 10 requested with 4
        // slots left starts 4.
        StartNext(emitter);
    }
}

void particle_emitter_spawn_at(ParticleEmitter* emitter, const Vec3f* a, const Vec3f* b, int32_t n) {
    for (int32_t i = 0; i < n; i++) {
        Particle* p = StartNext(emitter);
        if (p != nullptr) {
            // Replaces the position Start drew, so neither the emitter's position nor its spawn
            // offset counts here. The two points are opposite corners of a box, and each axis is
            // drawn on its own.
            p->position.x = rand_range(a->x, b->x);
            p->position.y = rand_range(a->y, b->y);
            p->position.z = rand_range(a->z, b->z);
        }
    }
}

void particle_emitter_spawn_line(ParticleEmitter* emitter, const Vec3f* a, const Vec3f* b, int32_t n) {
    for (int32_t i = 0; i < n; i++) {
        Particle* p = StartNext(emitter);
        // Spacing follows the requested n, not the free slots. With n 5 and three slots left,
        // particles land at 0, 0.25 and 0.5 of the way and the line stops there.
        if (p == nullptr) {
            return;
        }
        // A line of one particle places it at the start.
        const float f = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
        p->position.x = a->x + f * (b->x - a->x);
        p->position.y = a->y + f * (b->y - a->y);
        p->position.z = a->z + f * (b->z - a->z);
    }
}

// An emitter that has not spawned yet also counts as finished, since end equals begin. One in
// continuous mode does not, even with no live particles.
bool particle_emitter_is_finished(const ParticleEmitter* emitter) {
    return particles::Mode(emitter) == PARTICLE_MODE_ONE_SHOT && emitter->end == emitter->begin;
}

// Flattens the live particles onto one height, spawn offsets included. Particles started later
// still get their y offset added to the new height.
void particle_emitter_set_height_all(ParticleEmitter* emitter, float height) {
    emitter->position.y = height;
    for (Particle* p = emitter->begin; p < emitter->end; p++) {
        p->position.y = height;
    }
}

void particle_emitter_set_position(ParticleEmitter* emitter, const Vec3f* position) {
    emitter->position = *position;
}

void particle_emitter_set_color(ParticleEmitter* emitter, const int32_t colour[3]) {
    emitter->colour[0] = colour[0];
    emitter->colour[1] = colour[1];
    emitter->colour[2] = colour[2];
}

void particle_emitter_set_alpha(ParticleEmitter* emitter, int32_t alpha) {
    // Wraps to the low byte instead of clamping: 256 becomes 0.
    emitter->alpha = static_cast<uint8_t>(alpha & 0xFF);
}

void particle_emitter_set_draw_flags(ParticleEmitter* emitter, int32_t flags) {
    emitter->drawFlags = static_cast<uint32_t>(flags);
}

void particle_emitter_set_fade(ParticleEmitter* emitter, float fadeIn, float fadeOutStart) {
    emitter->fadeIn = fadeIn;
    emitter->fadeOutStart = fadeOutStart;
}

void particle_emitter_set_acceleration_range(ParticleEmitter* emitter, float minX, float minY, float minZ, float maxX,
                                             float maxY, float maxZ) {
    SetRange6(emitter->acceleration, minX, minY, minZ, maxX, maxY, maxZ);
}

void particle_emitter_set_velocity_range(ParticleEmitter* emitter, float minX, float minY, float minZ, float maxX,
                                         float maxY, float maxZ) {
    SetRange6(emitter->velocity, minX, minY, minZ, maxX, maxY, maxZ);
    emitter->velocityMode = 0;
}

// Arguments come as a minimum triple then a maximum triple but are stored as pairs, yaw first, for
// SphericalVelocity. Arguments 10, 20, 30, 40, 50, 60 are stored as 20, 50, 10, 40, 30, 60.
void particle_emitter_set_velocity_range_alt(ParticleEmitter* emitter, float pitchMin, float yawMin, float speedMin,
                                             float pitchMax, float yawMax, float speedMax) {
    SetRange6(emitter->velocity, yawMin, yawMax, pitchMin, pitchMax, speedMin, speedMax);
    emitter->velocityMode = 1;
}

void particle_emitter_set_spawn_offset_range(ParticleEmitter* emitter, float minX, float minY, float minZ, float maxX,
                                             float maxY, float maxZ) {
    SetRange6(emitter->spawnOffset, minX, minY, minZ, maxX, maxY, maxZ);
}

void particle_emitter_set_spin_range(ParticleEmitter* emitter, float minX, float minY, float minZ, float maxX,
                                     float maxY, float maxZ) {
    SetRange6(emitter->spin, minX, minY, minZ, maxX, maxY, maxZ);
}

void particle_emitter_set_scale_range(ParticleEmitter* emitter, float min, float max) {
    SetRange2(emitter->startScale, min, max);
}

void particle_emitter_set_end_scale_range(ParticleEmitter* emitter, float min, float max) {
    SetRange2(emitter->endScale, min, max);
}

void particle_emitter_set_lifetime_range(ParticleEmitter* emitter, float min, float max) {
    SetRange2(emitter->lifetime, min, max);
}

void particle_emitter_set_frame_range(ParticleEmitter* emitter, int32_t first, int32_t last) {
    emitter->frameRange[0] = first;
    emitter->frameRange[1] = last;
}

void particle_emitter_set_frame_rate_range(ParticleEmitter* emitter, float min, float max) {
    SetRange2(emitter->frameRateRange, min, max);
}

void particle_emitter_set_interval_range(ParticleEmitter* emitter, float min, float max) {
    SetRange2(emitter->interval, min, max);
    // A countdown that still fits below the new maximum keeps running, so repeating the call does
    // not restart it. A countdown of 3.2 survives a range of 0 to 4 but is redrawn for 0 to 0.01.
    if (emitter->intervalCountdown == 0.0f || emitter->intervalCountdown > max) {
        emitter->intervalCountdown = rand_range(min, max);
    }
}

void particle_emitter_set_duration(ParticleEmitter* emitter, float seconds) {
    // Continuous mode also stops the emitter from counting as finished, so neither the list's
    // automatic freeing nor the pool's idle timer acts while it lasts.
    particles::SetMode(emitter, PARTICLE_MODE_CONTINUOUS);
    emitter->duration = seconds;
}

void particle_emitter_set_floor_height(ParticleEmitter* emitter, float height) {
    emitter->floorHeight = height;
}

void particle_emitter_set_ceiling_height(ParticleEmitter* emitter, float height) {
    emitter->ceilingHeight = height;
}

void particle_emitter_set_bounce_count(ParticleEmitter* emitter, int16_t count) {
    emitter->bounceCount = count;
}

void particle_emitter_set_draw_mode(ParticleEmitter* emitter, int32_t mode) {
    emitter->bounceCount = static_cast<int16_t>((emitter->bounceCount & ~0xFF) | (mode & 0xFF));
}

void particle_emitter_set_bounce_damping(ParticleEmitter* emitter, float damping) {
    emitter->bounceDamping = damping;
}

void particle_emitter_set_bounce_sound(ParticleEmitter* emitter, int16_t sound, int32_t volume) {
    emitter->bounceSound = sound;
    emitter->bounceVolume = volume;
}

void particle_emitter_set_bounce_pitch(ParticleEmitter* emitter, float min, float max) {
    SetRange2(emitter->bouncePitch, min, max);
}

void particle_emitter_set_bounce_callback(ParticleEmitter* emitter, ParticleBounceFn callback) {
    emitter->bounceCallback = callback;
}

void particle_emitter_set_cull_radius(ParticleEmitter* emitter, float radius) {
    emitter->cullRadius = radius;
}

void particle_emitter_set_cull_override(ParticleEmitter* emitter, int32_t on) {
    emitter->flags =
        (emitter->flags & ~PARTICLE_EMITTER_CULL_OVERRIDE) | (on != 0 ? PARTICLE_EMITTER_CULL_OVERRIDE : 0);
}

void particle_emitter_set_height_source(ParticleEmitter* emitter, EnvObject* object, float offset) {
    // The emitter stores the pointer without owning it; particle_emitter_destroy does not release
    // the object.
    emitter->heightSource = object;
    // Kept to the 16 bits it is stored in.
    emitter->heightOffset = static_cast<int16_t>(std::clamp(offset, -32768.0f, 32767.0f));
}

void particle_emitter_set_pulse_period(ParticleEmitter* emitter, float seconds) {
    emitter->pulsePeriod = seconds;
}

void particle_emitter_set_pulse_phase(ParticleEmitter* emitter, float x, float y, float z) {
    emitter->pulsePhase = { x, y, z };
}

void particle_emitter_set_pulse_amplitude(ParticleEmitter* emitter, float x, float y, float z) {
    emitter->pulseAmplitude = { x, y, z };
}

void particle_emitter_set_model(ParticleEmitter* emitter, int32_t assetId) {
    if (SwitchAsset(emitter, assetId)) {
        // The fetch comes after SwitchAsset has released the previous assets, so the new reference
        // is not the one released.
        emitter->model = asset_fetch_model(assetId);
    }
}

void particle_emitter_set_sprite(ParticleEmitter* emitter, int32_t assetId) {
    if (SwitchAsset(emitter, assetId)) {
        emitter->sprite = asset_fetch_sprite(assetId, &emitter->drawable);
    }
}
