// A model's C data and declarations.
#include "Companion.h"
#include "factories/qz64/ModelData.h"
#include "factories/qz64/ModelFactory.h"
#include "support/SyntheticRom.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sstream>

namespace model_source_test {

namespace {

// Compares the C text written for a model, both definitions and declarations, with complete
// expected strings. While a test runs, the fixture's driver is published through the static
// Companion instance. Tests fill in the shared model first, then call Export, which runs the
// exporter registered for the requested mode and returns its text. A derived fixture passes
// another archive type to the driver, which changes the form of the header declaration.
class ModelSource : public testing::Test {
  protected:
    // The driver is built from rom, so rom has to stay declared above it: members are constructed
    // in declaration order, whatever this list says.
    explicit ModelSource(QZ64::ArchiveType archive = QZ64::ArchiveType::None)
        : driver(rom.Image(), archive, false, false, "src", "out") {
        QZ64::Companion::Instance = &driver;
    }
    // A destructor body runs before the members are destroyed, so the static pointer is cleared
    // while driver still exists.
    ~ModelSource() override { QZ64::Companion::Instance = nullptr; }

    std::string Export(QZ64::ExportType mode, QZ64::ExportResult* result = nullptr) {
        std::ostringstream out;
        YAML::Node node = YAML::Load("{offset: 0x40, symbol: mdl}");
        // This name appears in no expected string. The C symbols start with the node's "mdl", and
        // the archive string uses the path below.
        std::string name = "entry";
        std::string path = "models/mdl";
        const auto exported = factory.GetExporter().at(mode)->Export(out, model, name, node, &path);
        if (result != nullptr) {
            *result = exported;
        }
        return out.str();
    }

    qztest::TempDir dir;
    qztest::SyntheticRom rom;
    QZ64::Companion driver;
    QZ64::ModelFactory factory;
    std::shared_ptr<QZ64::ModelData> model = std::make_shared<QZ64::ModelData>(1, 2, 3);
};

class ArchiveModelSource : public ModelSource {
  protected:
    ArchiveModelSource() : ModelSource(QZ64::ArchiveType::V2K) {}
};

TEST_F(ModelSource, AHeaderOnlyModelIsOneBlockAndOneDeclaration) {
    QZ64::ExportResult end;
    EXPECT_EQ(Export(QZ64::ExportType::Code, &end),
              "QZModelHeader mdl_Header = {\n    /* geoType */ 1,\n    /* triCount */ 2,\n    /* vertCount */ 3\n};\n\n");
    // The reported end equals the node's offset of 0x40, so the three header values add nothing to
    // it.
    EXPECT_EQ(std::get<size_t>(*end), 0x40u);
    EXPECT_EQ(Export(QZ64::ExportType::Header), "extern QZModelHeader mdl_Header;\n");
}

TEST_F(ModelSource, EveryTableIsWrittenInItsOrder) {
    model->hasBones = true;
    model->scalingFactor = 0.25f;
    model->bones = { { 1.5f, -2.0f, 3.0f, 7, 8 } };
    model->hasCollision = true;
    // The two counts in the collision header come from the vector sizes, here one cube and one
    // triangle, not from values set in the model.
    model->collision = { { -1, -2, -3 }, { 4, 5, 6 }, 2, 3, 100, { { 1, 2 } }, { { { 1, 2, 3 }, 9, 0x2A0 } } };
    // The second number of each row is the length of the inner list, and a mesh with an empty list
    // still gets its row, with count 0.
    model->meshes = { { 5, { 10, 11 } }, { 6, {} } };
    model->animTextures = { { 32, 2, 0.5f }, { 0, 0, 0.0f }, { 0, 0, 0.0f }, { 0, 0, 0.0f } };
    EXPECT_EQ(Export(QZ64::ExportType::Code),
              "QZModelHeader mdl_Header = {\n    /* geoType */ 1,\n    /* triCount */ 2,\n    /* vertCount */ 3\n};\n\n"
              "QZAnimHeader mdl_AnimHeader = {\n    /* scalingFactor */ 0.25f,\n    /* boneCount */ 1\n};\n\n"
              "QZBone mdl_Bones[] = {\n    { 1.5f, -2f, 3f, 7, 8 },\n};\n\n"
              "QZCollisionHeader mdl_CollisionHeader = {\n    /* minIndex */ { -1, -2, -3 },\n"
              "    /* maxIndex */ { 4, 5, 6 },\n    /* yStride */ 2,\n    /* zStride */ 3,\n"
              "    /* geoCubeScale */ 100,\n    /* geoCubeCount */ 1,\n    /* triCount */ 1\n};\n\n"
              "QZGeoCube mdl_GeoCubes[] = {\n    { 1, 2 },\n};\n\n"
              "QZCollisionTri mdl_CollisionTris[] = {\n    { { 1, 2, 3 }, 9, 0x2a0 },\n};\n\n"
              "QZEffect mdl_Effects[] = {\n    { 5, 2, { 10, 11 } },\n    { 6, 0, {  } },\n};\n\n"
              "QZAnimTexture mdl_AnimTextures[] = {\n    { 32, 2, 0.5f },\n    { 0, 0, 0f },\n    { 0, 0, 0f },\n"
              "    { 0, 0, 0f },\n};\n\n");
    EXPECT_EQ(Export(QZ64::ExportType::Header),
              "extern QZModelHeader mdl_Header;\nextern QZAnimHeader mdl_AnimHeader;\nextern QZBone mdl_Bones[];\n"
              "extern QZCollisionHeader mdl_CollisionHeader;\nextern QZGeoCube mdl_GeoCubes[];\n"
              "extern QZCollisionTri mdl_CollisionTris[];\nextern QZEffect mdl_Effects[];\n"
              "extern QZAnimTexture mdl_AnimTextures[];\n");
}

TEST_F(ModelSource, EmptyTablesAreLeftOut) {
    // The flag alone is not enough: with no bones in the vector, both the bone table and the
    // animation header are dropped.
    model->hasBones = true;
    model->hasCollision = true;
    model->collision.geoCubes = { { 1, 2 } };
    const std::string code = Export(QZ64::ExportType::Code);
    EXPECT_EQ(code.find("QZAnimHeader"), std::string::npos);
    EXPECT_EQ(code.find("QZBone"), std::string::npos);
    // The model header's own triCount is 2, so a count of 0 directly before the cube table can
    // only be the collision header's.
    EXPECT_NE(code.find("    /* triCount */ 0\n};\n\nQZGeoCube"), std::string::npos) << code;
    EXPECT_EQ(code.find("QZCollisionTri"), std::string::npos);
    EXPECT_EQ(Export(QZ64::ExportType::Header),
              "extern QZModelHeader mdl_Header;\nextern QZCollisionHeader mdl_CollisionHeader;\n"
              "extern QZGeoCube mdl_GeoCubes[];\n");
}

TEST_F(ArchiveModelSource, TheDeclarationNamesTheArchivePath) {
    model->hasBones = true;
    // Bones would add two extern lines without an archive; here a single path string stands for
    // the whole model.
    model->bones = { { 1, 2, 3, 4, 5 } };
    EXPECT_EQ(Export(QZ64::ExportType::Header), "static const ALIGN_ASSET(2) char mdl[] = \"__VRK__models/mdl\";\n\n");
}

} // namespace

}  // namespace model_source_test
