// Linked into the test programs that open windows in the sanitizer build. Keeps the
// libraries that SDL and OpenGL load at run time loaded for the whole process: Mesa's
// GLX vendor library and its software driver (unloaded with the last OpenGL context),
// and the X and D-Bus client libraries (unloaded by SDL_Quit). Once unloaded, the leak
// checker, which runs at exit, could no longer name them in the stacks of their own
// allocations, which its suppressions (lsan.supp) list by library name. Leaks of our
// own code are reported as ever.
#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <string>

namespace {

// The folder Mesa loads its drivers from: the first of LIBGL_DRIVERS_PATH, else "dri"
// beside the vendor library.
std::string DriverFolder(void* vendor) {
    if (const char* paths = std::getenv("LIBGL_DRIVERS_PATH"); paths != nullptr && *paths != '\0') {
        const std::string all(paths);
        return all.substr(0, all.find(':'));
    }
    link_map* map = nullptr;
    if (dlinfo(vendor, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr || map->l_name == nullptr) {
        return "";
    }
    const std::string path(map->l_name);
    return path.substr(0, path.rfind('/') + 1) + "dri";
}

__attribute__((constructor)) void KeepDisplayLibrariesResident() {
    if (std::getenv("DISPLAY") == nullptr) {
        return;
    }
    // A library missing here is simply not kept: its users load it or fail as ever.
    for (const char* name : { "libX11.so.6", "libdbus-1.so.3" }) {
        dlopen(name, RTLD_LAZY | RTLD_NODELETE);
    }
    void* vendor = dlopen("libGLX_mesa.so.0", RTLD_LAZY | RTLD_NODELETE);
    if (vendor == nullptr) {
        return;
    }
    const std::string folder = DriverFolder(vendor);
    if (!folder.empty()) {
        // Its own libraries (LLVM among them) stay with it.
        dlopen((folder + "/swrast_dri.so").c_str(), RTLD_LAZY | RTLD_NODELETE);
    }
}

} // namespace
