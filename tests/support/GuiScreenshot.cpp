/*
 * Opens a real window with a GUI and turns its frames into pictures whose pixels a test can check.
 * The constructor sets the size, the archives and the window in the context it is given; Frame
 * then draws one GUI frame over a cleared view and reads it back from OpenGL.
 */
#include "support/GuiScreenshot.h"

#include "corran/config/Config.h"
#include "corran/window/gui/Gui.h"
#include "yarro/Yarro3dWindow.h"

#include <GL/gl.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdlib>

namespace qztest {

std::vector<int> Screenshot::Rgb(float x, float y) const {
    // Fractions are cut off: at width 640, (10.9, 2.0) starts at byte (2 * 640 + 10) * 4 = 5160.
    // The position must lie inside a picture that has pixels.
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return { rgba[at], rgba[at + 1], rgba[at + 2] };
}

size_t Screenshot::Count(int r, int g, int b) const {
    size_t count = 0;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        count += rgba[i] == r && rgba[i + 1] == g && rgba[i + 2] == b ? 1 : 0;
    }
    return count;
}

bool Screenshot::Save(const std::string& path) const {
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

GuiScreenshotWindow::GuiScreenshotWindow(ContextScope& context, std::vector<std::string> archives,
                                         std::vector<std::shared_ptr<Corran::GuiWindow>> windows, int width,
                                         int height)
    : mWidth(width), mHeight(height) {
    // Mesa's software rasteriser, whatever the machine has.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    context.Config()->SetInt("Window.Width", width);
    context.Config()->SetInt("Window.Height", height);
    context.Get()->InitResourceManager(archives, {}, 3, true);
    mWindow = Yarro::Yarro3dWindow::Create(std::move(windows));
    context.Get()->InitWindow(mWindow);
}

GuiScreenshotWindow::~GuiScreenshotWindow() {
    mWindow->Close();
}

bool GuiScreenshotWindow::IsOpen() const {
    return mWindow->IsRunning();
}

Screenshot GuiScreenshotWindow::Frame() {
    const auto gui = mWindow->GetGui();
    mWindow->HandleEvents();
    Screenshot shot { mWidth, mHeight, {} };
    // A frame that was not started gives a picture with its size set but no pixels, so check rgba
    // before reading from it.
    if (!mWindow->StartFrame()) {
        return shot;
    }
    gui->StartFrame();
    mWindow->SetupFrame();
    mWindow->RenderClearedFrame();
    gui->EndFrame();
    std::vector<uint8_t> rows(static_cast<size_t>(mWidth) * mHeight * 4);
    // Rows then follow each other without padding, as the size of rows assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Read before EndFrame, because the back buffer's contents are undefined once it has been
    // presented.
    glReadPixels(0, 0, mWidth, mHeight, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    mWindow->EndFrame();
    shot.rgba.resize(rows.size());
    const size_t rowBytes = static_cast<size_t>(mWidth) * 4;
    for (int y = 0; y < mHeight; y++) {
        // OpenGL gives the bottom row first: at height 720, row 0 goes to row 719.
        std::copy_n(rows.begin() + static_cast<ptrdiff_t>(y * rowBytes), rowBytes,
                    shot.rgba.begin() + static_cast<ptrdiff_t>((mHeight - 1 - y) * rowBytes));
    }
    return shot;
}

} // namespace qztest
