/*
 * Runs hand-built display list entries through the loader and checks which commands end up in
 * Instructions. An entry is a 64-byte header, a microcode byte, seven filler bytes and then
 * commands of two 32-bit words. The microcode picks the opcode that ends the list; reading stops
 * after that command, and a payload that runs out first gives a null resource. The second half of
 * a hash command is data, stored without being tested as an end.
 */
#include "LoaderFixture.h"
#include "yarro/resource/type/DisplayList.h"

#include <vector>

namespace binary_display_list_test {

namespace {

using qztest::DisplayListEntry;
using Yarro::DisplayList;

constexpr Gfx kNoOp = { 0x00000000, 0 };
constexpr Gfx kTri = { 0x05000102, 0x00000000 };

class BinaryDisplayListTest : public qztest::GraphicsLoaderTest {};

struct EndCase {
    uint8_t microcode;
    uint32_t endOpcode;
    // Opcodes of the other families, which must not end the list.
    std::vector<uint32_t> otherEnds;
};

TEST_F(BinaryDisplayListTest, EachMicrocodeEndsAtItsOwnEndCommand) {
    const std::vector<EndCase> cases = {
        { 0, 0xB8, { 0xDF, 0xFF } }, { 3, 0xB8, { 0xDF, 0xFF } },   { 4, 0xDF, { 0xB8, 0xFF } },
        { 5, 0xDF, { 0xB8, 0xFF } }, { 6, 0xFF, { 0xB8, 0xDF } },   { 0x80, 0xFF, { 0xB8, 0xDF } },
        { 0xFF, 0xFF, { 0xB8, 0xDF } },
    };
    for (const EndCase& c : cases) {
        std::vector<Gfx> commands = { kTri };
        for (const uint32_t other : c.otherEnds) {
            // The other families' end opcodes come before the real one, so mistaking either for
            // the end would cut the list short.
            commands.push_back({ static_cast<uint64_t>(other) << 24, 0x11 });
        }
        commands.push_back({ static_cast<uint64_t>(c.endOpcode) << 24, 0 });
        // Anything after the end command is not read.
        commands.push_back(kNoOp);
        const auto list = Load<DisplayList>(DisplayListEntry(c.microcode, commands));
        ASSERT_NE(list, nullptr) << "microcode " << int(c.microcode) << "\n" << log.Text();
        // The microcode byte is sign-extended before it is stored unsigned: 0x80 becomes
        // 0xFFFFFF80 and 0xFF becomes 0xFFFFFFFF.
        EXPECT_EQ(list->Microcode, static_cast<uint32_t>(static_cast<int8_t>(c.microcode)));
        // Five commands go in and four come out: the end command is kept, the no-op after it is
        // not.
        ASSERT_EQ(list->Instructions.size(), commands.size() - 1) << "microcode " << int(c.microcode);
        EXPECT_EQ(list->Instructions.back().w0, static_cast<uint64_t>(c.endOpcode) << 24);
        EXPECT_EQ(list->Instructions[1].w0, static_cast<uint64_t>(c.otherEnds[0]) << 24);
        EXPECT_EQ(list->Instructions[1].w1, 0x11u);
    }
}

TEST_F(BinaryDisplayListTest, OnlyTheEndCommandGivesAListOfOne) {
    const auto list = Load<DisplayList>(DisplayListEntry(2, { { 0xB8000000, 0 } }));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Instructions.size(), 1u);
    // Both 32-bit words are widened to 64 bits in memory, so one command takes 16 bytes.
    EXPECT_EQ(list->GetPointerSize(), 16u);
    EXPECT_EQ(list->GetPointer(), list->Instructions.data());
    EXPECT_EQ(list->GetRawPointer(), static_cast<void*>(list->Instructions.data()));
}

TEST_F(BinaryDisplayListTest, TheFirstCommandIsReadEightBytesIntoThePayload) {
    // Filler bytes that are not zero are skipped just the same.
    std::string entry = DisplayListEntry(2, { { 0xE7000000, 0 }, { 0xB8000000, 0 } });
    // Bytes 65 to 71 lie between the microcode byte at 64 and the first command at 72. 0xB8 is
    // this microcode's end opcode, so a reader that started too early could meet a false end here.
    for (size_t i = 65; i < 72; i++) {
        entry[i] = static_cast<char>(0xB8);
    }
    const auto list = Load<DisplayList>(entry);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Instructions.size(), 2u);
    EXPECT_EQ(list->Instructions[0].w0, 0xE7000000u);
}

TEST_F(BinaryDisplayListTest, AHashWordThatLooksLikeTheEndDoesNotEndTheList) {
    const std::vector<uint32_t> hashOpcodes = { 0x20, 0x31, 0x32, 0x33, 0x35, 0x36, 0x42 };
    for (const uint32_t opcode : hashOpcodes) {
        // These opcodes take two slots, the second holding the raw hash. Testing 0xB8ABCDEF as a
        // command would find 0xB8 in its top byte and stop at two entries instead of four.
        const std::vector<Gfx> commands = {
            { static_cast<uint64_t>(opcode) << 24, 0x1234 },
            { 0xB8ABCDEF, 0x01234567 }, // the hash: its upper byte is the end opcode
            kTri,
            { 0xB8000000, 0 },
        };
        const auto list = Load<DisplayList>(DisplayListEntry(2, commands));
        ASSERT_NE(list, nullptr) << std::hex << opcode;
        ASSERT_EQ(list->Instructions.size(), 4u) << std::hex << opcode;
        EXPECT_EQ(list->Instructions[1].w0, 0xB8ABCDEFu);
        EXPECT_EQ(list->Instructions[1].w1, 0x01234567u);
    }
}

TEST_F(BinaryDisplayListTest, WordsAreSwappedForABigEndianPayloadAndWidenedWithoutSign) {
    const std::string entry = qztest::GraphicsHeader(qztest::kDisplayListType, 0, true) +
                              qztest::DisplayListPayload(2, { { 0xFD10001F, 0x80000001 }, { 0xB8000000, 0 } }, true);
    const auto list = Load<DisplayList>(entry);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Instructions[0].w0, 0xFD10001Fu);
    // The top bit is set, so sign extension would give 0xFFFFFFFF80000001.
    EXPECT_EQ(list->Instructions[0].w1, 0x80000001u);
}

TEST_F(BinaryDisplayListTest, APayloadWithoutItsEndCommandFailsToLoad) {
    // 0xDF ends lists of another microcode family but not of microcode 2, so the reader runs into
    // the end of the payload.
    EXPECT_EQ(Load<DisplayList>(DisplayListEntry(2, { kTri, { 0xDF000000, 0 } })), nullptr);
    EXPECT_TRUE(log.Contains("Failed to load resource at path test/entry")) << log.Text();
}

} // namespace

}  // namespace binary_display_list_test
