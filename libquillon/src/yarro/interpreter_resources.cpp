#include "yarro/interpreter_resources.h"

#include "corran/Context.h"
#include "corran/resource/ResourceManager.h"
#include "corran/resource/archive/ArchiveManager.h"
#include "yarro/resource/type/Texture.h"

namespace Yarro {

namespace {

std::shared_ptr<Corran::ResourceManager> Manager() {
    Corran::Context* context = Corran::Context::GetInstance();
    return context != nullptr ? context->GetResourceManager() : nullptr;
}

} // namespace

void* gfx_resource_by_path(const char* path) {
    const auto manager = Manager();
    return manager != nullptr && path != nullptr ? manager->GetResourceRawPointer(path) : nullptr;
}

void* gfx_resource_by_hash(uint64_t pathHash) {
    const auto manager = Manager();
    return manager != nullptr ? manager->GetResourceRawPointer(pathHash) : nullptr;
}

std::shared_ptr<Texture> gfx_load_texture(const std::string& path) {
    const auto manager = Manager();
    return manager != nullptr ? std::dynamic_pointer_cast<Texture>(manager->LoadResourceProcess(path)) : nullptr;
}

const char* gfx_path_of_hash(uint64_t pathHash) {
    const auto manager = Manager();
    const auto archives = manager != nullptr ? manager->GetArchiveManager() : nullptr;
    return archives != nullptr ? archives->GetFileNameByHash(pathHash) : nullptr;
}

uint64_t gfx_slot_hash(const Gfx* slot) {
    return (slot->w0 << 32) + slot->w1;
}

} // namespace Yarro
