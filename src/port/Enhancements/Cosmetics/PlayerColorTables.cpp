// The constant tables of player colours.
#include "port/Enhancements/Cosmetics/PlayerColorTables.h"

#include <algorithm>

// Supplies the fixed data that ties a part index to its console variables, its textures in each
// player model and its painted vertex colours. The editor and the draw code both read the
// settings, so the rows must stay in the part order that PartRules uses. Tables are built on first
// use and live until the program ends, so references to them can be kept.
const std::array<PlayerColorSetting, PLAYER_COLOR_PARTS>& PlayerColorSettings() {
    static const std::array<PlayerColorSetting, PLAYER_COLOR_PARTS> settings = { {
        { "gCosmetics.Tolvar.Fur", "gCosmetics.Tolvar.Fur.Value", "gCosmetics.Tolvar.Fur.Enabled", "Tolvar's fur" },
        { "gCosmetics.Tolvar.Shorts", "gCosmetics.Tolvar.Shorts.Value", "gCosmetics.Tolvar.Shorts.Enabled",
          "Tolvar's shorts" },
        { "gCosmetics.Ripsy.Feathers", "gCosmetics.Ripsy.Feathers.Value", "gCosmetics.Ripsy.Feathers.Enabled",
          "Ripsy's feathers" },
        { "gCosmetics.Ripsy.Beak", "gCosmetics.Ripsy.Beak.Value", "gCosmetics.Ripsy.Beak.Enabled",
          "Ripsy's beak & legs" },
        { "gCosmetics.Tolvar.Backpack", "gCosmetics.Tolvar.Backpack.Value", "gCosmetics.Tolvar.Backpack.Enabled",
          "Tolvar's backpack" },
        { "gCosmetics.Tolvar.Skin", "gCosmetics.Tolvar.Skin.Value", "gCosmetics.Tolvar.Skin.Enabled", "Tolvar's skin" },
    } };
    return settings;
}

// An empty list means the model has no palette to recolour for that part. The backpack's list is
// empty in every row, so its colour changes through vertex colours alone. For model 845, the
// shorts take the palettes of textures 5 and 6.
const std::array<PlayerColorModel, 5>& PlayerColorModels() {
    static const std::array<PlayerColorModel, 5> models = { {
        { 845, { { { 12, 13, 15, 18 }, { 5, 6 }, { 14 }, { 19, 20 }, {}, { 2, 7 } } } },
        { 846, { { { 13, 14, 16, 19 }, { 6, 7 }, { 15 }, { 20, 21 }, {}, { 3, 8 } } } },
        { 1330, { { { 10, 11, 13, 16 }, { 5, 6 }, { 12 }, {}, {}, { 2 } } } },
        { 1112, { { { 1, 3, 7 }, { 6 }, {}, {}, {}, {} } } },
        { 853, { { {}, { 5, 6 }, { 9 }, {}, {}, {} } } },
    } };
    return models;
}

// Matching is exact, so a vertex colour one step off a listed shade stays unpainted. No shade is
// listed under two parts; a part index past the table gives false.
bool PlayerColorVertexColorOf(size_t part, PlayerColorMath::Rgb colour) {
    static const std::array<std::vector<uint32_t>, PLAYER_COLOR_PARTS> colours = { {
        { 0xfa6f12, 0xcc560b, 0xae4707, 0x833203, 0x632501, 0x411700, 0x270e00 },
        { 0xffff28, 0xeaea00, 0xf6b400, 0xce8700, 0xba5500, 0x874708 },
        { 0xff3300, 0xd00000, 0x880000, 0x520000, 0xff5f00, 0xff8900 },
        { 0xffff9f, 0xffcf3d, 0xffc700, 0xfea131, 0xba7f4b, 0x923900, 0xc74700, 0x662300 },
        { 0x7fa9ff, 0x558dff, 0x2b71ff, 0x004ae0, 0x003092, 0x002268, 0x001a4e },
        { 0xffeab4, 0xffbe97, 0xffa385, 0xeb836d, 0xc66e5c, 0x995447, 0x66372f, 0x45251f },
    } };
    if (part >= colours.size()) {
        return false;
    }
    // Packs red, green and blue into the form of the table: (255, 51, 0) becomes 0xff3300, a
    // feather shade.
    const uint32_t packed = static_cast<uint32_t>(colour.r) << 16 | static_cast<uint32_t>(colour.g) << 8 | colour.b;
    return std::find(colours[part].begin(), colours[part].end(), packed) != colours[part].end();
}
