// The statues' contact with the witch, her shield and the charge machine, the statue's
// burst, and the fight's coloured explosion and sprite bursts.
#include "core2/fight/fight_internal.h"

#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/fight/fight_effects.h"
#include "core2/state/delaycall.h"
#include "core2/world/cube.h"
#include "core2/world/cubegrid.h"

namespace {

using namespace fight;

// Contact is found by asking the cube grid for props near an actor and filtering them by marker
// kind. Statue kinds also select the colours of their burst, which goes through the same explosion
// routine that the big lob uses. That routine emits two particle groups and brightens the arena,
// then leaves a delayed call to dim it again. The routines keep no state between calls.
constexpr int32_t kCollidableProps = 1;

struct Colours {
    int32_t kind;
    int32_t particle;
    int32_t sprite;
};
constexpr Colours kStatueColours[] = {
    { 635, 1819, 1733 },
    { 636, 1817, 1731 },
    { 637, 1818, 1734 },
    { 638, 1815, 1732 },
};
// Taken when no row matches, so a kind outside 635 to 638 still gets a burst.
constexpr Colours kOtherColours = { 0, 1816, 1730 };

bool IsStatueOrMachine(int32_t kind) {
    return (kind >= 635 && kind <= 638) || kind == kMachineKind;
}

const Colours& ColoursOf(int32_t kind) {
    for (const Colours& c : kStatueColours) {
        if (c.kind == kind) {
            return c;
        }
    }
    return kOtherColours;
}

// The factor k scales the pieces' size and offset but not their speed, lifetime or count, so a
// larger explosion throws bigger pieces equally far.
Burst ExplosionPieces(int32_t model, float k) {
    Burst b;
    b.model = model;
    b.count = 32;
    b.startScale[0] = 0.35f * k;
    b.startScale[1] = 0.65f * k;
    b.endScale[0] = b.endScale[1] = 0.0f;
    b.lifetime[0] = 3.0f;
    b.lifetime[1] = 3.3f;
    b.fade[0] = 0.0f;
    b.fade[1] = 0.35f;
    b.velocityMin = { -700.0f, 400.0f, -700.0f };
    b.velocityMax = { 700.0f, 1100.0f, 700.0f };
    // At the top launch speed of 1100, this pull stops the climb after about 0.6 s, some 336 units
    // up.
    b.acceleration = { 0.0f, -1800.0f, 0.0f };
    b.offset = 40.0f * k;
    b.drawFlags = 4;
    return b;
}

Burst ExplosionFlash(int32_t sprite, float k) {
    Burst b;
    b.model = sprite;
    b.sprite = true;
    b.count = 4;
    b.firstFrame = 0;
    b.lastFrame = 9;
    b.frameRate = 12.0f;
    b.startScale[0] = b.startScale[1] = 5.0f * k;
    b.endScale[0] = b.endScale[1] = 5.0f * k;
    b.interval[0] = b.interval[1] = 0.0f;
    // Here k stretches the lifetime too: at 1.6 the flash lasts 0.8 to 1.2 s and starts at scale
    // 8.
    b.lifetime[0] = 0.5f * k;
    b.lifetime[1] = 0.75f * k;
    b.fade[0] = 0.7f;
    b.fade[1] = 0.8f;
    b.velocityMin = { -50.0f, 0.0f, -50.0f };
    b.velocityMax = { 50.0f, 100.0f, 50.0f };
    b.acceleration = {};
    b.offset = 60.0f * k;
    b.drawFlags = 16;
    return b;
}

const float kDim[4] = { 0.33f, 0.33f, 0.33f, 1.0f };
const float kLit[4] = { 1.0f, 1.0f, 1.0f, 1.0f };

void LightBackToDim(uint64_t) {
    ArenaLight(kLit, kDim, 1.0f);
}

} // namespace

// Returns the first match in the grid's order, which need not be the nearest, or null when there
// is none. The radius loses its fraction on the way to the query.
ActorMarker* finalbattle_find_touching_statue(ActorRecord* actor, float radius) {
    if (actor == nullptr || actor->marker == nullptr) {
        return nullptr;
    }
    // The list is collected whole and walked to its end: a kept cursor would leave
    // the rest for the next query.
    Prop** near = cubegrid_collect_actors_near(actor->marker, static_cast<int32_t>(radius), kCollidableProps);
    for (int32_t i = 0; near != nullptr && near[i] != nullptr; i++) {
        // The flag says that the prop refers to a marker, so it is tested before ref.marker is
        // read.
        if ((near[i]->flags & PROP_FLAG_MARKER) == 0) {
            continue;
        }
        ActorMarker* other = near[i]->ref.marker;
        // The actor's own marker is left out, and the marker must belong to an actor before its
        // kind is compared.
        if (other != nullptr && other != actor->marker && (other->modelFlags & MARKER_IS_ACTOR) != 0 &&
            IsStatueOrMachine(marker_kind_get(other))) {
            return other;
        }
    }
    return nullptr;
}

void finalbattle_explosion(ActorRecord* actor, int32_t particleModel, int32_t spriteModel, float scale) {
    Emit(actor->position, ExplosionPieces(particleModel, scale));
    Emit(actor->position, ExplosionFlash(spriteModel, scale));
    ArenaLight(kDim, kLit, 1.0f);
    // The light starts back after 0.3 s, though the rise was given a full second. LightBackToDim
    // needs no payload, because both colours are file constants.
    delay_call_1(0.3f, LightBackToDim, 0);
}

void finalbattle_burst_statue(ActorMarker* statue) {
    ActorRecord* actor = marker_get_actor(statue);
    if (actor == nullptr) {
        return;
    }
    // Kind, position and sound all come from the live actor, so its removal has to stay last.
    const Colours& c = ColoursOf(marker_kind_get(statue));
    finalbattle_explosion(actor, c.particle, c.sprite, 1.0f);
    PackedAt(actor, 27, kVolume, 1.0f, 1000.0f, 6500.0f);
    actor_remove(statue);
}

void finalbattle_spawn_particles(const Vec3f* point, int32_t sprite, int32_t count) {
    Burst b;
    b.model = sprite;
    b.sprite = true;
    b.count = count;
    b.firstFrame = 0;
    // First and last frame are both 0, so the sprite does not animate. Pieces start at 0.6 to 1.0
    // and shrink to 0.2 to 0.4 as they fall.
    b.lastFrame = 0;
    b.startScale[0] = 0.6f;
    b.startScale[1] = 1.0f;
    b.endScale[0] = 0.2f;
    b.endScale[1] = 0.4f;
    b.lifetime[0] = 0.8f;
    b.lifetime[1] = 1.2f;
    b.velocityMin = { -400.0f, 300.0f, -400.0f };
    b.velocityMax = { 400.0f, 900.0f, 400.0f };
    b.acceleration = { 0.0f, -1500.0f, 0.0f };
    b.offset = 30.0f;
    Emit(*point, b);
}
