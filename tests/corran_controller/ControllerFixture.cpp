/*
 * Puts a deck and a window into a test context, so that tests can feed the deck gamepad, wheel and
 * mouse input and look at the settings it writes. The deck is installed before the window, and the
 * destructor stops the SDL subsystem that came with the deck. ConfigHas walks the configuration's
 * JSON itself, which tells an absent key from one that reads as a default. GuiLayout draws the two
 * windows over which tests place the mouse.
 */
#include "ControllerFixture.h"

#include "corran/config/Config.h"
#include "corran/controller/physicaldevice/ConnectedPhysicalDeviceManager.h"

#include <imgui.h>
#include <imgui_internal.h>

namespace qztest {

uint32_t ControllerTestGui::GetGameWindowId() {
    // This must be the same text that Frame passes to Begin, or the hovered window would not be
    // recognised as the game.
    return ImHashStr("Main Game");
}

Corran::CoordsF ControllerTestWindow::GetMouseWheel() {
    // The motion is copied before the reset, so a second call without new motion gives zero.
    const Corran::CoordsF motion = wheel;
    wheel = { 0.0f, 0.0f };
    return motion;
}

const char* ControllerTestWindow::GetKeyName(int32_t scancode) {
    // The member keeps the text alive after the return; the next call overwrites it.
    mKeyName = "Key" + std::to_string(scancode);
    return mKeyName.c_str();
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
    // The local copy keeps the node pointers below valid during the walk.
    const nlohmann::json root = mContext.Config()->GetJsonRoot();
    const nlohmann::json* node = &root;
    std::string path = "CVars." + name;
    size_t start = 0;
    // For "a.b" the walk looks up CVars, a and b in turn and succeeds only at the last part.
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
    // Without an ini file, no window layout is loaded from or saved to disk between runs.
    io.IniFilename = nullptr;
    unsigned char* pixels;
    int width;
    int height;
    // The font atlas has to be built before the first NewFrame; the pixels themselves are not
    // used.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
}

GuiLayout::~GuiLayout() {
    ImGui::DestroyContext(mContext);
}

void GuiLayout::Frames(float x, float y, const std::function<void()>& inMenu, const std::function<void()>& inGame) {
    // ImGui finds the hovered window from the windows of the frame before, so the first frame only
    // lays them out.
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
