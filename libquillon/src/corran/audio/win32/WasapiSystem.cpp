// The system side of the WASAPI player on Windows.
#include "corran/audio/WasapiAudioPlayer.h"

namespace Corran {

WasapiSystem SystemWasapi() {
    WasapiSystem system;
    system.createEnumerator = [](IMMDeviceEnumerator** enumerator) {
        return CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL, __uuidof(IMMDeviceEnumerator),
                                reinterpret_cast<void**>(enumerator));
    };
    // The device interfaces are used from the main thread and the audio thread: each
    // joins the multithreaded apartment once and stays in it until the process ends.
    // A thread that already chose another apartment keeps it.
    system.enterThread = [] {
        thread_local const HRESULT joined = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        (void)joined;
    };
    return system;
}

} // namespace Corran
