// The game's own answers to the control schemes and the camera stick hooks.
#include "Controller/ControlSchemesGame.h"

#include "Enhancements/Camera/FreeLook.h"
#include "GameShims.h"
#include "core1/joy.h"
#include "core2/state/frametime.h"
#include "core2/state/gameloop.h"
#include "core2/nc/camera.h"
#include "core2/zv/movestate.h"
#include "core2/zv/player.h"

namespace {

// Connects the interface that the control schemes and camera hooks work through to the game's own
// functions. The calls are passed on directly, with small changes of sign, type or argument order
// where the two sides differ. Its one piece of state is the camera's spring target, which must be
// set before the spring is updated. Callers get the object from ControlSchemes_Game, and another
// implementation can be put in its place.
class GameLink final : public ControlSchemesGame {
  public:
    // The game's function answers the opposite question, hence the negation.
    bool InNormalPlay() override { return !port_isGameNotInPlay(); }
    int32_t GameMode() override { return gameloop_mode_get(); }
    int32_t MoveState() override { return movestate_current(); }
    bool MoveStateIsTrot(int32_t state) override { return movestate_is_trot(state); }
    bool FreeLookEnabled() override { return FreeLook_IsEnabled(); }
    // Reads controller 0, the one the schemes shape; out must have room for two floats.
    void RightStick(float out[2]) override { pad_right_stick_get(0, out); }
    int32_t PlayerLockKind() override { return player_lock_top_kind(); }
    int32_t MovementClass() override { return player_movement_class(); }
    bool PlayerButtonHeld10() override { return player_button_held10(); }
    bool PlayerButtonHeld13() override { return player_button_held13(); }
    bool PlayerButtonAbility12() override { return player_button_ability12(); }
    int32_t PlayerCameraState() override { return player_camera_state_get(); }
    void SetPlayerCameraState(int32_t state) override { player_camera_state_set(state); }
    void SetPlayerSpecialCamera(int32_t mode) override { player_camera_special_set(mode); }
    // The zoom level is the player's camera request, so this and SetZoomLevel work on the same
    // value.
    int32_t ZoomLevel() override { return player_camera_request_get(); }
    bool ZoneAllowsZoomLevel3() override { return camerazone_allows_zoom3(); }
    void SetZoomLevel(int32_t level) override { player_camera_request_set(level); }
    float PlayerTimer(int32_t timer) override { return player_timer_get(timer); }
    void SetPlayerTimer(int32_t timer, float seconds) override { player_timer_set(timer, seconds); }
    void PlayPlayerSound(int32_t sound, float volume, int32_t param) override {
        player_sound_param_set(sound, volume, param);
    }
    int32_t CameraControllerKind() override { return camera_controller_kind(); }
    void SelectCameraController(int32_t kind) override { camera_controller_select(kind); }
    void SetDynamicCameraKind(int32_t kind) override { camera_dynamic_set_kind(kind); }
    void SetCameraSpringParams(float a, float b) override { camera_spring_set_params(a, b); }
    void UpdateCameraTargetDistance() override { camera_target_distance_update(); }
    void ClearRotationSpringVelocity() override { camera_rotation_spring_clear(); }
    float FrameDelta() override { return frametime_delta(); }
    float StickCameraYaw() override { return camera_stick_yaw_get(); }
    void SetStickCameraYaw(float degrees) override { camera_stick_yaw_set(degrees); }
    void CameraPosition(Vec3f* out) override { camera_position_get(out); }
    void SnapshotCameraPosition() override { camera_snapshot_position(); }
    void CameraTarget(Vec3f* out) override { camera_target_get(out); }
    // Passes on the game's height parameter, which the stick camera uses as the length of its arm
    // around the player.
    float CameraDistanceParam() override { return camera_height_param_get(); }
    float CameraTargetHeight() override { return camera_target_height(); }
    // The camera springs toward the snapshot's target point.
    void SetSnapshotTarget(const Vec3f* position) override {
        // A copy, because the caller's vector is a local one and the spring update needs the point
        // again later.
        mSpringTarget = *position;
        camera_snapshot_target_set(position);
    }
    // Uses the point from the last SetSnapshotTarget, so a call without a new one springs toward
    // the old target.
    void UpdateCameraSpring() override { camera_spring_update(&mSpringTarget); }
    bool AdjustCameraForCollision() override { return camera_collision_adjust(); }
    // Turns the game's yes or no into 1 or 0; the stick camera compares it with 0.
    int32_t FollowCamera(int32_t mode) override { return camera_controller_follow(mode) ? 1 : 0; }
    void CheckSnapshotPassed() override { camera_snapshot_check_passed(); }
    void CameraAnglesTo(const Vec3f* from, const Vec3f* to, Vec3f* out) override {
        // The game's function takes the result first, then the point looked at, then the starting
        // point: the reverse of this method's order.
        camera_angles_from_points(out, to, from);
    }
    void SetCameraRotation(const Vec3f* rotation) override { camera_rotation_set(rotation); }

  private:
    // The origin until a first target is set.
    Vec3f mSpringTarget = {};
};

GameLink sGameLink;
// Starts at the real game and is never null, as ControlSchemes_SetGame turns null into sGameLink;
// ControlSchemes_Game can therefore dereference it without a test.
ControlSchemesGame* sGame = &sGameLink;

} // namespace

// Callers should fetch the reference anew for each use: one kept across ControlSchemes_SetGame
// still leads to the earlier object.
ControlSchemesGame& ControlSchemes_Game() {
    return *sGame;
}

// Takes no ownership: the object must outlive its use here, or be replaced first. Null brings back
// the real game.
void ControlSchemes_SetGame(ControlSchemesGame* game) {
    sGame = game != nullptr ? game : &sGameLink;
}
