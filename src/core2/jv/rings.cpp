// The eight numbered rings of the challenge inside Jorrum, prop objects of kinds 5 to 12
// of the map's own props: the ring to pass next shows lit, a passed ring spins and
// shrinks away within a second, and a ring reports a pass when the player crosses its
// plane close enough to its middle. Without a challenge they are all gone.
#include "core2/jv/cavern.h"

#include "core2/model/modelrender.h"
#include "core2/zv/player.h"

namespace {

enum RingState {
    kLater = 0,
    kNext = 1,
    kVanishing = 2,
    kGone = 3,
};

// The ring's record in its object's kind data: number (1 to 8), state, side of its
// plane the player was on (+1, -1), timer.
struct Ring {
    int32_t number;
    int32_t state;
    int32_t side;
    float timer;
};
static_assert(sizeof(Ring) <= sizeof(PropObject::data), "the ring's record fits the kind data");

constexpr float kPassReach = 250.0f;
constexpr float kPlayerMiddle = 50.0f;

Ring* RingOf(void* data) {
    return static_cast<Ring*>(data);
}

void Enter(Ring* ring, PropObject* object, int32_t state, bool hide) {
    ring->state = state;
    ring->timer = 0.0f;
    if (hide) {
        propobject_flags_add(object, PROPOBJECT_NO_COLLISION);
    }
}

void Init(void* data, PropObject* object, int32_t number) {
    Ring* ring = RingOf(data);
    *ring = {};
    ring->number = number;
    ring->state = kLater;
    object->drawOverride = overlay2_ring_draw;
}

// A crossing of the ring's plane near its middle reports the pass.
void WatchPass(Ring* ring, const PropObject* object) {
    Vec3f normal = { 0.0f, 0.0f, 1.0f };
    vec3f_rotate_z_deg(&normal, &normal, object->rotation.z);
    vec3f_rotate_x_deg(&normal, &normal, object->rotation.x);
    vec3f_rotate_y_deg(&normal, &normal, object->rotation.y);
    Vec3f player;
    player_pos_get(&player);
    player.y += kPlayerMiddle;
    const Vec3f d = { player.x - object->position.x, player.y - object->position.y, player.z - object->position.z };
    const int32_t side = vec3f_dot(&d, &normal) >= 0.0f ? 1 : -1;
    if (side == -ring->side && vec3f_distance(&player, &object->position) < kPassReach * object->scale) {
        overlay2_challenge_ring_passed(ring->number);
    }
    ring->side = side;
}

} // namespace

void overlay2_ring_init_1(void* data, PropObject* object) {
    Init(data, object, 1);
}
void overlay2_ring_init_2(void* data, PropObject* object) {
    Init(data, object, 2);
}
void overlay2_ring_init_3(void* data, PropObject* object) {
    Init(data, object, 3);
}
void overlay2_ring_init_4(void* data, PropObject* object) {
    Init(data, object, 4);
}
void overlay2_ring_init_5(void* data, PropObject* object) {
    Init(data, object, 5);
}
void overlay2_ring_init_6(void* data, PropObject* object) {
    Init(data, object, 6);
}
void overlay2_ring_init_7(void* data, PropObject* object) {
    Init(data, object, 7);
}
void overlay2_ring_init_8(void* data, PropObject* object) {
    Init(data, object, 8);
}

void overlay2_ring_update(void* data, PropObject* object, float dt) {
    Ring* ring = RingOf(data);
    ring->timer += dt;
    const int32_t expected = overlay2_challenge_next_ring();
    if (expected == 0) {
        Enter(ring, object, kGone, true);
    } else if (expected <= ring->number) {
        Enter(ring, object, expected == ring->number ? kNext : kLater, false);
    } else if (ring->state != kVanishing && ring->state != kGone) {
        Enter(ring, object, kVanishing, true);
    } else if (ring->state == kVanishing && ring->timer >= 1.0f) {
        Enter(ring, object, kGone, true);
    }
    if (ring->state == kLater || ring->state == kNext) {
        WatchPass(ring, object);
    }
}

void overlay2_ring_draw(PropObject* object, Gfx** gfx, Mtx** mtx, Vtx**) {
    const Ring* ring = RingOf(object->data);
    if (ring->state == kGone) {
        return;
    }
    float scale = object->scale;
    if (ring->state == kVanishing) {
        object->rotation.z += 20.0f * ring->timer;
        scale *= 1.0f - ring->timer;
    }
    model_draw_selector_set(1, ring->state == kLater ? 1 : 2);
    model_draw_selector_set(2, 0);
    model_draw_mode_set(1);
    if (object->model != nullptr) {
        model_draw(gfx, mtx, &object->position, &object->rotation, scale, nullptr, object->model);
    }
}
