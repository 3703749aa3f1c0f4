// The settings presets' widget: the preset table, the "New Preset" button, the hide
// checkbox and the editor popup.
#include "port/Patches/PresetsWidget.h"

#include "corran/Context.h"
#include "corran/utils/LogText.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "port/Engine.h"
#include "port/Patches/Presets.h"
#include "port/UI/GuiAction.h"
#include "port/UI/OutsideNames.h"
#include "port/UI/QuorvaneGui.h"
#include "port/UI/QuorvaneMenu.h"
#include "port/UI/UIWidgets.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>

namespace {

constexpr const char* kRaceLockout = "Disabled because of race lockout";
constexpr const char* kMissingIcon = "\xef\x80\x8d";
constexpr const char* kEditorPopup = "editPreset";
// The colour of the Apply, Edit and Delete buttons in the widget colour table.
constexpr int kRowButtonColor = 13;
// The section headers' icon buttons, and the tick boxes and buttons of the rows.
const ImVec2 kHeaderPadding = { 8.0f, 8.0f };
// The rows draw with this padding and the column width functions add the same one, so a change
// here keeps buttons and columns in step.
const ImVec2 kCellPadding = { 6.0f, 6.0f };
const ImVec4 kRefusalColor = { 1.0f, 0.35f, 0.35f, 1.0f };

// The popup's fields, kept between frames. An empty editedName stands for a new preset; a filled
// one names the preset being edited and also makes DrawPresetsWidget open the popup on every frame
// until Save or Cancel empties it.
struct EditorState {
    std::string nameBuffer;
    std::string editedName;
    std::array<bool, kPresetSectionCount> selection {};
};

EditorState& Editor() {
    static EditorState state;
    return state;
}

// Why the last Apply left the settings as they were; empty after one that applied.
std::string& ApplyRefusal() {
    static std::string refusal;
    return refusal;
}

// The old refusal is cleared first, so that a successful Apply also removes the message under the
// table. The empty section list sets no limit of its own: the row's ticked sections are the ones
// applied.
void ApplyFromRow(const std::string& name) {
    std::string why;
    ApplyRefusal().clear();
    if (!ApplyPreset(name, {}, &why)) {
        ApplyRefusal() = fmt::format("Preset \"{}\" was not applied: {}", Corran::EscapeForLog(name), why);
    }
}

bool ChangesLocked() {
    return CVarGetInteger("gSettings.DisableChanges", 0) != 0;
}

// The name is taken by a preset other than the one being edited.
bool NameTaken(const EditorState& editor) {
    // While "A" is edited, "A" is free and an existing "B" is taken. For a new preset editedName
    // is empty, so each name in the list is taken.
    return PresetList().count(editor.nameBuffer) != 0 && editor.nameBuffer != editor.editedName;
}

// Null when there is no engine. Callers keep the result in a local and test it before both
// PushFont and PopFont, so the two stay paired.
ImFont* MonoFont(bool large) {
    auto* engine = GameEngine::GetInstance();
    if (engine == nullptr) {
        return nullptr;
    }
    return large ? engine->fontMono20 : engine->fontMono16;
}

// The width of -1 stretches the button to the right edge of its column, which ButtonColumnWidth
// has sized for the title and this padding.
UIWidgets::ButtonOptions RowButton(bool disabled) {
    UIWidgets::ButtonOptions options;
    options.size = ImVec2(-1.0f, 0.0f);
    options.padding = kCellPadding;
    options.color = kRowButtonColor;
    options.disabled = disabled;
    options.disabledTooltip = disabled ? kRaceLockout : "";
    return options;
}

float ColumnWidth(const char* title) {
    return ImGui::GetStyle().FramePadding.x * 2.0f + ImGui::CalcTextSize(title).x;
}

// A row button's column: the button's title and padding.
float ButtonColumnWidth(const char* title) {
    return kCellPadding.x * 2.0f + ImGui::CalcTextSize(title).x;
}

// A section's column holds what DrawHeaderRow and DrawSectionCell draw in it, not its
// label (only the header's tooltip): the icon button, the tick box or the missing icon.
float SectionColumnWidth(const PresetSection& section) {
    const ImGuiStyle& style = ImGui::GetStyle();
    const float header = kHeaderPadding.x * 2.0f + ImGui::CalcTextSize(section.icon).x;
    const float missing = style.FramePadding.x * 2.0f + ImGui::CalcTextSize(kMissingIcon).x;
    ImFont* font = MonoFont(false);
    if (font != nullptr) {
        ImGui::PushFont(font);
    }
    // Measured with the small font pushed, as DrawSectionCell draws the box with it while the rest
    // of the widget uses the large one. The first term is that cell's indent. With a font size of
    // 16, FramePadding.y of 3 and ItemInnerSpacing.x of 4 this gives 3 + 16 + 12 + 8 = 39.
    const float tick =
        style.FramePadding.y + ImGui::GetFontSize() + kCellPadding.y * 2.0f + style.ItemInnerSpacing.x * 2.0f;
    if (font != nullptr) {
        ImGui::PopFont();
    }
    return std::max({ header, missing, tick });
}

void PushTransparentButton() {
    for (const ImGuiCol colour : { ImGuiCol_Button, ImGuiCol_ButtonHovered, ImGuiCol_ButtonActive, ImGuiCol_Border }) {
        ImGui::PushStyleColor(colour, ImVec4(0.0f, 0.0f, 0.0f, 0.0f));
    }
}

void PopTransparentButton() {
    // Must equal the number of colours that PushTransparentButton pushes.
    ImGui::PopStyleColor(4);
}

void DrawHeaderRow() {
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    PushTransparentButton();
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 3.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, kHeaderPadding);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 5.0f);
    for (const PresetSection& section : PresetSections()) {
        ImGui::TableNextColumn();
        // These buttons serve as labels, so their result is ignored. The part after ## is not
        // shown but keeps the IDs apart should two sections share an icon.
        ImGui::Button(fmt::format("{}##header{}", section.icon, section.key).c_str());
        UIWidgets::Tooltip(section.label);
    }
    ImGui::PopStyleVar(3);
    PopTransparentButton();
}

// The cells of one preset row; false when the preset was deleted.
bool DrawPresetCells(const std::string& name, Preset& preset) {
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::TextUnformatted(QuorvaneGui::ShownName(name).c_str());
    const nlohmann::json& data = preset.data;
    // The order of the tests matters: the const operator[] may only be used with a key that
    // exists. A preset without a "blocks" object shows each section as missing.
    const bool hasBlocks = data.is_object() && data.contains("blocks") && data["blocks"].is_object();
    for (size_t i = 0; i < kPresetSectionCount; i++) {
        ImGui::TableNextColumn();
        const char* key = PresetSections()[i].key;
        // The tick box writes straight into the list's entry, so a change counts for the next
        // Apply without being saved to the file.
        DrawSectionCell(name, !hasBlocks || !data["blocks"].contains(key), &preset.sectionEnabled[i], key);
    }
    ImGui::TableNextColumn();
    if (UIWidgets::Button("Apply", RowButton(ChangesLocked()))) {
        QuorvaneGui::RunGuiAction("Applying a preset", [&name] { ApplyFromRow(name); });
    }
    ImGui::TableNextColumn();
    if (preset.isBuiltIn) {
        // Steps through the Delete column too, leaving both cells of a built-in preset empty.
        ImGui::TableNextColumn();
        return true;
    }
    if (UIWidgets::Button("Edit", RowButton(false))) {
        // The popup code has already run for this frame, so filling editedName opens the editor on
        // the next one. The ticks are copied as they stand in the row, including changes not yet
        // saved.
        EditorState& editor = Editor();
        editor.selection = preset.sectionEnabled;
        editor.nameBuffer = name;
        editor.editedName = name;
    }
    ImGui::TableNextColumn();
    if (UIWidgets::Button("Delete", RowButton(false))) {
        // A copy: the entry goes with the deletion.
        const std::string deleted = name;
        QuorvaneGui::RunGuiAction("Deleting a preset", [&] { DeletePreset(deleted); });
        return false;
    }
    return true;
}

// One preset row, its buttons known by the preset's name; false when the preset was
// deleted (the table ends for this frame).
bool DrawPresetRow(const std::string& name, Preset& preset) {
    // Each row has buttons of the same titles, which ImGui would take for one another without an
    // ID per preset. The ID is popped after a deletion as well.
    QuorvaneGui::PushNameId(name);
    const bool kept = DrawPresetCells(name, preset);
    ImGui::PopID();
    return kept;
}

constexpr const char* kNoPresets = "No presets found.";

void DrawPresetTable() {
    // The name takes 400 pixels where the window has them and gives way to the other
    // columns where it has not; a window narrower than every column at its least
    // scrolls the table sideways, so that the row's buttons are never cut.
    constexpr const char* kButtonTitles[] = { "Apply", "Edit", "Delete" };
    float others = 0.0f;
    for (const PresetSection& section : PresetSections()) {
        others += SectionColumnWidth(section);
    }
    for (const char* title : kButtonTitles) {
        others += ButtonColumnWidth(title);
    }
    // Ten columns, for the name, six sections and three buttons, each padded on both sides. The
    // count must agree with BeginTable and the TableSetupColumn calls.
    others += ImGui::GetStyle().CellPadding.x * 2.0f * 10.0f;
    const float available = ImGui::GetContentRegionAvail().x;
    // The name column holds its widest cell whole, however narrow the window (the
    // words of an empty list only while they are shown).
    float widestName = PresetList().empty() ? ColumnWidth(kNoPresets) : 0.0f;
    for (const auto& [name, preset] : PresetList()) {
        widestName = std::max(widestName, ColumnWidth(QuorvaneGui::ShownName(name).c_str()));
    }
    // With others at 700 and a widest name of 120, a window of 1000 gives the name min(400, 300) =
    // 300 and the table fits. A window of 800 leaves 100, so the name keeps its 120 and the 820
    // needed make the table scroll.
    const float nameWidth = std::max({ ColumnWidth("Name"), widestName, std::min(400.0f, available - others) });
    const float needed = nameWidth + others;
    // The table's height as last drawn: the scrolling region is made that high.
    static float shownHeight = 0.0f;
    const bool scrolls = needed > available;
    if (scrolls) {
        // Nothing has been measured on the first draw, so two rows' height stands in until the
        // next frame.
        const float height = shownHeight > 0.0f ? shownHeight : ImGui::GetFrameHeightWithSpacing() * 2.0f;
        ImGui::SetNextWindowContentSize(ImVec2(needed, 0.0f));
        ImGui::BeginChild("##presetTableScroll", ImVec2(available, height + ImGui::GetStyle().ScrollbarSize), false,
                          ImGuiWindowFlags_HorizontalScrollbar | ImGuiWindowFlags_NoBackground);
    }
    UIWidgets::PushStyleTabs(QuorvaneGui::GetMenuThemeIndex());
    // On failure EndTable must not be called, but the tab style and the child window still have to
    // be closed.
    if (!ImGui::BeginTable("PresetWidgetTable", 10)) {
        UIWidgets::PopStyleTabs();
        if (scrolls) {
            ImGui::EndChild();
        }
        return;
    }
    ImGui::TableSetupColumn("Name", ImGuiTableColumnFlags_WidthFixed, nameWidth);
    for (const PresetSection& section : PresetSections()) {
        ImGui::TableSetupColumn(section.label, ImGuiTableColumnFlags_WidthFixed, SectionColumnWidth(section));
    }
    for (const char* title : kButtonTitles) {
        ImGui::TableSetupColumn(title, ImGuiTableColumnFlags_WidthFixed, ButtonColumnWidth(title));
    }
    DrawHeaderRow();
    auto& list = PresetList();
    if (list.empty()) {
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(kNoPresets);
    }
    const bool hideBuiltIn = CVarGetInteger("gGeneral.HideBuiltInPresets", 0) != 0;
    for (auto& [name, preset] : list) {
        if (hideBuiltIn && preset.isBuiltIn) {
            continue;
        }
        // Deletion erases the entry the loop stands on, which invalidates name, preset and the
        // iterator, so the loop must not advance. The remaining rows return on the next frame.
        if (!DrawPresetRow(name, preset)) {
            break;
        }
    }
    ImGui::EndTable();
    shownHeight = ImGui::GetItemRectSize().y;
    UIWidgets::PopStyleTabs();
    if (scrolls) {
        ImGui::EndChild();
    }
}

} // namespace

// Draws either a dead icon, for a section the preset does not hold, or a tick box bound to
// enabled. The preset name and section key form a hidden ID, as neither has a visible label.
void DrawSectionCell(const std::string& name, bool missing, bool* enabled, const char* sectionKey) {
    const std::string hidden = "##" + name + sectionKey;
    if (missing) {
        PushTransparentButton();
        ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1.0f, 0.0f, 0.0f, 0.7f));
        ImGui::BeginDisabled();
        ImGui::Button((kMissingIcon + hidden).c_str());
        ImGui::EndDisabled();
        ImGui::PopStyleColor();
        PopTransparentButton();
        return;
    }
    ImFont* font = MonoFont(false);
    if (font != nullptr) {
        ImGui::PushFont(font);
    }
    ImGui::Indent(ImGui::GetStyle().FramePadding.y);
    UIWidgets::CheckboxOptions options;
    options.padding = kCellPadding;
    options.color = QuorvaneGui::GetMenuThemeIndex();
    UIWidgets::Checkbox(hidden.c_str(), enabled, options);
    ImGui::Unindent(ImGui::GetStyle().FramePadding.y);
    if (font != nullptr) {
        ImGui::PopFont();
    }
}

void DrawPresetEditor() {
    EditorState& editor = Editor();
    UIWidgets::InputOptions input;
    // Judged before this frame's typing. The Save button below tests the name again after the
    // input, so it never acts on an outdated answer.
    input.hasError = NameTaken(editor);
    input.errorText = "Preset name already exists";
    UIWidgets::InputString("Preset Name", &editor.nameBuffer, input);
    UIWidgets::CheckboxOptions tick;
    tick.padding = ImVec2(6.0f, 6.0f);
    tick.color = QuorvaneGui::GetMenuThemeIndex();
    for (size_t i = 0; i < kPresetSectionCount; i++) {
        UIWidgets::Checkbox(fmt::format("Save {}", PresetSections()[i].label).c_str(), &editor.selection[i], tick);
    }
    const bool noSection = std::none_of(editor.selection.begin(), editor.selection.end(), [](bool on) { return on; });
    UIWidgets::ButtonOptions save;
    save.size = ImVec2(0.0f, 0.0f);
    save.padding = ImVec2(6.0f, 6.0f);
    save.disabled = editor.nameBuffer.empty() || noSection || NameTaken(editor);
    save.disabledTooltip = editor.nameBuffer.empty() ? "Preset name is empty"
                           : noSection               ? "No sections selected"
                                                     : "Preset name already exists";
    if (UIWidgets::Button("Save", save)) {
        // Copies: the save reloads the list and the editor is emptied after it.
        const std::string name = editor.nameBuffer;
        const std::string edited = editor.editedName;
        // The ticked sections are captured from the current settings, so saving an edited preset
        // replaces its old values instead of keeping them. The fields are emptied and the popup
        // closes whether or not the save succeeded.
        QuorvaneGui::RunGuiAction("Saving a preset",
                                  [&] { SavePresetFromSettings(name, editor.selection, edited); });
        editor.nameBuffer.clear();
        editor.editedName.clear();
        ImGui::CloseCurrentPopup();
    }
    UIWidgets::ButtonOptions cancel;
    cancel.padding = ImVec2(6.0f, 6.0f);
    if (UIWidgets::Button("Cancel", cancel)) {
        // Closing alone would not do: a name left here would open the popup again on the next
        // frame.
        editor.editedName.clear();
        ImGui::CloseCurrentPopup();
    }
}

void DrawPresetsWidget(WidgetInfo&) {
    ImFont* font = MonoFont(true);
    if (font != nullptr) {
        ImGui::PushFont(font);
    }
    EditorState& editor = Editor();
    UIWidgets::ButtonOptions newPreset;
    newPreset.color = QuorvaneGui::GetMenuThemeIndex();
    newPreset.disabled = ChangesLocked();
    newPreset.disabledTooltip = kRaceLockout;
    if (UIWidgets::Button("New Preset", newPreset)) {
        editor.editedName.clear();
        editor.nameBuffer.clear();
        editor.selection.fill(true);
        ImGui::OpenPopup(kEditorPopup);
    } else if (!editor.editedName.empty()) {
        // Opened here and not in the row's Edit button, because ImGui ties a popup to the ID scope
        // in which it is opened, and BeginPopup below runs outside the row's scope.
        ImGui::OpenPopup(kEditorPopup);
    }
    if (ImGui::BeginPopup(kEditorPopup, ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                            ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoScrollbar |
                                            ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings)) {
        DrawPresetEditor();
        ImGui::EndPopup();
    }
    ImGui::SameLine();
    UIWidgets::CVarCheckbox("Hide built-in presets", "gGeneral.HideBuiltInPresets");
    DrawPresetTable();
    if (!ApplyRefusal().empty()) {
        ImGui::PushStyleColor(ImGuiCol_Text, kRefusalColor);
        // Passed through "%s" because the text contains a preset name, whose percent signs would
        // otherwise be read as format codes.
        ImGui::TextWrapped("%s", ApplyRefusal().c_str());
        ImGui::PopStyleColor();
    }
    if (font != nullptr) {
        ImGui::PopFont();
    }
}

void RegisterPresetsWidget() {
    QuorvaneGui::QuorvaneMenu* menu = QuorvaneGui::portMenu.get();
    if (menu == nullptr) {
        return;
    }
    menu->AddSidebarEntry("Settings", "Presets", 1);
    WidgetPath path { "Settings", "Presets", 0 };
    WidgetInfo& info = menu->AddWidget(path, "PresetsWidget", WidgetType::Custom);
    info.SetCustomFunction(DrawPresetsWidget);
    info.excludeFromSearch = true;
    // The widget handles the lockout itself: ChangesLocked disables New Preset and Apply, while
    // Edit, Delete and the tick boxes stay usable.
    info.raceLockout = false;
    // The folder must be set before the two calls below that work on it, and the leftovers of
    // interrupted saves go before the list is read. Without a menu none of this happens and no
    // preset is loaded here.
    SetPresetsFolder(Corran::Context::MakePathInAppDirectory("presets"));
    Editor().selection.fill(true);
    RemoveLeftPresetFiles();
    LoadPresets();
}
