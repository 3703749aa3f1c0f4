// A slow disk for the program's own runs (a USB stick, a network home), preloaded into
// the program: each fsync and fdatasync waits QZ_SLOW_FSYNC_MS milliseconds (700 when
// unset) before the system's own call does its work.
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>

namespace {

void WaitAsASlowDisk() {
    const char* setting = std::getenv("QZ_SLOW_FSYNC_MS");
    const long ms = setting != nullptr ? std::strtol(setting, nullptr, 10) : 700;
    timespec left { ms / 1000, ms % 1000 * 1000000 };
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

using SyncCall = int (*)(int);

SyncCall SystemCall(const char* name) {
    return reinterpret_cast<SyncCall>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int fsync(int descriptor) {
    static const SyncCall system = SystemCall("fsync");
    WaitAsASlowDisk();
    return system(descriptor);
}

extern "C" int fdatasync(int descriptor) {
    static const SyncCall system = SystemCall("fdatasync");
    WaitAsASlowDisk();
    return system(descriptor);
}
