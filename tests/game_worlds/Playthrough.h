#pragma once
// The playthrough's script and maps: a game played from a fresh home by pad input alone
// (the game select, a new game in game 2, the intro skipped with START, the starting
// area's first lesson skipped through its question, the walk into the hub, a piece
// picked up there and placed in the mountain's picture from its podium, the door that
// opens and the walk through it into the mountain, the move teacher's egg lesson, the
// totem knocked down with eggs from the front, its piece taken, and "SAVE AND QUIT" from
// the pause menu), shared by its case and its benchmark. The game's home is the folder given; the game-loop harness boots
// once per process.
#include "WorldRun.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace playthrough {

constexpr int32_t kGameSelectMap = 145;
constexpr int32_t kStartMap = 1;
constexpr int32_t kStartEntrance = 18;
// World 1, the mountain.
constexpr int32_t kMountainMap = 2;
constexpr int32_t kEggAbility = 6;
// The moves the tutorial's skip grants.
constexpr int32_t kStartingMoves[] = { 15, 4, 12, 11, 0, 10, 7, 8, 5, 3 };
constexpr int32_t kTutorialSkipped = 219;
// The notes on the mountain's way in, collected on the walk to the eggs.
constexpr int32_t kNotes = 3;
// The mountain's picture on the hub's wall, and the progress flag its door sets open.
constexpr int32_t kMountainPicture = 1;
constexpr int32_t kMountainOpen = 49;

// The game booted on the home's settings (the game select at start-up, START skips the
// intro), turned by pad input alone; its trace gathered step by step with a line for
// each map the game arrives on.
// The hub the player walks through: the mountain's picture, podium and door on the way
// to its warp, or (as the program's pad script and archive have it) the warp alone.
enum class HubRoad { ThroughThePicture, WarpAlone };

class Player {
  public:
    explicit Player(const std::filesystem::path& home, HubRoad road = HubRoad::ThroughThePicture);

    bool Boot();
    // Turns frames with the pad as pad(frame) sets it until done answers true; false
    // (with a test failure) when the game stalled or done never came.
    bool Until(const std::string& step, const std::function<bool()>& done, int32_t most,
               const std::function<void(int32_t)>& pad);
    // Turns frames frames with the pad as pad(frame) sets it.
    bool For(const std::string& step, int32_t frames, const std::function<void(int32_t)>& pad);
    bool Wait(const std::string& step, int32_t frames);

    // Buttons and stick held for the whole step, or pressed three frames of every ten.
    std::function<void(int32_t)> Hold(uint16_t buttons, int8_t x = 0, int8_t y = 0);
    std::function<void(int32_t)> Tap(uint16_t buttons, int8_t x = 0, int8_t y = 0);

    worldtest::WorldRun world;
    std::vector<std::string> trace;

  private:
    void Gather();

    size_t mGathered = 0;
};

struct Played {
    bool finished = false;
    std::vector<std::string> trace;
    int32_t turns = 0;
};

// The whole game up to its save and quit, in this process.
Played PlayAndSave(const std::filesystem::path& home);

} // namespace playthrough
