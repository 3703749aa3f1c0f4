#pragma once
// The game window opened for real (SDL2 and OpenGL through Mesa's software
// rasteriser) with its GUI holding the given windows, in a context over the given
// archives; frames of the GUI over a cleared game view are read back before they are
// presented. Needs a display (Xvfb).
#include "support/ContextFixture.h"

#include <imgui.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corran {
class GuiWindow;
}
namespace Yarro {
class Yarro3dWindow;
}

namespace qztest {

// RGBA rows from the top.
struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    // Red, green and blue at a pixel.
    std::vector<int> Rgb(float x, float y) const;
    // How many pixels have exactly that red, green and blue.
    size_t Count(int r, int g, int b) const;
    // Writes the picture as a PNG; false when that fails.
    bool Save(const std::string& path) const;
};

class GuiScreenshotWindow {
  public:
    GuiScreenshotWindow(ContextScope& context, std::vector<std::string> archives,
                        std::vector<std::shared_ptr<Corran::GuiWindow>> windows, int width, int height);
    ~GuiScreenshotWindow();
    GuiScreenshotWindow(const GuiScreenshotWindow&) = delete;
    GuiScreenshotWindow& operator=(const GuiScreenshotWindow&) = delete;

    bool IsOpen() const;
    Yarro::Yarro3dWindow& Window() { return *mWindow; }
    // One presented frame, as it was before it was presented.
    Screenshot Frame();

  private:
    std::shared_ptr<Yarro::Yarro3dWindow> mWindow;
    int mWidth;
    int mHeight;
};

} // namespace qztest
