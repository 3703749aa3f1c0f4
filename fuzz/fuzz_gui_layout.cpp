// The GUI layout file: any bytes as "imgui.ini", read into a GUI context, a frame
// drawn with a window the layout may name, and the layout written back and read again.
#include "FuzzSupport.h"

#include "corran/window/gui/GuiLayoutFile.h"

#include <imgui.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qzfuzz::ScratchDir();
    qzfuzz::WriteBytes("imgui.ini", data, size);
    ImGuiContext* context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(640.0f, 480.0f);
    io.DeltaTime = 1.0f / 60.0f;
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    {
        Corran::GuiLayoutFile file("imgui.ini");
        file.Load();
        ImGui::NewFrame();
        ImGui::Begin("Probe");
        ImGui::End();
        ImGui::Render();
        file.Save();
        Corran::GuiLayoutFile("imgui.ini").Load();
    }
    ImGui::DestroyContext(context);
    return 0;
}
