// A display list extracted from a ROM by the extractor, loaded from the archive it
// wrote through the resource manager, and run: its matrix, vertex arrays and
// sub-list are found by their path hashes.
#include "InterpreterFixture.h"
#include "corran/resource/ResourceManager.h"
#include "support/ContextFixture.h"
#include "support/GraphicsResources.h"
#include "support/GraphicsRom.h"
#include "support/LogCapture.h"
#include "yarro/resource/type/DisplayList.h"

#include <gmock/gmock.h>

namespace qztest {
namespace extracted_list_test {

namespace {

using testing::ElementsAre;

constexpr uint32_t kEnd = 0xDF000000;
constexpr uint32_t kProbe = 0x21000000;

class ExtractedListTest : public InterpreterTest {
  protected:
    ExtractedListTest() {
        // Load the matrix below as the modelview, then two vertices into slots 0 and 1,
        // the second array vertex again into slot 2, and call the sub-list.
        rom.Words(0, { kProbe, 10, 0xDA380003, 0x06000500, 0x01002004, 0x06000100, 0x01001006, 0x06000110,
                       0xDE000000, 0x06001000, kProbe, 12, kEnd, 0 });
        rom.Words(0x1000, { kProbe, 11, kEnd, 0 });
        // Two vertices at x 3 and 5, then a 24-byte pad.
        rom.Words(0x100, { 0x00030000, 0, 0, 0, 0x00050000, 0, 0, 0 });
        // The identity moved by 2 along x, in fixed point.
        rom.Words(0x500, { 0x00010000, 0, 0x00000001, 0, 0, 0x00010000, 0x00020000, 0x00000001 });
    }

    std::shared_ptr<Yarro::DisplayList> Extract(const YAML::Node& config) {
        rom.WriteSource("verts: {type: VTX, offset: 0x06000100, count: 2}\n"
                        "shift: {type: MTX, offset: 0x06000500}\n"
                        "list: {type: GFX, offset: 0x06000000}\n",
                        "Y3DEX2", config);
        rom.Run();
        mContext.Get()->InitResourceManager({ "out/test.v2k" }, {}, 1, true);
        const auto manager = mContext.Get()->GetResourceManager();
        RegisterGraphicsFactories(*manager->GetResourceLoader());
        Open();
        return std::dynamic_pointer_cast<Yarro::DisplayList>(manager->LoadResource("dl/list"));
    }

    void Draw(Yarro::DisplayList& list) {
        Mtx identity {};
        identity.m[0] = identity.m[5] = identity.m[10] = identity.m[15] = 1.0f;
        interpreter->GfxSpMatrix(0x04 | 0x02, &identity);
        interpreter->GfxSpMatrix(0x02, &identity);
        Yarro::gfx_set_ucode(Yarro::UCODE_Y3DEX2);
        interpreter->StartFrame();
        interpreter->Run(list.GetPointer(), nullptr);
    }

    ContextScope mContext;
    GraphicsRom rom;
};

TEST_F(ExtractedListTest, RunsWithItsMatrixVerticesAndSubList) {
    YAML::Node config;
    config["ygx_floats"] = true;
    const auto list = Extract(config);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->Microcode, 4u);

    Draw(*list);
    EXPECT_THAT(Probes(), ElementsAre(10, 11, 12));
    EXPECT_FLOAT_EQ(interpreter->Qsp.Modelview[0].m[12], 2.0f);
    EXPECT_FLOAT_EQ(interpreter->Qsp.Vertices[0].x, 5.0f);
    EXPECT_FLOAT_EQ(interpreter->Qsp.Vertices[1].x, 7.0f);
    // The third load starts 16 bytes into the same array.
    EXPECT_FLOAT_EQ(interpreter->Qsp.Vertices[2].x, 7.0f);
}

} // namespace

}  // namespace extracted_list_test
} // namespace qztest
