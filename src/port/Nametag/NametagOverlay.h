#pragma once
// The window that draws the name tags over the game's picture: no window of its own,
// the tags go on the foreground draw list, hidden while the port menu or its bar shows.
// Main thread.
#include "NametagStore.h"

#include "corran/window/gui/GuiWindow.h"
#include "yarro/gui/GameView.h"

#include <imgui.h>

// Where the game's screen lies in the GUI: a game-screen point (x, y) is drawn at
// (x * scaleX + originX, y * scaleY + originY).
struct NametagScreenMap {
    float originX;
    float originY;
    float scaleX;
    float scaleY;
};

// The game's 4:3 screen of screenWidth x screenHeight inside the picture that the
// renderer fits into the area (the viewport's work area at areaPos, areaSize): the
// native size of the picture, the size of the view the renderer shows it in, and the
// resolution settings.
NametagScreenMap Nametag_MapScreen(ImVec2 areaPos, ImVec2 areaSize, uint32_t nativeWidth, uint32_t nativeHeight,
                                   uint32_t viewWidth, uint32_t viewHeight, const Yarro::GameViewSettings& settings,
                                   int32_t screenWidth, int32_t screenHeight);
// Draws the visible tags of the lists, each moved toward its place of the previous frame
// while interpolating, as boxed labels.
void Nametag_DrawTags(ImDrawList* drawList, const NametagScreenMap& map, const NametagDrawLists& lists);

class NametagOverlay : public Corran::GuiWindow {
  public:
    using Corran::GuiWindow::GuiWindow;

    void Draw() override;

  protected:
    void DrawElement() override {}
    void InitElement() override {}
    void UpdateElement() override {}
};
