#pragma once
// The GUI library's renderer on Direct3D 11: its font atlas as a texture, its draw
// lists drawn with one small shader pair through dynamic vertex and index buffers,
// clipped by scissor rectangles. Image calls take shader resource views as texture
// ids. The device and its context belong to the game's Direct3D 11 back-end.
// Main thread only.
#include <imgui.h>

namespace Yarro {

class GfxRenderingAPI;

// Binds the renderer to the device and its immediate context (ID3D11Device*,
// ID3D11DeviceContext*). False, logged, when the shader compiler cannot be found.
bool GuiDirect3D11Init(void* device, void* deviceContext);
void GuiDirect3D11Shutdown();
// Creates the shaders, states and font texture on the first frame; false, logged,
// while they cannot be made.
bool GuiDirect3D11NewFrame();
// Draws the GUI into the render target bound now. The game's renderer is told that
// its pipeline state was replaced, so that its next draw binds it again.
void GuiDirect3D11RenderDrawData(ImDrawData* data, GfxRenderingAPI* gameRenderer);

} // namespace Yarro
