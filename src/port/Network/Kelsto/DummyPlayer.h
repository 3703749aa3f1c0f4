#pragma once
// The puppet of one other room member: a copy of the player character's model that
// stands where that member last said it stands, plays what it plays and wears its
// transformation. The co-op client owns one per client record that is not its own and
// places it in the world while that member is on the local map. Game thread.
//
// A puppet loads its model and animation controller only in Reset; the model may be
// missing (no archive), and then nothing is drawn. Values are taken as the player
// packets' reader checked them.
#include "core1/vec3.h"
#include "port/Enhancements/Cosmetics/PlayerColors.h"

#include <array>
#include <cstdint>

struct AnimController;
struct ModelNodeTable;
struct Gfx;
struct Mtx;
struct Vtx;

class DummyPlayer {
  public:
    DummyPlayer() = default;
    ~DummyPlayer();
    DummyPlayer(const DummyPlayer&) = delete;
    DummyPlayer& operator=(const DummyPlayer&) = delete;

    // The model asset of a transformation (1 to 7; any other as 1).
    static int32_t ModelAssetFor(int32_t transformation);

    // Back to the standing pose at the current position with a freshly loaded model.
    void Reset();
    void PlayAnimation(int32_t id, float duration, int32_t control, float start, float end, bool smooth);
    void SetSubrange(float end, float duration);
    // Loads the model of the transformation when it is not the one loaded.
    void RefreshModel();
    // Follows the velocity with the animation's duration and steps the animation.
    void Update();
    void Draw(Gfx** gfx, Mtx** mtx, Vtx** vtx);
    // The model's part selectors from the body parts and eyes.
    void ApplyModelParts() const;
    // The animation duration now (0 without a controller).
    float AnimationDuration() const;

    ModelNodeTable* nodes = nullptr;
    void* model = nullptr;
    // The member's client id and the colours it sent, worn by the model.
    uint32_t ownerId = 0;
    PlayerColorBlock colors {};
    int32_t modelId = 0;
    uint8_t alpha = 255;
    int32_t direction = 1;
    bool active = false;
    float scale = 1.0f;
    // Pitch, roll, yaw in degrees.
    float pitch = 0.0f;
    float roll = 0.0f;
    float yaw = 0.0f;
    Vec3f position {};
    int32_t updateType = 0;
    float durationMin = 0.01f;
    float durationMax = 100.0f;
    // Speed from, speed to, duration from, duration to.
    std::array<float, 4> speedMap { 0.0f, 1000.0f, 0.1f, 10.0f };
    float durationScale = 1.0f;
    bool scalable = false;
    AnimController* animation = nullptr;
    Vec3f velocity {};
    Vec3f secondPoint {};
    Vec3f drawOffset {};
    bool oneShot = false;
    Vec3f oneShotPosition {};
    // Lower, feet, turbos, upper, boots, walrus part.
    std::array<uint8_t, 6> bodyParts {};
    float leftEye = 0.0f;
    float rightEye = 0.0f;
    int32_t transformation = 1;
    int32_t poseBits = 0;

  private:
    void FreeParts();
};
