// The display-list commands the game writes through the port, and texture path pointers
// read back into texture numbers.
#include "ResourceFixture.h"

#include "support/GraphicsResources.h"

#include <cstdint>
#include <functional>

namespace command_writers_test {

namespace {

// One writer call and the two full 64-bit words it has to leave in the command. The name becomes
// the suffix of the generated test's name, so it has to be unique and made of letters and digits.
struct CommandCase {
    const char* name;
    std::function<void(Gfx*)> write;
    uint64_t w0;
    uint64_t w1;
};

// Turns a plain number into a pointer, so that the expected second word is that same number. The
// test never reads through it.
const void* At(uintptr_t address) {
    return reinterpret_cast<const void*>(address);
}

class CommandWordsTest : public testing::TestWithParam<CommandCase> {};

// The command starts as all ones, so a writer that stores just the low half of a word, or skips
// one, leaves ones behind and fails.
TEST_P(CommandWordsTest, WritesTheCommandWords) {
    Gfx command { 0xFFFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFF };
    GetParam().write(&command);
    EXPECT_EQ(command.w0, GetParam().w0) << std::hex << command.w0;
    EXPECT_EQ(command.w1, GetParam().w1) << std::hex << command.w1;
}

// Segment numbers are stored times four in 16 bits: 6 gives 0x18, and 0x4003 gives 0x1000C, cut to
// 0x000C. A vertex load holds twice the first slot, the count shifted by 10, and the byte length
// less one at 24 bytes a vertex: 4 vertices from slot 5 give 0x0A, 0x1000 and 95 (0x5F), together
// 0x040A105F. A segmented address keeps 4 bits of segment and 24 of offset. A texture image holds
// the format at bit 21, the size at bit 19 and the width less one.
INSTANTIATE_TEST_SUITE_P(
    Writers, CommandWordsTest,
    testing::Values(
        CommandCase { "SegmentSix", [](Gfx* g) { port_gfxSegment(g, 6, At(0x80001234)); }, 0xBC001806, 0x80001234 },
        CommandCase { "SegmentMasked", [](Gfx* g) { port_gfxSegment(g, 0x4003, nullptr); }, 0xBC000C06, 0 },
        CommandCase { "ThirtyTwoVertices", [](Gfx* g) { port_gfxVertex(g, At(0x1000), 32, 0); }, 0x040082FF, 0x1000 },
        CommandCase { "VerticesFromSlotFive", [](Gfx* g) { port_gfxVertex(g, At(0x2000), 4, 5); }, 0x040A105F, 0x2000 },
        CommandCase { "SegmentedVertices", [](Gfx* g) { port_gfxVertexSegmented(g, 4, 0x123, 1, 0); }, 0x04000417,
                      0x04000123 },
        CommandCase { "SegmentedVerticesMasked", [](Gfx* g) { port_gfxVertexSegmented(g, 0x13, 0x1FFFFFF, 2, 0); },
                      0x0400082F, 0x03FFFFFF },
        CommandCase { "Rgba16TextureImage", [](Gfx* g) { port_gfxSetTextureImage(g, 0, 2, 32, At(0x5000)); },
                      0xFD10001F, 0x5000 },
        CommandCase { "Ia8TextureImage", [](Gfx* g) { port_gfxSetTextureImage(g, 3, 1, 64, nullptr); }, 0xFD68003F, 0 },
        CommandCase { "DisplayListByAddress", [](Gfx* g) { port_gfxDisplayList(g, At(0x7000)); }, 0x06000000, 0x7000 },
        // A small number is left alone whatever memory there would read.
        CommandCase { "DisplayListBelowThePointerRange", [](Gfx* g) { port_gfxDisplayList(g, At(0x1234)); }, 0x06000000,
                      0x1234 }),
    [](const testing::TestParamInfo<CommandCase>& info) { return info.param.name; });

// Unlike the display-list and vertex writers, this one stores the path's own address in the
// command and resolves nothing. The text therefore has to stay in place for as long as the command
// may be read.
TEST(TextureImageTest, APathPointerIsPassedOnForTheInterpreter) {
    static const char path[] = "__VRK__textures/grass";
    Gfx command {};
    port_gfxSetTextureImage(&command, 0, 2, 32, path);
    EXPECT_EQ(command.w1, reinterpret_cast<uint64_t>(path));
}

// A texture path and what the parser returns for it, once with a place to report a palette and
// once without; -1 stands for no texture number.
struct ParseCase {
    const char* text;
    int32_t withFlag;
    bool palette;
    int32_t withoutFlag;
};

class TexturePathTest : public testing::TestWithParam<ParseCase> {};

TEST_P(TexturePathTest, ReadsTheTextureNumber) {
    // Even storage: an odd pointer is a segmented address.
    alignas(8) char text[64] = {};
    // The text is copied because a string literal may lie at an odd address, where the parser
    // would turn it down whatever it says.
    std::snprintf(text, sizeof(text), "%s", GetParam().text);
    // Starts as the opposite of the expected flag, so the check below fails if the parser leaves
    // it unwritten.
    bool palette = !GetParam().palette;
    EXPECT_EQ(ResourceHelpers_ParseTexturePathPointer(text, &palette), GetParam().withFlag);
    // What happens to the flag when no number is found is left open here.
    if (GetParam().withFlag >= 0) {
        EXPECT_EQ(palette, GetParam().palette);
    }
    // A caller that passes null has no way to learn that the number belongs to a palette, so a
    // "_TLUT" path gives -1 here although it gave 12 above.
    EXPECT_EQ(ResourceHelpers_ParseTexturePathPointer(text, nullptr), GetParam().withoutFlag);
}

// The last "_tex_" counts, so "_tex_3_tex_7" is 7. Just the exact ending "_TLUT" marks a palette:
// "_TLUTX" still reads as texture 4. A path without the "__VRK__" mark is refused even when the
// rest fits.
INSTANTIATE_TEST_SUITE_P(Paths, TexturePathTest,
                         testing::Values(ParseCase { "__VRK__models/a_tex_12", 12, false, 12 },
                                         ParseCase { "__VRK__models/a_tex_12_TLUT", 12, true, -1 },
                                         ParseCase { "__VRK__models/a_tex_3_tex_7", 7, false, 7 },
                                         ParseCase { "__VRK__models/a_tex_4_TLUTX", 4, false, 4 },
                                         ParseCase { "__VRK__models/a", -1, false, -1 },
                                         ParseCase { "models/a_tex_12", -1, false, -1 }));

// The text from its second character on is a well-formed path to texture 1, so the odd address
// alone is what makes the second call return -1.
TEST(TexturePathPointerTest, NullAndOddPointersAreNoPaths) {
    // The alignment puts the array on an even address, which makes text + 1 odd for certain.
    alignas(8) char text[] = "x__VRK__models/a_tex_1";
    EXPECT_EQ(ResourceHelpers_ParseTexturePathPointer(nullptr, nullptr), -1);
    EXPECT_EQ(ResourceHelpers_ParseTexturePathPointer(text + 1, nullptr), -1);
}

// Mounts one display list and one vertex entry for the writers to look up by path.
class PathPointerTest : public qztest::PortResourceTest {
  protected:
    void SetUp() override {
        PortResourceTest::SetUp();
        // Entries are stored under bare names; the "__VRK__" mark belongs to the pointers the
        // tests pass, not to the archive.
        qztest::WriteZip("gfx.v2k",
                         { { "dl/tree", qztest::DisplayListEntry(0, { { 0xE7000000, 0 }, { 0xB8000000, 0 } }) },
                           { "vtx/quad", qztest::VertexEntry({ { 1, 2, 3, 0, 0, 0, 0, 0, 0, 0 } }) } });
        Mount({ "gfx.v2k" });
    }
};

// The path is looked up while the command is written, so the command and the return value both
// hold the list's address rather than the text's.
TEST_F(PathPointerTest, ADisplayListPathIsCalledAsTheListItNames) {
    static const char path[] = "__VRK__dl/tree";
    Gfx command {};
    const void* written = port_gfxDisplayList(&command, path);
    // Asking for the bare name after the write has to give the same address, which shows that both
    // lookups end at one loaded list.
    const Gfx* list = ResourceMgr_ResolvePathPointer("dl/tree");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(written, list);
    EXPECT_EQ(command.w0, 0x06000000u);
    EXPECT_EQ(command.w1, reinterpret_cast<uint64_t>(list));
    // The first word of the stored entry, so the address leads to this list's commands and not
    // just to something non-null.
    EXPECT_EQ(list[0].w0, 0xE7000000u);
}

TEST_F(PathPointerTest, AMissingDisplayListLeavesACommandThatDoesNothing) {
    static const char path[] = "__VRK__dl/missing";
    // Filled with non-zero words so that the zeros below can come only from the writer.
    Gfx command { 0xFFFFFFFF, 0xFFFFFFFF };
    // A failed lookup is reported to the caller as null, besides the zeroed command.
    EXPECT_EQ(port_gfxDisplayList(&command, path), nullptr);
    EXPECT_EQ(command.w0, 0u);
    EXPECT_EQ(command.w1, 0u);
}

// A vertex path ends up as the address of the loaded vertex data, while the first word is built as
// for a plain pointer: one vertex is 1 << 10 plus 24 - 1, which is 0x0417.
TEST_F(PathPointerTest, AVertexPathLoadsTheVertexData) {
    static const char path[] = "__VRK__vtx/quad";
    Gfx command {};
    port_gfxVertex(&command, path, 1, 0);
    EXPECT_EQ(command.w0, 0x04000417u);
    EXPECT_NE(command.w1, 0u);
    EXPECT_EQ(reinterpret_cast<void*>(command.w1), ResourceMgr_GetDataByName("vtx/quad"));

    // The command still holds the address from the first call, so a zero shows that the failed
    // lookup overwrote it and left no stale pointer.
    static const char missing[] = "__VRK__vtx/none";
    port_gfxVertex(&command, missing, 1, 0);
    EXPECT_EQ(command.w1, 0u);
}

} // namespace

}  // namespace command_writers_test
