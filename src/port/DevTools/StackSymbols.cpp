// Stack capture and symbol names through the C library's backtrace and the dynamic
// loader; a platform without them captures nothing.
#include "StackSymbols.h"

#if defined(__linux__)
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <cstdlib>
#include <mutex>
#endif

#if defined(__linux__)

namespace {

std::string FileNameOf(const char* path) {
    // A missing or empty path becomes "?" rather than an empty string, because an empty module
    // tells the caller that no module holds the address.
    if (path == nullptr || path[0] == '\0') {
        return "?";
    }
    std::string text = path;
    const size_t slash = text.find_last_of("/\\");
    return slash == std::string::npos ? text : text.substr(slash + 1);
}

} // namespace

StackSymbol StackSymbols_Resolve(const void* address) {
    StackSymbol symbol;
    Dl_info info = {};
    // dladdr answers 0 when no loaded module contains the address. The symbol then goes back with
    // both strings empty and both offsets 0.
    if (dladdr(address, &info) == 0) {
        return symbol;
    }
    const auto at = reinterpret_cast<uintptr_t>(address);
    symbol.module = FileNameOf(info.dli_fname);
    symbol.moduleOffset = at - reinterpret_cast<uintptr_t>(info.dli_fbase);
    if (info.dli_sname != nullptr && info.dli_saddr != nullptr) {
        int status = 0;
        // Given no buffer, __cxa_demangle allocates the result with malloc, so it has to be
        // released with free. A plain C name such as "main" gives a nonzero status and is kept as
        // it stands; freeing the null result is harmless.
        char* demangled = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
        symbol.name = (status == 0 && demangled != nullptr) ? demangled : info.dli_sname;
        std::free(demangled);
        symbol.displacement = at - reinterpret_cast<uintptr_t>(info.dli_saddr);
    }
    return symbol;
}

int32_t StackSymbols_Capture(void** addresses, int32_t capacity) {
    // Zero is answered before backtrace sees a size it could not fill.
    if (capacity <= 0) {
        return 0;
    }
    return backtrace(addresses, capacity);
}

void StackSymbols_Prepare(void) {
    static std::once_flag once;
    std::call_once(once, [] {
        // The first backtrace loads the unwinder, which allocates.
        void* frame[1];
        backtrace(frame, 1);
    });
}

#else

StackSymbol StackSymbols_Resolve(const void*) {
    return {};
}

int32_t StackSymbols_Capture(void**, int32_t) {
    return 0;
}

void StackSymbols_Prepare(void) {}

#endif
