// Crash reports on Windows: the unhandled-exception filter, DbgHelp's stack walk,
// symbols and minidump, and the system's message box.
#include "corran/Context.h"
#include "corran/debug/CrashHandler.h"
#include "corran/debug/CrashPlatform.h"
#include "corran/utils/StopRequest.h"

#include <dbghelp.h>

#include <atomic>
#include <cstring>
#include <filesystem>

namespace Corran {

namespace {

constexpr DWORD kMaxSymbolName = 2000;
constexpr DWORD kMaxModuleName = 512;

// The code of the process's first fault, the one being reported.
std::atomic<DWORD> sFaultCode { 0 };

LONG WINAPI TopLevelFilter(EXCEPTION_POINTERS* pointers) {
    DWORD none = 0;
    // Only the first fault finds 0 here. Later ones leave the value alone, so EndCrash exits with
    // the code of the fault being reported.
    sFaultCode.compare_exchange_strong(none, pointers->ExceptionRecord->ExceptionCode);
    return CrashHandler::ExceptionFilter(pointers);
}

// Ends the process with the fault's code, as the box's close would.
void EndCrash() {
    // TerminateProcess runs no destructors or exit handlers, which could hang on a lock held by
    // the crashed thread.
    TerminateProcess(GetCurrentProcess(), sFaultCode.load());
}

// The executable's directory, its "debug" folder and "debug" in the working directory.
std::string SymbolSearchPath() {
    // For C:\Game\app.exe the result is C:\Game;C:\Game\debug;debug.
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    // GetModuleFileNameA returns 0 on failure and the buffer's size when the path was cut. Neither
    // gives a usable directory, so only the relative folder is left.
    if (length == 0 || length >= MAX_PATH) {
        return "debug";
    }
    std::string directory(path, length);
    const size_t separator = directory.find_last_of('\\');
    if (separator == std::string::npos) {
        return "debug";
    }
    directory.resize(separator);
    return directory + ";" + directory + "\\debug;debug";
}

} // namespace

void CrashPlatform::InstallFilter() {
    // The system calls this filter only for exceptions that no handler in the program has taken.
    SetUnhandledExceptionFilter(TopLevelFilter);
}

void CrashPlatform::WalkStack(CONTEXT& context, const std::function<void(const CrashFrame&)>& onFrame) {
    HANDLE process = GetCurrentProcess();
    HANDLE thread = GetCurrentThread();

    STACKFRAME64 frame {};
    // The walk starts from the saved registers rather than the current ones, so the first frame is
    // the faulting instruction and not this handler.
    frame.AddrPC.Offset = context.Rip;
    frame.AddrPC.Mode = AddrModeFlat;
    frame.AddrStack.Offset = context.Rsp;
    frame.AddrStack.Mode = AddrModeFlat;
    frame.AddrFrame.Offset = context.Rbp;
    frame.AddrFrame.Mode = AddrModeFlat;

    // The options are set before SymInitialize because it already lists the loaded modules, as its
    // TRUE asks. Deferred loading then reads a module's symbols only when a frame needs them.
    SymSetOptions(SYMOPT_UNDNAME | SYMOPT_DEFERRED_LOADS | SYMOPT_LOAD_LINES | SYMOPT_NO_IMAGE_SEARCH);
    SymInitialize(process, SymbolSearchPath().c_str(), TRUE);

    // SYMBOL_INFO ends in the start of its name array, and the name runs on into the extra bytes
    // behind it. MaxNameLen below tells DbgHelp how much room there is.
    alignas(SYMBOL_INFO) char symbolStorage[sizeof(SYMBOL_INFO) + kMaxSymbolName];
    auto* symbol = reinterpret_cast<SYMBOL_INFO*>(symbolStorage);
    // Each step moves frame and context one caller outwards, which is why the context is changed.
    // The loop ends when StackWalk64 finds no further frame.
    while (StackWalk64(IMAGE_FILE_MACHINE_AMD64, process, thread, &frame, &context, nullptr, SymFunctionTableAccess64,
                       SymGetModuleBase64, nullptr)) {
        const DWORD64 pc = frame.AddrPC.Offset;

        // The storage is used again for each frame, so it is cleared to keep the previous frame's
        // name out of this one.
        std::memset(symbolStorage, 0, sizeof(symbolStorage));
        symbol->SizeOfStruct = sizeof(SYMBOL_INFO);
        symbol->MaxNameLen = kMaxSymbolName;
        DWORD64 displacement = 0;
        const bool hasSymbol = SymFromAddr(process, pc, &displacement, symbol) != FALSE;

        IMAGEHLP_LINE64 line {};
        line.SizeOfStruct = sizeof(line);
        DWORD lineDisplacement = 0;
        // Asked only when the symbol was found, so a frame without a symbol has no source line
        // either.
        const bool hasLine = hasSymbol && SymGetLineFromAddr64(process, pc, &lineDisplacement, &line) != FALSE;

        HMODULE module = nullptr;
        char moduleName[kMaxModuleName] = {};
        const bool hasModule =
            GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                               reinterpret_cast<LPCSTR>(pc), &module) != FALSE &&
            module != nullptr;
        if (hasModule) {
            GetModuleFileNameA(module, moduleName, kMaxModuleName);
        }

        CrashFrame crashFrame {};
        crashFrame.pc = pc;
        crashFrame.symbol = hasSymbol ? symbol->Name : nullptr;
        crashFrame.displacement = displacement;
        crashFrame.sourceFile = hasLine ? line.FileName : nullptr;
        crashFrame.line = hasLine ? static_cast<int32_t>(line.LineNumber) : 0;
        crashFrame.module = hasModule ? moduleName : nullptr;
        // A module's handle is its load address, so it serves as the base for the rva in the
        // report.
        crashFrame.moduleBase = hasModule ? reinterpret_cast<uint64_t>(module) : 0;
        // The frame points at buffers of this pass, so onFrame has to use or copy the strings
        // before it returns.
        onFrame(crashFrame);
    }
}

void CrashPlatform::ShowCrashMessage(const std::string& text) {
    // Set before the box, because MessageBoxA blocks until the user closes it and a stop may come
    // in that time.
    SetStopListener(EndCrash);
    MessageBoxA(nullptr, text.c_str(), "Crash", MB_OK | MB_ICONERROR);
}

// Sets path only when the dump was written; on failure the caller's string is left as it was.
bool CrashHandler::WriteMinidump(EXCEPTION_POINTERS* pointers, std::string& path) {
    const std::string dumpPath = GetMinidumpPath();
    std::error_code ignored;
    // An error here needs no check of its own: without the folder, CreateFileA fails and the
    // method returns false.
    std::filesystem::create_directories(std::filesystem::path(dumpPath).parent_path(), ignored);

    HANDLE file =
        CreateFileA(dumpPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    MINIDUMP_EXCEPTION_INFORMATION exception {};
    // The filter runs on the thread that faulted, so the current id is the one the exception
    // pointers belong to.
    exception.ThreadId = GetCurrentThreadId();
    exception.ExceptionPointers = pointers;
    // The pointers are addresses in this process, which writes its own dump.
    exception.ClientPointers = FALSE;
    const auto type = static_cast<MINIDUMP_TYPE>(MiniDumpScanMemory | MiniDumpWithUnloadedModules |
                                                 MiniDumpWithIndirectlyReferencedMemory | MiniDumpWithThreadInfo);
    const bool written = MiniDumpWriteDump(GetCurrentProcess(), GetCurrentProcessId(), file, type, &exception, nullptr,
                                           nullptr) != FALSE;
    // Closed whether or not the dump succeeded; after a failure the file stays on disk, but its
    // path is not reported.
    CloseHandle(file);
    if (written) {
        path = dumpPath;
    }
    return written;
}

} // namespace Corran
