#pragma once
// Names for code addresses of the running program, for the developer tools' stack
// lines. Names come from the dynamic symbol tables (functions the program and its
// libraries export) and are demangled; no source lines are known. Thread-safe.
#include <cstdint>
#include <string>

struct StackSymbol {
    // Empty when no symbol covers the address.
    std::string name;
    // Address minus the symbol's start.
    uintptr_t displacement = 0;
    // The file of the module holding the address, after its last '/' or '\'; empty when
    // no module holds it ("?" when a module holds it but its file name is unknown).
    std::string module;
    // Address minus the module's load address.
    uintptr_t moduleOffset = 0;
};

StackSymbol StackSymbols_Resolve(const void* address);

// Up to capacity return addresses of the calling thread, the caller's own frame
// first; answers how many were written. Safe in a signal handler once
// StackSymbols_Prepare has run.
int32_t StackSymbols_Capture(void** addresses, int32_t capacity);
// Loads what capture needs, so that a later capture allocates nothing.
void StackSymbols_Prepare(void);
