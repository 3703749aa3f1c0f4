/*
 * Holds outgoing packets in one list, oldest first, and decides for each new packet whether it
 * waits, takes over a waiting one's place or is turned away. Push sorts a packet by its type
 * through Classify, and Pop hands out the front. A map from type and teammate to list position
 * finds the waiting per-frame packet, so the list, the map and the byte total must change
 * together; Append, Replace, Erase and PutBack see to that.
 */
#include "port/Network/Kelsto/KelstoOutgoing.h"
#include "port/Network/Kelsto/KelstoPacketBytes.h"

#include <spdlog/spdlog.h>

#include <set>

namespace {

// Sent each frame and told again by the next frame's: the newest is the one to send.
const std::set<std::string> kFrameTypes = { "PLAYER_UPDATE", "PLAYER_UPDATE_FULL", "PLAYER_ANIM",  "PLAYER_SUBRANGE",
                                            "PLAYER_SFX",    "FIGHT_UPDATE",       "DRASP_UPDATE" };
// The team's progress, which outlives the connection it was meant for.
const std::set<std::string> kProgressTypes = { "SET_FLAG",      "UNSET_FLAG",  "ITEM_COUNT", "SET_ABILITY",
                                               "COLLECT_ITEM",  "SET_CHECK_STATUS", "PLINKET_SPAWN",
                                               "BREAK_OBJECT",  "HUT_SMASH",   "EGG_TOLL",   "PUZZLE_STEP",
                                               "PUZZLE_COUNT" };
// A full player update and a plain one share their teammate's place.
constexpr const char* kPlayerUpdate = "PLAYER_UPDATE";
constexpr const char* kFullPlayerUpdate = "PLAYER_UPDATE_FULL";
// What only a full player update carries.
constexpr const char* kFullOnlyKeys[] = { "anim_id", "anim_control" };

} // namespace

// A packet whose type is missing or not a string falls into the Connection kind. Only per-frame
// packets get a filled key; the others carry an empty one that is never looked up.
KelstoOutgoingQueue::Entry KelstoOutgoingQueue::Classify(nlohmann::json packet, size_t bytes) {
    const auto type = packet.find("type");
    std::string name = type != packet.end() && type->is_string() ? type->get<std::string>() : "";
    Kind kind = Kind::Connection;
    uint32_t target = 0;
    if (kFrameTypes.count(name) != 0) {
        kind = Kind::Frame;
        const auto to = packet.find("targetClientId");
        // Without an unsigned targetClientId the target is 0, so packets for everyone replace one
        // another but not those for a single teammate.
        target = to != packet.end() && to->is_number_unsigned() ? to->get<uint32_t>() : 0;
        // Only the key's name changes, not the packet: a full and a plain update for client 7 both
        // get the key "PLAYER_UPDATE", 7.
        if (name == kFullPlayerUpdate) {
            name = kPlayerUpdate;
        }
    } else if (kProgressTypes.count(name) != 0) {
        kind = Kind::Progress;
    }
    return { std::move(packet), bytes, kind, { kind == Kind::Frame ? std::move(name) : std::string(), target } };
}

void KelstoOutgoingQueue::Open() {
    Close();
    mOpen = true;
}

void KelstoOutgoingQueue::Close() {
    mOpen = false;
    mEntries.clear();
    mFrameAt.clear();
    mBytes = 0;
}

KelstoOutgoingQueue::Admission KelstoOutgoingQueue::Push(nlohmann::json packet, size_t bytes, bool connected) {
    if (!mOpen) {
        return Admission::Dropped;
    }
    // Both flags last until a packet arrives at an empty queue, so a long jam logs once and
    // reports one overflow.
    if (mEntries.empty()) {
        mWarned = false;
        mOverflowed = false;
    }
    Entry entry = Classify(std::move(packet), bytes);
    if (entry.kind == Kind::Frame) {
        const auto waiting = mFrameAt.find(entry.key);
        if (waiting != mFrameAt.end()) {
            // Comes before the connection and cap tests, since a replacement adds no entry: it
            // succeeds in a full queue and keeps the waiting packet's position.
            Replace(*waiting->second, std::move(entry));
            return Admission::Replaced;
        }
    }
    if (!connected && entry.kind != Kind::Progress) {
        return Admission::Dropped;
    }
    if (!Full(bytes)) {
        Append(std::move(entry));
        return Admission::Queued;
    }
    if (entry.kind == Kind::Frame) {
        Warn("per-frame packets without one waiting for their teammate are dropped");
        return Admission::Dropped;
    }
    // Progress and connection packets both get here. With a cap of 3 and frame, progress, frame
    // waiting, one pass drops the first frame and the newcomer fits. The loop ends when there is
    // room or no frame is left.
    while (Full(bytes) && DropOldestFrame()) {
    }
    // Measured before Append, because afterwards the newcomer itself would count against the cap.
    const bool fits = !Full(bytes);
    Append(std::move(entry));
    if (fits) {
        Warn("per-frame packets make room for the team's progress");
        return Admission::Queued;
    }
    // Later packets past the cap are still kept but answered with Queued, so the owner is told to
    // end the connection only once.
    if (mOverflowed) {
        return Admission::Queued;
    }
    mOverflowed = true;
    SPDLOG_WARN("[Kelsto] The packets waiting to be written fill their queue with the team's progress ({} packets, "
                "{} bytes); the connection ends and they are written after the next join",
                mEntries.size(), mBytes);
    return Admission::Overflowed;
}

std::optional<nlohmann::json> KelstoOutgoingQueue::Pop() {
    if (mEntries.empty()) {
        return std::nullopt;
    }
    nlohmann::json packet = std::move(mEntries.front().packet);
    Erase(mEntries.begin());
    return packet;
}

void KelstoOutgoingQueue::PutBack(nlohmann::json packet) {
    if (!mOpen) {
        return;
    }
    Entry entry = Classify(std::move(packet), 0);
    // Pop gives out the packet without its size, so the size is counted anew. The cap is not
    // tested here.
    entry.bytes = Kelsto_PacketBytes(entry.packet);
    if (entry.kind == Kind::Frame && mFrameAt.count(entry.key) != 0) {
        return; // a newer one waits already
    }
    mBytes += entry.bytes;
    mEntries.push_front(std::move(entry));
    if (mEntries.front().kind == Kind::Frame) {
        mFrameAt[mEntries.front().key] = mEntries.begin();
    }
}

void KelstoOutgoingQueue::EndConnection() {
    for (auto at = mEntries.begin(); at != mEntries.end();) {
        // Erasing a list entry invalidates its own iterator, so the next one is taken first.
        const auto next = std::next(at);
        if (at->kind != Kind::Progress) {
            Erase(at);
        }
        at = next;
    }
}

// The test of mBytes against the cap must come before the subtraction: the queue may hold more
// than its cap, and with 1200 bytes waiting under a cap of 1000 the unsigned difference would wrap
// to a huge number.
bool KelstoOutgoingQueue::Full(size_t bytes) const {
    // An empty queue takes one packet, however large.
    return !mEntries.empty() && (mEntries.size() >= mCap || mBytes > mCapBytes || bytes > mCapBytes - mBytes);
}

void KelstoOutgoingQueue::Append(Entry entry) {
    mBytes += entry.bytes;
    mEntries.push_back(std::move(entry));
    if (mEntries.back().kind == Kind::Frame) {
        // Storing iterators works because a std::list keeps them valid while other entries come
        // and go.
        mFrameAt[mEntries.back().key] = std::prev(mEntries.end());
    }
}

// When a plain update meets a waiting full one, the result stays full: it has the newer values
// plus the waiting anim_id and anim_control where the newer packet lacks them. In the opposite
// case the full packet simply takes over. The entry's kind and key stay, as both packets share
// them.
void KelstoOutgoingQueue::Replace(Entry& waiting, Entry newer) {
    const auto type = waiting.packet.find("type");
    if (type != waiting.packet.end() && *type == kFullPlayerUpdate) {
        newer.packet["type"] = kFullPlayerUpdate;
        for (const char* key : kFullOnlyKeys) {
            if (!newer.packet.contains(key) && waiting.packet.contains(key)) {
                newer.packet[key] = std::move(waiting.packet[key]);
            }
        }
        // The added keys and the longer type change the size the caller counted.
        newer.bytes = Kelsto_PacketBytes(newer.packet);
    }
    mBytes = mBytes - waiting.bytes + newer.bytes;
    waiting.packet = std::move(newer.packet);
    waiting.bytes = newer.bytes;
}

// The map entry goes first, while the key can still be read from the list entry.
void KelstoOutgoingQueue::Erase(Entries::iterator at) {
    if (at->kind == Kind::Frame) {
        mFrameAt.erase(at->key);
    }
    mBytes -= at->bytes;
    mEntries.erase(at);
}

bool KelstoOutgoingQueue::DropOldestFrame() {
    for (auto at = mEntries.begin(); at != mEntries.end(); ++at) {
        if (at->kind == Kind::Frame) {
            Erase(at);
            return true;
        }
    }
    return false;
}

void KelstoOutgoingQueue::Warn(const char* what) {
    if (!mWarned) {
        mWarned = true;
        SPDLOG_WARN("[Kelsto] The packets waiting to be written fill their queue ({} packets, {} bytes); {}",
                    mEntries.size(), mBytes, what);
    }
}
