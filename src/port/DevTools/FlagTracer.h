#pragma once
// The flag tracer: while "gDeveloperTools.FlagTrace" is on, every changed game flag
// is logged as "[Flag] <space> <flag> -> ON|off", with the flag's name where the name
// tables know it and, with "gDeveloperTools.FlagTraceStacks" on, the frames that set
// it; "gDeveloperTools.FlagTraceSpace" (0 all, else space + 1) keeps one space. Each
// map load logs a marker line. The listeners run on the thread that raised the event.
#include <cstdint>
#include <string>

// Flag spaces as "OnGameFlagSet" numbers them (4 is the randomizer's, never named).
enum FlagTraceSpace : int32_t {
    FLAG_TRACE_FILE_PROGRESS = 0,
    FLAG_TRACE_VOLATILE = 1,
    FLAG_TRACE_LEVEL = 2,
    FLAG_TRACE_MAP = 3,
    FLAG_TRACE_RANDO = 4,
};

// The tracer's init function (filed under "gDeveloperTools.FlagTrace"): drops its
// listeners, then registers them again when the trace is on.
void RegisterFlagTracer_Init();

// The flag's name, or "" when none is known. Map flags join the names that every map
// of the current map's level gives the number, with " | ".
std::string FlagTracer_LookupName(int32_t space, int32_t flag);

// Up to frames lines "\n      <function>" of the calling thread's stack, below the
// tracer, the event system and the game's flag setters. "" when no frame resolves.
std::string FlagTracer_CaptureStack(int32_t frames);

// The listeners, for the event system.
void FlagTracer_OnFlagSet(void* event);
void FlagTracer_OnMapLoad(void* event);
