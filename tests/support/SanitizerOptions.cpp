// Linked into every test program of the sanitizer build. Undefined behaviour traps
// (an illegal instruction) where it happens; the address sanitizer reports the trap
// with its stack instead of a bare crash.
extern "C" const char* __asan_default_options() {
    return "handle_sigill=1";
}
