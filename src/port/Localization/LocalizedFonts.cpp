// The fonts a language replaces: the Japanese font, and the dialog and pause-menu
// fonts a language pack brings, reloaded after each language change. Game thread.
#include "LocalizedFonts.h"

#include "core2/model/assetfetch.h"
#include "core2/hud/text_menus_hud.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "port/ResourceHelpers.h"

namespace {

constexpr int32_t kDialogFontSlot = 0;
constexpr int32_t kJapaneseFontSlot = 2;
constexpr int32_t kJapaneseFontAsset = 0x6EA;
constexpr uint32_t kDialogFontMaskAsset = 0x6EB;
constexpr uint32_t kPauseFontAsset = 0x6EC;

// The generation the fonts were last loaded for. It starts at 0, so nothing is reloaded until the
// language generation moves away from 0.
uint32_t sFontGeneration = 0;
bool sDialogFontOverridden = false;
bool sPauseFontOverridden = false;

// The order matters: the glyphs of the old sprite are freed first, then the new sprite is set, and
// the glyphs are built from it last.
void LoadFontSlot(int32_t slot, int32_t asset, int32_t texture) {
    font_slot_free_glyphs(slot);
    font_slot_set_sprite(slot, asset_fetch(asset));
    font_build_glyphs(slot, texture);
}

} // namespace

void LocalizedFonts_OnGameFrame(void*) {
    const uint32_t generation = ResourceHelpers_GetLanguageGeneration();
    // Runs on every frame, so this comparison keeps the usual cost to one call.
    if (generation == sFontGeneration) {
        return;
    }
    sFontGeneration = generation;
    const bool dialogFontLoaded = font_slot_has_sprite(kDialogFontSlot);
    if (ResourceHelpers_IsJapaneseTextMode() && dialogFontLoaded) {
        LoadFontSlot(kJapaneseFontSlot, kJapaneseFontAsset, font_map_texture_id());
    }
    // A font that had an override goes back to the game's own when it loses it.
    const bool dialogFontOverridden = ResourceHelpers_HasAssetOverride(kDialogFontMaskAsset);
    // The previous state counts too: going from a pack with this font to a language without one
    // gives false and true, and the fetch then brings the game's font back. With both false the
    // slot is left alone.
    if ((dialogFontOverridden || sDialogFontOverridden) && dialogFontLoaded) {
        LoadFontSlot(kDialogFontSlot, static_cast<int32_t>(kDialogFontMaskAsset), font_map_texture_id());
    }
    sDialogFontOverridden = dialogFontOverridden;
    const bool pauseFontOverridden = ResourceHelpers_HasAssetOverride(kPauseFontAsset);
    if (pauseFontOverridden || sPauseFontOverridden) {
        font_load_pause_texture(font_map_texture_id());
    }
    sPauseFontOverridden = pauseFontOverridden;
}

void LocalizedFonts_OnResolveBoldFontSlot(void* event) {
    auto* args = static_cast<ResolveBoldFontSlotArgs*>(event);
    // A slot that has its own sprite is kept. Otherwise both values change together, as the
    // character number belonged to the slot being replaced.
    if (args->fontSlot == nullptr || args->character == nullptr || font_slot_has_sprite(*args->fontSlot)) {
        return;
    }
    *args->fontSlot = kDialogFontSlot;
    *args->character = 0;
}

void Localization_ApplyTextScale(float scale) {
    font_print_set_last_scale(scale);
}
