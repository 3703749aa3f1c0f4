// The particle bursts of the cutscene cues: each fills one new emitter at a node of
// the actor's model and emits its particles at once; the effect list frees it.
#include "core2/cutscenes/cutscenes.h"

#include "core2/actor/actor_record.h"
#include "core2/fx/particle.h"
#include "core2/fx/particle_presets.h"
#include "core2/model/modelrender.h"

#include <iterator>

namespace {

// Plays one numbered particle burst from a constant table built at compile time. Small builder
// functions start from Base, whose values mean that the emitter keeps its own setting, and
// override just what a burst needs. cutscene_burst checks the number and the marker, looks up the
// node's position and creates an emitter, then Configure turns the row into setter calls before
// the emitter is placed and told to spawn. The set flag of a range tells an explicit zero from a
// setting left alone.
struct Range3 {
    bool set;
    Vec3f min;
    Vec3f max;
};

// One row of the table. Base fills the members by position, so a member added, removed or moved
// here needs the same change in its initialiser list.
struct Burst {
    int32_t count;
    int32_t node;
    // Emits nothing while the node's position is still (0, 0, 0).
    bool onlyWhenSet;
    // Decides which setter receives asset: the sprite one when true, the model one when false.
    bool sprite;
    int32_t asset;
    // 0 and 0: the frame range is left alone.
    int32_t frames[2];
    // -1: left alone.
    int32_t alpha;
    // A flag of its own, because black (0, 0, 0) is a colour too and cannot stand for left alone.
    bool coloured;
    int32_t colour[3];
    // The scale pulse (period 0: left alone): amplitude, phase, period.
    Vec3f pulseAmplitude;
    Vec3f pulsePhase;
    float pulsePeriod;
    Range3 spin;
    Range3 velocity;
    Range3 acceleration;
    Range3 offset;
    // -1: left alone.
    float bounceDamping;
    // Below 0: left alone, so a count of 0 would still reach the emitter. drawFlags works the same
    // way.
    int32_t bounceCount;
    int32_t drawFlags;
    // 0: neither the sound nor its volume is set.
    int32_t bounceSound;
    int32_t bounceVolume;
    // motion is applied only when this is true, which lets a row ask for an all-zero motion.
    bool moving;
    EmitterMotionPreset motion;
    // The one setting with no off value: Configure applies it for every row, so each builder has
    // to fill it.
    EmitterScalePreset scale;
};

constexpr float kNone = -1.0f;
constexpr Range3 kUnset = { false, {}, {} };

constexpr Range3 R(Vec3f min, Vec3f max) {
    return { true, min, max };
}
// A range symmetric about zero: Each(600) runs from -600 to 600 on x, y and z.
constexpr Range3 Each(float a) {
    return { true, { -a, -a, -a }, { a, a, a } };
}
// A fixed value rather than a spread: Y(-500) gives (0, -500, 0) as both min and max.
constexpr Range3 Y(float y) {
    return { true, { 0.0f, y, 0.0f }, { 0.0f, y, 0.0f } };
}
// An explicit zero. SetRange still calls the setter with it, whereas kUnset makes it skip the
// call.
constexpr Range3 kZero = { true, {}, {} };
// The third pair takes only its second value and has 0 as its first; f0 and f1 go in as two single
// values, not as a pair.
constexpr EmitterScalePreset Scale(float s0, float s1, float e0, float e1, float i1, float l0, float l1, float f0,
                                   float f1) {
    return { { s0, s1 }, { e0, e1 }, { 0.0f, i1 }, { l0, l1 }, f0, f1 };
}
constexpr EmitterMotionPreset Motion(Vec3f v0, Vec3f v1, Vec3f o0, Vec3f o1) {
    return { v0, v1, o0, o1 };
}

// Settings shared by the rows: what a row leaves at these stays as the emitter made it.
constexpr Burst Base(int32_t count, int32_t node, bool sprite, int32_t asset) {
    // Written in Burst's member order. The values here are the ones Configure tests for before it
    // skips a setting, so a changed default needs a changed test there.
    return { count, node, false, sprite, asset, { 0, 0 }, -1, false, { 0, 0, 0 }, {}, {}, 0.0f, kUnset, kUnset,
             kUnset, kUnset, kNone, -1, -1, 0, 0, false, {}, {} };
}

constexpr Burst Sprite(int32_t count, int32_t node, int32_t asset) {
    return Base(count, node, true, asset);
}
// Leaving out both frames gives 0 and 0, which keeps the emitter's own frame range, as in P12.
constexpr Burst Model(int32_t count, int32_t node, int32_t asset, int32_t firstFrame = 0, int32_t lastFrame = 0) {
    Burst b = Base(count, node, false, asset);
    b.frames[0] = firstFrame;
    b.frames[1] = lastFrame;
    return b;
}

constexpr Burst P1() {
    Burst b = Sprite(11, 5, 1144);
    b.spin = Each(600.0f);
    b.velocity = R({ -30.0f, 130.0f, -30.0f }, { 130.0f, 45.0f, 30.0f });
    b.acceleration = Y(-500.0f);
    b.scale = Scale(0.15f, 0.15f, 0.15f, 0.15f, 0.8f, 1.0f, 1.1f, 0.0f, 0.4f);
    return b;
}
// Shared by bursts 2 and 14. Burst 2 emits two particles with an interval of 3.0 and adds an
// offset range; burst 14 emits one with 0.05 and leaves the offset alone.
constexpr Burst Chips(int32_t count, int32_t node, float interval) {
    Burst b = Sprite(count, node, 1146);
    b.spin = Each(10.0f);
    // Set to zero rather than left alone, so no starting velocity of the emitter's own adds to the
    // acceleration.
    b.velocity = kZero;
    b.acceleration = Y(-1000.0f);
    b.bounceDamping = 0.3f;
    b.bounceCount = 3;
    b.drawFlags = PARTICLE_DRAW_KEEP_SCALE_ON_BOUNCE;
    b.bounceSound = 33;
    b.bounceVolume = 15000;
    b.scale = Scale(1.6f, 1.6f, 1.6f, 1.6f, interval, 4.0f, 4.0f, 0.0f, 0.3f);
    return b;
}
constexpr Burst P2() {
    Burst b = Chips(2, 8, 3.0f);
    b.offset = R({ -40.0f, 0.0f, -40.0f }, { 40.0f, 20.0f, 40.0f });
    return b;
}
// Bursts 3 and 4 share everything but the count, the first scale pair and the fade-in value.
constexpr Burst Rocks(int32_t count, float s0, float s1, float fadeIn) {
    Burst b = Sprite(count, 10, 1147);
    b.spin = Each(600.0f);
    b.velocity = R({ -350.0f, -400.0f, -350.0f }, { 350.0f, 450.0f, 350.0f });
    b.acceleration = Y(-1100.0f);
    // Both y limits are 600, so the height above the node is fixed while x and z spread up to 50
    // either way.
    b.offset = R({ -50.0f, 600.0f, -50.0f }, { 50.0f, 600.0f, 50.0f });
    b.bounceDamping = 0.01f;
    b.bounceCount = 3;
    b.scale = Scale(s0, s1, 6.3f, 9.4f, 0.05f, 10.0f, 10.0f, fadeIn, 0.9f);
    return b;
}
// Uses the sprite, node and bounce settings of Rocks for a single particle, with an offset of 1500
// on y instead of 600 and much larger scales.
constexpr Burst P5() {
    Burst b = Sprite(1, 10, 1147);
    b.spin = Each(600.0f);
    b.velocity = kZero;
    b.acceleration = Y(-700.0f);
    b.offset = R({ -50.0f, 1500.0f, -50.0f }, { 50.0f, 1500.0f, 50.0f });
    b.bounceDamping = 0.01f;
    b.bounceCount = 3;
    b.scale = Scale(10.0f, 10.0f, 100.0f, 100.0f, 0.05f, 10.0f, 10.0f, 0.3f, 0.9f);
    return b;
}
constexpr Burst P6() {
    Burst b = Sprite(8, 5, 836);
    b.spin = Each(600.0f);
    b.velocity = R({ -150.0f, 150.0f, -150.0f }, { 150.0f, 360.0f, 150.0f });
    b.acceleration = Y(-600.0f);
    b.bounceDamping = 0.01f;
    b.bounceCount = 3;
    b.scale = Scale(0.05f, 0.1f, 0.0f, 0.0f, 0.05f, 4.0f, 4.0f, 0.0f, 0.3f);
    return b;
}
// Bursts 7 and 8 are this same row at nodes 5 and 6.
constexpr Burst Shards(int32_t node) {
    Burst b = Model(8, node, 1810, 1, 6);
    b.spin = Each(600.0f);
    b.velocity = R({ -250.0f, 250.0f, -250.0f }, { 250.0f, 360.0f, 250.0f });
    b.acceleration = Y(-800.0f);
    b.bounceDamping = 0.4f;
    b.bounceCount = 3;
    b.scale = Scale(0.2f, 0.25f, 0.35f, 0.4f, 0.05f, 4.0f, 4.0f, 0.0f, 0.8f);
    return b;
}
constexpr Burst P9() {
    Burst b = Model(4, 7, 1805, 1, 6);
    b.alpha = 130;
    b.moving = true;
    b.motion = Motion({ 40.0f, 5.0f, -40.0f }, { 40.0f, 10.0f, -40.0f }, { -150.0f, 50.0f, -150.0f },
                      { 150.0f, 50.0f, 150.0f });
    b.scale = Scale(1.8f, 1.8f, 3.3f, 3.8f, 0.01f, 9.0f, 9.5f, 0.1f, 0.4f);
    return b;
}
constexpr Burst P10() {
    Burst b = Model(1, 8, 1805, 1, 6);
    b.coloured = true;
    b.colour[0] = 10;
    b.colour[1] = 255;
    b.colour[2] = 10;
    b.alpha = 130;
    b.moving = true;
    b.motion = Motion({ -40.0f, -30.0f, -40.0f }, { 40.0f, 30.0f, 40.0f }, { -50.0f, 0.0f, -50.0f },
                      { 50.0f, 100.0f, 50.0f });
    b.scale = Scale(2.8f, 2.8f, 3.5f, 3.9f, 0.01f, 9.0f, 9.5f, 0.2f, 0.8f);
    return b;
}
constexpr Burst P11() {
    Burst b = Model(8, 5, 1811, 1, 6);
    b.alpha = 100;
    b.spin = Each(600.0f);
    b.velocity = R({ -30.0f, 130.0f, -30.0f }, { 130.0f, 45.0f, 30.0f });
    b.acceleration = Y(-300.0f);
    b.scale = Scale(0.06f, 0.07f, 0.07f, 0.07f, 0.8f, 1.0f, 1.1f, 0.0f, 0.4f);
    return b;
}
constexpr Burst P12() {
    Burst b = Model(11, 5, 1803);
    b.spin = Each(600.0f);
    b.velocity = R({ -30.0f, 130.0f, -30.0f }, { 130.0f, 45.0f, 30.0f });
    b.acceleration = Y(-500.0f);
    b.scale = Scale(0.03f, 0.03f, 0.03f, 0.03f, 0.8f, 1.0f, 1.1f, 0.0f, 0.4f);
    return b;
}
// Common part of bursts 13 and 20. rise0 and rise1 are the y values of the motion's first two
// vectors. Alpha is left at -1 here, and both callers set it: 255 in P13, 130 in P20.
constexpr Burst Wisp(int32_t node, int32_t asset, float rise0, float rise1) {
    Burst b = Model(1, node, asset, 1, 6);
    b.coloured = true;
    b.colour[0] = b.colour[1] = b.colour[2] = 255;
    b.pulseAmplitude = { 0.1f, 0.2f, 0.0f };
    b.pulsePhase = { 0.0f, 0.25f, 0.0f };
    b.pulsePeriod = 0.5f;
    b.moving = true;
    b.motion = Motion({ -20.0f, rise0, -20.0f }, { 20.0f, rise1, 20.0f }, {}, {});
    b.scale = Scale(0.15f, 0.15f, 0.4f, 0.4f, 0.01f, 4.0f, 4.5f, 0.2f, 0.8f);
    return b;
}
constexpr Burst P13() {
    Burst b = Wisp(6, 1141, 100.0f, 150.0f);
    b.alpha = 255;
    return b;
}
constexpr Burst P15() {
    Burst b = Model(1, 5, 1794, 1, 6);
    b.alpha = 60;
    b.spin = Each(60.0f);
    b.acceleration = Y(-290.0f);
    b.moving = true;
    b.motion = Motion({ 0.0f, 100.0f, 0.0f }, { 0.0f, 100.0f, 0.0f }, { -20.0f, -20.0f, -20.0f },
                      { 20.0f, 20.0f, 20.0f });
    b.scale = Scale(0.5f, 0.8f, 3.2f, 3.8f, 0.3f, 0.5f, 0.6f, 0.2f, 0.8f);
    return b;
}
constexpr Burst P16() {
    Burst b = Model(1, 5, 1805, 1, 6);
    b.onlyWhenSet = true;
    b.coloured = true;
    b.colour[0] = 60;
    b.colour[1] = 60;
    b.colour[2] = 255;
    b.alpha = 100;
    b.spin = Each(60.0f);
    b.acceleration = Y(-30.0f);
    b.moving = true;
    // The first two vectors are zero, so only the second pair spreads, by 5 either way on each
    // axis.
    b.motion = Motion({}, {}, { -5.0f, -5.0f, -5.0f }, { 5.0f, 5.0f, 5.0f });
    b.scale = Scale(0.5f, 0.6f, 1.4f, 1.6f, 0.2f, 0.9f, 1.2f, 0.2f, 0.8f);
    return b;
}
constexpr Burst P17() {
    Burst b = Model(25, 5, 1811, 1, 6);
    b.onlyWhenSet = true;
    b.alpha = 255;
    b.spin = Each(60.0f);
    b.acceleration = Y(-30.0f);
    b.moving = true;
    b.motion = Motion({ -800.0f, -800.0f, -800.0f }, { 800.0f, 800.0f, 800.0f }, { -25.0f, -25.0f, -25.0f },
                      { 25.0f, 25.0f, 25.0f });
    b.scale = Scale(0.2f, 0.2f, 0.3f, 0.3f, 0.2f, 0.7f, 0.9f, 0.2f, 0.8f);
    return b;
}
constexpr Burst P18() {
    Burst b = Model(1, 5, 1805, 1, 6);
    b.onlyWhenSet = true;
    b.alpha = 200;
    b.coloured = true;
    b.colour[0] = 50;
    b.colour[1] = 255;
    b.colour[2] = 70;
    b.spin = Each(60.0f);
    b.acceleration = Y(-30.0f);
    // motion keeps the zeros from Base, so the preset is applied with nothing but zeros. P19 does
    // the same.
    b.moving = true;
    b.scale = Scale(0.2f, 0.2f, 3.3f, 3.3f, 0.2f, 0.6f, 0.7f, 0.1f, 0.9f);
    return b;
}
constexpr Burst P19() {
    Burst b = Model(1, 5, 1805, 1, 6);
    b.onlyWhenSet = true;
    b.alpha = 100;
    b.spin = kZero;
    b.acceleration = Y(200.0f);
    b.moving = true;
    b.scale = Scale(0.4f, 0.4f, 3.7f, 3.8f, 0.03f, 0.6f, 0.6f, 0.1f, 0.8f);
    return b;
}
constexpr Burst P20() {
    Burst b = Wisp(5, 1148, 70.0f, 100.0f);
    b.alpha = 130;
    return b;
}
constexpr Burst P21() {
    Burst b = Model(2, 5, 1805, 1, 6);
    b.onlyWhenSet = true;
    b.alpha = 80;
    b.spin = kZero;
    // The only acceleration that is a real spread, 100 to 300 on y; the other rows that set one
    // use a fixed value.
    b.acceleration = R({ 0.0f, 100.0f, 0.0f }, { 0.0f, 300.0f, 0.0f });
    b.moving = true;
    b.motion = Motion({ 0.0f, 0.0f, -200.0f }, { 0.0f, 0.0f, -370.0f }, { -40.0f, -40.0f, -40.0f },
                      { 40.0f, 40.0f, 40.0f });
    b.scale = Scale(0.6f, 0.6f, 3.0f, 3.4f, 0.03f, 1.0f, 1.3f, 0.1f, 0.6f);
    return b;
}

// Bursts 1 to 21.
constexpr Burst kBursts[] = {
    P1(),  P2(),  Rocks(10, 2.2f, 2.8f, 0.2f), Rocks(15, 3.0f, 6.0f, 0.0f), P5(), P6(), Shards(5), Shards(6),
    P9(),  P10(), P11(), P12(), P13(), Chips(1, 8, 0.05f), P15(), P16(), P17(), P18(), P19(), P20(), P21(),
};

// Takes the setter as a function pointer so that the four range settings share one test. The range
// is unpacked into six floats, min before max.
void SetRange(const Range3& range,
              void (*set)(ParticleEmitter*, float, float, float, float, float, float), ParticleEmitter* e) {
    if (range.set) {
        set(e, range.min.x, range.min.y, range.min.z, range.max.x, range.max.y, range.max.z);
    }
}

// Applies one row to a new emitter. A skipped setting keeps what the emitter was created with, so
// this relies on getting a fresh emitter and not one used by another burst.
void Configure(ParticleEmitter* e, const Burst& b) {
    if (b.sprite) {
        particle_emitter_set_sprite(e, b.asset);
    } else {
        particle_emitter_set_model(e, b.asset);
    }
    // Skipped only when both are 0; the usual pair 1 and 6 is passed on.
    if (b.frames[0] != 0 || b.frames[1] != 0) {
        particle_emitter_set_frame_range(e, b.frames[0], b.frames[1]);
    }
    if (b.alpha >= 0) {
        particle_emitter_set_alpha(e, b.alpha);
    }
    if (b.coloured) {
        particle_emitter_set_color(e, b.colour);
    }
    // The period switches the whole pulse: with a period of 0, an amplitude or phase in the row
    // has no effect.
    if (b.pulsePeriod != 0.0f) {
        particle_emitter_set_pulse_amplitude(e, b.pulseAmplitude.x, b.pulseAmplitude.y, b.pulseAmplitude.z);
        particle_emitter_set_pulse_phase(e, b.pulsePhase.x, b.pulsePhase.y, b.pulsePhase.z);
        particle_emitter_set_pulse_period(e, b.pulsePeriod);
    }
    SetRange(b.spin, particle_emitter_set_spin_range, e);
    SetRange(b.velocity, particle_emitter_set_velocity_range, e);
    SetRange(b.acceleration, particle_emitter_set_acceleration_range, e);
    SetRange(b.offset, particle_emitter_set_spawn_offset_range, e);
    // An exact float comparison works because kNone is copied into the row and never computed.
    if (b.bounceDamping != kNone) {
        particle_emitter_set_bounce_damping(e, b.bounceDamping);
    }
    if (b.bounceCount >= 0) {
        particle_emitter_set_bounce_count(e, static_cast<int16_t>(b.bounceCount));
    }
    if (b.drawFlags >= 0) {
        particle_emitter_set_draw_flags(e, b.drawFlags);
    }
    // The sound number decides for both values, so a volume without a sound is ignored.
    if (b.bounceSound != 0) {
        particle_emitter_set_bounce_sound(e, static_cast<int16_t>(b.bounceSound), b.bounceVolume);
    }
    // Rows with a motion leave the velocity and offset ranges unset, so no row depends on which of
    // them would win.
    if (b.moving) {
        particle_emitter_apply_motion_preset(e, &b.motion);
    }
    particle_emitter_apply_scale_preset(e, &b.scale);
}

} // namespace

// Plays burst n, counted from 1. A number outside the table, a null marker, a marker without its
// own node table or a failed emitter creation ends the call silently, so a cue needs no checks of
// its own.
void cutscene_burst(int32_t n, ActorMarker* marker) {
    if (n < 1 || n > static_cast<int32_t>(std::size(kBursts)) || marker == nullptr) {
        return;
    }
    // Only a marker with a node table of its own has nodes placed by its model.
    if (marker->nodeTable == nullptr || marker->nodeTable == MARKER_SHARED_NODE_TABLE) {
        return;
    }
    // Burst 1 is index 0, so burst 14 reads index 13, the Chips(1, 8, 0.05f) row. A row inserted
    // in the middle would renumber those after it.
    const Burst& burst = kBursts[n - 1];
    // Starts at zero so that the test below also holds if the lookup writes nothing.
    Vec3f at = { 0.0f, 0.0f, 0.0f };
    model_node_position_get(static_cast<const ModelNodeTable*>(marker->nodeTable), burst.node, &at);
    // A node that really lies at (0, 0, 0) counts as unplaced too. Rows without the flag emit
    // there regardless.
    if (burst.onlyWhenSet && at.x == 0.0f && at.y == 0.0f && at.z == 0.0f) {
        return;
    }
    ParticleEmitter* emitter = particle_emitter_new(static_cast<uint32_t>(burst.count));
    if (emitter == nullptr) {
        return;
    }
    // Configured and placed before the spawn call, because the whole count is emitted in that one
    // call.
    Configure(emitter, burst);
    particle_emitter_set_position(emitter, &at);
    particle_emitter_spawn(emitter, burst.count);
}
