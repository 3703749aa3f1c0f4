#include "port/Network/Kelsto/KelstoOutgoing.h"
#include "port/Network/Kelsto/KelstoPacketBytes.h"

#include <spdlog/spdlog.h>

#include <iterator>
#include <set>
#include <string>

namespace {

// Sent each frame, and told again by the next frame's: what a full queue may let go.
const std::set<std::string> kFrameTypes = { "PLAYER_ANIM", "PLAYER_SUBRANGE", "PLAYER_SFX" };

} // namespace

KelstoOutgoingQueue::Entry KelstoOutgoingQueue::Classify(nlohmann::json packet, size_t bytes) {
    const auto type = packet.find("type");
    const std::string name = type != packet.end() && type->is_string() ? type->get<std::string>() : "";
    Kind kind = Kind::Progress;
    uint32_t target = 0;
    if (name == "PLAYER_UPDATE") {
        kind = Kind::PlayerUpdate;
        const auto to = packet.find("targetClientId");
        target = to != packet.end() && to->is_number_unsigned() ? to->get<uint32_t>() : 0;
    } else if (kFrameTypes.count(name) != 0) {
        kind = Kind::Frame;
    }
    return { std::move(packet), bytes, kind, target };
}

KelstoOutgoingQueue::Admission KelstoOutgoingQueue::Push(nlohmann::json packet, size_t bytes) {
    if (mEntries.empty()) {
        mWarned = false;
        mOverflowed = false;
    }
    Entry entry = Classify(std::move(packet), bytes);
    if (!Full(bytes)) {
        Append(std::move(entry));
        return Admission::Queued;
    }
    if (entry.kind == Kind::PlayerUpdate) {
        const auto waiting = mUpdateAt.find(entry.target);
        if (waiting != mUpdateAt.end()) {
            Entry& old = mEntries[waiting->second];
            mBytes = mBytes - old.bytes + entry.bytes;
            old = std::move(entry);
            Warn("player updates replace the waiting ones");
            return Admission::Replaced;
        }
    }
    if (entry.kind != Kind::Progress) {
        Warn("player updates without one waiting for their teammate are dropped");
        return Admission::Dropped;
    }
    while (Full(bytes) && DropOldestFrame()) {
    }
    const bool fits = !Full(bytes);
    Append(std::move(entry));
    if (fits) {
        Warn("player updates make room for the team's progress");
        return Admission::Queued;
    }
    if (mOverflowed) {
        return Admission::Queued;
    }
    mOverflowed = true;
    SPDLOG_WARN("[Kelsto] The packets waiting to be written fill their queue with the team's progress ({} packets, "
                "{} bytes); the connection ends and they are written after the next join",
                mEntries.size(), mBytes);
    return Admission::Overflowed;
}

bool KelstoOutgoingQueue::Full(size_t bytes) const {
    // An empty queue takes one packet, however large.
    return !mEntries.empty() && (mEntries.size() >= mCap || mBytes > mCapBytes || bytes > mCapBytes - mBytes);
}

void KelstoOutgoingQueue::Append(Entry entry) {
    if (entry.kind == Kind::PlayerUpdate) {
        mUpdateAt[entry.target] = mEntries.size();
    }
    mBytes += entry.bytes;
    mEntries.push_back(std::move(entry));
}

bool KelstoOutgoingQueue::DropOldestFrame() {
    for (size_t at = 0; at < mEntries.size(); at++) {
        if (mEntries[at].kind == Kind::Progress) {
            continue;
        }
        if (mEntries[at].kind == Kind::PlayerUpdate && mUpdateAt[mEntries[at].target] == at) {
            mUpdateAt.erase(mEntries[at].target);
        }
        mBytes -= mEntries[at].bytes;
        mEntries.erase(mEntries.begin() + static_cast<std::ptrdiff_t>(at));
        for (auto& [target, position] : mUpdateAt) {
            position -= position > at ? 1 : 0;
        }
        return true;
    }
    return false;
}

void KelstoOutgoingQueue::Reindex() {
    mUpdateAt.clear();
    for (size_t i = 0; i < mEntries.size(); i++) {
        if (mEntries[i].kind == Kind::PlayerUpdate) {
            mUpdateAt[mEntries[i].target] = i;
        }
    }
}

std::deque<nlohmann::json> KelstoOutgoingQueue::TakeAll() {
    std::deque<nlohmann::json> packets;
    for (Entry& entry : mEntries) {
        packets.push_back(std::move(entry.packet));
    }
    mEntries.clear();
    mBytes = 0;
    mUpdateAt.clear();
    return packets;
}

void KelstoOutgoingQueue::PutBack(std::deque<nlohmann::json> unsent) {
    std::deque<Entry> entries;
    for (nlohmann::json& packet : unsent) {
        const size_t bytes = Kelsto_PacketBytes(packet);
        mBytes += bytes;
        entries.push_back(Classify(std::move(packet), bytes));
    }
    entries.insert(entries.end(), std::make_move_iterator(mEntries.begin()), std::make_move_iterator(mEntries.end()));
    mEntries = std::move(entries);
    Reindex();
}

void KelstoOutgoingQueue::Warn(const char* what) {
    if (!mWarned) {
        mWarned = true;
        SPDLOG_WARN("[Kelsto] The packets waiting to be written fill their queue ({} packets, {} bytes); {}",
                    mEntries.size(), mBytes, what);
    }
}
