#pragma once
// Fake COM device layer for the WASAPI player: an enumerator, a device, an audio
// client and a render client that record what the player asks of them and answer
// what the test scripts. The device buffer plays nothing by itself: the test sets how
// many frames are queued.
#include "corran/audio/WasapiAudioPlayer.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace wasapitest {

struct FakeSystem {
    // Failing calls by name ("CreateEnumerator", "Register", "GetDefaultAudioEndpoint",
    // "Activate", "Initialize", "GetBufferSize", "GetService", "GetCurrentPadding",
    // "GetBuffer", "ReleaseBuffer", "Start") and the result they answer.
    std::map<std::string, HRESULT> failures;
    UINT32 bufferFrames = 4410;
    // Frames the device holds; the player's writes add to it.
    UINT32 queuedFrames = 0;

    // Records.
    int enumeratorsCreated = 0;
    int threadEntries = 0;
    int registrations = 0;
    int unregistrations = 0;
    int endpointRequests = 0;
    int starts = 0;
    int stops = 0;
    int getBufferCalls = 0;
    IMMNotificationClient* notificationClient = nullptr;
    std::vector<WAVEFORMATEXTENSIBLE> formats;
    std::vector<DWORD> streamFlags;
    std::vector<REFERENCE_TIME> durations;
    std::vector<uint8_t> rendered;
    // Fake objects alive now (each reference-counted object counts once).
    int liveObjects = 0;

    HRESULT Answer(const std::string& call) const;
    // The player's view of this system.
    Corran::WasapiSystem System();
};

} // namespace wasapitest
