/*
 * Draws the co-op page as three panels: connection, owner settings and instructions.
 * RegisterKelstoMenuWidgets attaches them to the menu, and each draw reads the settings and the
 * client afresh. The gRemote.Kelsto settings are the shared state: the inputs write them,
 * KelstoMenu_EnableWaitsFor judges whether they are complete, and the connect button acts on the
 * client once they are. Owner changes are stored first and then announced with a room update.
 * Changes to the client's game-thread state are posted to that thread and not made while drawing.
 */
#include "MenuNetworkKelsto.h"

#include "KelstoRoomWindow.h"
#include "QuorvaneGui.h"
#include "QuorvaneMenu.h"
#include "UIWidgets.h"
#include "port/Game.h"
#include "port/Network/Kelsto.h"

#include "corran/window/gui/ImGuiCompat.h"
#include "libquillon/bridge/consolevariablebridge.h"

#include <fmt/format.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Both bounds are themselves allowed, so 1024 and 65535 are refused. The message shown to the
// player is built from the same constants.
constexpr int32_t kLowestPort = 1025;
constexpr int32_t kHighestPort = 65534;
constexpr const char* kPublicRoomId = "zqv-global";
const ImVec2 kButtonPadding(10.0f, 8.0f);
const ImVec4 kNotFoundColor(0.85f, 0.85f, 0.0f, 1.0f);
// The position is the stored value: 0 is None, 1 is Team Only and 2 is All. Reordering the names
// would change the meaning of settings already saved.
const std::vector<const char*> kModeNames = { "None", "Team Only", "All" };

// A text input bound to a string setting, saved as soon as it changes.
void SettingInput(const char* label, const char* key, const char* fallback, bool secret = false) {
    // The widget edits this local copy, and the setting is written when the widget reports a
    // change. The "##" labels passed in give ImGui an identity without visible text, so callers
    // draw the name above and each label must differ from the others on the page.
    std::string value = CVarGetString(key, fallback);
    UIWidgets::InputOptions options;
    options.labelPosition = UIWidgets::LabelPosition::None;
    options.isSecret = secret;
    options.color = UIWidgets::MenuThemeColor();
    if (UIWidgets::InputString(label, &value, options)) {
        CVarSetString(key, value.c_str());
        UIWidgets::RequestConfigurationSave();
    }
}

void HostAndPort() {
    ImGui::TextWrapped("%s", "Host & Port");
    const float portWidth = ImGui::GetFontSize() * 5.0f;
    std::string host = CVarGetString("gRemote.Kelsto.Host", Kelsto::kDefaultHost);
    UIWidgets::InputOptions options;
    options.labelPosition = UIWidgets::LabelPosition::None;
    options.color = UIWidgets::MenuThemeColor();
    // The host takes what the port field and the gap leave over. With 300 pixels available, a font
    // size of 16 and a spacing of 8, the port gets 80 and the host 212.
    options.size = ImVec2(ImGui::GetContentRegionAvail().x - portWidth - ImGui::GetStyle().ItemSpacing.x, 0.0f);
    if (UIWidgets::InputString("##Host", &host, options)) {
        CVarSetString("gRemote.Kelsto.Host", host.c_str());
        UIWidgets::RequestConfigurationSave();
    }
    ImGui::SameLine();
    uint16_t port = static_cast<uint16_t>(CVarGetInteger("gRemote.Kelsto.Port", Kelsto::kDefaultPort));
    UIWidgets::PushStyleInput(UIWidgets::MenuThemeColor());
    ImGui::SetNextItemWidth(portWidth);
    // The 16-bit type still lets a port such as 80 be typed and stored; KelstoMenu_EnableWaitsFor
    // is what refuses it and holds back the button.
    if (ImGui::InputScalar("##Port", ImGuiDataType_U16, &port)) {
        CVarSetInteger("gRemote.Kelsto.Port", port);
        UIWidgets::RequestConfigurationSave();
    }
    UIWidgets::PopStyleInput();
}

// Greyed until the settings are complete, saying under it what it waits for.
void ConnectButton(Kelsto& client, const std::string& waitsFor) {
    // Read once before the button is drawn, so the action taken below matches the label that was
    // pressed.
    const bool enabled = client.IsEnabled();
    UIWidgets::ButtonOptions options;
    options.disabled = !waitsFor.empty();
    // This points into the caller's string, which must outlive the button call.
    options.disabledTooltip = waitsFor.c_str();
    options.padding = kButtonPadding;
    options.color = enabled ? ThemeColorId::Red : ThemeColorId::Green;
    // The result is kept instead of acted on at once, so that the explanation under the button is
    // still drawn in the same pass.
    const bool pressed = UIWidgets::Button(enabled ? "Disable" : "Enable", options);
    if (!waitsFor.empty()) {
        ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
        ImGui::TextWrapped("%s", waitsFor.c_str());
        ImGui::PopStyleColor();
    }
    if (!pressed) {
        return;
    }
    if (enabled) {
        // Off is stored by removing the key, not by writing 0. In both branches the setting is
        // changed and its saving requested before the client is told.
        CVarClear("gRemote.Kelsto.Enabled");
        UIWidgets::RequestConfigurationSave();
        client.Disable();
    } else {
        CVarSetInteger("gRemote.Kelsto.Enabled", 1);
        UIWidgets::RequestConfigurationSave();
        client.Enable();
    }
}

// Why the client is not in the room yet, when it knows: the host not found, the room
// server not answering, or the room's own words when it shut the client out. Empty
// otherwise.
std::string WhyNotInTheRoom(const Kelsto& client) {
    // The causes are tried from the outside in, and the first that applies is the one shown: a
    // host that can't be found hides an unanswered port, and that hides a refusal.
    const std::string unfound = client.GetUnfoundHost();
    if (!unfound.empty()) {
        return "The room server \"" + unfound + "\" was not found; trying again now and then.";
    }
    if (client.IsRoomUnanswered()) {
        // The host and port inputs are greyed while the client is enabled, so these settings still
        // name the server being tried.
        const std::string host = CVarGetString("gRemote.Kelsto.Host", Kelsto::kDefaultHost);
        const int32_t port = CVarGetInteger("gRemote.Kelsto.Port", Kelsto::kDefaultPort);
        return "The room server \"" + host + "\" does not answer on port " + std::to_string(port) +
               "; trying again now and then.";
    }
    const std::string refusal = client.GetRoomRefusal();
    if (!refusal.empty()) {
        return "The room server did not let you in: \"" + refusal + "\"; trying again now and then.";
    }
    return "";
}

void CurrentRoom(Kelsto& client) {
    // Everything after this block may take a connection for granted, because the waiting state
    // returns early.
    if (!client.IsConnected()) {
        ImGui::TextUnformatted("Connecting...");
        const std::string why = WhyNotInTheRoom(client);
        if (!why.empty()) {
            // The names come from the settings and the room: shown whole and wrapped to
            // the page.
            ImGui::PushStyleColor(ImGuiCol_Text, kNotFoundColor);
            ImGui::PushTextWrapPos(0.0f);
            // The text goes through "%s" because it can hold a host name or the server's own
            // words, in which a percent sign would otherwise be read as a format.
            ImGui::TextWrapped("%s", why.c_str());
            ImGui::PopTextWrapPos();
            ImGui::PopStyleColor();
        }
        return;
    }
    ImGui::SeparatorText("Current Room");
    ImGui::Text("%s Connected", KelstoIcons::kCheck);
    // Nothing is synced in the global room, so there is no team state to ask for there.
    if (!Kelsto_IsGlobalRoom()) {
        UIWidgets::ButtonOptions request;
        request.padding = kButtonPadding;
        request.tooltip = "Try this if you are missing items or flags that your team members have collected";
        if (UIWidgets::Button("Request Team State", request)) {
            // The client's game-thread state changes on the game thread.
            Game_PostToGameThread([&client] { client.AskForTeamState(); });
        }
    }
    // The cast gives null if the window doesn't exist or has another type, hence the test before
    // it is used below.
    const auto roomWindow = std::dynamic_pointer_cast<KelstoRoomWindow>(QuorvaneGui::kelstoRoomWindow);
    UIWidgets::WindowButton("Toggle Kelsto Room Window", "gOpenWindows.KelstoRoom", roomWindow);
    // While the separate window is hidden, its contents are drawn here in the page; once it is
    // open they are left out, so the room isn't listed twice.
    if (roomWindow != nullptr && !roomWindow->IsVisible()) {
        roomWindow->DrawElement();
    }
}

// A room-settings combo box over None, Team Only and All.
void ModeCombo(const char* label, const char* key, Kelsto& client) {
    // The fallback of 1, Team Only, has to agree with defaultIndex below, or an untouched setting
    // would have two different defaults.
    int32_t value = CVarGetInteger(key, 1);
    UIWidgets::ComboboxOptions options;
    options.defaultIndex = 1;
    options.color = UIWidgets::MenuThemeColor();
    if (UIWidgets::ComboboxMap(label, &value, options, kModeNames)) {
        // Stored and committed before the update is sent, so that the room is told after the new
        // mode is in place.
        CVarSetInteger(key, value);
        UIWidgets::CommitCVar(key);
        client.SendPacket_UpdateRoomState();
    }
}

void ClearAllTeamState(Kelsto& client) {
    // The set drops repeats: clients on teams "a", "a" and "b" lead to two clear calls, not three.
    std::set<std::string> teams;
    for (const auto& [id, state] : client.GetPublishedClients()) {
        teams.insert(state.teamId);
    }
    for (const std::string& team : teams) {
        client.ClearTeamState(team);
    }
    const KelstoLocalGame local = client.GetLocalGame();
    // This is a copy with just the four fields about the game replaced, so the rest of the room's
    // state survives. Nothing changes in the client until SetRoomState is called.
    KelstoRoomState room = client.GetRoomState();
    room.isRomHack = local.isRomHack;
    room.romhackName = local.gameName;
    room.isRando = local.isRando;
    room.seed = local.seed;
    client.SetRoomState(room);
    // The task holds the client by reference and may run after this function has returned, so the
    // client has to outlive it.
    Game_PostToGameThread([&client] {
        client.lastRomhackWarning.clear();
        client.lastRandoWarning.clear();
        client.lastTeamSaveWarning.clear();
    });
    // Comes after SetRoomState, so the room is told once the new game fields are in place.
    client.SendPacket_UpdateRoomState();
}

} // namespace

// Defined through the message function so that the two can't disagree about what counts as
// complete.
bool KelstoMenu_SettingsComplete(const std::string& host, int32_t port, const std::string& roomId,
                                 const std::string& name) {
    return KelstoMenu_EnableWaitsFor(host, port, roomId, name).empty();
}

// Collects what is missing in the order the page shows it and joins it into one sentence. An empty
// result means nothing is missing, and ConnectButton relies on that. With no host, port 80, no
// name and a room ID given, it returns "Enable waits for a Host, a Port from 1025 to 65534 and a
// Name."
std::string KelstoMenu_EnableWaitsFor(const std::string& host, int32_t port, const std::string& roomId,
                                      const std::string& name) {
    std::vector<std::string> missing;
    if (host.empty()) {
        missing.emplace_back("a Host");
    }
    if (port < kLowestPort || port > kHighestPort) {
        missing.push_back(fmt::format("a Port from {} to {}", kLowestPort, kHighestPort));
    }
    if (name.empty()) {
        missing.emplace_back("a Name");
    }
    if (roomId.empty()) {
        missing.emplace_back("a Room ID");
    }
    if (missing.empty()) {
        return "";
    }
    std::string words = "Enable waits for " + missing.front();
    for (size_t i = 1; i < missing.size(); i++) {
        // The last item is joined with "and", the earlier ones with a comma. With two items the
        // loop runs once and uses "and" straight away.
        words += (i + 1 == missing.size() ? " and " : ", ") + missing[i];
    }
    return words + ".";
}

// The name and room ID are emptied, so the connect button waits for them again afterwards. The
// nametag, notification and room settings are not touched.
void KelstoMenu_RestoreDefaults() {
    CVarSetString("gRemote.Kelsto.Host", Kelsto::kDefaultHost);
    CVarSetInteger("gRemote.Kelsto.Port", Kelsto::kDefaultPort);
    CVarSetString("gRemote.Kelsto.TeamId", "default");
    CVarSetString("gRemote.Kelsto.RoomId", "");
    CVarSetString("gRemote.Kelsto.Name", "");
    UIWidgets::RequestConfigurationSave();
}

// Leaves the player's name alone, so someone who hasn't entered one must still do so before
// enabling. Nothing connects here; that is left to the connect button.
void KelstoMenu_UseGlobalRoom() {
    CVarSetString("gRemote.Kelsto.Host", Kelsto::kDefaultHost);
    CVarSetInteger("gRemote.Kelsto.Port", Kelsto::kDefaultPort);
    CVarSetString("gRemote.Kelsto.TeamId", "default");
    CVarSetString("gRemote.Kelsto.RoomId", kPublicRoomId);
    UIWidgets::RequestConfigurationSave();
}

void KelstoMenu_DrawConnectionPanel() {
    Kelsto* client = Kelsto_GetInstance();
    if (client == nullptr) {
        return;
    }
    // Judged before the inputs are drawn, so an edit made in this pass reaches the button at the
    // next one.
    const std::string waitsFor = KelstoMenu_EnableWaitsFor(
        CVarGetString("gRemote.Kelsto.Host", Kelsto::kDefaultHost),
        CVarGetInteger("gRemote.Kelsto.Port", Kelsto::kDefaultPort), CVarGetString("gRemote.Kelsto.RoomId", ""),
        CVarGetString("gRemote.Kelsto.Name", ""));
    // One reading serves the greyed inputs, the masked room ID and the room section, so they agree
    // within a pass even if the button is pressed in between.
    const bool enabled = client->IsEnabled();

    ImGui::SeparatorText("Connection Settings");
    // Locks the connection settings while the client is running with them. EndDisabled must be
    // reached whatever the flag is, since ImGui expects the calls in pairs.
    ImGui::BeginDisabled(enabled);
    HostAndPort();
    ImGui::TextWrapped("%s", "Name");
    SettingInput("##Name", "gRemote.Kelsto.Name", "");
    ImGui::TextWrapped("%s", "Room ID");
    // The room ID acts as the password, so it is marked secret once the client is enabled, yet
    // stays readable while it is being typed.
    SettingInput("##RoomId", "gRemote.Kelsto.RoomId", "", enabled);
    ImGui::TextWrapped("%s", "Team ID (Items & Flags Shared)");
    SettingInput("##TeamId", "gRemote.Kelsto.TeamId", "default");
    UIWidgets::ButtonOptions half;
    // Each button gives up half of the gap: with 300 pixels and a spacing of 8, both are 146 wide
    // and fill the row exactly.
    half.size = ImVec2(ImGui::GetContentRegionAvail().x * 0.5f - ImGui::GetStyle().ItemSpacing.x * 0.5f, 0.0f);
    if (UIWidgets::Button("Restore Defaults", half)) {
        KelstoMenu_RestoreDefaults();
    }
    ImGui::SameLine();
    // Set after the first button has been drawn, so the shared options show this tooltip on the
    // second one alone.
    half.tooltip = "Always-online public room so you don't have to explore alone. You'll see other players' "
                   "characters, but nothing is synced - no items, flags, PvP, or teleporting.";
    if (UIWidgets::Button("Global Room", half)) {
        KelstoMenu_UseGlobalRoom();
    }
    ImGui::EndDisabled();
    UIWidgets::Spacer();

    ConnectButton(*client, waitsFor);

    UIWidgets::CheckboxOptions nametags;
    // Must match the fallback of 1 used below; otherwise an untouched setting would show a ticked
    // box with the distance slider hidden.
    nametags.defaultValue = true;
    nametags.color = UIWidgets::MenuThemeColor();
    nametags.tooltip = "Draw each other player's name above their character.";
    UIWidgets::CVarCheckbox("Show Player Nametags", "gRemote.Kelsto.Nametags", nametags);
    if (CVarGetInteger("gRemote.Kelsto.Nametags", 1) != 0) {
        UIWidgets::FloatSliderOptions scale;
        scale.min = 0.5f;
        scale.max = 6.0f;
        scale.step = 0.5f;
        scale.defaultValue = 1.0f;
        scale.format = "%.1fx";
        scale.color = UIWidgets::MenuThemeColor();
        scale.tooltip = "Multiplies how far away another player's nametag stays visible.";
        UIWidgets::CVarSliderFloat("Nametag Distance", "gRemote.Kelsto.NametagScale", scale);
    }
    // Copied for its default of on and its colour; just the tooltip is replaced.
    UIWidgets::CheckboxOptions notifications = nametags;
    notifications.tooltip = "Show a notification when a teammate collects a plinket, opens a level, or (in a "
                            "randomizer) obtains a shuffled check. Randomizer check notifications also require "
                            "\"Send Collection Notifications\" to be enabled in the Randomizer settings.";
    UIWidgets::CVarCheckbox("Show Teammate Notifications", "gRemote.Kelsto.Notifications", notifications);

    if (enabled) {
        CurrentRoom(*client);
    }
}

void KelstoMenu_DrawAdminPanel() {
    Kelsto* client = Kelsto_GetInstance();
    // The null test has to come first, as the later ones use the pointer. The panel is left out
    // entirely, not greyed, unless this client owns a private room it is connected to.
    if (client == nullptr || !client->IsEnabled() || !client->IsConnected() || Kelsto_IsGlobalRoom() ||
        client->clientId.load() != client->GetRoomState().ownerClientId) {
        return;
    }
    ImGui::SeparatorText("Room Settings (Admin Only)");
    UIWidgets::ButtonOptions clear;
    clear.padding = kButtonPadding;
    if (UIWidgets::Button("Clear All Team State", clear)) {
        ClearAllTeamState(*client);
    }
    UIWidgets::CheckboxOptions autoClear;
    autoClear.color = UIWidgets::MenuThemeColor();
    autoClear.tooltip = "A team save recorded under a different game is never applied to your file. By default "
                        "you're asked whether to clear the copy the server is holding; enable this to clear it "
                        "without asking. Only applies to you as the room owner, and never while a teammate is "
                        "playing from that save.";
    // A change here sends no room update, unlike the switches below: it concerns what the owner is
    // asked, not a rule for the other players.
    UIWidgets::CVarCheckbox("Clear Mismatched Team State Without Asking",
                            "gRemote.Kelsto.RoomSettings.AutoClearMismatchedState", autoClear);
    ModeCombo("Show Locations For:", "gRemote.Kelsto.RoomSettings.ShowLocationsMode", *client);
    ModeCombo("Allow Teleporting To:", "gRemote.Kelsto.RoomSettings.TeleportMode", *client);
    UIWidgets::CheckboxOptions sync;
    sync.color = UIWidgets::MenuThemeColor();
    sync.defaultValue = true;
    // The checkbox returns true when it was changed, so the update goes out on a click and not on
    // every draw.
    if (UIWidgets::CVarCheckbox("Sync Items & Flags", "gRemote.Kelsto.RoomSettings.SyncItemsAndFlags", sync)) {
        client->SendPacket_UpdateRoomState();
    }
    // The options are reused from the checkbox above, so its default of on has to be undone before
    // this one is drawn.
    sync.defaultValue = false;
    if (UIWidgets::CVarCheckbox("Share Consumables (Eggs/Feathers)", "gRemote.Kelsto.RoomSettings.ShareConsumables",
                                sync)) {
        client->SendPacket_UpdateRoomState();
    }
}

void KelstoMenu_DrawInstructions() {
    ImGui::SeparatorText("Usage Instructions");
    for (const char* line :
         { "1. All players involved should start at the file select screen",
           "2. Come up with a unique Room ID (this is basically your password) and enter it, along with your desired "
           "player name and team ID and click Enable",
           "3. For Rando: The host should configure the randomizer settings and generate a seed, then get in game to "
           "create a save file to share.",
           "4. All players should now load into their game. IMPORTANT! If using an existing save/seed ensure the "
           "player with the most progress loads the file first.",
           "5. After everyone has loaded in, verify on the network tab that it doesn't warn about anyone being on a "
           "wrong version or seed." }) {
        ImGui::TextWrapped("%s", line);
    }
    UIWidgets::Spacer();
    ImGui::TextWrapped("%s", "Note: Team ID is used to group players together in the same team, sharing items and "
                             "flags. Make sure all players who want to share progress use the same Team ID. All "
                             "players with the same Team ID should be using the same randomizer seed, while players "
                             "on different teams can use different seeds.");
}

void RegisterKelstoMenuWidgets() {
    QuorvaneGui::QuorvaneMenu* menu = QuorvaneGui::portMenu.get();
    // Without a menu there is nothing to attach to, and the panels are simply not registered.
    if (menu == nullptr) {
        return;
    }
    const auto add = [menu](uint8_t column, const char* name, void (*draw)()) {
        // Must name the same header and sidebar entry that QuorvaneMenu::AddMenuNetwork creates,
        // which has two columns.
        WidgetPath path { "Network", "Kelsto", column };
        WidgetInfo& info = menu->AddWidget(path, name, WidgetType::Custom);
        info.raceLockout = false;
        // The function pointer is captured by value because the menu calls this wrapper long after
        // registration has finished.
        info.SetCustomFunction([draw](WidgetInfo&) { draw(); });
    };
    add(0, "KelstoMainMenu", KelstoMenu_DrawConnectionPanel);
    // Added ahead of the instructions in the same column. It draws nothing for anyone but the
    // owner, so other players see the instructions alone there.
    add(1, "KelstoAdminMenu", KelstoMenu_DrawAdminPanel);
    add(1, "KelstoInstructionsMenu", KelstoMenu_DrawInstructions);
}
