// Player colours through the game's model draw: the draw event's listener hands the
// renderer a recoloured copy of a player model, which the renderer's segments then
// point at, and the copies are kept, rebuilt and forgotten per owner and colours; a
// copy dropped stays whole until the frames already sent have been shown.
#include "PlayerModelBytes.h"

#include "support/AssetTable.h"
#include "support/CachedAssets.h"
#include "support/ModelImage.h"
#include "support/NullPortHooks.h"
#include "support/ZipFixture.h"

#include "core1/viewport.h"
#include "core2/actor/actors.h"
#include "core2/anim/bonepose.h"
#include "core2/model/modelrender.h"
#include "core2/state/frametime.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "corran/resource/ResourceManager.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Cosmetics/PlayerColors.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "port/Enhancements/PortFeature.h"
#include "port/Engine.h"
#include "port/ResourceHelpersState.h"
#include "port/RetiredTextures.h"
#include "yarro/Gfx.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <vector>

namespace player_color_draw_test {

namespace {

using namespace qztest::playermodel;
using qztest::PlayerModelBytes;

// Draws a small player model through the game's model_draw and reads the resulting display list to
// see which vertices, textures and lists the renderer would use. Colours reach the draw in two
// ways: Redraw sends the draw event, which applies the settings, while other tests call
// PlayerColors_RecolorTexture for an owner of their choice and then DrawWithoutEvent. Either must
// come before the draw it is meant for. The copies, and those dropped but still waiting to be
// shown, are kept outside the fixture, which is why it clears both between tests.
constexpr uint8_t kMoveWord = 0xBC;

// Palette entries are 16 bits, high byte first, so the bytes 0x12 0x34 read as 0x1234 on any host.
// Textures lie kTextureSlot bytes apart, with the palette at the start of each.
uint16_t PaletteEntry(const uint8_t* textureData, int32_t texture, int32_t slot) {
    const uint8_t* at = textureData + texture * kTextureSlot + 2 * slot;
    return static_cast<uint16_t>(at[0] << 8 | at[1]);
}

class PlayerColorDrawTest : public qztest::NullPortHooksTest {
  protected:
    void SetUp() override {
        NullPortHooksTest::SetUp();
        viewport_init();
        // Puts the camera at the origin without rotation, so that a model at z = -500 is in view.
        // The frustum is worked out from position and rotation and so is updated after them.
        viewport_position_set_xyz(0.0f, 0.0f, 0.0f);
        viewport_rotation_set_xyz(0.0f, 0.0f, 0.0f);
        viewport_update_frustum();
        model_render_init();
        model_draw_selectors_clear();
        anim_pose_cache_reset();
        CosmeticsEditor_ResetTextureCache();
        PortFeature_RunStartup();
    }
    void TearDown() override {
        // The order matters: the reset moves the copies to the waiting list, and presenting the
        // highest possible task number then releases everything on it. The other way round, the
        // copies would still be waiting when the next test counts them.
        CosmeticsEditor_ResetTextureCache();
        RetiredTextures_TaskPresented(std::numeric_limits<uint64_t>::max());
        model_render_free();
        anim_texture_table_free();
        frametime_reset();
        qztest::ClearCachedAssets();
        NullPortHooksTest::TearDown();
    }

    // The colour is stored even for a part that is off, so a test can show that the switch decides
    // and not the colour.
    void SetPart(const char* key, bool on, ColorRGBA colour) {
        CVarSetColor((std::string(key) + ".Value").c_str(), colour);
        CVarSetInteger((std::string(key) + ".Enabled").c_str(), on ? 1 : 0);
    }

    // Draws the model as the player's draw does: the draw event, then the draw. Keeps
    // the segment bases the draw set and the commands of the lists it called.
    void Draw(const std::vector<uint8_t>& bytes) {
        // The model check can refuse the bytes and return null. The ASSERT then ends Draw but not
        // the test that called it.
        mModel = static_cast<uint8_t*>(qztest::CacheModel(kPlayerModel, bytes));
        ASSERT_NE(mModel, nullptr) << "the model check refused the test's model";
        Redraw();
    }

    // The same model drawn again with its draw event.
    void Redraw() {
        ModelDrawArgs args = { false, static_cast<int32_t>(kPlayerModel), mModel };
        EventSystemCallEvent(PortEventIds::OnModelDraw, &args, __FILE__, __LINE__, "test");
        DrawWithoutEvent();
    }

    // Draws with whatever colours were last applied. Tests that act for an owner other than the
    // local player use this directly, because the event would apply the local settings over
    // theirs.
    void DrawWithoutEvent() {
        Gfx* gfx = mGfxBuffer;
        Mtx* mtx = mMtxBuffer;
        const Vec3f position = { 0.0f, 0.0f, -500.0f };
        ASSERT_NE(model_draw(&gfx, &mtx, &position, nullptr, 1.0f, nullptr, mModel), nullptr);
        mSegments.clear();
        mCalled.clear();
        mCalledAt.clear();
        // model_draw moves gfx past the last command it wrote, so the walk covers this draw and
        // nothing left in the buffer from an earlier one.
        for (const Gfx* g = mGfxBuffer; g < gfx; g++) {
            const auto op = static_cast<uint8_t>(g->w0 >> 24);
            if (op == kMoveWord && (g->w0 & 0xFF) == 0x06) {
                // The low byte 0x06 marks a segment base, and the middle 16 bits hold the segment
                // number times 4: 0xBC000806 gives 8 >> 2 = 2. Segment 1 holds the vertices and 2
                // the textures.
                mSegments[static_cast<int32_t>(((g->w0 >> 8) & 0xFFFF) >> 2)] = reinterpret_cast<uint8_t*>(g->w1);
            } else if (op == 0x06 && g->w1 != 0 && reinterpret_cast<const Gfx*>(g->w1)->w0 == 0xFD100000) {
                // The model's own lists: each one texture-image command.
                mCalled.push_back(*reinterpret_cast<const Gfx*>(g->w1));
                // The command is kept by value for checks on this draw, and its address as well,
                // so that a test can look later whether the list itself has changed.
                mCalledAt.push_back(reinterpret_cast<const Gfx*>(g->w1));
            }
        }
    }

    // The pixel data follows an 8 byte header and 16 bytes for each texture.
    uint8_t* OwnTextureData() const {
        return static_cast<uint8_t*>(model_texture_block_get(mModel)) + 8 + 16 * kTextures;
    }
    uint8_t* OwnVertices() const { return static_cast<uint8_t*>(model_vertex_block_get(mModel)) + 24; }
    // Reads through the segment the draw set, so it gives the copy's colour when there is one and
    // the model's own otherwise. Vertices are 24 bytes with the colour at byte 18: vertex 2 has it
    // at 2 * 24 + 18 = 66.
    const uint8_t* VertexColour(int32_t i) const { return mSegments.at(1) + 24 * i + 18; }

    Gfx mGfxBuffer[256] = {};
    Mtx mMtxBuffer[32] = {};
    uint8_t* mModel = nullptr;
    std::map<int32_t, uint8_t*> mSegments;
    std::vector<Gfx> mCalled;
    std::vector<const Gfx*> mCalledAt;
};

TEST_F(PlayerColorDrawTest, AllPartsOffWithPackTexturesDrawsTheModelUnchanged) {
    Draw(PlayerModelBytes());
    EXPECT_EQ(mSegments.at(2), OwnTextureData());
    EXPECT_EQ(mSegments.at(1), OwnVertices());
    ASSERT_EQ(mCalled.size(), 3u);
    EXPECT_EQ(mCalled[1].w1, reinterpret_cast<uintptr_t>(kListPaths[1])) << "the archive's texture is read";
}

// A path in a texture command is replaced by an address in segment 2, the 0x02 in the top byte,
// with the low bit set. The palette takes 32 bytes, 16 entries of 2, so the texels start 32
// further on. The third list's path matches none of the model's textures and has to survive as it
// is.
TEST_F(PlayerColorDrawTest, PackSettingOffPointsEveryTextureAtTheModelsOwn) {
    CVarSetInteger("gCosmetics.Player.PackTextures", 0);
    Draw(PlayerModelBytes());
    ASSERT_EQ(mCalled.size(), 3u);
    EXPECT_EQ(mCalled[0].w1, (kFurTexture * kTextureSlot) | 0x2000001u) << "the palette";
    EXPECT_EQ(mCalled[1].w1, (kFurTexture * kTextureSlot + 32) | 0x2000001u) << "the texels after the palette";
    EXPECT_EQ(mCalled[2].w1, reinterpret_cast<uintptr_t>(kListPaths[2])) << "no such texture: left alone";
    EXPECT_EQ(mSegments.at(2), OwnTextureData()) << "with every part off nothing is recoloured";
}

// Vertices are recoloured by exact match with a part's listed colours, so one value off is enough
// to be left alone. Palettes are matched by texture, and grey entries stay as they are. With pack
// textures on, only the palette command is turned to the copy; the texels still come from the
// archive.
TEST_F(PlayerColorDrawTest, AnEnabledPartRecoloursItsPalettesAndVerticesOnly) {
    SetPart("gCosmetics.Tolvar.Fur", true, { 0, 0, 255, 255 });
    SetPart("gCosmetics.Tolvar.Backpack", false, { 255, 0, 0, 255 });
    Draw(PlayerModelBytes());

    uint8_t* data = mSegments.at(2);
    ASSERT_NE(data, OwnTextureData());
    EXPECT_NE(PaletteEntry(data, kFurTexture, 0), kBrown);
    EXPECT_EQ(PaletteEntry(data, kFurTexture, 1), kGrey) << "saturation 0 is never changed";
    EXPECT_EQ(PaletteEntry(data, kShortsTexture, 0), kBrown) << "a texture of a part that is off";
    EXPECT_EQ(PaletteEntry(OwnTextureData(), kFurTexture, 0), kBrown) << "the model itself is untouched";

    EXPECT_NE(mSegments.at(1), OwnVertices());
    EXPECT_GT(VertexColour(0)[2], VertexColour(0)[0]) << "the fur's vertex turns blue";
    EXPECT_EQ(std::memcmp(VertexColour(1), kVertexColours[1], 3), 0) << "one value off a listed colour";
    EXPECT_EQ(std::memcmp(VertexColour(2), kVertexColours[2], 3), 0) << "the backpack is off";
    ASSERT_EQ(mCalled.size(), 3u);
    EXPECT_EQ(mCalled[0].w1, (kFurTexture * kTextureSlot) | 0x2000001u) << "palettes read the recoloured copy";
    EXPECT_EQ(mCalled[1].w1, reinterpret_cast<uintptr_t>(kListPaths[1])) << "texels stay the pack's";
}

TEST_F(PlayerColorDrawTest, TheCopyIsKeptWhileTheColoursStayAndRebuiltWhenTheyChange) {
    SetPart("gCosmetics.Tolvar.Fur", true, { 0, 0, 255, 255 });
    Draw(PlayerModelBytes());
    const uint16_t blue = PaletteEntry(mSegments.at(2), kFurTexture, 0);
    uint8_t* first = mSegments.at(2);
    Redraw();
    EXPECT_EQ(mSegments.at(2), first) << "a steady frame reuses the copy";

    // An owner has one copy, for its latest colours. Blue is therefore built anew when it returns,
    // and the test compares the palette entry and not the address.
    SetPart("gCosmetics.Tolvar.Fur", true, { 0, 255, 0, 255 });
    Redraw();
    EXPECT_NE(PaletteEntry(mSegments.at(2), kFurTexture, 0), blue);
    SetPart("gCosmetics.Tolvar.Fur", true, { 0, 0, 255, 255 });
    Redraw();
    EXPECT_EQ(PaletteEntry(mSegments.at(2), kFurTexture, 0), blue) << "changing back rebuilds the first colours";
}

TEST_F(PlayerColorDrawTest, AFullArenaIsReplacedAndItsCopiesRebuilt) {
    // Each copy takes 300 KiB: the fourth owner's copy starts a fresh arena.
    mModel = static_cast<uint8_t*>(qztest::CacheModel(kPlayerModel, PlayerModelBytes(300 * 1024)));
    ASSERT_NE(mModel, nullptr);
    // In a part's row, index 0 is the switch and 1 to 3 are red, green and blue. Row 0 is the fur,
    // which is why the fur texture's palette shows the result.
    PlayerColorBlock red {};
    red.parts[0][0] = 1;
    red.parts[0][1] = 255;
    PlayerColorBlock green {};
    green.parts[0][0] = 1;
    green.parts[0][2] = 255;
    // Applies one owner's colours and draws without the event. The model was also cached without a
    // draw, so these calls alone fill the arena.
    const auto drawAs = [&](uint32_t owner, const PlayerColorBlock& colours) {
        PlayerColors_RecolorTexture(owner, kPlayerModel, mModel, &colours);
        DrawWithoutEvent();
        return PaletteEntry(mSegments.at(2), kFurTexture, 0);
    };
    const uint16_t ownerOneRed = drawAs(1, red);
    const uint8_t* sentRed = mSegments.at(2);
    const uint16_t green2 = drawAs(2, green);
    drawAs(3, green);
    // Three copies take 900 KiB and fit, while a fourth would bring it to 1200. The count is taken
    // just before that, so the rise belongs to the full arena being set aside.
    const size_t kept = RetiredTextures_Count();
    EXPECT_EQ(drawAs(4, green), green2);
    EXPECT_GT(RetiredTextures_Count(), kept) << "the full arena waits for the frames that name it";
    EXPECT_EQ(PaletteEntry(sentRed, kFurTexture, 0), ownerOneRed) << "a frame sent before is not overwritten";
    // Owner 1's copy went with the old arena, so it is built again in the new one, next to owner
    // 4's. The old arena is still waiting and cannot be reused, which is why the address differs.
    EXPECT_EQ(drawAs(1, red), ownerOneRed) << "owner 1's copy is made again";
    EXPECT_NE(mSegments.at(2), sentRed) << "at an address of its own";
    EXPECT_EQ(drawAs(4, green), green2) << "and owner 4's is still whole";
}

// What a frame already sent reads of the copies: a vertex colour, a palette entry and
// a command of a list it calls.
struct SentFrame {
    // These three point into the live copies, so reading through them later shows whether the
    // memory was changed.
    const uint8_t* vertex = nullptr;
    const uint8_t* textures = nullptr;
    const Gfx* list = nullptr;
    // Values taken when the frame was sent, to compare with what the pointers give afterwards.
    uint8_t colour[3] = {};
    uint16_t palette = 0;
    Gfx command = {};
};

TEST_F(PlayerColorDrawTest, ADroppedCopyStaysWholeUntilTheFramesThatNameItAreShown) {
    struct Case {
        const char* name;
        std::function<void()> drop;
    };
    const Case cases[] = {
        { "a colour change", [this] { SetPart("gCosmetics.Tolvar.Fur", true, { 0, 255, 0, 255 }); } },
        { "the owner forgotten", [] { PlayerColors_ForgetOwner(0); } },
        { "the cache reset", [] { CosmeticsEditor_ResetTextureCache(); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the cache and then the waiting list, so each case starts with no copies and a
        // count of 0.
        CosmeticsEditor_ResetTextureCache();
        RetiredTextures_TaskPresented(std::numeric_limits<uint64_t>::max());
        SetPart("gCosmetics.Tolvar.Fur", true, { 0, 0, 255, 255 });
        Draw(PlayerModelBytes());
        ASSERT_FALSE(mCalledAt.empty());
        SentFrame sent;
        sent.vertex = VertexColour(0);
        sent.textures = mSegments.at(2);
        sent.list = mCalledAt[0];
        std::memcpy(sent.colour, sent.vertex, 3);
        sent.palette = PaletteEntry(sent.textures, kFurTexture, 0);
        sent.command = *sent.list;

        c.drop();
        // A colour change takes effect at the next draw, so the copy is not dropped until here.
        // The new draw also builds a fresh copy, which must not land on the old one.
        Redraw();
        EXPECT_GT(RetiredTextures_Count(), 0u);
        EXPECT_EQ(std::memcmp(sent.vertex, sent.colour, 3), 0) << "the sent frame's vertices";
        EXPECT_EQ(PaletteEntry(sent.textures, kFurTexture, 0), sent.palette) << "its palette";
        EXPECT_EQ(sent.list->w1, sent.command.w1) << "its list";
        // The pointers in sent may be read up to this call. It reports how many entries it
        // released, after which the old copies are gone.
        EXPECT_GE(RetiredTextures_TaskPresented(std::numeric_limits<uint64_t>::max()), 1u);
        EXPECT_EQ(RetiredTextures_Count(), 0u);
    }
}

TEST_F(PlayerColorDrawTest, ForgettingAnOwnerDropsOnlyItsCopies) {
    // With the parts off this makes no copy; it caches the model that the calls below recolour.
    Draw(PlayerModelBytes());
    PlayerColorBlock red {};
    red.parts[0][0] = 1;
    red.parts[0][1] = 255;
    PlayerColors_RecolorTexture(7, kPlayerModel, mModel, &red);
    DrawWithoutEvent();
    uint8_t* seven = mSegments.at(2);
    PlayerColors_RecolorTexture(8, kPlayerModel, mModel, &red);
    DrawWithoutEvent();
    PlayerColors_ForgetOwner(8);
    PlayerColors_RecolorTexture(7, kPlayerModel, mModel, &red);
    DrawWithoutEvent();
    // Owners 7 and 8 use the same colours but have copies of their own. The unchanged address
    // shows that 7's was kept and not rebuilt after 8 was forgotten.
    EXPECT_EQ(mSegments.at(2), seven);
}

TEST_F(PlayerColorDrawTest, AModelAModReplacesIsNeverRecoloured) {
    // The archive's model entry is marked custom in its header, as a mod's are.
    std::string custom(64, '\0');
    // Byte 1 of the 64 byte header is the custom mark, and bytes 4 to 7 hold the resource type,
    // low byte first. After the header come a 4 byte length, also low byte first, and the 4 bytes
    // of content. The string needs its explicit length of 8, since it would otherwise end at the
    // first zero.
    custom[1] = 1;
    for (int i = 0; i < 4; i++) {
        custom[4 + i] = static_cast<char>((qztest::kBlobType >> (8 * i)) & 0xFF);
    }
    custom += std::string("\x04\0\0\0mod!", 8);
    const std::string path = "assets/model/ASSET_34D_MODEL";
    qztest::WriteZip("mod.v2k", { { path, custom },
                                  { qztest::kAssetTablePath, qztest::AssetTableEntry({ { kPlayerModel, path } }) } });
    ResourceHelpers_ResetState();
    ASSERT_TRUE(mContext.Get()->InitResourceManager({ "mod.v2k" }, {}, 100000, true));
    // The factories go to the loader of the new resource manager, so this has to follow
    // InitResourceManager.
    GameEngine::RegisterResourceFactories(mContext.Get()->GetResourceManager()->GetResourceLoader());
    // Turns on both things that would alter the draw, a part's colour and the model's own
    // textures, so that the custom mark alone accounts for nothing changing.
    SetPart("gCosmetics.Tolvar.Fur", true, { 0, 0, 255, 255 });
    CVarSetInteger("gCosmetics.Player.PackTextures", 0);
    Draw(PlayerModelBytes());
    EXPECT_EQ(mSegments.at(2), OwnTextureData());
    EXPECT_EQ(mSegments.at(1), OwnVertices());
    ASSERT_EQ(mCalled.size(), 3u);
    EXPECT_EQ(mCalled[0].w1, reinterpret_cast<uintptr_t>(kListPaths[0])) << "the mod's own textures are drawn";
    ResourceHelpers_ResetState();
}

TEST_F(PlayerColorDrawTest, OtherModelsAndNullArgumentsAreLeftAlone) {
    SetPart("gCosmetics.Tolvar.Fur", true, { 0, 0, 255, 255 });
    // The bytes are the player model's own, so it is the id 900 that keeps it from being
    // recoloured.
    mModel = static_cast<uint8_t*>(qztest::CacheModel(900, PlayerModelBytes()));
    ASSERT_NE(mModel, nullptr);
    ModelDrawArgs args = { false, 900, mModel };
    EventSystemCallEvent(PortEventIds::OnModelDraw, &args, __FILE__, __LINE__, "test");
    PlayerColors_RecolorTexture(0, kPlayerModel, nullptr, nullptr);
    PlayerColors_GetLocalColors(nullptr);
    // Redraw would send the player model's id, so the draw is made without it. It also shows that
    // the null call for owner 0 left no colours behind for the next draw.
    DrawWithoutEvent();
    EXPECT_EQ(mSegments.at(2), OwnTextureData());
}

TEST_F(PlayerColorDrawTest, LocalColoursCarryEveryPartWhetherOnOrOff) {
    SetPart("gCosmetics.Ripsy.Beak", true, { 1, 2, 3, 255 });
    PlayerColorBlock block {};
    PlayerColors_GetLocalColors(&block);
    // The beak is row 3 of the block although the editor lists it last, so rows must not be
    // numbered by the editor's order.
    EXPECT_EQ(block.parts[3][0], 1);
    EXPECT_EQ(block.parts[3][1], 1);
    EXPECT_EQ(block.parts[3][3], 3);
    EXPECT_EQ(block.parts[0][0], 0);
    EXPECT_EQ(block.parts[0][1], 131) << "a part never set travels with its default colour";
    EXPECT_EQ(block.parts[4][3], 224);
}

} // namespace

}  // namespace player_color_draw_test
