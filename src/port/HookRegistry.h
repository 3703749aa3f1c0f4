#pragma once
// Data that port features attach to the game's objects, keyed by the object's address
// and a data id each feature takes once at start-up. The registry owns the values.
// Created on first use; used from the game thread and its listeners, without a lock.
#include <any>
#include <cstddef>
#include <cstdint>
#include <unordered_map>

class HookRegistry {
  public:
    // The process-wide registry, made on the first call from any thread.
    static HookRegistry& Get();

    // A new data id (0, 1, 2, ...).
    uint32_t NextId();
    // Stores value for the object and id, replacing and destroying an earlier one.
    void Set(const void* object, int32_t dataId, std::any value);
    // The value for the object and id; null when none.
    std::any* Find(const void* object, int32_t dataId);
    // Destroys the value for the object and id, if any.
    void Erase(const void* object, int32_t dataId);
    // Destroys every value (exit).
    void Clear();

  private:
    struct Key {
        const void* object;
        int32_t dataId;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const;
    };

    std::unordered_map<Key, std::any, KeyHash> mValues;
    uint32_t mNextId = 0;
};
