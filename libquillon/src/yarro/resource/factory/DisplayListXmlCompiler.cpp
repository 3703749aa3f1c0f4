/*
 * Compiles the child elements of an XML display list into Gfx commands, appended in document order
 * to a DisplayList. CompileChildren looks each element name up in kVocabulary and calls the
 * handler found there. The handler returns one command; when it needs more, it appends the earlier
 * ones through AppendExtra, so they land before the returned one. Paths are copied into strings
 * held by the list, because the commands keep pointers to them. A missing required attribute
 * throws DisplayListXmlRefusal and abandons the list, while an unknown element becomes a pipe
 * sync.
 */
#include "DisplayListXmlCompiler.h"

#include "DisplayListXmlNames.h"
#include "yarro/resource/factory/DisplayListFactory.h"
#include "yarro/resource/type/DisplayList.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <string_view>
#include <tinyxml2.h>
#include <unordered_map>

namespace Yarro {

namespace {

using Element = tinyxml2::XMLElement;
using Compiler = DisplayListXmlCompiler;

// A handler has to return a command, so this one stands in when the real work was appended through
// AppendExtra or there is nothing to emit.
constexpr Gfx kPipeSync = { 0xE7000000, 0 };

// A word stored with zeros above bit 31.
uint64_t Unsigned(uint32_t word) {
    return word;
}

// A word widened with its sign.
uint64_t Signed(uint32_t word) {
    // 0xFFFFFFFE becomes 0xFFFFFFFFFFFFFFFE; without the step through int32_t the upper half would
    // stay zero.
    return static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(word)));
}

// An integer attribute as the unsigned bits of its 32-bit value (0 when missing).
uint32_t Int(const Element& element, const char* attribute) {
    // Text that is not a number also gives 0, and -1 gives 0xFFFFFFFF, so a field packed below
    // others needs a mask.
    return static_cast<uint32_t>(element.IntAttribute(attribute));
}

uint32_t Name(Compiler& compiler, const Element& element, const char* attribute,
              std::span<const NamedValue> table, uint32_t fallback) {
    // A missing attribute refuses the whole list, while a present but unknown name quietly takes
    // the fallback.
    return LookUpName(table, compiler.Required(element, attribute), fallback);
}

// The OR of the values of the table's flags that element carries as attributes.
uint32_t Flags(const Element& element, std::span<const NamedValue> table) {
    uint32_t bits = 0;
    for (const NamedValue& flag : table) {
        // Only the presence of the attribute counts, so a flag written with the value 0 is still
        // set.
        if (element.FindAttribute(std::string(flag.Name).c_str()) != nullptr) {
            bits |= flag.Value;
        }
    }
    return bits;
}

bool HasFlag(const Element& element, const char* flag) {
    return element.FindAttribute(flag) != nullptr;
}

uint32_t Rgba(const Element& element) {
    return Int(element, "R") << 24 | (Int(element, "G") & 0xFF) << 16 | (Int(element, "B") & 0xFF) << 8 |
           (Int(element, "A") & 0xFF);
}

// Whether a path is a console address: ">0x" (or ">0X" where upper case is allowed).
bool IsAddress(const char* path, bool upperCaseX) {
    return path[0] == '>' && path[1] == '0' && (path[2] == 'x' || (upperCaseX && path[2] == 'X'));
}

// The console address after ">", unsigned, with bit 0 set to mark it segmented.
uint64_t UnsignedAddress(const char* path) {
    const unsigned long value = std::stoul(path + 1, nullptr, 16);
    // Where unsigned long has 64 bits, stoul accepts values too wide for a console address; they
    // raise the same exception that a 32-bit long would. Within range, >0x06001000 becomes
    // 0x06001001.
    if (value > 0xFFFFFFFFul) {
        throw std::out_of_range("stoul argument out of range");
    }
    return Unsigned(static_cast<uint32_t>(value) | 1);
}

// The console address after ">", read as a signed 32-bit number (clamped to its
// range), with bit 0 set.
uint64_t SignedAddress(const char* path) {
    // strtoll does not throw, and the clamp comes before the narrowing: >0x80000000 is limited to
    // 0x7FFFFFFF instead of turning negative.
    const long long value = std::strtoll(path + 1, nullptr, 16);
    const auto clamped = static_cast<int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
    return Signed(static_cast<uint32_t>(clamped) | 1);
}

// Division of two 32-bit values as a console would do it, without the host's trap
// for the one quotient that does not fit.
uint32_t Divide(uint32_t dividend, uint32_t divisor) {
    // In 64 bits -2147483648 / -1 is representable, and the cast back keeps its low 32 bits,
    // 0x80000000. The divisor must not be zero; FogPosition rules that out before calling.
    const int64_t quotient =
        static_cast<int64_t>(static_cast<int32_t>(dividend)) / static_cast<int64_t>(static_cast<int32_t>(divisor));
    return static_cast<uint32_t>(quotient);
}

// Ends the compilation of the whole list: ResourceFactoryXMLDisplayListV0 catches the exception
// and returns no resource.
[[noreturn]] void Refuse(const Element& element, const std::string& why) {
    throw DisplayListXmlRefusal(fmt::format("DisplayListXML: {} {}", element.Name(), why));
}

// ---- synchronisation and list structure ----

Gfx TileSync(Compiler&, const Element&) {
    return { 0xE8000000, 0 };
}

Gfx LoadSync(Compiler&, const Element&) {
    return { 0xE6000000, 0 };
}

// CompileChildren adds no end command of its own, so the list gets one only where the document has
// this element.
Gfx EndDisplayList(Compiler&, const Element&) {
    return { 0xB8000000, 0 };
}

Gfx CallDisplayList(Compiler& c, const Element& e) {
    const char* path = c.Required(e, "Path");
    if (IsAddress(path, true)) {
        return { 0x06000000, UnsignedAddress(path) };
    }
    return { 0x27000000, c.OwnedPath(path) };
}

Gfx JumpToDisplayList(Compiler& c, const Element& e) {
    const char* path = c.Required(e, "Path");
    if (IsAddress(path, true)) {
        return { 0x31010000, UnsignedAddress(path) };
    }
    return { 0x27010000, c.OwnedPath(path) };
}

Gfx CullDisplayList(Compiler&, const Element& e) {
    return { Unsigned(0xBE000000 | ((Int(e, "Start") * 2) & 0xFFFF)), Unsigned((Int(e, "End") * 2) & 0xFFFF) };
}

// ---- matrices, vertices and triangles ----

Gfx MatrixElement(Compiler& c, const Element& e) {
    const char* path = c.Required(e, "Path");
    const uint32_t param = Name(c, e, "Param", MatrixParamNames(), 0);
    // The parameters go to bits 16-23, where MtxParamsY3d looks for them, above the matrix length
    // 0x40; a parameter of 2 gives 0x01020040. Only a lower-case x marks an address here, so >0X
    // is taken as a path.
    if (IsAddress(path, false)) {
        return { Unsigned(0x01000040 | param << 16), SignedAddress(path) };
    }
    return { Unsigned(0x29000040 | param << 16), c.OwnedPath(path) };
}

Gfx PopMatrix(Compiler& c, const Element& e) {
    const bool projection = std::strcmp(c.Required(e, "Param"), "G_MTX_PROJECTION") == 0;
    return { 0xBD000000, projection ? 1u : 0u };
}

Gfx LoadVertices(Compiler& c, const Element& e) {
    // The path slot must come first, followed by the slot that gfx_vtx_filepath_handler_custom
    // reads as its second. Count 4, VertexBufferIndex 2 and VertexOffset 8 give the words 4 and
    // 0x00020008. The sign extension makes a negative count or index so large that the handler
    // rejects it.
    c.AppendExtra(0x24000000, c.OwnedPath(c.Required(e, "Path")));
    return { Signed(Int(e, "Count")), Signed(Int(e, "VertexBufferIndex") << 16 | Int(e, "VertexOffset")) };
}

Gfx Triangle(const Element& e, const char* a, const char* b, const char* cc) {
    // The indices are packed unmasked and are expected to fit 16 bits; 1, 2 and 3 give 0x26000001
    // and 0x00020003.
    return { Signed(0x26000000 | Int(e, a)), Signed(Int(e, b) << 16 | Int(e, cc)) };
}

Gfx Triangle1(Compiler&, const Element& e) {
    return Triangle(e, "V00", "V01", "V02");
}

Gfx Triangles2(Compiler& c, const Element& e) {
    const Gfx first = Triangle(e, "V00", "V01", "V02");
    // The first triangle is appended now and the second returned, which keeps them in document
    // order.
    c.AppendExtra(first.w0, first.w1);
    return Triangle(e, "V10", "V11", "V12");
}

Gfx TextureElement(Compiler&, const Element& e) {
    return { Unsigned(0xBB000000 | (Int(e, "Level") & 7) << 11 | (Int(e, "Tile") & 7) << 8 | (Int(e, "On") & 0xFF)),
             Unsigned(Int(e, "S") << 16 | (Int(e, "T") & 0xFFFF)) };
}

// ---- move words ----

// A segment base written in a file would point the interpreter at memory that no
// one owns, so lists from files may not set one.
Gfx Segment(Compiler&, const Element& e) {
    SPDLOG_ERROR("DisplayListXML: Segment {} with base 0x{:X} ignored: a display list file may not set a segment base",
                 Int(e, "Seg"), Int(e, "Base"));
    return kPipeSync;
}

Gfx NumLites(Compiler&, const Element& e) {
    // The count goes in as 32 bytes for each light plus one more, with bit 31 set: 2 lights give
    // 0x80000060.
    return { 0xBC000002, Unsigned(0x80000020 + Int(e, "Lites") * 32) };
}

Gfx LightColor(Compiler& c, const Element& e) {
    const uint32_t n = Int(e, "N");
    // The range test comes before n - 1 is used, because 0 would wrap there; n is unsigned, so
    // negative numbers fail it too. Each light lies 0x20 further in the offset field, which starts
    // at bit 8, hence the shift by 13: N 2 writes the colour to offsets 0x20 and 0x24.
    if (n < 1 || n > 8) {
        Refuse(e, fmt::format("has N {}, outside 1 to 8", static_cast<int32_t>(n)));
    }
    const uint32_t colour = Int(e, "Col");
    c.AppendExtra(0xBC00000A | (n - 1) << 13, Unsigned(colour));
    c.AppendExtra(0xBC00040A | (n - 1) << 13, Unsigned(colour));
    return kPipeSync;
}

Gfx FogPosition(Compiler&, const Element& e) {
    const uint32_t min = Int(e, "Min");
    const uint32_t max = Int(e, "Max");
    const uint32_t range = max - min;
    if (range == 0) {
        Refuse(e, "has Max equal to Min");
    }
    // The subtractions may wrap, and Divide reads the results as signed again. Min 996 and Max
    // 1000 give range 4, multiplier 32000 (0x7D00) and offset -31744 (0x8400), packed as
    // 0x7D008400.
    const uint32_t multiplier = Divide(128000, range);
    const uint32_t offset = Divide((500 - min) * 256, range);
    return { 0xBC000008, Unsigned(multiplier << 16 | (offset & 0xFFFF)) };
}

Gfx FogFactor(Compiler&, const Element& e) {
    return { 0xBC000008, Unsigned(Int(e, "FM") << 16 | (Int(e, "FO") & 0xFFFF)) };
}

Gfx PerspNormalize(Compiler&, const Element& e) {
    return { 0xBC00000E, Signed(Int(e, "S")) };
}

Gfx ClipRatio(Compiler& c, const Element& e) {
    const uint32_t r = Int(e, "Start");
    if (r < 1 || r > 6) {
        Refuse(e, fmt::format("has Start {}, outside 1 to 6", static_cast<int32_t>(r)));
    }
    c.AppendExtra(0xBC000404, r);
    c.AppendExtra(0xBC000C04, r);
    // The last two words hold the negated ratio in 16 bits, so 2 becomes 0xFFFE.
    c.AppendExtra(0xBC001404, 0x10000 - r);
    c.AppendExtra(0xBC001C04, 0x10000 - r);
    return kPipeSync;
}

// ---- geometry and other modes ----

Gfx SetGeometryMode(Compiler&, const Element& e) {
    return { 0xB7000000, Flags(e, GeometryModeFlags()) };
}

Gfx ClearGeometryMode(Compiler&, const Element& e) {
    return { 0xB6000000, Flags(e, GeometryModeFlags()) };
}

Gfx SetOtherMode(Compiler& c, const Element& e) {
    const uint32_t command = Name(c, e, "Cmd", OtherModeCommandNames(), 0);
    // The flags go in exactly as the table gives them; Sft and Length are only stored and do not
    // shift them.
    return { Unsigned(command << 24 | (Int(e, "Sft") & 0xFF) << 8 | (Int(e, "Length") & 0xFF)),
             Flags(e, OtherModeFlags()) };
}

Gfx SetRenderMode(Compiler& c, const Element& e) {
    const uint32_t mode1 = RenderModeValue(c.Required(e, "Mode1"));
    const uint32_t mode2 = RenderModeValue(c.Required(e, "Mode2"));
    return { 0xB900031D, Unsigned(mode1 | mode2) };
}

Gfx SetCycleType(Compiler&, const Element& e) {
    uint32_t mode = 0;
    // Fill overrides the other two. Without it their bits are ORed, and an element with none of
    // these flags gives 0.
    if (HasFlag(e, "G_CYC_FILL")) {
        mode = 0x300000;
    } else {
        mode = (HasFlag(e, "G_CYC_2CYCLE") ? 0x100000 : 0) | (HasFlag(e, "G_CYC_COPY") ? 0x200000 : 0);
    }
    return { 0xBA001402, mode };
}

Gfx PipelineMode(Compiler&, const Element& e) {
    return { 0xBA001701, HasFlag(e, "G_PM_1PRIMITIVE") ? 0x800000u : 0u };
}

Gfx SetTextureLUT(Compiler& c, const Element& e) {
    return { 0xBA000E02, Name(c, e, "Mode", TextureLutNames(), 0) };
}

// An other-mode command whose second word is one integer attribute, unshifted.
template <uint32_t Word0, const char* Attribute> Gfx OtherModeValue(Compiler&, const Element& e) {
    return { Word0, Unsigned(Int(e, Attribute)) };
}

// A template argument of pointer type needs an object with static storage, so string literals
// cannot be passed and the attribute names are given as arrays.
constexpr char kMode[] = "Mode";
constexpr char kType[] = "Type";
constexpr char kEnable[] = "Enable";

// ---- colours, combiner and shaders ----

template <uint32_t Word0> Gfx ColourCommand(Compiler&, const Element& e) {
    return { Word0, Unsigned(Rgba(e)) };
}

Gfx SetPrimColor(Compiler&, const Element& e) {
    return { Unsigned(0xFA000000 | (Int(e, "M") & 0xFF) << 8 | (Int(e, "L") & 0xFF)), Unsigned(Rgba(e)) };
}

Gfx SetFillColor(Compiler&, const Element& e) {
    return { 0xF7000000, Unsigned(Int(e, "C")) };
}

Gfx SetPrimDepth(Compiler&, const Element& e) {
    return { 0xEE000000, Unsigned(Int(e, "Z") << 16 | (Int(e, "DZ") & 0xFFFF)) };
}

Gfx SetCombineLERP(Compiler& c, const Element& e) {
    const auto input = [&](const char* attribute) {
        // An unknown input name takes the fallback 6 of GetCombineLERPValue, while a missing
        // attribute refuses the list.
        return c.Names().GetCombineLERPValue(c.Required(e, attribute));
    };
    const uint32_t a0 = input("A0"), b0 = input("B0"), c0 = input("C0"), d0 = input("D0");
    const uint32_t aa0 = input("Aa0"), ab0 = input("Ab0"), ac0 = input("Ac0"), ad0 = input("Ad0");
    const uint32_t a1 = input("A1"), b1 = input("B1"), c1 = input("C1"), d1 = input("D1");
    const uint32_t aa1 = input("Aa1"), ab1 = input("Ab1"), ac1 = input("Ac1"), ad1 = input("Ad1");
    // The slots differ in width, and a value too wide is cut: 31 stays 31 in a colour c slot,
    // becomes 15 in a colour a or b slot and 7 in a d or alpha slot.
    const uint32_t w0 = 0xFC000000 | (a0 & 0xF) << 20 | (c0 & 0x1F) << 15 | (aa0 & 7) << 12 | (ac0 & 7) << 9 |
                        (a1 & 0xF) << 5 | (c1 & 0x1F);
    const uint32_t w1 = (b0 & 0xF) << 28 | (b1 & 0xF) << 24 | (aa1 & 7) << 21 | (ac1 & 7) << 18 | (d0 & 7) << 15 |
                        (ab0 & 7) << 12 | (ad0 & 7) << 9 | (d1 & 7) << 6 | (ab1 & 7) << 3 | (ad1 & 7);
    return { Unsigned(w0), Unsigned(w1) };
}

Gfx Grayscale(Compiler&, const Element& e) {
    return { 0x39000000, e.BoolAttribute("Enabled") ? 1u : 0u };
}

Gfx PushShader(Compiler& c, const Element& e) {
    // Read without Required, so a missing name costs only this command and not the whole list.
    const char* shader = e.Attribute("Shader");
    if (shader == nullptr) {
        std::printf("DisplayListXML: PushShader is missing its Shader attribute\n");
        return kPipeSync;
    }
    c.AppendExtra(0x43000000, c.OwnedPath(shader));
    return kPipeSync;
}

Gfx PopShader(Compiler& c, const Element&) {
    c.AppendExtra(0x44000000, 0);
    return kPipeSync;
}

// ---- textures ----

Gfx SetTextureImage(Compiler& c, const Element& e) {
    const char* path = c.Required(e, "Path");
    const uint32_t format = Name(c, e, "Format", ImageFormatNames(), 0);
    const uint32_t size = Name(c, e, "Size", PixelSizeNames(), 3);
    // The width is stored less one in 12 bits, so 32 is written as 0x01F and a missing width wraps
    // to 0xFFF.
    const uint32_t fields = format << 21 | size << 19 | ((Int(e, "Width") - 1) & 0xFFF);
    if (IsAddress(path, true)) {
        c.AppendExtra(0xFD000000 | fields, UnsignedAddress(path));
    } else {
        c.AppendExtra(0x25000000 | fields, c.OwnedPath(path));
    }
    return kPipeSync;
}

Gfx SetTile(Compiler& c, const Element& e) {
    const uint32_t format = Name(c, e, "Format", ImageFormatNames(), 0);
    const uint32_t size = Name(c, e, "Size", PixelSizeNames(), 3);
    // Both attributes of an axis are required, and their values are ORed into one field. The T
    // axis starts at bit 18 and the palette at bit 20, so the result must fit two bits.
    const uint32_t cms = Name(c, e, "Cms0", TileModeNames(), 0) | Name(c, e, "Cms1", TileModeNames(), 0);
    const uint32_t cmt = Name(c, e, "Cmt0", TileModeNames(), 0) | Name(c, e, "Cmt1", TileModeNames(), 0);
    const uint32_t w0 =
        0xF5000000 | format << 21 | size << 19 | (Int(e, "Line") & 0x1FF) << 9 | (Int(e, "TMem") & 0x1FF);
    const uint32_t w1 = (Int(e, "Tile") & 7) << 24 | (Int(e, "Palette") & 0xF) << 20 | cmt << 18 |
                        (Int(e, "MaskT") & 0xF) << 14 | (Int(e, "ShiftT") & 0xF) << 10 | cms << 8 |
                        (Int(e, "MaskS") & 0xF) << 4 | (Int(e, "ShiftS") & 0xF);
    return { Unsigned(w0), Unsigned(w1) };
}

// The shape of the tile-size and load-tile commands.
Gfx TileRectangle(uint32_t opcode, const Element& e) {
    // The tile comes from an attribute called T here, where SetTile and LoadBlock read Tile.
    return { Unsigned(opcode << 24 | (Int(e, "Uls") & 0xFFF) << 12 | (Int(e, "Ult") & 0xFFF)),
             Unsigned((Int(e, "T") & 7) << 24 | (Int(e, "Lrs") & 0xFFF) << 12 | (Int(e, "Lrt") & 0xFFF)) };
}

Gfx SetTileSize(Compiler&, const Element& e) {
    return TileRectangle(0xF2, e);
}

Gfx LoadTile(Compiler&, const Element& e) {
    return TileRectangle(0xF4, e);
}

Gfx LoadBlock(Compiler&, const Element& e) {
    // Clamped, not masked: 5000 becomes 4095, where a mask would leave 904 and load far too
    // little.
    const uint32_t lrs = std::min<uint32_t>(Int(e, "Lrs"), 0xFFF);
    return { Unsigned(0xF3000000 | (Int(e, "Uls") & 0xFFF) << 12 | (Int(e, "Ult") & 0xFFF)),
             Unsigned((Int(e, "Tile") & 7) << 24 | lrs << 12 | (Int(e, "Dxt") & 0xFFF)) };
}

Gfx LoadBlockWide(Compiler& c, const Element& e) {
    // Lrs has a word of its own here, so it is not held to the 4095 of LoadBlock. The remaining
    // operands go in a second slot that must follow directly.
    c.AppendExtra(0x47000000 | (Int(e, "Tile") & 7), Unsigned(Int(e, "Lrs")));
    return { Unsigned(Int(e, "Uls") << 16 | (Int(e, "Ult") & 0xFFFF)), Unsigned(Int(e, "Dxt") & 0xFFF) };
}

Gfx LoadTLUTCmd(Compiler&, const Element& e) {
    return { 0xF0000000, Unsigned((Int(e, "Tile") & 7) << 24 | (Int(e, "Count") & 0x3FF) << 14) };
}

// The "CMS_" or "CMT_" flags of a texture block, ORed.
uint32_t BlockTileMode(const Element& e, const char* prefix) {
    static constexpr NamedValue kModes[] = { { "TXMirror", 1 }, { "TXClamp", 2 }, { "TXNoMirror", 0 }, { "TXWrap", 0 } };
    uint32_t mode = 0;
    for (const NamedValue& flag : kModes) {
        if (HasFlag(e, fmt::format("{}{}", prefix, flag.Name).c_str())) {
            mode |= flag.Value;
        }
    }
    return mode;
}

Gfx LoadTextureBlock(Compiler& c, const Element& e) {
    const char* path = c.Required(e, "Path");
    const uint32_t size = Int(e, "Size");
    // A larger value would run into the format bits of the image command, and the default case
    // below relies on size being 3. The test is unsigned, so it also catches negative numbers.
    if (size > 3) {
        Refuse(e, fmt::format("has Size {}, outside 0 to 3", static_cast<int32_t>(size)));
    }
    const uint32_t format = Int(e, "Format") & 7;
    const uint32_t width = Int(e, "Width");
    const uint32_t height = Int(e, "Height");
    // Shared by the load tile and the render tile, so both get the same wrap, mask and shift
    // settings.
    const uint32_t tile = BlockTileMode(e, "CMT_") << 18 | (Int(e, "MaskT") & 0xF) << 14 |
                          (Int(e, "ShiftT") & 0xF) << 10 | BlockTileMode(e, "CMS_") << 8 |
                          (Int(e, "MaskS") & 0xF) << 4 | (Int(e, "ShiftS") & 0xF);

    // How many texels one 64-bit word of texture memory holds, as a shift of the width.
    const auto dxt = [&](uint32_t widthShift) {
        // The shift gives the 64-bit words in a row, and the result is 2048 divided by that,
        // rounded up. At least one word is assumed, or a narrow texture would divide by zero. A
        // width of 32 with shift 2 gives 8 words and 256.
        const int32_t n = std::max(1, static_cast<int32_t>(width) >> widthShift);
        return static_cast<uint32_t>((n + 0x7FF) / n);
    };
    // The load uses 16-bit texels unless size is 3, which is why lastTexel below counts four 4-bit
    // or two 8-bit texels as one: 32 by 32 gives 255 for size 0 and 511 for size 1.
    uint32_t loadTile = 0xF5100000 | format << 21;
    uint32_t lastTexel = 0;
    uint32_t dxtValue = 0;
    uint32_t renderTile = 0;
    switch (size) {
        case 0:
            lastTexel = ((width * height + 3) >> 2) - 1;
            dxtValue = 0x800;
            renderTile = 0xF5000000 | format << 21;
            break;
        case 1:
            lastTexel = ((width * height + 1) >> 1) - 1;
            dxtValue = dxt(3);
            renderTile = 0xF5080000 | format << 21 | (((width + 7) >> 3) & 0x1FF) << 9;
            break;
        case 2:
            lastTexel = width * height - 1;
            dxtValue = dxt(2);
            renderTile = 0xF5100000 | format << 21 | (((2 * width + 7) >> 3) & 0x1FF) << 9;
            break;
        default:
            loadTile = 0xF5180000 | format << 21;
            lastTexel = width * height - 1;
            dxtValue = dxt(1);
            // The row length again counts two bytes per texel, because 32-bit texels are split
            // between two halves of texture memory.
            renderTile = 0xF5180000 | format << 21 | (((2 * width + 7) >> 3) & 0x1FF) << 9;
            break;
    }

    // The order matters: the image and the load tile must be set before the block load uses them,
    // and the syncs separate the load from the tile changes around it. Tile 7 takes the load, and
    // tile 0 then describes the same texels for drawing.
    c.AppendExtra(0x25000000 | format << 21 | size << 19 | ((width - 1) & 0xFFF), c.OwnedPath(path));
    c.AppendExtra(loadTile, Unsigned(0x07000000 | tile));
    c.AppendExtra(0xE6000000, 0);
    c.AppendExtra(0xF3000000, Unsigned(0x07000000 | std::min<uint32_t>(lastTexel, 0xFFF) << 12 | (dxtValue & 0xFFF)));
    c.AppendExtra(0xE7000000, 0);
    c.AppendExtra(renderTile, Unsigned(tile));
    // Tile sizes carry two fraction bits, hence the shifts by 14 and 2 instead of 12 and 0: 32 by
    // 32 gives 0x0007C07C.
    c.AppendExtra(0xF2000000, Unsigned(((width - 1) & 0x3FF) << 14 | ((height - 1) & 0x3FF) << 2));
    return kPipeSync;
}

Gfx PipeSync(Compiler&, const Element&) {
    return kPipeSync;
}

using Handler = Gfx (*)(Compiler&, const Element&);

// Names match exactly, case included. The keys are views of string literals, and entries that
// differ only in first word or attribute share a template.
const std::unordered_map<std::string_view, Handler> kVocabulary = {
    { "PipeSync", PipeSync },
    { "TileSync", TileSync },
    { "LoadSync", LoadSync },
    { "EndDisplayList", EndDisplayList },
    { "CallDisplayList", CallDisplayList },
    { "JumpToDisplayList", JumpToDisplayList },
    { "CullDisplayList", CullDisplayList },
    { "Matrix", MatrixElement },
    { "PopMatrix", PopMatrix },
    { "LoadVertices", LoadVertices },
    { "Triangle1", Triangle1 },
    { "Triangles2", Triangles2 },
    { "Texture", TextureElement },
    { "Segment", Segment },
    { "NumLites", NumLites },
    { "LightColor", LightColor },
    { "FogPosition", FogPosition },
    { "FogFactor", FogFactor },
    { "PerspNormalize", PerspNormalize },
    { "ClipRatio", ClipRatio },
    { "SetGeometryMode", SetGeometryMode },
    { "ClearGeometryMode", ClearGeometryMode },
    { "SetOtherMode", SetOtherMode },
    { "SetRenderMode", SetRenderMode },
    { "SetCycleType", SetCycleType },
    { "PipelineMode", PipelineMode },
    { "SetTextureLUT", SetTextureLUT },
    { "SetDepthSource", OtherModeValue<0xB9000201, kMode> },
    { "SetAlphaCompare", OtherModeValue<0xB9000002, kMode> },
    { "SetAlphaDither", OtherModeValue<0xBA000402, kType> },
    { "SetColorDither", OtherModeValue<0xBA000602, kType> },
    { "SetCombineKey", OtherModeValue<0xBA000801, kType> },
    { "SetTextureFilter", OtherModeValue<0xBA000C02, kMode> },
    { "SetTextureLOD", OtherModeValue<0xBA001001, kMode> },
    { "SetTextureDetail", OtherModeValue<0xBA001102, kType> },
    { "SetTexturePersp", OtherModeValue<0xBA001301, kEnable> },
    { "SetPrimColor", SetPrimColor },
    { "SetEnvColor", ColourCommand<0xFB000000> },
    { "SetFogColor", ColourCommand<0xF8000000> },
    { "SetBlendColor", ColourCommand<0xF9000000> },
    { "SetFillColor", SetFillColor },
    { "SetPrimDepth", SetPrimDepth },
    { "SetCombineLERP", SetCombineLERP },
    { "Grayscale", Grayscale },
    { "SetGrayscaleColor", ColourCommand<0x40000000> },
    { "PushShader", PushShader },
    { "PopShader", PopShader },
    { "SetTextureImage", SetTextureImage },
    { "SetTile", SetTile },
    { "SetTileSize", SetTileSize },
    { "LoadTile", LoadTile },
    { "LoadBlock", LoadBlock },
    { "LoadBlockWide", LoadBlockWide },
    { "LoadTLUTCmd", LoadTLUTCmd },
    { "LoadTextureBlock", LoadTextureBlock },
};

} // namespace

// Only references are kept, so both the list and the factory must outlive the compiler.
DisplayListXmlCompiler::DisplayListXmlCompiler(DisplayList& list, ResourceFactoryDisplayList& names)
    : mList(list), mNames(names) {}

void DisplayListXmlCompiler::CompileChildren(const tinyxml2::XMLElement& root) {
    for (const Element* child = root.FirstChildElement(); child != nullptr; child = child->NextSiblingElement()) {
        const auto handler = kVocabulary.find(child->Name());
        if (handler == kVocabulary.end()) {
            std::printf("DisplayListXML: Unknown node %s\n", child->Name());
            mList.Instructions.push_back(kPipeSync);
            continue;
        }
        mList.Instructions.push_back(handler->second(*this, *child));
    }
}

void DisplayListXmlCompiler::AppendExtra(uint64_t w0, uint64_t w1) {
    mList.Instructions.push_back({ w0, w1 });
}

const char* DisplayListXmlCompiler::Required(const tinyxml2::XMLElement& element, const char* attribute) {
    // The returned text belongs to the XML document; a command that keeps a pointer to it must go
    // through OwnedPath.
    const char* text = element.Attribute(attribute);
    if (text == nullptr) {
        Refuse(element, fmt::format("is missing its {} attribute", attribute));
    }
    return text;
}

uint64_t DisplayListXmlCompiler::OwnedPath(const char* text) {
    const size_t length = std::strlen(text);
    // The slot exists before the copy, so that the list frees whatever was made.
    mList.Strings.push_back(nullptr);
    mList.Strings.back() = new char[length + 1];
    std::memcpy(mList.Strings.back(), text, length + 1);
    return GfxPointerWord(mList.Strings.back());
}

} // namespace Yarro
