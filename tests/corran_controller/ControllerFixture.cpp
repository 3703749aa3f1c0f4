#include "ControllerFixture.h"

#include "corran/config/Config.h"
#include "corran/controller/physicaldevice/ConnectedPhysicalDeviceManager.h"

#include <imgui.h>
#include <imgui_internal.h>

namespace qztest {

uint32_t ControllerTestGui::GetGameWindowId() {
    return ImHashStr("Main Game");
}

Corran::CoordsF ControllerTestWindow::GetMouseWheel() {
    const Corran::CoordsF motion = wheel;
    wheel = { 0.0f, 0.0f };
    return motion;
}

const char* ControllerTestWindow::GetKeyName(int32_t scancode) {
    mKeyName = "Key" + std::to_string(scancode);
    return mKeyName.c_str();
}

namespace {

int RecordRumble(void* userdata, Uint16 low, Uint16 high) {
    static_cast<VirtualGamepad*>(userdata)->rumbles.push_back({ low, high });
    return 0;
}

int RecordLed(void* userdata, Uint8 red, Uint8 green, Uint8 blue) {
    static_cast<VirtualGamepad*>(userdata)->leds.push_back({ red, green, blue });
    return 0;
}

int DeviceIndexOf(SDL_JoystickID instanceId) {
    for (int i = 0; i < SDL_NumJoysticks(); i++) {
        if (SDL_JoystickGetDeviceInstanceID(i) == instanceId) {
            return i;
        }
    }
    return -1;
}

} // namespace

VirtualGamepad::VirtualGamepad() : VirtualGamepad(Options {}) {}

VirtualGamepad::VirtualGamepad(const Options& options) {
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = options.plainJoystick ? SDL_JOYSTICK_TYPE_UNKNOWN : SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.nhats = 1;
    desc.name = options.name;
    // A vendor and product of its own give each gamepad a GUID that a mapping can name.
    static uint16_t sNextProduct = 1;
    desc.vendor_id = 0x4242;
    desc.product_id = sNextProduct++;
    desc.userdata = this;
    desc.Rumble = options.rumble ? RecordRumble : nullptr;
    desc.SetLED = options.led ? RecordLed : nullptr;
    const int deviceIndex = SDL_JoystickAttachVirtualEx(&desc);
    EXPECT_GE(deviceIndex, 0) << SDL_GetError();
    mJoystick = SDL_JoystickOpen(deviceIndex);
    EXPECT_NE(mJoystick, nullptr) << SDL_GetError();
    mInstanceId = SDL_JoystickInstanceID(mJoystick);
}

VirtualGamepad::~VirtualGamepad() {
    SDL_JoystickClose(mJoystick);
    const int deviceIndex = DeviceIndexOf(mInstanceId);
    if (deviceIndex >= 0) {
        SDL_JoystickDetachVirtual(deviceIndex);
    }
}

void VirtualGamepad::SetButton(SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(mJoystick, button, down ? 1 : 0);
    SDL_JoystickUpdate();
}

void VirtualGamepad::SetAxis(SDL_GameControllerAxis axis, int16_t value) {
    SDL_JoystickSetVirtualAxis(mJoystick, axis, value);
    SDL_JoystickUpdate();
}

void VirtualGamepad::SetTrigger(SDL_GameControllerAxis axis, int16_t value) {
    SetAxis(axis, static_cast<int16_t>(value * 2 - 32768));
}

void VirtualGamepad::SetHat(uint8_t value) {
    SDL_JoystickSetVirtualHat(mJoystick, 0, value);
    SDL_JoystickUpdate();
}

SDL_GameController* VirtualGamepad::Handle() const {
    return SDL_GameControllerFromInstanceID(mInstanceId);
}

ControllerTest::ControllerTest() : ControllerTest(std::make_shared<TestDeck>()) {}

ControllerTest::ControllerTest(std::shared_ptr<Corran::ControlDeck> deck)
    : mGui(std::make_shared<ControllerTestGui>()), mWindow(std::make_shared<ControllerTestWindow>(mGui, nullptr)) {
    // The deck's installation starts SDL's game controller subsystem.
    mContext.Get()->InitControlDeck(std::move(deck));
    mContext.Get()->InitWindow(mWindow);
}

ControllerTest::~ControllerTest() {
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void ControllerTest::RefreshGamepads() {
    Deck()->GetConnectedPhysicalDeviceManager()->RefreshConnectedSDLGamepads();
}

std::shared_ptr<Corran::ControlDeck> ControllerTest::Deck() {
    return mContext.Get()->GetControlDeck();
}

bool ControllerTest::ConfigHas(const std::string& name) {
    const nlohmann::json root = mContext.Config()->GetJsonRoot();
    const nlohmann::json* node = &root;
    std::string path = "CVars." + name;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t dot = path.find('.', start);
        const std::string member = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (!node->is_object() || !node->contains(member)) {
            return false;
        }
        node = &(*node)[member];
        if (dot == std::string::npos) {
            return true;
        }
        start = dot + 1;
    }
    return false;
}

GuiLayout::GuiLayout() : mContext(ImGui::CreateContext()) {
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(800.0f, 600.0f);
    io.IniFilename = nullptr;
    unsigned char* pixels;
    int width;
    int height;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
}

GuiLayout::~GuiLayout() {
    ImGui::DestroyContext(mContext);
}

void GuiLayout::Frames(float x, float y, const std::function<void()>& inMenu, const std::function<void()>& inGame) {
    Frame(x, y, {}, {});
    Frame(x, y, inMenu, inGame);
}

void GuiLayout::Frame(float x, float y, const std::function<void()>& inMenu, const std::function<void()>& inGame) {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = ImVec2(x, y);
    io.DeltaTime = 1.0f / 60.0f;
    ImGui::NewFrame();
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize;
    ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowSize(ImVec2(400.0f, 500.0f));
    ImGui::Begin("Main Game", nullptr, flags);
    if (inGame) {
        inGame();
    }
    ImGui::End();
    ImGui::SetNextWindowPos(ImVec2(400.0f, 0.0f));
    ImGui::SetNextWindowSize(ImVec2(400.0f, 500.0f));
    ImGui::Begin("Menu", nullptr, flags);
    if (inMenu) {
        inMenu();
    }
    ImGui::End();
    ImGui::Render();
}

} // namespace qztest
