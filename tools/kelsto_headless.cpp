// kelsto-headless --port N [--host H] [--room R] [--name NAME] [--team T] [--home DIR] [--slot S]
//
// The co-op client without the game: it connects to the room server at H (127.0.0.1
// by default) and port N and plays the game thread itself over a world that stands
// still, turning a frame every 16 ms: the posted game-thread tasks run, then the frame
// event, which dispatches the received packets. Its log (debug level and up, message
// text alone) and every co-op notification ("[Toast] " then prefix and message) go to
// standard output, one line each. Whenever the room's clients or settings change it
// prints them: one "[Client] id=I name=NAME team=T online=0|1 player=P self=0|1" line
// per client, ordered by id, then "[Clients] end"; and "[Room] owner=I pvp=N
// showLocations=N teleport=N sync=N share=N". Whenever the other players' puppets in the
// world or their places change it prints one "[Puppet] id=I at (X, Y, Z)" line per
// puppet, ordered by id, then "[Puppets] end". Whenever a progress flag becomes set or
// a puzzle piece collected, by a command or a teammate, it prints "[Flag] N" or
// "[Piece] N" once. It runs in DIR (by default a fresh temporary folder), whose "saves/"
// holds its files; with --slot S (0 to 2) the file of game-select slot S is in play
// from the start. Commands on standard input, one a line:
//   send JSON        hands the packet to the client's send path
//   move X Y Z       puts the local player there (its next frames tell the others)
//   set KEY NUMBER   sets an integer setting (a room setting, for instance)
//   send-room-state  publishes this client's room settings (the owner's reach the room)
//   flag N           sets progress flag N as the game does (its flag event tells the team)
//   collect KIND ID  picks up a collectible as the game does (a piece, kind 0, is marked
//                    collected; the collection event tells the team)
//   save             saves the game into the slot in play as the game does (the slot
//                    file is written and the team told)
//   print-save       prints "[Save] " and the synced save sections in hexadecimal,
//                    one "key=hex" each, in a fixed order
//   pause            stops turning frames (received packets wait); resume turns them again
//   quit             disables the client and exits (so does the end of input)
// Exits 0 after quit, 2 on bad arguments.
#include "core2/actor/abilityprogress.h"
#include "core2/gc/fileselect.h"
#include "core2/hud/plinketscore.h"
#include "core2/state/savedata.h"
#include "core2/state/flags_bitfield.h"
#include "core2/zv/physics.h"
#include "port/Enhancements/GameServices.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Game.h"
#include "port/Network/Kelsto.h"
#include "port/Network/Kelsto/DummyPlayer.h"
#include "port/Rando/RandoState.h"
#include "port/Save/SaveManager.h"
#include "port/UI/Notification.h"
#include "support/ContextFixture.h"

#include <poll.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <bitset>
#include <map>
#include <string>

namespace {

constexpr int kFrameMs = 16;
constexpr size_t kMaxCommandBytes = 1u << 20;

struct Options {
    std::string host = "127.0.0.1";
    long port = -1;
    std::string room;
    std::string name;
    std::string team = "default";
    long slot = -1;
    std::string home;
};

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        const std::string value = argv[i + 1];
        if (flag == "--host") {
            options.host = value;
        } else if (flag == "--port") {
            char* end = nullptr;
            options.port = std::strtol(value.c_str(), &end, 10);
            if (*end != '\0') {
                return false;
            }
        } else if (flag == "--room") {
            options.room = value;
        } else if (flag == "--name") {
            options.name = value;
        } else if (flag == "--team") {
            options.team = value;
        } else if (flag == "--home") {
            options.home = value;
        } else if (flag == "--slot") {
            char* end = nullptr;
            options.slot = std::strtol(value.c_str(), &end, 10);
            if (*end != '\0' || options.slot < 0 || options.slot > 2) {
                return false;
            }
        } else {
            return false;
        }
    }
    return argc % 2 == 1 && options.port > 0 && options.port <= 0xFFFF;
}

// The game thread's turn: posted tasks, then the frame event.
void TurnFrame() {
    Game_DrainGameThreadTasks();
    GameFrameUpdateArgs args = {};
    EventSystemCallEvent(PortEventIds::GameFrameUpdate, &args, __FILE__, __LINE__, "kelsto_headless");
}

// The room's clients and settings, printed when they differ from what was printed last.
void PrintRoomChanges(std::string& lastClients, std::string& lastRoom) {
    const Kelsto* client = Kelsto_GetInstance();
    std::string clients;
    for (const auto& [id, state] : client->GetPublishedClients()) {
        clients += "[Client] id=" + std::to_string(id) + " name=" + state.name + " team=" + state.teamId +
                   " online=" + std::to_string(state.online) + " player=" + std::to_string(state.playerNumber) +
                   " self=" + std::to_string(state.self) + "\n";
    }
    clients += "[Clients] end\n";
    if (clients != lastClients) {
        std::fputs(clients.c_str(), stdout);
        lastClients = clients;
    }
    const KelstoRoomState room = client->GetRoomState();
    const std::string settings = "[Room] owner=" + std::to_string(room.ownerClientId) +
                                 " pvp=" + std::to_string(room.pvpMode) +
                                 " showLocations=" + std::to_string(room.showLocationsMode) +
                                 " teleport=" + std::to_string(room.teleportMode) +
                                 " sync=" + std::to_string(room.syncItemsAndFlags) +
                                 " share=" + std::to_string(room.shareConsumables) + "\n";
    if (settings != lastRoom) {
        std::fputs(settings.c_str(), stdout);
        lastRoom = settings;
    }
}

// The puppets in the world, printed when they differ from what was printed last.
void PrintPuppetChanges(std::string& lastPuppets) {
    const Kelsto* client = Kelsto_GetInstance();
    std::map<uint32_t, const DummyPlayer*> placed(client->activePuppets.begin(), client->activePuppets.end());
    std::string puppets;
    char line[160];
    for (const auto& [id, puppet] : placed) {
        std::snprintf(line, sizeof(line), "[Puppet] id=%u at (%.1f, %.1f, %.1f)\n", id, puppet->position.x,
                      puppet->position.y, puppet->position.z);
        puppets += line;
    }
    puppets += "[Puppets] end\n";
    if (puppets != lastPuppets) {
        std::fputs(puppets.c_str(), stdout);
        lastPuppets = puppets;
    }
}

constexpr int32_t kPieces = 100;

// Progress flags that became set and pieces that became collected since the last print.
void PrintProgressChanges(std::bitset<PROGRESS_FLAG_COUNT>& flags, std::bitset<kPieces + 1>& pieces) {
    for (int32_t n = 0; n < PROGRESS_FLAG_COUNT; n++) {
        if (!flags[n] && flags_progress_get(n)) {
            flags[n] = true;
            std::printf("[Flag] %d\n", n);
        }
    }
    for (int32_t n = 1; n <= kPieces; n++) {
        if (!pieces[n] && puzzlepiece_is_collected(n)) {
            pieces[n] = true;
            std::printf("[Piece] %d\n", n);
        }
    }
}

void PrintNewToasts(size_t& printed) {
    const std::vector<Notification::Options> toasts = Notification::GetQueued();
    for (; printed < toasts.size(); printed++) {
        std::printf("[Toast] %s%s%s\n", toasts[printed].prefix.c_str(), toasts[printed].prefix.empty() ? "" : " ",
                    toasts[printed].message.c_str());
    }
    std::fflush(stdout);
}

// The slot in play, -1 when none.
int32_t sSlot = -1;

std::string Hex(void (*section)(int32_t*, uint8_t**)) {
    int32_t size = 0;
    uint8_t* data = nullptr;
    section(&size, &data);
    std::string text;
    char byte[3];
    for (int32_t i = 0; data != nullptr && i < size; i++) {
        std::snprintf(byte, sizeof(byte), "%02x", data[i]);
        text += byte;
    }
    return text;
}

void PrintSave() {
    std::printf("[Save] fileProgressFlags=%s plinkets=%s volatileFlags=%s abilities=%s\n",
                Hex(flags_progress_save_section).c_str(), Hex(puzzlepiece_save_section).c_str(),
                Hex(flags_global_save_section).c_str(), Hex(ability_save_section_get).c_str());
}

void SaveGame() {
    if (sSlot < 0) {
        SPDLOG_ERROR("kelsto-headless: save needs a slot in play (--slot)");
        return;
    }
    static SaveBuffer record;
    savedata_pack(&record);
    SaveFileSaveEvent event = { false, &record, sSlot, 0 };
    EventSystemCallEvent(PortEventIds::OnSaveFileSave, &event, __FILE__, __LINE__, "kelsto_headless");
}

// Runs one command line; false when the client is to stop.
bool RunCommand(const std::string& line, bool& paused) {
    if (line == "save") {
        SaveGame();
        return true;
    }
    if (line == "print-save") {
        PrintSave();
        return true;
    }
    if (line == "quit") {
        return false;
    }
    if (line == "pause" || line == "resume") {
        paused = line == "pause";
        return true;
    }
    if (line == "send-room-state") {
        Kelsto_GetInstance()->SendPacket_UpdateRoomState();
        return true;
    }
    if (line.rfind("set ", 0) == 0) {
        const size_t space = line.find(' ', 4);
        char* end = nullptr;
        const long value = space == std::string::npos ? 0 : std::strtol(line.c_str() + space + 1, &end, 10);
        if (space == std::string::npos || end == nullptr || *end != '\0' || value < INT32_MIN || value > INT32_MAX) {
            SPDLOG_ERROR("kelsto-headless: set needs a key and a number");
        } else {
            CVarSetInteger(line.substr(4, space - 4).c_str(), static_cast<int32_t>(value));
        }
        return true;
    }
    if (line.rfind("flag ", 0) == 0) {
        char* end = nullptr;
        const long flag = std::strtol(line.c_str() + 5, &end, 10);
        if (*end != '\0' || flag < 0 || flag >= PROGRESS_FLAG_COUNT) {
            SPDLOG_ERROR("kelsto-headless: flag needs a progress flag from 0 to {}", PROGRESS_FLAG_COUNT - 1);
        } else {
            GameServices_Get()->flagSet(GAME_FLAG_PROGRESS, static_cast<int32_t>(flag), 1);
        }
        return true;
    }
    if (line.rfind("collect ", 0) == 0) {
        CollectibleCollectedArgs args = {};
        if (std::sscanf(line.c_str() + 8, "%d %d", &args.kind, &args.id) != 2) {
            SPDLOG_ERROR("kelsto-headless: collect needs a kind and an id");
        } else {
            // The game marks a piece collected before it tells of it.
            if (args.kind == 0 && args.id >= 1 && args.id <= kPieces) {
                puzzlepiece_set(args.id, 1);
            }
            EventSystemCallEvent(PortEventIds::OnCollectibleCollected, &args, __FILE__, __LINE__, "kelsto_headless");
        }
        return true;
    }
    if (line.rfind("move ", 0) == 0) {
        Vec3f at {};
        if (std::sscanf(line.c_str() + 5, "%f %f %f", &at.x, &at.y, &at.z) != 3 || !std::isfinite(at.x) ||
            !std::isfinite(at.y) || !std::isfinite(at.z)) {
            SPDLOG_ERROR("kelsto-headless: move needs three numbers");
        } else {
            player_pos_set(&at);
        }
        return true;
    }
    if (line.rfind("send ", 0) == 0) {
        try {
            Kelsto_GetInstance()->SendJsonToRemote(nlohmann::json::parse(line.substr(5)));
        } catch (const std::exception& e) {
            SPDLOG_ERROR("kelsto-headless: not a packet: {}", e.what());
        }
        return true;
    }
    SPDLOG_ERROR("kelsto-headless: unknown command: {}", line);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: kelsto-headless --port N [--host H] [--room R] [--name NAME] [--team T] [--home DIR] [--slot S]\n");
        return 2;
    }
    auto logger = spdlog::stdout_logger_mt("kelsto-headless");
    logger->set_pattern("%v");
    logger->set_level(spdlog::level::debug);
    logger->flush_on(spdlog::level::trace);
    spdlog::set_default_logger(logger);

    qztest::ContextScope context;
    std::error_code homeError;
    if (!options.home.empty() && (std::filesystem::current_path(options.home, homeError), homeError)) {
        std::fprintf(stderr, "kelsto-headless: cannot work in %s: %s\n", options.home.c_str(),
                     homeError.message().c_str());
        return 2;
    }
    context.Get()->InitEventSystem();
    PortEnhancements_RegisterEventNames();
    CVarSetString("gRemote.Kelsto.Host", options.host.c_str());
    CVarSetInteger("gRemote.Kelsto.Port", static_cast<int32_t>(options.port));
    CVarSetString("gRemote.Kelsto.RoomId", options.room.c_str());
    CVarSetString("gRemote.Kelsto.Name", options.name.c_str());
    CVarSetString("gRemote.Kelsto.TeamId", options.team.c_str());

    SaveManager_Init();
    savedata_layout_init();
    if (options.slot >= 0) {
        sSlot = static_cast<int32_t>(options.slot);
        Rando_SetCurrentSlot(static_cast<int16_t>(fileselect_slot_record_index(sSlot)));
    }
    Kelsto_Create();
    Kelsto_GetInstance()->Enable();

    bool paused = false;
    bool running = true;
    size_t toastsPrinted = 0;
    std::string clientsPrinted;
    std::string roomPrinted;
    std::string puppetsPrinted;
    std::bitset<PROGRESS_FLAG_COUNT> flagsPrinted;
    std::bitset<kPieces + 1> piecesPrinted;
    std::string input;
    while (running) {
        pollfd in { STDIN_FILENO, POLLIN, 0 };
        if (::poll(&in, 1, kFrameMs) > 0) {
            char block[4096];
            const ssize_t count = ::read(STDIN_FILENO, block, sizeof(block));
            if (count <= 0) {
                running = false;
            } else {
                input.append(block, static_cast<size_t>(count));
            }
        }
        for (size_t end; running && (end = input.find('\n')) != std::string::npos;) {
            running = RunCommand(input.substr(0, end), paused);
            input.erase(0, end + 1);
        }
        if (input.size() > kMaxCommandBytes) {
            SPDLOG_ERROR("kelsto-headless: command line longer than {} bytes dropped", kMaxCommandBytes);
            input.clear();
        }
        if (!paused) {
            TurnFrame();
        }
        PrintNewToasts(toastsPrinted);
        PrintRoomChanges(clientsPrinted, roomPrinted);
        PrintPuppetChanges(puppetsPrinted);
        PrintProgressChanges(flagsPrinted, piecesPrinted);
    }
    Kelsto_GetInstance()->Disable();
    Game_DrainGameThreadTasks();
    PrintNewToasts(toastsPrinted);
    return 0;
}
