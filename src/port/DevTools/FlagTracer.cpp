// The flag tracer's listeners, name lookup and stack lines.
#include "FlagTracer.h"

#include "FlagNameTables.h"
#include "StackSymbols.h"
#include "core2/gc/section.h"
#include "core2/map/gsworld.h"
#include "core2/state/flags_bitfield.h"
#include "Enhancements/Events/PortEvents.h"
#include "Enhancements/PortFeature.h"
#include "InitRegistry.h"
#include "libquillon/bridge/consolevariablebridge.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <array>
#include <mutex>
#include <span>

namespace {

// Logs game flag changes and map loads while the trace setting is on. For each change
// FlagTracer_OnFlagSet applies the space filter, adds a name where one is known and, if asked, the
// call stack, then writes one log entry. Map loads are logged as separator lines, so that flag
// changes can be read per map. Name lookup reads constant tables, while symbol lookup is
// serialized by a mutex.
constexpr const char* kSourceFile = "src/port/DevTools/FlagTracer.cpp";
constexpr const char* kTraceKey = "gDeveloperTools.FlagTrace";
constexpr int32_t kTraceStackFrames = 6;
// Far more than the frames printed, because unnamed frames and the skipped ones at the top use up
// captured entries.
constexpr int32_t kCapturedFrames = 48;

// Frames whose function names hold one of these are dropped from the top of a stack.
constexpr std::array<const char*, 14> kStackSkipWords = {
    "FlagTrace", "EventSystem", "CallEvent",      "Flag_set",       "Flags_set", "Flag_setEx", "Flags_setEx",
    "Flag_setN", "Flags_setN",  "Flag_getAndSet", "Flags_getSet", "invoke",    "std::",      "lambda",
};

ListenerID sFlagListener = LISTENER_ID_NONE;
ListenerID sMapListener = LISTENER_ID_NONE;
// Symbol lookups of concurrent traces take turns.
std::mutex sSymbolMutex;

RegisterInitFunc sInit(RegisterFlagTracer_Init, { kTraceKey });

// The longest text, "File Progress", has 13 characters, which is the column width used in the log
// line.
const char* SpaceText(int32_t space) {
    switch (space) {
        case FLAG_TRACE_FILE_PROGRESS:
            return "File Progress";
        case FLAG_TRACE_VOLATILE:
            return "Volatile";
        case FLAG_TRACE_LEVEL:
            return "Level";
        case FLAG_TRACE_MAP:
            return "Map";
        case FLAG_TRACE_RANDO:
            return "Rando";
        default:
            return "Unknown";
    }
}

// Plain linear search from the front. Returns null when the flag has no row, which callers must
// check before making a string.
const char* FindName(std::span<const FlagNameRow> rows, int32_t flag) {
    for (const FlagNameRow& row : rows) {
        if (row.flag == flag) {
            return row.name;
        }
    }
    return nullptr;
}

// Matches anywhere in the name, so a word also hits longer function names that contain it.
// FlagTracer_CaptureStack asks only until it has written its first frame.
bool HasSkipWord(const std::string& name) {
    // The capture helper's own frame.
    if (name.starts_with("StackSymbols_")) {
        return true;
    }
    for (const char* word : kStackSkipWords) {
        if (name.find(word) != std::string::npos) {
            return true;
        }
    }
    return false;
}

} // namespace

void RegisterFlagTracer_Init() {
    // Both listeners get the same state, so flag lines and map separators are switched together.
    const bool on = CVarGetInteger(kTraceKey, 0) != 0;
    PortFeature_Switch(&sFlagListener, PortEventIds::OnGameFlagSet, FlagTracer_OnFlagSet, EVENT_PRIORITY_NORMAL, on,
                       kSourceFile, __LINE__);
    PortFeature_Switch(&sMapListener, PortEventIds::OnMapLoad, FlagTracer_OnMapLoad, EVENT_PRIORITY_NORMAL, on,
                       kSourceFile, __LINE__);
}

// Returns an empty string when no name is known, also for spaces without a table. For map flags
// the answer depends on the map that is current at the time of the call.
std::string FlagTracer_LookupName(int32_t space, int32_t flag) {
    const char* name = nullptr;
    switch (space) {
        case FLAG_TRACE_FILE_PROGRESS:
            name = FindName(kFileProgressFlagNames, flag);
            break;
        case FLAG_TRACE_VOLATILE:
            name = FindName(kVolatileFlagNames, flag);
            break;
        case FLAG_TRACE_LEVEL:
            name = FindName(kLevelFlagNames, flag);
            break;
        case FLAG_TRACE_MAP: {
            const int32_t level = map_level_of(map_current_id());
            // Several rows of the index can share a level, so the search goes on after a hit. Two
            // hits "A" and "B" give "A | B", in index order.
            std::string joined;
            for (const MapFlagNameIndex& index : kMapFlagNameIndex) {
                if (index.level != level) {
                    continue;
                }
                const char* found = FindName({ index.rows, static_cast<size_t>(index.count) }, flag);
                if (found != nullptr) {
                    joined += joined.empty() ? found : fmt::format(" | {}", found);
                }
            }
            return joined;
        }
        default:
            break;
    }
    // A std::string must not be built from a null pointer, hence the empty text.
    return name != nullptr ? name : "";
}

// Returns up to the given number of function names, each on its own line with a leading line
// break, or an empty string if none could be resolved.
std::string FlagTracer_CaptureStack(int32_t frames) {
    std::array<void*, kCapturedFrames + 1> addresses {};
    const int32_t captured = StackSymbols_Capture(addresses.data(), static_cast<int32_t>(addresses.size()));
    std::string text;
    int32_t written = 0;
    // Taken after the capture, since only the symbol lookups need to take turns.
    const std::lock_guard lock(sSymbolMutex);
    // Frame 0 is the capture helper.
    for (int32_t i = 1; i < captured && written < frames; i++) {
        const StackSymbol symbol = StackSymbols_Resolve(addresses[i]);
        // Skip words count only while nothing has been written: the top frames are the tracing and
        // flag-setting calls. Further down a matching name is kept, as it is part of the real call
        // path. Unnamed frames are left out at any depth.
        if (symbol.name.empty() || (written == 0 && HasSkipWord(symbol.name))) {
            continue;
        }
        text += fmt::format("\n      {}", symbol.name);
        written++;
    }
    return text;
}

void FlagTracer_OnFlagSet(void* event) {
    const auto* args = static_cast<const FlagChangedEvent*>(event);
    const int32_t filter = CVarGetInteger("gDeveloperTools.FlagTraceSpace", 0);
    // The filter is the flag space plus one, so that 0 can mean no filter: a filter of 3 lets
    // through flagKind 2 only.
    if (filter != 0 && filter != args->flagKind + 1) {
        return;
    }
    std::string label;
    // A change of several flags is shown as an inclusive range without names: index 0x10 with
    // count 4 gives 0x10-0x13. A count below 2 is treated as a single flag.
    if (args->count >= 2) {
        label = fmt::format("0x{:X}-0x{:X}", args->index, args->index + args->count - 1);
    } else {
        const std::string name = FlagTracer_LookupName(args->flagKind, args->index);
        label = name.empty() ? fmt::format("0x{:X}", args->index) : fmt::format("0x{:X} {}", args->index, name);
    }
    std::string stack;
    // Capturing and resolving a stack is much more work than the rest of the line, so it has its
    // own setting.
    if (CVarGetInteger("gDeveloperTools.FlagTraceStacks", 0) != 0) {
        stack = "\n    set by:" + FlagTracer_CaptureStack(kTraceStackFrames);
    }
    SPDLOG_INFO("[Flag] {:<13} {} -> {}{}", SpaceText(args->flagKind), label, args->value != 0 ? "ON" : "off", stack);
}

// The level is looked up from the map in the event, not from the current map.
void FlagTracer_OnMapLoad(void* event) {
    const auto* args = static_cast<const MapLoadArgs*>(event);
    SPDLOG_INFO("[Flag] ===== map 0x{:X} -> 0x{:X} (level 0x{:X}, exit {}) =====", args->previousMap, args->map,
                map_level_of(args->map), args->exit);
}
