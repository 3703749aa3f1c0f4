// The input viewer's overlay: the layer pictures stacked at one origin, the buttons lit
// from the first pad's button word, the stick layers moved by the stick, and the
// stick's values as text.
#include "InputViewer.h"

#include "corran/Context.h"
#include "corran/window/Window.h"
#include "corran/window/gui/Gui.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "libquillon/qln/ControlDeck.h"

#include <spdlog/spdlog.h>

#include <cstdio>

namespace InputViewer {

namespace {

// The raw stick value at which a stick picture has moved by its whole movement setting.
constexpr float kFullDeflection = 85.0f;
// Space on each side of the pictures inside the window: DrawLayers starts at this offset, and
// DrawElement adds it twice to the width and the height.
constexpr float kPictureMargin = 10.0f;
constexpr float kScreenMargin = 30.0f;
constexpr float kAngleTextGap = 15.0f;

// The GUI that holds the layer pictures; a run has one GUI, so they are registered once.
std::weak_ptr<Corran::Gui> sTexturesRegisteredWith;

// Checks each step, so it returns null while there is no context or no window yet.
std::shared_ptr<Corran::Gui> ContextGui() {
    auto* context = Corran::Context::GetInstance();
    const auto window = context != nullptr ? context->GetWindow() : nullptr;
    return window != nullptr ? window->GetGui() : nullptr;
}

// The first pad as the controller deck last wrote it; null before its first write.
const PadRawInput* FirstPad() {
    // The cast yields null when the context's deck is of another type. The raw pointer returned
    // does not keep the deck alive, so it is fetched anew for each draw and must not be stored.
    auto* context = Corran::Context::GetInstance();
    const auto deck = context != nullptr ? std::dynamic_pointer_cast<QLN::ControlDeck>(context->GetControlDeck())
                                         : nullptr;
    return deck != nullptr ? deck->GetPads() : nullptr;
}

// Ties a button's two pictures to its settings and its bit. The picture names must be spelled as
// in LayerTextures, because the lookup goes by name and an unknown one leaves just an empty space.
// visibleDefault must agree with the same key's entry in the settings window, as each reader
// passes its own default.
struct ButtonLayer {
    const char* pressedName;
    const char* outlineName;
    const char* visibleKey;
    int32_t visibleDefault;
    const char* modeKey;
    // A one-bit mask tested against the pad's button word; with buttons at 0x8008, A and C-Up are
    // lit.
    uint16_t bit;
};

// In drawing order; the four D-pad directions share one pair of variables.
constexpr ButtonLayer kButtons[] = {
    { "B-Btn", "B-Btn Outline", "gInputViewer.BBtn", 1, "gInputViewer.BBtnOutlineMode", 0x4000 },
    { "A-Btn", "A-Btn Outline", "gInputViewer.ABtn", 1, "gInputViewer.ABtnOutlineMode", 0x8000 },
    { "C-Up", "C-Up Outline", "gInputViewer.CUp", 1, "gInputViewer.CUpOutlineMode", 0x0008 },
    { "C-Left", "C-Left Outline", "gInputViewer.CLeft", 1, "gInputViewer.CLeftOutlineMode", 0x0002 },
    { "C-Right", "C-Right Outline", "gInputViewer.CRight", 1, "gInputViewer.CRightOutlineMode", 0x0001 },
    { "C-Down", "C-Down Outline", "gInputViewer.CDown", 1, "gInputViewer.CDownOutlineMode", 0x0004 },
    { "L-Btn", "L-Btn Outline", "gInputViewer.LBtn", 1, "gInputViewer.LBtnOutlineMode", 0x0020 },
    { "R-Btn", "R-Btn Outline", "gInputViewer.RBtn", 1, "gInputViewer.RBtnOutlineMode", 0x0010 },
    { "Z-Btn", "Z-Btn Outline", "gInputViewer.ZBtn", 1, "gInputViewer.ZBtnOutlineMode", 0x2000 },
    { "Start-Btn", "Start-Btn Outline", "gInputViewer.StartBtn", 1, "gInputViewer.StartBtnOutlineMode", 0x1000 },
    { "Dpad-Left", "Dpad-Left Outline", "gInputViewer.Dpad", 0, "gInputViewer.DpadOutlineMode", 0x0200 },
    { "Dpad-Right", "Dpad-Right Outline", "gInputViewer.Dpad", 0, "gInputViewer.DpadOutlineMode", 0x0100 },
    { "Dpad-Up", "Dpad-Up Outline", "gInputViewer.Dpad", 0, "gInputViewer.DpadOutlineMode", 0x0800 },
    { "Dpad-Down", "Dpad-Down Outline", "gInputViewer.Dpad", 0, "gInputViewer.DpadOutlineMode", 0x0400 },
};

// The same arrangement for a stick: both modes are read by StickLayerShown, and the movement is in
// picture pixels before scaling. The defaults are repeated in the settings window's
// DrawStickSection calls and must be changed in both places.
struct StickLayer {
    const char* layerName;
    const char* outlineName;
    const char* visibilityKey;
    const char* outlineKey;
    const char* movementKey;
    int32_t visibilityDefault;
    int32_t outlineDefault;
    int32_t movementDefault;
};

// Both layers are shown from the start, and full deflection moves the picture by 12 pixels.
constexpr StickLayer kMainStick { "Analog-Stick", "Analog-Stick Outline", "gInputViewer.AnalogStick.VisibilityMode",
                                  "gInputViewer.AnalogStick.OutlineMode", "gInputViewer.AnalogStick.Movement",
                                  0, 0, 12 };
// Mode 2 for both layers keeps this stick hidden until the player picks another mode.
constexpr StickLayer kRightStick { "Right-Stick", "Right-Stick Outline", "gInputViewer.RightStick.VisibilityMode",
                                   "gInputViewer.RightStick.OutlineMode", "gInputViewer.RightStick.Movement",
                                   2, 2, 7 };

// Registered once per GUI, so a picture the archives lack is told once.
void RegisterLayer(Corran::Gui& gui, const char* name, const char* path) {
    // Whether the load worked is found out by asking for the name afterwards.
    gui.LoadTextureFromRawImage(name, path);
    if (!gui.HasTexture(name)) {
        SPDLOG_WARN("Input viewer: no picture {} in the archives; its layer is not drawn", path);
    }
}

// A layer whose picture is missing keeps its place and draws nothing.
void DrawLayer(Corran::Gui& gui, const char* name, ImVec2 size) {
    const ImTextureID texture = gui.GetTextureId(name);
    if (texture == nullptr) {
        ImGui::Dummy(size);
        return;
    }
    ImGui::Image(texture, size, ImVec2(0.0f, 0.0f), ImVec2(1.0f, 1.0f));
}

// The outline stays at the origin and is drawn first, so the moving layer lies over it. There is
// no dead zone: a value of 1 on either axis already counts as in use.
void DrawStick(Corran::Gui& gui, const StickLayer& stick, int32_t x, int32_t y, ImVec2 origin, ImVec2 size,
               float scale) {
    const bool inUse = x != 0 || y != 0;
    if (StickLayerShown(CVarGetInteger(stick.outlineKey, stick.outlineDefault), inUse)) {
        ImGui::SetCursorPos(origin);
        DrawLayer(gui, stick.outlineName, size);
    }
    if (StickLayerShown(CVarGetInteger(stick.visibilityKey, stick.visibilityDefault), inUse)) {
        const ImVec2 offset = StickOffset(x, y, CVarGetInteger(stick.movementKey, stick.movementDefault), scale);
        // Set from origin and not from the current cursor, which drawing the outline may have
        // moved.
        ImGui::SetCursorPos(ImVec2(origin.x + offset.x, origin.y + offset.y));
        DrawLayer(gui, stick.layerName, size);
    }
}

// Converts bytes to the 0 to 1 range ImGui expects; 178 becomes about 0.698.
ImVec4 ColorVariable(const char* key, ColorRGBA fallback) {
    const ColorRGBA color = CVarGetColor(key, fallback);
    return ImVec4(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f);
}

// Places the text under the background picture, 10 pixels below its lower edge. Only the offset
// setting grows with the scale: with origin.x 10, offset 20 and scale 2 the text starts at 10 + 10
// + 40 = 60.
void DrawAngleText(const PadRawInput& pad, ImVec2 origin, float backgroundHeight, float scale) {
    const float textScale = CVarGetFloat("gInputViewer.AnalogAngles.Scale", 1.0f);
    ImGui::SetCursorPos(ImVec2(origin.x + 10.0f + CVarGetInteger("gInputViewer.AnalogAngles.Offset", 0) * scale,
                               origin.y + backgroundHeight + 10.0f));
    ImFont* font = ImGui::GetFont();
    // Scale is a field of the font object that other windows use as well, so the old value is kept
    // and put back after the text.
    const float oldScale = font->Scale;
    font->Scale *= textScale * scale;
    // Pushing the font makes ImGui work out the text size again; a changed Scale alone would not
    // affect the current size.
    ImGui::PushFont(font);
    // The default bands meet at 27. As the upper bound is exclusive, a distance of exactly 27
    // falls in the second band only.
    const AngleBand first { CVarGetInteger("gInputViewer.AnalogAngles.Range1.Enabled", 0) != 0,
                            CVarGetInteger("gInputViewer.AnalogAngles.Range1.Min", 8),
                            CVarGetInteger("gInputViewer.AnalogAngles.Range1.Max", 27) };
    const AngleBand second { CVarGetInteger("gInputViewer.AnalogAngles.Range2.Enabled", 0) != 0,
                             CVarGetInteger("gInputViewer.AnalogAngles.Range2.Min", 27),
                             CVarGetInteger("gInputViewer.AnalogAngles.Range2.Max", 62) };
    ImVec4 color;
    switch (AngleBandOf(pad.stick_x, pad.stick_y, first, second)) {
        case 1:
            // Reads the colour picker's key with ".Value" added. The fallback repeats the picker's
            // default, so an unset colour looks the same in both windows.
            color = ColorVariable("gInputViewer.AnalogAngles.Range1.Color.Value", { 255, 178, 0, 255 });
            break;
        case 2:
            color = ColorVariable("gInputViewer.AnalogAngles.Range2.Color.Value", { 0, 255, 0, 255 });
            break;
        default:
            color = ColorVariable("gInputViewer.AnalogAngles.TextColor.Value", { 255, 255, 255, 255 });
            break;
    }
    ImGui::TextColored(color, "%s", AngleText(pad.stick_x, pad.stick_y).c_str());
    // Restored before PopFont, which works out the size again from the font it returns to; in the
    // other order the enlarged size would stay in use.
    font->Scale = oldScale;
    ImGui::PopFont();
}

} // namespace

// The row count must equal kLayerRows. With fewer rows the remaining pointers would be null, and
// RegisterLayerTextures reads the first character of each outline name. The table is static, so
// the reference stays valid after the call.
const std::array<LayerTexture, kLayerRows>& LayerTextures() {
    static constexpr std::array<LayerTexture, kLayerRows> kTextures = { {
        { "Input-Viewer-Background", "textures/buttons/InputViewerBackground.png", "", "" },
        { "A-Btn", "textures/buttons/ABtn.png", "A-Btn Outline", "textures/buttons/ABtnOutline.png" },
        { "B-Btn", "textures/buttons/BBtn.png", "B-Btn Outline", "textures/buttons/BBtnOutline.png" },
        { "L-Btn", "textures/buttons/LBtn.png", "L-Btn Outline", "textures/buttons/LBtnOutline.png" },
        { "R-Btn", "textures/buttons/RBtn.png", "R-Btn Outline", "textures/buttons/RBtnOutline.png" },
        { "Z-Btn", "textures/buttons/ZBtn.png", "Z-Btn Outline", "textures/buttons/ZBtnOutline.png" },
        { "Start-Btn", "textures/buttons/StartBtn.png", "Start-Btn Outline", "textures/buttons/StartBtnOutline.png" },
        { "C-Left", "textures/buttons/CLeft.png", "C-Left Outline", "textures/buttons/CLeftOutline.png" },
        { "C-Right", "textures/buttons/CRight.png", "C-Right Outline", "textures/buttons/CRightOutline.png" },
        { "C-Up", "textures/buttons/CUp.png", "C-Up Outline", "textures/buttons/CUpOutline.png" },
        { "C-Down", "textures/buttons/CDown.png", "C-Down Outline", "textures/buttons/CDownOutline.png" },
        { "Analog-Stick", "textures/buttons/AnalogStick.png", "Analog-Stick Outline",
          "textures/buttons/AnalogStickOutline.png" },
        { "Dpad-Left", "textures/buttons/DPadLeft.png", "Dpad-Left Outline", "textures/buttons/DPadLeftOutline.png" },
        { "Dpad-Right", "textures/buttons/DPadRight.png", "Dpad-Right Outline",
          "textures/buttons/DPadRightOutline.png" },
        { "Dpad-Up", "textures/buttons/DPadUp.png", "Dpad-Up Outline", "textures/buttons/DPadUpOutline.png" },
        { "Dpad-Down", "textures/buttons/DPadDown.png", "Dpad-Down Outline", "textures/buttons/DPadDownOutline.png" },
        { "Modifier-1", "textures/buttons/Mod1.png", "Modifier-1 Outline", "textures/buttons/Mod1Outline.png" },
        { "Modifier-2", "textures/buttons/Mod2.png", "Modifier-2 Outline", "textures/buttons/Mod2Outline.png" },
        { "Right-Stick", "textures/buttons/RightStick.png", "Right-Stick Outline",
          "textures/buttons/RightStickOutline.png" },
    } };
    return kTextures;
}

// Cheap to call on each draw: once the pictures are registered it returns at the comparison below.
// While there is no GUI it returns false, and the next draw tries again.
bool RegisterLayerTextures() {
    const auto gui = ContextGui();
    if (gui == nullptr) {
        return false;
    }
    // The weak pointer does not keep the GUI alive. Once that GUI is gone, lock gives null, which
    // differs from the current one, and the pictures are registered anew.
    if (sTexturesRegisteredWith.lock() == gui) {
        return true;
    }
    for (const LayerTexture& row : LayerTextures()) {
        RegisterLayer(*gui, row.pressedName, row.pressedPath);
    }
    for (const LayerTexture& row : LayerTextures()) {
        // Only the background has an empty outline name, so 19 pressed pictures and 18 outlines
        // make up the 37.
        if (row.outlineName[0] != '\0') {
            RegisterLayer(*gui, row.outlineName, row.outlinePath);
        }
    }
    // Set even when some pictures were missing, which keeps their warnings from coming back on
    // each draw. If a load throws, this line is not reached and the next call starts over.
    sTexturesRegisteredWith = gui;
    return true;
}

// Mode 3 has no test of its own: any value besides 0, 1 and 2 hides the outline. In mode 1 the
// outline gives way to the lit picture on a press, while in modes 0 and 2 the lit picture is drawn
// over it.
bool ButtonOutlineShown(int32_t mode, bool pressed) {
    return mode == 0 || (mode == 1 && !pressed) || (mode == 2 && pressed);
}

// Any value besides 0 and 1 hides the layer, which covers mode 2.
bool StickLayerShown(int32_t mode, bool inUse) {
    return mode == 0 || (mode == 1 && inUse);
}

// With movement 12 and scale 2, x = 85 gives 24 pixels to the right and y = 85 gives 24 pixels up,
// a negative offset. The result is not clamped, so a raw value above 85 moves the picture further
// than the setting.
ImVec2 StickOffset(int32_t x, int32_t y, int32_t movement, float scale) {
    return ImVec2(x / kFullDeflection * movement * scale, -(y / kFullDeflection) * movement * scale);
}

// Comparing squares saves the root, and 64-bit products cannot overflow for these inputs. With the
// default bounds and both bands enabled, (20, 20) gives 800: not below 27² = 729, so not in the
// first band, but below 62² = 3844, so the result is 2. A centred stick gives 0, which is under 8²
// = 64.
int32_t AngleBandOf(int32_t x, int32_t y, const AngleBand& first, const AngleBand& second) {
    const int64_t distance = static_cast<int64_t>(x) * x + static_cast<int64_t>(y) * y;
    const auto holds = [distance](const AngleBand& band) {
        return band.enabled && static_cast<int64_t>(band.min) * band.min <= distance &&
               distance < static_cast<int64_t>(band.max) * band.max;
    };
    // Where the bands overlap, the first one wins.
    return holds(first) ? 1 : holds(second) ? 2 : 0;
}

std::string AngleText(int32_t x, int32_t y) {
    char text[32];
    // Left-aligned padding to three places keeps the Y label at the same character while X goes
    // from 5 to -72. A four-character value such as -100 pushes it one further.
    std::snprintf(text, sizeof(text), "X: %-3d  Y: %-3d", x, y);
    return text;
}

InputViewerWindow::~InputViewerWindow() {
    SPDLOG_TRACE("destruct input viewer");
}

// No window is begun here, because DrawElement opens its own.
void InputViewerWindow::Draw() {
    if (!IsVisible()) {
        return;
    }
    DrawElement();
    SyncVisibilityConsoleVariable();
}

void InputViewerWindow::RenderButtonLayers(const char* pressedName, const char* outlineName, ImVec2 size,
                                           int32_t outlineMode, bool pressed) {
    const auto gui = ContextGui();
    if (gui == nullptr) {
        return;
    }
    // Drawing the outline moves the cursor, so the start is kept to lay the lit picture exactly
    // over it.
    const ImVec2 position = ImGui::GetCursorPos();
    if (ButtonOutlineShown(outlineMode, pressed)) {
        DrawLayer(*gui, outlineName, size);
    }
    if (pressed) {
        ImGui::SetCursorPos(position);
        DrawLayer(*gui, pressedName, size);
    }
}

// Later layers cover earlier ones, so the order is background, buttons, main stick, right stick,
// then the text. Must be called between Begin and End of the overlay's window.
void InputViewerWindow::DrawLayers(Corran::Gui& gui, const PadRawInput& pad, ImVec2 background, float scale,
                                   bool angles) {
    const int32_t sharedMode = CVarGetInteger("gInputViewer.ButtonOutlineMode", 1);
    const bool useShared = CVarGetInteger("gInputViewer.UseGlobalButtonOutlineMode", 1) != 0;
    // Every layer lies over the whole picture, so all are drawn at one origin; images
    // take no input, so their overlap needs nothing more.
    ImGui::SetCursorPos(ImVec2(kPictureMargin, kPictureMargin));
    const ImVec2 origin = ImGui::GetCursorPos();
    if (CVarGetInteger("gInputViewer.ShowBackground", 1) != 0) {
        DrawLayer(gui, "Input-Viewer-Background", background);
    }
    for (const ButtonLayer& button : kButtons) {
        // Switches off both of the button's layers, whatever the outline mode says.
        if (CVarGetInteger(button.visibleKey, button.visibleDefault) == 0) {
            continue;
        }
        ImGui::SetCursorPos(origin);
        // The shared mode overrides the buttons' own modes, which keep their stored values
        // meanwhile. Both default to 1, so turning sharing off changes nothing until a single mode
        // is edited.
        const int32_t mode = useShared ? sharedMode : CVarGetInteger(button.modeKey, 1);
        RenderButtonLayers(button.pressedName, button.outlineName, background, mode, (pad.buttons & button.bit) != 0);
    }
    DrawStick(gui, kMainStick, pad.stick_x, pad.stick_y, origin, background, scale);
    DrawStick(gui, kRightStick, pad.stick2_x, pad.stick2_y, origin, background, scale);
    if (angles) {
        DrawAngleText(pad, origin, background.y, scale);
    }
}

void InputViewerWindow::DrawElement() {
    // Until the deck has written the pads there is no window to place or draw.
    const PadRawInput* pad = FirstPad();
    // Registration is tested first, so the pictures are loaded even while there is no pad data.
    // Once it has returned true there is a GUI, which the code below relies on when it
    // dereferences gui.
    if (!RegisterLayerTextures() || pad == nullptr) {
        return;
    }
    const auto gui = ContextGui();
    const float scale = CVarGetFloat("gInputViewer.Scale", 1.0f);
    const bool angles = CVarGetInteger("gInputViewer.AnalogAngles.Enabled", 0) != 0;
    // The background's size serves for all layers and for the window, even when the background
    // itself is switched off.
    const ImVec2 texture = gui->GetTextureSize("Input-Viewer-Background");
    const ImVec2 background(texture.x * scale, texture.y * scale);
    // Measured at the unscaled font size; the window height below multiplies it by the same two
    // factors that DrawAngleText applies to the font.
    const float textHeight = angles ? ImGui::CalcTextSize("X").y : 0.0f;
    const float textScale = CVarGetFloat("gInputViewer.AnalogAngles.Scale", 1.0f);

    // A 200 by 100 picture at scale 2 without text makes a window of 420 by 220. No condition is
    // given, so a changed scale takes effect on the next draw.
    ImGui::SetNextWindowSize(ImVec2(background.x + 2.0f * kPictureMargin,
                                    background.y + textHeight * scale * textScale + 2.0f * kPictureMargin));
    ImGui::SetNextWindowContentSize(
        ImVec2(background.x, background.y + (angles ? kAngleTextGap : 0.0f) * scale * textScale));
    // The tool windows draw inside the GUI's full-screen host window.
    const ImVec2 host = ImGui::GetWindowPos();
    const ImVec2 work = ImGui::GetMainViewport()->WorkSize;
    // Applies only while ImGui has no stored position for this window, so a place the player
    // dragged it to is kept. With the host at 0, a work width of 1920 and a picture 400 wide, the
    // left edge starts at 1490.
    ImGui::SetNextWindowPos(
        ImVec2(host.x + work.x - background.x - kScreenMargin, host.y + work.y - background.y - kScreenMargin),
        ImGuiCond_FirstUseEver, ImVec2(0.0f, 0.0f));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(0.0f, 0.0f, 0.0f, 0.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(0.0f, 0.0f));
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoScrollbar |
                             ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoFocusOnAppearing;
    // With dragging off the window ignores the mouse altogether, so clicks go to whatever lies
    // beneath it.
    if (CVarGetInteger("gInputViewer.EnableDragging", 1) == 0) {
        flags |= ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoMouseInputs | ImGuiWindowFlags_NoNavInputs |
                 ImGuiWindowFlags_NoNavFocus;
    }
    if (ImGui::Begin("Input Viewer", nullptr, flags)) {
        DrawLayers(*gui, *pad, background, scale, angles);
    }
    // Called even when Begin returned false, as ImGui requires; the two pops undo the pushes made
    // before Begin.
    ImGui::End();
    ImGui::PopStyleVar();
    ImGui::PopStyleColor();
}

} // namespace InputViewer
