// Stacks on hosts without the Windows debugging services: glibc's backtrace walks the
// stack and the dynamic linker names the exported symbols; no line numbers.
#ifndef _WIN32
#include "Resource/AssetTrace.h"

#include <csignal>
#include <cstdlib>
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <fstream>
#include <string>

std::vector<void*> AssetTrace_CaptureAddresses(int maxFrames) {
    std::vector<void*> addresses(static_cast<size_t>(maxFrames));
    // backtrace returns how many entries it filled, so the unused tail is cut off.
    addresses.resize(static_cast<size_t>(backtrace(addresses.data(), maxFrames)));
    return addresses;
}

AssetTraceFrame AssetTrace_Symbolise(void* address) {
    AssetTraceFrame frame;
    frame.address = reinterpret_cast<uint64_t>(address);
    Dl_info info {};
    // dladdr can succeed with a null name when it finds the module but no symbol covering the
    // address.
    if (dladdr(address, &info) != 0 && info.dli_sname != nullptr) {
        int status = 0;
        char* demangled = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
        // Names that are not mangled C++, such as plain C functions, give null and are kept as
        // they stand.
        frame.symbol = demangled != nullptr ? demangled : info.dli_sname;
        // The demangler allocates with malloc; the string already holds a copy, and freeing null
        // does nothing.
        std::free(demangled);
        frame.displacement = frame.address - reinterpret_cast<uint64_t>(info.dli_saddr);
    }
    return frame;
}

void AssetTrace_BreakIfDebugged() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("TracerPid:", 0) == 0) {
            // The offset 10 skips "TracerPid:", and strtol skips the blank after it. A value of 0
            // means no tracer; without one, SIGTRAP would by default end the process.
            if (std::strtol(line.c_str() + 10, nullptr, 10) != 0) {
                std::raise(SIGTRAP);
            }
            return;
        }
    }
}

#endif
