// The walk over the console's big-endian geometry layout.
#include "factories/qz64/GeoLayoutFactory.h"

#include "streams/BinaryReader.h"
#include "utils/ExtractorLog.h"

#include <stdexcept>
#include <unordered_set>

namespace QZ64 {

namespace {

// A chain waiting to be walked, with the number of commands on the way to it.
struct PendingChain {
    uint32_t position;
    // The way is cut back to this length before the chain is walked, which drops the commands of
    // branches that are already finished.
    size_t depth;
};

// The positions of the commands on the way to the chain being walked, with a set of
// them for the cycle check. The walk is depth first, so a chain taken from the stack
// of pending chains lies on a way that is a beginning of the current one: cutting the
// way back to its depth keeps the whole walk linear.
class Way {
  public:
    // The vector gives the order and the set the fast lookup, so both must shrink together. Run
    // adds a position only after Holds has denied it, so no position stands in the vector twice
    // and erasing it from the set is exact.
    void CutTo(size_t depth) {
        while (mPositions.size() > depth) {
            mOnTheWay.erase(mPositions.back());
            mPositions.pop_back();
        }
    }
    bool Holds(uint32_t position) const { return mOnTheWay.contains(position); }
    void Add(uint32_t position) {
        mPositions.push_back(position);
        mOnTheWay.insert(position);
    }
    size_t Depth() const { return mPositions.size(); }

  private:
    std::vector<uint32_t> mPositions;
    std::unordered_set<uint32_t> mOnTheWay;
};

GeoValue ReadGeoValue(QLN::BinaryReader& reader, GeoKind kind) {
    switch (kind) {
        case GeoKind::U8:
            // The byte is read as signed, and the cast restores its unsigned value: 0xFF arrives
            // as -1 and becomes 255.
            return static_cast<uint8_t>(reader.ReadInt8());
        case GeoKind::S8:
            return reader.ReadInt8();
        case GeoKind::U16:
            return reader.ReadUInt16();
        case GeoKind::S16:
            return reader.ReadInt16();
        case GeoKind::U32:
            return reader.ReadUInt32();
        case GeoKind::S32:
            return reader.ReadInt32();
        case GeoKind::F32:
            break;
    }
    return reader.ReadFloat();
}

// Holds the reader and the limits for one walk. The name is kept by reference and has to outlive
// the object, which ReadGeoLayout ensures by using the walk as a temporary within a single
// expression.
class GeoWalk {
  public:
    GeoWalk(const std::vector<uint8_t>& bytes, const std::string& name)
        : mReader(reinterpret_cast<const char*>(bytes.data()), bytes.size()), mSize(bytes.size()), mName(name) {
        mReader.SetEndianness(QLN::Big);
    }

    // Uses a stack of chains instead of recursion, so deep nesting does not use up the call stack.
    // Each round takes one command from the top chain, replaces that chain by its successor and
    // pushes the command's children above it. Leaving the loop with a break drops the chains still
    // pending but returns the commands recorded so far, while an unknown opcode throws and yields
    // no layout at all.
    std::shared_ptr<GeoLayoutData> Run() {
        auto layout = std::make_shared<GeoLayoutData>();
        std::vector<PendingChain> pending { { 0, 0 } };
        Way way;
        while (!pending.empty()) {
            // A copy, because the entry is popped or overwritten before the round ends.
            const PendingChain top = pending.back();
            const uint32_t at = top.position;
            // Opcode and next take 8 bytes. The sum is made in 64 bits, so a position near the
            // 32-bit limit fails the test instead of wrapping around.
            if (at + uint64_t { 8 } > mSize) {
                break;
            }
            way.CutTo(top.depth);
            // Only commands on the current way count. A chain shared by two parents is therefore
            // no cycle, and it is walked and recorded once for each of them.
            if (way.Holds(at)) {
                KINDREL_LOG_ERROR("[QZ64:GEO] {}: the command at 0x{:X} leads back to itself, the walk ends there",
                                  mName, at);
                break;
            }
            // Shared chains can multiply the number of commands far beyond what the bytes hold,
            // even without a cycle; this limit bounds that growth.
            if (layout->commands.size() == kGeoMaxCommands) {
                KINDREL_LOG_ERROR("[QZ64:GEO] {}: more than {} commands, the walk ends there", mName, kGeoMaxCommands);
                break;
            }
            Seek(at);
            GeoCommand command { mReader.ReadUInt32(), mReader.ReadUInt32(), {}, at };
            way.Add(at);
            // The successor has to take this place on the stack before the children are pushed, or
            // it would be walked ahead of them. Its depth counts the current command, so a next
            // offset that leads back here is noticed as a cycle.
            if (command.next == 0) {
                pending.pop_back();
            } else {
                // The sum wraps in 32 bits, so an offset can also point backwards: 0xFFFFFFF0 from
                // 0x40 leads to 0x30.
                pending.back() = { at + command.next, way.Depth() };
            }
            if (command.opcode > kGeoLastOpcode) {
                throw std::runtime_error("QZ64::GeoLayoutFactory: Unknown OpCode Found " +
                                         std::to_string(command.opcode));
            }
            if (!ReadFields(command)) {
                KINDREL_LOG_ERROR(
                    "[QZ64:GEO] {}: the {} at 0x{:X} runs past the end of the layout, the walk ends there", mName,
                    GeoCommandName(command.opcode), at);
                break;
            }
            // Children are pushed in field order and taken from the top, so a Sort's second child
            // is walked before its first. An offset of 0 means no child. A negative S16 offset
            // wraps in the cast and points backwards: -16 from 0x40 gives 0x30.
            for (const size_t slot : GeoChildSlots(command)) {
                const int64_t child = GeoValueNumber(command.values[slot]);
                if (child != 0) {
                    pending.push_back({ at + static_cast<uint32_t>(child), way.Depth() });
                }
            }
            // Reached only when all fields were read, so a command that is cut off by the end of
            // the bytes is not recorded.
            layout->commands.push_back(std::move(command));
        }
        return layout;
    }

  private:
    void Seek(uint64_t position) { mReader.Seek(static_cast<int32_t>(position), QLN::SeekOrigin::Start); }

    bool Fits(uint64_t end) const { return end <= mSize; }

    // False when a field lies past the end of the bytes.
    bool ReadFields(GeoCommand& command) {
        const uint64_t at = command.offset;
        const GeoCommandShape& shape = GeoShapeOf(command.opcode);
        // One test covers all the fixed fields, so the loop below needs none of its own; tails are
        // tested separately.
        if (!Fits(at + shape.size)) {
            return false;
        }
        for (const GeoField& field : shape.fields) {
            if (field.consoleAt == kGeoNotKept) {
                // The placeholder keeps the values parallel to the shape's fields; without it,
                // each later value would be taken for the wrong field.
                command.values.push_back(MakeGeoValue(field.kind, 0));
                continue;
            }
            // Sought for each field, since console fields need not touch: a Sort's floats end at
            // +32, but its order byte is at +33.
            Seek(at + field.consoleAt);
            command.values.push_back(ReadGeoValue(mReader, field.kind));
        }
        switch (shape.tail) {
            case GeoTail::DlOffsets:
                // Skinning stores no count, so entries are read until a 0, which is not kept as a
                // value. A list that reaches the end of the bytes without one counts as cut off.
                for (uint64_t entry = at + 10;; entry += 2) {
                    if (!Fits(entry + 2)) {
                        return false;
                    }
                    Seek(entry);
                    const uint16_t offset = mReader.ReadUInt16();
                    if (offset == 0) {
                        return true;
                    }
                    command.values.push_back(offset);
                }
            case GeoTail::ChildOptions:
                // The count was read just before as a fixed field, and the type given to std::get
                // must match that field's kind in the shape.
                return ReadTail(command, at + 12, std::get<uint16_t>(command.values[0]), GeoKind::U32);
            case GeoTail::Ids:
                return ReadTail(command, at + 12, std::get<uint8_t>(command.values[1]), GeoKind::U8);
            case GeoTail::None:
                break;
        }
        return true;
    }

    bool ReadTail(GeoCommand& command, uint64_t from, size_t count, GeoKind kind) {
        const uint64_t width = kind == GeoKind::U8 ? 1 : 4;
        // The whole list is tested before any entry is read: 3 options from +12 need the bytes up
        // to +24. A count of 0 passes and adds nothing.
        if (!Fits(from + width * count)) {
            return false;
        }
        Seek(from);
        for (size_t i = 0; i < count; i++) {
            command.values.push_back(ReadGeoValue(mReader, kind));
        }
        return true;
    }

    QLN::BinaryReader mReader;
    size_t mSize;
    const std::string& mName;
};

} // namespace

std::shared_ptr<GeoLayoutData> ReadGeoLayout(const std::vector<uint8_t>& bytes, const std::string& name) {
    return GeoWalk(bytes, name).Run();
}

} // namespace QZ64
