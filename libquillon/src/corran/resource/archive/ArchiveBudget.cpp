/*
 * Keeps the totals that open archives hold together and checks them against fixed limits. Archives
 * book with Take and return the same amounts with Give; one mutex guards the totals, so a check
 * and its booking cannot be split by another thread.
 */
#include "corran/resource/archive/ArchiveBudget.h"

#include <fmt/format.h>

namespace Corran {

namespace {

// Whether adding share to held stays within limit; the reason names the total when not.
bool Fits(uint64_t held, uint64_t share, uint64_t limit, const char* what, std::string& reason) {
    // Testing share first keeps limit - share from wrapping, and held + share is never computed,
    // so it cannot overflow. With limit 10 and share 4, held 6 fits and 7 does not.
    if (share <= limit && held <= limit - share) {
        return true;
    }
    reason = fmt::format("its {} {} would pass the {} that the open archives may hold together ({} held)", share, what,
                         limit, held);
    return false;
}

} // namespace

ArchiveBudget::ArchiveBudget(const ArchiveTotals& limits) : mLimits(limits) {}

// All or nothing: the totals change only after all four fit.
bool ArchiveBudget::Take(const ArchiveTotals& share, std::string& reason) {
    std::lock_guard lock(mMutex);
    if (!Fits(mHeld.archives, share.archives, mLimits.archives, "archive", reason) ||
        !Fits(mHeld.entries, share.entries, mLimits.entries, "entries", reason) ||
        !Fits(mHeld.listingBytes, share.listingBytes, mLimits.listingBytes, "bytes of listing", reason) ||
        !Fits(mHeld.descriptionBytes, share.descriptionBytes, mLimits.descriptionBytes, "bytes of version and manifest",
              reason)) {
        return false;
    }
    mHeld.archives += share.archives;
    mHeld.entries += share.entries;
    mHeld.listingBytes += share.listingBytes;
    mHeld.descriptionBytes += share.descriptionBytes;
    return true;
}

// The share must have been taken before, since the unsigned totals would wrap below zero.
void ArchiveBudget::Give(const ArchiveTotals& share) {
    std::lock_guard lock(mMutex);
    mHeld.archives -= share.archives;
    mHeld.entries -= share.entries;
    mHeld.listingBytes -= share.listingBytes;
    mHeld.descriptionBytes -= share.descriptionBytes;
}

ArchiveTotals ArchiveBudget::Held() {
    std::lock_guard lock(mMutex);
    return mHeld;
}

} // namespace Corran
