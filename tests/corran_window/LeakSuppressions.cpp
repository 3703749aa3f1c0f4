// libdbus, which SDL's video start-up opens, keeps a one-time allocation until the
// process ends; it is not a leak of ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
