#pragma once
// The cap of one store that peers fill (broken objects, held packets and the like):
// past it new entries are dropped, and the first drop logs one warning, which stays
// the only one until the store's owner empties the store and calls Rearm. Used on one
// thread per store.
#include <spdlog/spdlog.h>

#include <cstddef>

class KelstoStoreLimit {
  public:
    constexpr KelstoStoreLimit(const char* what, size_t cap) : mWhat(what), mCap(cap) {}

    size_t Cap() const { return mCap; }

    // True when a store of size entries takes one more (an entry it already holds is
    // always taken, it does not grow the store).
    bool Admits(size_t size, bool alreadyHeld = false) {
        if (alreadyHeld || size < mCap) {
            return true;
        }
        if (!mWarned) {
            mWarned = true;
            SPDLOG_WARN("[Kelsto] The {} are {} already; further ones are dropped", mWhat, mCap);
        }
        return false;
    }

    // The store was emptied: its next overflow warns again.
    void Rearm() { mWarned = false; }

  private:
    const char* mWhat;
    size_t mCap;
    bool mWarned = false;
};
