/*
 * Swaps the segment base of an animated model texture for the address of a pooled HD path.
 * ModelInfo_Record fills the map, and the resolve listener looks the model up by its texture data,
 * names the current frame and asks whether a pack has it.
 */
#include "Resource/Alt/AltAnimTextures.h"

#include "Enhancements/Events/PortEvents.h"
#include "InitRegistry.h"
#include "Resource/Alt/AltAssets.h"

#include "libquillon/bridge/eventbridge.h"

std::unordered_map<uint64_t, ModelInfo> gModelInfoMap;
std::mutex gModelInfoMutex;

namespace {

constexpr int32_t kListenerPriority = 1;
constexpr uint32_t kSlotCount = 4;

// Remembers missing files too, so a path that was once absent stays absent for the rest of the
// run.
std::unordered_map<std::string, bool> sHasEntryCache;

RegisterInitFunc sInit(AltAnimTextures_Register, {});

} // namespace

void ModelInfo_Record(uint64_t key, const std::string& path, const ModelAnimTextureSlots& slots) {
    std::lock_guard lock(gModelInfoMutex);
    ModelInfo& info = gModelInfoMap[key];
    info.path = path;
    info.animTextures = slots;
}

void AltAnimTextures_Register() {
    // Until the port's events are registered nothing raises it.
    if (PortEventIds::ResolveAnimTextureHd == EVENT_ID_NONE) {
        return;
    }
    EventSystemRegisterListener(PortEventIds::ResolveAnimTextureHd, AltAnimTextures_OnResolve, kListenerPriority,
                                "src/port/Resource/Alt/AltAnimTextures.cpp", __LINE__);
}

void AltAnimTextures_OnResolve(void* event) {
    auto* args = static_cast<ResolveAnimTextureHdArgs*>(event);
    if (args->texture == nullptr) {
        return;
    }
    // Starts as the game's own base, so writing it back changes nothing when no HD frame is found.
    uint64_t address = reinterpret_cast<uintptr_t>(*args->texture);
    AltAnimTextures_ResolveHd(reinterpret_cast<uintptr_t>(args->textureData), args->slot,
                              static_cast<uint32_t>(args->frameOffset), &address);
    *args->texture = reinterpret_cast<const void*>(static_cast<uintptr_t>(address));
}

bool AltAnimTextures_HasEntry(const std::string& path) {
    if (const auto found = sHasEntryCache.find(path); found != sHasEntryCache.end()) {
        return found->second;
    }
    const bool exists = AltAssets_HasAltFile(path);
    sHasEntryCache.emplace(path, exists);
    return exists;
}

void AltAnimTextures_ResolveHd(uint64_t textureData, int32_t slot, uint32_t frameOffset, uint64_t* outAddress) {
    // The cast turns a negative slot into a huge number, so one comparison refuses both ends.
    if (static_cast<uint32_t>(slot) >= kSlotCount || outAddress == nullptr || !AltAssets_IsEnabled()) {
        return;
    }
    std::lock_guard lock(gModelInfoMutex);
    const auto found = gModelInfoMap.find(textureData);
    if (found == gModelInfoMap.end()) {
        return;
    }
    const ModelAnimTextureSlot& animTexture = found->second.animTextures[static_cast<uint32_t>(slot)];
    if (animTexture.textureIndex < 0 || animTexture.frameSize == 0) {
        return;
    }
    // With a frame size of 2048, offset 4096 is frame 2 and texture 5 gives "_tex_5_frame_2";
    // frame 0 has no frame suffix.
    const uint32_t frame = frameOffset / static_cast<uint32_t>(animTexture.frameSize);
    std::string path = found->second.path + "_tex_" + std::to_string(animTexture.textureIndex);
    if (frame != 0) {
        path += "_frame_" + std::to_string(frame);
    }
    if (AltAnimTextures_HasEntry(path)) {
        // The display list adds segmentOffset to the base, so it is subtracted here to make the
        // sum land exactly on the pooled text.
        const char* pooled = HdPathPool_Intern(kAltPathPointerPrefix + path);
        *outAddress = reinterpret_cast<uint64_t>(pooled) - animTexture.segmentOffset;
    }
}
