#pragma once
// The constant tables of player colours: the parts' settings, the player models with
// the textures of each part, and the vertex colours each part is painted in.
#include "port/Enhancements/Cosmetics/PlayerColorMath.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// The arena that holds the recoloured texture blocks.
constexpr size_t kPlayerColorArenaBytes = 1 << 20;

struct PlayerColorSetting {
    // The colour picker's base key (".Value", ".Enabled" and the picker's own beside it).
    const char* key;
    const char* valueKey;
    const char* enabledKey;
    // The editor's checkbox label.
    const char* label;
};

struct PlayerColorModel {
    uint32_t assetId;
    // Per part index, the texture indices whose palettes belong to that part.
    std::array<std::vector<int32_t>, PLAYER_COLOR_PARTS> textures;
};

// By part index.
const std::array<PlayerColorSetting, PLAYER_COLOR_PARTS>& PlayerColorSettings();
// The five player models.
const std::array<PlayerColorModel, 5>& PlayerColorModels();
// Whether the colour is exactly one of the vertex colours the part is painted in.
bool PlayerColorVertexColorOf(size_t part, PlayerColorMath::Rgb colour);
