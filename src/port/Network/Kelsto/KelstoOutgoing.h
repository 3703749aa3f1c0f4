#pragma once
// The packets waiting to be written to the room, for one session (Open to Close: one
// room on one host). Three kinds:
// - per-frame state (player updates, animation starts and sub-ranges, sounds, the
//   fight's and the minigame's updates): at most one of each type waits per teammate, a
//   newer one taking the waiting one's place (a full player update stays full);
// - the team's progress (flags, items, abilities, collectibles, checks, objects,
//   puzzles): kept from one connection of the session to the next, taken while the
//   client reconnects too, so that what was set meanwhile reaches the team after the
//   next join;
// - the rest, which belongs to its connection.
// A connection's end lets go of all but the progress. Past a cap in count or in bytes
// the progress is never dropped: it takes the place of a waiting per-frame packet or,
// with none left, is kept past the cap; the first such is told as an overflow, on which
// the owner ends the connection (what waits is written after the next join). The first
// packet turned away after the queue was last empty logs one warning. Used under its
// owner's lock.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <utility>

class KelstoOutgoingQueue {
  public:
    enum class Admission { Queued, Replaced, Dropped, Overflowed };

    KelstoOutgoingQueue(size_t cap, size_t capBytes) : mCap(cap), mCapBytes(capBytes) {}

    // A session begins, with nothing waiting; Close ends it: everything waiting goes and
    // nothing is taken (nor put back) until the next Open.
    void Open();
    void Close();
    // Takes a packet of bytes (Kelsto_PacketBytes) as the rules above say; while not
    // connected only the team's progress is taken.
    Admission Push(nlohmann::json packet, size_t bytes, bool connected = true);
    // The oldest waiting packet, taken out; nothing when none waits.
    std::optional<nlohmann::json> Pop();
    // A packet Pop gave that was not wholly written goes back in front.
    void PutBack(nlohmann::json packet);
    // The connection ended: all but the team's progress goes.
    void EndConnection();

    size_t Size() const { return mEntries.size(); }
    size_t Bytes() const { return mBytes; }

  private:
    enum class Kind { Progress, Frame, Connection };
    // The type and the teammate a per-frame packet is for (0: every one).
    using FrameKey = std::pair<std::string, uint32_t>;
    struct Entry {
        nlohmann::json packet;
        size_t bytes;
        Kind kind;
        FrameKey key;
    };
    using Entries = std::list<Entry>;

    static Entry Classify(nlohmann::json packet, size_t bytes);
    bool Full(size_t bytes) const;
    void Append(Entry entry);
    // The waiting per-frame packet takes the newer one's content.
    void Replace(Entry& waiting, Entry newer);
    void Erase(Entries::iterator at);
    // Drops the oldest waiting per-frame packet; false with none.
    bool DropOldestFrame();
    void Warn(const char* what);

    size_t mCap;
    size_t mCapBytes;
    bool mOpen = false;
    Entries mEntries;
    size_t mBytes = 0;
    // The waiting per-frame packet of each type and teammate.
    std::map<FrameKey, Entries::iterator> mFrameAt;
    bool mWarned = false;
    bool mOverflowed = false;
};
