#pragma once
// A hash map from a 64-bit record id to a 32-bit record index that keeps its memory
// when it is cleared, so that a recording tick reuses it without allocating.
#include <cstddef>
#include <cstdint>
#include <vector>

class InterpIdIndexMap {
  public:
    // Makes room for count entries without growing again.
    void Reserve(size_t count);
    // Forgets every entry; the memory stays.
    void Clear();
    size_t Size() const { return mSize; }

    // The index stored under id, or null.
    const uint32_t* Find(uint64_t id) const;
    uint32_t* Find(uint64_t id);
    // Stores index under id unless id is present. Answers the stored value and whether
    // it was inserted now.
    uint32_t* Insert(uint64_t id, uint32_t index, bool* inserted);

  private:
    struct Entry {
        uint64_t id;
        uint32_t index;
        // The entry is used when this equals the map's generation.
        uint32_t generation;
    };

    size_t SlotOf(uint64_t id) const;
    void Grow(size_t capacity);

    std::vector<Entry> mEntries;
    uint32_t mGeneration = 1;
    size_t mSize = 0;
    unsigned mShift = 64;
};
