// world-kit-run [--frames N] [--actor ID]... [--walker X,Z[,YAW]]... [--pad FIRST-LAST:BUTTONS]...
//               [--stick FIRST-LAST:X,Y]... [--player X,Z[,YAW]]
//               [--static-camera N:X,Y,Z:PITCH,YAW,ROLL] [--camera]
// world-kit-run --rando SEED [--frames N] [--stick FIRST-LAST:X,Y]... [--pad FIRST-LAST:BUTTONS]...
// world-kit-run --help
//
// Runs the game headless for N frames (3 by default) on the world kit's flat map with
// the given walkers (two by default) and a scripted controller, and prints the actors
// the map spawned, then one line per frame with the state, position and velocity of
// the actors asked for (every actor by default). --static-camera puts a static camera
// setup N (0 to 69) with that view in the map's camera section and shows it from the
// first frame; --camera adds the camera's mode, position and target to each line.
// BUTTONS is a hex mask of the controller's bits (0x8000 A, 0x4000 B, 0x2000 Z,
// 0x1000 START) or names joined by '+' (A+B). --stick holds the stick at X,Y (-128 to
// 127 a side; 59 across and 61 up are full) on those frames and adds the stick to each
// line. --player puts the player's entry point at X,Z facing YAW and adds the player's
// movement state and horizontal speed to each line.
//
// --rando plays a new randomized file of the manual seed SEED (letters, digits, '-' and
// '_', at most 64) with every shuffle option on: the kit map is served as a map of the
// level of the first plinket check with a fixed place, with a plinket standing at that
// place and the player's entry point 400 before it, facing it. Once the file is started
// the map is entered again; the run prints what the check holds and the object that
// stands where the plinket stood, and a line when a check is collected.
//
// Exits 0 after a full run or --help (which prints the usage), 1 when the game stalled,
// 2 on bad arguments.
#include "core1/joy.h"
#include "core2/actor/actor_record.h"
#include "core2/map/gsworld.h"
#include "core2/map/warp.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Rando/CustomObject.h"
#include "port/Rando/RandoCheck.h"
#include "port/Rando/RandoFileLoad.h"
#include "port/Rando/RandoState.h"
#include "support/GameLoopHarness.h"
#include "support/RandoBoot.h"
#include "support/WorldKitRun.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

namespace {

struct Walker {
    int32_t x;
    int32_t z;
    int32_t yaw;
};

std::optional<int32_t> Number(const std::string& text) {
    if (text.empty()) {
        return std::nullopt;
    }
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 0);
    if (*end != '\0' || value < INT32_MIN || value > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

std::optional<uint16_t> Buttons(const std::string& text) {
    static const std::map<std::string, uint16_t> kNames = {
        { "A", PAD_BIT_A },         { "B", PAD_BIT_B },         { "Z", PAD_BIT_Z },         { "START", PAD_BIT_START },
        { "L", PAD_BIT_L },         { "R", PAD_BIT_R },         { "CU", PAD_BIT_C_UP },     { "CD", PAD_BIT_C_DOWN },
        { "CL", PAD_BIT_C_LEFT },   { "CR", PAD_BIT_C_RIGHT },  { "DU", PAD_BIT_D_UP },     { "DD", PAD_BIT_D_DOWN },
        { "DL", PAD_BIT_D_LEFT },   { "DR", PAD_BIT_D_RIGHT },
    };
    if (const auto mask = Number(text)) {
        return *mask >= 0 && *mask <= 0xFFFF ? std::optional<uint16_t>(static_cast<uint16_t>(*mask)) : std::nullopt;
    }
    uint16_t mask = 0;
    std::stringstream names(text);
    for (std::string name; std::getline(names, name, '+');) {
        const auto found = kNames.find(name);
        if (found == kNames.end()) {
            return std::nullopt;
        }
        mask |= found->second;
    }
    return mask;
}

std::optional<qztest::WorldKitPadStep> PadStep(const std::string& text) {
    const size_t dash = text.find('-');
    const size_t colon = text.find(':');
    if (dash == std::string::npos || colon == std::string::npos || colon < dash) {
        return std::nullopt;
    }
    const auto first = Number(text.substr(0, dash));
    const auto last = Number(text.substr(dash + 1, colon - dash - 1));
    const auto buttons = Buttons(text.substr(colon + 1));
    if (!first || !last || !buttons || *first < 1 || *last < *first) {
        return std::nullopt;
    }
    return qztest::WorldKitPadStep { *first, *last, *buttons };
}

// "FIRST-LAST:X,Y" with 1 <= FIRST <= LAST and X, Y within -128..127.
std::optional<qztest::WorldKitStickStep> StickStep(const std::string& text) {
    const size_t dash = text.find('-');
    const size_t colon = text.find(':');
    const size_t comma = text.find(',');
    if (dash == std::string::npos || colon == std::string::npos || comma == std::string::npos || colon < dash ||
        comma < colon) {
        return std::nullopt;
    }
    const auto first = Number(text.substr(0, dash));
    const auto last = Number(text.substr(dash + 1, colon - dash - 1));
    const auto x = Number(text.substr(colon + 1, comma - colon - 1));
    const auto y = Number(text.substr(comma + 1));
    const auto axis = [](const std::optional<int32_t>& v) { return v && *v >= INT8_MIN && *v <= INT8_MAX; };
    if (!first || !last || *first < 1 || *last < *first || !axis(x) || !axis(y)) {
        return std::nullopt;
    }
    return qztest::WorldKitStickStep { *first, *last, static_cast<int8_t>(*x), static_cast<int8_t>(*y) };
}

struct StaticCamera {
    int32_t index;
    Vec3f position;
    Vec3f rotation;
};

// Three numbers "X,Y,Z", each within +-100000.
std::optional<Vec3f> Triple(const std::string& text) {
    std::stringstream parts(text);
    std::vector<float> values;
    for (std::string part; std::getline(parts, part, ',');) {
        char* end = nullptr;
        const float value = std::strtof(part.c_str(), &end);
        if (part.empty() || *end != '\0' || !(value >= -100000.0f && value <= 100000.0f)) {
            return std::nullopt;
        }
        values.push_back(value);
    }
    return values.size() == 3 ? std::optional<Vec3f>(Vec3f { values[0], values[1], values[2] }) : std::nullopt;
}

std::optional<StaticCamera> StaticCameraAt(const std::string& text) {
    const size_t first = text.find(':');
    const size_t second = first == std::string::npos ? std::string::npos : text.find(':', first + 1);
    if (second == std::string::npos) {
        return std::nullopt;
    }
    const auto index = Number(text.substr(0, first));
    const auto position = Triple(text.substr(first + 1, second - first - 1));
    const auto rotation = Triple(text.substr(second + 1));
    if (!index || *index < 0 || *index > 69 || !position || !rotation) {
        return std::nullopt;
    }
    return StaticCamera { *index, *position, *rotation };
}

std::optional<Walker> WalkerAt(const std::string& text) {
    std::stringstream parts(text);
    std::vector<int32_t> values;
    for (std::string part; std::getline(parts, part, ',');) {
        const auto value = Number(part);
        if (!value) {
            return std::nullopt;
        }
        values.push_back(*value);
    }
    if (values.size() < 2 || values.size() > 3 || values[0] < -1999 || values[0] > 1999 || values[1] < -1999 ||
        values[1] > 1999) {
        return std::nullopt;
    }
    return Walker { values[0], values[1], values.size() == 3 ? values[2] : 0 };
}

// The node id of the player's entry point.
constexpr int32_t kPlayerEntryNode = 1;

// Manual seeds as the tool takes them.
bool IsSeed(const std::string& text) {
    return !text.empty() && text.size() <= 64 && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
    });
}

// How long the file's start and the map's second entry may take.
constexpr int32_t kRandoReentryFrames = 300;

std::ostream* sRandoOut = nullptr;

void OnCheckCollected(void* event) {
    const auto* collected = static_cast<const RandoCheckObtainedArgs*>(event);
    *sRandoOut << fmt::format("rando: collected check {} ({}) on map {}\n", collected->checkId,
                              Rando_GetCheck(collected->checkId).name, collected->map);
}

// Starts the file, enters the map again and reports the check's object.
bool StartRandoRun(const qztest::RandoKitRun& plan, qztest::GameLoopHarness& game, std::ostream& out) {
    sRandoOut = &out;
    game.OnGameThread([&plan] {
        qztest::RandoStartFile();
        EventSystemRegisterListener(PortEventIds::OnRandoCheckObtained, OnCheckCollected, 0, __FILE__, __LINE__);
        map_warp(plan.map, qztest::kRandoKitEntrance);
    });
    const ActorRecord* object = nullptr;
    for (int32_t frame = 0; frame < kRandoReentryFrames && object == nullptr; frame++) {
        if (!game.RunTurns(1)) {
            out << "the game stalled while entering the map again\n";
            return false;
        }
        game.OnGameThread([&] { object = map_current_id() == plan.map ? Rando_FindActorForCheck(plan.check) : nullptr; });
    }
    const RandoCheck& row = Rando_GetCheck(plan.check);
    out << fmt::format("rando: check {} ({}) at ({}, {}, {}) on map {}\n", plan.check, row.name, plan.at.x, plan.at.y,
                       plan.at.z, plan.map);
    if (object == nullptr) {
        out << "rando: no randomized object stands at the check\n";
        return false;
    }
    out << fmt::format("rando: object {} stands where the plinket stood\n", object->descriptor->actorId);
    return true;
}

constexpr const char* kUsage = "usage: world-kit-run [--frames N] [--actor ID]... [--walker X,Z[,YAW]]... "
                                "[--pad FIRST-LAST:BUTTONS]...\n"
                                "                     [--stick FIRST-LAST:X,Y]... [--player X,Z[,YAW]]\n"
                                "                     [--static-camera N:X,Y,Z:PITCH,YAW,ROLL] [--camera]\n"
                                "       world-kit-run --rando SEED [--frames N] [--stick FIRST-LAST:X,Y]... "
                                "[--pad FIRST-LAST:BUTTONS]...\n"
                                "       world-kit-run --help\n";

int Usage(const std::string& problem) {
    std::cerr << "world-kit-run: " << problem << "\n" << kUsage;
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    qztest::WorldKitScript script;
    std::vector<Walker> walkers;
    std::optional<StaticCamera> staticCamera;
    std::optional<Walker> player;
    std::optional<std::string> randoSeed;
    for (int i = 1; i < argc; i++) {
        const std::string option = argv[i];
        if (option == "--help" || option == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (option == "--camera") {
            script.camera = true;
            continue;
        }
        if (i + 1 >= argc) {
            return Usage("missing value after " + option);
        }
        const std::string value = argv[++i];
        if (option == "--frames") {
            const auto frames = Number(value);
            if (!frames || *frames < 0 || *frames > 100000) {
                return Usage("bad frame count " + value);
            }
            script.frames = *frames;
        } else if (option == "--actor") {
            const auto id = Number(value);
            if (!id) {
                return Usage("bad actor id " + value);
            }
            script.actorIds.push_back(*id);
        } else if (option == "--walker") {
            const auto walker = WalkerAt(value);
            if (!walker) {
                return Usage("bad walker " + value + " (X,Z[,YAW] within -1999..1999)");
            }
            walkers.push_back(*walker);
        } else if (option == "--player") {
            player = WalkerAt(value);
            if (!player) {
                return Usage("bad player " + value + " (X,Z[,YAW] within -1999..1999)");
            }
            script.reportPlayer = true;
        } else if (option == "--stick") {
            const auto step = StickStep(value);
            if (!step) {
                return Usage("bad stick step " + value + " (FIRST-LAST:X,Y with X, Y within -128..127)");
            }
            script.stick.push_back(*step);
        } else if (option == "--static-camera") {
            staticCamera = StaticCameraAt(value);
            if (!staticCamera) {
                return Usage("bad static camera " + value + " (N:X,Y,Z:PITCH,YAW,ROLL, N within 0..69)");
            }
        } else if (option == "--rando") {
            if (!IsSeed(value)) {
                return Usage("bad seed " + value + " (letters, digits, '-' and '_', at most 64)");
            }
            randoSeed = value;
        } else if (option == "--pad") {
            const auto step = PadStep(value);
            if (!step) {
                return Usage("bad pad step " + value);
            }
            script.pad.push_back(*step);
        } else {
            return Usage("unknown option " + option);
        }
    }
    if (randoSeed) {
        if (!walkers.empty() || player || staticCamera) {
            return Usage("--rando builds its own map: no --walker, --player or --static-camera");
        }
        qztest::Seams().gameLevels = true;
        const std::optional<qztest::RandoKitRun> plan = qztest::RandoKitRunPlan();
        if (!plan) {
            std::cerr << "world-kit-run: no plinket check with a fixed place\n";
            return 1;
        }
        script.map = plan->map;
        script.beforeBoot = [seed = *randoSeed] { qztest::RandoBootPrepare(seed); };
        script.reportPlayer = true;
        script.afterBoot = [plan](qztest::GameLoopHarness& game, std::ostream& out) {
            return StartRandoRun(*plan, game, out);
        };
        const bool ran = qztest::RunWorldKit(std::make_shared<qztest::WorldKitMap>(qztest::RandoKitRunMap(*plan)), script, std::cout);
        qztest::RandoShutDown();
        return ran ? 0 : 1;
    }
    if (walkers.empty()) {
        walkers = { { 0, 0, 0 }, { 500, -500, 90 } };
    }
    auto map = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
    for (const Walker& walker : walkers) {
        map->Spawn(qztest::kWorldKitWalkerId, { walker.x, 0, walker.z }, walker.yaw);
    }
    if (player) {
        map->Node(qztest::KitEntryPoint(kPlayerEntryNode, { player->x, 0, player->z }, player->yaw));
    }
    if (staticCamera) {
        map->StaticCamera(staticCamera->index, staticCamera->position, staticCamera->rotation);
        script.cameraSetup = staticCamera->index;
    }
    return qztest::RunWorldKit(map, script, std::cout) ? 0 : 1;
}
