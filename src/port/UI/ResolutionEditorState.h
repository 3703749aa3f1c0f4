#pragma once
// The resolution editor's presets and working state, and the edits its controls make
// to that state. Main thread.
#include <array>
#include <cstdint>
#include <memory>

namespace Yarro {
class Interpreter;
}

namespace QuorvaneGui {

struct AspectRatioPreset {
    const char* label;
    float x;
    float y;
};

struct PixelCountPreset {
    const char* label;
    int32_t verticalPixels;
};

// Index 1 of the aspect ratios and index 0 of the pixel counts are the free choices.
extern const std::array<AspectRatioPreset, 7> AspectRatioPresets;
extern const std::array<PixelCountPreset, 9> PixelCountPresets;

constexpr int32_t kCustomAspectRatioItem = 1;
constexpr int32_t kMinVerticalPixels = 240;
constexpr int32_t kMaxVerticalPixels = 4320;
constexpr int32_t kMinHorizontalPixels = 320;
constexpr int32_t kMaxHorizontalPixels = 16384;

// Loaded from the console variables before each draw of the page; the marks say
// which values the next store writes back.
struct ResolutionEditorState {
    int32_t aspectRatioItem = 3;
    int32_t pixelCountItem = 0;
    float aspectRatioX = 16.0f;
    float aspectRatioY = 9.0f;
    int32_t verticalPixelCount = 432;
    int32_t horizontalPixelCount = 768;
    bool updateAspectRatioX = false;
    bool updateAspectRatioY = false;
    bool updateVerticalPixelCount = false;
    bool showHorizontalField = false;
    bool editorDisabled = true;
    bool verticalToggleOff = true;
    int16_t integerScaleMax = 6;
    int16_t integerScaleBound = 1;
    std::weak_ptr<Yarro::Interpreter> interpreter;
};

ResolutionEditorState& ResolutionState();

// The horizontal count that the aspect ratio gives the vertical one, truncated; 0
// while the ratio has no height.
int32_t HorizontalPixelsFor(int32_t verticalPixels, float aspectX, float aspectY);
// The largest whole factor by which the render size fits the viewport, at least 1.
int16_t IntegerScaleBoundFor(uint32_t viewportWidth, uint32_t viewportHeight, uint32_t renderWidth,
                             uint32_t renderHeight);

// The edits of the editor's controls.
void ApplyAspectRatioPreset();
void PickPixelCountPreset();
void EditHorizontalPixelCount();
void EditVerticalPixelCount();
// Forces a 4:3 ratio so that the horizontal field has one to work from.
void ResolveMissingAspectRatio();
void ToggleHorizontalField();

} // namespace QuorvaneGui
