// The port's answers to the game about its messages, time, state and settings.
#include "GameShims.h"

#include "GameStatus.h"
#include "Romhack/GameConfig.h"
#include "StartupTables.h"
#include "core1/init.h"
#include "core2/state/gameloop.h"
#include "core2/gc/section.h"
#include "core2/hud/honeycombscore.h"
#include "core2/hud/plinketscore.h"
#include "corran/Context.h"
#include "corran/controller/controldevice/controller/Controller.h"
#include "corran/controller/controldevice/controller/ControllerRumble.h"
#include "corran/window/Window.h"
#include "corran/window/gui/Gui.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "libquillon/qln/ControlDeck.h"

#include <imgui.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

// Size of the stack buffer a message is formatted into, terminator included.
constexpr size_t kMessageBufferSize = 512;
constexpr int32_t kRomhackBootSequence = 2;
// Used when port 0 has no controller, or when there is no context or control deck to ask.
constexpr float kStrengthWithoutController = 0.5f;
// Full strength, for a controller that is present but has no rumble object or an empty mapping
// table.
constexpr float kStrengthWithoutMapping = 1.0f;
constexpr float kCenteredTextWidth = 32.0f;

void LogAt(int32_t level, const char* format, va_list args) {
    port_vlog(level, format, args);
}

// Piece numbers start at 1: n - 1 picks the byte, but n itself modulo 8 picks the bit. Piece 1 is
// bit 1 of byte 0, piece 8 is bit 0 of byte 0 and piece 9 is bit 1 of byte 1. n must be at least
// 1, which both callers check first; a null array counts as no piece set.
bool PieceBitSet(const uint8_t* bits, int32_t n) {
    return bits != nullptr && (bits[(n - 1) / 8] & (1 << (n % 8))) != 0;
}

} // namespace

void port_vlog(int32_t level, const char* format, va_list args) {
    if (format == nullptr) {
        return;
    }
    char message[kMessageBufferSize];
    // A negative result means the formatting failed, so the buffer holds nothing worth logging.
    if (std::vsnprintf(message, sizeof(message), format, args) < 0) {
        return;
    }
    // Out-of-range levels are pulled to the nearest end, so -1 logs as trace and 99 as critical,
    // which keeps the enum cast below valid.
    const int32_t clamped = std::clamp<int32_t>(level, spdlog::level::trace, spdlog::level::critical);
    // The finished message goes in as an argument, not as the format, so braces in the game's text
    // are not parsed as placeholders.
    spdlog::default_logger_raw()->log(static_cast<spdlog::level::level_enum>(clamped), "{}", message);
}

void port_printfDebug(const char* format, ...) {
    va_list args;
    va_start(args, format);
    LogAt(spdlog::level::debug, format, args);
    va_end(args);
}

void port_printfWarn(const char* format, ...) {
    va_list args;
    va_start(args, format);
    LogAt(spdlog::level::warn, format, args);
    va_end(args);
}

void port_printfError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    LogAt(spdlog::level::err, format, args);
    va_end(args);
}

int32_t port_getTicksMs(void) {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count();
    // The value wraps about every 49.7 days and is negative for half of that time. Subtract two
    // readings as uint32_t to get an interval that survives the wrap.
    return static_cast<int32_t>(static_cast<uint32_t>(ms));
}

bool port_isGameNotInPlay(void) {
    return gameloop_mode_get() != GAME_MODE_PLAY;
}

bool port_isNullOrEmpty(const char* text) {
    return text == nullptr || text[0] == '\0';
}

bool Game_HasAppMode(void) {
    // No app mode can be named on the command line.
    return false;
}

int32_t port_getBootSequence(void) {
    // The romhack check comes first, so the user's setting has no effect while a romhack is
    // active.
    if (GameConfig_IsRomhackActive()) {
        return kRomhackBootSequence;
    }
    return CVarGetInteger("gSettings.BootSequence", 0);
}

float port_getRumbleStrength(void) {
    Corran::Context* context = Corran::Context::GetInstance();
    const auto deck = context != nullptr ? context->GetControlDeck() : nullptr;
    const auto controller = deck != nullptr ? deck->GetControllerByPort(0) : nullptr;
    if (controller == nullptr) {
        return kStrengthWithoutController;
    }
    const auto rumble = controller->GetRumble();
    const auto mappings = rumble != nullptr ? rumble->GetAllRumbleMappings() : Corran::RumbleMappingTable {};
    if (mappings.empty()) {
        return kStrengthWithoutMapping;
    }
    const auto& mapping = mappings.begin()->second;
    // Averages the two motors' percentages as a factor from the first mapping in the table: 80 and
    // 40 give (0.8 + 0.4) * 0.5 = 0.6.
    return (mapping->GetHighFrequencyIntensityPercentage() / 100.0f +
            mapping->GetLowFrequencyIntensityPercentage() / 100.0f) *
           0.5f;
}

bool port_isFlagBit24(int32_t n) {
    // The range tests run before the bit lookup, so an out-of-range n never becomes an array
    // index.
    return n >= 1 && n <= BONUSPIECE_COUNT && PieceBitSet(bonuspiece_array_get(), n);
}

bool port_isFlagBit100(int32_t n) {
    return n >= 1 && n <= PLINKET_COUNT && PieceBitSet(puzzlepiece_array_get(), n);
}

const char* port_getMapDisplayName(int32_t mapId) {
    // File select is tested by map, before the level lookup, because its name does not come from a
    // level.
    if (mapId == FIRST_MAP_FILE_SELECT) {
        return "File Select";
    }
    return GameStatus_GetLevelName(map_level_of(mapId));
}

void port_textCenteredX(float width) {
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + (width - ImGui::GetFontSize() + 5.0f) / 2.0f);
}

void port_textCentered(const char* text) {
    port_textCenteredX(kCenteredTextWidth);
    ImGui::Text("%s", text);
}

void port_loadItemIconTextures(void) {
    Corran::Context* context = Corran::Context::GetInstance();
    const auto window = context != nullptr ? context->GetWindow() : nullptr;
    const auto gui = window != nullptr ? window->GetGui() : nullptr;
    if (gui == nullptr) {
        return;
    }
    for (const StartupTables::ItemIcon& icon : StartupTables::kItemIcons) {
        gui->LoadTextureFromResource(icon.name, icon.spritePath, icon.palettePath, { 1.0f, 1.0f, 1.0f, 1.0f });
    }
}
