#pragma once
// The exception record and processor context that a crash report reads. On Windows
// they are the system's own, handed to the unhandled-exception filter. Other hosts
// have no such types: they get these stand-ins under the same names, holding only
// the fields the report reads, which the fault-signal handler fills.
#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <cstdint>

inline constexpr uint32_t EXCEPTION_MAXIMUM_PARAMETERS = 15;
inline constexpr uint32_t STATUS_ACCESS_VIOLATION = 0xC0000005;
// Filter answers: the process ends / the fault goes on to the default handling.
inline constexpr long EXCEPTION_EXECUTE_HANDLER = 1;
inline constexpr long EXCEPTION_CONTINUE_SEARCH = 0;

struct EXCEPTION_RECORD {
    uint32_t ExceptionCode;
    uint32_t NumberParameters;
    // For an access violation: the kind (0 read, 1 write, 8 execute) and the address.
    uint64_t ExceptionInformation[EXCEPTION_MAXIMUM_PARAMETERS];
};

// The x86-64 general registers, the instruction pointer and the flags.
struct CONTEXT {
    uint64_t Rax, Rcx, Rdx, Rbx, Rsp, Rbp, Rsi, Rdi;
    uint64_t R8, R9, R10, R11, R12, R13, R14, R15;
    uint64_t Rip;
    uint32_t EFlags;
};

struct EXCEPTION_POINTERS {
    EXCEPTION_RECORD* ExceptionRecord;
    CONTEXT* ContextRecord;
};
#endif
