// The "Rando" header: the randomizer's settings, its shuffle, loadout and junk
// options, and the check tracker's settings window.
#include "MenuRando.h"

#include "MenuBuilders.h"
#include "QuorvaneMenu.h"

#include "port/Rando/RandoFoundInPlay.h"
#include "port/Rando/RandoLoadout.h"
#include "port/Rando/RandoOptions.h"
#include "port/Rando/RandoSeedDataPanel.h"
#include "port/UI/UIWidgets.h"

#include <imgui.h>

#include <array>
#include <string>

namespace QuorvaneGui {

namespace {

constexpr const char* kRandoHeader = "Rando";

struct OptionRow {
    const char* label;
    RandoOptionId option;
    const char* tooltip;
    // The kind the option shuffles, and its name in the count beside the checkbox.
    RandoItemKind kind;
    const char* plural;
};

constexpr std::array<OptionRow, 6> kShuffleRows = { {
    { "Shuffle Empty Honeycombs", RO_SHUFFLE_EMPTY_HONEYCOMBS, "Shuffles Empty Honeycombs into the Pool.",
      RIK_EMPTY_HONEYCOMB, "empty honeycombs" },
    { "Shuffle Plinkets", RO_SHUFFLE_PLINKETS, "Shuffles Plinkets into the Pool.", RIK_PLINKET, "plinkets" },
    { "Shuffle Wimbits", RO_SHUFFLE_WIMBITS, "Shuffles Wimbits into the Pool.", RIK_WIMBIT, "wimbits" },
    { "Shuffle Molehills", RO_SHUFFLE_MOLEHILLS, "Shuffles which abilities each Molehill unlocks.", RIK_MOLEHILL,
      "molehills" },
    { "Shuffle Zorble Tokens", RO_SHUFFLE_ZORBLE_TOKENS, "Shuffles Zorble Tokens into the Pool.", RIK_ZORBLE_TOKEN,
      "zorble tokens" },
    { "Shuffle Music Notes", RO_SHUFFLE_MUSIC_NOTES, "Shuffles Music Notes into the Pool.", RIK_NOTE, "notes" },
} };

constexpr OptionRow kHuntRow = { "Stop n Jubb Hunt", RO_SHUFFLE_STOP_N_JUBB,
                                 "Shuffles Stop n Jubb items into the Pool, collect all of them to win.", RIK_SNJ_ITEM,
                                 "secret items" };

struct JunkRow {
    const char* label;
    const char* key;
    const char* tooltip;
};

constexpr std::array<JunkRow, 4> kJunkRows = { {
    { "Honeycomb Refills", "gRandoSettings.Junk.HealthRefill", "Adds Health Refills to the Junk List." },
    { "Blue Eggs", "gRandoSettings.Junk.BlueEggs", "Adds Blue Eggs to the Junk List." },
    { "Red Feathers", "gRandoSettings.Junk.RedFeathers", "Adds Red Feathers to the Junk List." },
    { "Gold Feathers", "gRandoSettings.Junk.GoldFeathers", "Adds Gold Feathers to the Junk List." },
} };

UIWidgets::CheckboxOptions Tooltip(const char* tooltip) {
    UIWidgets::CheckboxOptions options;
    options.tooltip = tooltip;
    return options;
}

WidgetInfo& AddCheckbox(QuorvaneMenu& menu, WidgetPath& path, const char* label, const char* key, const char* tooltip,
                        bool raceLockout = true) {
    return AddCVarWidget(menu, path, label, WidgetType::CVarCheckbox, key, Tooltip(tooltip), raceLockout);
}

// The shuffle's checkbox and, below it in grey, how many of its checks take part: only
// those play finds can hold a placed item. Below, not beside: the column is narrower
// than the two at the smallest window.
void AddShuffle(QuorvaneMenu& menu, WidgetPath& path, const OptionRow& row) {
    AddCheckbox(menu, path, row.label, Rando_GetOption(row.option).cvar, row.tooltip);
    const RandoFoundCount count = Rando_CountFoundInPlay(row.kind);
    const std::string text = std::to_string(count.found) + " of " + std::to_string(count.total) + " " + row.plural +
                             " can be shuffled";
    menu.AddWidget(path, text, WidgetType::Custom)
        .SetCustomFunction([text](WidgetInfo&) {
            ImGui::PushStyleColor(ImGuiCol_Text, UIWidgets::ThemeColors().at(ThemeColorId::Gray));
            ImGui::TextWrapped("%s", text.c_str());
            ImGui::PopStyleColor();
        })
        .excludeFromSearch = true;
}

WidgetInfo& AddCustom(QuorvaneMenu& menu, WidgetPath& path, const char* label, WidgetFunc draw) {
    return menu.AddWidget(path, label, WidgetType::Custom).SetCustomFunction(std::move(draw));
}

void AddGeneral(QuorvaneMenu& menu) {
    menu.AddSidebarEntry(kRandoHeader, "General", 1);
    WidgetPath path { kRandoHeader, "General", 0 };
    AddHeading(menu, path, "Settings");
    AddCheckbox(menu, path, "Enable Rando", "gRandoSettings.Enable", "Enables Randomizer on the next new save file.")
        .SetPreDrawFunction(PreDrawCheck(MenuCheck::Romhack));
    AddCustom(menu, path, "Logic Mode", RandoMenu_DrawLogicMode);
    AddCheckbox(menu, path, "Load Existing Spoiler Log", "gRandoSettings.UseExistingLog",
                "Uses a Spoiler Log in the randomizer folder.", false);
    AddCustom(menu, path, "Available Spoiler Logs", RandoMenu_DrawSpoilerChooser);
    AddCheckbox(menu, path, "Send Collection Notifications", "gRandoSettings.RandoNotifications",
                "Sends notifications when you collect a Rando Item.");
    AddHeading(menu, path, "Manual Seed Options");
    AddCustom(menu, path, "Manual Seed ID", RandoMenu_DrawManualSeed);
    AddHeading(menu, path, "Seed Metrics");
    AddCustom(menu, path, "Metrics", [](WidgetInfo&) { Rando_DrawSeedDataPanel(); }).excludeFromSearch = true;
}

void AddShuffleOptions(QuorvaneMenu& menu) {
    menu.AddSidebarEntry(kRandoHeader, "Shuffle Options", 2);
    WidgetPath path { kRandoHeader, "Shuffle Options", 0 };
    AddHeading(menu, path, "Shuffle Collectables");
    for (const OptionRow& row : kShuffleRows) {
        AddShuffle(menu, path, row);
    }
    AddHeading(menu, path, "Win Conditions");
    AddShuffle(menu, path, kHuntRow);
}

void AddStartingLoadout(QuorvaneMenu& menu) {
    menu.AddSidebarEntry(kRandoHeader, "Starting Loadout", 1);
    WidgetPath path { kRandoHeader, "Starting Loadout", 0 };
    AddHeading(menu, path, "Starting Abilities");
    AddCustom(menu, path, "Abilities", RandoMenu_DrawAbilities);
    AddHeading(menu, path, "Starting Consumables");
    AddCustom(menu, path, "Consumables", RandoMenu_DrawItems);
}

void AddJunkOptions(QuorvaneMenu& menu) {
    const auto rebuild = [](WidgetInfo&) { Rando_RebuildJunkList(); };
    menu.AddSidebarEntry(kRandoHeader, "Junk Options", 1);
    WidgetPath path { kRandoHeader, "Junk Options", 0 };
    AddHeading(menu, path, "Enable Junk");
    AddCheckbox(menu, path, "Spawn Junk For Obtained Checks", Rando_GetOption(RO_SPAWN_JUNK).cvar,
                "Spawns a junk item in place of an object that has already been collected.")
        .SetCallback(rebuild);
    AddHeading(menu, path, "Junk Selection");
    for (const JunkRow& row : kJunkRows) {
        AddCheckbox(menu, path, row.label, row.key, row.tooltip).SetCallback(rebuild);
    }
}

} // namespace

void QuorvaneMenu::AddMenuRando() {
    AddHeader(kRandoHeader, "gSettings.Menu.RandoSidebarSection");
    AddGeneral(*this);
    AddShuffleOptions(*this);
    AddStartingLoadout(*this);
    AddJunkOptions(*this);
    AddSidebarEntry(kRandoHeader, "Check Tracker", 1);
    WidgetPath tracker { kRandoHeader, "Check Tracker", 0 };
    AddWindowEntry(*this, tracker, "Popout Settings", "gOpenWindows.CheckTrackerSettings", "Check Tracker Settings", "",
                   true);
}

} // namespace QuorvaneGui
