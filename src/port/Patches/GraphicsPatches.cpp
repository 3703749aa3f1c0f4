// The graphics patches: the extended draw distance (the setting, its scale, the wider
// cube range and the far geometry it forces), the level-of-detail switch, the cull
// override the geometry cull hook reads, the HUD's widescreen shift, the render state
// fixes the game asks about through the behaviour hook and the lobby's door tiles.
#include "port/Patches/GraphicsPatches.h"

#include "port/EngineHelpers.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Enhancements/GameServices.h"
#include "port/Enhancements/PortFeature.h"
#include "port/InitRegistry.h"
#include "port/Romhack/GameConfig.h"

#include "core1/gfxbuf.h"
#include "core2/map/mapmodel.h"
#include "core2/state/gameloop.h"

#include "libquillon/bridge/consolevariablebridge.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Three init functions below read this key: one keeps the clamped setting, and two decide from the
// raw value whether their listener is attached.
constexpr const char* kDrawDistanceKey = "gEnhancements.Graphics.DrawDistance";
constexpr const char* kDisableLodKey = "gEnhancements.Graphics.DisableLOD";
constexpr int32_t kMaxSetting = 6;
// Above this raw setting the far geometry is forced and every node is offered.
constexpr int32_t kFarGeometrySetting = 5;

constexpr float kFrameWidth = 292.0f;
constexpr float kFrameHeight = 216.0f;
// Half-width of the band around the centre whose HUD elements stay put.
constexpr float kHudCentreBand = 32.0f;

constexpr int32_t kMapMountain = 2;
// The volume node of the mountain's opaque map model that stays drawn from afar.
constexpr int32_t kFarVolumeNode = 11416;
constexpr float kSpriteCullDistance = 3000.0f;

// Ids compared with behaviourId by AskedAbout; one event type carries them all.
enum : int32_t {
    kBehaviourSnowDepth = 56,
    kBehaviourDistanceFade = 57,
    kBehaviourHudNumber = 62,
};

// Stays within 1 to 6, since GraphicsSettings_Init clamps it, so the scale and the cube range need
// no check of their own.
int32_t sSetting = 1;
int32_t sDisableLod = 0;
// GeoCull_Check raises "OnGeoCull" only while this is not 0, so a listener for that event also
// needs a bit set here.
uint32_t sCullOverride = 0;

bool InPlayOrPause() {
    const int32_t mode = GameServices_Get()->gameMode();
    return mode == GAME_MODE_PLAY || mode == GAME_MODE_PAUSE;
}

VanillaBehaviorArgs* AskedAbout(void* event, int32_t id) {
    auto* args = static_cast<VanillaBehaviorArgs*>(event);
    return args->behaviourId == id ? args : nullptr;
}

// Writes one command and moves the caller's pointer past it. It checks no room, so callers reserve
// the number of commands first.
void Emit(Gfx** gfx, uint32_t w0, uint64_t w1) {
    GfxWrite((*gfx)++, w0, w1);
}

// --- Settings ---

void GraphicsSettings_Init() {
    sSetting = std::clamp(CVarGetInteger(kDrawDistanceKey, 1), 1, kMaxSetting);
    sDisableLod = CVarGetInteger(kDisableLodKey, 0);
    // Changes only the far-geometry bit; a debugger bit that is already set survives a change of
    // the setting.
    GraphicsPatches_SetCullOverride(GRAPHICS_CULL_OVERRIDE_FAR_GEOMETRY,
                                    CVarGetInteger(kDrawDistanceKey, 1) > kFarGeometrySetting);
}
RegisterInitFunc sGraphicsSettingsInit(GraphicsSettings_Init, { kDrawDistanceKey, kDisableLodKey });

// --- Draw distance: the cube range and the far geometry ---

void CubeWidth(void* event) {
    auto* args = static_cast<DrawDistanceCubeWidthArgs*>(event);
    // The mode is tested on each event because the listener stays attached outside play. Setting 3
    // asks for 12 cubes: a grid of 20 gets 12, a grid of 10 stays at 10.
    if (args->width != nullptr && InPlayOrPause() && sSetting > 1) {
        *args->width = std::min(args->gridSize, sSetting * 4);
    }
}

ListenerID sCubeWidth = LISTENER_ID_NONE;
void DrawDistance_Init() {
    PortFeature_Switch(&sCubeWidth, PortEventIds::DrawDistanceCubeWidth, CubeWidth, EVENT_PRIORITY_NORMAL,
                       CVarGetInteger(kDrawDistanceKey, 1) > 1, __FILE__, __LINE__);
}
RegisterInitFunc sDrawDistanceInit(DrawDistance_Init, { kDrawDistanceKey });

void FarGeometry(void* event) {
    auto* args = static_cast<GeoCullArgs*>(event);
    // An offset alone could match a node in some other model, so the map and the model pointer are
    // compared too. Kind 0 is the volume test.
    if (args->kind == 0 && args->nodeOffset == kFarVolumeNode && args->keepVisible != nullptr &&
        GameServices_Get()->currentMap() == kMapMountain && args->model != nullptr &&
        args->model == mapmodel_get(0)) {
        *args->keepVisible = true;
    }
}

ListenerID sFarGeometry = LISTENER_ID_NONE;
// Uses the same condition as the far-geometry bit in GraphicsSettings_Init: the bit gets the event
// raised and this listener answers it.
void FarGeometry_Init() {
    PortFeature_Switch(&sFarGeometry, PortEventIds::OnGeoCull, FarGeometry, EVENT_PRIORITY_NORMAL,
                       CVarGetInteger(kDrawDistanceKey, 1) > kFarGeometrySetting, __FILE__, __LINE__);
}
RegisterInitFunc sFarGeometryInit(FarGeometry_Init, { kDrawDistanceKey });

// --- Render-state fixes ---

// The extended distances can push the fade's alpha out of range.
void FadeClamp(void* event) {
    if (VanillaBehaviorArgs* args = AskedAbout(event, kBehaviourDistanceFade)) {
        // The alpha is corrected in place through the event's first extra, so 300 becomes 255 and
        // -20 becomes 0; the event's result is left alone.
        if (auto* alpha = static_cast<int32_t*>(PortEnhancements_ExtraPointer(args, 0))) {
            *alpha = std::clamp(*alpha, 0, 255);
        }
    }
}

ListenerID sFadeClamp = LISTENER_ID_NONE;
void FadeClamp_Init() {
    PortFeature_Switch(&sFadeClamp, PortEventIds::VanillaBehavior, FadeClamp, EVENT_PRIORITY_NORMAL, true, __FILE__,
                       __LINE__);
}
RegisterInitFunc sFadeClampInit(FadeClamp_Init, {});

// The score-model counters of HUD items 29 and 30 print no number.
void HudDigits(void* event) {
    if (VanillaBehaviorArgs* args = AskedAbout(event, kBehaviourHudNumber)) {
        const int32_t item = PortEnhancements_ExtraInt(args, 0);
        if (item == 29 || item == 30) {
            *args->result = false;
        }
    }
}

ListenerID sHudDigits = LISTENER_ID_NONE;
void HudDigits_Init() {
    PortFeature_Switch(&sHudDigits, PortEventIds::VanillaBehavior, HudDigits, EVENT_PRIORITY_NORMAL, true, __FILE__,
                       __LINE__);
}
RegisterInitFunc sHudDigitsInit(HudDigits_Init, {});

// The snow's render state in full instead of the z-buffer bit alone.
void SnowState(void* event) {
    VanillaBehaviorArgs* args = AskedAbout(event, kBehaviourSnowDepth);
    if (args == nullptr) {
        return;
    }
    auto** gfx = static_cast<Gfx**>(PortEnhancements_ExtraPointer(args, 0));
    // Six is the number of Emit calls below. When there is no room the function leaves before
    // touching the result, so nothing is half written and the earlier answer stands.
    if (gfx == nullptr || *gfx == nullptr || !gfxbuf_gfx_reserve(*gfx, 6)) {
        return;
    }
    // The mask cleared here contains the 0x205 set by the next command, so of these geometry-mode
    // bits exactly those remain, whatever the previous draw left on.
    Emit(gfx, 0xB6000000, 0x001F3205);
    Emit(gfx, 0xB7000000, 0x00000205);
    Emit(gfx, 0xB9000002, 0);
    Emit(gfx, 0xFA000000, 0xFFFFFFFF);
    Emit(gfx, 0xFB000000, 0xFFFFFFFF);
    Emit(gfx, 0xF9000000, 0x00000080);
    *args->result = false;
}

ListenerID sSnowState = LISTENER_ID_NONE;
void SnowState_Init() {
    PortFeature_Switch(&sSnowState, PortEventIds::VanillaBehavior, SnowState, EVENT_PRIORITY_NORMAL, true, __FILE__,
                       __LINE__);
}
RegisterInitFunc sSnowStateInit(SnowState_Init, {});

// --- The mountain lobby's door tiles ---

// A few tiles of the lobby's opaque display list clamp a texture smaller than the area
// they cover where the texture was made to repeat: when the list loads, the clamp of
// each such tile is cleared so that it wraps.
constexpr const char* kDoorTileKey = "gEnhancements.Fixes.ZPLobbyDoorTile";
constexpr const char* kListSuffix = "JL_ZP_LOBBY_OPA";
// Equal to the suffix's length, which keeps name + length - suffix from pointing before the start
// of a shorter name.
constexpr size_t kMinNameLength = 15;
// The clamp flags of a set-tile command's second word: bit 9 for s and bit 19 for t.
constexpr uint32_t kClampBits = 0x80200;

bool NamesLobbyList(const char* name) {
    if (name == nullptr) {
        return false;
    }
    const size_t length = std::strlen(name);
    const size_t suffix = std::strlen(kListSuffix);
    return length >= kMinNameLength && std::strcmp(name + length - suffix, kListSuffix) == 0;
}

// Takes width bits starting at bit shift; Bits(w1, 24, 3) gives the tile number of a tile command.
// The width must stay below 32 for the shift to be defined.
uint32_t Bits(uint32_t word, int32_t shift, int32_t width) {
    return (word >> shift) & ((1u << width) - 1);
}

// Walks the list as the renderer would, remembering the texture, tile set-up and tile size last
// seen, and judges them at each vertex load or triangle. Tiles that qualify are noted by position
// and changed after the walk.
void WrapDoorTiles(void* event) {
    auto* args = static_cast<ModelDisplayListLoadArgs*>(event);
    if (!NamesLobbyList(args->resourcePath) || args->displayList == nullptr || args->wordCount < 2) {
        return;
    }
    uint32_t* words = args->displayList;
    int64_t texture = -1;
    int64_t tile = -1;
    uint32_t width = 0;
    uint32_t height = 0;
    bool sized = false;
    std::vector<int64_t> clamped;
    // Commands are pairs of words; testing i + 1 keeps an odd last word from being read as half a
    // command.
    for (int64_t i = 0; i + 1 < args->wordCount; i += 2) {
        const uint32_t w0 = words[i];
        const uint32_t w1 = words[i + 1];
        switch (w0 >> 24) {
            case 0xFD:
                // Only a second word with the top byte 0xFF holds a texture number, in its low 24
                // bits. Any other image leaves the last number in force.
                if ((w1 >> 24) == 0xFF) {
                    texture = w1 & 0xFFFFFF;
                }
                break;
            case 0xF5:
                // Only tile 0 is followed, so set-ups for a load through another tile, such as 7,
                // are passed over. The position is kept, as the word there is edited later.
                if (Bits(w1, 24, 3) == 0) {
                    tile = i;
                }
                break;
            case 0xF2:
                if (Bits(w1, 24, 3) == 0) {
                    // The corners are in quarter texels and inclusive: from 0 to 124 gives 124 / 4
                    // + 1 = 32 texels.
                    width = (Bits(w1, 12, 12) - Bits(w0, 12, 12)) / 4 + 1;
                    height = (Bits(w1, 0, 12) - Bits(w0, 0, 12)) / 4 + 1;
                    sized = true;
                }
                break;
            case 0x04:
            case 0xB1:
            case 0xBF: {
                // A draw counts only once an image, a tile and a size have all been seen, and the
                // texture number must lie inside the size table before it is used as an index.
                if (texture < 0 || tile < 0 || !sized || width == 0 || height == 0 ||
                    texture >= args->textureCount || args->textureSizes == nullptr) {
                    break;
                }
                const uint32_t textureWidth = args->textureSizes[texture * 2];
                const uint32_t textureHeight = args->textureSizes[texture * 2 + 1];
                const uint32_t settings = words[tile + 1];
                const uint32_t maskS = Bits(settings, 4, 4);
                const uint32_t maskT = Bits(settings, 14, 4);
                // Wrapping repeats every 1 << mask texels, so both masks must match the texture
                // exactly. A 16 by 32 tile size over a 32 by 32 texture with masks of 5 qualifies,
                // as 1 << 5 is 32. A tile used by several draws is noted once.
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
        // Both directions lose their clamp, even if the tile was smaller in only one; the masks
        // and the other settings are kept.
        words[at + 1] &= ~kClampBits;
    }
}

ListenerID sDoorTile = LISTENER_ID_NONE;
void DoorTileWrap_Init() {
    PortFeature_Switch(&sDoorTile, PortEventIds::OnModelDisplayListLoad, WrapDoorTiles, EVENT_PRIORITY_NORMAL,
                       CVarGetInteger(kDoorTileKey, 0) != 0 && !GameConfig_IsRomhackActive(), __FILE__, __LINE__);
}
RegisterInitFunc sDoorTileInit(DoorTileWrap_Init, { kDoorTileKey });

} // namespace

float GraphicsPatches_GetDrawDistanceScale(void) {
    if (sSetting <= 1 || !InPlayOrPause()) {
        return 1.0f;
    }
    // Setting 3 gives 3.1. Setting 1 never gets here, so the game's own distance is not stretched
    // to 1.1.
    return static_cast<float>(sSetting) + 0.1f;
}

int32_t GraphicsPatches_GetDrawDistanceSetting(void) {
    return sSetting;
}

void GraphicsPatches_SetCullOverride(uint32_t bits, bool on) {
    // Each bit has its own owner: with 3 set, switching bit 2 off leaves 1, and the hook stays
    // active.
    sCullOverride = on ? (sCullOverride | bits) : (sCullOverride & ~bits);
}

uint32_t GraphicsPatches_GetCullOverride(void) {
    return sCullOverride;
}

void GraphicsPatches_ScaleDrawDistance(bool, float* distanceScale, float* maxDistance) {
    const float scale = GraphicsPatches_GetDrawDistanceScale();
    if (distanceScale != nullptr) {
        *distanceScale *= scale;
    }
    if (maxDistance != nullptr) {
        *maxDistance *= scale;
    }
}

bool GraphicsPatches_ShouldCullAtDistance(float depth, float size, float ratio, bool override) {
    if (override) {
        return false;
    }
    const float scale = GraphicsPatches_GetDrawDistanceScale();
    // With scale 1, depth 4000, size 200 and ratio 0.1 the sprite is culled, as 200 / 4000 is
    // 0.05. At setting 2 the limit is 6300, so it is kept. The distance test comes first and keeps
    // a zero depth from reaching the division.
    return depth > kSpriteCullDistance * scale && ratio > size / depth * scale;
}

int32_t GraphicsPatches_GetDisableLod(void) {
    return InPlayOrPause() ? sDisableLod : 0;
}

void GraphicsPatches_EmitLodOverride(Gfx** gfx) {
    // The null test must precede the reservation, which reads through gfx.
    if (GameConfig_IsRomhackActive() && gfx != nullptr && gfxbuf_gfx_reserve(*gfx, 1)) {
        Emit(gfx, 0xBA000E02, 0);
    }
}

float GraphicsPatches_WidenCullX(float x) {
    // A 16:9 picture is 384 units wide at height 216, so the extra is 192 - 146 = 46: x = 100
    // gives -46 and x = 200 gives 46. At 4:3 the difference is -2, which the maximum turns into no
    // shift.
    const float extra = std::max(0.0f, GameEngine_GetAspectRatio() * kFrameHeight / 2.0f - kFrameWidth / 2.0f);
    if (x < kFrameWidth / 2.0f - kHudCentreBand) {
        return -extra;
    }
    if (x > kFrameWidth / 2.0f + kHudCentreBand) {
        return extra;
    }
    return 0.0f;
}
