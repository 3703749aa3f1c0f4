/*
 * Drives the vertex effects that recolour, shift and move a mesh. vertexfx_choose turns a mesh id
 * into an effect and a parameter, and vertexfx_handler gives that effect's functions. Init must
 * run before update, because each update casts the same untyped state block to its own struct and
 * carries on from the values there. An update advances that state and then writes output vertices
 * through ForEachVertex, mostly as a function of the unchanged source vertex, so results do not
 * pile up from frame to frame. Glow is the one effect that reads another effect's state, that of a
 * light flash.
 */
#include "core2/world/envobj_effects.h"

#include "core1/sfxplayer.h"
#include "core2/state/frametime.h"
#include "core2/util/rand.h"
#include "port/OS/OSTimer.h"

#include <cmath>
#include <cstring>

namespace {

constexpr double kPi = 3.141592654;
constexpr int32_t kFlashSound = 181;

struct Flicker {
    float factor;
};

struct Scroll {
    float position;
    float speed;
};

struct Pulse {
    float value;
    float speed;
};

// In phase 1 value moves by speed; in phase 2 it rests at zero while wait runs out.
struct Blink {
    int32_t phase;
    float value;
    float speed;
    float wait;
};

// minX and minZ anchor the wave pattern to the mesh's corner, and phase1 and phase2 move its sine
// and cosine parts separately. sDrift and tDrift are worked out once per update and then added to
// each vertex's texture coordinates.
struct Water {
    float minX, minZ;
    float centre;
    float amplitude;
    float halfSpan;
    float speed;
    float time;
    float phase1, phase2;
    int16_t sDrift, tDrift;
};

struct Glow {
    float value;
};

// Effect states are placed in a fixed block of ENVOBJ_STATE_SIZE bytes, so a field added to one of
// these structs must still fit, or the build stops here.
static_assert(sizeof(EnvMover) <= ENVOBJ_STATE_SIZE);
static_assert(sizeof(EnvAnimated) <= ENVOBJ_STATE_SIZE);
static_assert(sizeof(EnvLightFlash) <= ENVOBJ_STATE_SIZE);
static_assert(sizeof(Water) <= ENVOBJ_STATE_SIZE);

// Converting a float outside the int32_t range is undefined in C++, so NaN becomes 0 and large
// values saturate first. 2147483520 is the largest float below 2^31.
int32_t Trunc(float v) {
    if (!(v == v)) {
        return 0;
    }
    if (v >= 2147483520.0f) {
        return INT32_MAX;
    }
    if (v <= -2147483520.0f) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(v);
}

// A moved coordinate: truncated, its low 16 bits as a signed number.
float Coord(float v) {
    // Values past the 16-bit range wrap instead of saturating: 40000 becomes -25536.
    return static_cast<float>(static_cast<int16_t>(static_cast<uint16_t>(Trunc(v) & 0xFFFF)));
}

// Keeps the low eight bits, so 256 becomes 0 and -1 becomes 255. Callers that can pass 255 have to
// limit the value beforehand, as GlowUpdate does.
uint8_t Channel(float v) {
    return static_cast<uint8_t>(Trunc(v) & 0xFF);
}

int16_t Nearest(double v) {
    // Written as a negated range test so that NaN, which fails both comparisons, also gives 0.
    if (!(v > -2.0e9 && v < 2.0e9)) {
        return 0;
    }
    return static_cast<int16_t>(std::lround(v));
}

float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

// Runs fn(source, output, context) over the mesh's vertices.
template <typename Context>
void ForEachVertex(ModelMeshInstance* owner, int32_t meshId, Context* context,
                   void (*fn)(const QZVertex* source, QZVertex* output, Context* context)) {
    // The mesh walker passes on a single untyped pointer, so the function and its context travel
    // together in this struct. It is on the stack and must not be used after this function
    // returns.
    struct Call {
        void (*fn)(const QZVertex*, QZVertex*, Context*);
        Context* context;
    } call = { fn, context };
    model_mesh_vertex_foreach(
        owner, meshId,
        [](int32_t, const QZVertex* source, QZVertex* output, void* state) {
            auto* c = static_cast<Call*>(state);
            c->fn(source, output, c->context);
        },
        &call);
}

// Scales the source colour, not the previous output, so a factor of 0.8 held for many frames stays
// 0.8. Alpha is left alone. Factors from 0 to 1 keep the products inside Channel's range.
void ApplyColourFactor(ModelMeshInstance* owner, int32_t meshId, float factor) {
    ForEachVertex<float>(owner, meshId, &factor, [](const QZVertex* s, QZVertex* o, float* f) {
        o->r = Channel(s->r * *f);
        o->g = Channel(s->g * *f);
        o->b = Channel(s->b * *f);
    });
}

// Flicker and time flicker.
void FlickerInit(void* state, int32_t, ModelMeshInstance*, int32_t) {
    static_cast<Flicker*>(state)->factor = 1.0f;
}

void FlickerUpdate(void* state, ModelMeshInstance* owner, int32_t meshId) {
    auto* f = static_cast<Flicker*>(state);
    // A random walk: each update moves the factor by at most about 0.04, whatever the frame time,
    // and the clamp keeps the mesh between 80% and full brightness.
    f->factor = Clamp(f->factor + rand_range(-0.04f, 0.04f), 0.8f, 1.0f);
    ApplyColourFactor(owner, meshId, f->factor);
}

void TimeFlickerUpdate(void* state, ModelMeshInstance* owner, int32_t meshId) {
    auto* f = static_cast<Flicker*>(state);
    f->factor -= 0.04f;
    // The low five bits of the clock give 0 to 31, and 31 / 387.5 is 0.08. With the 0.04 taken off
    // above, the step lies between -0.04 and 0.04, the same span as the random flicker, but
    // without drawing a random number.
    f->factor += static_cast<float>(OSCall_GetTime() & 31) / 387.5f;
    f->factor = Clamp(f->factor, 0.8f, 1.0f);
    ApplyColourFactor(owner, meshId, f->factor);
}

// Scroll.
void ScrollInit(void* state, int32_t parameter, ModelMeshInstance*, int32_t) {
    auto* s = static_cast<Scroll*>(state);
    s->position = 0.0f;
    s->speed = static_cast<float>(parameter);
}

void ScrollUpdate(void* state, ModelMeshInstance* owner, int32_t meshId) {
    auto* s = static_cast<Scroll*>(state);
    // The parameter is the scroll speed in steps of 64 texture units: parameter 10 moves t by 640
    // for each unit of frame time.
    s->position += frametime_delta() * s->speed * 64.0f;
    // Taking off 0x4000 keeps the offset small as time goes on: 16400 becomes 16. The fraction is
    // kept, so slow scrolling does not lose movement at the wrap.
    if (Trunc(s->position) > 0x4000) {
        s->position -= 0x4000;
    }
    int32_t offset = Trunc(s->position);
    ForEachVertex<int32_t>(owner, meshId, &offset,
                           [](const QZVertex* s, QZVertex* o, int32_t* t) { o->t = static_cast<int16_t>(s->t + *t); });
}

// Pulse.
void PulseInit(void* state, int32_t parameter, ModelMeshInstance*, int32_t) {
    auto* p = static_cast<Pulse*>(state);
    p->value = 0.5f;
    // The added 1 keeps parameter 0 moving, at 0.01 per unit of time; parameter 49 gives 0.5.
    p->speed = (parameter + 1) * 0.01f;
}

void PulseUpdate(void* state, ModelMeshInstance* owner, int32_t meshId) {
    auto* p = static_cast<Pulse*>(state);
    p->value += p->speed * frametime_delta();
    // The value is put exactly on the limit before the direction turns, so an overshoot after a
    // long frame is dropped and the next step leads back into the range 0.3 to 1.
    if (p->value >= 1.0f) {
        p->value = 1.0f;
        p->speed = -p->speed;
    } else if (p->value < 0.3f) {
        p->value = 0.3f;
        p->speed = -p->speed;
    }
    ApplyColourFactor(owner, meshId, p->value);
}

// Blink.
void BlinkInit(void* state, int32_t parameter, ModelMeshInstance*, int32_t) {
    auto* b = static_cast<Blink*>(state);
    // wait needs no value here, since phase 2 is entered only in BlinkUpdate, which sets it at
    // that moment.
    b->phase = 1;
    b->value = 0.5f;
    b->speed = (parameter + 1) * 0.01f;
}

void BlinkUpdate(void* state, ModelMeshInstance* owner, int32_t meshId) {
    auto* b = static_cast<Blink*>(state);
    float dt = frametime_delta();
    if (b->phase == 1) {
        b->value += b->speed * dt;
        if (b->value >= 1.0f) {
            b->value = 1.0f;
            b->speed = -b->speed;
        } else if (b->value < 0.0f) {
            // The speed is already turned upwards before the rest begins, so when the wait of 1.0
            // ends, phase 1 simply continues with a rising value.
            b->speed = -b->speed;
            b->value = 0.0f;
            b->phase = 2;
            b->wait = 1.0f;
        }
    } else {
        b->wait -= dt;
        if (b->wait <= 0.0f) {
            b->phase = 1;
        }
    }
    // Runs in both phases. During the rest the factor is 0, so the alpha written is 0.
    ForEachVertex<float>(owner, meshId, &b->value,
                         [](const QZVertex* s, QZVertex* o, float* v) { o->a = Channel(s->a * *v); });
}

// Texture drift shared by the water and the animated effect (s the same, t apart).
int16_t DriftS(float time) {
    // The two waves repeat after 10 and 25 units of time, so the pair repeats after 50. The sum is
    // at most (150 + 100) * 0.8 = 200 either way, well inside 16 bits.
    return Nearest((std::cos(time * 0.2 * kPi) * 150.0 + std::sin(time * 0.08 * kPi) * 100.0) * 0.8);
}

// Water.
void WaterInit(void* state, int32_t parameter, ModelMeshInstance* owner, int32_t meshId) {
    auto* w = static_cast<Water*>(state);
    int16_t lo[3], hi[3];
    model_mesh_bounds_get2(owner, meshId, lo, hi);
    float span = static_cast<float>(hi[1] - lo[1]);
    w->minX = lo[0];
    w->minZ = lo[2];
    w->centre = (lo[1] + hi[1]) / 2.0f;
    // The wave in WaterUpdate is a sine plus a cosine, at most 2 either way. A quarter of the
    // height span therefore keeps the surface within the mesh's original lowest and highest y.
    w->amplitude = span / 4.0f;
    w->halfSpan = span / 2.0f;
    // Parameters 0 to 10 give speeds 0 to 1, so 5 gives 0.5; larger ones are held at 1.
    w->speed = parameter <= 10 ? parameter / 10.0f : 1.0f;
}

void WaterUpdate(void* state, ModelMeshInstance* owner, int32_t meshId) {
    auto* w = static_cast<Water*>(state);
    float dt = frametime_delta();
    w->time += dt;
    w->phase1 += w->speed * dt * 3.0f;
    // The extra 0.01 makes the second wave slightly faster, so the pattern keeps changing, and it
    // keeps that wave moving when the parameter is 0.
    w->phase2 += (w->speed + 0.01f) * dt * 3.0f;
    w->sDrift = DriftS(w->time);
    w->tDrift = Nearest((std::cos(w->time * 0.22 * kPi) * 100.0 + std::sin(w->time * 0.5 * kPi) * 50.0) * 0.8);
    ForEachVertex<Water>(owner, meshId, w, [](const QZVertex* s, QZVertex* o, Water* w) {
        // x and z are read from the output vertex, which this effect does not move, so the
        // vertex's place sets its phase. Vertices at the same x and z get the same wave and stay
        // together.
        float wave =
            (std::cos((o->z - w->minZ) * 200.0f + w->phase2) + std::sin((o->x - w->minX) * 200.0f + w->phase1)) *
            w->amplitude;
        // The height replaces the source y instead of adding to it: the mesh becomes a sheet
        // around its middle height.
        o->y = Coord(w->centre + wave);
        // Dividing by the half span brings the wave to -1 to 1, so the shade runs from 155 in a
        // trough through 205 to 255 on a crest. A flat mesh has a half span of 0 and takes the
        // middle shade, which avoids 0 / 0.
        int32_t shade = w->halfSpan != 0.0f ? Trunc(wave / w->halfSpan * 50.0f + 205.0f) : 205;
        o->r = Channel(shade * s->r / 255.0f);
        o->g = Channel(shade * s->g / 255.0f);
        o->b = Channel(shade * s->b / 255.0f);
        o->s = static_cast<int16_t>(s->s + w->sDrift);
        o->t = static_cast<int16_t>(s->t + w->tDrift);
    });
}

// Animated.
void AnimatedInit(void* state, int32_t parameter, ModelMeshInstance*, int32_t) {
    auto* a = static_cast<EnvAnimated*>(state);
    // A random starting time keeps meshes with this effect from bobbing in step.
    a->time = rand_unit();
    a->amplitude = static_cast<float>(parameter);
}

void AnimatedUpdate(void* state, ModelMeshInstance* owner, int32_t meshId) {
    auto* a = static_cast<EnvAnimated*>(state);
    float dt = frametime_delta();
    a->time += dt;
    a->sOffset = DriftS(a->time);
    a->tOffset = Nearest((std::sin(a->time * 0.5 * kPi) * 50.0 + std::cos(a->time * 0.22 * kPi) * 100.0) * 0.8);
    // The weights 0.25 and 0.75 add up to 1, so the bob stays within the amplitude. Parameter 20
    // gives a slow part of up to 5 and a faster part of up to 15.
    double bob =
        std::sin(a->time * 0.11 * kPi) * a->amplitude * 0.25 + std::cos(a->time * 0.5 * kPi) * a->amplitude * 0.75;
    double base = a->heightTarget;
    // While a glide started by envobj_anim_start runs, the base height is interpolated; afterwards
    // it is the target. From 0 to 100 over 2.0, an elapsed time of 0.5 gives 25. Limiting elapsed
    // to the duration makes the last step land on the target, and a duration of 0 never reaches
    // the division.
    if (a->elapsed < a->duration) {
        a->previousElapsed = a->elapsed;
        a->elapsed = a->elapsed + dt < a->duration ? a->elapsed + dt : a->duration;
        base = a->heightStart + static_cast<double>(a->heightTarget - a->heightStart) * a->elapsed / a->duration;
    }
    a->currentHeight = Nearest(base + bob);
    vertexfx_animated_apply(a, owner, meshId);
}

// Light flash.
void NewSeries(EnvLightFlash* f) {
    // Draws how many flashes the next series has and the long pause before it. The count restarts
    // at 0 because it is raised when a flash begins.
    f->count = 0;
    f->flashes = rand_int_range(1, 4);
    f->wait = rand_range(4.0f, 6.0f);
}

void LightFlashInit(void* state, int32_t, ModelMeshInstance*, int32_t) {
    auto* f = static_cast<EnvLightFlash*>(state);
    f->state = 0;
    f->opacity = 0.0f;
    NewSeries(f);
}

void LightFlashUpdate(void* state, ModelMeshInstance* owner, int32_t meshId) {
    constexpr float kRamp = 0.04f;
    auto* f = static_cast<EnvLightFlash*>(state);
    float dt = frametime_delta();
    // State 0 waits and state 1 flashes. With three flashes, the first two are followed by a short
    // gap of 0.1 to 0.2 and the third by a new series with its pause of 4 to 6.
    if (f->state == 0) {
        f->wait -= dt;
        if (f->wait <= 0.0f) {
            f->peak = rand_int_range(200, 255);
            f->count++;
            f->flashTime = rand_range(0.08f, 0.12f);
            f->flashElapsed = 0.0f;
            f->state = 1;
            // Just the first flash of a series makes a sound, so the quick repeats share it, and
            // none is played while envobj_enabled() is false.
            if (f->count == 1 && envobj_enabled()) {
                int32_t volume = rand_int_range(10000, 20000);
                float pitch = rand_range(0.9f, 1.1f);
                sfx_play_id_pitch_volume(kFlashSound, pitch, volume);
            }
        }
    } else {
        f->flashElapsed += dt;
        // The end of the flash is tested before the ramps, so opacity returns to exactly 0 and
        // never goes negative. flashTime is drawn from 0.08 upwards, twice kRamp, which leaves
        // room for both ramps. With a peak of 240 and a time of 0.1, the opacity is 120 at 0.02,
        // 240 at 0.05 and 120 again at 0.08.
        if (f->flashElapsed >= f->flashTime) {
            f->opacity = 0.0f;
            f->state = 0;
            if (f->count < f->flashes) {
                f->wait = rand_range(0.1f, 0.2f);
            } else {
                NewSeries(f);
            }
        } else if (f->flashElapsed < kRamp) {
            f->opacity = f->peak * f->flashElapsed / kRamp;
        } else if (f->flashElapsed > f->flashTime - kRamp) {
            f->opacity = f->peak * (f->flashTime - f->flashElapsed) / kRamp;
        } else {
            f->opacity = static_cast<float>(f->peak);
        }
    }
    // The opacity replaces the alpha, whatever the source vertex holds, so the mesh has alpha 0
    // between flashes.
    ForEachVertex<float>(owner, meshId, &f->opacity,
                         [](const QZVertex*, QZVertex* o, float* opacity) { o->a = Channel(*opacity); });
}

// Glow.
void GlowInit(void* state, int32_t, ModelMeshInstance*, int32_t) {
    static_cast<Glow*>(state)->value = 0.0f;
}

void GlowUpdate(void* state, ModelMeshInstance* owner, int32_t meshId) {
    auto* g = static_cast<Glow*>(state);
    // Ids 900 to 999 select a light flash and 1000 to 1099 a glow, so glow mesh 1005 follows flash
    // mesh 905. Without a matching flash the mesh keeps its source colours.
    const EnvLightFlash* flash = envobj_find_light(meshId - 100);
    g->value = flash != nullptr ? flash->opacity / 255.0f : 0.0f;
    ForEachVertex<float>(owner, meshId, &g->value, [](const QZVertex* s, QZVertex* o, float* v) {
        float add = *v * 50.0f;
        // A full flash adds 50 to each channel. The limit is needed because Channel wraps: 230 +
        // 50 = 280 would come out as 24.
        o->r = Channel(std::fmin(s->r + add, 255.0f));
        o->g = Channel(std::fmin(s->g + add, 255.0f));
        o->b = Channel(std::fmin(s->b + add, 255.0f));
    });
}

// Mover.
void MoverInit(void* state, int32_t, ModelMeshInstance* owner, int32_t meshId) {
    auto* m = static_cast<EnvMover*>(state);
    // The bounds are taken once, at init. MoverApply rotates about their centre and
    // envobj_bounds_contain_xz tests points against them.
    model_mesh_bounds_get2(owner, meshId, m->boundsMin, m->boundsMax);
}

void MoverRelease(void* state) {
    auto* m = static_cast<EnvMover*>(state);
    // Slot 0 means no sound. Clearing the slot lets this run both at the end of a motion and as
    // the release handler without freeing the same slot twice.
    if (m->soundSlot != 0) {
        sfx_slot_release(m->soundSlot);
        m->soundSlot = 0;
    }
}

void Nothing(void*) {}

// Advances a colour tween; false when it is not running. *progress is elapsed /
// duration after the step.
bool StepColourTween(EnvMover* m, float* elapsed, float duration, float* progress) {
    // A duration of 0 marks a tween that is not running; this form of the test rejects NaN as
    // well.
    if (!(duration > 0.0f)) {
        return false;
    }
    *elapsed += frametime_delta();
    if (*elapsed >= duration) {
        *elapsed = duration;
        // For a tween running alone, the count of 2 makes the end colour get written on two
        // updates: CountdownEnds lowers it to 1 in the update that reaches the end and to 0 in the
        // next, which stops the tween.
        if (m->endCountdown == 0) {
            m->endCountdown = 2;
        }
    }
    *progress = *elapsed / duration;
    return true;
}

// Counts the end countdown down; true when the tween ends now.
bool CountdownEnds(EnvMover* m) {
    if (m->endCountdown == 0) {
        return false;
    }
    m->endCountdown--;
    return m->endCountdown == 0;
}

struct ColourValues {
    float channel[4];
    bool opacityOnly;
};

void MoverColours(EnvMover* m, ModelMeshInstance* owner, int32_t meshId) {
    float progress;
    // The first tween multiplies the source colours by factors; the second, below, writes channel
    // values outright. As it runs later, the second wins where both write the same channel.
    if (StepColourTween(m, &m->color1Elapsed, m->color1Duration, &progress)) {
        float factor[4];
        for (int32_t i = 0; i < 4; i++) {
            factor[i] = m->color1Start[i] + (m->color1End[i] - m->color1Start[i]) * progress;
        }
        ForEachVertex<float>(owner, meshId, factor, [](const QZVertex* s, QZVertex* o, float* f) {
            o->r = Channel(s->r * f[0]);
            o->g = Channel(s->g * f[1]);
            o->b = Channel(s->b * f[2]);
            o->a = Channel(s->a * f[3]);
        });
        if (CountdownEnds(m)) {
            m->color1Duration = 0.0f;
        }
    }
    if (StepColourTween(m, &m->color2Elapsed, m->color2Duration, &progress)) {
        ColourValues values;
        // In opacity mode the red, green and blue of the second tween are not applied, so values
        // left there by an earlier tween have no effect.
        values.opacityOnly = m->mode == ENV_MOVER_OPACITY;
        for (int32_t i = 0; i < 4; i++) {
            values.channel[i] = m->color2Start[i] + (m->color2End[i] - m->color2Start[i]) * progress;
        }
        ForEachVertex<ColourValues>(owner, meshId, &values, [](const QZVertex*, QZVertex* o, ColourValues* v) {
            o->a = Channel(v->channel[3]);
            if (!v->opacityOnly) {
                o->r = Channel(v->channel[0]);
                o->g = Channel(v->channel[1]);
                o->b = Channel(v->channel[2]);
            }
        });
        if (CountdownEnds(m)) {
            m->color2Duration = 0.0f;
        }
    }
}

void MoverSound(EnvMover* m, float progress) {
    if (m->soundSlot == 0) {
        return;
    }
    // Pitch drifts at random in proportion to frame time and stays between the limits given when
    // the sound was started.
    float pitch = sfx_slot_get_pitch(m->soundSlot) + rand_range(-1.0f, 1.0f) * frametime_delta();
    sfx_slot_set_pitch(m->soundSlot, Clamp(pitch, m->pitchLow, m->pitchHigh));
    int32_t volume = sfx_slot_get_volume(m->soundSlot) + rand_int_range(-15, 15);
    volume = volume < 31000 ? 31000 : (volume > 32767 ? 32767 : volume);
    // The last 15% of the motion fades the sound: at progress 0.925 the volume is halved. Lifting
    // the volume back to at least 31000 just above keeps one update's fade from being applied on
    // top of the last.
    if (progress >= 0.85f) {
        volume = Trunc(volume * (1.0f - (progress - 0.85f) / 0.15f));
    }
    sfx_slot_set_volume(m->soundSlot, volume);
}

struct MotionFrame {
    const EnvMover* mover;
    float progress;
    float cx, cy;
};

void MoverApply(EnvMover* m, ModelMeshInstance* owner, int32_t meshId, float progress) {
    MotionFrame frame = { m, progress, (m->boundsMin[0] + m->boundsMax[0]) / 2.0f,
                          (m->boundsMin[1] + m->boundsMax[1]) / 2.0f };
    ForEachVertex<MotionFrame>(owner, meshId, &frame, [](const QZVertex* s, QZVertex* o, MotionFrame* f) {
        const EnvMover* m = f->mover;
        float p = f->progress;
        switch (m->mode) {
            case ENV_MOVER_EASED:
                // The fourth power gives a slow start and a fast finish: halfway through the time,
                // p is 0.0625. The result then goes through the linear case.
                p = p * p * p * p;
                [[fallthrough]];
            case ENV_MOVER_LINEAR:
                // Start and end positions are offsets added to the source vertex, so an offset of
                // zero leaves the mesh where it was modelled.
                o->x = Coord(s->x + m->startPosition.x + (m->endPosition.x - m->startPosition.x) * p);
                o->y = Coord(s->y + m->startPosition.y + (m->endPosition.y - m->startPosition.y) * p);
                o->z = Coord(s->z + m->startPosition.z + (m->endPosition.z - m->startPosition.z) * p);
                break;
            case ENV_MOVER_HEIGHT:
                // The offset is truncated before it is added, so the whole mesh shifts by the same
                // whole number.
                o->y = Coord(s->y + static_cast<float>(Trunc(m->tweenStart + (m->tweenEnd - m->tweenStart) * p)));
                break;
            case ENV_MOVER_ROTATION: {
                // The tween holds degrees. The turn is in the x-y plane about the centre of the
                // bounds and starts from the source vertex, so the angle is absolute and z is
                // unchanged.
                double angle = (m->tweenStart + (m->tweenEnd - m->tweenStart) * p) * kPi / 180.0;
                double dx = s->x - f->cx, dy = s->y - f->cy;
                o->x = Coord(static_cast<float>(f->cx + dx * std::cos(angle) - dy * std::sin(angle)));
                o->y = Coord(static_cast<float>(f->cy + dx * std::sin(angle) + dy * std::cos(angle)));
                break;
            }
            default:
                break;
        }
    });
}

void MoverUpdate(void* state, ModelMeshInstance* owner, int32_t meshId) {
    auto* m = static_cast<EnvMover*>(state);
    // Colours come before the mode test, so colour tweens also run on a mover that is idle.
    MoverColours(m, owner, meshId);
    if (m->mode == ENV_MOVER_IDLE || m->mode == ENV_MOVER_OPACITY) {
        return;
    }
    m->elapsed += frametime_delta();
    if (m->elapsed > m->duration) {
        m->elapsed = m->duration;
    }
    // StartMotion replaces a duration of 0 with a tiny one, which keeps this division valid.
    float progress = m->elapsed / m->duration;
    MoverSound(m, progress);
    MoverApply(m, owner, meshId, progress);
    if (m->elapsed >= m->duration) {
        // The end state and the idle mode are set before the callback, so a callback that starts
        // another motion does not have it overwritten here.
        m->motionState = m->endState;
        m->mode = ENV_MOVER_IDLE;
        if (m->callback != nullptr) {
            m->callback(m, m->motionState);
        }
        MoverRelease(m);
    }
}

// Indexed directly by the VertexEffect value, so the rows must keep the order of the enum. The
// first row has no init or update, so these must be checked before a call; release can be called
// on any row.
const VertexEffectHandler kHandlers[] = {
    /* VERTEXFX_NONE */ { nullptr, nullptr, Nothing },
    /* VERTEXFX_FLICKER */ { FlickerInit, FlickerUpdate, Nothing },
    /* VERTEXFX_TIME_FLICKER */ { FlickerInit, TimeFlickerUpdate, Nothing },
    /* VERTEXFX_SCROLL */ { ScrollInit, ScrollUpdate, Nothing },
    /* VERTEXFX_ANIMATED */ { AnimatedInit, AnimatedUpdate, Nothing },
    /* VERTEXFX_MOVER */ { MoverInit, MoverUpdate, MoverRelease },
    /* VERTEXFX_PULSE */ { PulseInit, PulseUpdate, Nothing },
    /* VERTEXFX_WATER */ { WaterInit, WaterUpdate, Nothing },
    /* VERTEXFX_BLINK */ { BlinkInit, BlinkUpdate, Nothing },
    /* VERTEXFX_LIGHT_FLASH */ { LightFlashInit, LightFlashUpdate, Nothing },
    /* VERTEXFX_GLOW */ { GlowInit, GlowUpdate, Nothing },
};

constexpr int32_t kKinds = 9;
// An effect's position is its kind number, and the two lists differ: scroll is kind 1 here and
// kind 2 for actors. Glow is found only in this list, time flicker only in the other.
constexpr VertexEffect kEnvEffects[kKinds] = { VERTEXFX_FLICKER,  VERTEXFX_SCROLL, VERTEXFX_MOVER,
                                               VERTEXFX_ANIMATED, VERTEXFX_PULSE,  VERTEXFX_WATER,
                                               VERTEXFX_BLINK,    VERTEXFX_GLOW,   VERTEXFX_LIGHT_FLASH };
constexpr VertexEffect kActorEffects[kKinds] = { VERTEXFX_FLICKER, VERTEXFX_TIME_FLICKER, VERTEXFX_SCROLL,
                                                 VERTEXFX_MOVER,   VERTEXFX_ANIMATED,     VERTEXFX_PULSE,
                                                 VERTEXFX_WATER,   VERTEXFX_BLINK,        VERTEXFX_LIGHT_FLASH };

int32_t KindOf(const VertexEffect* table, VertexEffect effect) {
    for (int32_t kind = 0; kind < kKinds; kind++) {
        if (table[kind] == effect) {
            return kind;
        }
    }
    return -1;
}

} // namespace

int32_t vertexfx_env_kind(enum VertexEffect effect) {
    return effect == VERTEXFX_NONE ? -1 : KindOf(kEnvEffects, effect);
}

int32_t vertexfx_actor_kind(enum VertexEffect effect, bool specialMode) {
    // With specialMode, a flicker gives kind 1 instead of 0, and vertexfx_actor_effect maps that
    // back to the time flicker.
    if (effect == VERTEXFX_FLICKER && specialMode) {
        effect = VERTEXFX_TIME_FLICKER;
    }
    return effect == VERTEXFX_NONE ? -1 : KindOf(kActorEffects, effect);
}

enum VertexEffect vertexfx_env_effect(int32_t kind) {
    return kind >= 0 && kind < kKinds ? kEnvEffects[kind] : VERTEXFX_NONE;
}

enum VertexEffect vertexfx_actor_effect(int32_t kind) {
    return kind >= 0 && kind < kKinds ? kActorEffects[kind] : VERTEXFX_NONE;
}

enum VertexEffect vertexfx_choose(int32_t meshId, int32_t* parameter) {
    static const VertexEffect kByHundred[] = { VERTEXFX_SCROLL, VERTEXFX_FLICKER, VERTEXFX_ANIMATED,
                                               VERTEXFX_MOVER,  VERTEXFX_PULSE,   VERTEXFX_MOVER,
                                               VERTEXFX_WATER,  VERTEXFX_BLINK,   VERTEXFX_LIGHT_FLASH,
                                               VERTEXFX_GLOW };
    if (meshId <= 100 || meshId >= 1100) {
        *parameter = 0;
        return VERTEXFX_NONE;
    }
    // Id 437 gives hundred 4 and parameter 37, and entry 3 of the table is the mover. The hundreds
    // 4 and 6 both select it. Id 100 is turned away above, so a scroll chosen here has a parameter
    // of at least 1.
    int32_t hundred = meshId / 100;
    *parameter = meshId - hundred * 100;
    return kByHundred[hundred - 1];
}

const VertexEffectHandler* vertexfx_handler(enum VertexEffect effect) {
    // The value is not range-checked, so it has to be one of the enum's effects.
    return &kHandlers[effect];
}

// Writes the stored height and drift without advancing time, which lets envobj_anim_start show a
// new height at once, between updates.
void vertexfx_animated_apply(EnvAnimated* anim, ModelMeshInstance* owner, int32_t meshId) {
    ForEachVertex<EnvAnimated>(owner, meshId, anim, [](const QZVertex* s, QZVertex* o, EnvAnimated* a) {
        o->y = Coord(s->y + a->currentHeight);
        o->s = static_cast<int16_t>(s->s + a->sOffset);
        o->t = static_cast<int16_t>(s->t + a->tOffset);
    });
}
