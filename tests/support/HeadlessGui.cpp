/*
 * Runs GUI code frame by frame with no renderer behind it. PrepareHeadlessImGui gives the current
 * context what a platform and a renderer would otherwise supply. HeadlessImGui makes a context of
 * its own, while HeadlessShell uses the one that is current after its shell's Init, so Bind has to
 * come before Step, Click or the accessors. Keys given to Press are gathered and used up by the
 * next Step.
 */
#include "support/HeadlessGui.h"

#include <SDL2/SDL_scancode.h>
#include <imgui_internal.h>

namespace qztest {

void PrepareHeadlessImGui(ImVec2 displaySize) {
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = displaySize;
    io.DeltaTime = 1.0f / 60.0f;
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    if (io.Fonts->Fonts.empty()) {
        io.Fonts->AddFontDefault();
    }
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    // Asking for the pixels builds the atlas, without which NewFrame asserts.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(1)));
    // KeysDown is indexed by scancode here, so that is what Press expects too.
    io.KeyMap[ImGuiKey_Escape] = SDL_SCANCODE_ESCAPE;
    io.KeyMap[ImGuiKey_Enter] = SDL_SCANCODE_RETURN;
    io.KeyMap[ImGuiKey_Tab] = SDL_SCANCODE_TAB;
    io.KeyMap[ImGuiKey_Space] = SDL_SCANCODE_SPACE;
}

HeadlessImGui::HeadlessImGui(ImVec2 displaySize) : mContext(ImGui::CreateContext()) {
    ImGui::SetCurrentContext(mContext);
    PrepareHeadlessImGui(displaySize);
}

HeadlessImGui::~HeadlessImGui() {
    ImGui::DestroyContext(mContext);
}

void HeadlessImGui::Frame(const std::function<void()>& draw) {
    ImGui::NewFrame();
    draw();
    ImGui::Render();
}

std::string HeadlessImGui::LoggedText(const std::function<void()>& draw) {
    std::string text;
    for (int frame = 0; frame < 2; frame++) {
        Frame([&] {
            ImGui::Begin("Probe");
            ImGui::LogToBuffer();
            draw();
            // Copied before LogFinish, which empties the buffer.
            text = GImGui->LogBuffer.c_str();
            ImGui::LogFinish();
            ImGui::End();
        });
    }
    return text;
}

HeadlessShell::HeadlessShell(ImVec2 displaySize) : mDisplaySize(displaySize) {}

HeadlessShell::~HeadlessShell() {
    // There is no shell when Bind was never called.
    if (mGui != nullptr) {
        mGui->ShutdownBackends();
    }
}

void HeadlessShell::Bind(std::shared_ptr<Corran::Gui> gui) {
    mGui = std::move(gui);
    mWindow = std::make_shared<FakeWindow>(mGui, nullptr);
    mWindow->width = static_cast<uint32_t>(mDisplaySize.x);
    mWindow->height = static_cast<uint32_t>(mDisplaySize.y);
    mContext.Get()->InitWindow(mWindow);
    mGui->Init();
    // Comes after Init, as it changes whichever context is current.
    PrepareHeadlessImGui(mDisplaySize);
}

void HeadlessShell::Bind(std::vector<std::shared_ptr<Corran::GuiWindow>> guiWindows) {
    Bind(std::make_shared<Corran::Gui>(std::move(guiWindows)));
}

void HeadlessShell::Step() {
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(mWindow->width), static_cast<float>(mWindow->height));
    io.DeltaTime = 1.0f / 60.0f;
    io.KeyCtrl = mCtrl;
    for (int key : mPressed) {
        io.KeysDown[key] = true;
    }
    mGui->StartFrame();
    mGui->EndFrame();
    // Released after one frame; to hold a key longer, call Press again before each Step.
    for (int key : mPressed) {
        io.KeysDown[key] = false;
    }
    io.KeyCtrl = false;
    mPressed.clear();
    mCtrl = false;
}

void HeadlessShell::Steps(int count) {
    for (int i = 0; i < count; i++) {
        Step();
    }
}

void HeadlessShell::Click(ImVec2 position) {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = position;
    io.MouseDown[0] = true;
    // A button normally reacts when the mouse is released over it, so the press and the release
    // each need their own frame.
    Step();
    io.MouseDown[0] = false;
    Step();
}

void HeadlessShell::Press(int keyIndex, bool ctrl) {
    mPressed.push_back(keyIndex);
    // Ctrl applies to the whole frame: one press with it covers the other keys of the same Step.
    mCtrl = mCtrl || ctrl;
}

} // namespace qztest
