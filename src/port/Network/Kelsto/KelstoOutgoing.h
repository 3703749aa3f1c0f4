#pragma once
// The packets waiting to be written to the room, capped in count and in bytes. Past a
// cap the team's progress is never dropped: a player update takes the place of the one
// waiting for the same teammate, the other per-frame player packets are dropped, and any
// other packet takes the place of a waiting per-frame packet or, with none left, is kept
// past the cap; the first such is told as an overflow, on which the owner ends the
// connection (what waits is written after the next join). The first packet turned away
// or replaced after the queue was last empty logs one warning. Used under its owner's
// lock.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>

class KelstoOutgoingQueue {
  public:
    enum class Admission { Queued, Replaced, Dropped, Overflowed };

    KelstoOutgoingQueue(size_t cap, size_t capBytes) : mCap(cap), mCapBytes(capBytes) {}

    // Takes a packet of bytes (Kelsto_PacketBytes) as the rules above say.
    Admission Push(nlohmann::json packet, size_t bytes);
    // Every waiting packet, oldest first; the queue is empty after.
    std::deque<nlohmann::json> TakeAll();
    // Packets not wholly written go back in front of those queued since, in their order.
    void PutBack(std::deque<nlohmann::json> unsent);

    size_t Size() const { return mEntries.size(); }
    size_t Bytes() const { return mBytes; }

  private:
    enum class Kind { Progress, PlayerUpdate, Frame };
    struct Entry {
        nlohmann::json packet;
        size_t bytes;
        Kind kind;
        uint32_t target;
    };

    static Entry Classify(nlohmann::json packet, size_t bytes);
    bool Full(size_t bytes) const;
    void Append(Entry entry);
    // Drops the oldest waiting per-frame packet (a player update included); false with none.
    bool DropOldestFrame();
    void Reindex();
    void Warn(const char* what);

    size_t mCap;
    size_t mCapBytes;
    std::deque<Entry> mEntries;
    size_t mBytes = 0;
    // The position of the waiting player update for each teammate (0: sent to all).
    std::map<uint32_t, size_t> mUpdateAt;
    bool mWarned = false;
    bool mOverflowed = false;
};
