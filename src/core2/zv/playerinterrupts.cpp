// The interrupt senders: each stores the current hit's values the receiving state's
// handler reads, then interrupts the movement state.
#include "core2/actor/actor_motioncurve.h"
#include "core2/state/flags_bitfield.h"
#include "core2/gc/dialog.h"
#include "core2/zv/fallslide.h"
#include "core2/zv/movestate.h"
#include "core2/zv/player.h"
#include "core2/zv/playerquery.h"
#include "port/Enhancements/Events/PortEnhancements.h"

namespace {

constexpr int32_t kHookKnockBack = 106;
constexpr int32_t kGlobalFlagSpecialForm = 157;
constexpr int32_t kFormNormal = 1;
constexpr int32_t kFormSpecial = 7;
constexpr float kBounceSpeedH = 840.0f;
constexpr float kBounceSpeedV = -1500.0f;

// Reduces the movement state's answer to a bool: any result other than MOVESTATE_HANDLED reads as
// false.
bool Handled(int32_t kind) {
    return movestate_interrupt(kind) == MOVESTATE_HANDLED;
}

// Stores only the argument and the marker. The origin and the two speeds are not written, so a
// handler for these kinds can't take them as belonging to this hit.
bool SendWithMarker(int32_t kind, int32_t argument, ActorMarker* marker) {
    motioncurve_hit_arg_set(argument);
    motioncurve_hit_marker_set(marker);
    return Handled(kind);
}

// All four values are in place before the interrupt goes out, because the handler may read them
// while movestate_interrupt is still running.
bool SendWithSpeeds(int32_t kind, int32_t argument, const Vec3f* point, float horizontal, float vertical) {
    motioncurve_hit_speed_h_set(horizontal);
    motioncurve_hit_speed_v_set(vertical);
    motioncurve_hit_arg_set(argument);
    motioncurve_hit_origin_set(point);
    return Handled(kind);
}

} // namespace

// Stores nothing first and returns the movement state's own result code, not the bool that the
// senders built on Handled give.
int32_t player_interrupt(int32_t kind) {
    return movestate_interrupt(kind);
}

int32_t player_interrupt_with_marker(int32_t kind, ActorMarker* marker) {
    motioncurve_hit_marker_set(marker);
    return movestate_interrupt(kind);
}

int32_t player_interrupt_with_arg(int32_t kind, int32_t argument) {
    motioncurve_hit_arg_set(argument);
    return movestate_interrupt(kind);
}

int32_t player_interrupt_with_point(int32_t kind, const Vec3f* point) {
    motioncurve_hit_origin_set(point);
    return movestate_interrupt(kind);
}

int32_t player_interrupt31(int32_t argument) {
    motioncurve_hit_arg_set(argument);
    return movestate_interrupt(31);
}

bool player_interrupt49(int32_t argument) {
    motioncurve_hit_arg_set(argument);
    return Handled(49);
}

bool player_interrupt_marker33(int32_t argument, ActorMarker* marker) {
    return SendWithMarker(33, argument, marker);
}

bool player_interrupt_marker51(int32_t argument, ActorMarker* marker) {
    return SendWithMarker(51, argument, marker);
}

bool player_interrupt_point35(int32_t argument, const Vec3f* point) {
    motioncurve_hit_arg_set(argument);
    motioncurve_hit_origin_set(point);
    return Handled(35);
}

bool player_interrupt_marker36(int32_t argument, ActorMarker* marker) {
    motioncurve_hit_arg_set(argument);
    motioncurve_hit_marker_set(marker);
    // When the hook answers false the interrupt is not sent, yet the caller is told true, as if
    // the hit had been handled. The argument and marker have already been stored by then.
    if (!PortEnhancements_VanillaBehavior(kHookKnockBack, 1, marker)) {
        return true;
    }
    return Handled(36);
}

// Interrupt 45 with argument 14 and the default speeds, 840 horizontal and -1500 vertical. The
// launch senders take the same path with interrupt 46 and argument 16.
bool player_interrupt_bounce(const Vec3f* point) {
    return SendWithSpeeds(45, 14, point, kBounceSpeedH, kBounceSpeedV);
}

bool player_interrupt_bounce_speed(const Vec3f* point, float horizontal, float vertical) {
    return SendWithSpeeds(45, 14, point, horizontal, vertical);
}

bool player_interrupt_launch(const Vec3f* point) {
    return SendWithSpeeds(46, 16, point, kBounceSpeedH, kBounceSpeedV);
}

bool player_interrupt_launch_speed(const Vec3f* point, float horizontal, float vertical) {
    return SendWithSpeeds(46, 16, point, horizontal, vertical);
}

bool player_interrupt_cutscene(const Vec3f* point) {
    // Tested before the point is stored, so a refused call leaves the earlier cutscene point as it
    // was and sends no interrupt.
    if (dialog_is_open() || player_movement_class() != 0) {
        return false;
    }
    // A null point is allowed and keeps whatever cutscene point was set before.
    if (point != nullptr) {
        player_cutscene_point_set(point);
    }
    return Handled(8);
}

bool player_interrupt_transform(int32_t form) {
    // Only form 1 is ever replaced: with global flag 157 set it becomes form 7, with the flag
    // clear it stays 1. A request for form 3, say, passes through unchanged either way.
    const bool special = form == kFormNormal && flags_global_get(kGlobalFlagSpecialForm);
    // Stored before interrupt 10 goes out and not taken back here if the interrupt goes unhandled.
    player_pending_transform_set(special ? kFormSpecial : form);
    return Handled(10);
}

// Only the second marker is used, as the source of the hit, and whether the hit was handled is
// dropped.
void player_hit_from_marker_a(ActorMarker*, ActorMarker* other, int32_t) {
    player_interrupt_marker33(1, other);
}

// Goes through player_interrupt_marker36, so the knock-back hook can stop this hit, unlike the one
// above.
void player_hit_from_marker_b(ActorMarker*, ActorMarker* other, int32_t) {
    player_interrupt_marker36(2, other);
}
