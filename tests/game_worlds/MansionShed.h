#pragma once
// The shed's rolling box in the kit maps: the map, the box's prop, the model of its
// top the player stands on, and the prop the box node made of it.
#include "../game_world/CollisionMeshBuilder.h"
#include "support/GameLoopHarness.h"
#include "core2/ch/propobjects.h"

#include <memory>

namespace shedtest {

constexpr int32_t kShedMap = 36;
constexpr int32_t kBoxProp = 20;
constexpr float kBoxTop = 50.0f;

// The box's model: a top kBoxTop high to stand on.
inline void BoxModel() {
    auto top = std::make_shared<qztest::CollisionMeshBuilder>(0);
    top->Floor(-60.0f, -60.0f, 60.0f, 60.0f, kBoxTop);
    top->Build();
    qztest::Seams().meshModels[721 + kBoxProp] = top;
}

// The rolling box's prop, or null before the map made one.
inline PropObject* Box() {
    for (int32_t n = 0; n < propobject_count(); n++) {
        if (propobject_get(n)->kind == 2) {
            return propobject_get(n);
        }
    }
    return nullptr;
}

} // namespace shedtest
