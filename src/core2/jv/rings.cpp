// The eight numbered rings of the challenge inside Jorrum: the ring to pass next shows
// lit, a passed ring spins and shrinks away within a second, and a ring reports a pass
// when the player crosses its plane close enough to its middle. Without a challenge
// they are all gone.
#include "core2/jv/cavern.h"

#include "core2/ch/creaturekit.h"
#include "core2/model/modelrender.h"
#include "core2/zv/player.h"

#include <cstring>

namespace {

enum RingState {
    kLater = 0,
    kNext = 1,
    kVanishing = 2,
    kGone = 3,
};

// Local words: number (1 to 8), state, side of its plane the player was on (+1, -1),
// timer.
constexpr int32_t kLocalNumber = 0;
constexpr int32_t kLocalState = 1;
constexpr int32_t kLocalSide = 2;
constexpr int32_t kLocalTimer = 3;

constexpr float kPassReach = 250.0f;
constexpr float kPlayerMiddle = 50.0f;

float Timer(const RingObject* ring) {
    float value;
    std::memcpy(&value, &ring->local[kLocalTimer], sizeof(value));
    return value;
}

void TimerSet(RingObject* ring, float value) {
    std::memcpy(&ring->local[kLocalTimer], &value, sizeof(value));
}

int32_t Local(const RingObject* ring, int32_t word) {
    return static_cast<int32_t>(ring->local[word]);
}

void LocalSet(RingObject* ring, int32_t word, int32_t value) {
    ring->local[word] = static_cast<uint32_t>(value);
}

void Enter(RingObject* ring, int32_t state, bool hide) {
    LocalSet(ring, kLocalState, state);
    TimerSet(ring, 0.0f);
    if (hide) {
        ring->flags |= RING_OBJECT_HIDDEN;
    }
}

void Init(RingObject* ring, int32_t number) {
    LocalSet(ring, kLocalNumber, number);
    LocalSet(ring, kLocalState, kLater);
    TimerSet(ring, 0.0f);
    ring->draw = overlay2_ring_draw;
}

// A crossing of the ring's plane near its middle reports the pass.
void WatchPass(RingObject* ring) {
    Vec3f normal = { 0.0f, 0.0f, 1.0f };
    vec3f_rotate_z_deg(&normal, &normal, ring->rotation.z);
    vec3f_rotate_x_deg(&normal, &normal, ring->rotation.x);
    vec3f_rotate_y_deg(&normal, &normal, ring->rotation.y);
    Vec3f player;
    player_pos_get(&player);
    player.y += kPlayerMiddle;
    const Vec3f d = { player.x - ring->position.x, player.y - ring->position.y, player.z - ring->position.z };
    const int32_t side = vec3f_dot(&d, &normal) >= 0.0f ? 1 : -1;
    if (side == -Local(ring, kLocalSide) && vec3f_distance(&player, &ring->position) < kPassReach * ring->scalar) {
        overlay2_challenge_ring_passed(Local(ring, kLocalNumber));
    }
    LocalSet(ring, kLocalSide, side);
}

} // namespace

void overlay2_ring_init_1(RingObject* ring) {
    Init(ring, 1);
}
void overlay2_ring_init_2(RingObject* ring) {
    Init(ring, 2);
}
void overlay2_ring_init_3(RingObject* ring) {
    Init(ring, 3);
}
void overlay2_ring_init_4(RingObject* ring) {
    Init(ring, 4);
}
void overlay2_ring_init_5(RingObject* ring) {
    Init(ring, 5);
}
void overlay2_ring_init_6(RingObject* ring) {
    Init(ring, 6);
}
void overlay2_ring_init_7(RingObject* ring) {
    Init(ring, 7);
}
void overlay2_ring_init_8(RingObject* ring) {
    Init(ring, 8);
}

void overlay2_ring_update(RingObject* ring, float dt) {
    TimerSet(ring, Timer(ring) + dt);
    const int32_t expected = overlay2_challenge_next_ring();
    const int32_t number = Local(ring, kLocalNumber);
    const int32_t state = Local(ring, kLocalState);
    if (expected == 0) {
        Enter(ring, kGone, true);
    } else if (expected <= number) {
        Enter(ring, expected == number ? kNext : kLater, false);
    } else if (state != kVanishing && state != kGone) {
        Enter(ring, kVanishing, true);
    } else if (state == kVanishing && Timer(ring) >= 1.0f) {
        Enter(ring, kGone, true);
    }
    const int32_t now = Local(ring, kLocalState);
    if (now == kLater || now == kNext) {
        WatchPass(ring);
    }
}

void overlay2_ring_draw(RingObject* ring, Gfx** gfx, Mtx** mtx, Vtx**) {
    const int32_t state = Local(ring, kLocalState);
    if (state == kGone) {
        return;
    }
    float scale = ring->scalar;
    if (state == kVanishing) {
        ring->rotation.z += 20.0f * Timer(ring);
        scale *= 1.0f - Timer(ring);
    }
    model_draw_selector_set(1, state == kLater ? 1 : 2);
    model_draw_selector_set(2, 0);
    model_draw_mode_set(1);
    if (ring->model != nullptr) {
        model_draw(gfx, mtx, &ring->position, &ring->rotation, scale, nullptr, ring->model);
    }
}
