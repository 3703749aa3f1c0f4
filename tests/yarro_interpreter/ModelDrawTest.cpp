// A model written by the extractor's model writer, read back by the port's model
// reader and drawn: the model image's display list loads the "_VTX" vertices through
// segment 1 and calls into itself through segment 3.
#include "InterpreterFixture.h"
#include "corran/resource/ResourceManager.h"
#include "corran/resource/type/Blob.h"
#include "factories/qz64/ModelData.h"
#include "factories/qz64/ModelFactory.h"
#include "port/Engine.h"
#include "support/ContextFixture.h"
#include "support/GraphicsResources.h"
#include "support/LogCapture.h"
#include "support/ZipFixture.h"

#include <cstring>
#include <sstream>

namespace qztest {
namespace model_draw_test {

namespace {

constexpr const char* kPath = "assets/models/ASSET_2_MODEL";
// Byte positions of two fields in the loaded image. Each field holds the offset of a block, and
// the block's own header, 8 bytes for the list and 24 for the vertices, has to be skipped to reach
// the first command or vertex.
constexpr uint32_t kModelDisplayListAt = 12;
constexpr uint32_t kModelVerticesAt = 16;
constexpr uint32_t kVertexHeaderSize = 24;
constexpr uint32_t kListHeaderSize = 8;

// Console commands: three vertices through segment 1, a call to the command at byte 24
// of segment 3 (a triangle and an end), and an end.
QZ64::ModelData TriangleModel() {
    // Two words make one 8-byte console command, so the ten words are five commands and
    // commandCount must agree. Byte 24 is the fourth command, the triangle, which lies behind the
    // first end and is reached through the call alone.
    QZ64::ModelData model(0, 1, 3);
    model.hasVertices = true;
    model.vertexHeader[10] = 3;
    model.hasDisplayList = true;
    model.commandWords = { 0x04000C2F, 0x01000000, 0x06000000,    0x03000018, 0xB8000000,
                           0,          0xBF000000, Tri7(0, 1, 2), 0xB8000000, 0 };
    model.commandCount = 5;
    return model;
}

std::string ModelEntry(const QZ64::ModelData& model) {
    QZ64::ModelBinaryExporter exporter;
    std::ostringstream out;
    std::string name = "model";
    YAML::Node node;
    exporter.Export(out, std::make_shared<QZ64::ModelData>(model), name, node, nullptr);
    return out.str();
}

class ModelDrawTest : public InterpreterTest {
  protected:
    // The archive is written before the resource manager opens it, and the factories are
    // registered before the load that needs them. The result is null when the load fails or yields
    // something other than a Blob, which the test checks before it touches the image.
    std::shared_ptr<Corran::Blob> LoadModel() {
        WriteZip("models.v2k",
                 { { kPath, ModelEntry(TriangleModel()) },
                   { std::string(kPath) + "_VTX", VertexEntry({ { 0, 0, 0, 0, 0, 0, 255, 255, 255, 255 },
                                                                { 1, 0, 0, 0, 0, 0, 255, 255, 255, 255 },
                                                                { 0, 1, 0, 0, 0, 0, 255, 255, 255, 255 } }) } });
        mContext.Get()->InitResourceManager({ "models.v2k" }, {}, 100000, true);
        GameEngine::RegisterResourceFactories(mContext.Get()->GetResourceManager()->GetResourceLoader());
        return std::dynamic_pointer_cast<Corran::Blob>(mContext.Get()->GetResourceManager()->LoadResource(kPath));
    }

    static uint32_t U32(const Corran::Blob& blob, size_t offset) {
        // Copied rather than read through a cast pointer, so the offset needs no alignment.
        uint32_t value = 0;
        std::memcpy(&value, blob.Data.data() + offset, sizeof(value));
        return value;
    }

    ContextScope mContext;
    LogCapture log;
};

TEST_F(ModelDrawTest, TheReadModelDrawsItsTriangleThroughItsSegments) {
    const auto model = LoadModel();
    ASSERT_NE(model, nullptr) << log.Text();
    uint8_t* image = model->Data.data();
    Gfx* commands = reinterpret_cast<Gfx*>(image + U32(*model, kModelDisplayListAt) + kListHeaderSize);

    Open();
    const Mtx identity = IdentityMatrix();
    interpreter->GfxSpMatrix(0x04 | 0x02, &identity);
    interpreter->GfxSpMatrix(0x02, &identity);
    Yarro::gfx_set_ucode(Yarro::UCODE_Y3DEX);
    interpreter->StartFrame();
    // RunFrame leaves no room for this step: the segments are set between StartFrame and Run. They
    // point into the model's own bytes, so the model must outlive the run.
    interpreter->Segments[1] = Pointer(image + U32(*model, kModelVerticesAt) + kVertexHeaderSize);
    interpreter->Segments[3] = Pointer(commands);
    interpreter->Run(commands, nullptr);
    interpreter->Flush();

    EXPECT_FLOAT_EQ(interpreter->Qsp.Vertices[0].x, 0.0f);
    EXPECT_FLOAT_EQ(interpreter->Qsp.Vertices[1].x, 1.0f);
    EXPECT_FLOAT_EQ(interpreter->Qsp.Vertices[2].y, 1.0f);
    // Summed over the draws, so the check doesn't depend on how the triangles are batched.
    size_t triangles = 0;
    for (const RecordedDraw& draw : gfx.api.draws) {
        triangles += draw.NumTris;
    }
    EXPECT_EQ(triangles, 1u) << log.Text();
}

} // namespace

}  // namespace model_draw_test
} // namespace qztest
