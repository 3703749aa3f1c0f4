/*
 * Draws the stored name tags as boxed labels over the game's picture. NametagOverlay::Draw takes
 * the main thread's draw lists, has Nametag_MapScreen work out where the game's 4:3 screen lies in
 * the GUI, and passes both to Nametag_DrawTags. The mapping has to repeat the renderer's choice of
 * picture size, or the labels drift away from the characters. It is computed anew for each draw,
 * so changed windows and settings take effect at once.
 */
#include "NametagOverlay.h"

#include "corran/Context.h"
#include "corran/window/gui/Gui.h"
#include "yarro/Yarro3dWindow.h"
#include "yarro/interpreter.h"

#include <algorithm>

namespace {

constexpr float kAspect = 4.0f / 3.0f;
// Padding, rounding and border are in GUI units and do not grow with the picture.
constexpr float kPadX = 6.0f;
constexpr float kPadY = 3.0f;
constexpr float kRounding = 3.0f;
constexpr float kBorderThickness = 1.5f;

// The whole-number scale of a pixel-perfect picture.
float PixelPerfectScale(uint32_t a, uint32_t b, uint32_t viewWidth, uint32_t viewHeight,
                        const Yarro::GameViewSettings& settings) {
    // Without a view size there is nothing to fit into: automatic fitting then gives 1, otherwise
    // the chosen factor counts, raised to at least 1.
    if (viewWidth == 0 || viewHeight == 0) {
        return settings.integerScaleFitAutomatically ? 1.0f : static_cast<float>(std::max(settings.integerScaleFactor, 1));
    }
    const Yarro::GameRenderSize size { a, b };
    const ImVec2 view(static_cast<float>(viewWidth), static_cast<float>(viewHeight));
    return static_cast<float>(Yarro::CalculateIntegerScale(size, view, settings));
}

// Scales to a colour byte, cutting off the fraction: 0.5 of 200 gives 100, 0.3 of 255 gives 76.
int Alpha(float alpha, float full) {
    return static_cast<int>(std::clamp(alpha * full, 0.0f, 255.0f));
}

} // namespace

NametagScreenMap Nametag_MapScreen(ImVec2 areaPos, ImVec2 areaSize, uint32_t nativeWidth, uint32_t nativeHeight,
                                   uint32_t viewWidth, uint32_t viewHeight, const Yarro::GameViewSettings& settings,
                                   int32_t screenWidth, int32_t screenHeight) {
    // At least 1, because both sizes are used as divisors below.
    const uint32_t a = std::max<uint32_t>(nativeWidth, 1);
    const uint32_t b = std::max<uint32_t>(nativeHeight, 1);
    const float af = static_cast<float>(a);
    const float bf = static_cast<float>(b);
    const float W = areaSize.x;
    const float H = areaSize.y;
    const bool pixelPerfect = settings.advancedResolution && settings.pixelPerfect;
    const bool ignoreAspect = settings.advancedResolution && !settings.pixelPerfect && settings.ignoreAspectCorrection;
    float pictureW = 0.0f;
    float pictureH = 0.0f;
    // Low resolution mode wins over the advanced settings. The picture is 4:3 at full height, or
    // at full width if that is too wide: an area of 1200 x 1000 gives 1200 x 900.
    if (settings.lowResMode == 1) {
        pictureW = H * kAspect;
        pictureH = H;
        if (pictureW > W) {
            pictureW = W;
            pictureH = W / kAspect;
        }
    } else if (pixelPerfect) {
        const float n = PixelPerfectScale(a, b, viewWidth, viewHeight, settings);
        // The picture may be larger than the area; the centring below then gives a negative
        // offset.
        pictureW = af * n;
        pictureH = bf * n;
    } else if (ignoreAspect) {
        pictureW = W;
        pictureH = H;
    } else {
        // Keeps the native aspect. 1280 x 720 in an area of 1920 x 1200 would be 2133 wide, so it
        // becomes 1920 x 1080.
        pictureW = af / bf * H;
        pictureH = H;
        if (pictureW > W) {
            pictureW = W;
            pictureH = W / (af / bf);
        }
    }
    // The game's 4:3 screen is centred in a picture that may be wider. For 1920 x 1080 it is 1440
    // wide, starting 240 from the picture's left edge; a 320 x 240 screen then has a scale of 4.5
    // both ways. A stretched picture has different scales across and down, so there the width is
    // worked out in native pixels first and then stretched.
    const float frameW = ignoreAspect ? pictureW / af * (bf * kAspect) : pictureH * kAspect;
    return { (W - pictureW) / 2.0f + areaPos.x + (pictureW - frameW) / 2.0f, (H - pictureH) / 2.0f + areaPos.y,
             frameW / static_cast<float>(std::max(screenWidth, 1)),
             pictureH / static_cast<float>(std::max(screenHeight, 1)) };
}

void Nametag_DrawTags(ImDrawList* drawList, const NametagScreenMap& map, const NametagDrawLists& lists) {
    for (const NametagTag& tag : lists.current) {
        if (!tag.visible) {
            continue;
        }
        float x = tag.x;
        float y = tag.y;
        float alpha = tag.alpha;
        if (lists.interpolate) {
            // Tags are paired by id. One without a visible predecessor is drawn at its current
            // place instead of sliding in from a position that was never on screen.
            const auto before = std::find_if(lists.previous.begin(), lists.previous.end(), [&](const NametagTag& old) {
                return old.id == tag.id && old.visible;
            });
            if (before != lists.previous.end()) {
                // With factor 0.25, a tag going from 100 to 140 is drawn at 110.
                x = before->x + (x - before->x) * lists.factor;
                y = before->y + (y - before->y) * lists.factor;
                alpha = before->alpha + (alpha - before->alpha) * lists.factor;
            }
        }
        const char* begin = tag.text.data();
        const char* end = begin + tag.text.size();
        // The text as it stands: no formatting and no "##" hiding.
        const ImVec2 size = ImGui::CalcTextSize(begin, end, false);
        // The label is centred on the mapped point, and the box is then widened around the text by
        // the padding.
        const float px = x * map.scaleX + map.originX - size.x / 2.0f;
        const float py = y * map.scaleY + map.originY - size.y / 2.0f;
        const ImVec2 boxMin(px - kPadX, py - kPadY);
        const ImVec2 boxMax(px + size.x + kPadX, py + size.y + kPadY);
        drawList->AddRectFilled(boxMin, boxMax, IM_COL32(0, 0, 0, Alpha(alpha, 200.0f)), kRounding);
        drawList->AddRect(boxMin, boxMax, IM_COL32(64, 128, 255, Alpha(alpha, 255.0f)), kRounding, 0, kBorderThickness);
        drawList->AddText(ImVec2(px, py), IM_COL32(255, 255, 255, Alpha(alpha, 255.0f)), begin, end);
    }
}

// Overrides Draw itself, so no GUI window is opened around the tags.
void NametagOverlay::Draw() {
    auto* context = Corran::Context::GetInstance();
    const auto window = context != nullptr ? std::dynamic_pointer_cast<Yarro::Yarro3dWindow>(context->GetWindow())
                                           : nullptr;
    const auto gui = window != nullptr ? window->GetGui() : nullptr;
    const auto interpreter = window != nullptr ? window->GetInterpreterWeak().lock() : nullptr;
    const NametagDrawLists& lists = Nametag_DrawLists();
    // The screen size is 0 when the selected frame had nothing filed, which also ends the drawing
    // here.
    if (gui == nullptr || interpreter == nullptr || gui->IsMenuOrMenuBarVisible() || !Nametag_HasProjector() ||
        lists.screenWidth <= 0 || lists.screenHeight <= 0) {
        return;
    }
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    const NametagScreenMap map =
        Nametag_MapScreen(viewport->WorkPos, viewport->WorkSize, interpreter->Native.Width, interpreter->Native.Height,
                          interpreter->GameViewport.width, interpreter->GameViewport.height,
                          Yarro::ReadGameViewSettings(), lists.screenWidth, lists.screenHeight);
    Nametag_DrawTags(ImGui::GetForegroundDrawList(), map, lists);
}
