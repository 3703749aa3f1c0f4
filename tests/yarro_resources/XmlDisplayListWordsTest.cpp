// Every element of the vocabulary against the command words it must compile to.
#include "XmlFixture.h"

#include <cstring>
#include <vector>

namespace xml_display_list_words_test {

namespace {

using Yarro::DisplayList;

// The same first word that PipeSync compiles to. Elements such as LightColor, ClipRatio and
// SetTextureImage append it as a closing command, so their rows spell it { kSync } and leave w1 at
// its default of 0.
constexpr uint64_t kSync = 0xE7000000;
// Sign-extended words.
constexpr uint64_t kAllOnes = 0xFFFFFFFFFFFFFFFF;

// One expected command; with path set, w1 must be the address of a copy of that
// text which the list owns.
struct Word {
    // Compared over all 64 bits, so a 32-bit command also needs zeros in its upper half. Opcode
    // and arguments share the word: CullDisplayList with Start="1" gives 0xBE000002, the opcode in
    // the top byte and the doubled index below it.
    uint64_t w0;
    // Left out, it still demands 0 unless path is set. Widths differ by element: FogFactor cuts
    // FO="-1" down to 16 bits, giving 0x0100FFFF, while PerspNormalize keeps S="-2" sign-extended
    // as 0xFFFFFFFFFFFFFFFE.
    uint64_t w1 = 0;
    // Non-null switches the check from the value of w1 to the list's string; the 0 written before
    // it in a row is then never compared.
    const char* path = nullptr;
};

// An element may expand to several commands, so a row pairs one XML snippet with a list of words.
// LightColor, for one, needs three: two colour commands and a sync.
struct Case {
    const char* xml;
    // Must be complete and in order of emission, syncs included. For a 32 by 32 texture with
    // Size="2" LoadTextureBlock needs eight, among them a block load whose last texel is 32 * 32 -
    // 1 = 1023 (0x3FF) and a tile size of (32 - 1) * 4 = 124 (0x7C) on each axis.
    std::vector<Word> words;
};

// Rows hold edge values as well as plain ones. FogPosition with Min 996 and Max 1000 expects
// 128000 / 4 = 32000 (0x7D00) and (500 - 996) * 256 / 4 = -31744, which is 0x8400 in 16 bits.
// LoadBlock clamps Lrs="5000" to 2047 (0x7FF) and masks Dxt="0x1800" to 0x800, while LoadBlockWide
// keeps 5000 whole. A Path of ">0x06002000" is taken as a number and expected with its lowest bit
// set, 0x06002001; a Path without the leading > becomes an owned string.
const std::vector<Case> kCases = {
    // Synchronisation and list structure.
    { "<PipeSync/>", { { kSync } } },
    { "<TileSync/>", { { 0xE8000000 } } },
    { "<LoadSync/>", { { 0xE6000000 } } },
    { "<EndDisplayList/>", { { 0xB8000000 } } },
    { R"(<CallDisplayList Path=">0x06002000"/>)", { { 0x06000000, 0x06002001 } } },
    { R"(<CallDisplayList Path=">0X06002000"/>)", { { 0x06000000, 0x06002001 } } },
    { R"(<CallDisplayList Path="objects/dl_body"/>)", { { 0x27000000, 0, "objects/dl_body" } } },
    { R"(<JumpToDisplayList Path=">0x06002000"/>)", { { 0x31010000, 0x06002001 } } },
    { R"(<JumpToDisplayList Path="objects/dl_tail"/>)", { { 0x27010000, 0, "objects/dl_tail" } } },
    { R"(<CullDisplayList Start="1" End="10"/>)", { { 0xBE000002, 20 } } },
    // Matrices, vertices and triangles.
    { R"(<Matrix Path=">0x06000000" Param="G_MTX_PUSH"/>)", { { 0x01040040, 0x06000001 } } },
    { R"(<Matrix Path=">0x80000000" Param="G_MTX_LOAD"/>)", { { 0x01020040, 0x7FFFFFFF } } },
    { R"(<Matrix Path=">0X06000000" Param="G_MTX_PROJECTION"/>)", { { 0x29010040, 0, ">0X06000000" } } },
    { R"(<Matrix Path="mtx/camera" Param="G_MTX_PUSH G_MTX_LOAD"/>)", { { 0x29000040, 0, "mtx/camera" } } },
    { R"(<PopMatrix Param="G_MTX_PROJECTION"/>)", { { 0xBD000000, 1 } } },
    { R"(<PopMatrix Param="G_MTX_MODELVIEW"/>)", { { 0xBD000000, 0 } } },
    { R"(<LoadVertices Path="vtx/body" Count="3" VertexBufferIndex="2" VertexOffset="5"/>)",
      { { 0x24000000, 0, "vtx/body" }, { 3, 0x00020005 } } },
    { R"(<LoadVertices Path="vtx/body" Count="-1"/>)", { { 0x24000000, 0, "vtx/body" }, { kAllOnes, 0 } } },
    { R"(<Triangle1 V00="1" V01="2" V02="3" Flag0="1"/>)", { { 0x26000001, 0x00020003 } } },
    { R"(<Triangle1 V00="-1" V01="-1" V02="-1"/>)", { { kAllOnes, kAllOnes } } },
    { R"(<Triangles2 V00="1" V01="2" V02="3" V10="4" V11="5" V12="6" Flag1="2"/>)",
      { { 0x26000001, 0x00020003 }, { 0x26000004, 0x00050006 } } },
    { R"(<Texture Level="0" Tile="0" On="1" S="65535" T="65535"/>)", { { 0xBB000001, 0xFFFFFFFF } } },
    { R"(<Texture Level="9" Tile="2" On="0x1FF" S="0x8000" T="0x8000"/>)", { { 0xBB000AFF, 0x80008000 } } },
    // Move words.
    { R"(<NumLites Lites="1"/>)", { { 0xBC000002, 0x80000040 } } },
    { R"(<LightColor N="2" Col="0xFF0000FF"/>)",
      { { 0xBC00200A, 0xFF0000FF }, { 0xBC00240A, 0xFF0000FF }, { kSync } } },
    { R"(<LightColor N="8" Col="0x10203040"/>)",
      { { 0xBC00E00A, 0x10203040 }, { 0xBC00E40A, 0x10203040 }, { kSync } } },
    { R"(<FogPosition Min="996" Max="1000"/>)", { { 0xBC000008, 0x7D008400 } } },
    { R"(<FogPosition Min="900" Max="1000"/>)", { { 0xBC000008, 0x0500FC00 } } },
    { R"(<FogFactor FM="0x100" FO="-1"/>)", { { 0xBC000008, 0x0100FFFF } } },
    { R"(<PerspNormalize S="-2"/>)", { { 0xBC00000E, 0xFFFFFFFFFFFFFFFE } } },
    { R"(<ClipRatio Start="2"/>)",
      { { 0xBC000404, 2 }, { 0xBC000C04, 2 }, { 0xBC001404, 0xFFFE }, { 0xBC001C04, 0xFFFE }, { kSync } } },
    // Geometry and other modes.
    { R"(<SetGeometryMode G_ZBUFFER="" G_SHADE="0" G_CULL_BACK="no"/>)", { { 0xB7000000, 0x2005 } } },
    { R"(<ClearGeometryMode G_LIGHTING="1" G_CLIPPING="1" g_fog="1"/>)", { { 0xB6000000, 0x820000 } } },
    { R"(<SetOtherMode Cmd="G_SETOTHERMODE_H" Sft="4" Length="2" G_AD_NOISE="1" G_AD_PATTERN="1"/>)",
      { { 0xBA000402, 0x20 } } },
    { R"(<SetOtherMode Cmd="G_SETOTHERMODE_L" Sft="3" Length="29" G_RM_AA_ZB_OPA_SURF="" G_RM_AA_ZB_OPA_SURF2=""/>)",
      { { 0xB900031D, 0x552078 } } },
    { R"(<SetOtherMode Cmd="other" Sft="0x1FF" Length="0x1FF"/>)", { { 0x0000FFFF, 0 } } },
    { R"(<SetRenderMode Mode1="G_RM_AA_ZB_OPA_SURF" Mode2="G_RM_AA_ZB_OPA_SURF2"/>)", { { 0xB900031D, 0x552078 } } },
    { R"(<SetRenderMode Mode1="G_RM_AA_ZB_OPA_SURF" Mode2="G_RM_NOT_A_MODE"/>)", { { 0xB900031D, 0x442078 } } },
    { R"(<SetRenderMode Mode1="G_RM_FOG_SHADE_A" Mode2="G_RM_ADD2"/>)", { { 0xB900031D, 0xC9124340 } } },
    { R"(<SetCycleType G_CYC_2CYCLE=""/>)", { { 0xBA001402, 0x100000 } } },
    { R"(<SetCycleType G_CYC_COPY="" G_CYC_2CYCLE=""/>)", { { 0xBA001402, 0x300000 } } },
    { R"(<SetCycleType G_CYC_FILL="" G_CYC_1CYCLE=""/>)", { { 0xBA001402, 0x300000 } } },
    { R"(<SetCycleType/>)", { { 0xBA001402, 0 } } },
    { R"(<PipelineMode G_PM_1PRIMITIVE=""/>)", { { 0xBA001701, 0x800000 } } },
    { R"(<PipelineMode G_PM_NPRIMITIVE=""/>)", { { 0xBA001701, 0 } } },
    { R"(<SetTextureLUT Mode="G_TT_RGBA16"/>)", { { 0xBA000E02, 0x8000 } } },
    { R"(<SetTextureLUT Mode="G_TT_IA16"/>)", { { 0xBA000E02, 0xC000 } } },
    { R"(<SetTextureLUT Mode="rgba"/>)", { { 0xBA000E02, 0 } } },
    { R"(<SetDepthSource Mode="4"/>)", { { 0xB9000201, 4 } } },
    { R"(<SetAlphaCompare Mode="3"/>)", { { 0xB9000002, 3 } } },
    { R"(<SetAlphaDither Type="0x30"/>)", { { 0xBA000402, 0x30 } } },
    { R"(<SetColorDither Type="0x80"/>)", { { 0xBA000602, 0x80 } } },
    { R"(<SetCombineKey Type="0x100"/>)", { { 0xBA000801, 0x100 } } },
    { R"(<SetTextureFilter Mode="0x2000"/>)", { { 0xBA000C02, 0x2000 } } },
    { R"(<SetTextureLOD Mode="0x10000"/>)", { { 0xBA001001, 0x10000 } } },
    { R"(<SetTextureDetail Type="0x40000"/>)", { { 0xBA001102, 0x40000 } } },
    { R"(<SetTexturePersp Enable="0x80000"/>)", { { 0xBA001301, 0x80000 } } },
    // Colours, combiner and shaders.
    { R"(<SetPrimColor M="1" L="2" R="255" G="128" B="64" A="32"/>)", { { 0xFA000102, 0xFF804020 } } },
    { R"(<SetEnvColor R="1" G="2" B="3" A="4"/>)", { { 0xFB000000, 0x01020304 } } },
    { R"(<SetFogColor R="0x1FF" G="0x1FF" B="0" A="0"/>)", { { 0xF8000000, 0xFFFF0000 } } },
    { R"(<SetBlendColor R="0" G="0" B="0" A="255"/>)", { { 0xF9000000, 0xFF } } },
    { R"(<SetFillColor C="0xFFFEFFFE"/>)", { { 0xF7000000, 0xFFFEFFFE } } },
    { R"(<SetPrimDepth Z="2" DZ="-1"/>)", { { 0xEE000000, 0x0002FFFF } } },
    { R"(<Grayscale Enabled="true"/>)", { { 0x39000000, 1 } } },
    { R"(<Grayscale Enabled="0"/>)", { { 0x39000000, 0 } } },
    { R"(<Grayscale/>)", { { 0x39000000, 0 } } },
    { R"(<SetGrayscaleColor R="10" G="20" B="30" A="40"/>)", { { 0x40000000, 0x0A141E28 } } },
    { R"(<PushShader Shader="__VRK__shaders/outline"/>)",
      { { 0x43000000, 0, "__VRK__shaders/outline" }, { kSync } } },
    { R"(<PopShader/>)", { { 0x44000000, 0 }, { kSync } } },
    // Textures.
    { R"(<SetTextureImage Path=">0x06001000" Format="G_IM_FMT_RGBA" Size="G_IM_SIZ_16b" Width="32"/>)",
      { { 0xFD10001F, 0x06001001 }, { kSync } } },
    { R"(<SetTextureImage Path="tex/grass" Format="G_IM_FMT_RGBA" Size="G_IM_SIZ_16b" Width="32"/>)",
      { { 0x2510001F, 0, "tex/grass" }, { kSync } } },
    { R"(<SetTextureImage Path="tex/ci" Format="G_IM_FMT_CI" Size="G_IM_SIZ_8b_LOAD_BLOCK" Width="1"/>)",
      { { 0x25500000, 0, "tex/ci" }, { kSync } } },
    { R"(<SetTextureImage Path="tex/odd" Format="rgba" Size="16" Width="0"/>)",
      { { 0x25180FFF, 0, "tex/odd" }, { kSync } } },
    { R"(<SetTile Format="G_IM_FMT_CI" Size="G_IM_SIZ_4b" Line="1" TMem="256" Tile="7" Palette="3" MaskS="5"
              MaskT="6" ShiftS="1" ShiftT="2" Cms0="G_TX_MIRROR" Cms1="G_TX_CLAMP" Cmt0="G_TX_CLAMP" Cmt1="x"/>)",
      { { 0xF5400300, 0x07398B51 } } },
    { R"(<SetTile Format="G_IM_FMT_I" Size="G_IM_SIZ_DD" Cms0="" Cms1="" Cmt0="" Cmt1=""/>)",
      { { 0xF5880000, 0 } } },
    { R"(<SetTileSize T="1" Uls="4" Ult="8" Lrs="124" Lrt="60"/>)", { { 0xF2004008, 0x0107C03C } } },
    { R"(<LoadTile T="9" Uls="4" Ult="8" Lrs="124" Lrt="60"/>)", { { 0xF4004008, 0x0107C03C } } },
    { R"(<LoadBlock Tile="7" Lrs="5000" Dxt="0x800"/>)", { { 0xF3000000, 0x07FFF800 } } },
    { R"(<LoadBlock Tile="7" Lrs="-1" Dxt="0x1800"/>)", { { 0xF3000000, 0x07FFF800 } } },
    { R"(<LoadBlock Tile="0" Uls="1" Ult="2" Lrs="1023" Dxt="256"/>)", { { 0xF3001002, 0x003FF100 } } },
    { R"(<LoadBlockWide Tile="7" Uls="1" Ult="2" Lrs="5000" Dxt="0x1800"/>)",
      { { 0x47000007, 5000 }, { 0x00010002, 0x800 } } },
    { R"(<LoadTLUTCmd Tile="7" Count="255"/>)", { { 0xF0000000, 0x073FC000 } } },
    { R"(<LoadTextureBlock Path="tex/a" Format="0" Size="2" Width="32" Height="32"/>)",
      { { 0x2510001F, 0, "tex/a" },
        { 0xF5100000, 0x07000000 },
        { 0xE6000000, 0 },
        { 0xF3000000, 0x073FF100 },
        { 0xE7000000, 0 },
        { 0xF5101000, 0 },
        { 0xF2000000, 0x0007C07C },
        { kSync } } },
    { R"(<LoadTextureBlock Path="tex/b" Format="2" Size="1" Width="16" Height="8" MaskS="4" MaskT="3"
              CMS_TXClamp="" CMS_TXWrap="" CMT_TXMirror=""/>)",
      { { 0x2548000F, 0, "tex/b" },
        { 0xF5500000, 0x0704C240 },
        { 0xE6000000, 0 },
        { 0xF3000000, 0x0703F400 },
        { 0xE7000000, 0 },
        { 0xF5480400, 0x0004C240 },
        { 0xF2000000, 0x0003C01C },
        { kSync } } },
    { R"(<LoadTextureBlock Path="tex/c" Format="4" Size="0" Width="16" Height="16" ShiftS="1" ShiftT="2"/>)",
      { { 0x2580000F, 0, "tex/c" },
        { 0xF5900000, 0x07000801 },
        { 0xE6000000, 0 },
        { 0xF3000000, 0x0703F800 },
        { 0xE7000000, 0 },
        { 0xF5800000, 0x00000801 },
        { 0xF2000000, 0x0003C03C },
        { kSync } } },
    { R"(<LoadTextureBlock Path="tex/d" Format="0" Size="3" Width="32" Height="32"/>)",
      { { 0x2518001F, 0, "tex/d" },
        { 0xF5180000, 0x07000000 },
        { 0xE6000000, 0 },
        { 0xF3000000, 0x073FF080 },
        { 0xE7000000, 0 },
        { 0xF5181000, 0 },
        { 0xF2000000, 0x0007C07C },
        { kSync } } },
    { R"(<LoadTextureBlock Path="tex/e" Format="8" Size="2" Width="128" Height="64"/>)",
      { { 0x2510007F, 0, "tex/e" },
        { 0xF5100000, 0x07000000 },
        { 0xE6000000, 0 },
        { 0xF3000000, 0x07FFF040 },
        { 0xE7000000, 0 },
        { 0xF5104000, 0 },
        { 0xF2000000, 0x001FC0FC },
        { kSync } } },
};

class XmlDisplayListWordsTest : public qztest::XmlResourceTest {};

// Runs the whole table in one test. EXPECT failures let the run go on to later commands and rows,
// while a failed ASSERT returns from the body and leaves the remaining rows unchecked.
TEST_F(XmlDisplayListWordsTest, EveryElementCompilesToItsCommandWords) {
    for (const Case& c : kCases) {
        // Names the element in each failure message of this pass; without it a report would give
        // just a command index that many rows share.
        SCOPED_TRACE(c.xml);
        // Held for the whole pass, because the path checks below compare against addresses of
        // strings that belong to this list.
        const auto list = LoadList(c.xml);
        ASSERT_NE(list, nullptr) << log.Text();
        // None of the rows names a microcode, so 2 is what a list gets by default.
        EXPECT_EQ(list->Microcode, 2u);
        // Must hold before the loop, which indexes both sequences with the same i. It also catches
        // a surplus or absent trailing sync.
        ASSERT_EQ(list->Instructions.size(), c.words.size());
        // Counts the path commands met so far and so is the index of the next string. It runs
        // apart from i: in the SetTextureImage rows with an owned path, command 0 takes Strings[0]
        // and the sync after it takes none.
        size_t paths = 0;
        for (size_t i = 0; i < c.words.size(); i++) {
            const Gfx& got = list->Instructions[i];
            const Word& want = c.words[i];
            // Checked for path commands too, since the opcode tells the two forms apart:
            // CallDisplayList is 0x06 with a number and 0x27 with a path. The index is streamed
            // before std::hex and so stays decimal.
            EXPECT_EQ(got.w0, want.w0) << "command " << i << std::hex << " got 0x" << got.w0;
            if (want.path == nullptr) {
                EXPECT_EQ(got.w1, want.w1) << "command " << i << std::hex << " got 0x" << got.w1;
                continue;
            }
            // Guards the index below: a list that stored too few strings fails here instead of
            // being read past its end.
            ASSERT_LT(paths, list->Strings.size());
            // Compares addresses, not text, so a w1 that points at an equal string outside the
            // list fails.
            EXPECT_EQ(got.w1, reinterpret_cast<uintptr_t>(list->Strings[paths])) << "command " << i;
            // The text has to arrive unchanged, prefixes included: "__VRK__shaders/outline" and
            // ">0X06000000" are expected just as the XML spells them.
            EXPECT_STREQ(list->Strings[paths], want.path);
            paths++;
        }
        // Finds strings that no command refers to. For a row without paths it requires Strings to
        // be empty.
        EXPECT_EQ(paths, list->Strings.size());
    }
}

} // namespace

}  // namespace xml_display_list_words_test
