#pragma once
// What the fixes, cheats and skips ask beyond the game services: the romhack
// configuration, the co-op client, piece and actor counts and map levels, answered by
// plain values a test sets. GameFakesScope puts them back when it ends.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace qztest {

struct GameFakes {
    bool romhack = false;
    // Negative: the romhack gives no maximum.
    int32_t eggsMax = -1;
    int32_t redFeathersMax = -1;
    int32_t goldFeathersMax = -1;
    bool syncing = false;
    std::map<int32_t, int32_t> liveActorsById;
    std::map<int32_t, bool> piecesKnown;
    std::map<int32_t, bool> piecesCollected;
    // The level of a map; maps not listed are on level 1.
    std::map<int32_t, int32_t> mapLevels;
    // The co-op level clearings, in order ("BreakObject 3", ...).
    std::vector<std::string> clearings;
    // The player.
    std::map<int32_t, int32_t> buttons;
    int32_t moveState = 1;
    std::vector<int32_t> moveStateSets;
    int32_t transform = 1;
    std::vector<int32_t> transformRequests;
    std::map<int32_t, bool> playerFlags;
    int32_t lockKind = 0;
    bool sinking = false;
    uint32_t floorContact = 1;
    float gravity = -1200.0f;
    bool gravityReset = false;
    float velocityY = 0.0f;
    bool takeOffSaved = false;
    // The assets preloaded, in order: id and path.
    std::vector<std::pair<uint32_t, std::string>> preloads;
};

// The fakes in use.
GameFakes& Fakes();

class GameFakesScope {
  public:
    GameFakesScope() { Fakes() = GameFakes {}; }
    ~GameFakesScope() { Fakes() = GameFakes {}; }
};

} // namespace qztest
