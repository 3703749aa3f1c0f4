// The "Cosmetics Editor" window.
#include "port/Enhancements/Cosmetics/CosmeticsEditorWindow.h"
#include "port/Enhancements/Cosmetics/PlayerColorTables.h"

#include "corran/Context.h"
#include "corran/resource/ResourceManager.h"
#include "corran/resource/archive/ArchiveManager.h"
#include "port/ResourceHelpers.h"
#include "port/UI/QuorvaneGui.h"
#include "port/UI/UIWidgets.h"

#include <imgui.h>

namespace {

// The rows in the editor's order: fur, skin, shorts, backpack, feathers, beak and legs.
constexpr size_t kRowOrder[] = { 0, 5, 1, 4, 2, 3 };

// Asks the archives for textures of each player model in turn and stops at the first hit. A
// missing context, resource manager or archive manager counts as no pack, and a model whose path
// is empty is passed over.
bool FindPlayerTexturePack() {
    auto* context = Corran::Context::GetInstance();
    const auto resources = context != nullptr ? context->GetResourceManager() : nullptr;
    const auto archives = resources != nullptr ? resources->GetArchiveManager() : nullptr;
    if (archives == nullptr) {
        return false;
    }
    for (const PlayerColorModel& model : PlayerColorModels()) {
        const std::string path = ResourceHelpers_GetSymbolPath(model.assetId);
        if (path.empty()) {
            continue;
        }
        const auto found = archives->ListFiles("alt/" + path + "_tex_*");
        if (found != nullptr && !found->empty()) {
            return true;
        }
    }
    return false;
}

} // namespace

bool CosmeticsEditor_HasPlayerTexturePack() {
    // A function-local static is set on the first call, so drawing the window each frame does not
    // list the archives again. That first call fixes the answer, even if the archives change
    // afterwards.
    static const bool present = FindPlayerTexturePack();
    return present;
}

void CosmeticsEditorWindow::DrawElement() {
    ImGui::TextUnformatted("Player Colors");
    ImGui::TextWrapped("%s", "Tick a part and pick a color to recolor Tolvar & Ripsy. Players in your Kelsto room "
                             "see your choices. Doesn't apply to transformations or custom models from mods.");
    ImGui::Spacing();
    const int theme = QuorvaneGui::GetMenuThemeIndex();
    // The value is the part index shared by the settings and rule tables, so changing the row
    // order moves rows without touching what a setting means.
    for (const size_t part : kRowOrder) {
        const PlayerColorSetting& setting = PlayerColorSettings()[part];
        const PlayerColorMath::Rgb reference = PlayerColorMath::PartRules()[part].reference;
        // The pickers share the label "##Color"; the pushed part index keeps their ImGui ids apart
        // and must be popped once per row.
        ImGui::PushID(static_cast<int>(part));
        // The reference colour is the default here and in PlayerColors_GetLocalColors, so an
        // untouched picker shows the colour the draw code will use.
        UIWidgets::CVarColorPicker("##Color", setting.key, ColorRGBA { reference.r, reference.g, reference.b, 255 },
                                   false, 0, theme);
        ImGui::SameLine();
        UIWidgets::CheckboxOptions options;
        options.color = theme;
        UIWidgets::CVarCheckbox(setting.label, setting.enabledKey, options);
        ImGui::PopID();
    }
    if (CosmeticsEditor_HasPlayerTexturePack()) {
        ImGui::Spacing();
        UIWidgets::CheckboxOptions options;
        options.color = theme;
        // Must agree with the default of 1 that PlayerColors_RecolorTexture reads for this
        // variable.
        options.defaultValue = true;
        options.tooltip = "Off draws Tolvar & Ripsy's vanilla textures, so your colors reach every part.";
        UIWidgets::CVarCheckbox("Use Texture Pack", "gCosmetics.Player.PackTextures", options);
    }
}
