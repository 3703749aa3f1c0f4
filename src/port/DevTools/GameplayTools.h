#pragma once
// The "Gameplay Tools" window: spawns collectibles beside the player, hosts the warp
// and camera tabs, grants every move and a stock of consumables, and shows and
// toggles the current map's flags beside the flag tracer's switches. Drawn on the main
// thread; every change it makes (spawns included) is posted to the game thread, so
// none runs while the game updates its actors. Its selections and offsets live for the
// whole run and are not saved.
#include "core1/vec3.h"
#include "corran/window/gui/GuiWindow.h"

#include <cstdint>

class GameplayToolsWindow : public Corran::GuiWindow {
  public:
    using Corran::GuiWindow::GuiWindow;

  protected:
    void DrawElement() override;
    // Marks the blue creature and the first egg kind selected, as the first frame shows.
    void InitElement() override;
    void UpdateElement() override {}
};

// What a spawn task carries: the object's actor id, where it stands, and the number it
// takes (piece index, collectible id or egg kind; ignored for the other objects).
struct GameplaySpawn {
    int32_t actorId;
    Vec3i position;
    int32_t value;
};

// Posts the creation of the object's actor (facing 0, the randomizer's descriptor and
// spawn flags for it) and the setting of its number on the new actor.
void GameplayTools_PostSpawn(const GameplaySpawn& spawn);
// Posts learning abilities 0..18 in order, then marking every move hint shown.
void GameplayTools_PostUnlockMoves();
// Posts setting eggs, red feathers, gold feathers and held tokens to 100, 50, 10, 25.
void GameplayTools_PostAddConsumables();
// Makes actorId the creature "Spawn Wimbit" creates and the only one marked selected.
void GameplayTools_SelectWimbit(int32_t actorId);
// The creature "Spawn Wimbit" creates (94..98).
int32_t GameplayTools_SelectedWimbit();

// The tab bodies.
void DrawSpawnObjectTools();
void DrawGrantUnlocks();
void DrawMonitoringTools();
void DrawFlagTracerSettings();
