/*
 * Checks the YAML form of geometry layouts in both directions. Import turns nested lists of
 * commands into the flat list with offsets, placing each command, then its children, then its
 * successor. Export follows those offsets from 0 and writes the nesting back, so the offsets
 * themselves don't appear in the text, apart from plain values such as a Branch target. Import
 * throws on bad input with a path to the spot, while export logs a missing command and ends the
 * list there.
 */
#include "GeoLayoutFixtures.h"
#include "factories/qz64/GeoLayoutFactory.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace geo_layout_yaml_test {

namespace {

using geotest::Command;
using geotest::LoadDL;
using QZ64::GeoCommand;
using QZ64::GeoLayoutData;
using QZ64::GeoValue;

// Most texts here use the key geo while the symbol passed is geo_sym, so the key need not match
// it. The symbol shows up in the error for a document without a single top-level key.
std::shared_ptr<GeoLayoutData> Import(const std::string& text) {
    return QZ64::GeoLayoutFromYaml(std::vector<uint8_t>(text.begin(), text.end()), "geo_sym");
}

// The marker for accepted text makes a missing error visible as a plain string mismatch in the
// caller's comparison.
std::string ImportError(const std::string& text) {
    try {
        Import(text);
    } catch (const std::exception& error) {
        return error.what();
    }
    return "(accepted)";
}

// Takes commands with offsets set by hand, which lets a test describe layouts that import would
// not produce, such as a child before its parent.
std::string Export(std::vector<GeoCommand> commands) {
    GeoLayoutData layout;
    layout.commands = std::move(commands);
    return QZ64::GeoLayoutToYaml(layout, "geo_sym");
}

// A list of n LoadDL commands, indented by indent spaces.
std::string LoadDLs(size_t n, const std::string& indent) {
    // The indent has to match the list that the text is inserted into, or YAML would attach the
    // commands to another parent.
    std::string text;
    for (size_t i = 0; i < n; i++) {
        text += indent + "- LoadDL: {dlIndex: 1, triCount: 1}\n";
    }
    return text;
}

// "0, 0, ..." with n zeros.
std::string ZeroList(size_t n) {
    // n must be at least 1, because the first zero is written unconditionally.
    std::string list = "0";
    for (size_t i = 1; i < n; i++) {
        list += ", 0";
    }
    return list;
}

TEST(GeoLayoutYaml, CommandsAreLaidOutBehindEachOther) {
    EXPECT_EQ(Import("geo:\n  - LoadDL: {dlIndex: 1, triCount: 2}\n")->commands,
              (std::vector<GeoCommand> { LoadDL(0, 0, 1, 2) }));
    // A LoadDL has 12 bytes but takes up 16, so the second one starts at 16. The last command of a
    // chain has the next offset 0.
    EXPECT_EQ(Import("geo:\n" + LoadDLs(2, "  "))->commands,
              (std::vector<GeoCommand> { LoadDL(0, 16, 1, 1), LoadDL(16, 0, 1, 1) }));
}

TEST(GeoLayoutYaml, AChildStartsRightBehindItsParent) {
    const auto layout = Import("geo:\n"
                               "  - Bone:\n"
                               "      boneId: 4\n"
                               "      unkBoneInfo: 5\n"
                               "      Child:\n" +
                               LoadDLs(1, "        ") + LoadDLs(1, "  "));
    // The child offset 16 is the space taken by the Bone alone. Its next offset is 32, as it must
    // also skip the child's 16 bytes. The child is the last of its own chain and therefore has 0.
    EXPECT_EQ(layout->commands,
              (std::vector<GeoCommand> { Command(2, 0, 32, { uint8_t { 16 }, uint8_t { 4 }, uint16_t { 5 } }),
                                         LoadDL(16, 0, 1, 1), LoadDL(32, 0, 1, 1) }));
}

TEST(GeoLayoutYaml, ASkinningCommandTakesEightBytesMore) {
    const auto layout =
        Import("geo:\n  - Skinning: {dlOffsetPreviousBone: 5, dlOffsets: [16, 32]}\n" + LoadDLs(1, "  "));
    ASSERT_EQ(layout->commands.size(), 2u);
    // 8 header bytes, the first value, two offsets and the closing 0 make 16 bytes, and the 8
    // extra ones bring the successor to 24.
    EXPECT_EQ(layout->commands[0].next, 24u);
    EXPECT_EQ(layout->commands[1].offset, 24u);
}

TEST(GeoLayoutYaml, AnEmptyFirstChildKeepsItsOffsetZero) {
    const std::string text = "geo:\n"
                             "  - Sort:\n"
                             "      x1: 0\n      y1: 0\n      z1: 0\n      x2: 0\n      y2: 0\n      z2: 0\n"
                             "      layoutOrder: 1\n"
                             "      Children:\n"
                             "        - []\n"
                             "        -\n" +
                             LoadDLs(1, "          ");
    const auto layout = Import(text);
    ASSERT_EQ(layout->commands.size(), 2u);
    // Values 0 to 6 are the six coordinates and the order, so 7 and 8 are the child offsets. The
    // empty list must give 0 and not 40, or both children would point at the second child's
    // commands.
    EXPECT_EQ(layout->commands[0].values[7], GeoValue { uint16_t { 0 } });
    EXPECT_EQ(layout->commands[0].values[8], GeoValue { uint16_t { 40 } });
    // Export turns the 0 back into an empty list, so the second child stays second when the text
    // is read again.
    EXPECT_THAT(QZ64::GeoLayoutToYaml(*layout, "geo"), testing::HasSubstr("      Children:\n        - []\n        -"));
}

TEST(GeoLayoutYaml, ASelectorWithoutOptionsWritesAnEmptyChildrenList) {
    const auto layout = Import("geo:\n  - Selector: {selectorIndex: 2, Children: []}\n");
    ASSERT_EQ(layout->commands.size(), 1u);
    // The first value is the number of options. It has no key in the YAML and is counted from
    // Children, here 0.
    EXPECT_EQ(layout->commands[0].values, (std::vector<GeoValue> { uint16_t { 0 }, uint16_t { 2 } }));
    EXPECT_EQ(QZ64::GeoLayoutToYaml(*layout, "geo"), "geo:\n  - Selector:\n      selectorIndex: 2\n      Children: []");
}

TEST(GeoLayoutYaml, NopBytesAreNotWrittenAndReadBackAsZeros) {
    const std::string text =
        Export({ Command(4, 0, 0, { uint8_t { 1 }, uint8_t { 2 }, uint8_t { 3 }, uint8_t { 4 } }) });
    // The four bytes are lost on export, and import fills in four zeros so that the command still
    // has all its values.
    EXPECT_EQ(text, "geo_sym:\n  - NOP: {}");
    EXPECT_EQ(Import(text)->commands[0].values, std::vector<GeoValue>(4, GeoValue { uint8_t { 0 } }));
}

TEST(GeoLayoutYaml, SignedChildOffsetsAreFollowedBackwards) {
    // A DrawDistance at 32 whose child chain stands at 16, before it.
    const auto drawDistance = Command(13, 32, 0,
                                      { int16_t { 1 }, int16_t { 2 }, int16_t { 3 }, int16_t { 4 }, int16_t { 5 },
                                        int16_t { 6 }, int16_t { -16 }, int16_t { 7 } });
    const std::string text = Export({ LoadDL(0, 32, 9, 9), drawDistance, LoadDL(16, 0, 8, 8) });
    EXPECT_THAT(text, testing::HasSubstr("unk16: 7\n      Child:\n        - LoadDL:\n            dlIndex: 8"));
}

TEST(GeoLayoutYaml, EveryCommandKindSurvivesExportImportExport) {
    // The text has to be exactly what export writes, including key order, indentation, floats such
    // as -2 without a decimal part and no newline at the end. It uses all 17 command names and
    // puts many fields at their limits, for example 65535 for unkBoneInfo and both ends of the
    // signed range for wrapMode. A new command kind or field belongs in here too.
    const std::string text = "geo_sym:\n"
                             "  - UnknownCmd0:\n"
                             "      shouldRotatePitch: true\n"
                             "      x: 1.5\n"
                             "      y: -2\n"
                             "      z: 0.25\n"
                             "      Child:\n"
                             "        - Bone:\n"
                             "            boneId: 3\n"
                             "            unkBoneInfo: 65535\n"
                             "            Child:\n"
                             "              - LoadDL:\n"
                             "                  dlIndex: 1\n"
                             "                  triCount: 2\n"
                             "              - NOP: {}\n"
                             "  - Sort:\n"
                             "      x1: 1\n      y1: 2\n      z1: 3\n      x2: 4\n      y2: 5\n      z2: 6\n"
                             "      layoutOrder: 255\n"
                             "      Children:\n"
                             "        -\n"
                             "          - NOP2: {}\n"
                             "        -\n"
                             "          - NOP3: {}\n"
                             "  - Skinning:\n"
                             "      dlOffsetPreviousBone: 7\n"
                             "      dlOffsets: [1, 65535]\n"
                             "  - Branch:\n"
                             "      cmdTargetOffset: 4294967295\n"
                             "  - UnknownCmd7:\n"
                             "      dlIndex: 9\n"
                             "  - LOD:\n"
                             "      maxDistance: 1000\n      minDistance: 10\n      x: 1\n      y: 2\n      z: 3\n"
                             "      Child:\n"
                             "        - ReferencePoint:\n"
                             "            referencePointIndex: 1\n"
                             "            boneIndex: 2\n"
                             "            boneOffsetX: 0.5\n"
                             "            boneOffsetY: 0\n"
                             "            boneOffsetZ: -0.5\n"
                             "  - Selector:\n"
                             "      selectorIndex: 4\n"
                             "      Children:\n"
                             "        - []\n"
                             "        -\n"
                             "          - UnknownCmd10:\n"
                             "              wrapMode: -2147483648\n"
                             "  - DrawDistance:\n"
                             "      negX: -32768\n      negY: -1\n      negZ: 0\n      posX: 1\n      posY: 2\n"
                             "      posZ: 32767\n"
                             "      unk16: 5\n"
                             "      Child:\n"
                             "        - UnknownCmdE:\n"
                             "            x: 1\n            y: 2\n            z: 3\n            distance: 4\n"
                             "            animMtxId: -5\n"
                             "            Child:\n"
                             "              - LoadDL:\n"
                             "                  dlIndex: 0\n"
                             "                  triCount: 0\n"
                             "  - UnknownCmdF:\n"
                             "      flags: 129\n"
                             "      ids: [0, 7, 255]\n"
                             "      Child:\n"
                             "        - UnknownCmd10:\n"
                             "            wrapMode: 2147483647";
    const auto imported = Import(text);
    // Comparing text and not commands covers both directions at once, because a value lost on
    // import can't come back on export.
    EXPECT_EQ(QZ64::GeoLayoutToYaml(*imported, "geo_sym"), text);
}

TEST(GeoLayoutYaml, ExportStopsAtDepth64AndImportRefusesDeeper) {
    // Bones nested depth levels deep around a LoadDL.
    const auto nested = [](size_t depth) {
        std::string text = "geo:\n";
        std::string indent = "  ";
        // Each level indents by six more spaces: the fields sit four behind the dash, and the
        // commands under Child two further.
        for (size_t i = 0; i < depth; i++) {
            text += indent + "- Bone:\n" + indent + "    boneId: 0\n" + indent + "    unkBoneInfo: 0\n" + indent +
                    "    Child:\n";
            indent += "      ";
        }
        return text + LoadDLs(1, indent);
    };
    EXPECT_NO_THROW(Import(nested(64)));
    // Only the end of the message is compared, since the path in front of it names all the nested
    // Child lists.
    EXPECT_THAT(ImportError(nested(65)), testing::EndsWith(": nests deeper than 64"));

    const auto layout = Import(nested(64));
    const std::string exported = QZ64::GeoLayoutToYaml(*layout, "geo");
    // Export doesn't throw at the limit. It writes an empty Child list in place of the innermost
    // LoadDL, although the imported layout still holds that command.
    EXPECT_THAT(exported, testing::Not(testing::HasSubstr("LoadDL")));
    EXPECT_THAT(exported, testing::HasSubstr("Child: []"));
}

TEST(GeoLayoutYaml, ASecondChildOutOfReachFailsTheImport) {
    // 4094 LoadDL commands of 16 bytes put the second child 65544 bytes behind the Sort.
    const std::string text = "geo:\n"
                             "  - Sort:\n"
                             "      x1: 0\n      y1: 0\n      z1: 0\n      x2: 0\n      y2: 0\n      z2: 0\n"
                             "      layoutOrder: 1\n"
                             "      Children:\n"
                             "        -\n" +
                             LoadDLs(4094, "          ") + "        -\n" + LoadDLs(1, "          ");
    // The Sort takes 40 bytes and 4094 * 16 is 65504, together 65544, while the field ends at
    // 65535. Cut to 16 bits the offset would be 8, inside the Sort itself. With 4093 commands it
    // would be 65528 and fit.
    EXPECT_EQ(ImportError(text), "[0]: has too much before its last child for the offset to reach it");
}

TEST(GeoLayoutYaml, ImportErrorsNameWhereTheProblemIs) {
    // Valid coordinates for the Sort cases, so that the check under test is the one that fails and
    // not a missing field before it.
    const std::string sortFields = "x1: 0, y1: 0, z1: 0, x2: 0, y2: 0, z2: 0";
    struct Case {
        std::string text;
        std::string error;
    };
    // The path counts from 0: \"[1] Child[0]\" is the first child of the second command, and
    // \"Children[1][0]\" the first command in the second list. An error in the top-level list
    // itself has an empty path, hence the message that starts with a colon. Limits are tried just
    // past the edge where it matters: 65536 for 16 bits, 256 ids for a one-byte count, and
    // 2147483648, which no longer parses as a signed number and is reported as not being one.
    const Case cases[] = {
        { "geo:\n  - Foo: {}\n", "[0]: Foo isn't a geo layout command" },
        { "geo:\n  - Sort: {" + sortFields + ", layoutOrder: 300}\n", "[0] Sort layoutOrder: 300 is over 255" },
        { "geo: 5\n", ": needs a list of commands" },
        { "a: 1\nb: 2\n", "geo_sym: needs one top-level key, the asset's name" },
        { "geo:\n  - {LoadDL: {dlIndex: 1, triCount: 1}, NOP: {}}\n", "[0]: needs one command" },
        { "geo:\n  - 7\n", "[0]: needs one command" },
        { "geo:\n  - LoadDL: {dlIndex: 1}\n", "[0] LoadDL: needs triCount" },
        { "geo:\n  - LoadDL: {dlIndex: x, triCount: 1}\n", "[0] LoadDL dlIndex: \"x\" isn't a number" },
        { "geo:\n  - LoadDL: {dlIndex: 65536, triCount: 1}\n", "[0] LoadDL dlIndex: 65536 is over 65535" },
        { "geo:\n  - DrawDistance: {negX: 40000, negY: 0, negZ: 0, posX: 0, posY: 0, posZ: 0, unk16: 0}\n",
          "[0] DrawDistance negX: 40000 is out of range" },
        { "geo:\n  - UnknownCmd0: {x: 0, y: 0, z: 0}\n", "[0] UnknownCmd0: needs shouldRotatePitch, true or false" },
        { "geo:\n  - UnknownCmd0: {shouldRotatePitch: maybe, x: 0, y: 0, z: 0}\n",
          "[0] UnknownCmd0: needs shouldRotatePitch, true or false" },
        { "geo:\n  - UnknownCmd0: {shouldRotatePitch: false, y: 0, z: 0}\n", "[0] UnknownCmd0: needs x" },
        { "geo:\n  - UnknownCmd0: {shouldRotatePitch: false, x: far, y: 0, z: 0}\n",
          "[0] UnknownCmd0 x: \"far\" isn't a number" },
        { "geo:\n  - Skinning: {dlOffsetPreviousBone: 1}\n", "[0] Skinning: needs a dlOffsets list" },
        { "geo:\n  - Skinning: {dlOffsetPreviousBone: 1, dlOffsets: [4, 0]}\n",
          "[0] Skinning dlOffsets: can't hold a 0" },
        { "geo:\n  - Skinning: {dlOffsetPreviousBone: 1, dlOffsets: [70000]}\n",
          "[0] Skinning dlOffsets: 70000 is over 65535" },
        { "geo:\n  - UnknownCmdF: {flags: 1}\n", "[0] UnknownCmdF: needs an ids list of up to 255" },
        { "geo:\n  - UnknownCmdF: {flags: 1, ids: [" + ZeroList(256) + "]}\n",
          "[0] UnknownCmdF: needs an ids list of up to 255" },
        { "geo:\n  - UnknownCmdF: {flags: 256, ids: []}\n", "[0] UnknownCmdF flags: 256 is over 255" },
        { "geo:\n  - UnknownCmdF: {flags: 1, ids: [256]}\n", "[0] UnknownCmdF ids: 256 is over 255" },
        { "geo:\n  - UnknownCmd10: {}\n", "[0] UnknownCmd10: needs wrapMode" },
        { "geo:\n  - UnknownCmd10: {wrapMode: 2147483648}\n",
          "[0] UnknownCmd10 wrapMode: \"2147483648\" isn't a number" },
        { "geo:\n  - Sort: {" + sortFields + ", layoutOrder: 1, Children: [[]]}\n",
          "[0]: needs 2 lists under Children" },
        { "geo:\n  - Bone: {boneId: 1, unkBoneInfo: 1, Child: ~}\n", "[0] Child: needs a list of commands" },
        { "geo:\n  - LoadDL: {dlIndex: 1, triCount: 1}\n  - Bone: {boneId: 1, unkBoneInfo: 1, Child: [Bar: {}]}\n",
          "[1] Child[0]: Bar isn't a geo layout command" },
        { "geo:\n  - Selector: {selectorIndex: 0, Children: [[], [Bar: {}]]}\n",
          "[0] Children[1][0]: Bar isn't a geo layout command" },
    };
    for (const Case& test : cases) {
        // The YAML text is printed on failure, as the cases have no names.
        EXPECT_EQ(ImportError(test.text), test.error) << test.text;
    }
}

TEST(GeoLayoutYaml, ASelectorOfMoreThan65535OptionsIsRefused) {
    std::string text = "geo:\n  - Selector:\n      selectorIndex: 0\n      Children:\n";
    // The number of options is stored in 16 bits, so 65536 is the first count that doesn't fit and
    // would be stored as 0.
    for (int i = 0; i < 65536; i++) {
        text += "        - []\n";
    }
    EXPECT_EQ(ImportError(text), "[0] Selector: has more than 65535 options");
}

TEST(GeoLayoutYaml, AMissingCommandIsLoggedAndEndsItsList) {
    qztest::LogCapture log;
    // The second command leads to 16 + 32 = 48, the 0x30 of the log line. The one at 100 is in the
    // layout, but no offset leads to it, so it is not written.
    const std::string text = Export({ LoadDL(0, 16, 1, 1), LoadDL(16, 32, 2, 2), LoadDL(100, 0, 3, 3) });
    EXPECT_EQ(text, "geo_sym:\n  - LoadDL:\n      dlIndex: 1\n      triCount: 1\n"
                    "  - LoadDL:\n      dlIndex: 2\n      triCount: 2");
    EXPECT_TRUE(log.Has(spdlog::level::err, "[QZ64:GEO] No command at 0x30")) << log.Text();
}

} // namespace

}  // namespace geo_layout_yaml_test
