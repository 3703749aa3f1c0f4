#pragma once
// What the archives open at one time may hold together. Each cap of an archive bounds
// one archive; a mods folder of many archives, each under every cap, would still add
// up to more than start-up can list or memory hold. Every archive takes its share
// before it lists or reads anything and gives it back when it is destroyed, so only
// the archives alive count.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace Corran {

struct ArchiveTotals {
    uint64_t archives = 0;
    // Entries listed: a zip's count as its directory declares it, a folder's files.
    uint64_t entries = 0;
    // The bytes of the listings: a zip's central directory (names, extra fields and
    // comments), a folder's entry names.
    uint64_t listingBytes = 0;
    // The "version" and "manifest.json" entries that every archive reads as it loads.
    uint64_t descriptionBytes = 0;
};

class ArchiveBudget {
  public:
    // What a run may hold: a user keeps a few dozen mods, and the game's own archive
    // lists a few thousand entries. Every listed entry costs its name several times
    // over in the tables of its archive and of the archive manager.
    static constexpr ArchiveTotals kDefaultLimits { 4096, 250000, 64ull << 20, 16ull << 20 };

    explicit ArchiveBudget(const ArchiveTotals& limits = kDefaultLimits);

    // Adds share to what is held; false, adding nothing and with the reason set, when
    // a total would pass its limit.
    bool Take(const ArchiveTotals& share, std::string& reason);
    void Give(const ArchiveTotals& share);
    ArchiveTotals Held();

  private:
    ArchiveTotals mLimits;
    ArchiveTotals mHeld;
    std::mutex mMutex;
};

} // namespace Corran
