#include "yarro/interpreter_resources.h"

#include "corran/Context.h"
#include "corran/resource/ResourceManager.h"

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

uint64_t gfx_slot_hash(const Gfx* slot) {
    return (slot->w0 << 32) + slot->w1;
}

} // namespace Yarro
