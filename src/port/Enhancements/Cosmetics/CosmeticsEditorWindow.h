#pragma once
// The "Cosmetics Editor" window: a colour picker and a switch for each recolourable
// part of the player characters, and the texture pack switch while a texture pack
// holds player-model textures. It only sets console variables. Main thread.
#include "corran/window/gui/GuiWindow.h"

class CosmeticsEditorWindow : public Corran::GuiWindow {
  public:
    using Corran::GuiWindow::GuiWindow;

  protected:
    void DrawElement() override;
    void InitElement() override {}
    void UpdateElement() override {}
};

// Whether the archives hold a texture of any player model under "alt/"; asked once
// per run and kept.
bool CosmeticsEditor_HasPlayerTexturePack();
