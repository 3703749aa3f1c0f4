// The resolution editor's working state: presets, loading and storing the console
// variables, and the edits its controls make.
#include "ResolutionEditorState.h"
#include "ResolutionEditor.h"

#include "libquillon/bridge/consolevariablebridge.h"
#include "port/UI/BoundedSettings.h"
#include "port/UI/UIWidgets.h"
#include "yarro/interpreter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace QuorvaneGui {

// The index is what gets stored in the AspectRatio item variable, so reordering or inserting
// entries changes what a saved choice means. Index 1 must stay the custom entry and index 3 the
// default. "Off" has no height, which makes the horizontal count come out as 0.
const std::array<AspectRatioPreset, 7> AspectRatioPresets = { {
    { "Off", 0.0f, 0.0f },
    { "Custom", 16.0f, 9.0f },
    { "Original (4:3)", 4.0f, 3.0f },
    { "Widescreen (16:9)", 16.0f, 9.0f },
    { "Vexa Trivo (5:3)", 5.0f, 3.0f },
    { "16:10 (8:5)", 16.0f, 10.0f },
    { "Ultrawide (21:9)", 21.0f, 9.0f },
} };

// Saved by index as well, with the custom entry at 0. Entries 5 and 7 share a count of 1080 but
// stay distinct choices because the index is stored beside the count.
const std::array<PixelCountPreset, 9> PixelCountPresets = { {
    { "Custom", 432 },
    { "Native QZ (216p)", 216 },
    { "2x (432p)", 432 },
    { "3x (648p)", 648 },
    { "4x (864p)", 864 },
    { "5x (1080p)", 1080 },
    { "6x (1296p)", 1296 },
    { "Full HD (1080p)", 1080 },
    { "4K (2160p)", 2160 },
} };

namespace {

constexpr int32_t kDefaultAspectRatioItem = 3;
// Floor for the slider's maximum: the slider still reaches 6 when the render size fits the
// viewport fewer times.
constexpr int16_t kIntegerScaleMax = 6;

// A stored item outside the table is read as the default.
int32_t ItemWithin(const char* key, int32_t defaultItem, size_t count) {
    // The stored variable is not corrected: with seven ratios a stored 12 reads as 3 here, and the
    // variable changes only at the next store.
    const int32_t item = CVarGetInteger(key, defaultItem);
    return item >= 0 && static_cast<size_t>(item) < count ? item : defaultItem;
}

} // namespace

// One instance is built on the first call and shared by every function here, so references to it
// stay valid between draws.
ResolutionEditorState& ResolutionState() {
    static ResolutionEditorState state;
    return state;
}

// Divides by the ratio's height and multiplies by its width: 432 lines at 16:9 give 432 / 9 * 16 =
// 768. A ratio without a positive height gives 0, which also avoids the division.
int32_t HorizontalPixelsFor(int32_t verticalPixels, float aspectX, float aspectY) {
    if (aspectY <= 0.0f) {
        return 0;
    }
    // Worked out in double; an infinite or NaN ratio ends up non-finite here and is answered with
    // 0.
    const double pixels = std::trunc(static_cast<double>(verticalPixels) / aspectY * aspectX);
    if (!std::isfinite(pixels)) {
        return 0;
    }
    // Converting a double outside the int32_t range is undefined, so the clamp has to come before
    // the cast.
    return static_cast<int32_t>(std::clamp(pixels, static_cast<double>(std::numeric_limits<int32_t>::min()),
                                           static_cast<double>(std::numeric_limits<int32_t>::max())));
}

int16_t IntegerScaleBoundFor(uint32_t viewportWidth, uint32_t viewportHeight, uint32_t renderWidth,
                             uint32_t renderHeight) {
    if (viewportWidth == 0 || viewportHeight == 0 || renderWidth == 0 || renderHeight == 0) {
        return 1;
    }
    // Compares the two shapes by cross-multiplying, in 64 bits so that the products cannot
    // overflow. A 2560x1080 viewport against a 768x432 render gives 1105920 > 829440, so height is
    // the tighter side and the bound is 1080 / 432 = 2.
    const bool viewportWider =
        static_cast<uint64_t>(viewportWidth) * renderHeight > static_cast<uint64_t>(renderWidth) * viewportHeight;
    const uint32_t bound = viewportWider ? viewportHeight / renderHeight : viewportWidth / renderWidth;
    // A render size larger than the viewport divides to 0 and is raised to 1; the upper limit
    // keeps the cast within int16_t.
    return static_cast<int16_t>(std::clamp<uint32_t>(bound, 1, std::numeric_limits<int16_t>::max()));
}

// Writes only the marked values, bounding each in the state first. The marks are left set;
// UpdateResolutionVars clears them afterwards.
void StoreResolutionChanges() {
    ResolutionEditorState& state = ResolutionState();
    if (!state.updateAspectRatioX && !state.updateAspectRatioY && !state.updateVerticalPixelCount) {
        return;
    }
    if (state.updateAspectRatioX) {
        state.aspectRatioX = std::max(state.aspectRatioX, 0.0f);
        CVarSetFloat("gSettings.AdvancedResolution.AspectRatioX", state.aspectRatioX);
    }
    if (state.updateAspectRatioY) {
        state.aspectRatioY = std::max(state.aspectRatioY, 0.0f);
        CVarSetFloat("gSettings.AdvancedResolution.AspectRatioY", state.aspectRatioY);
    }
    if (state.updateVerticalPixelCount) {
        state.verticalPixelCount = std::clamp(state.verticalPixelCount, kMinVerticalPixels, kMaxVerticalPixels);
        CVarSetInteger("gSettings.AdvancedResolution.VerticalPixelCount", state.verticalPixelCount);
    }
    // Both items are written whichever mark is set, because the edit functions change them in the
    // state only and the next load would otherwise bring back the old choice.
    CVarSetInteger("gSettings.AdvancedResolution.UIComboItem.AspectRatio", state.aspectRatioItem);
    CVarSetInteger("gSettings.AdvancedResolution.UIComboItem.PixelCount", state.pixelCountItem);
    UIWidgets::RequestConfigurationSave();
}

// Stores pending edits before reading anything back. Loading first would overwrite the edited
// values with the old variables.
void UpdateResolutionVars() {
    ResolutionEditorState& state = ResolutionState();
    StoreResolutionChanges();
    // Marks left set would write the same values and ask for a save again on every update.
    state.updateAspectRatioX = false;
    state.updateAspectRatioY = false;
    state.updateVerticalPixelCount = false;

    // The state holds the interpreter weakly; once it is gone, the last bound is kept.
    if (const auto interpreter = state.interpreter.lock()) {
        state.integerScaleBound =
            IntegerScaleBoundFor(interpreter->GameViewport.width, interpreter->GameViewport.height,
                                 interpreter->CurDimensions.Width, interpreter->CurDimensions.Height);
    }
    // Where more than six times the render size fits, the slider reaches the bound,
    // and one more when the bounds may be exceeded.
    const int exceedBy = CVarGetInteger("gSettings.AdvancedResolution.IntegerScale.ExceedBoundsBy", 0) != 0 ? 1 : 0;
    // The sum is done in int, so adding one to the largest int16_t bound cannot wrap. A bound of 8
    // with exceeding allowed gives 9, while a bound of 2 gives 6.
    state.integerScaleMax = static_cast<int16_t>(std::max<int>(
        kIntegerScaleMax, std::min<int>(state.integerScaleBound + exceedBy, std::numeric_limits<int16_t>::max())));

    // The items are loaded first because their table entries supply the defaults for the ratio and
    // vertical count below.
    state.aspectRatioItem = ItemWithin("gSettings.AdvancedResolution.UIComboItem.AspectRatio", kDefaultAspectRatioItem,
                                       AspectRatioPresets.size());
    state.pixelCountItem =
        ItemWithin("gSettings.AdvancedResolution.UIComboItem.PixelCount", 0, PixelCountPresets.size());
    const AspectRatioPreset& aspect = AspectRatioPresets[static_cast<size_t>(state.aspectRatioItem)];
    // A custom ratio is stored as the two pixel counts, so neither side exceeds the
    // largest count.
    const auto maxSide = static_cast<float>(kMaxHorizontalPixels);
    state.aspectRatioX = BoundedCVarFloat("gSettings.AdvancedResolution.AspectRatioX", aspect.x, 0.0f, maxSide);
    state.aspectRatioY = BoundedCVarFloat("gSettings.AdvancedResolution.AspectRatioY", aspect.y, 0.0f, maxSide);
    state.verticalPixelCount =
        BoundedCVarInteger("gSettings.AdvancedResolution.VerticalPixelCount",
                           PixelCountPresets[static_cast<size_t>(state.pixelCountItem)].verticalPixels,
                           kMinVerticalPixels, kMaxVerticalPixels);
    // Derived rather than stored, so it needs the ratio and vertical count already loaded.
    state.horizontalPixelCount = HorizontalPixelsFor(state.verticalPixelCount, state.aspectRatioX, state.aspectRatioY);
    state.editorDisabled = CVarGetInteger("gSettings.AdvancedResolution.Enabled", 0) == 0;
    state.verticalToggleOff = CVarGetInteger("gSettings.AdvancedResolution.VerticalResolutionToggle", 0) == 0;
}

// Writes the variables at once instead of setting marks, so the next load reads the preset back.
// The custom entry keeps the current ratio and stores just the choice; an item outside the table
// changes nothing.
void ApplyAspectRatioPreset() {
    ResolutionEditorState& state = ResolutionState();
    if (state.aspectRatioItem < 0 || static_cast<size_t>(state.aspectRatioItem) >= AspectRatioPresets.size()) {
        return;
    }
    if (state.aspectRatioItem != kCustomAspectRatioItem) {
        const AspectRatioPreset& preset = AspectRatioPresets[static_cast<size_t>(state.aspectRatioItem)];
        state.aspectRatioX = preset.x;
        state.aspectRatioY = preset.y;
        if (state.showHorizontalField) {
            state.horizontalPixelCount = HorizontalPixelsFor(state.verticalPixelCount, preset.x, preset.y);
        }
        CVarSetFloat("gSettings.AdvancedResolution.AspectRatioX", state.aspectRatioX);
        CVarSetFloat("gSettings.AdvancedResolution.AspectRatioY", state.aspectRatioY);
    }
    CVarSetInteger("gSettings.AdvancedResolution.UIComboItem.AspectRatio", state.aspectRatioItem);
    UIWidgets::RequestConfigurationSave();
}

// Keeps the ratio and moves the horizontal count with the new height: 1080 at 16:9 gives 1920.
// Like the ratio presets, it stores without marks.
void PickPixelCountPreset() {
    ResolutionEditorState& state = ResolutionState();
    if (state.pixelCountItem < 0 || static_cast<size_t>(state.pixelCountItem) >= PixelCountPresets.size()) {
        return;
    }
    // "Custom" keeps the count; the choice itself is still stored.
    if (state.pixelCountItem != 0) {
        state.verticalPixelCount = PixelCountPresets[static_cast<size_t>(state.pixelCountItem)].verticalPixels;
        if (state.showHorizontalField) {
            state.horizontalPixelCount =
                HorizontalPixelsFor(state.verticalPixelCount, state.aspectRatioX, state.aspectRatioY);
        }
        CVarSetInteger("gSettings.AdvancedResolution.VerticalPixelCount", state.verticalPixelCount);
    }
    CVarSetInteger("gSettings.AdvancedResolution.UIComboItem.PixelCount", state.pixelCountItem);
    UIWidgets::RequestConfigurationSave();
}

// Turns the two counts into the ratio itself: 1000 across by 432 down becomes 1000:432, from which
// HorizontalPixelsFor gets 1000 back. The variables are written at the next store.
void EditHorizontalPixelCount() {
    ResolutionEditorState& state = ResolutionState();
    state.aspectRatioItem = kCustomAspectRatioItem;
    state.horizontalPixelCount = std::clamp(state.horizontalPixelCount, kMinHorizontalPixels, kMaxHorizontalPixels);
    state.aspectRatioX = static_cast<float>(state.horizontalPixelCount);
    state.aspectRatioY = static_cast<float>(state.verticalPixelCount);
    state.updateAspectRatioX = true;
    state.updateAspectRatioY = true;
}

// Any typed height switches the preset to custom. The count is not bounded here but when it is
// stored.
void EditVerticalPixelCount() {
    ResolutionEditorState& state = ResolutionState();
    state.pixelCountItem = 0;
    state.updateVerticalPixelCount = true;
    // With the horizontal field shown, its count is held and the ratio changes to match. With it
    // hidden, the ratio is held and the next load derives a new horizontal count.
    if (state.showHorizontalField && static_cast<uint32_t>(state.verticalPixelCount) >= kMinVerticalPixels) {
        state.aspectRatioItem = kCustomAspectRatioItem;
        state.aspectRatioX = static_cast<float>(state.horizontalPixelCount);
        state.aspectRatioY = static_cast<float>(state.verticalPixelCount);
        state.updateAspectRatioX = true;
        state.updateAspectRatioY = true;
    }
}

// Both sides are marked so the forced ratio survives the next load; 432 lines then give 576
// across.
void ResolveMissingAspectRatio() {
    ResolutionEditorState& state = ResolutionState();
    state.aspectRatioItem = kCustomAspectRatioItem;
    state.aspectRatioX = 4.0f;
    state.aspectRatioY = 3.0f;
    state.updateAspectRatioX = true;
    state.updateAspectRatioY = true;
    state.horizontalPixelCount = HorizontalPixelsFor(state.verticalPixelCount, 4.0f, 3.0f);
}

void ToggleHorizontalField() {
    ResolutionEditorState& state = ResolutionState();
    // Solves for the ratio's width with its height held, which is why only the X mark is set
    // below. A vertical count of 0 leaves the ratio alone.
    const auto ratioFromCounts = [&state] {
        if (state.verticalPixelCount > 0) {
            state.aspectRatioX = static_cast<float>(state.horizontalPixelCount) * state.aspectRatioY /
                                 static_cast<float>(state.verticalPixelCount);
        }
    };
    if (!state.showHorizontalField && state.aspectRatioX > 0.0f) {
        ratioFromCounts();
        state.horizontalPixelCount =
            HorizontalPixelsFor(state.verticalPixelCount, state.aspectRatioX, state.aspectRatioY);
    } else {
        // Here the count comes from the ratio first, then the ratio is refitted to the truncated
        // count: 1000 lines at 16:9 give 1777, and the width becomes 1777 * 9 / 1000 = 15.993.
        state.aspectRatioItem = kCustomAspectRatioItem;
        if (state.aspectRatioX > 0.0f) {
            state.horizontalPixelCount =
                HorizontalPixelsFor(state.verticalPixelCount, state.aspectRatioX, state.aspectRatioY);
            ratioFromCounts();
        }
    }
    state.updateAspectRatioX = true;
}

} // namespace QuorvaneGui
