/*
 * Keeps type-erased values in one hash map under an object address and a data id. Nothing here
 * follows an object's lifetime: an entry stays until Erase or Clear, and a new object at the same
 * address would find it.
 */
#include "HookRegistry.h"

#include <functional>

HookRegistry& HookRegistry::Get() {
    static HookRegistry registry;
    return registry;
}

uint32_t HookRegistry::NextId() {
    return mNextId++;
}

void HookRegistry::Set(const void* object, int32_t dataId, std::any value) {
    mValues.insert_or_assign(Key { object, dataId }, std::move(value));
}

std::any* HookRegistry::Find(const void* object, int32_t dataId) {
    // The returned pointer survives later insertions, but not the erasing of its entry.
    const auto found = mValues.find(Key { object, dataId });
    return found != mValues.end() ? &found->second : nullptr;
}

void HookRegistry::Erase(const void* object, int32_t dataId) {
    mValues.erase(Key { object, dataId });
}

void HookRegistry::Clear() {
    mValues.clear();
}

size_t HookRegistry::KeyHash::operator()(const Key& key) const {
    const size_t objectHash = std::hash<const void*> {}(key.object);
    return objectHash ^
           (std::hash<int32_t> {}(key.dataId) + 0x9e3779b97f4a7c15ULL + (objectHash << 6) + (objectHash >> 2));
}
