/*
 * Defines the constant tables that turn the game's numeric ids into names, plus one set of slot
 * numbers. They are globals built at program start, so code that runs while another source file's
 * globals are being initialised must not read them.
 */
#include "factories/qz64/GameTables.h"

namespace QZ64 {

const std::unordered_map<uint32_t, std::string> MapObjectCategoryNames = {
    { 3, "Warp" },       { 4, "ContactTrigger" },   { 6, "Actor" }, { 7, "EnemyArea" }, { 8, "PathPoint" },
    { 9, "CameraZone" }, { 10, "CollectibleZone" },
};

const std::unordered_map<uint32_t, std::string> AssetTableTypeNames = {
    { 0, "ANIM" },   { 1, "BIN" }, { 2, "DEMO" }, { 3, "DIALOG" }, { 4, "MODEL" },
    { 5, "SPRITE" }, { 6, "MAP" }, { 7, "MIDI" }, { 8, "JELVYQ" }, { 9, "QUIZQ" },
};

const std::set<uint32_t> AssetTableSpecialSlots = {
    750, 1132, 1158, 1163, 1258, 1259, 1290, 1356, 1357, 1358, 1372, 1373, 1379, 1388, 1771, 1772,
};

// The ids run from 0 to kGeoLastOpcode without a gap, and GeoOpcodeNamed searches the names
// backwards, so each name must stay unique. The UnknownCmd suffixes are hexadecimal: id 16 is
// "UnknownCmd10".
const std::map<uint32_t, std::string> GeoLayoutCommandNames = {
    { 0, "UnknownCmd0" },
    { 1, "Sort" },
    { 2, "Bone" },
    { 3, "LoadDL" },
    { 4, "NOP" },
    { 5, "Skinning" },
    { 6, "Branch" },
    { 7, "UnknownCmd7" },
    { 8, "LOD" },
    { 9, "NOP2" },
    { 10, "ReferencePoint" },
    { 11, "NOP3" },
    { 12, "Selector" },
    { 13, "DrawDistance" },
    { 14, "UnknownCmdE" },
    { 15, "UnknownCmdF" },
    { 16, "UnknownCmd10" },
};

} // namespace QZ64
