/*
 * Compiles display lists and vertex arrays written as XML and checks the resulting words, messages
 * and ownership. The root's child elements are compiled in document order into Instructions.
 * Problems end in one of two ways: an unknown element, a PushShader without its shader or a
 * Segment leaves a pipe sync (0xE7) and the list still loads, while a missing required attribute,
 * a value out of range or an address above 32 bits makes the whole load return null. Paths are
 * copied into Strings, and commands hold raw pointers to those copies.
 */
#include "XmlFixture.h"
#include "yarro/resource/factory/DisplayListFactory.h"

#include <gtest/gtest.h>

namespace xml_display_list_test {

namespace {

using spdlog::level::err;

class XmlDisplayListTest : public qztest::XmlResourceTest {};

TEST_F(XmlDisplayListTest, ARootWithoutChildrenGivesAnEmptyListForMicrocodeTwo) {
    const auto list = LoadList("");
    ASSERT_NE(list, nullptr) << log.Text();
    EXPECT_TRUE(list->Instructions.empty());
    EXPECT_EQ(list->Microcode, 2u);
    EXPECT_EQ(list->GetPointer(), nullptr);
    EXPECT_EQ(list->GetPointerSize(), 0u);
    EXPECT_TRUE(list->GetInitData()->IsCustom);
}

TEST_F(XmlDisplayListTest, NothingIsAddedAtTheEndOfTheDocument) {
    const auto list = LoadList("<PipeSync/>");
    ASSERT_NE(list, nullptr);
    // An XML list needs no end command and gets none added, unlike a binary list, which fails to
    // load without one.
    ASSERT_EQ(list->Instructions.size(), 1u);
    EXPECT_EQ(list->Instructions[0].w0, 0xE7000000u);
    EXPECT_EQ(list->Instructions[0].w1, 0u);
}

TEST_F(XmlDisplayListTest, ElementsCompileInDocumentOrderSkippingTextCommentsAndNestedElements) {
    const auto list = LoadList(R"(
        text between elements
        <!-- a comment -->
        <TileSync><EndDisplayList/></TileSync>
        <SetFillColor C="7"/>
        <EndDisplayList/>)");
    ASSERT_NE(list, nullptr) << log.Text();
    // TileSync, SetFillColor and the last EndDisplayList give the three commands. The
    // EndDisplayList nested in TileSync would make a fourth if children of children were visited.
    ASSERT_EQ(list->Instructions.size(), 3u);
    EXPECT_EQ(list->Instructions[0].w0, 0xE8000000u);
    EXPECT_EQ(list->Instructions[1].w0, 0xF7000000u);
    EXPECT_EQ(list->Instructions[1].w1, 7u);
    EXPECT_EQ(list->Instructions[2].w0, 0xB8000000u);
    EXPECT_EQ(list->GetPointerSize(), 48u);
}

TEST_F(XmlDisplayListTest, AnUnknownElementIsReportedOnStandardOutputAndBecomesAPipeSync) {
    testing::internal::CaptureStdout();
    const auto list = LoadList(R"(<pipesync/><Bogus A="1"/><EndDisplayList/>)");
    // The capture ends before the first ASSERT, because a failing ASSERT returns from the test and
    // would leave standard output captured.
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_NE(list, nullptr);
    // Element names are case-sensitive, so pipesync is as unknown as Bogus.
    EXPECT_EQ(out, "DisplayListXML: Unknown node pipesync\nDisplayListXML: Unknown node Bogus\n");
    ASSERT_EQ(list->Instructions.size(), 3u);
    EXPECT_EQ(list->Instructions[0].w0, 0xE7000000u);
    EXPECT_EQ(list->Instructions[1].w0, 0xE7000000u);
    EXPECT_EQ(list->Instructions[2].w0, 0xB8000000u);
}

TEST_F(XmlDisplayListTest, PushShaderWithoutItsShaderIsReportedAndLeavesOnlyAPipeSync) {
    testing::internal::CaptureStdout();
    const auto list = LoadList("<PushShader/>");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "DisplayListXML: PushShader is missing its Shader attribute\n");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Instructions.size(), 1u);
    EXPECT_EQ(list->Instructions[0].w0, 0xE7000000u);
    EXPECT_TRUE(list->Strings.empty());
}

TEST_F(XmlDisplayListTest, CombinerInputsFillTheirFieldsMaskedToTheFieldWidth) {
    // A missing input such as B0 refuses the list, so the other fifteen are filled with zero
    // inputs and only A0 varies.
    const std::string rest = R"( B0="G_CCMUX_0" C0="G_CCMUX_0" D0="G_CCMUX_0" Aa0="G_ACMUX_0" Ab0="G_ACMUX_0"
        Ac0="G_ACMUX_0" Ad0="G_ACMUX_0" A1="G_CCMUX_0" B1="G_CCMUX_0" C1="G_CCMUX_0" D1="G_CCMUX_0"
        Aa1="G_ACMUX_0" Ab1="G_ACMUX_0" Ac1="G_ACMUX_0" Ad1="G_ACMUX_0"/>)";
    // Alpha names are accepted in a colour input, and an unknown name is no error: it gives 6, the
    // value G_ACMUX_1 yields in the next test.
    const std::vector<std::pair<std::string, uint32_t>> cases = {
        { "G_CCMUX_TEXEL0_ALPHA", 8 }, { "G_CCMUX_TEXEL0", 1 }, { "G_CCMUX_0", 15 },
        { "G_ACMUX_ENVIRONMENT", 5 },  { "unknown", 6 },        { "G_CCMUX_K5", 15 },
    };
    for (const auto& [name, field] : cases) {
        const auto list = LoadList("<SetCombineLERP A0=\"" + name + "\"" + rest);
        ASSERT_NE(list, nullptr) << name << "\n" << log.Text();
        ASSERT_EQ(list->Instructions.size(), 1u);
        // A0 is four bits wide at bit 20, right below the opcode. An unmasked 31 would set bit 24
        // and turn the opcode 0xFC into 0xFD, which the second check catches.
        EXPECT_EQ((list->Instructions[0].w0 >> 20) & 0xF, field) << name;
        EXPECT_EQ(list->Instructions[0].w0 >> 24, 0xFCu);
    }
}

TEST_F(XmlDisplayListTest, EveryCombinerInputLandsInItsOwnField) {
    // Inputs of distinct values, one per field, decoded back from the command.
    const auto list = LoadList(R"(<SetCombineLERP A0="G_CCMUX_TEXEL1" B0="G_CCMUX_PRIMITIVE" C0="G_CCMUX_K5"
        D0="G_ACMUX_SHADE" Aa0="G_ACMUX_TEXEL0" Ab0="G_ACMUX_TEXEL1" Ac0="G_ACMUX_PRIMITIVE" Ad0="G_ACMUX_ENVIRONMENT"
        A1="G_CCMUX_SHADE" B1="G_CCMUX_ENVIRONMENT" C1="G_CCMUX_LOD_FRACTION" D1="G_ACMUX_1"
        Aa1="G_ACMUX_SHADE" Ab1="G_ACMUX_1" Ac1="G_ACMUX_0" Ad1="G_ACMUX_COMBINED"/>)");
    ASSERT_NE(list, nullptr) << log.Text();
    // The fields fill the low 24 bits of w0 and all 32 bits of w1 without gaps, so an input that
    // is too wide or wrongly shifted spills into another field. C0 and C1 have five bits, A0, A1,
    // B0 and B1 four, the rest three.
    const uint64_t w0 = list->Instructions[0].w0;
    const uint64_t w1 = list->Instructions[0].w1;
    EXPECT_EQ((w0 >> 20) & 0xF, 2u);   // A0
    EXPECT_EQ((w0 >> 15) & 0x1F, 15u); // C0
    EXPECT_EQ((w0 >> 12) & 7, 1u);     // Aa0
    EXPECT_EQ((w0 >> 9) & 7, 3u);      // Ac0
    EXPECT_EQ((w0 >> 5) & 0xF, 4u);    // A1
    EXPECT_EQ(w0 & 0x1F, 13u);         // C1
    EXPECT_EQ((w1 >> 28) & 0xF, 3u);   // B0
    EXPECT_EQ((w1 >> 24) & 0xF, 5u);   // B1
    EXPECT_EQ((w1 >> 21) & 7, 4u);     // Aa1
    EXPECT_EQ((w1 >> 18) & 7, 7u);     // Ac1
    EXPECT_EQ((w1 >> 15) & 7, 4u);     // D0
    EXPECT_EQ((w1 >> 12) & 7, 2u);     // Ab0
    EXPECT_EQ((w1 >> 9) & 7, 5u);      // Ad0
    EXPECT_EQ((w1 >> 6) & 7, 6u);      // D1
    EXPECT_EQ((w1 >> 3) & 7, 6u);      // Ab1
    EXPECT_EQ(w1 & 7, 0u);             // Ad1
}

TEST_F(XmlDisplayListTest, AnElementWithoutARequiredAttributeRefusesTheList) {
    // Attribute names are case-sensitive, so path does not count as Path. An empty value does
    // count as present: the SetTile case gets past Cms0, Cms1 and Cmt0 and stops at Cmt1.
    const std::vector<std::pair<std::string, std::string>> cases = {
        { R"(<CallDisplayList/>)", "CallDisplayList is missing its Path attribute" },
        { R"(<JumpToDisplayList path="x"/>)", "JumpToDisplayList is missing its Path attribute" },
        { R"(<Matrix Path="m"/>)", "Matrix is missing its Param attribute" },
        { R"(<PopMatrix/>)", "PopMatrix is missing its Param attribute" },
        { R"(<LoadVertices Count="3"/>)", "LoadVertices is missing its Path attribute" },
        { R"(<SetOtherMode Sft="1"/>)", "SetOtherMode is missing its Cmd attribute" },
        { R"(<SetRenderMode Mode1="G_RM_NOOP"/>)", "SetRenderMode is missing its Mode2 attribute" },
        { R"(<SetTextureLUT/>)", "SetTextureLUT is missing its Mode attribute" },
        { R"(<SetCombineLERP A0="G_CCMUX_0"/>)", "SetCombineLERP is missing its B0 attribute" },
        { R"(<SetTextureImage Path="t" Format="G_IM_FMT_RGBA"/>)", "SetTextureImage is missing its Size attribute" },
        { R"(<SetTile Format="G_IM_FMT_RGBA" Size="G_IM_SIZ_16b" Cms0="" Cms1="" Cmt0=""/>)",
          "SetTile is missing its Cmt1 attribute" },
        { R"(<LoadTextureBlock Size="2"/>)", "LoadTextureBlock is missing its Path attribute" },
    };
    for (const auto& [xml, message] : cases) {
        log.Clear();
        // The valid elements on both sides show that one bad element refuses the whole list
        // instead of being left out.
        EXPECT_EQ(LoadList("<PipeSync/>" + xml + "<EndDisplayList/>"), nullptr) << xml;
        EXPECT_TRUE(log.Has(err, "DisplayListXML: " + message + " (in xml/list)")) << xml << "\n" << log.Text();
    }
}

TEST_F(XmlDisplayListTest, ValuesOutsideTheirRangeRefuseTheList) {
    // The numbers lie just outside each end: 0 and 7 for 1 to 6, 0 and 9 for 1 to 8, -1 and 4 for
    // 0 to 3. Equal Min and Max would make the fog divisor zero; with no attributes both take the
    // same default and are refused the same way.
    const std::vector<std::pair<std::string, std::string>> cases = {
        { R"(<ClipRatio Start="0"/>)", "ClipRatio has Start 0, outside 1 to 6" },
        { R"(<ClipRatio Start="7"/>)", "ClipRatio has Start 7, outside 1 to 6" },
        { R"(<LightColor N="0" Col="1"/>)", "LightColor has N 0, outside 1 to 8" },
        { R"(<LightColor N="9" Col="1"/>)", "LightColor has N 9, outside 1 to 8" },
        { R"(<LightColor N="-1"/>)", "LightColor has N -1, outside 1 to 8" },
        { R"(<LoadTextureBlock Path="t" Size="4"/>)", "LoadTextureBlock has Size 4, outside 0 to 3" },
        { R"(<LoadTextureBlock Path="t" Size="-1"/>)", "LoadTextureBlock has Size -1, outside 0 to 3" },
        { R"(<FogPosition Min="5" Max="5"/>)", "FogPosition has Max equal to Min" },
        { R"(<FogPosition/>)", "FogPosition has Max equal to Min" },
    };
    for (const auto& [xml, message] : cases) {
        // The two FogPosition cases expect the same text, so without this the first one's message
        // would satisfy the second.
        log.Clear();
        EXPECT_EQ(LoadList(xml), nullptr) << xml;
        EXPECT_TRUE(log.Has(err, "DisplayListXML: " + message + " (in xml/list)")) << xml << "\n" << log.Text();
    }
}

TEST_F(XmlDisplayListTest, FogPositionWithTheExtremeRangeDoesNotTrap) {
    // The one 32-bit quotient that overflows (the minimum divided by -1) is computed
    // without the host's divide trap.
    const auto list = LoadList(R"(<FogPosition Min="0x80000000" Max="0x7FFFFFFF"/>)");
    ASSERT_NE(list, nullptr) << log.Text();
    // In 32 bits 0x7FFFFFFF - 0x80000000 wraps to 0xFFFFFFFF, a divisor of -1. Min and Max differ,
    // so the range check lets the element through and its move-word command (0xBC) is emitted.
    EXPECT_EQ(list->Instructions[0].w0, 0xBC000008u);
}

TEST_F(XmlDisplayListTest, AnAddressBeyondThirtyTwoBitsFailsTheLoad) {
    for (const char* element : { "CallDisplayList", "JumpToDisplayList" }) {
        log.Clear();
        // The value after > is read as an address, and 0x100000000 is the first one that needs 33
        // bits. Where unsigned long has 64 bits std::stoul would accept it, so the limit cannot be
        // left to that function.
        EXPECT_EQ(LoadList(std::string("<") + element + " Path=\">0x100000000\"/>"), nullptr);
        EXPECT_TRUE(log.Contains("stoul argument out of range")) << log.Text();
    }
    log.Clear();
    // Format and Size are empty but present, so the load gets past the required attributes and
    // fails on the address.
    EXPECT_EQ(LoadList(R"(<SetTextureImage Path=">0x1FFFFFFFF" Format="" Size="" Width="1"/>)"), nullptr);
    EXPECT_TRUE(log.Contains("stoul argument out of range")) << log.Text();
}

TEST_F(XmlDisplayListTest, PathCopiesAreOwnedByTheListInCommandOrder) {
    const auto list = LoadList(R"(<LoadVertices Path="v/one"/><Triangle1/><CallDisplayList Path="d/two"/>)");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Strings.size(), 2u);
    EXPECT_STREQ(list->Strings[0], "v/one");
    EXPECT_STREQ(list->Strings[1], "d/two");
    // The command stores the address of the copy, so the string must stay in place for as long as
    // the list is used.
    EXPECT_EQ(list->Instructions[0].w1, reinterpret_cast<uintptr_t>(list->Strings[0]));
    // LoadVertices and Triangle1 take three commands between them, which puts the call at index 3.
    EXPECT_EQ(list->Instructions[3].w1, reinterpret_cast<uintptr_t>(list->Strings[1]));
}

TEST_F(XmlDisplayListTest, ASegmentBaseFromAFileIsIgnoredWithAnError) {
    // A segment base is a raw memory address: a file could point the interpreter
    // anywhere. The element leaves only its pipe sync.
    const auto list = LoadList(R"(<Segment Seg="6" Base="0x12345678"/><EndDisplayList/>)");
    ASSERT_NE(list, nullptr) << log.Text();
    ASSERT_EQ(list->Instructions.size(), 2u);
    EXPECT_EQ(list->Instructions[0].w0, 0xE7000000u);
    EXPECT_EQ(list->Instructions[0].w1, 0u);
    for (const Gfx& command : list->Instructions) {
        EXPECT_NE(command.w0 >> 24, 0xBCu) << "no move-word command may be emitted";
    }
    EXPECT_TRUE(log.Has(err, "DisplayListXML: Segment 6 with base 0x12345678 ignored: a display list file may not "
                             "set a segment base"))
        << log.Text();
}

TEST_F(XmlDisplayListTest, AFileOfTheWrongFormatIsRefusedByTheFactory) {
    Yarro::ResourceFactoryXMLDisplayListV0 factory;
    auto initData = std::make_shared<Corran::ResourceInitData>();
    initData->Format = Corran::ResourceFormat::XML;
    const auto file = MakeFile("<DisplayList/>");
    // The factory is called directly, past the loader. initData says XML but the file holds no
    // parsed document, so ReadResource has to check the file itself and not rely on Format.
    EXPECT_EQ(factory.ReadResource(file, initData), nullptr);
    EXPECT_TRUE(log.Has(err, "Failed to load resource: File has no XML document (0 - )")) << log.Text();
}

class XmlVertexTest : public qztest::XmlResourceTest {};

TEST_F(XmlVertexTest, VtxChildrenBecomeVerticesAndOtherChildrenAreSkipped) {
    testing::internal::CaptureStdout();
    const auto vertex = LoadVertices(R"(<Vtx X="-5" Y="0" Z="7" S="32" T="64" R="255" G="0" B="0" A="255"/>
        <vtx X="1"/><Other/><Vtx X="0x10" S="0x18000" R="0x1FF"/>)");
    // Skipped children, including the lower-case vtx, are silent here, whereas the display list
    // reader prints unknown elements.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_NE(vertex, nullptr) << log.Text();
    ASSERT_EQ(vertex->Vertices.size(), 2u);
    const Vtx& v = vertex->Vertices[0];
    EXPECT_EQ(v.pos[0], -5.0f);
    EXPECT_EQ(v.pos[1], 0.0f);
    EXPECT_EQ(v.pos[2], 7.0f);
    EXPECT_EQ(v.flag, 0);
    EXPECT_EQ(v.texCoord[0], 32);
    EXPECT_EQ(v.texCoord[1], 64);
    EXPECT_EQ(v.colour[0], 255);
    EXPECT_EQ(v.colour[1], 0);
    EXPECT_EQ(v.colour[2], 0);
    EXPECT_EQ(v.colour[3], 255);
    const Vtx& w = vertex->Vertices[1];
    // Numbers may be hexadecimal and are cut to the field's width: X 0x10 is 16, S 0x18000 keeps
    // 0x8000, which is -32768 as a signed 16-bit value, and R 0x1FF keeps 0xFF, or 255.
    EXPECT_EQ(w.pos[0], 16.0f);
    EXPECT_EQ(w.texCoord[0], -32768);
    EXPECT_EQ(w.colour[0], 255);
    EXPECT_EQ(vertex->GetPointerSize(), 48u);
}

TEST_F(XmlVertexTest, ARootWithoutVtxChildrenGivesAnEmptyArray) {
    const auto vertex = LoadVertices("<Other/>");
    ASSERT_NE(vertex, nullptr);
    EXPECT_TRUE(vertex->Vertices.empty());
    EXPECT_EQ(vertex->GetPointer(), nullptr);
}

} // namespace

}  // namespace xml_display_list_test
