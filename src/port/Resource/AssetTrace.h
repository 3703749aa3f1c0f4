#pragma once
// Reports an asset id that resolves to no resource, once per id, with the stack of
// the code that asked for it.
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Logs "[AssetTrace] invalid asset id <id> backtrace:" and one line per caller frame
 * the first time id is reported; later reports of id do nothing. */
void port_traceBadAssetId(uint32_t id);

#ifdef __cplusplus
}

#include <string>
#include <vector>

// One frame of a captured stack, symbolised as far as the platform can.
struct AssetTraceFrame {
    uint64_t address = 0;
    // Empty when no symbol covers the address.
    std::string symbol;
    uint64_t displacement = 0;
    // Empty when no line is known.
    std::string file;
    uint32_t line = 0;
};

// The platform's part: the return addresses of the calling thread's stack, innermost
// first, at most maxFrames; the symbol and line of one of them, as far as known.
std::vector<void*> AssetTrace_CaptureAddresses(int maxFrames);
AssetTraceFrame AssetTrace_Symbolise(void* address);
// Stops in an attached debugger; nothing when none is attached.
void AssetTrace_BreakIfDebugged();
// The log line of frame number index.
std::string AssetTrace_FormatFrame(int index, const AssetTraceFrame& frame);
#endif
