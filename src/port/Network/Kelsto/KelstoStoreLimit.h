#pragma once
// The cap of one store that peers fill (broken objects, held packets and the like):
// past it new entries are dropped, and the first drop logs one warning, which stays
// the only one until the store's owner empties the store and calls Rearm. A store of
// packets is capped in bytes as well. Used on one thread per store.
#include <spdlog/spdlog.h>

#include <cstddef>
#include <cstdint>
#include <string>

class KelstoStoreLimit {
  public:
    constexpr KelstoStoreLimit(const char* what, size_t cap, size_t capBytes = SIZE_MAX)
        : mWhat(what), mCap(cap), mCapBytes(capBytes) {}

    size_t Cap() const { return mCap; }
    size_t CapBytes() const { return mCapBytes; }

    // True when a store of size entries takes one more (an entry it already holds is
    // always taken, it does not grow the store).
    bool Admits(size_t size, bool alreadyHeld = false) {
        if (alreadyHeld || size < mCap) {
            return true;
        }
        Warn(fmt::format("are {} already", mCap));
        return false;
    }

    // True when a store of size entries holding heldBytes takes one more of bytes: it
    // stays within both caps, or it is empty (one entry, however large, is taken).
    bool AdmitsBytes(size_t size, size_t heldBytes, size_t bytes) {
        if (!Admits(size)) {
            return false;
        }
        if (size == 0 || (heldBytes <= mCapBytes && bytes <= mCapBytes - heldBytes)) {
            return true;
        }
        Warn(fmt::format("hold {} bytes already", heldBytes));
        return false;
    }

    // The store was emptied: its next overflow warns again.
    void Rearm() { mWarned = false; }

  private:
    void Warn(const std::string& state) {
        if (!mWarned) {
            mWarned = true;
            SPDLOG_WARN("[Kelsto] The {} {}; further ones are dropped", mWhat, state);
        }
    }

    const char* mWhat;
    size_t mCap;
    size_t mCapBytes;
    bool mWarned = false;
};
