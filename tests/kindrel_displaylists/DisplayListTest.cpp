// Display lists extracted from a ROM: the walk over their commands, the assets it
// registers, and the "ODLT" entries with references rewritten to path hashes.
#include "archive/ResourceHeader.h"
#include "bytestream/PathHash.h"
#include "streams/BinaryWriter.h"
#include "support/Files.h"
#include "support/GraphicsRom.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace display_list_test {

namespace {

using qztest::GraphicsRom;
using testing::ElementsAreArray;
using Words = std::vector<uint32_t>;

constexpr uint32_t kEnd2 = 0xDF000000; // end of list, Y3DEX2
constexpr uint32_t kEnd = 0xB8000000;  // end of list, Y3D and Y3DEX
constexpr uint32_t kSync = 0xE7000000; // a command without references

uint64_t Hash(const std::string& path) {
    return crc64_path_hash(path.c_str());
}

// A path hash as it follows a command: high word, then low word.
Words HashWords(const std::string& path) {
    const uint64_t hash = Hash(path);
    return { static_cast<uint32_t>(hash >> 32), static_cast<uint32_t>(hash) };
}

Words Join(std::initializer_list<Words> parts) {
    Words all;
    for (const Words& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// A vertex asset's binary entry counts its vertices first.
uint32_t VertexCountOf(const std::vector<uint8_t>& entry) {
    return qztest::LittleWords(entry, 64).at(0);
}

// An asset kind that only occupies its address, for references to kinds built elsewhere.
class PlaceholderFactory : public QZ64::BaseFactory {
  public:
    class Exporter : public QZ64::BaseExporter {
      public:
        QZ64::ExportResult Export(std::ostream& write, std::shared_ptr<QZ64::IParsedData>, std::string&, YAML::Node&,
                                  std::string*) override {
            write << "placeholder";
            return std::nullopt;
        }
    };
    // Neither the ROM bytes nor the node is looked at, so a node with just a type and an offset is
    // enough here.
    std::optional<std::shared_ptr<QZ64::IParsedData>> parse(std::vector<uint8_t>&, YAML::Node&) override {
        return std::make_shared<QZ64::IParsedData>();
    }
    std::unordered_map<QZ64::ExportType, std::shared_ptr<QZ64::BaseExporter>> GetExporter() override {
        return { { QZ64::ExportType::Binary, std::make_shared<Exporter>() } };
    }
};

// A test writes command words into the ROM image, calls Run or RunError with the YAML assets and
// compares what CommandsOf reads back. Offset 0 of the image's data is address 0x06000000, so
// words written at 0x1000 are reached through 0x06001000.
class DisplayListExtraction : public testing::Test {
  protected:
    // The commands of a list's entry, after its version byte, padding and marker.
    Words CommandsOf(const std::string& entry) {
        const auto found = entries.find(entry);
        if (found == entries.end()) {
            ADD_FAILURE() << "no entry " << entry;
            return {};
        }
        // 88 is 64 bytes of header, 8 of version byte and padding, and 16 of marker, whose two
        // words are followed by the two hash words of the list's own path.
        return qztest::LittleWords(found->second, 88);
    }
    void Run(const std::string& assets, const std::string& ygx = "Y3DEX2") {
        rom.WriteSource(assets, ygx);
        entries = rom.Run(QZ64::ExportType::Binary, { { "TEXTURE", std::make_shared<PlaceholderFactory>() } });
    }

    // The error that ends the run.
    std::string RunError(const std::string& assets, const std::string& ygx = "Y3DEX2") {
        rom.WriteSource(assets, ygx);
        try {
            rom.Run();
        } catch (const std::runtime_error& error) {
            return error.what();
        }
        // Callers look for a part of the error message. This text contains none of those parts, so
        // a run that succeeds fails their check.
        return "the run went through";
    }

    qztest::TempDir dir;
    qztest::LogCapture log;
    GraphicsRom rom;
    std::map<std::string, std::vector<uint8_t>> entries;
};

TEST_F(DisplayListExtraction, ASubListCallBecomesItsPathHashInTheEntry) {
    // Segment 6 and offset 0x1000 of the called address return in the generated name. The called
    // list is not in the YAML, so its entry can come from the walk alone.
    rom.Words(0, { 0xDE000000, 0x06001000, kEnd2, 0 }).Words(0x1000, { kEnd2, 0 });
    Run("list: {type: GFX, offset: 0x06000000}\n");

    const std::string sub = "dl/dl_seg6_gfx_1000";
    ASSERT_TRUE(entries.contains(sub)) << log.Text();
    // Written apart from the exporter: the whole entry after its header.
    QLN::BinaryWriter expected;
    expected.Write(static_cast<uint8_t>(4));
    for (int i = 0; i < 7; i++) {
        expected.Write(static_cast<uint8_t>(0xFF));
    }
    // The call keeps its address, but its first byte changes from 0xDE to 0x31 and the hash of the
    // called list follows; the end command passes unchanged. These 10 words and the 8 bytes before
    // them make a payload of 48 bytes.
    for (const uint32_t word : Join({ { 0x33000000, 0xBEEFBEEF }, HashWords("dl/list"), { 0x31000000, 0x06001000 },
                                      HashWords(sub), { kEnd2, 0 } })) {
        expected.Write(word);
    }
    const std::vector<char> payload = expected.ToVector();
    const auto& entry = entries.at("dl/list");
    ASSERT_EQ(entry.size(), 64 + payload.size());
    EXPECT_EQ(std::vector<uint8_t>(entry.begin() + 64, entry.end()), std::vector<uint8_t>(payload.begin(), payload.end()));
    EXPECT_EQ(qztest::LittleWords(entry, 4).at(0), static_cast<uint32_t>(QZ64::ResourceType::DisplayList));
    EXPECT_THAT(CommandsOf(sub), ElementsAreArray(Words { kEnd2, 0 }));
}

TEST_F(DisplayListExtraction, ABranchEndsTheWalkAndTheEntryEndsAfterItsReference) {
    // The 0x01 in the second byte makes this call a branch. Control does not come back from it, so
    // the 0x21000000 command behind it must not show up in the entry.
    rom.Words(0, { 0xDE010000, 0x06001000, 0x21000000, 99, kEnd2, 0 }).Words(0x1000, { kEnd2, 0 });
    Run("list: {type: GFX, offset: 0x06000000}\n");

    EXPECT_TRUE(log.Has(spdlog::level::info, "Branch List Command Found"));
    // The branch flag is gone: the rewritten word is 0x31000000, as for a plain call. The end
    // command is added, since the walk stops before it gets to the ROM's own one.
    EXPECT_THAT(CommandsOf("dl/list"), ElementsAreArray(Join({ { 0x31000000, 0x06001000 },
                                                               HashWords("dl/dl_seg6_gfx_1000"), { kEnd2, 0 } })));
}

TEST_F(DisplayListExtraction, AListWithoutAnEndIsTruncatedAtTheEndOfItsRegion) {
    // One list limited by its size, one in the last eight bytes of the ROM.
    rom.Words(0, { kSync, 0, 0x21000000, 7 }).Words(GraphicsRom::kDataSize - 8, { kSync, 1 });
    // A command takes 8 bytes, so size 8 covers the first command of the one list and leaves
    // 0x21000000 outside. The other starts at 0xFFF8 and has 8 bytes left of the 0x10000 bytes of
    // data.
    Run("sized: {type: GFX, offset: 0x06000000, size: 8}\nlast: {type: GFX, offset: 0x0600FFF8}\n");

    EXPECT_THAT(CommandsOf("dl/sized"), ElementsAreArray(Words { kSync, 0, kEnd2, 0 }));
    EXPECT_THAT(CommandsOf("dl/last"), ElementsAreArray(Words { kSync, 1, kEnd2, 0 }));
    EXPECT_TRUE(log.Has(spdlog::level::warn,
                        "DL at 0x6000000 ran off the end of its buffer without G_ENDDL; truncating"));
    EXPECT_TRUE(log.Has(spdlog::level::warn,
                        "DL at 0x600FFF8 ran off the end of its buffer without G_ENDDL; truncating"));
}

TEST_F(DisplayListExtraction, ACountKeepsThatManyCommandsButRegistersTheNext) {
    rom.Words(0, { kSync, 0, 0xDE000000, 0x06001000, kEnd2, 0 }).Words(0x1000, { kEnd2, 0 });
    Run("list: {type: GFX, offset: 0x06000000, count: 1}\n");

    // No end command is added here, unlike for a truncated list: the entry holds exactly the one
    // command asked for.
    EXPECT_THAT(CommandsOf("dl/list"), ElementsAreArray(Words { kSync, 0 }));
    EXPECT_TRUE(entries.contains("dl/dl_seg6_gfx_1000"));
}

TEST_F(DisplayListExtraction, SubListsNestDeeperThan64ListsAreNotFollowed) {
    // List i at 16 i calls list i + 1; the last one only ends.
    constexpr uint32_t kLists = 100;
    for (uint32_t i = 0; i + 1 < kLists; i++) {
        rom.Words(16 * i, { 0xDE000000, 0x06000000 + 16 * (i + 1), kEnd2, 0 });
    }
    rom.Words(16 * (kLists - 1), { kEnd2, 0 });
    Run("list: {type: GFX, offset: 0x06000000}\n");

    // The list from the YAML is list 0, so 64 lists are lists 0 to 63. List 63 stands at 16 * 63 =
    // 0x3F0 and still gets an entry; list 64 at 0x400 does not.
    EXPECT_TRUE(entries.contains("dl/dl_seg6_gfx_3F0")) << log.Text();
    EXPECT_FALSE(entries.contains("dl/dl_seg6_gfx_400"));
    EXPECT_TRUE(log.Has(spdlog::level::err,
                        "DL at 0x60003F0: 1 list call(s) nest deeper than 64 lists and are not followed"))
        << log.Text();
}

TEST_F(DisplayListExtraction, ListsStartingInsideEachOtherReadABoundedNumberOfCommands) {
    // List i at 8 i calls list i + 1 and goes on into it: each list reads all the rest.
    constexpr uint32_t kLists = 800;
    // List i reads 801 - i commands up to the shared end at 8 * 800. Walked once each, the 801
    // lists would read 801 * 802 / 2 = 321,201 commands, which is over the limit of 262,144.
    for (uint32_t i = 0; i < kLists; i++) {
        rom.Words(8 * i, { 0xDE000000, 0x06000000 + 8 * (i + 1) });
    }
    rom.Words(8 * kLists, { kEnd2, 0 });
    // Declarations only: the run walks every list without writing its commands.
    rom.WriteSource("list: {type: GFX, offset: 0x06000000}\n");
    rom.Run(QZ64::ExportType::Header);

    EXPECT_GT(log.CountContaining(spdlog::level::err, "the lists reached from one list read more than 262144 "
                                                      "commands; this one ends here"),
              0u)
        << log.Text().substr(0, 2000);
}

TEST_F(DisplayListExtraction, RepeatedWarningsOfOneListAreSummedUp) {
    // 2,000 lists in 16 KB, list i at 8 i calling list i + 1 and going on into it: the
    // lists past the nesting limit are not registered, so every list written calls
    // hundreds of lists that cannot be found.
    constexpr uint32_t kLists = 2000;
    for (uint32_t i = 0; i < kLists; i++) {
        rom.Words(8 * i, { 0xDE000000, 0x06000000 + 8 * (i + 1) });
    }
    rom.Words(8 * kLists, { kEnd2, 0 });
    Run("list: {type: GFX, offset: 0x06000000}\n");

    const size_t lists = static_cast<size_t>(
        std::count_if(entries.begin(), entries.end(), [](const auto& entry) { return entry.first.starts_with("dl/"); }));
    ASSERT_GT(lists, 0u);
    const size_t shown = log.CountContaining(spdlog::level::warn, "Could not find display list at");
    EXPECT_GT(shown, 0u);
    // The cap is five shown warnings for a list, checked here as a sum: 10 lists may show at most
    // 50.
    EXPECT_LE(shown, 5 * lists);
    EXPECT_GT(log.CountContaining(spdlog::level::warn, "more warnings like these were left out"), 0u)
        << log.Text().substr(0, 2000);
}

TEST_F(DisplayListExtraction, SubListsInAnotherSegmentAreNotRegistered) {
    // The called address is in segment 5, the calling list in segment 6. Repeating the call's two
    // words where the hash would be keeps the reference four words long, resolved or not.
    rom.Words(0, { 0xDE000000, 0x05000040, kEnd2, 0 });
    Run("list: {type: GFX, offset: 0x06000000}\n");

    // Unresolved, the call stands in the place of its reference.
    EXPECT_THAT(CommandsOf("dl/list"),
                ElementsAreArray(Words { 0x31000000, 0x05000040, 0x31000000, 0x05000040, kEnd2, 0 }));
    EXPECT_TRUE(log.Has(spdlog::level::warn, "Could not find display list at 0x5000040"));
}

TEST_F(DisplayListExtraction, VertexLoadsBecomeVertexAssetsWithTheirCount) {
    // The count of 16 sits in a different place of w0 each time: as 0x10 in bits 12 to 19 of
    // 0x01010020, as 15 (one less) in bits 20 to 23 of 0x04F00100, and as 0x10 from bit 10 up in
    // 0x04004000.
    struct Case {
        const char* ygx;
        uint32_t w0;
        uint32_t end;
    };
    // 16 vertices into slots 0 to 15 in each dialect's encoding.
    const Case cases[] = {
        { "Y3DEX2", 0x01010020, kEnd2 },
        { "Y3D", 0x04F00100, kEnd },
        { "Y3DEX", 0x04004000, kEnd },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ygx);
        // Each pass writes the same entry names, so output left from the pass before could hide a
        // dialect that writes nothing.
        std::filesystem::remove_all("out");
        rom.Words(0, { c.w0, 0x06000100, c.end, 0 });
        Run("list: {type: GFX, offset: 0x06000000}\n", c.ygx);

        const std::string vertices = "dl/dl_seg6_vtx_100";
        ASSERT_TRUE(entries.contains(vertices)) << log.Text();
        EXPECT_EQ(VertexCountOf(entries.at(vertices)), 16u);
        // The three encodings end up in one form, 0x32010020, whose lower 24 bits are those of the
        // Y3DEX2 load. The second word is now a byte offset into the vertex asset, here 0, while
        // the end command keeps the dialect's own value.
        EXPECT_THAT(CommandsOf("dl/list"),
                    ElementsAreArray(Join({ { 0x32010020, 0 }, HashWords(vertices), { c.end, 0 } })));
    }
}

TEST_F(DisplayListExtraction, ALoadInsideAKnownArrayIsAnOffsetIntoIt) {
    // The array's symbol differs from its entry name: the reference names the entry.
    // The load starts four vertices in: 0x60 bytes of the array as the framework holds it.
    rom.Words(0, { 0x01010020, 0x06000100, 0x01010020, 0x06000140, kEnd2, 0 });
    // The 32 vertices of 16 bytes reach from 0x100 to 0x300 in the ROM. The second load starts
    // 0x40 / 16 = 4 vertices in, and 4 vertices of 24 bytes in memory give the offset 0x60.
    Run("verts: {type: VTX, offset: 0x06000100, count: 32, symbol: gVerts}\n"
        "list: {type: GFX, offset: 0x06000000}\n");

    EXPECT_THAT(CommandsOf("dl/list"), ElementsAreArray(Join({ { 0x32010020, 0 }, HashWords("dl/verts"),
                                                               { 0x32010020, 0x60 }, HashWords("dl/verts"),
                                                               { kEnd2, 0 } })));
    EXPECT_TRUE(log.Has(spdlog::level::info, "Found vtx at 0x6000140 matching last vtx at 0x6000100"));
    for (const auto& [name, bytes] : entries) {
        EXPECT_EQ(name.find("vtx_140"), std::string::npos) << name;
    }
}

TEST_F(DisplayListExtraction, LightBlocksAreRegisteredForLightMoves) {
    // The moves differ in their third byte: 0x09 registers a light block at its address, while
    // 0x06 registers none, so nothing is found at 0x300.
    rom.Words(0, { 0xDC08090A, 0x06000200, 0xDC08060A, 0x06000300, kEnd2, 0 });
    rom.Bytes(0x200, { 1, 2, 3, 0, 1, 2, 3, 0, 4, 5, 6, 0, 4, 5, 6, 0, 0x49, 0x49, 0xB7, 0, 0, 0, 0, 0 });
    Run("list: {type: GFX, offset: 0x06000000}\n");

    const std::string lights = "dl/dl_seg6_lights_200";
    ASSERT_TRUE(entries.contains(lights)) << log.Text();
    EXPECT_EQ(entries.size(), 3u) << "the second move names no light block";
    // 0xDC becomes 0x42 and the rest of the first word is kept. The second word is built from its
    // two low bytes: 0x0A, then 0x09 * 8 = 0x48. The unresolved move is written twice with a zero
    // second word, so its ROM address is lost.
    EXPECT_THAT(CommandsOf("dl/list"),
                ElementsAreArray(Join({ { 0x4208090A, 0x0A480000 }, HashWords(lights), { 0x4208060A, 0 },
                                        { 0x4208060A, 0 }, { kEnd2, 0 } })));
    EXPECT_TRUE(log.Has(spdlog::level::warn, "Could not find light at 0x6000300"));
}

TEST_F(DisplayListExtraction, ALightEightBytesIntoABlockTellsTheInterpreterToSkipThem) {
    // The ambient colour (light 2) at the block, light 1 eight bytes into it.
    rom.Words(0, { 0x03880010, 0x06000200, 0x03860010, 0x06000208, kEnd, 0 });
    Run("list: {type: GFX, offset: 0x06000000}\n", "Y3D");

    const std::string lights = "dl/dl_seg6_lights_200";
    // Both moves name the same block. The second word starts with the command's second byte, 0x88
    // or 0x86, and the load at 0x208 also gets 0x01 in the third byte for the 0x208 - 0x200 = 8
    // bytes to skip.
    EXPECT_THAT(CommandsOf("dl/list"),
                ElementsAreArray(Join({ { 0x42880010, 0x88000000 }, HashWords(lights), { 0x42860010, 0x86000100 },
                                        HashWords(lights), { kEnd, 0 } })));
}

TEST_F(DisplayListExtraction, MatrixLoadsNameTheirMatrixOrStandTwice) {
    // The matrix at 0x500 takes 0x40 bytes, so 0x600 is outside it. The walk does not register a
    // matrix by itself, so that load stays unresolved.
    rom.Words(0, { 0x01400040, 0x06000500, 0x01400040, 0x06000600, kEnd, 0 });
    Run("m: {type: MTX, offset: 0x06000500}\nlist: {type: GFX, offset: 0x06000000}\n", "Y3D");

    EXPECT_THAT(CommandsOf("dl/list"), ElementsAreArray(Join({ { 0x36400040, 0 }, HashWords("dl/m"),
                                                               { 0x36400040, 0 }, { 0x36400040, 0 }, { kEnd, 0 } })));
    EXPECT_TRUE(log.Has(spdlog::level::warn, "Could not find matrix at 0x6000600"));
}

TEST_F(DisplayListExtraction, TextureImagesAreRewrittenPerDialect) {
    struct Case {
        const char* ygx;
        uint32_t w1;
        Words expected;
    };
    // One load word serves all cases. Where it is rewritten, 0xFD becomes 0x20 and the low field
    // drops from 0x3F to 0x3E, except in Y3DEX2_WX64, which keeps 0x3F.
    const uint32_t w0 = 0xFD10003F;
    // Address 0x800 is the declared texture, 0x900 is not. An unresolved image is written twice,
    // and in Y3DEX2_WX64 the second copy keeps the original first word. Segment 5 in Y3DEX_ZT64,
    // and segments 0x0B and 4 in Y3DEX_QZ64, leave the first word as it is and set the lowest
    // address bit, as in 0x0B000010 to 0x0B000011.
    const Case cases[] = {
        { "Y3DEX2", 0x06000800, Join({ { 0x2010003E, 0x06000800 }, HashWords("dl/tex") }) },
        { "Y3DEX2", 0x06000900, { 0x2010003E, 0x06000900, 0x2010003E, 0x06000900 } },
        { "Y3DEX2_WX64", 0x06000800, Join({ { 0x2010003F, 0x06000800 }, HashWords("dl/tex") }) },
        { "Y3DEX2_WX64", 0x06000900, { 0x2010003F, 0x06000900, w0, 0x06000900 } },
        { "Y3DEX_ZT64", 0x05000000, { w0, 0x05000001, w0, 0x05000001 } },
        { "Y3DEX_ZT64", 0x04000000, { 0x2010003E, 0x04000000, 0x2010003E, 0x04000000 } },
        { "Y3DEX_QZ64", 0x0B000010, { w0, 0x0B000011, w0, 0x0B000011 } },
        { "Y3DEX_QZ64", 0x04000010, { w0, 0x04000011, w0, 0x04000011 } },
        { "Y3DEX_QZ64", 0x05000010, { 0x2010003E, 0x05000010, 0x2010003E, 0x05000010 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ygx) + " " + std::to_string(c.w1));
        std::filesystem::remove_all("out");
        // The prefix also matches Y3DEX2_WX64, which ends its lists with 0xDF too; the names
        // starting with Y3DEX_ do not match and use 0xB8.
        const uint32_t end = std::string(c.ygx).starts_with("Y3DEX2") ? kEnd2 : kEnd;
        rom.Words(0, { w0, c.w1, end, 0 });
        Run("tex: {type: TEXTURE, offset: 0x06000800}\nlist: {type: GFX, offset: 0x06000000}\n", c.ygx);
        EXPECT_THAT(CommandsOf("dl/list"), ElementsAreArray(Join({ c.expected, { end, 0 } })));
    }
}

TEST_F(DisplayListExtraction, SegmentSevenCallsGoByIndexInOneDialect) {
    rom.Words(0, { 0x06000000, 0x07000040, kEnd, 0 });
    Run("list: {type: GFX, offset: 0x06000000}\n", "Y3DEX_ZT64");
    // The offset 0x40 divided by the 8 bytes of a command gives index 8, hence 0x07000008. No hash
    // follows; the command is written twice to fill its four words.
    EXPECT_THAT(CommandsOf("dl/list"),
                ElementsAreArray(Words { 0x3D000000, 0x07000008, 0x3D000000, 0x07000008, kEnd, 0 }));
}

TEST_F(DisplayListExtraction, AMemoryMoveInADialectWithoutTableEndsTheRun) {
    rom.Words(0, { 0x00000000, 0x01000000, 0xB8000000, 0 });
    EXPECT_THAT(RunError("list: {type: GFX, offset: 0x06000000}\n", "Y3DB"),
                testing::HasSubstr("Unsupported YGX version"));
}

TEST_F(DisplayListExtraction, AReferenceToAnAssetOfAnotherKindFailsTheEntry) {
    // The vertex load points at a declared matrix. Finding some asset at the address is not
    // enough: its type must be the one the command needs.
    rom.Words(0, { 0x01010020, 0x06000500, kEnd2, 0 });
    EXPECT_THAT(RunError("m: {type: MTX, offset: 0x06000500}\nlist: {type: GFX, offset: 0x06000000}\n"),
                testing::HasSubstr("Found: MTX Expected: VTX"));
}

TEST_F(DisplayListExtraction, HeaderOutputDeclaresTheList) {
    rom.Words(0, { kEnd2, 0 });
    // The symbol becomes the C name, while the string after the __VRK__ mark comes from the node's
    // name, so the two can differ.
    rom.WriteSource("list: {type: GFX, offset: 0x06000000, symbol: gList}\n");
    rom.Run(QZ64::ExportType::Header);
    EXPECT_THAT(qztest::ReadFile("out/headers/dl.h"), testing::HasSubstr(
                                                  "static const ALIGN_ASSET(2) char gList[] = \"__VRK__dl/list\";\n\n"));
}

} // namespace

}  // namespace display_list_test
