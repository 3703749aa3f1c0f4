/*
 * Turns a parsed ModelData into C text: one exporter writes the definitions, the other the
 * matching extern declarations. Both build their names from the AssetSymbol result plus a fixed
 * suffix, and both test the model with the same conditions, so a block added to one or left out of
 * it has to be changed in the other too. A section without content gets neither a definition nor a
 * declaration. The model itself is only read.
 */
#include "factories/ExportText.h"
#include "factories/qz64/ModelData.h"
#include "factories/qz64/ModelFactory.h"
#include "utils/YamlValues.h"

#include <fmt/format.h>

namespace QZ64 {

namespace {

// Shared by both exporters, so the animation header and the bone array are defined and declared
// under one condition. A model flagged as having bones but holding an empty list counts as having
// none.
bool WritesBones(const ModelData& model) {
    return model.hasBones && !model.bones.empty();
}

// One initialised C structure: its opening line, indented lines and closing line.
void SourceBlock(std::ostream& write, const std::string& opening, const std::vector<std::string>& lines) {
    write << opening << " = {\n";
    // The entries go out as they are: callers put the comma after an entry themselves, and the
    // closing brace is right whether or not the last entry has one.
    for (const std::string& line : lines) {
        write << "    " << line << "\n";
    }
    write << "};\n\n";
}

// A float as the stream writes it by default (six significant digits, shortest form).
std::string FloatText(float value) {
    // A new stream for each call keeps format flags set on the output stream from changing the
    // text. 1234567 comes out as 1.23457e+06.
    std::ostringstream text;
    text << value;
    return text.str();
}

// Values are joined as decimal numbers, so 1, 2 and 300 give "1, 2, 300"; an empty list gives an
// empty string.
std::string JoinValues(const std::vector<uint16_t>& values) {
    return fmt::format("{}", fmt::join(values, ", "));
}

} // namespace

// Returns the node's offset, where the header exporter returns none. The cast has no type check,
// so data must be the ModelData of this asset.
ExportResult ModelCodeExporter::Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                                       YAML::Node& node, std::string*) {
    const ModelData& model = *std::static_pointer_cast<ModelData>(data);
    const std::string s = AssetSymbol(node, entryName);

    SourceBlock(write, "QZModelHeader " + s + "_Header",
          { fmt::format("/* geoType */ {},", model.geoType), fmt::format("/* triCount */ {},", model.triCount),
            fmt::format("/* vertCount */ {}", model.vertCount) });

    if (WritesBones(model)) {
        SourceBlock(write, "QZAnimHeader " + s + "_AnimHeader",
              { "/* scalingFactor */ " + FloatText(model.scalingFactor) + "f,",
                fmt::format("/* boneCount */ {}", model.bones.size()) });
        std::vector<std::string> bones;
        for (const QZBone& bone : model.bones) {
            // The opening brace sits in a plain string and is written once, while the closing one
            // passes through fmt::format and has to be doubled there.
            bones.push_back("{ " + FloatText(bone.x) + "f, " + FloatText(bone.y) + "f, " + FloatText(bone.z) + "f, " +
                            fmt::format("{}, {} }},", bone.first, bone.second));
        }
        SourceBlock(write, "QZBone " + s + "_Bones[]", bones);
    }

    if (model.hasCollision) {
        const ModelCollision& c = model.collision;
        // The two counts are taken from the lists themselves, so they agree with the arrays that
        // follow. An empty list leaves a count of 0 here and no array.
        SourceBlock(write, "QZCollisionHeader " + s + "_CollisionHeader",
              { fmt::format("/* minIndex */ {{ {}, {}, {} }},", c.minIndex[0], c.minIndex[1], c.minIndex[2]),
                fmt::format("/* maxIndex */ {{ {}, {}, {} }},", c.maxIndex[0], c.maxIndex[1], c.maxIndex[2]),
                fmt::format("/* yStride */ {},", c.yStride), fmt::format("/* zStride */ {},", c.zStride),
                fmt::format("/* geoCubeScale */ {},", c.geoCubeScale),
                fmt::format("/* geoCubeCount */ {},", c.geoCubes.size()),
                fmt::format("/* triCount */ {}", c.triangles.size()) });
        if (!c.geoCubes.empty()) {
            std::vector<std::string> cubes;
            for (const QZGeoCube& cube : c.geoCubes) {
                cubes.push_back(fmt::format("{{ {}, {} }},", cube.first, cube.second));
            }
            SourceBlock(write, "QZGeoCube " + s + "_GeoCubes[]", cubes);
        }
        if (!c.triangles.empty()) {
            std::vector<std::string> triangles;
            for (const QZCollisionTri& t : c.triangles) {
                // Only the flags are in hexadecimal: group 1, 2, 3 with value 4 and flags 16 reads
                // { { 1, 2, 3 }, 4, 0x10 }.
                triangles.push_back(fmt::format("{{ {{ {}, {}, {} }}, {}, 0x{:x} }},", t.group[0], t.group[1],
                                                t.group[2], t.value, t.flags));
            }
            SourceBlock(write, "QZCollisionTri " + s + "_CollisionTris[]", triangles);
        }
    }

    if (!model.meshes.empty()) {
        std::vector<std::string> meshes;
        for (const QZEffect& mesh : model.meshes) {
            // The number of values stands before the values: id 7 with the values 10 and 11 reads
            // { 7, 2, { 10, 11 } }.
            meshes.push_back(
                fmt::format("{{ {}, {}, {{ {} }} }},", mesh.meshId, mesh.values.size(), JoinValues(mesh.values)));
        }
        SourceBlock(write, "QZEffect " + s + "_Effects[]", meshes);
    }

    if (!model.animTextures.empty()) {
        std::vector<std::string> entries;
        for (const QZAnimTexture& entry : model.animTextures) {
            entries.push_back(
                fmt::format("{{ {}, {}, {}f }},", entry.frameSize, entry.frameCount, FloatText(entry.speed)));
        }
        SourceBlock(write, "QZAnimTexture " + s + "_AnimTextures[]", entries);
    }
    return static_cast<size_t>(GetRequiredYamlValue<uint32_t>(node, "offset"));
}

ExportResult ModelHeaderExporter::Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                                         YAML::Node& node, std::string* replacement) {
    const ModelData& model = *std::static_pointer_cast<ModelData>(data);
    const std::string s = AssetSymbol(node, entryName);
    // A true result ends the export here, so none of the externs below are written for such an
    // entry.
    if (DeclareArchiveEntry(write, s, entryName, replacement)) {
        return std::nullopt;
    }
    write << "extern QZModelHeader " << s << "_Header;\n";
    if (WritesBones(model)) {
        write << "extern QZAnimHeader " << s << "_AnimHeader;\n";
        write << "extern QZBone " << s << "_Bones[];\n";
    }
    // The array tests sit inside the collision test, as in the code exporter: lists held by a
    // model whose hasCollision is false are declared nowhere.
    if (model.hasCollision) {
        write << "extern QZCollisionHeader " << s << "_CollisionHeader;\n";
        if (!model.collision.geoCubes.empty()) {
            write << "extern QZGeoCube " << s << "_GeoCubes[];\n";
        }
        if (!model.collision.triangles.empty()) {
            write << "extern QZCollisionTri " << s << "_CollisionTris[];\n";
        }
    }
    if (!model.meshes.empty()) {
        write << "extern QZEffect " << s << "_Effects[];\n";
    }
    if (!model.animTextures.empty()) {
        write << "extern QZAnimTexture " << s << "_AnimTextures[];\n";
    }
    return std::nullopt;
}

} // namespace QZ64
