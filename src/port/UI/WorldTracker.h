#pragma once
// The world tracker: per level of the loaded file, the collected notes, Plinkets, empty
// honeycombs, Zorble tokens and the five Wimbits against what the level holds, with
// optional game-wide totals; the tracker window ("World Tracker") and its settings
// window ("World Tracker Settings"), which embeds the tracker while the tracker window
// is closed.
//
// The counts come from game state, some through listeners of the game thread, so the
// game thread rebuilds them once per game frame ("GameFrameUpdate"), while a window
// that shows them is open, into a snapshot that it publishes; the windows draw the
// last published snapshot on the main thread and read no game state themselves.
#include "corran/window/gui/GuiWindow.h"

#include <imgui.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace WorldTracker {

constexpr int32_t kFirstLevel = 1;
constexpr int32_t kLastTrackedLevel = 11;
constexpr int32_t kWimbitColours = 5;
// Every Zorble token of the game; the token total is shown against it.
constexpr int32_t kTokenTotal = 116;

// One row of the level layout, in level order.
struct LevelLayout {
    const char* abbreviation;
    int32_t levelId;
    int32_t firstPiece;
    int32_t pieceCount;
    int32_t firstHoneycomb;
    int32_t honeycombCount;
    int32_t firstToken;
    int32_t tokenCount;
    bool spareA;
    bool spareB;
};
// Twelve rows, levels 1 to 12.
const std::array<LevelLayout, 12>& LevelLayouts();

// A level's counts; Wimbit flags in the order blue, green, orange, pink, yellow.
struct LevelData {
    int32_t notes = 0;
    int32_t plinkets = 0;
    int32_t honeycombs = 0;
    int32_t tokens = 0;
    std::array<int32_t, kWimbitColours> wimbits {};
};

// What a level shows: which kinds count there, what it holds and its name.
struct LevelKinds {
    bool notes = false;
    bool plinkets = false;
    bool honeycombs = false;
    bool tokens = false;
    bool wimbits = false;
    int32_t availableNotes = 0;
    int32_t availablePlinkets = 0;
    int32_t availableHoneycombs = 0;
    int32_t availableTokens = 0;
    std::string name;
};

struct Totals {
    int32_t notes = 0;
    int32_t plinkets = 0;
    int32_t honeycombs = 0;
    int32_t tokens = 0;
    int32_t availableNotes = 0;
    int32_t availablePlinkets = 0;
    int32_t availableHoneycombs = 0;
    std::array<int32_t, kWimbitColours> wimbitsFound {};
    std::array<int32_t, kWimbitColours> wimbitLevels {};
};

// One refresh: indexes 1 to 11 of the level arrays are the levels (0 unused).
struct Snapshot {
    int32_t currentMap = 0;
    int32_t currentLevel = 0;
    bool romhack = false;
    std::vector<int32_t> trackedLevels;
    std::array<LevelData, kLastTrackedLevel + 1> levels {};
    std::array<LevelKinds, kLastTrackedLevel + 1> kinds {};
    // Filled only while "gRando.WorldTracker.ShowTotalCollected" is set.
    Totals totals;
};

// Game thread. Without a romhack the levels 1 to 11; with one, the levels of the pause
// menu's rows 1 to 11 that lie in 1..11 and have been played.
std::vector<int32_t> GetTrackedLevels();
// Game thread. The Wimbits found in a level: bit 1 blue, 2 green, 4 orange, 8 pink,
// 16 yellow (from the retention mask, or a randomizer file's checks).
uint8_t GetWimbitMask(int32_t level);
// Game thread. Builds a snapshot of the game's state now and publishes it.
void RefreshLevelData();
// Any thread. The last published snapshot; null before the first refresh.
std::shared_ptr<const Snapshot> PublishedSnapshot();
// Drops the published snapshot (the tracker then shows no file).
void ClearPublishedSnapshot();
// Init function: refreshes on every "GameFrameUpdate" while the tracker window, its
// settings window or the port menu is open (listener replaced on each call).
void RegisterFrameListener();
// Removes that listener; the published snapshot stays.
void UnregisterFrameListener();

// Main thread, inside a GUI frame. What the tracker shows, drawn in whichever window
// hosts it.
void DrawTrackerContents();
// The GUI texture of an icon name; null when the GUI does not know it.
ImTextureID GetIconTextureId(const char* iconName);

class WorldTrackerWindow : public Corran::GuiWindow {
  public:
    using Corran::GuiWindow::GuiWindow;
    // Opens its own window while "gOpenWindows.WorldTracker" is set.
    void Draw() override;

  protected:
    void DrawElement() override {}
    void InitElement() override {}
    void UpdateElement() override {}
};

class SettingsWindow : public Corran::GuiWindow {
  public:
    using Corran::GuiWindow::GuiWindow;

  protected:
    void DrawElement() override;
    void InitElement() override {}
    void UpdateElement() override {}
};

} // namespace WorldTracker
