#pragma once
// The capture walk: asks for one control after another and decides which raw joystick
// input stands for the control being asked for. It knows no GUI and writes no file;
// the mapper window feeds it inputs and moves it along.
#include "Controller/Mapper/MapperBindings.h"

#include <SDL2/SDL_joystick.h>
#include <SDL2/SDL_timer.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace Mapper {

// What the walk has seen of one joystick axis.
struct AxisState {
    bool hasRestValue = false;
    int32_t lastValue = 0;
    int32_t restValue = 0;
    int32_t peakValue = 0;
};

// "A", "B", "X", "Y", "Back", "Start", the bumpers, the stick clicks, the D-pad, the
// stick halves, the triggers.
extern const std::vector<int32_t> kMapAllSteps;
// Guide, Misc 1, the paddles and the touchpad: walked only when the window asks.
extern const std::vector<int32_t> kExtraButtonSteps;

class GamepadCapture {
  public:
    // Starts a walk over steps (control slots); the first step's slot starts unbound.
    // The axes' rest values come from SDL's initial state of each axis.
    void Reset(SDL_Joystick* joystick, const std::vector<int32_t>& steps);
    // Makes index the current step and clears its slot; past the end the walk
    // finishes; a negative index does nothing.
    void GoToStep(int32_t index);
    // Offers one raw input for the current step.
    void Accept(const Binding& binding);
    // Offers one reading of axis.
    void FeedAxis(int32_t axis, int32_t value, SDL_Joystick* joystick);
    // The slot of the current step, or -1.
    int32_t CurrentSlot() const;

    BindingTable bindings {};
    std::vector<int32_t> steps;
    std::vector<AxisState> axisStates;
    int32_t currentStep = 0;
    // SDL_GetTicks when the current slot took a complete input; 0 for none.
    uint32_t completionTime = 0;
    bool capturing = false;
    bool finished = false;
    // Milliseconds since start; SDL's by default.
    std::function<uint32_t()> ticks = SDL_GetTicks;

  private:
    bool IsAlreadyUsed(const Binding& binding) const;
};

} // namespace Mapper
