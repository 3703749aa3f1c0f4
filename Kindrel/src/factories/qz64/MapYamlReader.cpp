/*
 * Turns the text of a map document into a MapData, or into one error message. MapFromYaml loads
 * the text and runs a MapReader, which first builds the whole grid from the bounds and then drops
 * each node, waypoint and prop into its cell. Bit fields are packed by ReadMapFields from table
 * rows, and the same rows supply the keys an element may have. Problems at any depth leave by
 * exception through ThrowModdingError, with a context string that grows on the way down;
 * MapFromYaml catches them and clears the half-filled map. Counts per cell are checked last, when
 * all elements are placed.
 */
#include "factories/qz64/MapYaml.h"
#include "factories/qz64/ModdingYaml.h"
#include "utils/ExtractorLog.h"

#include <algorithm>
#include <bit>
#include <fmt/format.h>

namespace QZ64 {

namespace {

// The IsMap test comes first because the YAML library throws when a scalar is asked for a key. A
// key written without a value still counts as present.
bool Has(const YAML::Node& map, const std::string& key) {
    return map.IsMap() && map[key].IsDefined();
}

// Lists and maps have no scalar text, so they are dumped; a message can then quote whatever was
// found.
std::string TextOf(const YAML::Node& node) {
    return node.IsScalar() ? node.Scalar() : YAML::Dump(node);
}

// Each element of map[key] converted by the YAML library.
template <typename T>
void ReadYamlList(const YAML::Node& map, const std::string& key, T* out, size_t count, const std::string& context) {
    const YAML::Node list = RequireYamlList(map, key, count, context);
    const std::string fieldContext = context + " " + key;
    for (size_t i = 0; i < count; i++) {
        try {
            // The conversion also fails for a number that does not fit T, which is reported the
            // same way, as in "Lights[2] Color: "red" isn't a number". Elements before the bad one
            // are already in out by then; this does no harm because MapFromYaml clears the map on
            // failure.
            out[i] = list[i].as<T>();
        } catch (const YAML::Exception&) {
            ThrowModdingError(fieldContext, "\"" + TextOf(list[i]) + "\" isn't a number");
        }
    }
}

// Tries the name table first and then a number up to max, so a value without a name can still be
// written.
template <typename Names>
uint32_t ReadNamed(const YAML::Node& node, const std::string& context, Names fromName, uint32_t max) {
    if (node.IsScalar()) {
        if (const auto number = fromName(node.Scalar())) {
            return *number;
        }
    }
    return ReadYamlUnsigned(node, context, max);
}

// Adds the key of each row to the hand-written ones. Taking them from the tables that
// ReadMapFields reads keeps the key check and the reading in step when a row is added.
std::set<std::string> KeysOf(std::initializer_list<MapFieldTable> tables, std::set<std::string> keys) {
    for (const MapFieldTable table : tables) {
        for (const MapFieldDesc& field : table) {
            keys.insert(field.key);
        }
    }
    return keys;
}

// Walks the elements of an optional list, each with the context "<key>[<i>]".
template <typename Each> void ForEachElement(const YAML::Node& asset, const char* key, Each each) {
    if (!Has(asset, key)) {
        return;
    }
    const YAML::Node list = asset[key];
    // A key with nothing after it is present but no list, so it fails here; leaving the key out or
    // writing [] both mean no elements.
    if (!list.IsSequence()) {
        ThrowModdingError(key, "isn't a list");
    }
    for (size_t i = 0; i < list.size(); i++) {
        each(list[i], fmt::format("{}[{}]", key, i));
    }
}

// Fills the map it is given and expects it to be fresh: ReadBounds appends the grid to mMap.cubes,
// and CellAt counts its index from the front of that vector. One object serves one document.
class MapReader {
  public:
    explicit MapReader(MapData& map) : mMap(map) {}

    void Read(const YAML::Node& asset) {
        CheckMapKeys(asset, { "Bounds", "EmptyCells", "Nodes", "Props", "Cameras", "Lights" }, "setup");
        // Must come before the elements, since CellAt needs both the bounds and the finished grid.
        ReadBounds(asset);
        ForEachElement(asset, "EmptyCells", [&](const YAML::Node& cell, const std::string& context) {
            if (!cell.IsSequence() || cell.size() != 3) {
                ThrowModdingError(context, "needs 3 numbers");
            }
            std::array<int32_t, 3> coordinates {};
            for (size_t axis = 0; axis < 3; axis++) {
                coordinates[axis] = ReadYamlSigned(cell[axis], context);
            }
            CellAt(coordinates, context).empty = 1;
        });
        ForEachElement(asset, "Nodes", [&](const YAML::Node& node, const std::string& context) {
            if (!Has(node, "Category")) {
                ThrowModdingError(context, "needs a Category");
            }
            const YAML::Node category = node["Category"];
            // Only the word "Waypoint" leads to the waypoint layout. A category written as a
            // number goes to ReadOrdinaryNode, which shifts it left by one and so starts with bit
            // 0 of word 1 clear, the bit ReadWaypoint sets.
            if (category.IsScalar() && category.Scalar() == "Waypoint") {
                ReadWaypoint(node, context);
            } else {
                ReadOrdinaryNode(node, context);
            }
        });
        ForEachElement(asset, "Props",
                       [&](const YAML::Node& prop, const std::string& context) { ReadProp(prop, context); });
        ForEachElement(asset, "Cameras",
                       [&](const YAML::Node& camera, const std::string& context) { ReadCamera(camera, context); });
        ForEachElement(asset, "Lights", [&](const YAML::Node& node, const std::string& context) {
            CheckMapKeys(node, { "Position", "Fade", "Color" }, context);
            MapLightData light;
            RequireYamlFloatList(node, "Position", light.position.data(), 3, context);
            RequireYamlFloatList(node, "Fade", light.fade.data(), 2, context);
            RequireYamlIntList(node, "Color", light.color.data(), 3, context);
            mMap.lights.push_back(light);
        });
        // Elements from anywhere in the lists can fall into the same cell, so the counts are final
        // only now.
        CheckCells();
    }

  private:
    void ReadBounds(const YAML::Node& asset) {
        if (!Has(asset, "Bounds")) {
            ThrowModdingError("setup", "needs Bounds");
        }
        const YAML::Node bounds = asset["Bounds"];
        CheckMapKeys(bounds, { "Min", "Max" }, "Bounds");
        // Min fills entries 0 to 2 and Max entries 3 to 5. CellAt relies on this when it pairs
        // bounds[axis] with bounds[axis + 3].
        RequireYamlIntList(bounds, "Min", mMap.bounds.data(), 3, "Bounds");
        RequireYamlIntList(bounds, "Max", mMap.bounds.data() + 3, 3, "Bounds");
        // Refused before any cell is made, so a document with huge bounds cannot make the grid
        // below use up memory.
        if (MapCellCount(mMap.bounds) > kMapMaxCells) {
            ThrowModdingError("Bounds", fmt::format("hold more than {} cells", kMapMaxCells));
        }
        // CellAt finds cells through MapCellIndex, so the order in which they are appended, x
        // outermost and z fastest, has to agree with that function. The counters are 64-bit so
        // that they can pass an upper bound of INT32_MAX.
        for (int64_t x = mMap.bounds[MinX]; x <= mMap.bounds[MaxX]; x++) {
            for (int64_t y = mMap.bounds[MinY]; y <= mMap.bounds[MaxY]; y++) {
                for (int64_t z = mMap.bounds[MinZ]; z <= mMap.bounds[MaxZ]; z++) {
                    MapCubeData cube;
                    cube.x = static_cast<int32_t>(x);
                    cube.y = static_cast<int32_t>(y);
                    cube.z = static_cast<int32_t>(z);
                    mMap.cubes.push_back(cube);
                }
            }
        }
    }

    // Both ends belong to the grid: with Min 0 and Max 3, a 3 is accepted and a 4 is not. This
    // test is what keeps the index inside mMap.cubes. The reference stays valid because the vector
    // does not grow after ReadBounds.
    MapCubeData& CellAt(const std::array<int32_t, 3>& cell, const std::string& context) {
        for (int axis = 0; axis < 3; axis++) {
            if (cell[axis] < mMap.bounds[axis] || cell[axis] > mMap.bounds[axis + 3]) {
                ThrowModdingError(context, "Cell is outside the Bounds");
            }
        }
        return mMap.cubes[MapCellIndex(mMap.bounds, cell[0], cell[1], cell[2])];
    }

    // The element's "Cell", or the cell of its position.
    MapCubeData& FindCell(const YAML::Node& element, const std::array<int16_t, 3>& position,
                          const std::string& context) {
        std::array<int32_t, 3> cell {};
        // A written Cell wins over the position, even when the two disagree. Either way the result
        // passes through the bounds test of CellAt.
        if (Has(element, "Cell")) {
            RequireYamlIntList(element, "Cell", cell.data(), 3, context);
        } else {
            for (int axis = 0; axis < 3; axis++) {
                cell[axis] = MapCellOfPosition(mMap.bounds, axis, position[axis]);
            }
        }
        return CellAt(cell, context);
    }

    void ReadWaypoint(const YAML::Node& node, const std::string& context) {
        // The mere presence of "Event" picks the kind of waypoint, and with it the table of
        // further fields; keys of the other kind are then refused unless both tables have them.
        const bool event = Has(node, "Event");
        // "Number" and "Next" are listed by hand because the WaypointFields table is not passed to
        // KeysOf. A new row in that table needs its key added here, or CheckMapKeys will refuse
        // it.
        std::set<std::string> allowed = { "Category", "Fraction", "Cell", "Number", "Next" };
        allowed = KeysOf({ event ? EventWaypointFields() : PathWaypointFields() }, allowed);
        if (event) {
            allowed.insert("Event");
        }
        CheckMapKeys(node, allowed, context);
        // A waypoint has no Position to work a cell out from. This check is also why FindCell can
        // be given an empty position further down: it is not looked at.
        if (!Has(node, "Cell")) {
            ThrowModdingError(context, "needs a Cell");
        }
        // Word 0 holds the bits of the fraction, and the 1 in word 1 sets this record apart from
        // an ordinary node.
        MapNodeWords words = { ReadFractionBits(node, context), 1, 0, 0, 0 };
        ReadMapFields(node, words, WaypointFields(), context);
        if (event) {
            // The kind takes bits 1 to 3, above the waypoint bit: kind 5 adds 10, which makes 11
            // with that bit. Word 3 is set before the event rows are read, and those replace just
            // their own bits in it.
            words[1] |= ReadEventKind(node["Event"], context + " Event") << 1;
            words[3] = 1;
            ReadMapFields(node, words, EventWaypointFields(), context);
        } else {
            ReadMapFields(node, words, PathWaypointFields(), context);
        }
        FindCell(node, {}, context).nodeProps.push_back(NodePropFromWords(words));
    }

    void ReadOrdinaryNode(const YAML::Node& node, const std::string& context) {
        // Read before the keys are checked, because the category decides which last field the node
        // may have.
        const uint32_t category = ReadMapCategory(node["Category"], context + " Category");
        const MapFieldTable last = OrdinaryNodeLastField(category);
        CheckMapKeys(node, KeysOf({ OrdinaryNodeFields(), last }, { "Category", "Position", "Cell" }), context);
        std::array<int16_t, 3> position {};
        RequireYamlNumberList(node, "Position", position.data(), 3, context);
        // The detour through uint16_t stops the sign from spreading: -2 becomes 0xFFFE, not
        // 0xFFFFFFFE, which would overwrite the high half. Position [1, -2, 3] with category 6
        // gives 0x0001FFFE and 0x0003000C.
        MapNodeWords words = {
            static_cast<uint32_t>(static_cast<uint16_t>(position[0])) << 16 | static_cast<uint16_t>(position[1]),
            static_cast<uint32_t>(static_cast<uint16_t>(position[2])) << 16 | category << 1,
            0,
            0,
            0,
        };
        ReadMapFields(node, words, OrdinaryNodeFields(), context);
        ReadMapFields(node, words, last, context);
        FindCell(node, position, context).nodeProps.push_back(NodePropFromWords(words));
    }

    void ReadProp(const YAML::Node& prop, const std::string& context) {
        if (!Has(prop, "Type")) {
            ThrowModdingError(context, "needs a Type");
        }
        const std::string type = TextOf(prop["Type"]);
        MapFieldTable rows;
        // These two bits end up at the bottom of word 2, below the third coordinate: 0 for a
        // sprite, 1 for an actor slot, 2 for a model.
        uint32_t kindBits = 0;
        if (type == "Sprite") {
            rows = SpriteFields();
        } else if (type == "Model") {
            rows = ModelFields();
            kindBits = 2;
        } else if (type == "ActorSlot") {
            rows = ActorSlotFields();
            kindBits = 1;
        } else {
            ThrowModdingError(context + " Type", type + " isn't Sprite, Model or ActorSlot");
        }
        std::set<std::string> allowed = KeysOf({ rows }, { "Type", "Position", "Cell" });
        // This key has no table row of its own, as it packs three numbers, so it is allowed by
        // hand and for sprites alone.
        if (type == "Sprite") {
            allowed.insert("ColorRemove");
        }
        CheckMapKeys(prop, allowed, context);
        std::array<int16_t, 3> position {};
        RequireYamlNumberList(prop, "Position", position.data(), 3, context);
        MapPropWords words = {
            0,
            static_cast<uint32_t>(static_cast<uint16_t>(position[0])) << 16 | static_cast<uint16_t>(position[1]),
            static_cast<uint32_t>(static_cast<uint16_t>(position[2])) << 16 | kindBits,
        };
        ReadMapFields(prop, words, rows, context);
        if (type == "Sprite" && Has(prop, "ColorRemove")) {
            const std::string fieldContext = context + " ColorRemove";
            const YAML::Node colors = prop["ColorRemove"];
            if (!colors.IsSequence() || colors.size() != 3) {
                ThrowModdingError(fieldContext, "needs 3 numbers");
            }
            // Three values of 3 bits lie side by side from bit 10 to bit 18: [1, 2, 3] gives
            // 0x10000 + 0x4000 + 0xC00 = 0x14C00. Each old value is cleared before the new one is
            // put in; without the key, these bits stay as the sprite rows left them.
            const uint32_t shifts[3] = { 16, 13, 10 };
            for (size_t i = 0; i < 3; i++) {
                words[0] = (words[0] & ~(7u << shifts[i])) | ReadYamlUnsigned(colors[i], fieldContext, 7) << shifts[i];
            }
        }
        FindCell(prop, position, context).props.push_back(PropFromWords(words));
    }

    // Reads a bare number when count is 1 and a list otherwise; count may be at most 3, the size
    // of the buffer. Each key read joins allowed, so the set ends up fitting the camera type
    // without a second list of keys.
    void ReadFloatSlots(const YAML::Node& node, MapCameraNodeData& camera, const char* key, size_t first, size_t count,
                        const std::string& context, std::set<std::string>& allowed) {
        if (count == 1) {
            camera.SetSlotFloat(first, RequireYamlFloat(node, key, context));
        } else {
            float values[3] = {};
            RequireYamlFloatList(node, key, values, count, context);
            for (size_t i = 0; i < count; i++) {
                camera.SetSlotFloat(first + i, values[i]);
            }
        }
        allowed.insert(key);
    }

    // Pivot and dolly cameras: the same keys, LooksFrom and Flags in other slots.
    void ReadMovingCamera(const YAML::Node& node, MapCameraNodeData& camera, size_t looksFrom, size_t flags,
                          const std::string& context, std::set<std::string>& allowed) {
        ReadFloatSlots(node, camera, "Position", 1, 3, context, allowed);
        ReadFloatSlots(node, camera, "HorizontalSpeed", 4, 1, context, allowed);
        ReadFloatSlots(node, camera, "VerticalSpeed", 5, 1, context, allowed);
        ReadFloatSlots(node, camera, "Rotation", 6, 1, context, allowed);
        ReadFloatSlots(node, camera, "Acceleration", 7, 1, context, allowed);
        ReadFloatSlots(node, camera, "LooksFrom", looksFrom, 3, context, allowed);
        if (!Has(node, "Flags")) {
            ThrowModdingError(context, "needs Flags");
        }
        // Slots are counted from 1 and the array from 0: a pivot camera passes 11 and fills
        // slots[10]. The value is stored as an integer, not as the bits of a float.
        camera.slots[flags - 1] = RequireYamlUnsigned(node, "Flags", context, 0xFFFFFFFF);
        allowed.insert("Flags");
    }

    void ReadCamera(const YAML::Node& node, const std::string& context) {
        if (!Has(node, "Type") || !Has(node, "Index")) {
            ThrowModdingError(context, "needs an Index and a Type");
        }
        MapCameraNodeData camera;
        // Read as a signed number and held as an unsigned one, so an index of -1 becomes 65535.
        camera.index = static_cast<uint16_t>(RequireYamlSigned(node, "Index", context));
        camera.type = static_cast<uint8_t>(ReadCameraType(node["Type"], context + " Type"));
        std::set<std::string> allowed = { "Index", "Type" };
        // A type number without a case here brings no body: such a camera may have an Index and a
        // Type and nothing else.
        switch (static_cast<MapCameraType>(camera.type)) {
            case MapCameraType::Pivot:
                ReadMovingCamera(node, camera, 8, 11, context, allowed);
                break;
            case MapCameraType::Static:
                ReadFloatSlots(node, camera, "Position", 1, 3, context, allowed);
                ReadFloatSlots(node, camera, "PitchYawRoll", 4, 3, context, allowed);
                break;
            case MapCameraType::Dolly:
                // A dolly camera keeps its two distances in slots 8 and 9, which moves LooksFrom
                // to 10-12 and Flags to 13, the same places the ROM reader fills.
                ReadMovingCamera(node, camera, 10, 13, context, allowed);
                ReadFloatSlots(node, camera, "CloseDistance", 8, 1, context, allowed);
                ReadFloatSlots(node, camera, "FarDistance", 9, 1, context, allowed);
                break;
            case MapCameraType::ZoomPreset:
                if (!Has(node, "Preset")) {
                    ThrowModdingError(context, "needs a Preset");
                }
                camera.slots[0] = RequireYamlUnsigned(node, "Preset", context, 0xFFFFFFFF);
                allowed.insert("Preset");
                break;
            case MapCameraType::Empty:
                break;
        }
        // The allowed set is complete only after the switch. A misspelled required key is
        // therefore reported as the missing one, not as an unknown field.
        CheckMapKeys(node, allowed, context);
        mMap.cameras.push_back(camera);
    }

    void CheckCells() {
        for (const MapCubeData& cube : mMap.cubes) {
            const std::string context = fmt::format("Cell [{}, {}, {}]", cube.x, cube.y, cube.z);
            // The map file of the ROM gives each of these counts in a single byte, so 255 is the
            // most a cell can hold there.
            if (cube.nodeProps.size() > 255) {
                ThrowModdingError(context,
                                  fmt::format("holds {} nodes and waypoints, over 255", cube.nodeProps.size()));
            }
            if (cube.props.size() > 255) {
                ThrowModdingError(context, fmt::format("holds {} props, over 255", cube.props.size()));
            }
            // Waypoints are left out of this count. Going over it brings a warning and the map is
            // still accepted, unlike the two limits above.
            const auto early = std::count_if(cube.nodeProps.begin(), cube.nodeProps.end(), [](const auto& node) {
                return !node.IsWaypoint() && node.Category() < 6;
            });
            if (early > 31) {
                KINDREL_LOG_WARN(
                    "[QZ64:MAP] {} holds {} nodes of categories 0 to 5. Quorvane takes them all, but the Q64 game "
                    "only 31.",
                    context, early);
            }
        }
    }

    // Belongs to the caller and has to outlive the reader.
    MapData& mMap;
};

} // namespace

void CheckMapKeys(const YAML::Node& node, const std::set<std::string>& allowed, const std::string& context) {
    if (!node.IsMap()) {
        ThrowModdingError(context, "isn't a map");
    }
    // The YAML library keeps both of two equal keys and answers with the first: a
    // second one would be silently ignored.
    std::set<std::string> seen;
    for (const auto& entry : node) {
        const std::string key = TextOf(entry.first);
        // An unknown key is reported before a repeated one, and a key that is itself a list or map
        // is shown in its dumped form.
        if (!allowed.contains(key)) {
            ThrowModdingError(context, "has no field called " + key);
        }
        if (!seen.insert(key).second) {
            ThrowModdingError(context, "has " + key + " twice");
        }
    }
}

void RequireYamlIntList(const YAML::Node& map, const std::string& key, int32_t* out, size_t count,
                        const std::string& context) {
    ReadYamlList(map, key, out, count, context);
}

void RequireYamlFloatList(const YAML::Node& map, const std::string& key, float* out, size_t count,
                          const std::string& context) {
    ReadYamlList(map, key, out, count, context);
}

// Nothing is returned after a failure: both error paths rely on ThrowModdingError leaving by
// exception.
float RequireYamlFloat(const YAML::Node& map, const std::string& key, const std::string& context) {
    if (!Has(map, key)) {
        ThrowModdingError(context, "needs a " + key);
    }
    try {
        return map[key].as<float>();
    } catch (const YAML::Exception&) {
        ThrowModdingError(context + " " + key, "\"" + TextOf(map[key]) + "\" isn't a number");
    }
}

// The hexadecimal form exists because a NaN written as a float would lose its exact bits.
// 0x7FC00001 is returned as it stands, while 0.5 goes through the float and gives 0x3F000000. A
// missing key falls through to RequireYamlFloat, which reports it.
uint32_t ReadFractionBits(const YAML::Node& map, const std::string& context) {
    if (Has(map, "Fraction") && map["Fraction"].IsScalar()) {
        const std::string& text = map["Fraction"].Scalar();
        if (text.starts_with("0x") || text.starts_with("0X")) {
            return ReadYamlUnsigned(map["Fraction"], context + " Fraction", 0xFFFFFFFF);
        }
    }
    return std::bit_cast<uint32_t>(RequireYamlFloat(map, "Fraction", context));
}

// 63 is the most that six bits hold. ReadOrdinaryNode shifts the category to bits 1 to 6 without a
// mask, so a larger one would spill into the bits above.
uint32_t ReadMapCategory(const YAML::Node& node, const std::string& context) {
    return ReadNamed(node, context, MapCategoryFromName, 63);
}

// 255 is the most that survives the cast to uint8_t in ReadCamera.
uint32_t ReadCameraType(const YAML::Node& node, const std::string& context) {
    return ReadNamed(node, context, MapCameraTypeFromName, 255);
}

// 7 is the most that three bits hold; ReadWaypoint places them without a mask.
uint32_t ReadEventKind(const YAML::Node& node, const std::string& context) {
    return ReadNamed(node, context, MapEventKindFromName, 7);
}

void ReadMapFields(const YAML::Node& node, std::span<uint32_t> words, MapFieldTable table, const std::string& context) {
    for (const MapFieldDesc& field : table) {
        // The mask is not shifted yet: it covers the width of the field counted from bit 0, and
        // the last line of the loop moves it into place.
        const uint32_t mask = MapFieldMask(field);
        const std::string fieldContext = context + " " + field.key;
        uint32_t value = 0;
        if (!Has(node, field.key)) {
            if (field.defaultValue == kMapFieldRequired) {
                ThrowModdingError(context, std::string("needs a ") + field.key);
            }
            // A default is the stored value, not the written one: no offset is taken off and
            // nothing is halved.
            value = static_cast<uint32_t>(field.defaultValue);
        } else {
            const YAML::Node entry = node[field.key];
            const uint32_t offset = static_cast<uint32_t>(field.offset);
            switch (field.kind) {
                case MapFieldKind::Bool:
                    try {
                        // The YAML library also takes words such as yes, no, on and off here.
                        value = entry.as<bool>() ? 1 : 0;
                    } catch (const YAML::Exception&) {
                        ThrowModdingError(fieldContext, "\"" + TextOf(entry) + "\" isn't true or false");
                    }
                    break;
                case MapFieldKind::Flags:
                    value = 0;
                    if (entry.IsSequence()) {
                        for (const YAML::Node& flag : entry) {
                            const std::string name = TextOf(flag);
                            const auto bit = std::find(std::begin(kMapFlagNames), std::end(kMapFlagNames), name);
                            if (bit == std::end(kMapFlagNames)) {
                                ThrowModdingError(fieldContext, name + " isn't Pause, Speed or Animation");
                            }
                            // The place of a name in kMapFlagNames is its bit: the name at index 2
                            // adds 4. A repeated name changes nothing.
                            value |= 1u << (bit - std::begin(kMapFlagNames));
                        }
                    }
                    break;
                case MapFieldKind::Double: {
                    const uint32_t bound = field.width >= 32 ? 0xFFFFFFFEu : 2 * mask;
                    const uint32_t n = ReadYamlUnsigned(entry, fieldContext, bound);
                    // Comes before the subtraction, which is unsigned and would wrap to a huge
                    // value.
                    if (n < offset) {
                        ThrowModdingError(fieldContext, fmt::format("{} is under {}", TextOf(entry), offset));
                    }
                    // The field stores half the number of degrees above the offset: with offset 0,
                    // 90 is stored as 45. An odd distance such as 91 is refused, since halving
                    // would silently drop a degree.
                    if ((n - offset) % 2 != 0) {
                        ThrowModdingError(fieldContext, "goes in steps of 2 degrees");
                    }
                    value = (n - offset) / 2;
                    break;
                }
                case MapFieldKind::Dec:
                case MapFieldKind::Hex: {
                    // The written number is the stored one plus the offset. A field 3 bits wide
                    // with offset 1 takes 1 to 8 and stores 0 to 7; a 0 passes this upper limit
                    // and is caught by the next test.
                    const uint32_t n = ReadYamlUnsigned(entry, fieldContext, offset + mask);
                    if (n < offset) {
                        ThrowModdingError(fieldContext, fmt::format("{} is under {}", TextOf(entry), offset));
                    }
                    value = n - offset;
                    break;
                }
            }
        }
        // Clears the field and then sets it, so neighbouring bits survive, among them those the
        // callers put in beforehand. With mask 3, shift 2 and value 1, 0xFF becomes 0xF3 and then
        // 0xF7. This runs for absent keys too, with their default.
        words[field.word] = (words[field.word] & ~(mask << field.shift)) | (value & mask) << field.shift;
    }
}

bool MapFromYaml(const std::string& text, MapData& map, std::string& error) {
    // Cleared at the start because MapReader appends to what it finds, and again on failure so
    // that the caller does not get half a map. On success error is left untouched.
    map = MapData {};
    try {
        const YAML::Node root = YAML::Load(text);
        if (!root.IsMap() || root.size() != 1) {
            ThrowModdingError("setup", "needs one top-level key, the asset's name");
        }
        // Only the value under the single key is read; the name itself is not compared with
        // anything here.
        MapReader(map).Read(root.begin()->second);
        return true;
    } catch (const std::exception& failure) {
        error = failure.what();
        map = MapData {};
        return false;
    }
}

} // namespace QZ64
