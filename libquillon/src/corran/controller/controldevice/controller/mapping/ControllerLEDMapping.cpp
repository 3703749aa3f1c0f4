/*
 * Keeps the colour source and saved colour for a port's LED; each setter stores its value, sends a
 * colour when the source calls for one, then saves.
 */
#include "corran/controller/controldevice/controller/mapping/ControllerLEDMapping.h"

namespace Corran {

ControllerLEDMapping::ControllerLEDMapping(PhysicalDeviceType physicalDeviceType, uint8_t portIndex,
                                           uint8_t colorSource, ColorRGB savedColor)
    : ControllerMapping(physicalDeviceType), mPortIndex(portIndex), mColorSource(colorSource), mSavedColor(savedColor) {
}

uint8_t ControllerLEDMapping::GetColorSource() {
    return mColorSource;
}

ColorRGB ControllerLEDMapping::GetSavedColor() {
    return mSavedColor;
}

// Off sends black and set sends the saved colour; for another source no colour is sent from here.
void ControllerLEDMapping::SetColorSource(uint8_t colorSource) {
    mColorSource = colorSource;
    if (mColorSource == LED_COLOR_SOURCE_OFF) {
        SetLEDColor({ 0, 0, 0 });
    }
    if (mColorSource == LED_COLOR_SOURCE_SET) {
        SetLEDColor(mSavedColor);
    }
    SaveToConfig();
}

// While the source is not "set", the colour is just remembered and saved, ready for SetColorSource
// to send later.
void ControllerLEDMapping::SetSavedColor(ColorRGB color) {
    mSavedColor = color;
    if (mColorSource == LED_COLOR_SOURCE_SET) {
        SetLEDColor(mSavedColor);
    }
    SaveToConfig();
}

} // namespace Corran
