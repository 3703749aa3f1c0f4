#pragma once
// Where and at what size the game is shown in the "Main Game" window: the render
// size chosen by the internal-resolution, advanced-resolution and low-resolution
// settings, and the placement of the game's image in the window.
#include <imgui.h>

#include <cstdint>

namespace Yarro {

struct GameViewSettings {
    int32_t lowResMode = 0;
    bool advancedResolution = false;
    float aspectX = 16.0f;
    float aspectY = 9.0f;
    int32_t verticalPixelCount = 480;
    bool fixedVerticalCount = false;
    bool pixelPerfect = false;
    bool ignoreAspectCorrection = false;
    bool integerScaleFitAutomatically = false;
    int32_t integerScaleExceedBoundsBy = 0;
    int32_t integerScaleFactor = 1;
    bool integerScaleNeverExceedBounds = true;
};

struct GameRenderSize {
    uint32_t width;
    uint32_t height;
};

struct GameImagePlacement {
    ImVec2 position;
    ImVec2 size;
};

// The settings as the "gSettings.AdvancedResolution." and "gSettings.LowResMode"
// console variables hold them.
GameViewSettings ReadGameViewSettings();
// The internal-resolution multiplier as a setting may hold it, bounded: a value that is
// not a number gives 1, others are held to the menu's range of 0.5 to 2 (kMaxResolutionMultiplier).
constexpr float kMinResolutionMultiplier = 0.5f;
constexpr float kMaxResolutionMultiplier = 2.0f;
float BoundResolutionMultiplier(float multiplier);
// The edge the render size stays within when the rendering API names none.
constexpr uint32_t kDefaultMaxRenderEdge = 8192;
// The size the game renders at in a view of that area: the area times the bounded
// multiplier, lowered so that neither edge passes maxEdge (the GPU's largest texture).
GameRenderSize CalculateGameRenderSize(ImVec2 area, float resolutionMultiplier, const GameViewSettings& settings,
                                       uint32_t maxEdge = kDefaultMaxRenderEdge);
// The advanced-resolution rule: the size follows the chosen aspect or vertical count,
// clamped to 320 to 8096 wide and 240 to 4320 high.
GameRenderSize ApplyAdvancedResolution(GameRenderSize size, ImVec2 area, const GameViewSettings& settings);
// The whole-number scale of a pixel-perfect image; at least 1.
uint16_t CalculateIntegerScale(GameRenderSize size, ImVec2 view, const GameViewSettings& settings);
// Where the game's image of that render size goes in a view of that area.
GameImagePlacement PlaceGameImage(ImVec2 area, GameRenderSize size, const GameViewSettings& settings);

} // namespace Yarro
