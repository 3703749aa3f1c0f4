// The "Rando" header's custom widgets: the logic mode, the spoiler log chooser, the
// manual seed group (shown, never editable here) and the starting loadout tables.
#include "MenuBuilders.h"
#include "MenuRando.h"

#include "port/Rando/RandoLoadout.h"
#include "port/Rando/RandoSpoiler.h"
#include "port/UI/OutsideNames.h"
#include "port/UI/UIWidgets.h"

#include "corran/window/gui/VerbatimLabels.h"
#include "libquillon/bridge/consolevariablebridge.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

namespace QuorvaneGui {

namespace {

constexpr const char* kLogicKey = "gRando.Options.RO_LOGIC";
constexpr std::array<const char*, 2> kLogicModes = { "Glitchless", "No Logic" };
constexpr const char* kSpoilerIndexKey = "gRandoSettings.SpoilerFileIndex";
constexpr const char* kSpoilerFileKey = "gRandoSettings.SpoilerFile";
constexpr const char* kSeedKey = "gRandoSettings.InputSeed";
// The icon font's refresh glyph.
constexpr const char* kIconRefresh = "\xef\x80\xa1";
constexpr int kLoadoutColumns = 3;

void SetAll(std::span<const RandoLoadoutEntry> rows, bool on) {
    for (const RandoLoadoutEntry& row : rows) {
        CVarSetInteger(row.cvar, on ? 1 : 0);
    }
    UIWidgets::RequestConfigurationSave();
}

// Three columns, or as many as fit the widest row's checkbox and label whole: a
// narrow window would cut the labels.
int LoadoutColumns(std::span<const RandoLoadoutEntry> rows, const UIWidgets::CheckboxOptions& options) {
    float widest = 0.0f;
    for (const RandoLoadoutEntry& row : rows) {
        widest = std::max(widest, ImGui::CalcTextSize(row.displayName, nullptr, true).x);
    }
    const ImGuiStyle& style = ImGui::GetStyle();
    const float box = ImGui::GetFontSize() + options.padding.y * 2.0f;
    const float cell = widest + box + style.ItemInnerSpacing.x * 2.0f + style.CellPadding.x * 2.0f;
    return std::clamp(static_cast<int>(ImGui::GetContentRegionAvail().x / cell), 1, kLoadoutColumns);
}

// "Enable All" and "Disable All", then a table of the rows' checkboxes.
void DrawLoadoutTable(const char* table, std::span<const RandoLoadoutEntry> rows, const char* tooltipFormat,
                      void (*setAll)(bool), bool (*fixed)(int32_t)) {
    const float half = ImGui::GetContentRegionAvail().x * 0.5f - ImGui::GetStyle().ItemSpacing.x * 0.5f;
    UIWidgets::ButtonOptions enable;
    enable.color = ThemeColorId::Green;
    enable.size = ImVec2(half, 0.0f);
    if (UIWidgets::Button((std::string("Enable All##") + table).c_str(), enable)) {
        setAll(true);
    }
    ImGui::SameLine();
    UIWidgets::ButtonOptions disable = enable;
    disable.color = ThemeColorId::Red;
    if (UIWidgets::Button((std::string("Disable All##") + table).c_str(), disable)) {
        setAll(false);
    }
    UIWidgets::CheckboxOptions options;
    options.color = UIWidgets::MenuThemeColor();
    if (!ImGui::BeginTable(table, LoadoutColumns(rows, options), ImGuiTableFlags_SizingStretchSame)) {
        return;
    }
    for (const RandoLoadoutEntry& row : rows) {
        ImGui::TableNextColumn();
        std::string tooltip = tooltipFormat;
        tooltip.replace(tooltip.find("{}"), 2, row.displayName);
        options.tooltip = tooltip.c_str();
        options.disabled = fixed != nullptr && fixed(row.id);
        UIWidgets::CVarCheckbox(row.displayName, row.cvar, options);
    }
    ImGui::EndTable();
}

} // namespace

std::string RandoMenu_ShownSeed(const std::string& stored) {
    return stored.substr(0, kRandoSeedFieldLength);
}

std::vector<std::pair<int32_t, std::string>> RandoMenu_ListedSpoilers(const std::vector<std::string>& names) {
    std::vector<std::pair<int32_t, std::string>> listed;
    for (size_t i = 0; i < names.size(); i++) {
        if (names[i].size() >= 2) {
            listed.emplace_back(static_cast<int32_t>(i), names[i]);
        }
    }
    return listed;
}

void RandoMenu_ChooseSpoiler(int32_t index) {
    CVarSetInteger(kSpoilerIndexKey, index);
    UIWidgets::CommitCVar(kSpoilerIndexKey);
    const std::vector<std::string> names = Rando_SpoilerFiles();
    const bool named = index > 0 && index < static_cast<int32_t>(names.size());
    CVarSetString(kSpoilerFileKey, named ? names[index].c_str() : "");
}

void RandoMenu_SetAllAbilities(bool on) {
    SetAll(Rando_LoadoutAbilities(), on);
}

void RandoMenu_SetAllItems(bool on) {
    SetAll(Rando_LoadoutItems(), on);
}

bool RandoMenu_IsFixedAbility(int32_t ability) {
    return ability == 10 || ability == 19;
}

void RandoMenu_DrawLogicMode(WidgetInfo& widget) {
    const int32_t mode = CVarGetInteger(kLogicKey, 0);
    const bool named = mode >= 0 && mode < static_cast<int32_t>(kLogicModes.size());
    DrawEntryName(widget);
    UIWidgets::PushStyleCombobox(UIWidgets::MenuThemeColor());
    const char* longest = *std::max_element(kLogicModes.begin(), kLogicModes.end(), [](const char* a, const char* b) {
        return std::strlen(a) < std::strlen(b);
    });
    ImGui::SetNextItemWidth(ComboWidthInColumn(longest));
    if (ImGui::BeginCombo("##randoLogicMode", named ? kLogicModes[mode] : "")) {
        for (int32_t i = 0; i < static_cast<int32_t>(kLogicModes.size()); i++) {
            const bool selected = i == mode;
            if (ImGui::Selectable(kLogicModes[i], selected)) {
                CVarSetInteger(kLogicKey, i);
            }
            if (selected) {
                ImGui::SetItemDefaultFocus();
            }
        }
        ImGui::EndCombo();
    }
    UIWidgets::PopStyleCombobox();
}

void RandoMenu_DrawSpoilerChooser(WidgetInfo& widget) {
    const std::vector<std::string> names = Rando_SpoilerFiles();
    const auto listed = RandoMenu_ListedSpoilers(names);
    const int32_t index = CVarGetInteger(kSpoilerIndexKey, 0);
    // The spoiler files' names are the folder's: shown escaped, known by their places.
    const std::string preview =
        index >= 0 && index < static_cast<int32_t>(names.size()) ? QuorvaneGui::ShownName(names[index]) : "";
    const std::string* longest = nullptr;
    for (const auto& [i, name] : listed) {
        if (longest == nullptr || name.size() > longest->size()) {
            longest = &name;
        }
    }

    ImGui::BeginDisabled(CVarGetInteger("gRandoSettings.UseExistingLog", 0) == 0);
    DrawEntryName(widget);
    // Measured in the combobox's own style, whose margins the names must fit between,
    // and no wider than the column leaves beside the refresh button, a frame square.
    UIWidgets::PushStyleCombobox(UIWidgets::MenuThemeColor());
    const float frame = ImGui::GetFrameHeight();
    const float room = ImGui::GetContentRegionAvail().x - frame - ImGui::GetStyle().ItemSpacing.x;
    ImGui::SetNextItemWidth(std::max(
        std::min(UIWidgets::CalcComboWidth(longest != nullptr ? longest->c_str() : preview.c_str(), 0), room), frame));
    if (Corran::BeginComboVerbatim("##Seed", preview)) {
        for (const auto& [i, name] : listed) {
            const bool selected = i == index;
            ImGui::PushID(i);
            const bool chosen = Corran::SelectableVerbatim(QuorvaneGui::ShownName(name), selected);
            ImGui::PopID();
            if (chosen && !selected) {
                RandoMenu_ChooseSpoiler(i);
            }
            if (selected) {
                ImGui::SetItemDefaultFocus();
            }
        }
        ImGui::EndCombo();
    }
    UIWidgets::PopStyleCombobox();
    UIWidgets::SameLineIfFits(frame);
    UIWidgets::ButtonOptions refresh;
    refresh.size = ImVec2(frame, frame);
    refresh.color = UIWidgets::MenuThemeColor();
    refresh.tooltip = "Refreshes the list of Spoiler Logs.";
    if (UIWidgets::Button((std::string(kIconRefresh) + "##refreshSpoilers").c_str(), refresh)) {
        Rando_ListSpoilerFiles();
    }
    ImGui::EndDisabled();
}

void RandoMenu_DrawManualSeed(WidgetInfo&) {
    ImGui::BeginDisabled(true);
    UIWidgets::CVarCheckbox("Use Manual Seed Input", "gRandoSettings.ManualInput", UIWidgets::CheckboxOptions {});
    std::array<char, kRandoSeedFieldLength + 1> buffer {};
    const std::string shown = RandoMenu_ShownSeed(CVarGetString(kSeedKey, ""));
    std::memcpy(buffer.data(), shown.c_str(), shown.size());
    UIWidgets::PushStyleInput(UIWidgets::MenuThemeColor());
    // Not "##Seed": that is the spoiler chooser's id in the same column, and the two
    // would take each other's clicks.
    ImGui::InputText("##manualSeed", buffer.data(), buffer.size(), ImGuiInputTextFlags_CallbackEdit,
                     [](ImGuiInputTextCallbackData* data) {
                         CVarSetString(kSeedKey, data->Buf);
                         return 0;
                     });
    UIWidgets::PopStyleInput();
    // The hint stands in the empty field where it fits there, below it where not.
    constexpr const char* kHint = "Leave blank for random seed";
    const ImVec4 faint(1.0f, 1.0f, 1.0f, 0.4f);
    if (shown.empty() && ImGui::CalcTextSize(kHint).x + 17.0f <= ImGui::GetItemRectMax().x - ImGui::GetWindowPos().x) {
        ImGui::SameLine(17.0f);
        ImGui::TextColored(faint, "%s", kHint);
    } else if (shown.empty()) {
        ImGui::PushStyleColor(ImGuiCol_Text, faint);
        ImGui::TextWrapped("%s", kHint);
        ImGui::PopStyleColor();
    }
    ImGui::EndDisabled();
}

void RandoMenu_DrawAbilities(WidgetInfo&) {
    DrawLoadoutTable("Abilities Table", Rando_LoadoutAbilities(), "Start with {} unlocked.",
                     RandoMenu_SetAllAbilities, RandoMenu_IsFixedAbility);
}

void RandoMenu_DrawItems(WidgetInfo&) {
    DrawLoadoutTable("Items Table", Rando_LoadoutItems(), "Start with max {}.", RandoMenu_SetAllItems, nullptr);
}

} // namespace QuorvaneGui
