#include "CheckeredFlatMap.h"

#include "BootMapModel.h"

namespace qztest {

GameArchiveParts CheckeredFlatMapParts(const CheckeredFlatMap& map) {
    GameArchiveParts parts;
    WorldModel floor = CheckeredFloor(250, 16, kFlatMapLightTile, kFlatMapDarkTile);
    floor.cullCommands = map.cullCommands;
    parts.assets = WorldModelEntries("assets/models/BOOT_MAP", floor);
    parts.rows.push_back({ kBootMapModelId, "assets/models/BOOT_MAP" });
    if (map.withPlayer) {
        for (ZipEntry& entry :
             WorldModelEntries("assets/models/PLAYER", Block(-40, -40, 40, 40, 120, kFlatMapPlayer))) {
            parts.assets.push_back(std::move(entry));
        }
        parts.rows.push_back({ kPlayerModelId, "assets/models/PLAYER" });
    }
    std::vector<EntryPoint> spawns = { { 1, 0, 0, 500 } };
    spawns.insert(spawns.end(), map.spawns.begin(), map.spawns.end());
    parts.assets.push_back(FlatMapSetupEntry("assets/maps/BOOT_MAP_SETUP", spawns, map.props));
    parts.rows.push_back({ kBootMapSetupId, "assets/maps/BOOT_MAP_SETUP" });
    return parts;
}

bool ShowsTheLightTiles(const WindowPicture& picture) {
    for (int y = 0; y < picture.height; y++) {
        for (int x = 0; x < picture.width; x++) {
            const Rgb pixel = picture.At(x, y);
            if (pixel.g >= pixel.r + 12 && pixel.g >= pixel.b + 12) {
                return true;
            }
        }
    }
    return false;
}

} // namespace qztest
