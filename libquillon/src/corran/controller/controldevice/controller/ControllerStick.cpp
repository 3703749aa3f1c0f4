/*
 * Turns the inputs mapped to one stick's four directions into its pair of signed axis values, and
 * keeps those mappings and the shaping settings in the configuration. Mappings sit in a table per
 * direction, keyed by id; keyboard and mouse events update them, and reading the stick takes the
 * strongest value per direction and sends it through sensitivity, deadzone, gate and notch
 * snapping. Changes go to memory first and then to the console variables and the configuration
 * file. The lock given to the constructor nests for a thread that holds it exclusively, which lets
 * the changing methods call one another.
 */
#include "corran/controller/controldevice/controller/ControllerStick.h"

#include "corran/config/ConsoleVariable.h"
#include "corran/controller/ControllerContext.h"
#include "corran/controller/RawPressGui.h"
#include "corran/controller/controldevice/controller/MappingEvents.h"
#include "corran/controller/controldevice/controller/MappingIdList.h"
#include "corran/controller/controldevice/controller/mapping/factories/AxisDirectionMappingFactory.h"
#include "corran/controller/controldevice/controller/mapping/keyboard/KeyboardKeyToAxisDirectionMapping.h"
#include "corran/controller/controldevice/controller/mapping/mouse/MouseButtonToAxisDirectionMapping.h"

#include <algorithm>
#include <mutex>
#include <cmath>
#include <numbers>
#include <vector>

namespace Corran {

namespace {

// Full deflection of the console's stick in each direction.
constexpr double kMaxAxisRange = 85.0;
// The console stick's gate is the octagon |x| + c|y| <= 85 and c|x| + |y| <= 85, with
// corners at (69, 69): c = 16/69.
constexpr double kGateSlope = 0.2318840579710145;
// Snapping applies only near the rim.
constexpr double kNotchSnapMinimumRadius = 0.9;

// Defaults in percent and degrees. A deadzone of 20 percent is 17 of the 85 stick units, and a
// snap angle of 0 turns snapping off.
constexpr uint8_t kDefaultSensitivityPercentage = 100;
constexpr uint8_t kDefaultDeadzonePercentage = 20;
constexpr uint8_t kDefaultNotchSnapAngle = 0;

// The order in which directions are searched: when two of them are mapped to the same key or mouse
// button, the earlier one gets the press.
constexpr Direction kDirections[] = { LEFT, RIGHT, UP, DOWN };

// The whole stick units of a shaped value. The notch step's trip through an angle loses
// a bit, so that a full diagonal would read 68.99999... on one axis and 69 on the
// other: a value that close below a whole number counts as it.
int8_t ToStickUnits(double value, bool negative) {
    constexpr double kRoundingSlack = 1e-9;
    // The cast cuts off the fraction, so 68.7 gives 68 while 68.9999999999 gives 69. The value
    // must be a magnitude; its sign comes in through the flag.
    const auto units = static_cast<int32_t>(value + kRoundingSlack);
    return static_cast<int8_t>(negative ? -units : units);
}

} // namespace

ControllerStick::ControllerStick(uint8_t portIndex, StickIndex stick, std::shared_ptr<MappingLock> lock)
    : mPortIndex(portIndex), mStick(stick), mLock(std::move(lock)) {}

std::string ControllerStick::GetConfigPrefix() {
    return PortConfigPrefix(mPortIndex) + StickConfigNames[mStick] + ".";
}

std::string ControllerStick::GetMappingIdsKey(Direction direction) {
    return GetConfigPrefix() + DirectionConfigNames[direction] + "AxisDirectionMappingIds";
}

// A mapping with an id already in the table replaces the old one. This touches memory only, so
// callers save the record and the id list themselves. The mapping must not be null.
void ControllerStick::AddAxisDirectionMapping(Direction direction,
                                              std::shared_ptr<ControllerAxisDirectionMapping> mapping) {
    std::unique_lock lock(*mLock);
    // std::move is just a cast here: the id is read through the pointer before the assignment
    // empties it.
    mAxisDirectionMappings[direction][mapping->GetAxisDirectionMappingId()] = std::move(mapping);
}

// Device types other than gamepad and keyboard have no defaults; for them this just saves what the
// stick already has.
void ControllerStick::AddDefaultMappings(PhysicalDeviceType deviceType) {
    std::unique_lock lock(*mLock);
    AxisDirectionMappingList defaults;
    if (deviceType == PhysicalDeviceType::SDLGamepad) {
        defaults = CreateDefaultSDLAxisDirectionMappings(mPortIndex, mStick);
    } else if (deviceType == PhysicalDeviceType::Keyboard) {
        defaults = CreateDefaultKeyboardAxisDirectionMappings(mPortIndex, mStick);
    }
    for (auto& [direction, mapping] : defaults) {
        AddAxisDirectionMapping(direction, std::move(mapping));
    }
    // Saves every mapping of the stick, old and new, so that each id in the lists written next has
    // its record.
    for (const auto& [direction, mappings] : mAxisDirectionMappings) {
        for (const auto& [id, mapping] : mappings) {
            mapping->SaveToConfig();
        }
    }
    SaveAxisDirectionMappingIdsToConfig();
}

// Makes one attempt to catch an input for a new mapping. A false result means that nothing was
// pressed yet: listening stays on, the event methods keep noting keys and buttons, and a later
// call can pick them up. A key wins over the mouse, and the gamepad is asked when neither gave a
// mapping. An empty idToEdit adds a mapping, any other replaces the one with that id.
bool ControllerStick::AddOrEditAxisDirectionMappingFromRawPress(Direction direction, const std::string& idToEdit) {
    std::unique_lock lock(*mLock);
    mIsListening = true;
    std::shared_ptr<ControllerAxisDirectionMapping> mapping;
    if (mKeyboardScancodeForNewMapping != 0) {
        mapping = std::make_shared<KeyboardKeyToAxisDirectionMapping>(mPortIndex, mStick, direction,
                                                                      mKeyboardScancodeForNewMapping);
    } else if (IsMouseOverRawPressPopup()) {
        if (mMouseButtonForNewMapping != MOUSE_BTN_UNKNOWN) {
            mapping = std::make_shared<MouseButtonToAxisDirectionMapping>(mPortIndex, mStick, direction,
                                                                          mMouseButtonForNewMapping);
        } else {
            mapping = CreateAxisDirectionMappingFromMouseWheelInput(mPortIndex, mStick, direction);
        }
    }
    if (mapping == nullptr) {
        mapping = CreateAxisDirectionMappingFromSDLInput(mPortIndex, mStick, direction);
    }
    if (mapping == nullptr) {
        return false;
    }

    // Forget the caught input, or the next capture would take it at once without a new press.
    mKeyboardScancodeForNewMapping = 0;
    mMouseButtonForNewMapping = MOUSE_BTN_UNKNOWN;
    mIsListening = false;
    // The old mapping has to go before the new one is added. Choosing the same key again gives the
    // same id, and clearing afterwards would delete the new mapping and its record.
    if (!idToEdit.empty()) {
        ClearAxisDirectionMapping(direction, idToEdit);
    }
    AddAxisDirectionMapping(direction, mapping);
    mapping->SaveToConfig();
    SaveAxisDirectionMappingIdsToConfig();
    MarkPortConfigured(mPortIndex);
    // The id lists were written before the port was marked, so the mark needs a write of its own.
    SaveControllerConfig();
    return true;
}

// An unknown id changes nothing in the configuration. Otherwise the record, the table entry and
// the stored id list are updated together, so no list names an erased record.
void ControllerStick::ClearAxisDirectionMapping(Direction direction, const std::string& id) {
    std::unique_lock lock(*mLock);
    auto& mappings = mAxisDirectionMappings[direction];
    const auto entry = mappings.find(id);
    if (entry == mappings.end()) {
        return;
    }
    // Erase the record while the table still holds the mapping, which knows its own keys.
    entry->second->EraseFromConfig();
    mappings.erase(entry);
    SaveAxisDirectionMappingIdsToConfig();
}

// Also puts deadzone and snap angle back to their defaults; the sensitivity keeps its value.
void ControllerStick::ClearAllMappings() {
    std::unique_lock lock(*mLock);
    for (auto& [direction, mappings] : mAxisDirectionMappings) {
        for (const auto& [id, mapping] : mappings) {
            mapping->EraseFromConfig();
        }
        mappings.clear();
    }
    // The tables are empty now, so this removes the id list keys of all four directions.
    SaveAxisDirectionMappingIdsToConfig();
    SetDeadzone(kDefaultDeadzonePercentage);
    SetNotchSnapAngle(kDefaultNotchSnapAngle);
}

void ControllerStick::ClearAllMappingsForDeviceType(PhysicalDeviceType deviceType) {
    std::unique_lock lock(*mLock);
    for (auto& [direction, mappings] : mAxisDirectionMappings) {
        for (auto entry = mappings.begin(); entry != mappings.end();) {
            if (entry->second->GetPhysicalDeviceType() == deviceType) {
                entry->second->EraseFromConfig();
                // Erasing invalidates the iterator; erase returns the next entry, so the loop
                // steps forward itself only when it keeps one.
                entry = mappings.erase(entry);
            } else {
                ++entry;
            }
        }
    }
    SaveAxisDirectionMappingIdsToConfig();
}

// Returns a copy of the table, so the caller can walk it after the lock is released. The mappings
// themselves stay shared with the stick.
AxisDirectionMappingTable ControllerStick::GetAllAxisDirectionMappingsByDirection(Direction direction) {
    std::shared_lock lock(*mLock);
    // find and not operator[], which would insert a missing direction while other readers share
    // the lock.
    const auto entry = mAxisDirectionMappings.find(direction);
    return entry != mAxisDirectionMappings.end() ? entry->second : AxisDirectionMappingTable {};
}

std::shared_ptr<ControllerAxisDirectionMapping> ControllerStick::GetAxisDirectionMappingById(Direction direction,
                                                                                            const std::string& id) {
    std::shared_lock lock(*mLock);
    const auto table = mAxisDirectionMappings.find(direction);
    if (table == mAxisDirectionMappings.end()) {
        return nullptr;
    }
    const auto entry = table->second.find(id);
    return entry != table->second.end() ? entry->second : nullptr;
}

float ControllerStick::GetAxisDirectionValue(Direction direction) {
    std::shared_lock lock(*mLock);
    return DirectionValue(direction);
}

// Expects the caller to hold the lock. It takes none because a shared hold is not counted per
// thread, so a second one could block behind a waiting writer. The strongest mapping wins and
// nothing is summed: 40 from one and 85 from another give 85. No mapping, or only negative values,
// gives 0.
float ControllerStick::DirectionValue(Direction direction) {
    const auto table = mAxisDirectionMappings.find(direction);
    if (table == mAxisDirectionMappings.end()) {
        return 0.0f;
    }
    float value = 0.0f;
    for (const auto& [id, mapping] : table->second) {
        value = std::max(value, mapping->GetNormalizedAxisDirectionValue());
    }
    return value;
}

bool ControllerStick::HasMappingsForPhysicalDeviceType(PhysicalDeviceType deviceType) {
    std::shared_lock lock(*mLock);
    for (const auto& [direction, mappings] : mAxisDirectionMappings) {
        for (const auto& [id, mapping] : mappings) {
            if (mapping->GetPhysicalDeviceType() == deviceType) {
                return true;
            }
        }
    }
    return false;
}

// While a mapping is being captured, a key press is noted and kept from the mappings. Any other
// key event drops the noted key but still goes on to the mappings, so a key held since before the
// capture can be released.
bool ControllerStick::ProcessKeyboardEvent(KbEventType eventType, int32_t scancode) {
    if (mIsListening) {
        if (eventType == KEY_DOWN) {
            mKeyboardScancodeForNewMapping = scancode;
            return true;
        }
        mKeyboardScancodeForNewMapping = 0;
    }
    bool used = false;
    for (const Direction direction : kDirections) {
        const auto table = mAxisDirectionMappings.find(direction);
        if (table == mAxisDirectionMappings.end()) {
            continue;
        }
        // The call stands left of the || so that it runs even when an earlier direction used the
        // event; swapped, an all-keys-up would stop at the first direction.
        used = OfferKeyboardEvent(table->second, eventType, scancode) || used;
        // An all-keys-up must release every key, not only the first mapping's.
        if (used && eventType != ALL_KEYS_UP) {
            return true;
        }
    }
    return used;
}

// Follows the same capture rule as keys: a press is noted and swallowed, a release clears the note
// and is passed on. The first direction that uses the event ends the search.
bool ControllerStick::ProcessMouseButtonEvent(bool isPressed, MouseBtn button) {
    if (mIsListening) {
        if (isPressed) {
            mMouseButtonForNewMapping = button;
            return true;
        }
        mMouseButtonForNewMapping = MOUSE_BTN_UNKNOWN;
    }
    for (const Direction direction : kDirections) {
        const auto table = mAxisDirectionMappings.find(direction);
        if (table == mAxisDirectionMappings.end()) {
            continue;
        }
        if (OfferMouseButtonEvent(table->second, isPressed, button)) {
            return true;
        }
    }
    return false;
}

void ControllerStick::ReloadAllMappingsFromConfig() {
    std::unique_lock lock(*mLock);
    // Clears memory only; the stored records stay and are read again below.
    mAxisDirectionMappings.clear();
    for (const Direction direction : kDirections) {
        // Answering false makes LoadMappingIdList drop the id from the stored list.
        LoadMappingIdList(GetMappingIdsKey(direction), [this](const std::string& id) {
            auto mapping = CreateAxisDirectionMappingFromConfig(mPortIndex, mStick, id);
            if (mapping == nullptr) {
                return false;
            }
            // Read the direction before the pointer is moved: as arguments of one call the two
            // could be evaluated in either order. The direction in the record decides the table,
            // not the list that named the id.
            const Direction mappedDirection = mapping->GetDirection();
            AddAxisDirectionMapping(mappedDirection, std::move(mapping));
            return true;
        });
    }
    const auto cvars = GetControllerConsoleVariables();
    // Without a console variable store each setting falls back to its default.
    const auto readSetting = [&](const char* key, int32_t defaultValue) {
        return cvars != nullptr ? cvars->GetInteger((GetConfigPrefix() + key).c_str(), defaultValue) : defaultValue;
    };
    // Going through the setters also derives the factor and the deadzone radius that Shape uses;
    // it writes the values just read back to the store.
    SetSensitivity(static_cast<uint8_t>(readSetting("SensitivityPercentage", kDefaultSensitivityPercentage)));
    SetDeadzone(static_cast<uint8_t>(readSetting("DeadzonePercentage", kDefaultDeadzonePercentage)));
    SetNotchSnapAngle(static_cast<uint8_t>(readSetting("NotchSnapAngle", kDefaultNotchSnapAngle)));
}

// Rewrites the lists of all four directions, so one that lost its last mapping has its key
// removed. Callers that hold the lock exclusively may call this, since MappingLock counts the
// shared request as one more level.
void ControllerStick::SaveAxisDirectionMappingIdsToConfig() {
    std::shared_lock lock(*mLock);
    for (const Direction direction : kDirections) {
        std::vector<std::string> ids;
        if (const auto table = mAxisDirectionMappings.find(direction); table != mAxisDirectionMappings.end()) {
            for (const auto& [id, mapping] : table->second) {
                ids.push_back(id);
            }
        }
        StoreMappingIds(GetMappingIdsKey(direction), ids);
    }
    SaveControllerConfig();
}

namespace {

void StoreStickSetting(const std::string& key, uint8_t value) {
    if (const auto cvars = GetControllerConsoleVariables()) {
        cvars->SetInteger(key.c_str(), value);
    }
    SaveControllerConfig();
}

} // namespace

void ControllerStick::SetSensitivity(uint8_t sensitivityPercentage) {
    std::unique_lock lock(*mLock);
    mSensitivityPercentage = sensitivityPercentage;
    // Shape multiplies by this factor: 150 percent gives 1.5, so the rim is reached at two thirds
    // of the tilt.
    mSensitivity = sensitivityPercentage / 100.0f;
    StoreStickSetting(GetConfigPrefix() + "SensitivityPercentage", mSensitivityPercentage);
}

// The percentage is kept for display and storage, the radius in stick units for Shape: 20 percent
// gives 17.
void ControllerStick::SetDeadzone(uint8_t deadzonePercentage) {
    std::unique_lock lock(*mLock);
    mDeadzonePercentage = deadzonePercentage;
    mDeadzone = deadzonePercentage / 100.0f * 85.0f;
    StoreStickSetting(GetConfigPrefix() + "DeadzonePercentage", mDeadzonePercentage);
}

// The angle is the full width in degrees of the window around each notch; Shape snaps within half
// of it on either side.
void ControllerStick::SetNotchSnapAngle(uint8_t notchSnapAngle) {
    std::unique_lock lock(*mLock);
    mNotchSnapAngle = notchSnapAngle;
    StoreStickSetting(GetConfigPrefix() + "NotchSnapAngle", mNotchSnapAngle);
}

void ControllerStick::ResetSensitivityToDefault() {
    SetSensitivity(kDefaultSensitivityPercentage);
}

void ControllerStick::ResetDeadzoneToDefault() {
    SetDeadzone(kDefaultDeadzonePercentage);
}

void ControllerStick::ResetNotchSnapAngleToDefault() {
    SetNotchSnapAngle(kDefaultNotchSnapAngle);
}

// Compares the whole percentage, which is exact, and not the derived float.
bool ControllerStick::SensitivityIsDefault() {
    std::shared_lock lock(*mLock);
    return mSensitivityPercentage == kDefaultSensitivityPercentage;
}

bool ControllerStick::DeadzoneIsDefault() {
    std::shared_lock lock(*mLock);
    return mDeadzonePercentage == kDefaultDeadzonePercentage;
}

bool ControllerStick::NotchSnapAngleIsDefault() {
    std::shared_lock lock(*mLock);
    return mNotchSnapAngle == kDefaultNotchSnapAngle;
}

uint8_t ControllerStick::GetSensitivityPercentage() {
    std::shared_lock lock(*mLock);
    return mSensitivityPercentage;
}

uint8_t ControllerStick::GetDeadzonePercentage() {
    std::shared_lock lock(*mLock);
    return mDeadzonePercentage;
}

uint8_t ControllerStick::GetNotchSnapAngle() {
    std::shared_lock lock(*mLock);
    return mNotchSnapAngle;
}

void ControllerStick::Process(int8_t& x, int8_t& y) {
    std::shared_lock lock(*mLock);
    Shape(x, y);
}

// Computes the stick position from the mappings; x and y are outputs and their old contents are
// not read. The mapping tables must not change while this runs.
void ControllerStick::Shape(int8_t& x, int8_t& y) {
    // Opposite directions cancel: left and right both at 85 give 0.
    const double rawX = DirectionValue(RIGHT) - DirectionValue(LEFT);
    const double rawY = DirectionValue(UP) - DirectionValue(DOWN);

    // From here on the work is done on magnitudes in one quadrant, which the symmetry of the gate
    // allows. The signs return at the end.
    double ax = std::fabs(rawX) * mSensitivity;
    double ay = std::fabs(rawY) * mSensitivity;

    // Radial deadzone: its edge maps to 0 and the rim stays at 85; beyond the rim the
    // vector is clamped onto the circle.
    const double magnitude = std::sqrt(ax * ax + ay * ay);
    const double deadzone = mDeadzone;
    double scale = 0.0;
    // A magnitude exactly on the deadzone edge keeps scale 0. That also avoids dividing by zero
    // for a resting stick with deadzone 0, and for a deadzone of 100 percent, where the live range
    // is 0.
    if (deadzone <= magnitude) {
        if (magnitude > kMaxAxisRange) {
            scale = kMaxAxisRange / magnitude;
        } else if (magnitude - deadzone != 0.0) {
            const float liveRange = 85.0f - mDeadzone;
            // With a deadzone of 17, a magnitude of 51 becomes 34 * 85 / 68 = 42.5, so the scale
            // is 42.5 / 51 = 0.83.
            scale = ((magnitude - deadzone) * kMaxAxisRange / liveRange) / magnitude;
        }
    }
    ax *= scale;
    ay *= scale;

    // Shrink the circle onto the octagonal gate in this direction.
    if (ax != 0.0 && ay != 0.0) {
        // Both axes are nonzero here, as the divisions need. On an axis the gate lies at 85 like
        // the circle, so no correction is due there.
        const double slope = ay / ax;
        // Where the ray y = slope * x meets each of the two gate edges; the nearer crossing is the
        // gate. A full diagonal has slope 1 and meets both at 69, a distance of 97.58, so the
        // factor is 1.148 and 60.1 on each axis becomes 69. Close to an axis the factor is
        // slightly below 1.
        const double edgeY1 = kMaxAxisRange / (1.0 / slope + kGateSlope);
        const double edgeY2 = slope * kMaxAxisRange / (slope + kGateSlope);
        const double edgeY = std::min(edgeY1, edgeY2);
        const double gateDistance = std::sqrt((edgeY / slope) * (edgeY / slope) + edgeY * edgeY);
        ax *= gateDistance / kMaxAxisRange;
        ay *= gateDistance / kMaxAxisRange;
    }

    const double radius = std::sqrt(ax * ax + ay * ay) / kMaxAxisRange;
    if (radius >= kNotchSnapMinimumRadius) {
        constexpr double kPi = std::numbers::pi;
        double angle = std::atan2(ay, ax) + 2.0 * kPi;
        // The nearest multiple of 45 degrees. An angle of 40 degrees is 400 after the added turn,
        // and its notch is 405.
        const double notch = kPi / 4.0 * std::round(angle / (kPi / 4.0));
        const double distance = std::fabs(std::fmod(notch - angle + kPi, 2.0 * kPi) - kPi);
        // For 40 degrees the distance is 5, so a snap angle of 12 with its half of 6 snaps to the
        // diagonal, and one of 10 does not. The strict comparison keeps an angle of 0 from
        // snapping at all.
        if (distance < (mNotchSnapAngle * 2.0 * kPi / 360.0) * 0.5) {
            angle = notch;
        }
        // The radius is kept, so snapping turns the stick without changing how far it is pushed.
        ax = std::cos(angle) * radius * kMaxAxisRange;
        ay = std::sin(angle) * radius * kMaxAxisRange;
    }

    x = ToStickUnits(ax, rawX < 0.0);
    y = ToStickUnits(ay, rawY < 0.0);
}

// Gives the same result as Process but takes no lock of its own.
void ControllerStick::UpdatePad(int8_t& x, int8_t& y) {
    Shape(x, y);
}

} // namespace Corran
