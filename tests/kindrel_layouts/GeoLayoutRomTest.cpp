/*
 * Writes geometry layouts in the big-endian console format and checks the commands that
 * ReadGeoLayout collects from them. The walk starts at offset 0, records a command, follows its
 * child chains and then its next offset, so the order of the result shows the path taken. Offsets
 * are relative to the command that holds them. Broken structure, such as a cycle or cut fields,
 * ends the walk with a log line and keeps what was read, whereas an unknown opcode or a NaN
 * throws.
 */
#include "GeoLayoutFixtures.h"
#include "factories/qz64/GeoLayoutFactory.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace geo_layout_rom_test {

namespace {

using geotest::Be;
using geotest::Command;
using geotest::ConsoleLayout;
using QZ64::GeoCommand;
using QZ64::GeoValue;
using testing::ElementsAre;

constexpr uint32_t kSort = 1, kBone = 2, kLoadDL = 3, kNop = 4, kSkinning = 5, kBranch = 6, kCmd7 = 7, kLod = 8,
                   kSelector = 12, kDrawDistance = 13, kCmdF = 15, kCmd10 = 16;

// Offsets in the order of recording, so a command reached by two paths appears twice.
std::vector<uint32_t> Positions(const QZ64::GeoLayoutData& layout) {
    std::vector<uint32_t> positions;
    for (const GeoCommand& command : layout.commands) {
        positions.push_back(command.offset);
    }
    return positions;
}

// The symbol given here is the one that the expected log lines below start with.
std::shared_ptr<QZ64::GeoLayoutData> Walk(const ConsoleLayout& layout) {
    return QZ64::ReadGeoLayout(layout.Bytes(), "geo_sym");
}

TEST(GeoLayoutRom, ASingleLoadDLIsOneCommandAtZero) {
    const auto layout = Walk(ConsoleLayout().At(0, kLoadDL, 0, Be().U16(3).U16(20)));
    ASSERT_EQ(layout->commands.size(), 1u);
    EXPECT_EQ(layout->commands[0], geotest::LoadDL(0, 0, 3, 20));
}

TEST(GeoLayoutRom, ChildChainsComeBeforeTheSuccessor) {
    ConsoleLayout console;
    // The header is 8 bytes and the body 4, so the Bone ends at 0x0C, which is also its child
    // offset. The successor at 0x20 comes from the header.
    console.At(0x00, kBone, 0x20, Be().U8(0x0C).U8(7).U16(0x1234));
    console.At(0x0C, kLoadDL, 0, Be().U16(1).U16(2));
    console.At(0x20, kLoadDL, 0, Be().U16(3).U16(4));
    const auto layout = Walk(console);
    EXPECT_THAT(Positions(*layout), ElementsAre(0x00, 0x0C, 0x20));
    EXPECT_EQ(layout->commands[0], Command(kBone, 0, 0x20, { uint8_t { 0x0C }, uint8_t { 7 }, uint16_t { 0x1234 } }));
}

TEST(GeoLayoutRom, SortKeepsTheConsoleFieldsAndWalksItsSecondChildFirst) {
    ConsoleLayout console;
    // Two bytes of the console form are dropped: the 0xEE before the order 9 and the 0xFFFF
    // between the two child offsets. Other values there would make no difference to the command.
    console.At(0, kSort, 0, Be().F32(1).F32(2).F32(3).F32(4).F32(5).F32(6).U8(0xEE).U8(9).U16(40).U16(0xFFFF).U16(56));
    console.At(40, kLoadDL, 0, Be().U16(1).U16(1));
    console.At(56, kLoadDL, 0, Be().U16(2).U16(2));
    const auto layout = Walk(console);
    // The second child at 56 is recorded before the first at 40, although the first comes earlier
    // in both the fields and the ROM.
    EXPECT_THAT(Positions(*layout), ElementsAre(0, 56, 40));
    const std::vector<GeoValue> sort = { 1.0f,           2.0f, 3.0f, 4.0f, 5.0f, 6.0f, uint8_t { 9 }, uint16_t { 40 },
                                         uint16_t { 56 } };
    EXPECT_EQ(layout->commands[0].values, sort);
}

TEST(GeoLayoutRom, SelectorWalksItsOptionsLastFirstAndKeepsEmptyOnes) {
    ConsoleLayout console;
    // The option list is 0x20, 0, 0x40. The 0 stands for an option without commands: it is not
    // followed, but it has to stay in the values so that the later options keep their index.
    console.At(0, kSelector, 0, Be().U16(3).U16(5).U32(0x20).U32(0).U32(0x40));
    console.At(0x20, kLoadDL, 0, Be().U16(1).U16(1));
    console.At(0x40, kLoadDL, 0, Be().U16(2).U16(2));
    const auto layout = Walk(console);
    EXPECT_THAT(Positions(*layout), ElementsAre(0, 0x40, 0x20));
    EXPECT_EQ(layout->commands[0].values, (std::vector<GeoValue> { uint16_t { 3 }, uint16_t { 5 }, uint32_t { 0x20 },
                                                                   uint32_t { 0 }, uint32_t { 0x40 } }));
}

TEST(GeoLayoutRom, ABranchTargetIsKeptButNeverWalked) {
    ConsoleLayout console;
    console.At(0, kBranch, 0, Be().U32(0x10));
    console.At(0x10, kLoadDL, 0, Be().U16(1).U16(1));
    const auto layout = Walk(console);
    ASSERT_EQ(layout->commands.size(), 1u);
    EXPECT_EQ(layout->commands[0].values, (std::vector<GeoValue> { uint32_t { 0x10 } }));
}

TEST(GeoLayoutRom, AChainRunningOffTheEndEndsTheWalkSilently) {
    qztest::LogCapture log;
    // The next offset 0x100 lies far behind the 12 bytes of the layout. Starting a command outside
    // the layout is a normal end, unlike a command that starts inside and is cut off, which is
    // logged.
    const auto layout = Walk(ConsoleLayout().At(0, kLoadDL, 0x100, Be().U16(1).U16(1)));
    EXPECT_EQ(layout->commands.size(), 1u);
    EXPECT_EQ(log.Text(), "");
}

TEST(GeoLayoutRom, AChainNamedByTwoParentsIsRecordedTwice) {
    ConsoleLayout console;
    // Both child offsets are 40. Repeats are allowed as long as a command isn't reached from
    // itself, so the walk must not treat an already visited offset as a cycle.
    console.At(0, kSort, 0, Be().F32(0).F32(0).F32(0).F32(0).F32(0).F32(0).U16(0).U16(40).U16(0).U16(40));
    console.At(40, kLoadDL, 0, Be().U16(1).U16(1));
    qztest::LogCapture log;
    EXPECT_THAT(Positions(*Walk(console)), ElementsAre(0, 40, 40));
    EXPECT_EQ(log.Text(), "");
}

TEST(GeoLayoutRom, VariableCommandsReadTheirLists) {
    ConsoleLayout console;
    // The 0 ends the list and is not kept among the values. With it the command fills 16 bytes,
    // where the next one starts.
    console.At(0, kSkinning, 16, Be().U16(5).U16(0x10).U16(0x20).U16(0));
    // 8 header bytes, 4 bytes of fields and 2 ids end at 30, and the next offset 16 skips the last
    // two bytes up to 32.
    console.At(16, kCmdF, 16, Be().U16(0).U8(2).U8(0x81).U8(7).U8(9));
    console.At(32, kCmd7, 12, Be().U16(0xBEEF).U16(6));
    console.At(44, kNop, 12, Be().U8(1).U8(2).U8(3).U8(4));
    console.At(56, kCmd10, 0, Be().U32(0xFFFFFFFE));
    const auto layout = Walk(console);
    ASSERT_EQ(layout->commands.size(), 5u);
    EXPECT_EQ(layout->commands[0].values,
              (std::vector<GeoValue> { uint16_t { 5 }, uint16_t { 0x10 }, uint16_t { 0x20 } }));
    EXPECT_EQ(layout->commands[1].values, (std::vector<GeoValue> { uint16_t { 0 }, uint8_t { 2 }, uint8_t { 0x81 },
                                                                   uint8_t { 7 }, uint8_t { 9 } }));
    // The 0xBEEF in the console bytes is replaced by 0, so the values no longer tell what stood
    // there.
    EXPECT_EQ(layout->commands[2].values, (std::vector<GeoValue> { uint16_t { 0 }, uint16_t { 6 } }));
    EXPECT_EQ(layout->commands[3].values,
              (std::vector<GeoValue> { uint8_t { 1 }, uint8_t { 2 }, uint8_t { 3 }, uint8_t { 4 } }));
    // The wrap mode is signed: 0xFFFFFFFE reads as -2.
    EXPECT_EQ(layout->commands[4].values, (std::vector<GeoValue> { int32_t { -2 } }));
}

TEST(GeoLayoutRom, UnknownOpcodesAndNaNFloatsFailTheParse) {
    try {
        Walk(ConsoleLayout().At(0, 17, 0, Be().U32(0)));
        // Reached only if nothing was thrown. FAIL returns from the test, so the catch block
        // doesn't see it.
        FAIL() << "opcode 17 was accepted";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "QZ64::GeoLayoutFactory: Unknown OpCode Found 17");
    }
    try {
        // The NaN is the first of the five floats, and the error comes from the reader itself, so
        // its text names no layout or offset.
        Walk(ConsoleLayout().At(0, kLod, 0, Be().F32(NAN).F32(0).F32(0).F32(0).F32(0).U32(0)));
        FAIL() << "a NaN was accepted";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "BinaryReader::ReadFloat(): Error reading stream");
    }
}

TEST(GeoLayoutRom, ACycleEndsTheWalkWithALogLine) {
    struct Case {
        const char* name;
        ConsoleLayout console;
    };
    // The seventh field is the child offset, a signed 16-bit value: 0xFFF4 is -12, which leads
    // from the command at 12 back to 0. The 32-bit next offset 0xFFFFFFF4 in the first case wraps
    // to the same place.
    const auto drawDistanceBack = Be().U16(0).U16(0).U16(0).U16(0).U16(0).U16(0).U16(0xFFF4).U16(0);
    const Case cases[] = {
        { "a next offset leads back",
          ConsoleLayout().At(0, kLoadDL, 12, Be().U16(1).U16(1)).At(12, kLoadDL, 0xFFFFFFF4, Be().U16(2).U16(2)) },
        { "a child offset leads back",
          ConsoleLayout().At(0, kLoadDL, 12, Be().U16(1).U16(1)).At(12, kDrawDistance, 0, drawDistanceBack) },
    };
    for (const Case& test : cases) {
        qztest::LogCapture log;
        const auto layout = Walk(test.console);
        // The command at 0 is not recorded a second time, since the check comes before the command
        // is added.
        EXPECT_THAT(Positions(*layout), ElementsAre(0, 12)) << test.name;
        EXPECT_TRUE(log.Has(spdlog::level::err,
                            "[QZ64:GEO] geo_sym: the command at 0x0 leads back to itself, the walk ends there"))
            << test.name << "\n"
            << log.Text();
    }
}

TEST(GeoLayoutRom, ChainsSharedOverAndOverStopAtTheCommandBound) {
    // Every Sort names the next one twice: 2^20 ways down to the last.
    ConsoleLayout console;
    constexpr uint32_t kSorts = 20;
    for (uint32_t i = 0; i < kSorts; i++) {
        // Each Sort is 40 bytes and names the command right behind it as both children. Unbounded,
        // the walk would record 2^21 - 1 commands from 21 stored ones, and no cycle check would
        // stop it, because every path only leads forward.
        console.At(40 * i, kSort, 0, Be().F32(0).F32(0).F32(0).F32(0).F32(0).F32(0).U16(0).U16(40).U16(0).U16(40));
    }
    console.At(40 * kSorts, kLoadDL, 0, Be().U16(1).U16(1));
    qztest::LogCapture log;
    // The result holds exactly the bound, so the commands up to it are kept and the one that would
    // exceed it is not.
    EXPECT_EQ(Walk(console)->commands.size(), QZ64::kGeoMaxCommands);
    EXPECT_TRUE(log.Has(spdlog::level::err, "[QZ64:GEO] geo_sym: more than 65536 commands, the walk ends there"))
        << log.Text();
}

TEST(GeoLayoutRom, FieldsPastTheEndEndTheWalkWithALogLine) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* line;
    };
    // Puts an intact LoadDL of 12 bytes in front, so the damaged command always starts at 0xC and
    // there is something for the walk to keep.
    const auto loadThen = [](uint32_t opcode, const qztest::ByteWriter& body) {
        return ConsoleLayout().At(0, kLoadDL, 12, Be().U16(1).U16(1)).At(12, opcode, 0, body).Bytes();
    };
    // Each body ends too early in its own way: two of six floats, a list with no 0 to stop at, one
    // offset for two options, and one id where 9 are announced.
    const Case cases[] = {
        { "a cut Sort", loadThen(kSort, Be().F32(0).F32(0)), "the Sort at 0xC" },
        { "a Skinning list without its 0", loadThen(kSkinning, Be().U16(1).U16(2).U16(3)), "the Skinning at 0xC" },
        { "Selector options past the end", loadThen(kSelector, Be().U16(2).U16(0).U32(0x20)), "the Selector at 0xC" },
        { "ids past the end", loadThen(kCmdF, Be().U16(0).U8(9).U8(0).U8(1)), "the UnknownCmdF at 0xC" },
    };
    for (const Case& test : cases) {
        qztest::LogCapture log;
        const auto layout = QZ64::ReadGeoLayout(test.bytes, "geo_sym");
        // Only the LoadDL is left: a command whose fields can't all be read is not recorded in
        // part.
        EXPECT_THAT(Positions(*layout), ElementsAre(0)) << test.name;
        EXPECT_TRUE(log.Has(spdlog::level::err, std::string("[QZ64:GEO] geo_sym: ") + test.line +
                                                    " runs past the end of the layout, the walk ends there"))
            << test.name << "\n"
            << log.Text();
    }
}

} // namespace

}  // namespace geo_layout_rom_test
