#pragma once
// The GUI bound to the window back-ends: it pairs the window's platform and renderer
// with matching GUI back-ends (the GUI library's SDL2 and OpenGL 3 ones; our own
// Win32 and Direct3D 11 layers, GuiWin32.h and GuiDirect3D11.h), receives their
// native events and keeps the named GUI textures.
#include "corran/resource/type/GuiTexture.h"
#include "corran/window/gui/Gui.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace Yarro {

class Interpreter;
class Texture;

class Yarro3dGui : public Corran::Gui {
  public:
    explicit Yarro3dGui(std::vector<std::shared_ptr<Corran::GuiWindow>> guiWindows = {});
    // Shuts the back-ends down if the window has not.
    ~Yarro3dGui() override;

    // Binds the GUI to the window described by the record and initialises it.
    void Init(Corran::GuiWindowInitData windowImpl);
    // Offers one native event to the GUI library's platform layer.
    void HandleWindowEvent(Corran::WindowEvent event);

    // Converts a console texture (4-bit palette images read the palette resource at
    // palettePath), multiplies it by tint, uploads it through the game's renderer and
    // files it as name. A texture that cannot be converted is logged and not filed.
    void LoadGuiTexture(const std::string& name, const Texture& texture, const std::string& palettePath,
                        const std::array<float, 4>& tint);
    void LoadTextureFromResource(const std::string& name, const std::string& path, const std::string& palettePath,
                                 const std::array<float, 4>& tint) override;
    void LoadTextureFromRawImage(const std::string& name, const std::string& path) override;
    bool HasTexture(const std::string& name) override;
    ImTextureID GetTextureId(const std::string& name) override;
    ImVec2 GetTextureSize(const std::string& name) override;

    bool SupportsViewports() override;
    void UseAllGamepadsForNavigation() override;
    void UpdatePlatformWindows() override;

  protected:
    // Sizes the game's render from the "Main Game" window before the interpreter
    // starts its frame.
    void DrawGameWindowSetup() override;
    // Shows the overlay and the rendered game picture in "Main Game".
    void DrawGame() override;
    void RendererNewFrame() override;
    void PlatformNewFrame() override;
    void PlatformInit() override;
    void PlatformShutdown() override;
    void RendererInit() override;
    void RendererShutdown() override;
    void RenderDrawData(ImDrawData* data) override;

  private:
    // Begins "Main Game" over the dock area, behind every other window.
    void BeginGameWindow();
    std::shared_ptr<Interpreter> GameInterpreter();
    // Uploads RGBA pixels as a new renderer texture; 0 when there is no renderer.
    uint32_t UploadGuiTexture(const uint8_t* rgba, int32_t width, int32_t height);
    void FileGuiTexture(const std::string& name, const Corran::GuiTextureMetadata& metadata);

    Corran::GuiWindowInitData mInitData {};
    std::weak_ptr<Interpreter> mInterpreter;
    std::unordered_map<std::string, Corran::GuiTextureMetadata> mTextures;
};

} // namespace Yarro
