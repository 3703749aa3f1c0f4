// The model check: every offset, index and count of a model (from an archive or a mod)
// is tested before the game reads it, wherever a model enters the game, and a
// geometry walk never follows more nodes than its budget.
#include "core1/viewport.h"
#include "core2/actor/actors.h"
#include "core2/model/assetfetch.h"
#include "core2/model/modelrender.h"
#include "core2/world/propmodelcache.h"
#include "support/CachedAssets.h"
#include "support/LogCapture.h"
#include "support/ModelImage.h"
#include "yarro/Gfx.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace model_check_test {

namespace {

using qztest::Fields16;
using qztest::Fields32;
using qztest::ModelImage;

constexpr int32_t kLoadDL = 3;
constexpr int32_t kBranch = 6;
constexpr int32_t kLoadDL7 = 7;
constexpr int32_t kSkinning = 5;
constexpr int32_t kSelector = 12;
constexpr int32_t kVolumeCull = 15;
constexpr uint32_t kBones = 24;
constexpr uint32_t kVolumes = 32;
constexpr uint32_t kSkin = 40;
constexpr uint32_t kAnimTextures = 44;

bool Check(std::vector<uint8_t>& bytes) {
    return model_layout_check(bytes.data(), static_cast<int32_t>(bytes.size()));
}

// Two lists, three vertices, a LoadDL 1 and a branch to a LoadDL 0.
ModelImage Valid() {
    ModelImage image(100, 100, 2, { 0, 0, 0, 1, 0, 0, 0, 1, 0 });
    const uint32_t first = image.Node(kLoadDL, Fields16({ 1, 0 }));
    const uint32_t branch = image.Node(kBranch, Fields32({ 0 }));
    image.Link(first, branch);
    const uint32_t child = image.Node(kLoadDL, Fields16({ 0, 0 }));
    image.Put<int32_t>(branch, 8, static_cast<int32_t>(child - branch));
    image.Geometry(first);
    return image;
}

struct Fault {
    const char* name;
    std::function<void(ModelImage&)> apply;
};

void PrintTo(const Fault& fault, std::ostream* os) {
    *os << fault.name;
}

class ModelCheckFaults : public testing::TestWithParam<Fault> {};

TEST(ModelCheckTest, AWholeModelPasses) {
    ModelImage image = Valid();
    image.Block(kBones, Fields32({ 0x3F800000, 2, 0, 0, 0, 0x00FF0000, 0, 0, 0, 0x00000001 }));
    std::vector<uint8_t> volumes = { 1, 0 };
    volumes.resize(2 + 14, 0);
    image.Block(kVolumes, volumes);
    // One skinning group over vertices 0 and 2.
    image.Block(kSkin, Fields16({ 1, 0, 0, 0, 0, static_cast<int16_t>(0x0200), 0, 2 }));
    image.Block(kAnimTextures, std::vector<uint8_t>(32, 0));
    const uint32_t volume = image.Node(kVolumeCull, { 0, 0, 1, 1, 0, 0, 0, 0 });
    const uint32_t skin = image.Node(kSkinning, Fields16({ 0, 1, 0 }));
    image.Link(volume, skin);
    image.Geometry(volume);
    EXPECT_TRUE(Check(image.Bytes()));
    ModelImage plain = Valid();
    EXPECT_TRUE(Check(plain.Bytes()));
}

TEST_P(ModelCheckFaults, IsRefused) {
    ModelImage image = Valid();
    ASSERT_TRUE(Check(image.Bytes()));
    GetParam().apply(image);
    EXPECT_FALSE(Check(image.Bytes()));
}

// The geometry starts at the header's offset 4; its first node (LoadDL 1) and the
// branch follow it.
uint32_t FirstNode(ModelImage& image) {
    uint32_t at;
    std::memcpy(&at, image.Bytes().data() + 4, 4);
    return at;
}

INSTANTIATE_TEST_SUITE_P(
    Models, ModelCheckFaults,
    testing::Values(
        Fault { "a next offset far past the end",
                [](ModelImage& m) { m.Put<int32_t>(FirstNode(m), 4, 0x40000); } },
        Fault { "a next offset into the header",
                [](ModelImage& m) { m.Put<int32_t>(FirstNode(m), 4, 8 - static_cast<int32_t>(FirstNode(m))); } },
        Fault { "two nodes naming each other",
                [](ModelImage& m) {
                    const uint32_t first = FirstNode(m);
                    const uint32_t second = first + 16;
                    m.Put<int32_t>(second, 4, -16);
                } },
        Fault { "a child list leading back to its parent",
                [](ModelImage& m) { m.Put<int32_t>(FirstNode(m) + 16, 8, -16); } },
        Fault { "a display-list index past the lists",
                [](ModelImage& m) { m.Put<int16_t>(FirstNode(m), 8, 3); } },
        Fault { "a negative display-list index", [](ModelImage& m) { m.Put<int16_t>(FirstNode(m), 8, -1); } },
        Fault { "a list index of opcode 7 past the lists",
                [](ModelImage& m) {
                    m.Put<int32_t>(FirstNode(m), 0, kLoadDL7);
                    m.Put<int16_t>(FirstNode(m), 10, 9);
                } },
        Fault { "a selector child past the end",
                [](ModelImage& m) {
                    m.Put<int32_t>(FirstNode(m), 0, kSelector);
                    m.Put<int16_t>(FirstNode(m), 8, 400);
                } },
        Fault { "a display-list count past the end",
                [](ModelImage& m) {
                    uint32_t lists;
                    std::memcpy(&lists, m.Bytes().data() + 12, 4);
                    m.Put<uint32_t>(lists, 0, 0x10000000);
                } },
        Fault { "a display-list block without its end command",
                [](ModelImage& m) {
                    uint32_t lists;
                    std::memcpy(&lists, m.Bytes().data() + 12, 4);
                    m.Put<uint32_t>(lists, 8 + 16 * 2, 0);
                } },
        Fault { "a texture count past the end",
                [](ModelImage& m) { m.Put<int16_t>(48, 4, 30000); } },
        Fault { "a negative texture count", [](ModelImage& m) { m.Put<int16_t>(48, 4, -1); } },
        Fault { "a bone count past the end",
                [](ModelImage& m) { m.Block(kBones, Fields32({ 0x3F800000, 0x7FFF })); } },
        Fault { "more camera volumes than bytes", [](ModelImage& m) { m.Block(kVolumes, { 200, 0 }); } },
        Fault { "a volume id past the volumes",
                [](ModelImage& m) {
                    std::vector<uint8_t> volumes = { 1, 0 };
                    volumes.resize(16, 0);
                    m.Block(kVolumes, volumes);
                    const uint32_t node = m.Node(kVolumeCull, { 0, 0, 1, 1, 1, 0, 0, 0 });
                    m.Geometry(node);
                } },
        Fault { "a skinning vertex past the vertices",
                [](ModelImage& m) { m.Block(kSkin, Fields16({ 1, 0, 0, 0, 0, static_cast<int16_t>(0x0100), 3 })); } },
        Fault { "skinning groups past the end",
                [](ModelImage& m) { m.Block(kSkin, Fields16({ 50, 0, 0, 0, 0, static_cast<int16_t>(0x0100), 0 })); } },
        Fault { "a skinning node's list without its end",
                [](ModelImage& m) {
                    std::vector<uint8_t> fields;
                    for (int i = 0; i < 4; i++) {
                        fields.push_back(1);
                        fields.push_back(0);
                    }
                    const uint32_t node = m.Node(kSkinning, fields);
                    m.Geometry(node);
                } },
        Fault { "a texture animation cut short",
                [](ModelImage& m) { m.Block(kAnimTextures, std::vector<uint8_t>(8, 0)); } },
        Fault { "lists nested past the depth limit", [](ModelImage& m) {
                   uint32_t previous = 0;
                   for (int32_t i = 0; i <= MODEL_GEO_DEPTH_LIMIT + 1; i++) {
                       const uint32_t node = m.Node(kBranch, Fields32({ 0 }));
                       if (previous == 0) {
                           m.Geometry(node);
                       } else {
                           m.Put<int32_t>(previous, 8, static_cast<int32_t>(node - previous));
                       }
                       previous = node;
                   }
               } }),
    [](const testing::TestParamInfo<Fault>& info) {
        std::string name;
        for (const char* c = info.param.name; *c != '\0'; c++) {
            if (std::isalnum(static_cast<unsigned char>(*c))) {
                name += *c;
            }
        }
        return name;
    });

// A model whose nodes loop would hang the frame: a walk stops after its node budget.
TEST(ModelCheckTest, ALoopingGeometryWalkEndsAfterTheNodeBudget) {
    constexpr int32_t kNoOperation = 4;
    ModelImage image(100, 100, 1, { 0, 0, 0 });
    const uint32_t first = image.Node(kNoOperation, Fields16({ 0, 0 }));
    const uint32_t second = image.Node(kNoOperation, Fields16({ 0, 0 }));
    image.Link(first, second);
    image.Link(second, first);
    image.Geometry(first);
    ASSERT_FALSE(Check(image.Bytes()));
    Gfx commands[4] = {};
    Mtx matrices[4] = {};
    Gfx* gfx = commands;
    Mtx* mtx = matrices;
    model_render_init();
    model_geo_run(&gfx, &mtx, image.Bytes().data() + first);
    EXPECT_EQ(gfx, commands);
    model_render_free();
}

// model_draw draws only the models that passed the check on their way in: bytes
// handed to it by any other way, sound or not, draw nothing and are reported once.
TEST(ModelCheckTest, ModelDrawTakesOnlyCheckedModels) {
    ModelImage valid = Valid();
    ModelImage looping = Valid();
    looping.Put<int32_t>(FirstNode(looping) + 16, 8, -16);
    viewport_init();
    model_render_init();
    Gfx commands[64] = {};
    Mtx matrices[8] = {};
    const Vec3f at = { 0.0f, 0.0f, -100.0f };
    const auto draw = [&](void* model) {
        Gfx* gfx = commands;
        Mtx* mtx = matrices;
        model_draw_frustum_test_set(false);
        return model_draw(&gfx, &mtx, &at, nullptr, 1.0f, nullptr, model) != nullptr;
    };
    qztest::LogCapture log;
    for (ModelImage* raw : { &valid, &looping }) {
        EXPECT_FALSE(draw(raw->Bytes().data()));
        EXPECT_FALSE(draw(raw->Bytes().data()));
    }
    EXPECT_EQ(log.CountContaining(spdlog::level::warn, "did not pass the model check"), 2u);

    constexpr uint32_t kAsset = 901;
    EXPECT_EQ(qztest::CacheModel(kAsset, looping.Bytes()), nullptr);
    EXPECT_EQ(qztest::CacheModel(kAsset + 1, looping.Bytes()), nullptr);
    void* refused = asset_fetch(kAsset);
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(asset_fetch_model(kAsset), nullptr);
    EXPECT_FALSE(draw(refused));
    EXPECT_EQ(log.CountContaining(spdlog::level::warn, "Model asset 901 is refused"), 1u);

    void* checked = qztest::CacheModel(kAsset + 2, valid.Bytes());
    ASSERT_NE(checked, nullptr);
    EXPECT_TRUE(draw(checked));
    model_render_free();
    qztest::ClearCachedAssets();
}

// The models that come by asset id, as props and as actors' models pass the check
// on the way in: a refused model is drawn by none of them.
TEST(ModelCheckTest, EveryWayInRefusesABrokenModel) {
    ModelImage broken = Valid();
    broken.Put<int32_t>(FirstNode(broken), 4, 0x40000);
    ModelImage valid = Valid();
    constexpr int32_t kPropIndex = 5;
    qztest::CacheAsset(PROPMODEL_ASSET_BASE + kPropIndex, broken.Bytes(), true);
    qztest::CacheAsset(PROPMODEL_ASSET_BASE + kPropIndex + 1, valid.Bytes(), true);
    EXPECT_EQ(asset_fetch_model(PROPMODEL_ASSET_BASE + kPropIndex), nullptr);
    EXPECT_NE(asset_fetch_model(PROPMODEL_ASSET_BASE + kPropIndex + 1), nullptr);
    propmodel_cache_init();
    EXPECT_EQ(propmodel_get(kPropIndex), nullptr);
    EXPECT_NE(propmodel_get(kPropIndex + 1), nullptr);
    propmodel_cache_free();

    viewport_init();
    model_render_init();
    Gfx commands[64] = {};
    Mtx matrices[4] = {};
    Gfx* gfx = commands;
    Mtx* mtx = matrices;
    const Vec3f at = { 0.0f, 0.0f, -100.0f };
    model_draw_frustum_test_set(false);
    model_draw_by_id_set(PROPMODEL_ASSET_BASE + kPropIndex, 100.0f, 100.0f);
    EXPECT_EQ(model_draw(&gfx, &mtx, &at, nullptr, 1.0f, nullptr, nullptr), nullptr);
    model_draw_frustum_test_set(false);
    model_draw_by_id_set(PROPMODEL_ASSET_BASE + kPropIndex + 1, 100.0f, 100.0f);
    EXPECT_NE(model_draw(&gfx, &mtx, &at, nullptr, 1.0f, nullptr, nullptr), nullptr);
    model_render_free();
    qztest::ClearCachedAssets();
}

} // namespace

}  // namespace model_check_test
