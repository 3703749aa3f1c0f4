// Stacks through the Windows debugging services: symbol names, displacements and
// source lines from the program's debugging information.
#include "Resource/AssetTrace.h"

#include <windows.h>

#include <dbghelp.h>

#include <mutex>

namespace {

// Captures a stack as bare addresses first and turns each address into a name, displacement, file
// and line later, on request. Symbolising goes through one shared setup of the debugging services,
// which capturing doesn't need.
constexpr DWORD kMaxSymbolName = 255;

// The once flag makes the first caller set up the symbol handler, before any lookup uses the
// returned handle.
HANDLE SymbolProcess() {
    static std::once_flag once;
    const HANDLE process = GetCurrentProcess();
    std::call_once(once, [process] {
        SymSetOptions(SYMOPT_UNDNAME | SYMOPT_DEFERRED_LOADS | SYMOPT_LOAD_LINES);
        SymInitialize(process, nullptr, TRUE);
    });
    return process;
}

} // namespace

std::vector<void*> AssetTrace_CaptureAddresses(int maxFrames) {
    std::vector<void*> addresses(static_cast<size_t>(maxFrames));
    // The call answers how many frames it stored, so the unused tail is cut off.
    addresses.resize(CaptureStackBackTrace(0, static_cast<DWORD>(maxFrames), addresses.data(), nullptr));
    return addresses;
}

AssetTraceFrame AssetTrace_Symbolise(void* address) {
    const HANDLE process = SymbolProcess();
    AssetTraceFrame frame;
    frame.address = reinterpret_cast<uint64_t>(address);
    // SYMBOL_INFO ends in a one-character name array, so the extra 255 bytes give the name room
    // behind the structure.
    alignas(SYMBOL_INFO) char storage[sizeof(SYMBOL_INFO) + kMaxSymbolName] = {};
    auto* symbol = reinterpret_cast<SYMBOL_INFO*>(storage);
    symbol->SizeOfStruct = sizeof(SYMBOL_INFO);
    symbol->MaxNameLen = kMaxSymbolName;
    DWORD64 displacement = 0;
    // An address without a symbol still answers a frame, holding just the address.
    if (SymFromAddr(process, frame.address, &displacement, symbol) == FALSE) {
        return frame;
    }
    frame.symbol = symbol->Name;
    frame.displacement = displacement;
    IMAGEHLP_LINE64 line {};
    line.SizeOfStruct = sizeof(line);
    DWORD lineDisplacement = 0;
    if (SymGetLineFromAddr64(process, frame.address, &lineDisplacement, &line) != FALSE) {
        frame.file = line.FileName;
        frame.line = line.LineNumber;
    }
    return frame;
}

void AssetTrace_BreakIfDebugged() {
    if (IsDebuggerPresent()) {
        DebugBreak();
    }
}
