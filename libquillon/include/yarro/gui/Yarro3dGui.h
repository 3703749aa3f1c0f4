#pragma once
// The GUI bound to the window back-ends: it binds the GUI library's platform and
// renderer layers to the SDL or the DXGI window and receives their native events.
#include "corran/window/gui/Gui.h"

namespace Yarro {

class Yarro3dGui : public Corran::Gui {
  public:
    explicit Yarro3dGui(std::vector<std::shared_ptr<Corran::GuiWindow>> guiWindows = {});

    // Binds the GUI to the window described by the record and initialises it.
    void Init(Corran::GuiWindowInitData windowImpl);
    // Offers one native event to the GUI library's platform layer.
    void HandleWindowEvent(Corran::WindowEvent event);
};

} // namespace Yarro
