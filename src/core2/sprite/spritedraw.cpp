// Sprite drawing: the render types that set combine and colours around a sprite draw,
// the block loads of a frame's chunks into texture memory, and a frame drawn as
// textured quads in 3D.
#include "core2/sprite/spritedraw.h"

#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "port/ResourceHelpers.h"
#include "yarro/Gfx.h"

#include <cstring>

#include <vector>

namespace {

constexpr int32_t kHookAlphaCompare = 58;
constexpr const char* kSource = "screenoverlay";
constexpr int32_t kResolveLine = 300;
constexpr const char* kFrameSource = "rendertex";
constexpr int32_t kFrameResolveLine = 202;
// Four chunks of four vertices make one load of 16, so vertex indices within a batch run from 0 to
// 15.
constexpr int32_t kChunksPerBatch = 4;
constexpr int32_t kLoadTile = 7;
// Palette address in 64-bit texture-memory words: the upper half, which leaves words 0 to 255 for
// texels.
constexpr int32_t kPaletteLine = 256;

enum : uint32_t { kFmtRgba = 0, kFmtCi = 2, kFmtIa = 3, kFmtI = 4 };
enum : uint32_t { kSiz4 = 0, kSiz8 = 1, kSiz16 = 2, kSiz32 = 3 };

// Ties one flag of the sprite header to a texel format. A texel takes 4 << siz bits, so siz 0 to 3
// mean 4, 8, 16 and 32 bits.
struct Format {
    uint16_t flag;
    uint32_t fmt;
    uint32_t siz;
    // Bytes per two texels.
    int32_t pairBytes;
};

// In the order the first set flag decides.
constexpr Format kFormats[] = {
    { 0x0020, kFmtI, kSiz4, 1 },  { 0x0080, kFmtIa, kSiz4, 1 },    { 0x0040, kFmtI, kSiz8, 2 },
    { 0x0100, kFmtIa, kSiz8, 2 }, { 0x0400, kFmtRgba, kSiz16, 4 }, { 0x0800, kFmtRgba, kSiz32, 8 },
    { 0x0001, kFmtCi, kSiz4, 1 }, { 0x0004, kFmtCi, kSiz8, 2 },
};
constexpr uint16_t kFlagCi4 = 0x0001;
constexpr uint16_t kFlagCi8 = 0x0004;
constexpr uint16_t kFlagIa8 = 0x0100;

// What the setters, loads and render modes share between calls. Push and pop copy it whole but
// emit nothing, so restoring it does not undo commands already written.
struct SpriteState {
    int32_t type;
    int32_t colour[3];
    int32_t env[4];
    int32_t alpha;
    int32_t displayWidth;
    int32_t displayHeight;
    // Set by LoadPalette so that sprite_draw_end knows there is a palette mode to switch off.
    bool paletteMode;
    // True once sprite_render_mode_end has put the 0xBA000602 mode back; begin and end then leave
    // that mode alone until sprite_render_mode_reset.
    bool ditherSet;
    bool palette8;
    // The two textures loaded into texture memory by frame loads.
    SpriteLoadedTexture loaded[2];
};

// The display size starts at 0, which shrinks 3D quads to a point, so sprite_param_set has to run
// before the first 3D draw.
SpriteState sState = { -1, { 255, 255, 255 }, { 255, 255, 255, 255 }, 255, 0, 0, false, false, false, {} };
// The states put aside by sprite_draw_state_push, last on top.
std::vector<SpriteState> sSaved;

// Closes each base list. They are called as display lists of their own, and without this entry
// reading would run on past the array.
constexpr Gfx kEnd = { 0xB8000000, 0 };
constexpr Gfx kBaseList1[] = {
    { 0xB6000000, 0x001F3205 }, { 0xB7000000, 0x00080204 }, { 0xBB000001, 0x80008000 },
    { 0xBA001402, 0 },          { 0xB900031D, 0x00504240 }, kEnd,
};
constexpr Gfx kBaseList2[] = {
    { 0xB6000000, 0x001F3205 }, { 0xB7000000, 0x00080205 }, { 0xBB000001, 0x80008000 },
    { 0xBA001402, 0 },          { 0xB900031D, 0x00504A50 }, kEnd,
};
constexpr Gfx kBaseList3[] = {
    { 0xB6000000, 0x001F3205 }, { 0xB7000000, 0x00080205 }, { 0xBB000001, 0x80008000 },
    { 0xFC119623, 0xFF2FFFFF }, { 0xBA001402, 0 },          { 0xB9000002, 0x00000001 },
    { 0xF9000000, 0x00000080 }, { 0xB900031D, 0x00504A70 }, kEnd,
};

// Copies the bytes out because a field's address need not be aligned for T.
template <typename T> T Read(const void* base, size_t offset) {
    T value;
    std::memcpy(&value, static_cast<const uint8_t*>(base) + offset, sizeof(T));
    return value;
}

// Keeps the low 8 bits of each channel and does not clamp: 256 becomes 0 and -1 becomes 255.
uint32_t Rgba(int32_t r, int32_t g, int32_t b, int32_t a) {
    return static_cast<uint32_t>(r & 0xFF) << 24 | static_cast<uint32_t>(g & 0xFF) << 16 |
           static_cast<uint32_t>(b & 0xFF) << 8 | static_cast<uint32_t>(a & 0xFF);
}

void Emit(Gfx** gfx, uint32_t w0, uint64_t w1) {
    GfxWrite((*gfx)++, w0, w1);
}

void Primitive(Gfx** gfx, int32_t r, int32_t g, int32_t b, int32_t a) {
    Emit(gfx, 0xFA000000, Rgba(r, g, b, a));
}

const uint8_t* FrameOf(const void* sprite, int32_t frame) {
    return static_cast<const uint8_t*>(sprite_get_frame(sprite, frame));
}

// An address already on a boundary stays as it is: 0x1001 gives 0x1008, and 0x1008 gives 0x1008.
const uint8_t* AlignUp8(const uint8_t* at) {
    return reinterpret_cast<const uint8_t*>((reinterpret_cast<uintptr_t>(at) + 7) & ~uintptr_t { 7 });
}

// The first chunk of a frame; for palette formats also the palette before it, on the
// first 8-byte boundary after the 20-byte frame header.
const uint8_t* FirstChunk(const uint8_t* frameData, const Format& format, const uint8_t** palette) {
    if (format.fmt != kFmtCi) {
        *palette = nullptr;
        return frameData + 20;
    }
    *palette = AlignUp8(frameData + 20);
    // Palette colours take two bytes each: 16 of them fill 32 bytes, 256 fill 512.
    return *palette + (format.siz == kSiz4 ? 32 : 512);
}

// A chunk's texels: on the first 8-byte boundary after its 8-byte header.
const uint8_t* ChunkTexels(const uint8_t* chunk) {
    return AlignUp8(chunk + 8);
}

// The chunk after chunk, whose texels take pairBytes per two texels: right after them.
const uint8_t* NextChunk(const uint8_t* chunk, int32_t pairBytes) {
    // A 32 x 32 chunk with pairBytes 1 has 1024 texels in 512 bytes. The next header follows
    // without padding; only texels are aligned.
    const size_t texels = static_cast<size_t>(Read<int16_t>(chunk, 4)) * Read<int16_t>(chunk, 6);
    return ChunkTexels(chunk) + texels * pairBytes / 2;
}

// The texels of a chunk, or what a listener of "ResolveSpriteHdPath" hands over.
const void* ResolveTexels(const uint8_t* chunk, const char* source, int32_t line, const char* location) {
    // Stays null unless a listener fills it in through args, and then the chunk's own texels are
    // used.
    const char* replacement = nullptr;
    ResolveSpriteHdArgs args = { false, chunk, &replacement };
    EventSystemCallEvent(PortEventIds::ResolveSpriteHdPath, &args, source, line, location);
    return replacement != nullptr ? static_cast<const void*>(replacement) : ChunkTexels(chunk);
}

// Records a load at tmem: the first slot unless it holds another address (CI4 loads
// always take the first); a second slot overlapping the first is forgotten.
void RecordLoad(const void* frame, uint32_t tmem, int32_t sizeWords, bool ci4) {
    SpriteLoadedTexture* loaded = sState.loaded;
    // A load at the first slot's own address replaces that slot; one at another address goes to
    // the second.
    const bool second = !ci4 && loaded[0].frame != nullptr && loaded[0].tmem != tmem;
    loaded[second ? 1 : 0] = { tmem, frame, sizeWords };
    // With 128 words recorded at address 0, a second load at 64 is dropped and one at 128 is kept.
    // The test runs after either slot changes, so a new first load can also push out the older
    // second one.
    if (loaded[0].frame != nullptr && loaded[1].frame != nullptr &&
        loaded[1].tmem < loaded[0].tmem + static_cast<uint32_t>(loaded[0].sizeWords)) {
        loaded[1] = {};
    }
}

const Format* FormatOf(uint16_t flags) {
    // Table order decides when several flags are set: 0x0021 gives the 0x0020 entry, not the
    // 0x0001 one. Null means that no known flag is set.
    for (const Format& format : kFormats) {
        if (flags & format.flag) {
            return &format;
        }
    }
    return nullptr;
}

// The logarithm rounded down: 32 gives 5, 48 also gives 5, and 1 or less gives 0.
int32_t Log2(int32_t n) {
    int32_t log = 0;
    while ((1 << (log + 1)) <= n) {
        log++;
    }
    return log;
}

// line and tmem both count 64-bit words and are cut to 9 bits, so they must stay below 512.
uint32_t SetTileWord(uint32_t fmt, uint32_t siz, uint32_t line, uint32_t tmem) {
    return 0xF5000000 | fmt << 21 | siz << 19 | (line & 0x1FF) << 9 | (tmem & 0x1FF);
}

// The sizes go in as powers of two, rounded down: a width of 48 is stored as 5, the same as 32.
uint64_t TileWord(uint32_t tile, int32_t width, int32_t height, uint32_t sFlags, uint32_t tFlags) {
    return static_cast<uint64_t>(tile & 7) << 24 | (tFlags & 3) << 18 |
           static_cast<uint32_t>(Log2(height) & 0xF) << 14 | (sFlags & 3) << 8 |
           static_cast<uint32_t>(Log2(width) & 0xF) << 4;
}

// The standard block load of width x height texels of the format at texture-memory
// address tmem, drawn through tile.
void LoadBlock(Gfx** gfx, const Format& format, const void* texels, int32_t width, int32_t height, uint32_t tmem,
               uint32_t tile, int32_t sLow, int32_t tLow, uint32_t sFlags, uint32_t tFlags) {
    const int32_t texelBits = 4 << format.siz;
    // Texels narrower than 16 bits are moved as 16-bit units, whatever their real size; the second
    // tile word below gives the real size for drawing.
    const uint32_t loadSiz = format.siz == kSiz32 ? kSiz32 : kSiz16;
    const int32_t loadBits = format.siz == kSiz32 ? 32 : 16;
    // A 32 x 32 block of 4-bit texels is 1024 * 4 / 16 = 256 load units. The count less one must
    // fit in 12 bits, so 4096 units is the limit.
    const int32_t loadCount = width * height * texelBits / loadBits;
    // 32-bit texels are split over the two halves of texture memory, so a line counts only 16 bits
    // for each: 16 texels take 4 words here but 8 in rowWords.
    const int32_t lineWords = (width * (format.siz == kSiz32 ? 16 : texelBits) + 63) / 64;
    const int32_t rowWords = (width * texelBits + 63) / 64;
    // The fraction of a line that each loaded word advances, in 1/2048 steps and rounded up: 2
    // words a row give 1024, 3 give 683. A zero width would otherwise divide by zero.
    const uint32_t dxt = rowWords > 0 ? static_cast<uint32_t>((2048 + rowWords - 1) / rowWords) : 0;
    port_gfxSetTextureImage((*gfx)++, static_cast<int32_t>(format.fmt), static_cast<int32_t>(loadSiz), 1, texels);
    Emit(gfx, SetTileWord(format.fmt, loadSiz, 0, tmem), TileWord(kLoadTile, width, height, sFlags, tFlags));
    Emit(gfx, 0xE6000000, 0);
    Emit(gfx, 0xF3000000,
         static_cast<uint64_t>(kLoadTile) << 24 | static_cast<uint32_t>((loadCount - 1) & 0xFFF) << 12 | (dxt & 0xFFF));
    Emit(gfx, 0xE7000000, 0);
    Emit(gfx, SetTileWord(format.fmt, format.siz, static_cast<uint32_t>(lineWords), tmem),
         TileWord(tile, width, height, sFlags, tFlags));
    // Tile bounds are in quarter texels and include the last texel: with sLow 0 and width 32, the
    // high edge is 31 * 4 = 124.
    Emit(gfx, 0xF2000000 | static_cast<uint32_t>(sLow << 2 & 0xFFF) << 12 | static_cast<uint32_t>(tLow << 2 & 0xFFF),
         static_cast<uint64_t>(tile & 7) << 24 | static_cast<uint32_t>((sLow + width - 1) << 2 & 0xFFF) << 12 |
             static_cast<uint32_t>((tLow + height - 1) << 2 & 0xFFF));
}

void LoadPalette(Gfx** gfx, const void* palette, int32_t colours) {
    Emit(gfx, 0xBA000E02, 0x8000);
    sState.paletteMode = true;
    port_gfxSetTextureImage((*gfx)++, kFmtRgba, kSiz16, 1, palette);
    Emit(gfx, 0xE8000000, 0);
    Emit(gfx, SetTileWord(0, 0, 0, kPaletteLine), static_cast<uint64_t>(kLoadTile) << 24);
    Emit(gfx, 0xE6000000, 0);
    // The last colour's index goes in as quarter units, like a tile bound: 16 colours give 60 and
    // 256 give 1020.
    Emit(gfx, 0xF0000000, static_cast<uint64_t>(kLoadTile) << 24 | static_cast<uint32_t>((colours - 1) << 2) << 12);
    Emit(gfx, 0xE7000000, 0);
}

// Each vertex index is stored doubled in its own byte, so index 15 becomes 30.
uint32_t TriangleWord(int32_t a, int32_t b, int32_t c) {
    return static_cast<uint32_t>(a * 2) << 16 | static_cast<uint32_t>(b * 2) << 8 | static_cast<uint32_t>(c * 2);
}

void WriteVertex(Vtx* v, int32_t x, int32_t y, int16_t s, int16_t t) {
    *v = {};
    // The clearing above leaves every field that is not set here at zero, whatever the vertex
    // buffer held before.
    v->pos[0] = static_cast<float>(x);
    v->pos[1] = static_cast<float>(y);
    v->texCoord[0] = s;
    v->texCoord[1] = t;
    v->colour[0] = 0x80;
    v->colour[1] = 0x7F;
}

} // namespace

void sprite_colour_set(int32_t red, int32_t green, int32_t blue) {
    sState.colour[0] = red;
    sState.colour[1] = green;
    sState.colour[2] = blue;
}
void sprite_type_set(int32_t type) {
    sState.type = type;
}
// Type 3 uses all four values as its primitive colour; types 9 and 15 use the first three, with
// alpha fixed at 255.
void sprite_env_colour_set(int32_t red, int32_t green, int32_t blue, int32_t alpha) {
    sState.env[0] = red;
    sState.env[1] = green;
    sState.env[2] = blue;
    sState.env[3] = alpha;
}
void sprite_alpha_set(int32_t alpha) {
    sState.alpha = alpha;
}
void sprite_param_set(int32_t displayWidth, int32_t displayHeight) {
    sState.displayWidth = displayWidth;
    sState.displayHeight = displayHeight;
}
void sprite_draw_state_push(void) {
    sSaved.push_back(sState);
}
void sprite_draw_state_pop(void) {
    // A pop without a matching push leaves the current state unchanged.
    if (!sSaved.empty()) {
        sState = sSaved.back();
        sSaved.pop_back();
    }
}
void sprite_render_mode_reset(void) {
    // Makes the next begin and end emit the 0xBA000602 mode again.
    sState.ditherSet = false;
}
// Forgets the palette modes and recorded loads without emitting anything. Type, colours, display
// size and ditherSet are kept. Call it only when no palette mode still has to be switched off,
// since sprite_draw_end will then do nothing.
void sprite_draw_state_reset(void) {
    sState.paletteMode = false;
    sState.palette8 = false;
    sState.loaded[0] = {};
    sState.loaded[1] = {};
}

bool sprite_loaded_texture_get(int32_t n, SpriteLoadedTexture* out) {
    // On false, out is left untouched.
    if (n < 0 || n > 1 || sState.loaded[n].frame == nullptr) {
        return false;
    }
    *out = sState.loaded[n];
    return true;
}

void* sprite_draw_frame(Gfx** gfx, const void* sprite, int32_t frame, uint32_t tmem, uint32_t tile, int32_t sLow,
                        int32_t tLow, uint32_t sFlags, uint32_t tFlags, int32_t* width, int32_t* height) {
    SpriteChunkLoad load = {};
    // Asks for a fresh walk over the chunks, so a CI8 frame gives its last chunk and other formats
    // their first.
    load.counter = -1;
    void* frameData = sprite_draw_frame_ex(gfx, sprite, frame, tmem, tile, sLow, tLow, sFlags, tFlags, &load);
    *width = load.chunkWidth;
    *height = load.chunkHeight;
    return frameData;
}

void* sprite_draw_frame_ex(Gfx** gfx, const void* sprite, int32_t frame, uint32_t tmem, uint32_t tile, int32_t sLow,
                           int32_t tLow, uint32_t sFlags, uint32_t tFlags, SpriteChunkLoad* load) {
    const Format* format = sprite != nullptr ? FormatOf(Read<uint16_t>(sprite, 2)) : nullptr;
    // A null sprite counts as having no frames, so this gives null for it as well as for a frame
    // out of range, and the test below catches both.
    const uint8_t* frameData = FrameOf(sprite, frame);
    if (format == nullptr || frameData == nullptr) {
        *load = {};
        return nullptr;
    }
    const int16_t chunks = Read<int16_t>(frameData, 8);
    load->frameWidth = Read<int16_t>(frameData, 4);
    load->frameHeight = Read<int16_t>(frameData, 6);
    // With 3 chunks, a counter of -1 becomes 3 and then 2, which loads the last chunk; further
    // calls load chunks 1 and 0. The caller has to stop once the counter is 0, as the next call
    // would make it -1 and start over. Formats other than CI8 count down too but load the first
    // chunk each time.
    if (load->counter == -1) {
        load->counter = chunks;
    }
    load->counter--;
    const uint8_t* palette = nullptr;
    const uint8_t* chunk = FirstChunk(frameData, *format, &palette);
    const bool ci4 = format->flag == kFlagCi4;
    const bool ci8 = format->flag == kFlagCi8;
    if (ci4) {
        LoadPalette(gfx, palette, 16);
    } else if (ci8) {
        Emit(gfx, 0xBA001701, 0x800000);
        sState.palette8 = true;
        LoadPalette(gfx, palette, 256);
        // The counter walks the chunks from the last to the first.
        for (int32_t i = 0; i < load->counter && i < chunks - 1; i++) {
            chunk = NextChunk(chunk, format->pairBytes);
        }
    }
    load->chunkX = Read<int16_t>(chunk, 0);
    load->chunkY = Read<int16_t>(chunk, 2);
    load->chunkWidth = Read<int16_t>(chunk, 4);
    load->chunkHeight = Read<int16_t>(chunk, 6);
    const void* texels = ResolveTexels(chunk, kFrameSource, kFrameResolveLine, "rendertex:202");
    LoadBlock(gfx, *format, texels, load->chunkWidth, load->chunkHeight, tmem, tile, sLow, tLow, sFlags, tFlags);
    // Turns texels into 64-bit words: a 4-bit word holds 16 texels, so 1024 >> 4 = 64; a 16-bit
    // word holds 4, so 1024 >> 2 = 256.
    RecordLoad(frameData, tmem, (load->chunkWidth * load->chunkHeight) >> (4 - static_cast<int32_t>(format->siz)),
               ci4);
    return const_cast<uint8_t*>(frameData);
}

void sprite_draw_end(Gfx** gfx) {
    // Without a palette load since the last end or reset there is nothing to undo. After one, this
    // call keeps the palette mode from reaching later draws.
    if (!sState.paletteMode) {
        return;
    }
    Emit(gfx, 0xE7000000, 0);
    Emit(gfx, 0xBA000E02, 0);
    sState.paletteMode = false;
    if (sState.palette8) {
        Emit(gfx, 0xBA001701, 0);
        sState.palette8 = false;
    }
}

void sprite_render_mode_begin(Gfx** gfx) {
    const SpriteState& s = sState;
    Emit(gfx, 0xE7000000, 0);
    if (!s.ditherSet) {
        Emit(gfx, 0xBA000602, 0xC0);
    }
    const int32_t type = s.type;
    // Type -1 sends no base list, combine or colours, so those already in effect stay in use.
    if (type == -1) {
        return;
    }
    // Types 10 to 13 and 15 take the second list and 14 the third. Everything else, unknown types
    // included, takes the first.
    const bool second = type >= 10 && type <= 15 && type != 14;
    port_gfxDisplayList((*gfx)++, type == 14 ? kBaseList3 : second ? kBaseList2 : kBaseList1);
    const int32_t* c = s.colour;
    switch (type) {
        case 0:
            Emit(gfx, 0xFC119623, 0xFF2FFFFF);
            Primitive(gfx, 0, 0, 0, 255);
            break;
        case 1:
        case 10:
            Emit(gfx, 0xFCFF97FF, 0xFF2DFEFF);
            Primitive(gfx, 0, 0, 0, s.alpha);
            break;
        case 2:
        case 4:
        case 6:
        case 11:
            Emit(gfx, 0xFC119623, 0xFF2FFFFF);
            Primitive(gfx, c[0], c[1], c[2], 255);
            break;
        case 3:
            Emit(gfx, 0xFC119623, 0xFF2FFFFF);
            Primitive(gfx, s.env[0], s.env[1], s.env[2], s.env[3]);
            break;
        case 5:
        case 7:
        case 12:
            Emit(gfx, 0xFC119623, 0xFF2FFFFF);
            Primitive(gfx, c[0], c[1], c[2], s.alpha);
            break;
        case 8:
        case 13:
            Emit(gfx, 0xFC119623, 0xFF2FFFFF);
            Primitive(gfx, 0, 0, 0, s.alpha);
            break;
        case 9:
        case 15:
            // The only types that send two colours: the sprite colour as primitive and the env
            // colour beside it.
            Emit(gfx, 0xFC309661, 0x552EFF7F);
            Primitive(gfx, c[0], c[1], c[2], s.alpha);
            Emit(gfx, 0xFB000000, Rgba(s.env[0], s.env[1], s.env[2], 255));
            break;
        case 14:
            // No combine is sent here because kBaseList3 already carries it.
            Primitive(gfx, c[0], c[1], c[2], 255);
            break;
        default:
            Emit(gfx, 0xFCFFFFFF, 0xFFFCF67B);
            Primitive(gfx, 0, 0, 0, 255);
            break;
    }
}

void sprite_render_mode_end(Gfx** gfx) {
    Emit(gfx, 0xE7000000, 0);
    // Undoes the mode that begin set, then marks it as done, so the pair is sent once per
    // sprite_render_mode_reset.
    if (!sState.ditherSet) {
        Emit(gfx, 0xBA000602, 0);
        sState.ditherSet = true;
    }
    // Of the base lists only kBaseList3 sets the 0xB9000002 mode, so by default only type 14 has
    // to clear it; the hook's answer decides.
    if (PortEnhancements_VanillaBehavior(kHookAlphaCompare, sState.type == 14, gfx)) {
        Emit(gfx, 0xB9000002, 0);
    }
}

void sprite_draw_3d(Gfx** gfx, Vtx** vtx, const void* sprite, int32_t frame) {
    sprite_draw_3d_ex(gfx, vtx, sprite, frame, 1);
}

void sprite_draw_3d_ex(Gfx** gfx, Vtx** vtx, const void* sprite, int32_t frame, int32_t texelSize) {
    // Unlike in sprite_draw_frame_ex, the sprite must not be null: its flags are read before any
    // test.
    const uint16_t flags = Read<uint16_t>(sprite, 2);
    const Format* format = FormatOf(flags);
    const uint8_t* frameData = FrameOf(sprite, frame);
    if (format == nullptr || frameData == nullptr) {
        return;
    }
    const bool ci4 = (flags & kFlagCi4) != 0 && format->flag == kFlagCi4;
    const bool ci8 = format->flag == kFlagCi8;
    // The loads below go to address 0 and are not recorded, so earlier records would describe
    // texels that have been overwritten.
    sprite_draw_state_reset();
    sprite_render_mode_begin(gfx);
    if (ci8) {
        Emit(gfx, 0xBA001701, 0x800000);
    }
    const uint8_t* palette = nullptr;
    const uint8_t* chunk = FirstChunk(frameData, *format, &palette);
    if (ci4 || ci8) {
        LoadPalette(gfx, palette, ci4 ? 16 : 256);
    }
    const int16_t originX = Read<int16_t>(frameData, 0);
    const int16_t originY = Read<int16_t>(frameData, 2);
    const int16_t frameWidth = Read<int16_t>(frameData, 4);
    const int16_t frameHeight = Read<int16_t>(frameData, 6);
    const int16_t chunks = Read<int16_t>(frameData, 8);
    // Scales frame texels to the display size: 64 over a 32-texel frame gives 2. An empty frame
    // gives 0 instead of a division by zero.
    const float k = frameWidth != 0 ? static_cast<float>(sState.displayWidth) / frameWidth : 0.0f;
    const float m = frameHeight != 0 ? static_cast<float>(sState.displayHeight) / frameHeight : 0.0f;
    // For 4-bit formats the caller's texelSize sets the step between chunks: 1 for packed texels,
    // 2 where each takes a whole byte.
    const int32_t pairBytes = format->siz == kSiz4 ? texelSize : format->pairBytes;
    // IA8 chunks load as CI8 does.
    const Format* load = format->flag == kFlagIa8 ? &kFormats[7] : format;
    // Only I4 and IA4 chunks skip the load; their quads are still drawn and the listener is still
    // asked.
    const bool loads = format->siz != kSiz4 || format->fmt == kFmtCi;

    Vtx* batch = *vtx;
    Gfx* vertexSlot = nullptr;
    int32_t inBatch = 0;
    for (int16_t i = 0; i < chunks; i++) {
        if (inBatch == 0) {
            // The vertex command has to come before the triangles that use it, but its count is
            // known only when the batch closes, so its place is reserved here.
            vertexSlot = (*gfx)++;
            batch = *vtx;
        }
        const int16_t x = Read<int16_t>(chunk, 0);
        const int16_t y = Read<int16_t>(chunk, 2);
        const int16_t w = Read<int16_t>(chunk, 4);
        const int16_t h = Read<int16_t>(chunk, 6);
        const void* texels = ResolveTexels(chunk, kSource, kResolveLine, "screenoverlay:300");
        if (loads) {
            LoadBlock(gfx, *load, texels, w, h, 0, 0, 0, 0, 0, 0);
        }
        // The frame's origin lands on 0 and the right edge is the last texel. With k 2, originX
        // 16, x 0 and w 32, the quad runs from -32 to 30.
        const int32_t x0 = static_cast<int32_t>((x - originX) * k);
        const int32_t x1 = static_cast<int32_t>((w + x - originX - 1) * k);
        // Image rows run downwards and y upwards, hence the swapped subtraction: with m 2, originY
        // 16, y 0 and h 32, y runs from 32 to -30.
        const int32_t y0 = static_cast<int32_t>(m * (originY - y));
        const int32_t y1 = static_cast<int32_t>(m * (originY - y - h + 1));
        // 64 units a texel, moved back by half a texel: w 32 runs from -32 to 2016. Above 512
        // texels the value no longer fits in 16 bits.
        const auto sHigh = static_cast<int16_t>(w * 64 - 32);
        const auto tHigh = static_cast<int16_t>(h * 64 - 32);
        Vtx* v = *vtx;
        WriteVertex(&v[0], x0, y0, -32, -32);
        WriteVertex(&v[1], x1, y0, sHigh, -32);
        WriteVertex(&v[2], x0, y1, -32, tHigh);
        WriteVertex(&v[3], x1, y1, sHigh, tHigh);
        *vtx += 4;
        const int32_t c = inBatch * 4;
        // Both branches draw the same two triangles with the same winding; only the vertex each
        // one starts from differs.
        if (c == 0) {
            Emit(gfx, 0xB1000000 | TriangleWord(0, 1, 3), TriangleWord(0, 3, 2));
        } else {
            Emit(gfx, 0xB1000000 | TriangleWord(c + 3, c, c + 1), TriangleWord(c + 2, c, c + 3));
        }
        chunk = NextChunk(chunk, pairBytes);
        inBatch++;
        // Closes a full batch or a short last one: 6 chunks give loads of 16 and 8 vertices.
        if (inBatch == kChunksPerBatch || i == chunks - 1) {
            port_gfxVertex(vertexSlot, batch, inBatch * 4, 0);
            inBatch = 0;
        }
    }
    Emit(gfx, 0xE7000000, 0);
    // Palette modes are switched off here directly, so this draw needs no sprite_draw_end after
    // it.
    if (ci4 || ci8) {
        Emit(gfx, 0xBA000E02, 0);
    }
    if (ci8) {
        Emit(gfx, 0xBA001701, 0);
    }
    sprite_render_mode_end(gfx);
}
