/*
 * Builds game archive content in memory by appending to two lists the caller owns: zip entries
 * that hold the models and map setups, and table rows that tie a numeric id to an entry's path.
 * Both Add functions only append, so a test can call them on the same lists to get one archive
 * with the select room and a starting map. A row finds its asset by path alone, so the two
 * spellings must stay equal.
 */
#include "GameSelectRoom.h"

#include "WhiteFonts.h"

#include "support/FlatMapSetup.h"

namespace qztest {

namespace {

constexpr uint32_t kRoomModelId = 5282;
// 1965, counted from the same 1820 as kStartMapSetupId (1821); the ids must differ for both setups
// to stand in one table.
constexpr uint32_t kRoomSetupId = 1820 + 145;
constexpr uint32_t kSlotModelId = 1330;
// The spawn ids of the slot actors of games 0, 1 and 2.
constexpr uint16_t kSlotActors[3] = { 405, 406, 407 };

} // namespace

void AddGameSelectRoom(std::vector<AssetTableRow>& rows, std::vector<ZipEntry>& assets) {
    for (auto parts : { WorldModelEntries("assets/models/ROOM", CheckeredFloor(250, 16, { 0, 255, 0 }, { 0, 0, 255 })),
                        WorldModelEntries("assets/models/SLOT", Block(-60, -60, 60, 60, 150, kSlotColour)),
                        WorldModelEntries("assets/models/BOX_FRAME", Panel(-60, -12, 60, 12, kBoxFrameColour)) }) {
        assets.insert(assets.end(), parts.begin(), parts.end());
    }
    assets.push_back(
        FlatMapSetupEntry("assets/maps/ROOM_SETUP", std::vector<EntryPoint> { { kSlotActors[0], -435, 150, -159 },
                                                                              { kSlotActors[1], 444, 100, -356 },
                                                                              { kSlotActors[2], 55, 100, -905 } }));
    rows.insert(rows.end(), { { kRoomModelId, "assets/models/ROOM" },
                              { kSlotModelId, "assets/models/SLOT" },
                              { kZoomBoxFrameModelId, "assets/models/BOX_FRAME" },
                              { kRoomSetupId, "assets/maps/ROOM_SETUP" } });
    AddWhiteFonts(assets, rows);
}

WorldModel WideMapModel(Rgb light, Rgb dark) {
    WorldModel model = CheckeredFloor(250, 32, light, dark);
    const WorldModel pillar = Block(3800, 3800, 3900, 3900, 4500, { 0, 255, 0 });
    // Taken before the pillar's vertices go in: with 100 floor vertices, the pillar's index 3
    // becomes 103. The merged model must stay within 65536 vertices, or the 16-bit cast wraps and
    // triangles join wrong corners.
    const auto first = static_cast<uint16_t>(model.vertices.size());
    model.vertices.insert(model.vertices.end(), pillar.vertices.begin(), pillar.vertices.end());
    for (const uint16_t index : pillar.triangles) {
        model.triangles.push_back(static_cast<uint16_t>(first + index));
    }
    return model;
}

void AddStartingMap(std::vector<AssetTableRow>& rows, std::vector<ZipEntry>& assets, Rgb light, Rgb dark, Rgb player) {
    for (auto parts : { WorldModelEntries("assets/models/START", WideMapModel(light, dark)),
                        WorldModelEntries("assets/models/PLAYER", Block(-40, -40, 40, 40, 120, player)) }) {
        assets.insert(assets.end(), parts.begin(), parts.end());
    }
    assets.push_back(FlatMapSetupEntry("assets/maps/START_SETUP", { kStartEntranceNode, 0, 0, 500 }));
    // Both player ids name one asset, so its entries are added once.
    rows.insert(rows.end(), { { kStartMapModelId, "assets/models/START" },
                              { kPlayerModelId, "assets/models/PLAYER" },
                              { kPlayerLowDetailModelId, "assets/models/PLAYER" },
                              { kStartMapSetupId, "assets/maps/START_SETUP" } });
}

} // namespace qztest
