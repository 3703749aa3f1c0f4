// Player colours: the model and recolour caches, the texture arena, the display-list
// copies that read a model's own textures, and the draw listener.
//
// Display lists already sent name the copies handed to the renderer and may be drawn
// again until the next task is presented, so a copy that is dropped is retired rather
// than freed, and a full arena is retired whole and replaced rather than overwritten.
#include "port/Enhancements/Cosmetics/PlayerColors.h"
#include "port/Enhancements/Cosmetics/PlayerColorMath.h"
#include "port/Enhancements/Cosmetics/PlayerColorTables.h"

#include "core2/model/modelrender.h"
#include "corran/Context.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "libquillon/bridge/resourcebridge.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "port/Enhancements/PortFeature.h"
#include "port/InitRegistry.h"
#include "port/ResourceHelpers.h"
#include "port/RetiredTextures.h"
#include "yarro/Gfx.h"

#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

using PlayerColorMath::Rgb;

namespace {

// Recolours the player models at draw time without changing the loaded model data. For each draw,
// the listener reads the local settings and hands them to PlayerColors_RecolorTexture, which finds
// or builds the copies and sets them for that draw. Display-list copies are cached per model,
// recoloured textures and vertices per owner and model. Texture copies share one arena that fills
// from the front, while vertex copies have their own buffers. The caches, arena and cursor are
// plain globals without a lock, so calls must not overlap.
constexpr uint8_t kOpSetTextureImage = 0xFD;
// Segment number 2 in the top byte plus the low bit that marks a segmented address.
constexpr uint64_t kTextureSegmentMark = 0x2000001;
// A texture block starts with its data size at byte 0 and its texture count at byte 4. The 16-byte
// descriptors follow, each with a data offset at 0 and a format at 4, and then the data.
constexpr uint32_t kTextureHeaderSize = 8;
constexpr uint32_t kTextureEntrySize = 16;
constexpr uint32_t kVertexHeaderSize = 24;
constexpr uint32_t kVertexSize = 24;
constexpr uint32_t kVertexCountAt = 20;
// The count sits in the block's header, while the colour offset below counts from the start of
// each vertex.
constexpr uint32_t kVertexColourAt = 18;

// std::memcpy allows reads at offsets that are not aligned for T.
template <typename T> T ReadAt(const void* base, size_t offset) {
    T value;
    std::memcpy(&value, static_cast<const uint8_t*>(base) + offset, sizeof(T));
    return value;
}

uint16_t ReadBe16(const uint8_t* at) {
    return static_cast<uint16_t>(at[0] << 8 | at[1]);
}

// A word that can be a host pointer (segmented addresses carry their low bit).
bool MayBePathPointer(uint64_t word) {
    return (word & 1) == 0 && word >= 0x10000 && word < (uint64_t { 1 } << 48);
}

// The bytes of a colour-indexed texture's palette; 0 for other formats.
uint32_t PaletteBytes(uint16_t format) {
    // Palette entries take 2 bytes, so these are 16 and 256 colours.
    switch (format) {
        case 0x01:
            return 32;
        case 0x02:
            return 512;
        default:
            return 0;
    }
}

using DisplayListCopy = std::shared_ptr<std::vector<uint64_t>>;

// Cached state for one model id, good only while the model stays at the same address. The two
// lists are built when first needed.
struct ModelEntry {
    void* model = nullptr;
    bool custom = false;
    // Display-list block copies (8-byte head, then 16-byte commands).
    DisplayListCopy allTextures;
    DisplayListCopy palettesOnly;
};

// One owner's recoloured copy of one model. It is reused while both the model address and the
// colour hash match.
struct RecolorEntry {
    void* model = nullptr;
    uint64_t hash = 0;
    // The recoloured texture block in the arena: byte offset and size.
    size_t arenaOffset = 0;
    size_t arenaBytes = 0;
    std::shared_ptr<std::vector<uint8_t>> vertices;
};

std::unordered_map<uint32_t, ModelEntry> sModels;
// Keyed by owner id in the high 32 bits and model id in the low 32.
std::unordered_map<uint64_t, RecolorEntry> sRecolors;
// An array of 64-bit words, so blocks placed at multiples of 8 are aligned.
std::shared_ptr<uint64_t[]> sArena;
size_t sArenaCursor = 0;
ListenerID sDrawListener = LISTENER_ID_NONE;

// Either list may be null here, since each is built only on demand.
void RetireLists(ModelEntry& entry) {
    RetiredTextures_Keep(std::move(entry.allTextures), nullptr);
    RetiredTextures_Keep(std::move(entry.palettesOnly), nullptr);
}

// The entry's texture copy stays in the arena, which is retired whole.
void RetireVertices(RecolorEntry& entry) {
    RetiredTextures_Keep(std::move(entry.vertices), nullptr);
}

// The entry is retired before erase destroys it, and erase supplies the next iterator because the
// old one is no longer valid.
template <typename Key, typename Entry, typename Retire>
void DropIf(std::unordered_map<Key, Entry>& cache, Retire retire, auto drops) {
    for (auto it = cache.begin(); it != cache.end();) {
        if (drops(it->first)) {
            retire(it->second);
            it = cache.erase(it);
        } else {
            ++it;
        }
    }
}

// Room in the arena for bytes: at the cursor, or at the start of a fresh arena when it
// would pass the end. The full one is retired with every copy in it, to be rebuilt:
// its addresses are not reused while the texture cache may still know them.
uint8_t* ArenaTake(size_t bytes, size_t* offset) {
    // A block larger than the whole arena would not fit even a fresh one.
    if (bytes > kPlayerColorArenaBytes) {
        return nullptr;
    }
    // Rounds up to a multiple of 8 to keep the next block aligned: 13 becomes 16.
    const size_t rounded = (bytes + 7) & ~size_t { 7 };
    if (sArena != nullptr && sArenaCursor + rounded > kPlayerColorArenaBytes) {
        // The entries hold offsets into the arena that is about to go, so they must all be dropped
        // with it.
        DropIf(sRecolors, RetireVertices, [](uint64_t) { return true; });
        // The address is read before the pointer is moved away.
        const void* begin = sArena.get();
        RetiredTextures_KeepRange(std::move(sArena), begin, kPlayerColorArenaBytes);
    }
    if (sArena == nullptr) {
        sArena = std::make_shared<uint64_t[]>(kPlayerColorArenaBytes / sizeof(uint64_t));
        sArenaCursor = 0;
    }
    const size_t start = sArenaCursor;
    sArenaCursor = start + rounded;
    *offset = start;
    return reinterpret_cast<uint8_t*>(sArena.get()) + start;
}

const PlayerColorModel* FindModel(uint32_t modelId) {
    for (const PlayerColorModel& model : PlayerColorModels()) {
        if (model.assetId == modelId) {
            return &model;
        }
    }
    return nullptr;
}

// Byte 0 of a part is its switch; bytes 1 to 3 are the colour.
bool AnyPartEnabled(const PlayerColorBlock& block) {
    for (const auto& part : block.parts) {
        if (part[0] != 0) {
            return true;
        }
    }
    return false;
}

// The display-list block with the model's texture-image commands pointed at its own
// texture block through segment 2: every texture, or only the palettes.
DisplayListCopy RedirectedLists(void* model, bool palettesOnly) {
    const void* lists = model_dlist_block_get(model);
    const void* textures = model_texture_block_get(model);
    if (lists == nullptr) {
        // An empty copy rather than null, so ListCopy does not try again at each draw.
        return std::make_shared<std::vector<uint64_t>>();
    }
    const uint32_t commands = ReadAt<uint32_t>(lists, 0);
    // One 8-byte word for the head and two per command: 100 commands take 201 words.
    auto copy = std::make_shared<std::vector<uint64_t>>(1 + 2 * static_cast<size_t>(commands));
    std::memcpy(copy->data(), lists, copy->size() * sizeof(uint64_t));
    const int16_t textureCount = textures != nullptr ? ReadAt<int16_t>(textures, 4) : 0;
    for (uint32_t i = 0; i < commands; i++) {
        Gfx* command = reinterpret_cast<Gfx*>(copy->data() + 1 + 2 * static_cast<size_t>(i));
        // The address test comes before parsing because the parser is given the operand as a
        // pointer to a path.
        if (((command->w0 >> 24) & 0xFF) != kOpSetTextureImage || !MayBePathPointer(command->w1)) {
            continue;
        }
        bool isPalette = false;
        const int32_t index =
            ResourceHelpers_ParseTexturePathPointer(reinterpret_cast<const void*>(command->w1), &isPalette);
        // Commands that name no texture of this model, or an image when only palettes are wanted,
        // keep their original operand.
        if (index < 0 || index >= textureCount || (palettesOnly && !isPalette)) {
            continue;
        }
        const uint8_t* descriptor =
            static_cast<const uint8_t*>(textures) + kTextureHeaderSize + kTextureEntrySize * index;
        uint64_t offset = ReadAt<uint32_t>(descriptor, 0);
        // The palette lies in front of the pixels. For a 16-colour texture at offset 0x400, the
        // palette command gets 0x2000401 and the image command 0x2000421.
        if (!isPalette) {
            offset += PaletteBytes(ReadAt<uint16_t>(descriptor, 4));
        }
        command->w1 = offset | kTextureSegmentMark;
    }
    return copy;
}

// The answer is stored in the model's entry, so the path lookup runs when the entry is set up and
// not at each draw. Without a context or resource manager the model counts as not custom.
bool IsCustomModel(uint32_t modelId) {
    auto* context = Corran::Context::GetInstance();
    if (context == nullptr || context->GetResourceManager() == nullptr) {
        return false;
    }
    const std::string path = ResourceHelpers_ResolveAssetPath(modelId);
    return !path.empty() && ResourceGetIsCustomByName(path.c_str());
}

// Edits a texture block in place, so it must be given the arena copy and not the model's own
// block. Disabled parts are skipped.
void RecolorPalettes(uint8_t* textures, const PlayerColorModel& model, const PlayerColorBlock& block) {
    const uint32_t dataSize = ReadAt<uint32_t>(textures, 0);
    const int16_t count = ReadAt<int16_t>(textures, 4);
    uint8_t* data =
        textures + kTextureHeaderSize + kTextureEntrySize * static_cast<size_t>(std::max<int16_t>(count, 0));
    for (size_t part = 0; part < PLAYER_COLOR_PARTS; part++) {
        if (block.parts[part][0] == 0) {
            continue;
        }
        const PlayerColorMath::PartRule& rule = PlayerColorMath::PartRules()[part];
        const Rgb chosen = { block.parts[part][1], block.parts[part][2], block.parts[part][3] };
        for (const int32_t index : model.textures[part]) {
            if (index >= count) {
                continue;
            }
            const uint8_t* descriptor = textures + kTextureHeaderSize + kTextureEntrySize * index;
            const uint32_t offset = ReadAt<uint32_t>(descriptor, 0);
            const uint32_t paletteBytes = PaletteBytes(ReadAt<uint16_t>(descriptor, 4));
            // Subtracting instead of adding keeps the test free of 32-bit overflow. With 1000 data
            // bytes and offset 980, a 32-byte palette exceeds the remaining 20 and is skipped.
            if (paletteBytes == 0 || offset > dataSize || paletteBytes > dataSize - offset) {
                continue;
            }
            for (uint32_t at = offset; at < offset + paletteBytes; at += 2) {
                const uint16_t entry = PlayerColorMath::RecolorPaletteEntry(ReadBe16(data + at), rule, chosen);
                // Written back high byte first, the order ReadBe16 reads.
                data[at] = static_cast<uint8_t>(entry >> 8);
                data[at + 1] = static_cast<uint8_t>(entry);
            }
        }
    }
}

// Matches each vertex colour against the enabled parts and rewrites red, green and blue in the
// copy; the byte after them is left alone.
void RecolorVertices(std::vector<uint8_t>& vertices, const PlayerColorBlock& block) {
    const uint32_t count = ReadAt<uint16_t>(vertices.data(), kVertexCountAt);
    for (uint32_t i = 0; i < count; i++) {
        uint8_t* colour = vertices.data() + kVertexHeaderSize + kVertexSize * i + kVertexColourAt;
        const Rgb source = { colour[0], colour[1], colour[2] };
        for (size_t part = 0; part < PLAYER_COLOR_PARTS; part++) {
            if (block.parts[part][0] == 0 || !PlayerColorVertexColorOf(part, source)) {
                continue;
            }
            const Rgb chosen = { block.parts[part][1], block.parts[part][2], block.parts[part][3] };
            const Rgb result = PlayerColorMath::Recolor(source, PlayerColorMath::PartRules()[part].reference, chosen);
            colour[0] = result.r;
            colour[1] = result.g;
            colour[2] = result.b;
            // Stops at the first matching part, so a vertex is recoloured at most once.
            break;
        }
    }
}

// The recoloured copy of the model for the owner and colours, made when missing or
// stale; null when the model's texture block does not fit the arena.
RecolorEntry* RecoloredCopy(uint32_t ownerId, uint32_t modelId, void* model, const PlayerColorModel& table,
                            const PlayerColorBlock& block) {
    // Owner 2 and model 845 give 2 in the high half and 845 in the low half;
    // PlayerColors_ForgetOwner relies on this split.
    const uint64_t key = static_cast<uint64_t>(ownerId) << 32 | modelId;
    const uint64_t hash = PlayerColorMath::HashBlock(block);
    if (const auto found = sRecolors.find(key); found != sRecolors.end()) {
        if (found->second.model == model && found->second.hash == hash && found->second.vertices != nullptr) {
            return &found->second;
        }
        // A stale copy may still be named by lists already sent, so its vertices are retired
        // before the entry goes.
        RetireVertices(found->second);
        sRecolors.erase(found);
    }
    const void* textures = model_texture_block_get(model);
    const void* vertices = model_vertex_block_get(model);
    if (textures == nullptr || vertices == nullptr) {
        return nullptr;
    }
    // Header, descriptors and data: 20 textures with 30000 data bytes need 8 + 320 + 30000 = 30328
    // bytes.
    const size_t textureBytes =
        kTextureHeaderSize +
        kTextureEntrySize * static_cast<size_t>(std::max<int16_t>(ReadAt<int16_t>(textures, 4), 0)) +
        ReadAt<uint32_t>(textures, 0);
    size_t offset = 0;
    // Must run before the entry is created, since a full arena makes it clear sRecolors and would
    // leave a reference to the entry dangling.
    uint8_t* copy = ArenaTake(textureBytes, &offset);
    if (copy == nullptr) {
        return nullptr;
    }
    std::memcpy(copy, textures, textureBytes);
    RecolorEntry& entry = sRecolors[key];
    entry.model = model;
    entry.hash = hash;
    entry.arenaOffset = offset;
    entry.arenaBytes = textureBytes;
    const size_t vertexBytes =
        kVertexHeaderSize + kVertexSize * static_cast<size_t>(ReadAt<uint16_t>(vertices, kVertexCountAt));
    const auto* vertexBytesAt = static_cast<const uint8_t*>(vertices);
    // Sized from the count in the vertex header, which RecolorVertices later uses as its loop
    // limit.
    entry.vertices = std::make_shared<std::vector<uint8_t>>(vertexBytesAt, vertexBytesAt + vertexBytes);
    RecolorPalettes(copy, table, block);
    RecolorVertices(*entry.vertices, block);
    return &entry;
}

// Builds the wanted list on first use and keeps it in the entry; the reference holds until the
// entry's lists are retired.
std::vector<uint64_t>& ListCopy(ModelEntry& entry, bool palettesOnly) {
    DisplayListCopy& copy = palettesOnly ? entry.palettesOnly : entry.allTextures;
    if (copy == nullptr) {
        copy = RedirectedLists(entry.model, palettesOnly);
    }
    return *copy;
}

void OnModelDraw(void* event) {
    auto* args = static_cast<ModelDrawArgs*>(event);
    // Other models leave here, before the console variables are read.
    if (FindModel(static_cast<uint32_t>(args->modelId)) == nullptr) {
        return;
    }
    PlayerColorBlock block;
    PlayerColors_GetLocalColors(&block);
    // Local colours are filed under owner 0. Another caller using that id with different colours
    // would make the two replace each other's copy at every draw.
    PlayerColors_RecolorTexture(0, static_cast<uint32_t>(args->modelId), args->model, &block);
}

void PlayerColors_Init() {
    // Switched on without a condition, because whether anything needs changing is decided at each
    // draw.
    PortFeature_Switch(&sDrawListener, PortEventIds::OnModelDraw, OnModelDraw, EVENT_PRIORITY_NORMAL, true, __FILE__,
                       __LINE__);
}
RegisterInitFunc sPlayerColorsInit(PlayerColors_Init, {});

} // namespace

// Fills in disabled parts as well, with their switch byte at 0. A colour that was never set falls
// back to the part's reference. A null block is ignored.
void PlayerColors_GetLocalColors(PlayerColorBlock* block) {
    if (block == nullptr) {
        return;
    }
    for (size_t part = 0; part < PLAYER_COLOR_PARTS; part++) {
        const PlayerColorSetting& setting = PlayerColorSettings()[part];
        const Rgb reference = PlayerColorMath::PartRules()[part].reference;
        const ColorRGBA colour =
            CVarGetColor(setting.valueKey, ColorRGBA { reference.r, reference.g, reference.b, 255 });
        block->parts[part][0] = CVarGetInteger(setting.enabledKey, 0) != 0 ? 1 : 0;
        block->parts[part][1] = colour.r;
        block->parts[part][2] = colour.g;
        block->parts[part][3] = colour.b;
    }
}

// Sets the lists, textures and vertices for the draw of one player model. Unknown and custom
// models are left untouched, and a null block or one with no part enabled still lets the texture
// pack switch take effect.
void PlayerColors_RecolorTexture(uint32_t ownerId, uint32_t modelId, void* model, const PlayerColorBlock* block) {
    const PlayerColorModel* table = FindModel(modelId);
    if (model == nullptr || table == nullptr) {
        return;
    }
    ModelEntry& entry = sModels[modelId];
    // A new entry has a null model, so this also sets up the first draw. A model at a new address
    // makes the old lists useless, and they are retired before the entry is overwritten.
    if (entry.model != model) {
        RetireLists(entry);
        entry = ModelEntry {};
        entry.model = model;
        entry.custom = IsCustomModel(modelId);
    }
    if (entry.custom) {
        return;
    }
    const bool packTextures = CVarGetInteger("gCosmetics.Player.PackTextures", 1) != 0;
    // Done before the test for enabled parts, so switching the pack off works with no recolouring
    // at all.
    if (!packTextures) {
        model_dlist_table_set(ListCopy(entry, false).data());
    }
    if (block == nullptr || !AnyPartEnabled(*block)) {
        return;
    }
    RecolorEntry* copy = RecoloredCopy(ownerId, modelId, model, *table, *block);
    if (copy == nullptr) {
        return;
    }
    // With the pack on, only palette commands are redirected to read the recoloured palettes,
    // while image commands keep their paths.
    if (packTextures) {
        model_dlist_table_set(ListCopy(entry, true).data());
    }
    // The address is worked out after RecoloredCopy because that call may have replaced the arena.
    model_draw_textures_set(reinterpret_cast<uint8_t*>(sArena.get()) + copy->arenaOffset);
    model_draw_vertices_set(copy->vertices->data());
}

// Drops the owner's copies of every model. Their arena bytes stay taken until the arena is
// replaced.
void PlayerColors_ForgetOwner(uint32_t ownerId) {
    DropIf(sRecolors, RetireVertices, [ownerId](uint64_t key) { return (key >> 32) == ownerId; });
}

// Empties both caches, so the custom flag is also looked up again at the next draw. The arena and
// its cursor stay, and new copies go behind the old ones.
void CosmeticsEditor_ResetTextureCache(void) {
    DropIf(sRecolors, RetireVertices, [](uint64_t) { return true; });
    // The display-list copies are made again on the next draw as well.
    DropIf(sModels, RetireLists, [](uint32_t) { return true; });
}
