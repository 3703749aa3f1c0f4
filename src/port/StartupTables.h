#pragma once
// Constant tables the port's modules share: move names, world abbreviations, the item
// icons of the GUI, the world-open progress flags and the menu widgets' colours. Each
// is built during static initialisation and lives until exit.
#include <array>
#include <map>
#include <string>
#include <vector>

namespace StartupTables {

struct ItemIcon {
    const char* name;
    const char* spritePath;
    const char* palettePath;
};

// The 20 moves and abilities, as the trackers, notifications and save editor name them.
extern const std::vector<std::string> kMoveNames;
// The 11 world prefixes of the game's identifiers.
extern const std::vector<std::string> kWorldAbbreviations;
// The 9 item icons loaded into the GUI, each under its display name.
extern const std::vector<ItemIcon> kItemIcons;
// The progress flags that open the 9 worlds, in world order.
extern const std::vector<int> kWorldOpenFlags;
// The menu widgets' colours (red, green, blue, alpha) by theme colour id 0 to 21.
extern const std::map<int, std::array<float, 4>> kThemeColors;

} // namespace StartupTables
