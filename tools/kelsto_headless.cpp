// kelsto-headless --port N [--host H] [--room R] [--name NAME] [--team T] [--home DIR] [--slot S]
//                 [--frame-ms MS] [--packet-lines 0|1]
//
// The co-op client without the game: it connects to the room server at H (127.0.0.1
// by default) and port N and plays the game thread itself over a world that stands
// still, turning a frame every 16 ms (or every MS): the posted game-thread tasks run, then the frame
// event, which dispatches the received packets. Its log (debug level and up, message
// text alone) and every co-op notification ("[Toast] " then prefix and message) go to
// standard output, one line each. Whenever the room's clients or settings change it
// prints them: one "[Client] id=I name=NAME team=T online=0|1 player=P self=0|1" line
// per client, ordered by id, then "[Clients] end"; and "[Room] owner=I pvp=N
// showLocations=N teleport=N sync=N share=N". Whenever the other players' puppets in the
// world or their places change it prints one "[Puppet] id=I at (X, Y, Z)" line per
// puppet, ordered by id, then "[Puppets] end", and whenever the colours a teammate's
// puppet wears change, one "[Colors] id=I" line with the six parts' "on:r,g,b" (on is
// 0 or 1). Whenever a progress flag becomes set or
// a puzzle piece collected, by a command or a teammate, it prints "[Flag] N" or
// "[Piece] N" once. It runs in DIR (by default a fresh temporary folder), whose "saves/"
// holds its files; with --slot S (0 to 2) the file of game-select slot S is in play
// from the start. Commands on standard input, one a line:
//   send JSON        hands the packet to the client's send path
//   move X Y Z       puts the local player there (its next frames tell the others)
//   set KEY NUMBER   sets an integer setting (a room setting, for instance)
//   color KEY R G B  sets the colour setting KEY (a part of the player colours, such as
//                    gCosmetics.Tolvar.Fur) to R G B and turns it on, as the cosmetics
//                    editor's picker does
//   send-room-state  publishes this client's room settings (the owner's reach the room)
//   flag N           sets progress flag N as the game does (its flag event tells the team)
//   collect KIND ID  picks up a collectible as the game does (a piece, kind 0, is marked
//                    collected; the collection event tells the team)
//   save             saves the game into the slot in play as the game does (the slot
//                    file is written and the team told)
//   print-save       prints "[Save] " and the synced save sections in hexadecimal,
//                    one "key=hex" each, in a fixed order
//   disable          switches co-op off, as the Network page's Disable does
//   enable           switches co-op on again, as its Enable does (to the room set last)
//   room NAME        sets the room to join, as the page's room field does: only while
//                    co-op is off, as the field is
//   pause            stops turning frames (received packets wait); resume turns them again
//   stream SECONDS   sends the room a player update 30 times a second for that long, each
//                    with the next of this client's sequence numbers ("seq", from 1) and
//                    its send time ("sentNs", the steady clock, which the clients of one
//                    machine share)
//   report           prints what streaming sent and received: "[Load] sent=N bytes=B
//                    seconds=S", then per sender "[Load] from=I received=N order=ok|broken
//                    duplicates=D" and "[Load] latency samples=N p50=US p99=US max=US
//                    receiptP50=US receiptP99=US bytes=B seconds=S" (microseconds from
//                    the sender's send to the frame that dispatched the update here, and
//                    to the receive thread taking it; bytes of the updates received)
//   quit             disables the client and exits (so does the end of input)
// Streamed updates leave no line of their own in the output; with --packet-lines 0 no
// packet queued, sent or received does. Exits 0 after quit, 2 on bad arguments.
#include "core2/actor/abilityprogress.h"
#include "core2/gc/fileselect.h"
#include "core2/hud/plinketscore.h"
#include "core2/map/gsworld.h"
#include "core2/state/savedata.h"
#include "core2/state/flags_bitfield.h"
#include "core2/zv/physics.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Enhancements/GameServices.h"
#include "port/Game.h"
#include "port/Network/Kelsto.h"
#include "port/Network/Kelsto/DummyPlayer.h"
#include "port/Network/Kelsto/KelstoColors.h"
#include "port/Rando/RandoState.h"
#include "port/Save/SaveManager.h"
#include "port/UI/Notification.h"
#include "support/ContextFixture.h"
#include "support/PlayerUpdatePacket.h"

#include <poll.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <algorithm>
#include <bitset>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Print the client's lines of each packet queued, sent and received.
bool sPacketLines = true;

int64_t SteadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The streamed updates: what this client sends, and what it receives of each sender,
// noted by the receive thread as each update is received and by the game thread after
// the frame that dispatches it: an update received before the frame began waited in
// the queue that the frame handed on (the log line comes right before the queue, so
// the rare update caught between the two counts one frame early).
class LoadProbe {
  public:
    static constexpr int kPerSecond = 30;

    void Start(double seconds) {
        mStreamUntilNs = SteadyNs() + static_cast<int64_t>(seconds * 1e9);
        mNextSendNs = SteadyNs();
        mStartNs = mNextSendNs;
    }

    // Game thread, every frame.
    void SendDue() {
        const int64_t now = SteadyNs();
        if (now >= mStreamUntilNs || now < mNextSendNs) {
            return;
        }
        mNextSendNs += 1'000'000'000 / kPerSecond;
        nlohmann::json update = qztest::PlayerUpdatePacket(map_current_id(), 0.0, mSent + 1);
        update["sentNs"] = SteadyNs();
        mSentBytes += update.dump().size() + 1;
        mSent++;
        Kelsto_GetInstance()->SendJsonToRemote(std::move(update));
        mLastSendNs = now;
    }

    // Receive thread: an update was received.
    void OnReceived(const nlohmann::json& update) {
        if (!update.is_object()) {
            return;
        }
        const uint32_t from = update.value("clientId", 0u);
        const uint64_t seq = update.value("seq", uint64_t { 0 });
        std::lock_guard<std::mutex> lock(mMutex);
        Sender& sender = mSenders[from];
        if (seq <= sender.lastSeq) {
            sender.duplicates += seq == sender.lastSeq ? 1 : 0;
            sender.inOrder = false;
        } else if (seq != sender.lastSeq + 1) {
            sender.inOrder = false;
        }
        sender.lastSeq = std::max(sender.lastSeq, seq);
        sender.received++;
        const int64_t sentNs = update.value("sentNs", int64_t { 0 });
        const int64_t now = SteadyNs();
        mWaiting.push_back({ sentNs, now });
        mReceiptUs.push_back((now - sentNs) / 1000);
        mReceivedBytes += update.dump().size() + 1;
        mFirstReceiveNs = mFirstReceiveNs == 0 ? SteadyNs() : mFirstReceiveNs;
        mLastReceiveNs = SteadyNs();
    }

    // Game thread, after a frame that began at frameStartNs.
    void OnFrameDispatched(int64_t frameStartNs) {
        const int64_t now = SteadyNs();
        std::lock_guard<std::mutex> lock(mMutex);
        size_t done = 0;
        while (done < mWaiting.size() && mWaiting[done].receivedNs < frameStartNs) {
            mLatenciesUs.push_back((now - mWaiting[done].sentNs) / 1000);
            done++;
        }
        mWaiting.erase(mWaiting.begin(), mWaiting.begin() + static_cast<std::ptrdiff_t>(done));
    }

    void Report() {
        std::lock_guard<std::mutex> lock(mMutex);
        std::printf("[Load] sent=%llu bytes=%llu seconds=%.3f\n", static_cast<unsigned long long>(mSent),
                    static_cast<unsigned long long>(mSentBytes), (mLastSendNs - mStartNs) / 1e9);
        for (const auto& [from, sender] : mSenders) {
            std::printf("[Load] from=%u received=%llu order=%s duplicates=%llu\n", from,
                        static_cast<unsigned long long>(sender.received), sender.inOrder ? "ok" : "broken",
                        static_cast<unsigned long long>(sender.duplicates));
        }
        const auto at = [](std::vector<int64_t> values, double share) {
            std::sort(values.begin(), values.end());
            return values.empty() ? 0 : values[std::min(values.size() - 1, static_cast<size_t>(share * values.size()))];
        };
        std::printf("[Load] latency samples=%zu p50=%lld p99=%lld max=%lld receiptP50=%lld receiptP99=%lld bytes=%llu "
                    "seconds=%.3f\n",
                    mLatenciesUs.size(), static_cast<long long>(at(mLatenciesUs, 0.50)),
                    static_cast<long long>(at(mLatenciesUs, 0.99)), static_cast<long long>(at(mLatenciesUs, 1.0)),
                    static_cast<long long>(at(mReceiptUs, 0.50)), static_cast<long long>(at(mReceiptUs, 0.99)),
                    static_cast<unsigned long long>(mReceivedBytes), (mLastReceiveNs - mFirstReceiveNs) / 1e9);
        std::fflush(stdout);
    }

  private:
    struct Sender {
        uint64_t lastSeq = 0;
        uint64_t received = 0;
        uint64_t duplicates = 0;
        bool inOrder = true;
    };
    struct Arrival {
        int64_t sentNs;
        int64_t receivedNs;
    };

    int64_t mStreamUntilNs = 0;
    int64_t mNextSendNs = 0;
    int64_t mStartNs = 0;
    int64_t mLastSendNs = 0;
    uint64_t mSent = 0;
    uint64_t mSentBytes = 0;
    std::mutex mMutex;
    std::map<uint32_t, Sender> mSenders;
    // Received, in order, not yet dispatched.
    std::vector<Arrival> mWaiting;
    std::vector<int64_t> mLatenciesUs;
    // Microseconds from the send to the receive thread taking the update.
    std::vector<int64_t> mReceiptUs;
    uint64_t mReceivedBytes = 0;
    int64_t mFirstReceiveNs = 0;
    int64_t mLastReceiveNs = 0;
};

LoadProbe sLoad;

// The log to standard output, one message a line, but for the lines of streamed
// updates, which go to the probe instead.
class OutputSink : public spdlog::sinks::base_sink<std::mutex> {
  protected:
    void sink_it_(const spdlog::details::log_msg& message) override {
        const std::string_view text(message.payload.data(), message.payload.size());
        const bool packetLine = text.rfind("[Kelsto] Queuing payload", 0) == 0 ||
                                text.rfind("[Kelsto] Sending payload", 0) == 0 ||
                                text.rfind("[Kelsto] Received payload", 0) == 0;
        if (packetLine && !sPacketLines && text.find("\"seq\":") == std::string_view::npos) {
            return;
        }
        if (text.find("\"seq\":") != std::string_view::npos) {
            constexpr std::string_view kReceived = "[Kelsto] Received payload:\n";
            if (text.substr(0, kReceived.size()) == kReceived) {
                sLoad.OnReceived(nlohmann::json::parse(text.substr(kReceived.size()), nullptr, false));
            }
            return;
        }
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    void flush_() override { std::fflush(stdout); }
};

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
    long frameMs = kFrameMs;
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
        } else if (flag == "--frame-ms" || flag == "--packet-lines") {
            char* end = nullptr;
            const long number = std::strtol(value.c_str(), &end, 10);
            if (*end != '\0' || number < 0 || number > 1000) {
                return false;
            }
            if (flag == "--frame-ms") {
                options.frameMs = number;
            } else {
                sPacketLines = number != 0;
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
    const std::string settings =
        "[Room] owner=" + std::to_string(room.ownerClientId) + " pvp=" + std::to_string(room.pvpMode) +
        " showLocations=" + std::to_string(room.showLocationsMode) + " teleport=" + std::to_string(room.teleportMode) +
        " sync=" + std::to_string(room.syncItemsAndFlags) + " share=" + std::to_string(room.shareConsumables) + "\n";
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

// The colours each teammate's puppet wears, printed when they differ from what was
// printed last.
void PrintColorChanges(std::map<uint32_t, std::string>& lastColors) {
    const Kelsto* client = Kelsto_GetInstance();
    for (const auto& [id, state] : client->GetPublishedClients()) {
        if (state.self) {
            continue;
        }
        const PlayerColorBlock worn = Kelsto_ColorBlock(state.colors);
        std::string line = "[Colors] id=" + std::to_string(id);
        for (const auto& part : worn.parts) {
            line += " " + std::to_string(part[0]) + ":" + std::to_string(part[1]) + "," + std::to_string(part[2]) +
                    "," + std::to_string(part[3]);
        }
        if (line != lastColors[id]) {
            std::printf("%s\n", line.c_str());
            lastColors[id] = line;
        }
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

// The toasts queued since the one of id lastPrinted (the queue keeps only the newest few).
void PrintNewToasts(int32_t& lastPrinted) {
    for (const Notification::Options& toast : Notification::GetQueued()) {
        if (toast.id > lastPrinted) {
            std::printf("[Toast] %s%s%s\n", toast.prefix.c_str(), toast.prefix.empty() ? "" : " ",
                        toast.message.c_str());
            lastPrinted = toast.id;
        }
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
    if (line == "disable") {
        CVarClear("gRemote.Kelsto.Enabled");
        Kelsto_GetInstance()->Disable();
        return true;
    }
    if (line == "enable") {
        CVarSetInteger("gRemote.Kelsto.Enabled", 1);
        Kelsto_GetInstance()->Enable();
        return true;
    }
    if (line.rfind("room", 0) == 0 && (line.size() == 4 || line[4] == ' ')) {
        const std::string room = line.size() > 5 ? line.substr(5) : "";
        if (room.empty()) {
            SPDLOG_ERROR("kelsto-headless: room needs a name");
        } else if (Kelsto_GetInstance()->IsEnabled()) {
            SPDLOG_ERROR("kelsto-headless: the room changes only while co-op is off (disable first)");
        } else {
            CVarSetString("gRemote.Kelsto.RoomId", room.c_str());
        }
        return true;
    }
    if (line == "pause" || line == "resume") {
        paused = line == "pause";
        return true;
    }
    if (line.rfind("stream ", 0) == 0) {
        char* end = nullptr;
        const double seconds = std::strtod(line.c_str() + 7, &end);
        if (*end != '\0' || !(seconds > 0.0 && seconds <= 3600.0)) {
            SPDLOG_ERROR("kelsto-headless: stream needs seconds from 0 to 3600");
        } else {
            sLoad.Start(seconds);
        }
        return true;
    }
    if (line == "report") {
        sLoad.Report();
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
    if (line.rfind("color ", 0) == 0) {
        char key[128];
        int r = -1;
        int g = -1;
        int b = -1;
        char rest = 0;
        const bool read = std::sscanf(line.c_str() + 6, "%127s %d %d %d %c", key, &r, &g, &b, &rest) == 4;
        if (!read || r < 0 || r > 255 || g < 0 || g > 255 || b < 0 || b > 255) {
            SPDLOG_ERROR("kelsto-headless: color needs a key and three numbers from 0 to 255");
        } else {
            const ColorRGBA colour = { static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), 255 };
            CVarSetColor((std::string(key) + ".Value").c_str(), colour);
            CVarSetInteger((std::string(key) + ".Enabled").c_str(), 1);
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
    constexpr const char* kUsage = "usage: kelsto-headless --port N [--host H] [--room R] [--name NAME] [--team T] "
                                   "[--home DIR] [--slot S] [--frame-ms MS] [--packet-lines 0|1]\n";
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    auto logger = std::make_shared<spdlog::logger>("kelsto-headless", std::make_shared<OutputSink>());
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
    CVarSetInteger("gRemote.Kelsto.Enabled", 1);
    Kelsto_GetInstance()->Enable();

    bool paused = false;
    bool running = true;
    int32_t toastsPrinted = -1;
    std::string clientsPrinted;
    std::string roomPrinted;
    std::string puppetsPrinted;
    std::map<uint32_t, std::string> colorsPrinted;
    std::bitset<PROGRESS_FLAG_COUNT> flagsPrinted;
    std::bitset<kPieces + 1> piecesPrinted;
    std::string input;
    while (running) {
        pollfd in { STDIN_FILENO, POLLIN, 0 };
        if (::poll(&in, 1, static_cast<int>(options.frameMs)) > 0) {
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
            sLoad.SendDue();
            const int64_t frameStart = SteadyNs();
            TurnFrame();
            sLoad.OnFrameDispatched(frameStart);
        }
        PrintNewToasts(toastsPrinted);
        PrintRoomChanges(clientsPrinted, roomPrinted);
        PrintPuppetChanges(puppetsPrinted);
        PrintColorChanges(colorsPrinted);
        PrintProgressChanges(flagsPrinted, piecesPrinted);
    }
    Kelsto_GetInstance()->Disable();
    Game_DrainGameThreadTasks();
    PrintNewToasts(toastsPrinted);
    return 0;
}
