// The gamepad mappings each control scheme gives port 0.
#include "Controller/ControlScheme.h"

#include "core1/joy.h"
#include "corran/Context.h"
#include "corran/config/ConsoleVariable.h"
#include "corran/controller/controldeck/ControlDeck.h"
#include "corran/controller/controldevice/controller/Controller.h"
#include "corran/controller/controldevice/controller/ControllerConfigSaveBatch.h"
#include "corran/controller/controldevice/controller/ControllerButton.h"
#include "corran/controller/controldevice/controller/ControllerStick.h"
#include "corran/controller/controldevice/controller/mapping/sdl/SDLAxisDirectionToButtonMapping.h"
#include "corran/controller/controldevice/controller/mapping/sdl/SDLButtonToAxisDirectionMapping.h"
#include "corran/controller/controldevice/controller/mapping/sdl/SDLButtonToButtonMapping.h"

#include <mutex>

namespace {

using Corran::PhysicalDeviceType;

// Builds each scheme by editing the default SDL gamepad mappings rather than by listing a full
// set. The rebuild restores the defaults, then the Modern or Pocket step clears each button it
// reassigns and adds new sources, so a button that a scheme does not mention keeps its default.
// The helpers change the live tables and save the same change to the configuration as they go. Any
// other scheme number leaves the plain defaults.
constexpr uint8_t kFirstPort = 0;
constexpr int32_t kSchemeModern = 1;
constexpr int32_t kSchemePocket = 2;

// SDL's own game controller button numbers, passed unchanged to the mappings, so they must keep
// SDL's numbering.
enum SdlButton : int32_t {
    kSdlB = 1,
    kSdlX = 2,
    kSdlY = 3,
    kSdlLeftShoulder = 9,
    kSdlRightShoulder = 10,
    kSdlDpadUp = 11,
    kSdlDpadDown = 12,
    kSdlDpadLeft = 13,
    kSdlDpadRight = 14,
};
// SDL's axis numbers. A trigger rests at zero and moves one way, so it is mapped in the positive
// direction alone, while the right stick's x axis can feed two buttons, one for each direction.
enum SdlAxis : int32_t { kSdlRightX = 2, kSdlLeftTrigger = 4, kSdlRightTrigger = 5 };

// Removes the button's gamepad sources alone, so sources of other device types stay. A bit without
// a button is skipped.
void Clear(Corran::Controller& controller, uint16_t bitmask) {
    if (const auto button = controller.GetButton(bitmask)) {
        button->ClearAllButtonMappingsForDeviceType(PhysicalDeviceType::SDLGamepad);
    }
}

// Adds a source beside those the button already has, so a replacement needs Clear first. Two calls
// with one bit give the button two sources.
void AddButton(Corran::Controller& controller, uint16_t bitmask, int32_t sdlButton) {
    const auto button = controller.GetButton(bitmask);
    if (!button) {
        return;
    }
    const auto mapping = std::make_shared<Corran::SDLButtonToButtonMapping>(kFirstPort, bitmask, sdlButton);
    button->AddButtonMapping(mapping);
    mapping->SaveToConfig();
    // Saved after the mapping was added, so that the button's list of ids includes it.
    button->SaveButtonMappingIdsToConfig();
}

void AddAxis(Corran::Controller& controller, uint16_t bitmask, int32_t sdlAxis, Corran::AxisDirection direction) {
    const auto button = controller.GetButton(bitmask);
    if (!button) {
        return;
    }
    const auto mapping =
        std::make_shared<Corran::SDLAxisDirectionToButtonMapping>(kFirstPort, bitmask, sdlAxis, direction);
    button->AddButtonMapping(mapping);
    mapping->SaveToConfig();
    button->SaveButtonMappingIdsToConfig();
}

// Makes a digital button push the left stick in one direction; the list of ids is saved for that
// direction alone.
void AddStickButton(Corran::Controller& controller, Corran::Direction direction, int32_t sdlButton) {
    const auto stick = controller.GetLeftStick();
    const auto mapping =
        std::make_shared<Corran::SDLButtonToAxisDirectionMapping>(kFirstPort, Corran::LEFT_STICK, direction, sdlButton);
    stick->AddAxisDirectionMapping(direction, mapping);
    mapping->SaveToConfig();
    stick->SaveAxisDirectionMappingIdsToConfig();
}

void ApplyModern(Corran::Controller& controller) {
    // The clearing comes before the adding, since Clear would also remove a source added just
    // before it.
    for (const uint16_t button : { PAD_BIT_C_LEFT, PAD_BIT_C_RIGHT, PAD_BIT_C_DOWN, PAD_BIT_C_UP }) {
        Clear(controller, button);
    }
    AddButton(controller, PAD_BIT_C_UP, kSdlY);
    AddButton(controller, PAD_BIT_C_DOWN, kSdlB);
    // These two are stick sources, which ShapeModern takes out of the record in most play so that
    // the push can turn the camera instead.
    AddAxis(controller, PAD_BIT_C_LEFT, kSdlRightX, Corran::NEGATIVE);
    AddAxis(controller, PAD_BIT_C_RIGHT, kSdlRightX, Corran::POSITIVE);
    Clear(controller, PAD_BIT_R);
    AddButton(controller, PAD_BIT_R, kSdlRightShoulder);
    Clear(controller, PAD_BIT_Z);
    // Z keeps two separate sources on purpose: ShapeModern counts how many are held, and pulling
    // the second trigger while crouching gives C-left.
    AddAxis(controller, PAD_BIT_Z, kSdlLeftTrigger, Corran::POSITIVE);
    AddAxis(controller, PAD_BIT_Z, kSdlRightTrigger, Corran::POSITIVE);
    Clear(controller, PAD_BIT_B);
    AddButton(controller, PAD_BIT_B, kSdlX);
    Clear(controller, PAD_BIT_L);
    AddButton(controller, PAD_BIT_L, kSdlLeftShoulder);
}

void ApplyPocket(Corran::Controller& controller) {
    // The D-pad is about to move the left stick; without this clearing, a press would also give
    // its D-pad button.
    for (const uint16_t button : { PAD_BIT_D_UP, PAD_BIT_D_DOWN, PAD_BIT_D_LEFT, PAD_BIT_D_RIGHT }) {
        Clear(controller, button);
    }
    // Takes away the analog stick's own gamepad sources too, leaving the D-pad as the gamepad's
    // way to move.
    controller.GetLeftStick()->ClearAllMappingsForDeviceType(PhysicalDeviceType::SDLGamepad);
    AddStickButton(controller, Corran::UP, kSdlDpadUp);
    AddStickButton(controller, Corran::DOWN, kSdlDpadDown);
    AddStickButton(controller, Corran::LEFT, kSdlDpadLeft);
    AddStickButton(controller, Corran::RIGHT, kSdlDpadRight);
    Clear(controller, PAD_BIT_C_UP);
    AddButton(controller, PAD_BIT_C_UP, kSdlY);
    Clear(controller, PAD_BIT_C_LEFT);
    AddButton(controller, PAD_BIT_C_LEFT, kSdlLeftShoulder);
    Clear(controller, PAD_BIT_C_RIGHT);
    AddButton(controller, PAD_BIT_C_RIGHT, kSdlRightShoulder);
    Clear(controller, PAD_BIT_C_DOWN);
    AddButton(controller, PAD_BIT_C_DOWN, kSdlB);
    Clear(controller, PAD_BIT_R);
    // In normal play this R does not reach the game as R: the shaping step takes it out and uses
    // it for tiptoeing, or for C-left while crouching.
    AddAxis(controller, PAD_BIT_R, kSdlRightTrigger, Corran::POSITIVE);
    Clear(controller, PAD_BIT_Z);
    AddAxis(controller, PAD_BIT_Z, kSdlLeftTrigger, Corran::POSITIVE);
    Clear(controller, PAD_BIT_B);
    AddButton(controller, PAD_BIT_B, kSdlX);
}

} // namespace

// Null while the context or its control deck does not exist yet, so callers must check the result.
std::shared_ptr<Corran::Controller> ControlSchemes_GetFirstController() {
    Corran::Context* context = Corran::Context::GetInstance();
    const auto deck = context != nullptr ? context->GetControlDeck() : nullptr;
    return deck != nullptr ? deck->GetControllerByPort(kFirstPort) : nullptr;
}

// Counts gamepad sources alone: a right stick mapped only to another kind of device gives false,
// as does a missing controller.
bool ControlSchemes_IsRightStickMapped() {
    const auto controller = ControlSchemes_GetFirstController();
    return controller != nullptr &&
           controller->GetRightStick()->HasMappingsForPhysicalDeviceType(PhysicalDeviceType::SDLGamepad);
}

// In the inner scope the lock is declared after the batch, so it is released first and the batch
// ends, with its write, once the lock is free.
void ControlSchemes_BuildMappings(int32_t scheme) {
    const auto controller = ControlSchemes_GetFirstController();
    if (controller == nullptr) {
        return;
    }
    {
        // Every mapping added or removed asks for a configuration write: the rebuild
        // writes once, when the batch ends.
        const Corran::ControllerConfigSaveBatch batch;
        // The whole rebuild under the controller's lock: the game thread's copies of a
        // table are the old one or the new one, never one half rebuilt.
        std::unique_lock lock(controller->GetMappingLock());
        // Starting again from the defaults makes the result depend on the scheme alone. Going from
        // Pocket to Modern, for example, brings back the left stick sources that Pocket cleared.
        controller->ClearAllMappingsForDeviceType(PhysicalDeviceType::SDLGamepad);
        controller->AddDefaultMappings(PhysicalDeviceType::SDLGamepad);
        if (scheme == kSchemeModern) {
            ApplyModern(*controller);
        } else if (scheme == kSchemePocket) {
            ApplyPocket(*controller);
        }
    }
    Corran::Context* context = Corran::Context::GetInstance();
    if (const auto cvars = context != nullptr ? context->GetConsoleVariables() : nullptr) {
        cvars->Save();
    }
}
