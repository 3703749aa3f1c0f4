// The note doors' numbers under a romhack's costs, the lobby's door tiles, and the
// performance patches, each against a plain reference version of the game's routine
// on random inputs.
#include "FixesFixture.h"
#include "PatchFakes.h"

#include "core1/mtxstack.h"
#include "core2/map/maplights.h"
#include "core2/world/collision_mesh.h"
#include "core2/world/cube.h"
#include "corran/resource/ResourceManager.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Patches/NoteDoorNumbers.h"
#include "port/Patches/PerfPatches.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace door_and_perf_patches_test {

namespace {

using qztest::Draws;
using qztest::Patch;

// Compares each patch with a result worked out separately: hand-built door models and display
// lists for the drawing changes, and plain routines for sorting, lighting and rotation. Most
// patches are reached through PortEnhancements_VanillaBehavior, where false tells the game to
// leave out its own work, and their results are then read from the buffers that were passed in.
// The random inputs come from fixed seeds, so a failing round comes back on the next run. Cases
// that may rebuild the door model run in child processes, because the rebuild happens once per
// process.
class DoorAndPerfPatchesTest : public qztest::FixesTest {
  protected:
    void SetUp() override {
        qztest::FixesTest::SetUp();
        PortFeature_RunStartup();
    }

    qztest::PatchFakesScope mPatchScope;
    qztest::LogCapture mLog;
};

// The door model is rebuilt at most once per run: each case that asks for a rebuild
// runs in a child process of its own and reports its failed checks there.
#define EXPECT_IN_CHILD(...)                                                                                         \
    EXPECT_EXIT(                                                                                                       \
        {                                                                                                              \
            std::string failures;                                                                                      \
            const auto check = [&failures](bool ok, const std::string& what) {                                         \
                if (!ok) {                                                                                             \
                    failures += what + "\n";                                                                           \
                }                                                                                                      \
            };                                                                                                         \
            do __VA_ARGS__ while (false);                                                                              \
            std::fputs(failures.c_str(), stderr);                                                                      \
            std::_Exit(failures.empty() ? 0 : 1);                                                                      \
        },                                                                                                             \
        testing::ExitedWithCode(0), "")

// --- Note doors ---

constexpr std::array<int32_t, 12> kDoorCommands = { 45, 66, 93, 120, 147, 174, 201, 228, 255, 282, 309, 336 };

// A door model: its display list (commands and the end after them), 168 vertices and
// twelve textures, with the door sections and digit images where the doors have them.
struct DoorModel {
    // Byte offset of the list block. The block opens with 8 bytes that hold the command count, and
    // the commands follow at 16 bytes each.
    static constexpr uint32_t kLists = 64;
    std::vector<uint8_t> bytes;
    uint32_t commands;
    uint32_t vertexBlock;
    uint32_t textureBlock;
    // The path of each texture number's image.
    std::array<std::string, 12> paths;

    // Works out the block offsets before it allocates, since each block starts where the one
    // before it ends. With 338 commands the vertices start at 64 + 8 + 16 * 339 = 5496 and the
    // textures at 5496 + 24 + 24 * 168 = 9552. The extra command is the end marker.
    explicit DoorModel(uint32_t commandCount) : commands(commandCount) {
        for (size_t n = 0; n < paths.size(); n++) {
            paths[n] = std::string(Corran::ResourceManager::kEmbeddedPathPrefix) + "models/door_tex_" +
                       std::to_string(n);
        }
        vertexBlock = kLists + 8 + 16 * (commands + 1);
        textureBlock = vertexBlock + 24 + 24 * 168;
        bytes.assign(textureBlock + 8 + 16 * 12 + 4096 * 12, 0);
        Put<int32_t>(12, kLists);
        Put<int32_t>(16, static_cast<int32_t>(vertexBlock));
        // This offset is stored in 16 signed bits, so the lists and vertices together must stay
        // below 32768 bytes. The 9552 of a 338 command model fits easily.
        Put<int16_t>(8, static_cast<int16_t>(textureBlock));
        Put<uint32_t>(kLists, commands);
        for (uint32_t i = 0; i < commands; i++) {
            SetCommand(i, 0xE7000000, 0);
        }
        SetCommand(commands, 0xB8000000, 0);
        for (const int32_t at : kDoorCommands) {
            // Index 336 is inside both models used here. In a shorter model the check keeps the
            // end command, and the data behind it, from being overwritten.
            if (static_cast<uint32_t>(at) < commands) {
                SetCommand(static_cast<uint32_t>(at), 0xB6000000, 0);
            }
        }
        // The rebuild test expects digit 0 from texture 2 and the digits 2, 4, 5 and 7 from
        // textures 5, 7, 8 and 10. No image stands for a 9, which is made from texture 9, the 6.
        // These positions are not checked against the count, so a model needs more than 293
        // commands.
        const std::array<std::pair<uint32_t, size_t>, 9> images = {
            { { 48, 2 }, { 59, 4 }, { 258, 5 }, { 269, 6 }, { 275, 7 }, { 290, 8 }, { 291, 9 }, { 292, 10 }, { 293, 11 } }
        };
        for (const auto& [at, texture] : images) {
            // The command holds a raw pointer into paths, so the paths must be filled first and
            // left unchanged. A copied model would still point at the strings of the model it came
            // from.
            SetCommand(at, 0xFD100000, reinterpret_cast<uintptr_t>(paths[texture].c_str()));
        }
        SetCommand(267, 0x04000000 | 4 << 10, 0x01000000 + 24 * 120 + 1);
        Put<uint16_t>(vertexBlock + 20, 168);
        Put<int16_t>(textureBlock + 4, 12);
        for (uint32_t t = 0; t < 12; t++) {
            Put<uint32_t>(textureBlock + 8 + 16 * t, 4096 * t);
        }
        for (uint32_t i = 0; i < 4096; i++) {
            // The bytes count up in steps of 7, modulo 256, so the image differs from its reverse.
            // The first byte is 0 and the last is 4095 * 7 modulo 256 = 249, which is what an
            // upside-down copy must start with.
            bytes[textureBlock + 8 + 16 * 12 + 4096 * 9 + i] = static_cast<uint8_t>(i * 7);
        }
    }
    // Copies bytes instead of casting the pointer, so an offset needs no alignment. Nothing checks
    // the range: the offset plus the value's size must lie inside the buffer.
    template <typename T> void Put(size_t at, T value) { std::memcpy(bytes.data() + at, &value, sizeof value); }
    template <typename T> T Get(size_t at) const {
        T value;
        std::memcpy(&value, bytes.data() + at, sizeof value);
        return value;
    }
    // Both words are 64 bits wide, so the second can carry a whole pointer. Command 0 sits at byte
    // 72 and command 1 at byte 88.
    void SetCommand(uint32_t i, uint64_t w0, uint64_t w1) {
        Put<uint64_t>(kLists + 8 + 16 * i, w0);
        Put<uint64_t>(kLists + 8 + 16 * i + 8, w1);
    }
    Gfx Command(uint32_t i) const { return Get<Gfx>(kLists + 8 + 16 * i); }
    // Skips the block's 24 byte header, then steps 24 bytes a vertex; x is the float at the start
    // of each.
    float VertexX(uint32_t v) const { return Get<float>(vertexBlock + 24 + 24 * v); }
};

// Asks question 110 for a door counted from 1, while the costs are keyed from 0, so the cost under
// key 5 belongs to door 6. The marker is just a non-null address for the call to pass along.
bool ShowsCost(int32_t door) {
    int marker = 0;
    return PortEnhancements_VanillaBehavior(110, true, door, reinterpret_cast<ActorMarker*>(&marker));
}

TEST_F(DoorAndPerfPatchesTest, NoteDoorsShowTheGamesNumbersWithoutARomhackAndHideOverriddenOnes) {
    Patch().doorCosts = { { 5, 7 } };
    EXPECT_EQ(NoteDoorNumbers_GetCost(5), 7);
    // Door key 0 has no override and gives the game's own 50. Key 12 is one past the last of the
    // twelve doors and gives 0.
    EXPECT_EQ(NoteDoorNumbers_GetCost(0), 50);
    EXPECT_EQ(NoteDoorNumbers_GetCost(12), 0);
    EXPECT_TRUE(ShowsCost(6)) << "no romhack: the model's own number";

    qztest::Fakes().romhack = true;
    // The set-up ran the start-up without a romhack, so it has to run again for the features to
    // see the one set above.
    PortFeature_RunStartup();
    EXPECT_FALSE(ShowsCost(6)) << "the romhack's cost hides the baked number";
    EXPECT_TRUE(ShowsCost(1)) << "a door the romhack leaves alone";
}

TEST_F(DoorAndPerfPatchesTest, RebuiltDoorShowsOneDigitFromTheThreeDigitListWithItsLoadMovedBack) {
    qztest::Fakes().romhack = true;
    // Covers costs of one, two and three digits: door 6 shows 7, door 1 shows 42 and door 12 shows
    // 905. The 905 also needs the 0 and the turned 9.
    Patch().doorCosts = { { 5, 7 }, { 0, 42 }, { 11, 905 } };
    DoorModel model(338);
    EXPECT_IN_CHILD({
        const Gfx load = model.Command(267);
        Draws().markerModel = model.bytes.data();
        NoteDoorNumbers_Refresh();
        check(ShowsCost(6), "a rebuilt door shows its number");
        check(Draws().dlistTables.size() == 1, "the model draw takes the rebuilt lists");
        if (Draws().dlistTables.size() != 1) {
            // Leaves the do block that the macro puts around this body, so the failure noted above
            // still reaches the child's output and exit code. Going on would index a list of
            // unexpected size.
            break;
        }
        const auto* table = static_cast<const uint8_t*>(Draws().dlistTables[0]);
        const auto command = [&](uint32_t i) {
            Gfx g;
            // The rebuilt table keeps the model's layout, an 8 byte header and then 16 bytes a
            // command, so the command numbers mean the same in both.
            std::memcpy(&g, table + 8 + 16 * i, sizeof g);
            return g;
        };
        const auto digit = [&](size_t texture) { return reinterpret_cast<uintptr_t>(model.paths[texture].c_str()); };

        check(command(175).w0 == 0xB8000000u, "door 6's section ends after its call");
        const auto* door6 = reinterpret_cast<const Gfx*>(command(174).w1);
        check(door6 != nullptr, "door 6's section calls its number list");
        if (door6 == nullptr) {
            // The next checks read through this pointer, so a missing list ends the body here with
            // its failure already recorded.
            break;
        }
        check(door6[12].w1 == load.w1 - 96, "the vertex load moved back six vertices");
        check(door6[3].w1 == digit(10), "door 6 shows the digit 7");
        check(door6[14].w0 == 0xB8000000u, "one digit ends the list");

        const auto* door1 = reinterpret_cast<const Gfx*>(command(45).w1);
        check(door1[3].w1 == digit(7), "door 1's tens 4");
        check(door1[14].w1 == digit(5), "door 1's units 2");
        const auto* door12 = reinterpret_cast<const Gfx*>(command(336).w1);
        check(door12[14].w1 == digit(2), "door 12's tens 0");
        check(door12[20].w1 == digit(8), "door 12's units 5");
        const auto* turned = reinterpret_cast<const uint8_t*>(door12[3].w1);
        check(turned[0] == model.bytes[model.textureBlock + 8 + 16 * 12 + 4096 * 9 + 4095], "9 is 6 upside down");
        check(model.VertexX(116) == 182.0f && model.VertexX(124) == 158.0f, "the number plates' vertices moved");

        check(ShowsCost(1), "door 1 shows its number");
        check(Draws().dlistTables.size() == 2 && Draws().dlistTables[1] == Draws().dlistTables[0],
              "rebuilt once, then reused");
    });
}

TEST_F(DoorAndPerfPatchesTest, ADoorModelOfOtherShapeIsNeverRebuiltAndItsNumbersStayHidden) {
    qztest::Fakes().romhack = true;
    Patch().doorCosts = { { 5, 7 } };
    // One command short of the 338 that the rebuild accepts in the test above. All twelve door
    // commands and the digit images are still present, so only the shape can be the reason for the
    // refusal.
    DoorModel model(337);
    EXPECT_IN_CHILD({
        const std::vector<uint8_t> before = model.bytes;
        Draws().markerModel = model.bytes.data();
        NoteDoorNumbers_Refresh();
        check(!ShowsCost(6), "door 6's overridden number stays hidden");
        check(ShowsCost(1), "door 1 keeps its number");
        check(!ShowsCost(6), "and is not rebuilt at a second ask");
        check(Draws().dlistTables.empty(), "no rebuilt lists");
        check(model.bytes == before, "the model is untouched");
    });
}

// --- The lobby's door tiles ---

TEST_F(DoorAndPerfPatchesTest, LobbyTilesThatClampARepeatingTextureWrapOnlyOnTheLobbyList) {
    Commit("gEnhancements.Fixes.ZPLobbyDoorTile", 1);
    // Texture 3 is 32 by 32; tile 0 covers 16 by 16 texels of it, clamped with masks 5.
    const auto words = [] {
        // Built anew on each call because the handler edits the list in place. A fresh call then
        // gives the unedited words to compare with.
        return std::vector<uint32_t> {
            0xFD100000, 0xFF000003,           // texture image 3
            0xF5100000, 0x00080200 | 5 << 14 | 5 << 4, // tile 0, clamped, masks 5
            0xF2000000, (15 * 4) << 12 | 15 * 4,       // tile size 16 by 16
            0xBF000000, 0,                             // a triangle
            0xF5100000, 0x01080200 | 5 << 14 | 5 << 4, // tile 1 is left alone
        };
    };
    // Two bytes per texture, width and height, so texture 3 has its pair at 2 * 3 = 6 and at 7.
    // The event gets a count of four textures, the last of which is this one.
    std::vector<uint8_t> sizes(8, 0);
    sizes[6] = 32;
    sizes[7] = 32;
    // The second name differs only in its ending and the third only lacks the folder and prefix,
    // so neither a loose match on the lobby's name nor one on the ending would pass.
    for (const auto& [name, wraps] : { std::pair { "assets/models/JL_ZP_LOBBY_OPA", true },
                                       { "assets/models/JL_ZP_LOBBY_XLU", false }, { "ZP_LOBBY_OPA", false } }) {
        std::vector<uint32_t> list = words();
        ModelDisplayListLoadArgs args = { false, name, list.data(), static_cast<int32_t>(list.size()), sizes.data(), 4 };
        EventSystemCallEvent(PortEventIds::OnModelDisplayListLoad, &args, __FILE__, __LINE__, "test");
        // Word 3 is the second half of tile 0's command, and the mask picks its clamp bits. Masks
        // 5 repeat every 2^5 = 32 texels, the texture's full size, so with the bits cleared the
        // tile wraps over the whole image.
        EXPECT_EQ((list[3] & 0x80200) == 0, wraps) << name;
        // Word 9 is the same half of tile 1's command, which carries the same clamp bits and must
        // keep them.
        EXPECT_EQ(list[9], words()[9]) << name;
    }
}

// --- Performance patches ---

TEST_F(DoorAndPerfPatchesTest, PropSortEqualsAStableDescendingSort) {
    std::mt19937 random(7);
    for (int round = 0; round < 50; round++) {
        const int32_t count = 1 + static_cast<int32_t>(random() % 200);
        std::vector<Prop> props(static_cast<size_t>(count));
        std::vector<uint64_t> keys(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; i++) {
            // Each prop carries its starting index in x, so the sorted array shows where every
            // prop came from, even among equal keys.
            props[static_cast<size_t>(i)].x = static_cast<int16_t>(i);
            // Only twelve different keys for up to 200 props, so ties are common and an unstable
            // sort would be noticed.
            keys[static_cast<size_t>(i)] = random() % 12;
        }
        std::vector<int32_t> order(static_cast<size_t>(count));
        std::iota(order.begin(), order.end(), 0);
        // Sorts indices and leaves the keys alone. Keys 3, 5, 3 give the order 1, 0, 2: the
        // largest first, and the two equal ones as they stood.
        std::stable_sort(order.begin(), order.end(),
                         [&](int32_t a, int32_t b) { return keys[static_cast<size_t>(a)] > keys[static_cast<size_t>(b)]; });
        Cube cube {};
        cube.props = props.data();
        cube.propCount = static_cast<uint16_t>(count);
        // The patch reorders the props and the keys in place, so the expected order has to be
        // worked out before this call.
        EXPECT_FALSE(PortEnhancements_VanillaBehavior(53, true, &cube, keys.data()));
        for (int32_t i = 0; i < count; i++) {
            ASSERT_EQ(props[static_cast<size_t>(i)].x, order[static_cast<size_t>(i)]) << "round " << round;
        }
        // Read from the back the keys must ascend, which means the patch has moved them along with
        // their props.
        EXPECT_TRUE(std::is_sorted(keys.rbegin(), keys.rend()));
    }
}

// The game's lighting of one channel sum, written plainly: every light's distance
// taken with a square root.
std::array<float, 3> ReferenceLight(const QZVertex& v, const std::vector<MapLight>& lights) {
    std::array<float, 3> sum = { 0.0f, 0.0f, 0.0f };
    for (const MapLight& light : lights) {
        const float dx = v.x - light.localPosition.x;
        const float dy = v.y - light.localPosition.y;
        const float dz = v.z - light.localPosition.z;
        const float d = sqrtf(dx * dx + dy * dy + dz * dz);
        // A light reaches only vertices strictly inside its outer radius; one exactly on the edge
        // gets nothing.
        if (!(d < light.localOuterRadius)) {
            continue;
        }
        float strength = 1.0f;
        if (d > light.localInnerRadius) {
            // Falls off in a straight line between the radii. With radii 100 and 300, a vertex at
            // 200 gets 1 - 100 / 200 = 0.5, so a red of 200 adds 100. The divisor cannot be zero,
            // because this point is reached only when the distance lies above the inner and below
            // the outer radius.
            strength = 1.0f - (d - light.localInnerRadius) / (light.localOuterRadius - light.localInnerRadius);
        }
        sum[0] += light.red * strength;
        sum[1] += light.green * strength;
        sum[2] += light.blue * strength;
    }
    return sum;
}

TEST_F(DoorAndPerfPatchesTest, MapLightsEqualTheGamesLightingOnRandomVerticesAndLights) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> coordinate(-300.0f, 300.0f);
    std::uniform_real_distribution<float> radius(0.0f, 400.0f);
    for (int round = 0; round < 40; round++) {
        // The vector gets its full size here and never grows, so the light pointers collected
        // below stay valid.
        std::vector<MapLight> lights(1 + random() % 6);
        std::vector<MapLight*> taken;
        for (MapLight& light : lights) {
            light.localPosition = { coordinate(random), coordinate(random), coordinate(random) };
            light.localInnerRadius = radius(random);
            // Every fifth round has equal radii, a light with a hard edge and no falloff. In the
            // other rounds the outer radius may even come out smaller than the inner one.
            light.localOuterRadius = round % 5 == 0 ? light.localInnerRadius : radius(random);
            light.red = static_cast<int32_t>(random() % 256);
            light.green = static_cast<int32_t>(random() % 256);
            light.blue = static_cast<int32_t>(random() % 256);
            taken.push_back(&light);
        }
        std::vector<QZVertex> in(64);
        for (QZVertex& v : in) {
            v.x = coordinate(random);
            v.y = coordinate(random);
            v.z = coordinate(random);
            v.r = static_cast<uint8_t>(random());
            v.g = static_cast<uint8_t>(random());
            v.b = static_cast<uint8_t>(random());
        }
        std::vector<QZVertex> out(in.size());
        EXPECT_FALSE(PortEnhancements_VanillaBehavior(54, true, out.data(), out.data() + out.size(), in.data(),
                                                      taken.data(), taken.data() + taken.size()));
        for (size_t i = 0; i < in.size(); i++) {
            const std::array<float, 3> sum = ReferenceLight(in[i], lights);
            // Reference sums go through maplights_lit, so only the summing is worked out
            // separately. The final bytes must match exactly, with no tolerance.
            ASSERT_EQ(out[i].r, maplights_lit(in[i].r, sum[0])) << "round " << round << " vertex " << i;
            ASSERT_EQ(out[i].g, maplights_lit(in[i].g, sum[1]));
            ASSERT_EQ(out[i].b, maplights_lit(in[i].b, sum[2]));
        }
    }
}

TEST_F(DoorAndPerfPatchesTest, SnowRotationEqualsTheMatrixStacksTurns) {
    std::mt19937 random(3);
    std::uniform_real_distribution<float> angle(-360.0f, 360.0f);
    for (int round = 0; round < 100; round++) {
        // Every seventh round turns by exactly zero around x and every third uses the same 12.5
        // around y, so zero and repeated angles are compared along with random ones.
        const Vec3f rotation = { round % 7 == 0 ? 0.0f : angle(random), round % 3 == 0 ? 12.5f : angle(random), 0.0f };
        const Vec3f at = { angle(random), angle(random), angle(random) };
        mtxstack_reset();
        mtxstack_rotate_yxz(angle(random), angle(random), angle(random));
        mtxstack_translate(at.x, at.y, at.z);
        // Copies the matrix by value, because the turns below change the current one. Loading the
        // copy later gives the patch the same starting point.
        const MtxF start = *mtxstack_current();
        // The turn around y comes before the one around x; swapped, the two would give a different
        // matrix.
        mtxstack_rotate_y(rotation.y);
        mtxstack_rotate_x(rotation.x);
        const MtxF expected = *mtxstack_current();
        mtxstack_load(&start);
        EXPECT_FALSE(PortEnhancements_VanillaBehavior(55, true, &rotation));
        // Compares the bytes, so even a difference in the last bit of rounding fails.
        ASSERT_EQ(std::memcmp(mtxstack_current(), &expected, sizeof expected), 0) << "round " << round;
    }
}

TEST_F(DoorAndPerfPatchesTest, PropGridWarningsStopAfterTwentyOfAKind) {
    for (int i = 0; i < 25; i++) {
        // Every split warning has different numbers, so the limit must count by kind and not by
        // repeated text. Of the 25 calls of each kind, the last five must leave nothing in the
        // log.
        port_warnNodePropSplit(40 + i, 60);
        port_warnPropNotInCube(i, 3);
    }
    size_t splits = 0;
    size_t missing = 0;
    for (const std::string& text : mLog.Texts()) {
        splits += text.find("exceeds the old 31 limit") != std::string::npos ? 1 : 0;
        missing += text.find("prop not in cube") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(splits, 20u);
    EXPECT_EQ(missing, 20u);
    EXPECT_TRUE(mLog.Contains("cube node-prop split 40 of 60 exceeds the old 31 limit"));
    EXPECT_TRUE(mLog.Contains("cube_removeProp: prop not in cube (index 0, cnt 3)"));
}

} // namespace

}  // namespace door_and_perf_patches_test
