// The capture walk over a list of control slots.
#include "Controller/Mapper/GamepadCapture.h"

#include <algorithm>
#include <cstdlib>

namespace Mapper {

// The numbers are control slots and their position is the order of asking, so the bumpers (9, 10)
// come before the stick clicks (7, 8). Together with kExtraButtonSteps the list names each of the
// 31 slots once.
const std::vector<int32_t> kMapAllSteps = { 0,  1,  2,  3,  4,  6,  9,  10, 7,  8,  11, 12,
                                            13, 14, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30 };
const std::vector<int32_t> kExtraButtonSteps = { 5, 15, 16, 17, 18, 19, 20 };

namespace {

// Moves below this from the last reading are noise.
constexpr int32_t kAxisNoise = 410;
// An axis counts once it has travelled this far from its rest.
constexpr int32_t kAxisTravel = 16000;
// Within this of its rest an axis counts as let go.
constexpr int32_t kAxisReleased = 10000;
constexpr int32_t kAxisHalf = 16384;

// Snaps a reading to an end of the axis or to 0, so small differences in rest and peak give the
// same binding. A stick resting at 200 and pushed to 25000 becomes 0 to 32767; a trigger resting
// at -32768 and pulled to 30000 becomes -32768 to 32767.
int32_t Quantise(int32_t value) {
    if (value >= kAxisHalf) {
        return kAxisMax;
    }
    if (value < -kAxisHalf) {
        return kAxisMin;
    }
    return 0;
}

bool IsDpadSlot(int32_t slot) {
    return slot >= 11 && slot <= 14;
}

bool HasSlotsOwnKind(int32_t slot, const Binding& binding) {
    if (IsAxisSlot(slot)) {
        return binding.kind == BindingKind::AXIS;
    }
    return binding.kind == BindingKind::BUTTON || binding.kind == BindingKind::HAT;
}

// Whether the axis binding's range, low to high, holds the other's.
bool RangeContains(const Binding& outer, const Binding& inner) {
    // Sorted first because an inverted binding has from above to: a used 32767 to -32768 still
    // holds a new 0 to 32767.
    const auto [outerLow, outerHigh] = std::minmax(outer.from, outer.to);
    const auto [innerLow, innerHigh] = std::minmax(inner.from, inner.to);
    return outerLow <= innerLow && innerHigh <= outerHigh;
}

AxisState InitialAxisState(SDL_Joystick* joystick, int32_t axis) {
    AxisState state;
    Sint16 value = 0;
    // Without an initial state from SDL, value stays 0 and hasRestValue stays false, which makes
    // FeedAxis ask again at the next reading.
    state.hasRestValue = SDL_JoystickGetAxisInitialState(joystick, axis, &value) == SDL_TRUE;
    state.lastValue = value;
    state.restValue = value;
    state.peakValue = value;
    return state;
}

} // namespace

int32_t GamepadCapture::CurrentSlot() const {
    if (currentStep < 0 || currentStep >= static_cast<int32_t>(steps.size())) {
        return -1;
    }
    return steps[currentStep];
}

void GamepadCapture::Reset(SDL_Joystick* joystick, const std::vector<int32_t>& newSteps) {
    steps = newSteps;
    currentStep = 0;
    finished = steps.empty();
    completionTime = 0;
    capturing = !steps.empty();
    const int32_t axisCount = joystick != nullptr ? std::max(SDL_JoystickNumAxes(joystick), 0) : 0;
    axisStates.clear();
    for (int32_t axis = 0; axis < axisCount; axis++) {
        axisStates.push_back(InitialAxisState(joystick, axis));
    }
    const int32_t slot = CurrentSlot();
    if (capturing && slot >= 0 && slot < kControlSlotCount) {
        // Just the first slot is emptied. The others keep their bindings until the walk reaches
        // them, and IsAlreadyUsed counts those too.
        bindings[slot] = Binding {};
    }
}

void GamepadCapture::GoToStep(int32_t index) {
    if (index < 0) {
        return;
    }
    if (index >= static_cast<int32_t>(steps.size())) {
        capturing = false;
        finished = true;
        return;
    }
    currentStep = index;
    const int32_t slot = steps[index];
    if (slot >= 0 && slot < kControlSlotCount) {
        bindings[slot] = Binding {};
    }
    for (AxisState& state : axisStates) {
        // Travel made for the step before must not bind the same axis to the new one.
        state.peakValue = state.restValue;
    }
    completionTime = 0;
}

void GamepadCapture::FeedAxis(int32_t axis, int32_t value, SDL_Joystick* joystick) {
    if (!capturing || axis < 0 || axis >= static_cast<int32_t>(axisStates.size())) {
        return;
    }
    AxisState& state = axisStates[axis];
    if (state.hasRestValue) {
        // A dropped reading does not become lastValue, so a slow drift adds up until it passes the
        // limit.
        if (std::abs(value - state.lastValue) < kAxisNoise) {
            return;
        }
    } else {
        const AxisState initial = InitialAxisState(joystick, axis);
        state.hasRestValue = initial.hasRestValue;
        state.restValue = initial.restValue;
        state.peakValue = initial.peakValue;
    }
    state.lastValue = value;
    // The peak only moves away from the rest, so it survives the axis being let go. With a rest of
    // 0, a reading of 20000 offers 0 to 32767 as incomplete; a later 5000 offers the same range,
    // now complete.
    if (std::abs(value - state.restValue) > std::abs(state.peakValue - state.restValue)) {
        state.peakValue = value;
    }
    if (std::abs(state.peakValue - state.restValue) < kAxisTravel) {
        return;
    }
    Binding binding;
    binding.kind = BindingKind::AXIS;
    binding.index = axis;
    binding.from = Quantise(state.restValue);
    binding.to = Quantise(state.peakValue);
    binding.complete = std::abs(value - state.restValue) <= kAxisReleased;
    Accept(binding);
}

bool GamepadCapture::IsAlreadyUsed(const Binding& binding) const {
    for (const Binding& used : bindings) {
        if ((used.kind == BindingKind::BUTTON || used.kind == BindingKind::HAT) && used == binding) {
            return true;
        }
        // An incomplete axis binding does not block: the current slot's own one must still give
        // way to its complete form.
        if (used.kind == BindingKind::AXIS && binding.kind == BindingKind::AXIS && used.index == binding.index &&
            used.complete && RangeContains(used, binding)) {
            return true;
        }
    }
    return false;
}

void GamepadCapture::Accept(const Binding& binding) {
    const int32_t slot = CurrentSlot();
    if (slot < 0 || slot >= kControlSlotCount || IsAlreadyUsed(binding)) {
        return;
    }
    const Binding& current = bindings[slot];
    if (current.kind != BindingKind::NONE) {
        if (IsDpadSlot(slot) && current.kind == BindingKind::HAT) {
            return;
        }
        const bool sameAxis =
            binding.kind == BindingKind::AXIS && current.kind == BindingKind::AXIS && binding.index == current.index;
        // An input of the other kind is only a stopgap. If a trigger reports a button first, slot
        // 29 takes the button, then its axis replaces it; after that only the same axis may update
        // the slot.
        if (HasSlotsOwnKind(slot, current) && !sameAxis) {
            return;
        }
    }
    bindings[slot] = binding;
    // An axis still held leaves this at 0, so the window does not move on before it is let go.
    completionTime = binding.complete ? ticks() : 0;
}

} // namespace Mapper
