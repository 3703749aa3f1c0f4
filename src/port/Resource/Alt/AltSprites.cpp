/*
 * Answers requests for a sprite chunk's HD path. A head-draw event leaves a colour index in
 * thread-local storage and the next chunk resolved on that thread takes it, so the head event must
 * come first. Resolving turns the chunk's address into its registered name, then tries the
 * coloured variant and after it the plain name. Results of the file checks are cached, misses
 * included, and nothing here drops them, so a file added later under a checked name goes
 * unnoticed.
 */
#include "Resource/Alt/AltSprites.h"

#include "Enhancements/Events/PortEvents.h"
#include "InitRegistry.h"
#include "Resource/Alt/AltAssets.h"

#include "libquillon/bridge/eventbridge.h"

#include <array>
#include <cstring>
#include <string>
#include <unordered_map>

namespace {

constexpr int32_t kListenerPriority = 1;
constexpr int32_t kNoColour = -1;
constexpr const char* kSource = "src/port/Resource/Alt/AltSprites.cpp";
constexpr std::array<const char*, 5> kColourNames = { "BLUE", "GREEN", "ORANGE", "PURPLE", "YELLOW" };
constexpr size_t kPrefixLength = sizeof(kAltPathPointerPrefix) - 1;

thread_local int32_t sPendingColour = kNoColour;
// Both caches are guarded by the chunk-name registry's mutex.
std::unordered_map<const char*, bool> sHasAltFile;
std::unordered_map<std::string, const char*> sColourVariants;

RegisterInitFunc sInit(AltSprites_Register, {});

bool HasPrefix(const char* text) {
    return std::strncmp(text, kAltPathPointerPrefix, kPrefixLength) == 0;
}

} // namespace

void AltSprites_Register() {
    // Until the port's events are registered nothing raises them.
    if (PortEventIds::ResolveSpriteHdPath != EVENT_ID_NONE) {
        EventSystemRegisterListener(PortEventIds::ResolveSpriteHdPath, AltSprites_OnResolveSpriteHdPath,
                                    kListenerPriority, kSource, __LINE__);
    }
    if (PortEventIds::OnWimbitHeadDraw != EVENT_ID_NONE) {
        EventSystemRegisterListener(PortEventIds::OnWimbitHeadDraw, AltSprites_OnWimbitHeadDraw, kListenerPriority,
                                    kSource, __LINE__);
    }
}

void AltSprites_OnWimbitHeadDraw(void* event) {
    sPendingColour = static_cast<WimbitHeadDrawArgs*>(event)->index;
}

void AltSprites_OnResolveSpriteHdPath(void* event) {
    auto* args = static_cast<ResolveSpriteHdArgs*>(event);
    const char* answer = AltSprites_ResolveChunk(args->sprite);
    if (args->hdTexture != nullptr) {
        *args->hdTexture = answer;
    }
}

const char* AltSprites_ResolveChunk(const void* chunk) {
    const int32_t colour = sPendingColour;
    // Cleared before the early returns, so a colour cannot linger and reach a later, unrelated
    // chunk.
    sPendingColour = kNoColour;
    if (chunk == nullptr || !AltAssets_IsEnabled()) {
        return nullptr;
    }
    std::lock_guard lock(ChunkNameRegistry_Mutex());
    // The mutex is already held and is not recursive, so the variant that locks must not be called
    // here.
    const char* name = ChunkNameRegistry_LookupLocked(chunk);
    if (name == nullptr) {
        return nullptr;
    }
    if (colour >= 0) {
        if (const char* variant = AltSprites_ResolveColourVariant(name, colour)) {
            return variant;
        }
    }
    return AltSprites_HasAltFile(name) ? name : nullptr;
}

const char* AltSprites_ResolveColourVariant(const char* name, int32_t colour) {
    // The unsigned cast turns negative indexes into huge ones, so one comparison rejects
    // everything outside 0 to 4.
    if (static_cast<uint32_t>(colour) >= kColourNames.size()) {
        return nullptr;
    }
    const std::string key = std::string(name) + "_" + kColourNames[static_cast<uint32_t>(colour)];
    if (const auto found = sColourVariants.find(key); found != sColourVariants.end()) {
        return found->second;
    }
    const char* variant = nullptr;
    if (HasPrefix(key.c_str()) && AltAssets_HasAltFile(key.substr(kPrefixLength))) {
        // The local key dies with this call, so the cached pointer has to come from the pool.
        variant = HdPathPool_Intern(key);
    }
    sColourVariants.emplace(key, variant);
    return variant;
}

bool AltSprites_HasAltFile(const char* name) {
    if (const auto found = sHasAltFile.find(name); found != sHasAltFile.end()) {
        return found->second;
    }
    // The prefix test comes first: it fails for names shorter than the prefix, so the offset never
    // passes their end.
    const bool exists = HasPrefix(name) && AltAssets_HasAltFile(name + kPrefixLength);
    sHasAltFile.emplace(name, exists);
    return exists;
}
