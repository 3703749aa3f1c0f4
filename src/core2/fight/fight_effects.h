#pragma once
// The fight's particle bursts: one short-lived emitter per call, freed by the particle
// list once its particles are gone.
#include "core1/vec3.h"

#include <cstdint>

namespace fight {

struct Burst {
    int32_t model = 0;
    // A sprite instead of a model.
    bool sprite = false;
    int32_t count = 1;
    int32_t colour[3] = { 255, 255, 255 };
    int32_t alpha = 255;
    int32_t firstFrame = 1;
    int32_t lastFrame = 6;
    float frameRate = 0.0f;
    float startScale[2] = { 0.2f, 0.3f };
    float endScale[2] = { 0.0f, 0.05f };
    float interval[2] = { 0.0f, 0.01f };
    float lifetime[2] = { 0.5f, 0.7f };
    float fade[2] = { 0.0f, 0.6f };
    Vec3f velocityMin = { -150.0f, 50.0f, -150.0f };
    Vec3f velocityMax = { 150.0f, 250.0f, 150.0f };
    Vec3f acceleration = { 0.0f, -400.0f, 0.0f };
    float offset = 10.0f;
    int32_t drawFlags = 0x4;
};

void Emit(const Vec3f& point, const Burst& burst);

// The fight's stock bursts.
Burst TrailSparkBurst(int32_t model);
Burst SmokePuffs(int32_t count);
Burst Sparkles(int32_t model, int32_t count);

} // namespace fight
