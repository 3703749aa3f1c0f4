#pragma once
// What a co-op client knows of the room: each client's published state and the room
// settings its owner publishes.
#include <array>
#include <cstdint>
#include <string>

// One colour entry of a player's look; six of them (fur, shorts, feathers, beak,
// backpack, skin) make a PlayerColorSet.
struct PlayerColor {
    bool on = false;
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
};
using PlayerColorSet = std::array<PlayerColor, 6>;

struct KelstoClientState {
    uint32_t clientId = 0;
    std::string name;
    PlayerColorSet colors {};
    std::string clientVersion;
    std::string teamId;
    bool online = false;
    bool self = false;
    uint32_t playerNumber = 0;
    uint32_t seed = 0;
    bool isSaveLoaded = false;
    bool isGameComplete = false;
    int32_t map = 0;
    int32_t exit = 0;
    int32_t returnMap = 0;
};

// What the handshake and the published states say of the local game, copied by the game
// thread once per frame so that other threads never read live game state.
struct KelstoLocalGame {
    bool inPlay = false;
    int32_t map = -1;
    int32_t exit = 0;
    // A save slot is selected; isRando and seed describe its file (seed 0 when not a
    // randomizer file).
    bool slotSelected = false;
    bool isRando = false;
    uint32_t seed = 0;
    bool isRomHack = false;
    std::string gameName;
};

struct KelstoRoomState {
    uint32_t ownerClientId = 0;
    uint8_t pvpMode = 0;
    uint8_t showLocationsMode = 0;
    uint8_t teleportMode = 0;
    uint8_t syncItemsAndFlags = 0;
    uint8_t shareConsumables = 0;
    bool isRomHack = false;
    std::string romhackName;
    bool isRando = false;
    uint32_t seed = 0;
};
