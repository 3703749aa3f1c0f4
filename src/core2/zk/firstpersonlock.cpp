// The first-person view a player lock of kind 4 asks for: the idle and frozen states
// of every form put the camera at the player's eye, looking from the lock's point, for
// as long as the lock stays on top.
#include "core2/nc/camera.h"
#include "core2/nc/camera_dynamic.h"
#include "core2/ch/shared_actors.h"
#include "core2/zk/statechoice.h"
#include "core2/zv/player.h"
#include "core2/zv/playerquery.h"
#include "core2/zv/playerstate.h"

namespace {

constexpr int32_t kFirstPersonLock = 4;
constexpr int32_t kFlagFirstPerson = 23;

// Whether this lock put the camera into the first-person view.
bool sLocked;

// Puts the view at the player's eye point, which it answers.
Vec3f SetViewAtEye(void) {
    Vec3f eye;
    player_point_get(PLAYER_POINT_EYE, &eye);
    firstperson_position_set(&eye);
    return eye;
}

} // namespace

void firstperson_lock_enter(void) {
    sLocked = false;
    if (player_lock_top_kind() != kFirstPersonLock) {
        return;
    }
    sLocked = true;
    player_flag_set(kFlagFirstPerson);
    camera_first_person_enter();
    SetViewAtEye();
}

void firstperson_lock_update(void) {
    if (player_lock_top_kind() != kFirstPersonLock || !sLocked) {
        return;
    }
    const Vec3f eye = SetViewAtEye();
    Vec3f lockPoint = {};
    player_lock_point_get(&lockPoint);
    Vec3f angles;
    camera_angles_from_points(&angles, &eye, &lockPoint);
    firstperson_rotation_set(&angles);
}

void firstperson_lock_leave(void) {
    if (!sLocked) {
        return;
    }
    player_flag_clear(kFlagFirstPerson);
    camera_first_person_leave();
}
