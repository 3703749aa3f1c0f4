#include "libquillon/bridge/resourcebridge.h"

#include "bytestream/PathHash.h"
#include "corran/Context.h"
#include "corran/resource/ResourceManager.h"
#include "corran/resource/archive/ArchiveManager.h"
#include "yarro/resource/type/Texture.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <spdlog/spdlog.h>
#include <string>

namespace {

// Held for the call, so that the manager outlives it even if the context drops it.
std::shared_ptr<Corran::ResourceManager> Manager() {
    return Corran::Context::GetInstance()->GetResourceManager();
}

std::shared_ptr<Corran::ArchiveManager> Archives() {
    return Manager()->GetArchiveManager();
}

// The texture a load answers; null, with the error logged, when the load fails or
// the resource is not a texture.
template <typename Key> std::shared_ptr<Yarro::Texture> LoadTexture(const Key& key) {
    auto texture = std::dynamic_pointer_cast<Yarro::Texture>(Manager()->LoadResource(key));
    if (texture == nullptr) {
        SPDLOG_ERROR("Given texture path is a non-existent resource");
    }
    return texture;
}

template <typename Key> uint16_t TextureWidth(const Key& key) {
    const auto texture = LoadTexture(key);
    return texture != nullptr ? texture->Width : 0xFFFF;
}

template <typename Key> uint16_t TextureHeight(const Key& key) {
    const auto texture = LoadTexture(key);
    return texture != nullptr ? texture->Height : 0xFFFF;
}

template <typename Key> uint64_t TextureSize(const Key& key) {
    const auto texture = LoadTexture(key);
    return texture != nullptr ? texture->ImageDataSize : std::numeric_limits<uint64_t>::max();
}

template <typename Key> void Dirty(const Key& key) {
    if (const auto resource = Manager()->LoadResource(key)) {
        resource->Dirty();
    }
}

} // namespace

bool IsResourceManagerLoaded(void) {
    return Manager()->IsLoaded();
}

uint64_t ResourceGetCrcByName(const char* path) {
    return crc64_path_hash(path);
}

const char* ResourceGetNameByCrc(uint64_t crc) {
    return Archives()->GetFileNameByHash(crc);
}

void* ResourceGetDataByName(const char* path) {
    return Manager()->GetResourceRawPointer(path);
}

void* ResourceGetDataByCrc(uint64_t crc) {
    return Manager()->GetResourceRawPointer(crc);
}

uint64_t ResourceGetSizeByName(const char* path) {
    return Manager()->GetResourceSize(path);
}

uint64_t ResourceGetSizeByCrc(uint64_t crc) {
    return Manager()->GetResourceSize(crc);
}

bool ResourceGetIsCustomByName(const char* path) {
    return Manager()->GetResourceIsCustom(path);
}

bool ResourceGetIsCustomByCrc(uint64_t crc) {
    return Manager()->GetResourceIsCustom(crc);
}

uint16_t ResourceGetTexWidthByName(const char* path) {
    return TextureWidth(std::string(path));
}

uint16_t ResourceGetTexWidthByCrc(uint64_t crc) {
    return TextureWidth(crc);
}

uint16_t ResourceGetTexHeightByName(const char* path) {
    return TextureHeight(std::string(path));
}

uint16_t ResourceGetTexHeightByCrc(uint64_t crc) {
    return TextureHeight(crc);
}

uint64_t ResourceGetTexSizeByName(const char* path) {
    return TextureSize(std::string(path));
}

uint64_t ResourceGetTexSizeByCrc(uint64_t crc) {
    return TextureSize(crc);
}

void ResourceDirtyByName(const char* path) {
    Dirty(std::string(path));
}

void ResourceDirtyByCrc(uint64_t crc) {
    Dirty(crc);
}

void ResourceDirtyDirectory(const char* mask) {
    Manager()->DirtyResources(std::string(mask));
}

void ResourceLoadDirectory(const char* mask) {
    Manager()->LoadResources(std::string(mask));
}

void ResourceLoadDirectoryAsync(const char* mask) {
    Manager()->LoadResourcesAsync(std::string(mask), 0);
}

void ResourceUnloadByName(const char* path) {
    Manager()->UnloadResource(std::string(path));
}

void ResourceUnloadByCrc(uint64_t crc) {
    // A hash no archive knows has no path to unload.
    if (const char* path = ResourceGetNameByCrc(crc)) {
        ResourceUnloadByName(path);
    }
}

void ResourceUnloadDirectory(const char* mask) {
    Manager()->UnloadResources(std::string(mask));
}

void ResourceGetGameVersions(uint32_t* versions, uint64_t capacityBytes, uint64_t* count) {
    const std::vector<uint32_t> list = Archives()->GetGameVersions();
    const uint64_t bytes = std::min<uint64_t>(list.size() * sizeof(uint32_t), capacityBytes);
    if (bytes > 0) {
        std::memcpy(versions, list.data(), bytes);
    }
    *count = list.size();
}

bool ResourceHasGameVersion(uint32_t version) {
    const std::vector<uint32_t> list = Archives()->GetGameVersions();
    return std::find(list.begin(), list.end(), version) != list.end();
}
