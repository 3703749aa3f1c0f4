// Neutral bodies for the services the context installs that are not built yet.
#include "corran/Context.h"
#include "corran/audio/Audio.h"
#include "corran/debug/Console.h"
#include "corran/debug/CrashHandler.h"
#include "corran/events/EventSystem.h"
#include "corran/resource/ResourceManager.h"
#include "corran/window/FileDropMgr.h"

namespace Corran {

// Defaulted here rather than in the header, so the members' types need be complete only where
// these bodies are compiled.
ResourceManager::ResourceManager() = default;
ResourceManager::~ResourceManager() = default;
void ResourceManager::Init(const std::vector<std::string>&, const std::unordered_set<uint32_t>&, int32_t) {
}
// Stays false even after Init, which ignores its archive paths, hashes and number; a caller that
// waits for true would wait forever.
bool ResourceManager::IsLoaded() {
    return false;
}

Console::Console() = default;
Console::~Console() = default;

CrashHandler::CrashHandler() = default;
CrashHandler::~CrashHandler() = default;

EventSystem::EventSystem() = default;
EventSystem::~EventSystem() = default;

FileDropMgr::FileDropMgr() = default;
FileDropMgr::~FileDropMgr() = default;

// Only the settings are kept; Init opens no device.
Audio::Audio(AudioSettings settings) : mAudioSettings(settings) {
}
Audio::~Audio() = default;
void Audio::Init() {
}

// Reports success so that a caller checking the result carries on.
bool Context::InitLogging(int32_t) {
    return true;
}

} // namespace Corran
