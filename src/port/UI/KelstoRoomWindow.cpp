/*
 * Builds the co-op player list as a chain of three steps. Draw opens and styles the window, then
 * calls DrawElement, which takes copies of the clients, the room and the local game. DrawElement
 * groups the clients by team and passes them one at a time to DrawClient, which writes a single
 * row. The pointers in the team groups refer to the client copy, so that copy has to live until
 * the last row is drawn. Pushes on ImGui's style and ID stacks are matched by pops on each path,
 * the early return for offline players included.
 */
#include "KelstoRoomWindow.h"

#include "BoundedSettings.h"
#include "port/EngineVersion.h"
#include "port/GameStatus.h"
#include "port/Network/Kelsto.h"
#include "port/UI/OutsideNames.h"
#include "port/UI/UIWidgets.h"

#include "libquillon/bridge/consolevariablebridge.h"

#include "corran/window/gui/ImGuiCompat.h"

#include <imgui.h>

#include <map>
#include <vector>

namespace {

const ImVec4 kOwnerColor(1.0f, 1.0f, 0.0f, 1.0f);
const ImVec4 kSelfColor(0.8f, 1.0f, 0.8f, 1.0f);
const ImVec4 kOfflineColor(1.0f, 1.0f, 1.0f, 0.3f);
const ImVec4 kLocationColor(1.0f, 1.0f, 1.0f, 0.5f);
const ImVec4 kWarningColor(1.0f, 0.0f, 0.0f, 1.0f);
constexpr float kTeleportButtonSize = 20.0f;

// A peer's text, never read as a format.
void ColoredText(const ImVec4& color, const std::string& text) {
    ImGui::PushStyleColor(ImGuiCol_Text, color);
    ImGui::TextUnformatted(text.c_str(), text.c_str() + text.size());
    ImGui::PopStyleColor();
}

// The red warning icon with its lines as a tooltip while hovered.
void Warning(const std::vector<std::string>& lines) {
    // The icon joins the line of the item drawn last, so a row has to draw its name before it can
    // warn. IsItemHovered asks about the latest item, so nothing may be drawn between the icon and
    // that test.
    ImGui::SameLine();
    ColoredText(kWarningColor, KelstoIcons::kWarning);
    if (ImGui::IsItemHovered()) {
        ImGui::BeginTooltip();
        for (const std::string& line : lines) {
            ImGui::TextUnformatted(line.c_str(), line.c_str() + line.size());
        }
        ImGui::EndTooltip();
    }
}

void DrawClient(Kelsto& client, const KelstoClientState& state, const KelstoRoomState& room,
                const KelstoLocalGame& local, bool isMyTeam) {
    // The teleport button has the same label in each row. The client id on the ID stack keeps the
    // buttons apart, otherwise ImGui would take them for one widget.
    ImGui::PushID(static_cast<int>(state.clientId));
    if (state.clientId == room.ownerClientId) {
        ColoredText(kOwnerColor, KelstoIcons::kGavel);
        ImGui::SameLine();
    }
    if (state.self) {
        // The player's own row shows the name from the setting, not the one in the published
        // state.
        ColoredText(kSelfColor, CVarGetString("gRemote.Kelsto.Name", ""));
    } else if (!state.online) {
        ColoredText(kOfflineColor, QuorvaneGui::ShownName(state.name) + " - offline");
        // An offline row ends here without location, teleport button or warnings, so it needs its
        // own PopID.
        ImGui::PopID();
        return;
    } else {
        const std::string name = QuorvaneGui::ShownName(state.name);
        ImGui::TextUnformatted(name.c_str(), name.c_str() + name.size());
    }
    // Mode 2 shows everyone's location, mode 1 only that of team members, and other values show
    // none. With mode 1 and a player of another team this gives false || (true && false), so
    // nothing is shown.
    const bool showLocation = room.showLocationsMode == 2 || (room.showLocationsMode == 1 && isMyTeam);
    const bool inPlay = state.self ? local.inPlay : state.isSaveLoaded;
    if (showLocation && inPlay) {
        const char* place = GameStatus_GetLevelNameForRoom(state.self ? local.map : state.map);
        ImGui::SameLine();
        // A map without a name leaves just "- ". The null test is needed because appending a null
        // pointer to a std::string is undefined.
        ColoredText(kLocationColor, std::string("- ") + (place != nullptr ? place : ""));
    }
    if (client.CanTeleportTo(state.clientId)) {
        ImGui::SameLine();
        ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(0.0f, 0.0f));
        if (ImGui::Button(KelstoIcons::kLocationArrow, ImVec2(kTeleportButtonSize, kTeleportButtonSize))) {
            client.SendPacket_RequestTeleport(state.clientId);
        }
        ImGui::PopStyleVar();
    }
    const std::vector<std::string> version = KelstoRoom_VersionWarning(state.clientVersion);
    if (!version.empty()) {
        Warning(version);
    }
    // Seeds are compared only while both sides have a game running, since otherwise one of them
    // has no seed in use.
    if (state.isSaveLoaded && local.inPlay && state.online && !state.self && state.seed != local.seed) {
        Warning({ "Seed mismatch! Continuing will break things!", "Yours: " + std::to_string(local.seed),
                  "Theirs: " + std::to_string(state.seed) });
    }
    ImGui::PopID();
}

} // namespace

// The strings must match exactly. An empty result means no warning, which is what DrawClient tests
// for.
std::vector<std::string> KelstoRoom_VersionWarning(const std::string& theirs) {
    const std::string own = EngineVersion_Commit();
    if (theirs == own) {
        return {};
    }
    return { "Incompatible version! Will not work together!", "Yours: " + own, "Theirs: " + theirs };
}

void KelstoRoomWindow::Draw() {
    Kelsto* client = Kelsto_GetInstance();
    if (!mIsVisible || client == nullptr || !client->IsConnected()) {
        return;
    }
    const float opacity = QuorvaneGui::BoundedCVarFloat("gSettings.Notifications.BgOpacity", 0.5f, 0.0f, 1.0f);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(0.0f, 0.0f, 0.0f, opacity));
    ImGui::PushStyleColor(ImGuiCol_Border, ImVec4(0.0f, 0.0f, 0.0f, 0.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 4.0f);
    constexpr ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                       ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse |
                                       ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoFocusOnAppearing |
                                       ImGuiWindowFlags_NoNav;
    // ImGui requires End even when Begin returns false, so only the content depends on the result.
    if (ImGui::Begin("Kelsto Room", nullptr, flags)) {
        DrawElement();
    }
    ImGui::End();
    ImGui::PopStyleVar();
    ImGui::PopStyleColor(2);
}

// Can be called without going through Draw, so it fetches the client and tests it for null again.
void KelstoRoomWindow::DrawElement() {
    Kelsto* client = Kelsto_GetInstance();
    if (client == nullptr) {
        return;
    }
    const std::map<uint32_t, KelstoClientState> clients = client->GetPublishedClients();
    if (Kelsto_IsGlobalRoom()) {
        int online = 0;
        for (const auto& [id, state] : clients) {
            online += state.online ? 1 : 0;
        }
        ImGui::Text("Players Online: %d", online);
        return;
    }
    // The map orders the teams by id, and within a team the rows keep the ascending key order of
    // clients.
    std::map<std::string, std::vector<const KelstoClientState*>> teams;
    for (const auto& [id, state] : clients) {
        teams[state.teamId].push_back(&state);
    }
    const KelstoRoomState room = client->GetRoomState();
    const KelstoLocalGame local = client->GetLocalGame();
    const std::string myTeam = CVarGetString("gRemote.Kelsto.TeamId", "default");
    for (const auto& [team, members] : teams) {
        // A single team gets no heading.
        if (teams.size() > 1) {
            ImGui::SeparatorText(QuorvaneGui::ShownName(team).c_str());
        }
        for (const KelstoClientState* state : members) {
            DrawClient(*client, *state, room, local, team == myTeam);
        }
    }
}
