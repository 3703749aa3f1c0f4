/*
 * Turns addresses met in ROM data into the forms the asset lookups use, and holds the segment and
 * table lookups behind that. ResolveVirtualAddress reads the mapping of mCurrentFile and
 * SetSegmentRange stores under it, so that field must be set first and one address can resolve
 * differently from file to file. FindRunningTableRange offers the table lookup to code that holds
 * no Companion.
 */
#include "Companion.h"

#include "RunningTableRange.h"
#include "utils/EntryPath.h"
#include "utils/SegmentAddress.h"

#include <stdexcept>

namespace QZ64 {

ResolvedAddress Companion::ResolveVirtualAddress(uint32_t address) {
    if (address < 0x80000000) {
        return { address, IsSegmentAddress(address) ? AddressKind::Segmented : AddressKind::Plain };
    }
    const auto mapping = mVirtualMap.find(mCurrentFile);
    if (mapping == mVirtualMap.end()) {
        return { address, AddressKind::Virtual };
    }
    const auto [virtualStart, romOffset] = mapping->second;
    if (address < virtualStart) {
        return { address, AddressKind::Segmented };
    }
    const uint32_t relative = address - virtualStart;
    // A segment that starts at the mapped ROM offset is preferred over a plain ROM offset. With
    // virtual start 0x80100000 mapped to 0x5000 and segment 6 at 0x5000, 0x80100040 gives
    // 0x06000040; without such a segment it gives 0x5040.
    if (!mFileSegments.empty()) {
        if (mPrimaryVirtualSegment) {
            const auto primary = mFileSegments.find(*mPrimaryVirtualSegment);
            if (primary != mFileSegments.end() && primary->second == romOffset) {
                return { (primary->first << 24) | relative, AddressKind::Segmented };
            }
        }
        for (const auto& [segment, offset] : mFileSegments) {
            if (offset == romOffset) {
                return { (segment << 24) | relative, AddressKind::Segmented };
            }
        }
    }
    return { relative + romOffset, AddressKind::RomOffset };
}

std::optional<TableRange> Companion::FindTableRange(uint32_t offset) const {
    for (const TableRange& table : mTables) {
        // Both ends count as inside, and the first matching table wins.
        if (table.start <= offset && offset <= table.end) {
            return table;
        }
    }
    return std::nullopt;
}

std::optional<TableRange> FindRunningTableRange(uint32_t offset) {
    return Companion::Instance != nullptr ? Companion::Instance->FindTableRange(offset) : std::nullopt;
}

void Companion::SetSegmentRange(uint32_t segment, uint32_t fileOffset, uint32_t segmentBase) {
    mSegmentRanges[mCurrentFile][segment] = { fileOffset, segmentBase };
}

// Rewrites address in place, but only on true; on false the caller's value is untouched.
bool Companion::HasSegment(uint32_t& address) {
    if (!IsSegmentAddress(address)) {
        return false;
    }
    const auto range = GetSegmentOffset(static_cast<uint8_t>(SegmentOf(address)));
    if (!range) {
        return false;
    }
    address = range->second + WithoutSegment(address);
    return true;
}

std::string Companion::MakeAssetPath(const std::string& name) const {
    const auto path = JoinEntryPath(mCurrentOutputPath, name);
    if (!path) {
        throw std::runtime_error("Asset name '" + name + "' would leave the output folder");
    }
    return *path;
}

} // namespace QZ64
