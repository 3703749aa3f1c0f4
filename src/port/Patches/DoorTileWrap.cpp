// The mountain lobby's door tiles: a few tiles of its opaque display list clamp a
// texture smaller than the area they cover where the texture was made to repeat.
// When the list loads, the clamp of each such tile is cleared so that it wraps.
#include "port/Enhancements/Events/PortEvents.h"
#include "port/Enhancements/PortFeature.h"
#include "port/InitRegistry.h"
#include "port/Romhack/GameConfig.h"

#include "libquillon/bridge/consolevariablebridge.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr const char* kKey = "gEnhancements.Fixes.ZPLobbyDoorTile";
constexpr const char* kListSuffix = "JL_ZP_LOBBY_OPA";
// Equals the length of the suffix itself, so a shorter name is rejected before the comparison
// could start ahead of the string.
constexpr size_t kMinNameLength = 15;
constexpr uint32_t kClampBits = 0x80200;

bool NamesLobbyList(const char* name) {
    if (name == nullptr) {
        return false;
    }
    const size_t length = std::strlen(name);
    const size_t suffix = std::strlen(kListSuffix);
    return length >= kMinNameLength && std::strcmp(name + length - suffix, kListSuffix) == 0;
}

// Both shift and width must stay below 32. Bits(0x0007C000, 12, 12) moves 0x7C down and keeps
// twelve bits, giving 124.
uint32_t Bits(uint32_t word, int32_t shift, int32_t width) {
    return (word >> shift) & ((1u << width) - 1);
}

void WrapDoorTiles(void* event) {
    auto* args = static_cast<ModelDisplayListLoadArgs*>(event);
    if (!NamesLobbyList(args->resourcePath) || args->displayList == nullptr || args->wordCount < 2) {
        return;
    }
    uint32_t* words = args->displayList;
    // Minus one means not met yet; the signed 64-bit type keeps it apart from every 24-bit texture
    // index.
    int64_t texture = -1;
    int64_t tile = -1;
    uint32_t width = 0;
    uint32_t height = 0;
    bool sized = false;
    std::vector<int64_t> clamped;
    // Commands are pairs of words, so an odd word at the end is left unread. What a command sets
    // stays in force until a later one replaces it.
    for (int64_t i = 0; i + 1 < args->wordCount; i += 2) {
        const uint32_t w0 = words[i];
        const uint32_t w1 = words[i + 1];
        switch (w0 >> 24) {
            case 0xFD:
                if ((w1 >> 24) == 0xFF) {
                    texture = w1 & 0xFFFFFF;
                }
                break;
            case 0xF5:
                if (Bits(w1, 24, 3) == 0) {
                    tile = i;
                }
                break;
            case 0xF2:
                if (Bits(w1, 24, 3) == 0) {
                    // The edges count quarter texels and are inclusive: 0 to 124 gives 124 / 4 + 1
                    // = 32 texels.
                    width = (Bits(w1, 12, 12) - Bits(w0, 12, 12)) / 4 + 1;
                    height = (Bits(w1, 0, 12) - Bits(w0, 0, 12)) / 4 + 1;
                    sized = true;
                }
                break;
            case 0x04:
            case 0xB1:
            // Tiles are judged at a draw, since only there is it settled which texture, tile and
            // size belong together. A draw lacking one of them is passed over.
            case 0xBF: {
                if (texture < 0 || tile < 0 || !sized || width == 0 || height == 0 ||
                    texture >= args->textureCount || args->textureSizes == nullptr) {
                    break;
                }
                const uint32_t textureWidth = args->textureSizes[texture * 2];
                const uint32_t textureHeight = args->textureSizes[texture * 2 + 1];
                const uint32_t settings = words[tile + 1];
                const uint32_t maskS = Bits(settings, 4, 4);
                const uint32_t maskT = Bits(settings, 14, 4);
                // The tile must be narrower or lower than its texture, and each mask must span the
                // texture exactly: mask 5 repeats every 1 << 5 = 32 texels, which fits a width of
                // 32 but not 48. Several draws may share a tile, so it is listed once.
                if ((width < textureWidth || height < textureHeight) && (settings & kClampBits) != 0 && maskS != 0 &&
                    maskT != 0 && (1u << maskS) == textureWidth && (1u << maskT) == textureHeight &&
                    std::find(clamped.begin(), clamped.end(), tile) == clamped.end()) {
                    clamped.push_back(tile);
                }
                break;
            }
            default:
                break;
        }
    }
    for (const int64_t at : clamped) {
        // Changes the loaded list in place and keeps no copy, so switching the feature off does
        // not restore a list already changed.
        words[at + 1] &= ~kClampBits;
    }
}

ListenerID sDoorTile = LISTENER_ID_NONE;
void DoorTileWrap_Init() {
    PortFeature_Switch(&sDoorTile, PortEventIds::OnModelDisplayListLoad, WrapDoorTiles, EVENT_PRIORITY_NORMAL,
                       CVarGetInteger(kKey, 0) != 0 && !GameConfig_IsRomhackActive(), __FILE__, __LINE__);
}
RegisterInitFunc sDoorTileInit(DoorTileWrap_Init, { kKey });

} // namespace
