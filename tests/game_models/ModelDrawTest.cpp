/*
 * Draws small models built in memory and checks the graphics commands, matrices and other results
 * that model_draw leaves behind. In most tests a ModelImage is filled with nodes, draw options are
 * set, and the fixture's Draw puts the image in the asset cache and runs model_draw on it. The
 * draw moves the command and matrix cursors forward, and the tests read back what lies between the
 * buffer start and the cursor. Options have to be set before each draw, because a draw returns
 * them to their defaults. The renderer's state is shared by the whole program, so the fixture sets
 * it up and clears it around each test. The last test steps animated textures and draws nothing.
 */
#include "support/CachedAssets.h"
#include "support/ModelImage.h"

#include "core1/gfxbuf.h"
#include "core1/viewport.h"
#include "core2/actor/actors.h"
#include "core2/anim/bonepose.h"
#include "core2/state/frametime.h"
#include "core2/model/modelrender.h"
#include "yarro/Gfx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace model_draw_test {

namespace {

using qztest::Fields16;
using qztest::Fields32;
using qztest::ModelImage;

// The asset id the drawn models are cached under.
constexpr uint32_t kModelAsset = 900;
// Node types as they are written into the model image. The renderer chooses what to do with a node
// by this number, so a changed value here would build a different model.
constexpr int32_t kLoadDL = 3;
constexpr int32_t kSort = 1;
constexpr int32_t kBone = 2;
constexpr int32_t kReferencePoint = 10;
constexpr int32_t kSelector = 12;

// A plain copy of one graphics command, with both words widened to 64 bits so that w1 can carry an
// address. The defaulted comparison lets whole command lists be compared as vectors.
struct Command {
    uint64_t w0, w1;
    bool operator==(const Command&) const = default;
};

// GoogleTest finds this by name and uses it in failure messages, so differing commands show as hex
// words instead of raw bytes.
void PrintTo(const Command& c, std::ostream* os) {
    *os << std::hex << c.w0 << "/" << c.w1;
}

class ModelDrawTest : public testing::Test {
  protected:
    // Puts the camera at the origin without rotation, so camera-relative positions equal the world
    // positions given to Draw. The frustum is worked out from position and rotation and therefore
    // comes after them. Selectors and cached poses are cleared so that no values from an earlier
    // test remain.
    void SetUp() override {
        viewport_init();
        viewport_position_set_xyz(0.0f, 0.0f, 0.0f);
        viewport_rotation_set_xyz(0.0f, 0.0f, 0.0f);
        viewport_update_frustum();
        model_render_init();
        model_draw_selectors_clear();
        anim_pose_cache_reset();
    }
    // Also undoes what single tests set up, such as the animated texture table and the fixed frame
    // step, so the order of tests does not matter.
    void TearDown() override {
        model_render_free();
        anim_texture_table_free();
        frametime_reset();
        qztest::ClearCachedAssets();
    }

    // Draws the model at position and keeps what was written.
    void* Draw(ModelImage& image, Vec3f position, float scale = 1.0f) {
        // Both cursors go back to the start, so a second Draw in the same test overwrites the
        // first and Written() shows the latest draw alone. The result is null when the draw was
        // refused.
        mGfx = mGfxBuffer;
        mMtx = mMtxBuffer;
        mModel = static_cast<uint8_t*>(qztest::CacheModel(kModelAsset, image.Bytes()));
        return model_draw(&mGfx, &mMtx, &position, nullptr, scale, nullptr, mModel);
    }

    // Reads up to the cursor, not to the end of the buffer, because commands of an earlier, longer
    // draw may still lie beyond it. A refused draw gives an empty vector.
    std::vector<Command> Written() const {
        std::vector<Command> out;
        for (const Gfx* g = mGfxBuffer; g < mGfx; g++) {
            out.push_back({ g->w0, g->w1 });
        }
        return out;
    }

    // The display lists of the model that were called, by index.
    std::vector<int32_t> ListsCalled() const {
        // The colour list is called with the same command as the model's own lists. ModelImage
        // marks the first command of its lists, with the index in the low 24 bits, so the marker
        // test keeps the model's lists and drops the others.
        std::vector<int32_t> out;
        for (const Gfx* g = mGfxBuffer; g < mGfx; g++) {
            if (g->w0 == 0x06000000) {
                const auto* called = reinterpret_cast<const Gfx*>(g->w1);
                if ((called->w0 & 0xFF000000) == ModelImage::kListMarker) {
                    out.push_back(static_cast<int32_t>(called->w0 - ModelImage::kListMarker));
                }
            }
        }
        return out;
    }

    // A model whose list starts with LoadDL 0 and then a selector on slot with
    // children of LoadDL 1, 2 and 3.
    static ModelImage SelectorModel(int16_t slot) {
        // Four display lists, so that indexes 0 to 3 all exist.
        ModelImage image(100, 100, 4, { 0, 0, 0 });
        const uint32_t first = image.Node(kLoadDL, Fields16({ 0, 0 }));
        // The fields are the child count, the slot and six zero halves that reserve room for three
        // 32-bit child offsets. A node's fields start at offset 8, which puts the offsets at 12,
        // 16 and 20.
        const uint32_t selector = image.Node(kSelector, Fields16({ 3, slot, 0, 0, 0, 0, 0, 0 }));
        image.Link(first, selector);
        image.Geometry(first);
        for (int32_t i = 0; i < 3; i++) {
            const uint32_t child = image.Node(kLoadDL, Fields16({ static_cast<int16_t>(i + 1), 0 }));
            // A child is stored as its distance from the selector node, not from the start of the
            // model. It can be filled in only now, since the child's place is known once it has
            // been added.
            image.Put<int32_t>(selector, 12 + 4 * i, static_cast<int32_t>(child - selector));
        }
        return image;
    }

    // The buffers belong to the fixture, so command and matrix addresses stay valid until the test
    // ends. A draw must fit in 256 commands and 32 matrices.
    Gfx mGfxBuffer[256] = {};
    Mtx mMtxBuffer[32] = {};
    Gfx* mGfx = nullptr;
    Mtx* mMtx = nullptr;
    // Where the cache placed the model. Commands hold absolute addresses, so expected values are
    // worked out from this pointer.
    uint8_t* mModel = nullptr;
};

// Copies a list up to and including its end command, 0xB8000000. There is no other limit, so the
// list passed in must have one.
std::vector<Command> ListCommands(const Gfx* list) {
    std::vector<Command> out;
    for (;; list++) {
        out.push_back({ list->w0, list->w1 });
        if (list->w0 == 0xB8000000) {
            return out;
        }
    }
}

TEST_F(ModelDrawTest, TranslucentDrawWritesTheWholeCommandStream) {
    ModelImage image = SelectorModel(5);
    // A negative selector value is a set of bits: 5 is binary 101, which runs the first and third
    // children and skips the second. That gives the calls to lists 0, 1 and 3 expected below.
    model_draw_selector_set(5, -5);
    model_draw_alpha_set(254);
    model_draw_frustum_test_set(false);
    ASSERT_NE(Draw(image, { 0.0f, 0.0f, -100.0f }), nullptr);
    EXPECT_EQ(mMtx - mMtxBuffer, 1);

    // The address skips the 24-byte header of the vertex block and names the first vertex.
    const uint64_t vertices = reinterpret_cast<uintptr_t>(mModel + image.VertexBlock() + 24);
    const uint64_t textures = reinterpret_cast<uintptr_t>(mModel + 48 + 8);
    const uint64_t matrix = reinterpret_cast<uintptr_t>(&mMtxBuffer[0]);
    auto list = [&](int32_t i) { return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(image.List(mModel, i))); };
    const std::vector<Command> written = Written();
    // An assertion rather than an expectation, since the lines below index into the vector.
    ASSERT_EQ(written.size(), 11u);
    // Entries 3 and 5 take their addresses from the output itself, because those lists belong to
    // the renderer. The comparison says nothing about these two addresses; what they point to is
    // checked afterwards.
    const std::vector<Command> expected = {
        { 0xBC000406, vertices },      { 0xBC000806, textures },   { 0xB6000000, 1 },
        { 0x06000000, written[3].w1 }, { 0xFB000000, 0xFFFFFFFE }, { 0xBC000C06, written[5].w1 },
        { 0x01060040, matrix },        { 0x06000000, list(0) },    { 0x06000000, list(1) },
        { 0x06000000, list(3) },       { 0xBD000000, 0 },
    };
    EXPECT_EQ(written, expected);

    // The colour list of the alpha mode and the translucent table of draw mode 0.
    const std::vector<Command> colourList = { { 0xE7000000, 0 },
                                              { 0xBA001701, 0x00800000 },
                                              { 0xBA001402, 0x00100000 },
                                              { 0xF9000000, 0x80 },
                                              { 0xB8000000, 0 } };
    EXPECT_EQ(ListCommands(reinterpret_cast<const Gfx*>(written[3].w1)), colourList);
    const auto* table = reinterpret_cast<const Gfx*>(written[5].w1);
    // One value for each of the 13 table entries. An entry is two commands, the setting and an end
    // command, so entry k starts at command 2 * k.
    const uint32_t translucent0[13] = { 0x0C184240, 0x0C1841C8, 0x0C184240, 0x0C1841C8, 0x0C184240,
                                        0x0C1841C8, 0x0C184240, 0x0C1841C8, 0x0C184240, 0x0C1841C8,
                                        0x0C184240, 0x0C1841C8, 0x0C1843C8 };
    for (int k = 0; k < 13; k++) {
        EXPECT_EQ((Command { table[2 * k].w0, table[2 * k].w1 }), (Command { 0xB900031D, translucent0[k] })) << k;
        EXPECT_EQ(table[2 * k + 1].w0, 0xB8000000u);
    }
    // The model matrix is the camera-relative placement.
    EXPECT_FLOAT_EQ(mMtxBuffer[0].m[14], -100.0f);
    EXPECT_FLOAT_EQ(mMtxBuffer[0].m[0], 1.0f);
}

// Two frames of twenty reflective models each, the first still sent (its lists and
// matrices kept) while the second is written: every draw's look-at lights stay as the
// draw wrote them until both frames are read.
TEST_F(ModelDrawTest, EveryReflectiveDrawOfTwoFramesKeepsItsOwnLookAt) {
    constexpr uint8_t kReflective = 0x4;
    constexpr int kModelsPerFrame = 20;
    ModelImage image = SelectorModel(5);
    image.Flags(kReflective);
    void* model = qztest::CacheModel(kModelAsset, image.Bytes());
    ASSERT_NE(model, nullptr);
    // Keeps the address of the lights together with a copy taken straight after the draw, so a
    // later overwrite shows up as a difference between the two.
    struct Named {
        const void* lights;
        LookAt written;
    };
    // Both frames' storage is declared outside the loop and not resized after its addresses are
    // handed out. The first frame must stay in memory while the second is written, or the
    // comparison at the end would read freed memory.
    std::vector<Named> named;
    std::vector<Gfx> lists[2];
    std::vector<Mtx> matrices[2];
    for (int frame = 0; frame < 2; frame++) {
        lists[frame].resize(64 * kModelsPerFrame);
        matrices[frame].resize(8 * kModelsPerFrame);
        Gfx* gfx = lists[frame].data();
        Mtx* mtx = matrices[frame].data();
        for (int n = 0; n < kModelsPerFrame; n++) {
            // Positions run from x -400 to 360 in steps of 40, and the second frame is 25 higher,
            // so no two draws share a place.
            const Vec3f position = { 40.0f * static_cast<float>(n) - 400.0f, 25.0f * static_cast<float>(frame), -500.0f };
            Gfx* start = gfx;
            model_draw_frustum_test_set(false);
            ASSERT_NE(model_draw(&gfx, &mtx, &position, nullptr, 1.0f, nullptr, model), nullptr);
            // The search begins at this draw's first command. Starting at the head of the list
            // would find the first model's lights every time.
            const Gfx* command = std::find_if(start, gfx, [](const Gfx& g) { return g.w0 == 0x03840010; });
            ASSERT_NE(command, gfx) << "frame " << frame << ", model " << n << " named no look-at lights";
            const auto* lights = reinterpret_cast<const LookAt*>(command->w1);
            named.push_back({ lights, *lights });
        }
    }
    // The check waits until all 40 draws are done. Checked inside the loop, the lights could not
    // yet have been touched by a later draw.
    for (size_t i = 0; i < named.size(); i++) {
        SCOPED_TRACE(testing::Message() << "frame " << i / kModelsPerFrame << ", model " << i % kModelsPerFrame);
        EXPECT_EQ(std::memcmp(named[i].lights, &named[i].written, sizeof(LookAt)), 0) << "rewritten by a later draw";
        // Compares each address with all earlier ones. Two draws sharing a slot would pass the
        // content check if they happened to write equal lights.
        for (size_t j = 0; j < i; j++) {
            EXPECT_NE(named[i].lights, named[j].lights);
        }
    }
}

// A reflective draw keeps its look-at lights in a matrix slot of its own: the model
// matrix the draw loads after them takes the next slot.
TEST_F(ModelDrawTest, AReflectiveDrawsLookAtTakesASlotTheModelMatrixDoesNotReuse) {
    ModelImage image = SelectorModel(5);
    image.Flags(0x4);
    model_draw_frustum_test_set(false);
    ASSERT_NE(Draw(image, { 30.0f, 20.0f, -100.0f }), nullptr);
    // One slot for the look-at lights and one for the model matrix; the same model without the
    // reflective flag takes one.
    EXPECT_EQ(mMtx - mMtxBuffer, 2);
    const std::vector<Command> written = Written();
    const auto lights = std::find_if(written.begin(), written.end(), [](const Command& c) { return c.w0 == 0x03840010; });
    const auto load = std::find_if(written.begin(), written.end(), [](const Command& c) { return c.w0 == 0x01060040; });
    ASSERT_NE(lights, written.end());
    ASSERT_NE(load, written.end());
    const auto lightsAt = static_cast<uintptr_t>(lights->w1);
    const auto matrixAt = static_cast<uintptr_t>(load->w1);
    // Two ranges are apart when either one ends at or before the start of the other, so the test
    // does not depend on which slot comes first.
    EXPECT_TRUE(lightsAt + sizeof(LookAt) <= matrixAt || matrixAt + sizeof(Mtx) <= lightsAt)
        << "the model matrix is written over the look-at lights";
    // The model matrix still holds the camera-relative placement.
    EXPECT_FLOAT_EQ(reinterpret_cast<const Mtx*>(matrixAt)->m[14], -100.0f);
}

// A reflective draw into a frame whose matrix buffer is full writes no look-at lights
// past its end and names none.
TEST_F(ModelDrawTest, AReflectiveDrawIntoAFullMatrixBufferWritesNoLookAt) {
    gfxbuf_init();
    Gfx* frameGfx = nullptr;
    Mtx* frameMtx = nullptr;
    Vtx* frameVtx = nullptr;
    // Supplies the pointers of the current frame. The matrices come from this buffer and not from
    // mMtxBuffer, so that the cursor can stand exactly at the end of a real frame.
    gfxbuf_swap(&frameGfx, &frameMtx, &frameVtx);
    ModelImage image = SelectorModel(5);
    image.Flags(0x4);
    model_draw_frustum_test_set(false);
    mGfx = mGfxBuffer;
    // One past the last slot: a valid address to compare with, but not one to write to.
    Mtx* const full = frameMtx + GFXBUF_MTX_CAPACITY;
    Mtx* mtx = full;
    const Vec3f position = { 30.0f, 20.0f, -100.0f };
    // Commands still go to the fixture's buffer, so Written() works. The returned value is not
    // checked, because the rule tested is that the cursor stays put and no command names lights.
    model_draw(&mGfx, &mtx, &position, nullptr, 1.0f, nullptr, qztest::CacheModel(kModelAsset, image.Bytes()));
    EXPECT_EQ(mtx, full);
    const std::vector<Command> written = Written();
    EXPECT_EQ(std::count_if(written.begin(), written.end(), [](const Command& c) { return c.w0 == 0x03840010; }), 0);
}

TEST_F(ModelDrawTest, OpaqueDrawTakesTheWhiteColourListAndTheOpaqueTable) {
    ModelImage image = SelectorModel(5);
    model_draw_alpha_set(255);
    model_draw_mode_set(1);
    model_draw_frustum_test_set(false);
    ASSERT_NE(Draw(image, { 0.0f, 0.0f, -100.0f }), nullptr);
    const std::vector<Command> written = Written();
    // An opaque draw has 0xB7000000 here where the translucent one has 0xB6000000.
    EXPECT_EQ(written[2], (Command { 0xB7000000, 1 }));
    const std::vector<Command> white = { { 0xE7000000, 0 },          { 0xBA001701, 0x00800000 },
                                         { 0xBA001402, 0x00100000 }, { 0xFB000000, 0xFFFFFFFF },
                                         { 0xF9000000, 0x80 },       { 0xB8000000, 0 } };
    EXPECT_EQ(ListCommands(reinterpret_cast<const Gfx*>(written[3].w1)), white);
    // White is set inside the colour list, so the stream has no colour command of its own and the
    // table moves up from entry 5 to entry 4.
    EXPECT_EQ(written[4].w0, 0xBC000C06u);
    const auto* table = reinterpret_cast<const Gfx*>(written[4].w1);
    EXPECT_EQ(table[0].w1, 0x0F0A4030u);
    // Command 24 is the start of entry 12, the last of the 13.
    EXPECT_EQ(table[24].w1, 0x0C1843D8u);
}

TEST_F(ModelDrawTest, RgbaColourSetsTheEnvironmentColour) {
    ModelImage image = SelectorModel(5);
    model_draw_colour_set(10, 20, 300, 128);
    model_draw_frustum_test_set(false);
    ASSERT_NE(Draw(image, { 0.0f, 0.0f, -100.0f }), nullptr);
    const std::vector<Command> written = Written();
    // One byte for each channel: 10 is 0A, 20 is 14 and 128 is 80. The 300 is held at 255, or FF,
    // and does not spill into the next channel.
    EXPECT_EQ(written[4], (Command { 0xFB000000, 0x0A14FF80 }));
    const auto* table = reinterpret_cast<const Gfx*>(written[5].w1);
    // The same first entry as the translucent table of the alpha test, so an alpha of 128 given
    // with the colour also selects that table.
    EXPECT_EQ(table[0].w1, 0x0C184240u);
}

TEST_F(ModelDrawTest, SelectorRunsTheChosenChildren) {
    struct Case {
        int32_t value;
        std::vector<int32_t> lists;
    };
    // A positive value picks one child, counted from 1, so 2 runs list 2. A negative value is a
    // bit set: -2 has the second bit and gives the same result, while -5 runs the first and third.
    // Zero and 4, one more than there are children, run none. List 0 stands before the selector
    // and is always called.
    const Case cases[] = {
        { -5, { 0, 1, 3 } }, { -2, { 0, 2 } }, { 2, { 0, 2 } }, { 3, { 0, 3 } }, { 4, { 0 } }, { 0, { 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ModelImage image = SelectorModel(7);
        model_draw_selector_set(7, c.value);
        model_draw_frustum_test_set(false);
        ASSERT_NE(Draw(image, { 0.0f, 0.0f, -100.0f }), nullptr);
        EXPECT_EQ(ListsCalled(), c.lists);
    }
}

TEST_F(ModelDrawTest, OptionsGoBackAfterEveryDraw) {
    ModelImage image = SelectorModel(5);
    model_draw_selector_set(1, 9);
    model_draw_selector_set(2, 9);
    model_draw_selector_set(3, 9);
    model_draw_alpha_set(100);
    model_draw_frustum_test_set(false);
    ASSERT_NE(Draw(image, { 0.0f, 0.0f, -100.0f }), nullptr);
    // Slots 1 and 2 return to fixed defaults, 1 and 0, after a draw. Slot 3 keeps its value, so a
    // caller that uses it has to reset it.
    EXPECT_EQ(model_draw_selector_get(1), 1);
    EXPECT_EQ(model_draw_selector_get(2), 0);
    EXPECT_EQ(model_draw_selector_get(3), 9);
    // The second draw is opaque again, at the default distance.
    EXPECT_EQ(model_draw_distance_swap(30000.0f), 30000.0f);
    model_draw_frustum_test_set(false);
    ASSERT_NE(Draw(image, { 0.0f, 0.0f, -100.0f }), nullptr);
    // Entry 4 is the environment colour in a translucent draw and the table in an opaque one. A
    // leftover alpha of 100 would therefore show up here.
    EXPECT_NE(Written()[4].w0, 0xFB000000u);
}

TEST_F(ModelDrawTest, DistanceTestsComeBeforeAnyCommand) {
    ModelImage far = SelectorModel(5);
    // The frustum test is turned off before each draw here, so a refusal can come only from the
    // distance tests.
    model_draw_frustum_test_set(false);
    EXPECT_EQ(Draw(far, { 20000.0f, 0.0f, 0.0f }), nullptr);
    // The cursor has not moved, so a refused draw adds nothing to the frame and needs no clean-up
    // by the caller.
    EXPECT_TRUE(Written().empty());
    EXPECT_FALSE(model_draw_last_visible());

    // Radius 10 at 5000 units: the detail limit is 10 x 50 = 500.
    ModelImage small(10, 10, 1, { 0, 0, 0 });
    small.Geometry(small.Node(kLoadDL, Fields16({ 0, 0 })));
    model_draw_frustum_test_set(false);
    EXPECT_EQ(Draw(small, { 0.0f, 0.0f, -5000.0f }), nullptr);
    model_draw_frustum_test_set(false);
    EXPECT_NE(Draw(small, { 0.0f, 0.0f, -3999.0f }), nullptr);
    EXPECT_TRUE(model_draw_last_visible());
    // Neither a model nor an asset id: nothing.
    mGfx = mGfxBuffer;
    // The position is null as well, and the call still returns null. The cursor was rewound first
    // so that any command written would show as a moved pointer.
    EXPECT_EQ(model_draw(&mGfx, &mMtx, nullptr, nullptr, 1.0f, nullptr, nullptr), nullptr);
    EXPECT_EQ(mGfx, mGfxBuffer);
}

TEST_F(ModelDrawTest, SortOrdersItsChildrenByTheCameraSide) {
    // az and bz are the model z of two points, each tied to one child: list 1 goes with the first
    // and list 2 with the second. With flag bit 1 set only the nearer child is drawn. Without it
    // both are drawn, the farther one first: az 10 lies at world z -90, nearer than -100, so list
    // 1 comes last.
    struct Case {
        float az, bz;
        uint8_t flags;
        std::vector<int32_t> lists;
    };
    // The model lies at z -100 before the camera: a point at model z 10 is nearer.
    const Case cases[] = {
        { 10.0f, 0.0f, 1, { 1 } },
        { 0.0f, 10.0f, 1, { 2 } },
        { 10.0f, 0.0f, 0, { 2, 1 } },
        { 0.0f, 10.0f, 0, { 1, 2 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.az << " " << c.bz << " " << int(c.flags));
        ModelImage image(100, 100, 3, { 0, 0, 0 });
        // 36 zero bytes cover node offsets 8 to 43. The x and y of both points stay 0, so z alone
        // decides the order.
        std::vector<uint8_t> fields(36, 0);
        const uint32_t sort = image.Node(kSort, fields);
        image.Put<float>(sort, 16, c.az);
        image.Put<float>(sort, 28, c.bz);
        image.Put<uint8_t>(sort, 32, c.flags);
        const uint32_t first = image.Node(kLoadDL, Fields16({ 1, 0 }));
        const uint32_t second = image.Node(kLoadDL, Fields16({ 2, 0 }));
        // The first child's offset is 16 bits wide and the second's is 32. Both count from the
        // sort node.
        image.Put<int16_t>(sort, 34, static_cast<int16_t>(first - sort));
        image.Put<int32_t>(sort, 36, static_cast<int32_t>(second - sort));
        image.Geometry(sort);
        model_draw_frustum_test_set(false);
        ASSERT_NE(Draw(image, { 0.0f, 0.0f, -100.0f }), nullptr);
        EXPECT_EQ(ListsCalled(), c.lists);
    }
}

TEST_F(ModelDrawTest, BonesApplyThePoseAndReferencePointsStoreWorldPositions) {
    ModelImage image(100, 100, 1, { 0, 0, 0 });
    // Builds the bone block by hand: a float scale, a 16-bit count and two bytes of padding, then
    // one bone of 16 bytes.
    std::vector<uint8_t> bones;
    const float scale = 1.0f;
    const int16_t count = 1;
    bones.insert(bones.end(), reinterpret_cast<const uint8_t*>(&scale), reinterpret_cast<const uint8_t*>(&scale) + 4);
    bones.insert(bones.end(), reinterpret_cast<const uint8_t*>(&count), reinterpret_cast<const uint8_t*>(&count) + 2);
    bones.insert(bones.end(), { 0, 0 });
    const float pivot[3] = { 0, 0, 0 };
    // The 4 is the bone's own number, the one the pose below uses to name it. The bone node refers
    // to the same bone by its place in the table, which is 0.
    const int16_t links[2] = { 4, -1 };
    bones.insert(bones.end(), reinterpret_cast<const uint8_t*>(pivot), reinterpret_cast<const uint8_t*>(pivot) + 12);
    bones.insert(bones.end(), reinterpret_cast<const uint8_t*>(links), reinterpret_cast<const uint8_t*>(links) + 4);
    image.Block(24, bones);

    std::vector<uint8_t> boneFields(4, 0);
    const uint32_t bone = image.Node(kBone, boneFields);
    const uint32_t inner = image.Node(kLoadDL, Fields16({ 0, 0 }));
    // The child offset is a single byte, so the inner node must start within 255 bytes of the bone
    // node. It is added directly after it for that reason.
    image.Put<uint8_t>(bone, 8, static_cast<uint8_t>(inner - bone));
    image.Put<int8_t>(bone, 9, 0);
    std::vector<uint8_t> pointFields(16, 0);
    const uint32_t point = image.Node(kReferencePoint, pointFields);
    // The point is stored under number 5, which is used to read it back below. It is attached to
    // bone 0 and sits at x 1 in model space.
    image.Put<int16_t>(point, 8, 5);
    image.Put<int16_t>(point, 10, 0);
    image.Put<float>(point, 12, 1.0f);
    image.Link(bone, point);
    image.Geometry(bone);

    BonePose* pose = bone_pose_new();
    const float moved[3] = { 0.0f, 20.0f, 0.0f };
    bone_pose_translation_set(pose, 4, moved);
    ModelNodeTable* nodes = model_nodes_new();
    // The pose and the node table must stay alive until the draw is done, so both are freed at the
    // end of the test.
    model_draw_pose_set(pose);
    model_draw_nodes_set(nodes);
    model_draw_frustum_test_set(false);
    ASSERT_NE(Draw(image, { 0.0f, 0.0f, -100.0f }), nullptr);

    // Model matrix, then the bone's matrix with its pop.
    ASSERT_EQ(mMtx - mMtxBuffer, 2);
    EXPECT_FLOAT_EQ(mMtxBuffer[1].m[13], 20.0f);
    EXPECT_FLOAT_EQ(mMtxBuffer[1].m[14], -100.0f);
    const std::vector<Command> written = Written();
    ASSERT_GE(written.size(), 4u);
    // Counting from the end leaves out the set-up commands, whose number is not the subject here.
    // The last four are the bone matrix load, the list call, the pop for the bone and the pop for
    // the model.
    EXPECT_EQ(written[written.size() - 4], (Command { 0x01060040, reinterpret_cast<uintptr_t>(&mMtxBuffer[1]) }));
    EXPECT_EQ(written[written.size() - 2], (Command { 0xBD000000, 0 }));
    EXPECT_EQ(written[written.size() - 1], (Command { 0xBD000000, 0 }));
    Vec3i at;
    model_node_position_int(nodes, 5, &at);
    // Each axis has its own source: x 1 from the point, y 20 from the bone's translation and z
    // -100 from the model's position. A missing step would change just one of them.
    EXPECT_EQ(at.x, 1);
    EXPECT_EQ(at.y, 20);
    EXPECT_EQ(at.z, -100);
    model_nodes_free(nodes);
    bone_pose_free(pose);
}

TEST_F(ModelDrawTest, AnimatedTextureChannelsStepAtTheirRateAndWrap) {
    anim_texture_table_new();
    const int32_t entry = anim_texture_alloc();
    ASSERT_GT(entry, 0);
    // Four channels for each entry, given as bytes per frame, frame count and frames per second.
    // Only the first is animated.
    struct {
        int16_t bytes, frames;
        float fps;
    } header[4] = { { 64, 4, 8.0f }, { 0, 0, 0.0f }, { 0, 0, 0.0f }, { 0, 0, 0.0f } };
    anim_texture_setup(entry, header);
    int32_t offset = -1;
    // A channel with no frames has no offset to give and returns false.
    EXPECT_FALSE(anim_texture_frame_get(entry, 1, &offset));
    // At 8 frames a second one frame lasts 0.125 seconds, which is five steps of 0.025.
    frametime_set_step(0.025f);
    std::vector<int32_t> offsets;
    for (int i = 0; i < 20; i++) {
        anim_texture_update_all();
        ASSERT_TRUE(anim_texture_frame_get(entry, 0, &offset));
        // Samples after steps 5, 10, 15 and 20, when a new frame has just been reached. The offset
        // is the frame number times 64, so frames 1, 2 and 3 give 64, 128 and 192, and the fourth
        // change wraps to 0.
        if (i % 5 == 4) {
            offsets.push_back(offset);
        }
    }
    EXPECT_EQ(offsets, (std::vector<int32_t> { 64, 128, 192, 0 }));
}

} // namespace

}  // namespace model_draw_test
