#pragma once
// The platform interfaces under the WASAPI player: COM, the multimedia device API and
// the audio client. Windows builds use the system's own headers; other hosts get the
// stand-in of host_wasapi.h, which declares the same names for exactly the calls the
// player makes, so the player builds everywhere and is tested against fake devices.
#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <audioclient.h>
#include <mmdeviceapi.h>
#include <mmreg.h>

namespace wasapi_host {
template <typename T> IID IidOf() {
    return __uuidof(T);
}
} // namespace wasapi_host
#else
#include "corran/audio/wasapi/host_wasapi.h"
#endif
