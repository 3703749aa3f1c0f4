#pragma once
// What the control schemes and the camera stick hooks ask of the game and tell it. The
// game's own answers are the default; tests put a recording stand-in in their place.
#include "core1/vec3.h"

#include <cstdint>

class ControlSchemesGame {
  public:
    virtual ~ControlSchemesGame() = default;

    virtual bool InNormalPlay() = 0;
    virtual int32_t GameMode() = 0;
    virtual int32_t MoveState() = 0;
    virtual bool MoveStateIsTrot(int32_t state) = 0;
    virtual bool FreeLookEnabled() = 0;
    // Port 0's second stick, each axis -1..1 (y positive up).
    virtual void RightStick(float out[2]) = 0;
    virtual int32_t PlayerLockKind() = 0;
    virtual int32_t MovementClass() = 0;
    virtual bool PlayerButtonHeld10() = 0;
    virtual bool PlayerButtonHeld13() = 0;
    virtual bool PlayerButtonAbility12() = 0;
    virtual int32_t PlayerCameraState() = 0;
    virtual void SetPlayerCameraState(int32_t state) = 0;
    virtual void SetPlayerSpecialCamera(int32_t mode) = 0;
    // The zoom level (1 to 3), whether the camera zone allows level 3, and setting it.
    virtual int32_t ZoomLevel() = 0;
    virtual bool ZoneAllowsZoomLevel3() = 0;
    virtual void SetZoomLevel(int32_t level) = 0;
    virtual float PlayerTimer(int32_t timer) = 0;
    virtual void SetPlayerTimer(int32_t timer, float seconds) = 0;
    // The player's second sound source.
    virtual void PlayPlayerSound(int32_t sound, float volume, int32_t param) = 0;
    // The dynamic camera's controller kind and the steps of entering the stick camera.
    virtual int32_t CameraControllerKind() = 0;
    virtual void SelectCameraController(int32_t kind) = 0;
    virtual void SetDynamicCameraKind(int32_t kind) = 0;
    virtual void SetCameraSpringParams(float a, float b) = 0;
    virtual void UpdateCameraTargetDistance() = 0;
    virtual void ClearRotationSpringVelocity() = 0;
    // The stick camera's frame: its yaw, the camera, its look target and springs.
    virtual float FrameDelta() = 0;
    virtual float StickCameraYaw() = 0;
    virtual void SetStickCameraYaw(float degrees) = 0;
    virtual void CameraPosition(Vec3f* out) = 0;
    virtual void SnapshotCameraPosition() = 0;
    virtual void CameraTarget(Vec3f* out) = 0;
    virtual float CameraDistanceParam() = 0;
    virtual float CameraTargetHeight() = 0;
    virtual void SetSnapshotTarget(const Vec3f* position) = 0;
    virtual void UpdateCameraSpring() = 0;
    virtual bool AdjustCameraForCollision() = 0;
    virtual int32_t FollowCamera(int32_t mode) = 0;
    virtual void CheckSnapshotPassed() = 0;
    virtual void CameraAnglesTo(const Vec3f* from, const Vec3f* to, Vec3f* out) = 0;
    virtual void SetCameraRotation(const Vec3f* rotation) = 0;
};

// The game the hooks talk to.
ControlSchemesGame& ControlSchemes_Game();
// Puts game in the game's place; null puts the game back.
void ControlSchemes_SetGame(ControlSchemesGame* game);
