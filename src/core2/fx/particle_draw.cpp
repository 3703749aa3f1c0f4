// Drawing an emitter's particles: models at their positions, or sprite frames facing
// the view (or flat quads) under one sprite set-up, each particle in a
// frame-interpolation scope of its own.
#include "core2/fx/particle.h"

#include "core1/gfxbuf.h"
#include "core2/model/modelrender.h"
#include "core2/sprite/spritedraw.h"
#include "port/Interpolation/FrameInterpolation.h"

#include "yarro/Gfx.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr char kEmitterScope[] = "part_emit";
constexpr char kParticleScope[] = "part";

// Sprite set-up of untinted, fully opaque emitters: depth-tested, and without depth.
constexpr Gfx kSpriteSetup[] = {
    { 0xB6000000, 0x001F3205 }, { 0xB7000000, 0x00080205 }, { 0xBB000001, 0x80008000 }, { 0xFC119623, 0xFF2FFFFF },
    { 0xBA001402, 0x00000000 }, { 0xB900031D, 0x00504250 }, { 0xB8000000, 0 },
};
constexpr Gfx kSpriteSetupNoDepth[] = {
    { 0xB6000000, 0x001F3205 }, { 0xB7000000, 0x00080204 }, { 0xBB000001, 0x80008000 }, { 0xFC119623, 0xFF2FFFFF },
    { 0xBA001402, 0x00000000 }, { 0xB900031D, 0x00504240 }, { 0xB8000000, 0 },
};
constexpr uint32_t kCallList = 0x06000000;
constexpr uint32_t kPrimitiveColour = 0xFA000000;
constexpr int32_t kSpriteType = 15;
constexpr int32_t kSpriteTypeNoDepth = 9;
constexpr int32_t kEnvColourDrop = 8;

bool Has(const ParticleEmitter* emitter, uint32_t bit) {
    return (emitter->drawFlags & bit) != 0;
}

// An emitter alpha of 200 and a particle factor of 0.5 give 100; any fraction is dropped.
int32_t ParticleAlpha(const ParticleEmitter* emitter, const Particle* p) {
    return static_cast<int32_t>(static_cast<float>(emitter->alpha) * p->alphaFactor);
}

// The offset shifts only where the particle is drawn; its own position stays unchanged.
Vec3f DrawPosition(const ParticleEmitter* emitter, const Particle* p) {
    Vec3f at;
    vec3f_add(&at, &p->position, &emitter->drawOffset);
    return at;
}

// The triangle wave of the scale pulse on one axis of amplitude a.
float Pulse(float age, float phase, float period, float a) {
    // With period 2 and an amplitude of 0.25, the factor is 1.25 when age plus phase is 0, falls
    // to 0.75 at 1 and climbs back towards 1.25 at 2.
    const float half = period / 2.0f;
    const float t = std::fabs(std::fmod(age + phase, period) - half);
    const float factor = (1.0f - a) + (t / half) * 2.0f * a;
    // A negative age plus phase makes t larger than half, which would push the factor out of its
    // range. The bounds are sorted because a negative amplitude swaps them and std::clamp needs
    // the lower one first.
    return std::clamp(factor, std::min(1.0f - a, 1.0f + a), std::max(1.0f - a, 1.0f + a));
}

Vec3f SpriteScale(const ParticleEmitter* emitter, const Particle* p) {
    Vec3f s = { p->scale, p->scale, p->scale };
    const float period = emitter->pulsePeriod;
    // A period of 0 turns the pulse off; leaving here also keeps Pulse from dividing by zero.
    if (period == 0.0f) {
        return s;
    }
    const Vec3f& a = emitter->pulseAmplitude;
    const Vec3f& phase = emitter->pulsePhase;
    if (a.x != 0.0f) {
        s.x *= Pulse(p->age, phase.x, period, a.x);
    }
    if (a.y != 0.0f) {
        s.y *= Pulse(p->age, phase.y, period, a.y);
    }
    if (a.z != 0.0f) {
        s.z *= Pulse(p->age, phase.z, period, a.z);
    }
    return s;
}

// Models take the particle's full rotation and its plain scale; the emitter's colour and pulse are
// not applied to them.
void DrawModels(const ParticleEmitter* emitter, Gfx** gfx, Mtx** mtx) {
    // The alpha is set only when a fade or the emitter's own alpha can make it differ from 255,
    // and then for each particle, as each has its own factor.
    const bool tinted = emitter->fadeIn != 0.0f || emitter->fadeOutStart != 1.0f || emitter->alpha != 255;
    for (const Particle* p = emitter->begin; p < emitter->end; p++) {
        // The serial, not the slot, identifies the scope, so matching a particle between frames
        // does not depend on its place in the array.
        FrameInterpolation_RecordOpenChildIds(kParticleScope, static_cast<uint64_t>(p->serial), 0, 0);
        const Vec3f at = DrawPosition(emitter, p);
        if (tinted) {
            model_draw_alpha_set(ParticleAlpha(emitter, p));
        }
        model_draw_mode_set(Has(emitter, PARTICLE_DRAW_NO_DEPTH) ? 0 : 1);
        model_draw(gfx, mtx, &at, &p->rotation, p->scale, nullptr, emitter->model);
        FrameInterpolation_RecordCloseChild();
    }
}

// Opens the sprite state; true when the prebuilt set-up list was called instead.
bool BeginSprites(const ParticleEmitter* emitter, Gfx** gfx) {
    const int32_t* c = emitter->colour;
    const bool noDepth = Has(emitter, PARTICLE_DRAW_NO_DEPTH);
    // White at full alpha can use the constant set-up. Fades need no test here, because the
    // primitive colour written for each particle carries them.
    if (c[0] == 255 && c[1] == 255 && c[2] == 255 && emitter->alpha == 255) {
        if (gfxbuf_gfx_reserve(*gfx, 1)) {
            GfxWrite((*gfx)++, kCallList, GfxPointerWord(noDepth ? kSpriteSetupNoDepth : kSpriteSetup));
        }
        // True even when the reserve failed, so the caller does not end a render mode that was
        // never begun.
        return true;
    }
    sprite_type_set(noDepth ? kSpriteTypeNoDepth : kSpriteType);
    sprite_colour_set(c[0], c[1], c[2]);
    // Each environment channel lies 8 below the colour and stops at 0: 255 gives 247 and 5 gives
    // 0.
    sprite_env_colour_set(std::max(0, c[0] - kEnvColourDrop), std::max(0, c[1] - kEnvColourDrop),
                          std::max(0, c[2] - kEnvColourDrop),
                          Has(emitter, PARTICLE_DRAW_OPAQUE_ENV) ? 255 : emitter->alpha);
    sprite_render_mode_reset();
    sprite_render_mode_begin(gfx);
    return false;
}

void DrawSprites(const ParticleEmitter* emitter, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    const bool prebuilt = BeginSprites(emitter, gfx);
    const int32_t* c = emitter->colour;
    // Red, green and blue fill the top three bytes and leave the lowest free for the alpha: 255,
    // 128, 0 with alpha 100 makes 0xFF800064.
    const uint64_t rgb =
        static_cast<uint64_t>(static_cast<uint32_t>(c[0] & 0xFF) << 24 | static_cast<uint32_t>(c[1] & 0xFF) << 16 |
                              static_cast<uint32_t>(c[2] & 0xFF) << 8);
    const bool cullOverride = (emitter->flags & PARTICLE_EMITTER_CULL_OVERRIDE) != 0;
    for (const Particle* p = emitter->begin; p < emitter->end; p++) {
        FrameInterpolation_RecordOpenChildIds(kParticleScope, static_cast<uint64_t>(p->serial), 0, 0);
        if (gfxbuf_gfx_reserve(*gfx, 1)) {
            GfxWrite((*gfx)++, kPrimitiveColour, (rgb | (ParticleAlpha(emitter, p) & 0xFF)) & 0xFFFFFFFFu);
        }
        const Vec3f scale = SpriteScale(emitter, p);
        const Vec3f at = DrawPosition(emitter, p);
        // The fraction is dropped, so 2.9 still shows frame 2.
        const int32_t frame = static_cast<int32_t>(p->frame);
        sprite_viewport_set_cull_override(cullOverride ? 1 : 0);
        // Flat quads get a fixed turn of 90 about x and ignore the particle's rotation; the other
        // sprites use only its z part.
        if (Has(emitter, PARTICLE_DRAW_FLAT)) {
            const Vec3f flat = { 90.0f, 0.0f, 0.0f };
            sprite_quad_draw_3d(gfx, mtx, vtx, emitter->drawable, frame, false, &at, &flat, &scale);
        } else {
            sprite_viewport_draw_rotated(gfx, mtx, vtx, emitter->drawable, frame, false, &at, &scale, p->rotation.z);
        }
        FrameInterpolation_RecordCloseChild();
    }
    if (!prebuilt) {
        sprite_render_mode_end(gfx);
    }
}

} // namespace

// An emitter belongs to one pass, 4 or 0, so a caller that runs both draws it once; any other pass
// number draws nothing.
void particle_emitter_draw_pass(ParticleEmitter* emitter, Gfx** gfx, Mtx** mtx, Vtx** vtx, int32_t pass) {
    const int32_t emitterPass = Has(emitter, PARTICLE_DRAW_PASS4) ? 4 : 0;
    if (emitterPass != pass) {
        return;
    }
    FrameInterpolation_RecordOpenChild(kEmitterScope, FrameInterpolation_GetId(emitter));
    // A model takes precedence when a sprite is set as well; with neither, the scope is opened and
    // closed empty.
    if (emitter->model != nullptr) {
        DrawModels(emitter, gfx, mtx);
    } else if (emitter->drawable != nullptr) {
        DrawSprites(emitter, gfx, mtx, vtx);
    }
    FrameInterpolation_RecordCloseChild();
}

void particle_emitter_draw(ParticleEmitter* emitter, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    particle_emitter_draw_pass(emitter, gfx, mtx, vtx, 4);
    particle_emitter_draw_pass(emitter, gfx, mtx, vtx, 0);
}
