/*
 * Rewrites a parsed display list for the archive, replacing addresses with path hashes, and writes
 * the list's C declaration. The binary exporter lays down the header, the padding and the marker,
 * then feeds the words two at a time to a ListWriter that shares its BinaryWriter, so the order of
 * writes is the layout of the entry. ListWriter finds referenced assets through the Companion and
 * through the vertex overlaps that parsing registered, so parsing has to come first. A reference
 * that cannot be found is tallied as a warning and does not stop the export.
 */
#include "factories/DisplayListExporters.h"

#include "Companion.h"
#include "archive/ResourceHeader.h"
#include "bytestream/PathHash.h"
#include "factories/DisplayListFactory.h"
#include "factories/DisplayListOverrides.h"
#include "factories/ExportText.h"
#include "factories/VtxFactory.h"
#include "utils/ExtractorLog.h"
#include "utils/SegmentAddress.h"
#include "utils/WarningTally.h"

#include <stdexcept>

namespace QZ64 {

namespace {

// The interpreter's commands that name an asset by path hash in the pair that follows.
constexpr uint32_t kSetTextureImageByHash = 0x20000000;
constexpr uint32_t kCallListByHash = 0x31000000;
constexpr uint32_t kLoadVerticesByHash = 0x32000000;
constexpr uint32_t kMarker = 0x33000000;
constexpr uint32_t kMarkerWord = 0xBEEFBEEF;
constexpr uint32_t kLoadMatrixByHash = 0x36000000;
constexpr uint32_t kCallListByIndex = 0x3D000000;
constexpr uint32_t kMoveMemoryByHash = 0x42000000;

// The two words of one command, or the two halves of a hash.
struct Pair {
    uint32_t w0;
    uint32_t w1;
};

// The high half goes first: 0x1122334455667788 becomes 0x11223344, 0x55667788.
Pair HashPair(uint64_t hash) {
    return { static_cast<uint32_t>(hash >> 32), static_cast<uint32_t>(hash) };
}

uint64_t PathHash(const std::string& path) {
    return crc64_path_hash(path.c_str());
}

// The hash of an archive path that a reference must not lose: zero fails the entry.
uint64_t NonZeroPathHash(const std::string& path, const std::string& what, const std::string& name) {
    const uint64_t hash = PathHash(path);
    if (hash == 0) {
        throw std::runtime_error(what + " hash is 0 for " + name);
    }
    return hash;
}

// The framework holds a loaded vertex array as 24-byte vertices (float positions), and
// a vertex load's offset counts bytes of that array: a distance between two console
// vertices (16 bytes each) is converted to it.
constexpr uint32_t kLoadedVertexSize = 24;

// Dividing first counts whole vertices: a distance of 32 bytes is 2 vertices and becomes 48.
uint32_t LoadedVertexOffset(uint32_t romDistance) {
    return romDistance / kVtxSize * kLoadedVertexSize;
}

// Translates one command at a time. Each handler writes the pairs it needs except the last and
// returns that one, which WriteCommand then writes; a handler that also wrote its last pair would
// put it in the entry twice. Commands without a handler pass through unchanged.
class ListWriter {
  public:
    ListWriter(Companion& driver, QLN::BinaryWriter& writer) : mDriver(driver), mWriter(writer) {
        mVersion = driver.GetYgxVersion();
        mSubversion = driver.GetYgxSubversion();
    }

    void WriteCommand(uint32_t w0, uint32_t w1) {
        const uint8_t op = w0 >> 24;
        Pair last { w0, w1 };
        if (op == GfxOpcode("G_VTX")) {
            last = Vertices(w0, w1);
        } else if (op == GfxOpcode("G_DL")) {
            last = SubList(w0, w1);
        } else if (op == GfxOpcode("G_MOVEMEM")) {
            last = MoveMemory(w0, w1);
        } else if (op == GfxOpcode("G_SETTIMG")) {
            last = TextureImage(w0, w1);
        } else if (op == GfxOpcode("G_MTX")) {
            last = Matrix(w0, w1);
        }
        Write(last);
    }

  private:
    void Write(Pair pair) {
        mWriter.Write(pair.w0);
        mWriter.Write(pair.w1);
    }

    Pair Vertices(uint32_t w0, uint32_t w1) {
        uint32_t count;
        uint32_t base;
        // The count and the first vertex slot sit in different bits per dialect. Y3DEX2 stores the
        // end of the slot range, so the count is subtracted: 0x01004008 gives count 4 and end 4,
        // hence base 0. The default case shifts a byte length down to vertices of 16 bytes, so
        // 0x40 gives 4.
        switch (mVersion) {
            case YgxVersion::Y3DEX:
            case YgxVersion::Y3DEXB:
                count = (w0 >> 10) & 0x3F;
                base = (w0 >> 17) & 0x7F;
                break;
            case YgxVersion::Y3DEX2:
                count = (w0 >> 12) & 0xFF;
                base = ((w0 >> 1) & 0x7F) - count;
                break;
            default:
                count = (w0 >> 4) & 0xFFF;
                base = (w0 >> 16) & 0xF;
                break;
        }
        // The outgoing command has one layout for every dialect: the count from bit 12 and the
        // doubled end slot in the low byte. Count 4 at base 0 gives 0x32004008.
        const uint32_t command = kLoadVerticesByHash | ((count & 0xFF) << 12) | (((base + count) * 2) & 0xFE);

        uint32_t address = mDriver.ResolveVirtualAddressValue(w1);
        auto overlap = GFXDOverride::GetVtxOverlap(address);
        // RegisterVertices may have filed the overlap under the segment address or under the ROM
        // offset, so the second is tried when the first misses. address then follows the form that
        // matched, since the distance below is measured from it.
        if (uint32_t romOffset = address; !overlap && IsSegmentAddress(address) && mDriver.HasSegment(romOffset)) {
            overlap = GFXDOverride::GetVtxOverlap(romOffset);
            if (overlap) {
                address = romOffset;
            }
        }

        if (overlap) {
            const uint64_t hash = NonZeroPathHash(overlap->path, "Vtx", overlap->symbol);
            KINDREL_LOG_INFO("Found vtx: 0x{:X} Hash: 0x{:X} Path: {}", address, hash, overlap->path);
            const uint32_t start = overlap->node["offset"].as<uint32_t>();
            const uint32_t delta = InFileOffset(address) - InFileOffset(start);
            KINDREL_LOG_INFO("gsSPVertexVRK({}, {}, {})", delta, count, base);
            // The load names the containing array by hash and reaches its vertices by offset: 0x20
            // ROM bytes into the array is written as 48.
            Write({ command, LoadedVertexOffset(delta) });
            return HashPair(hash);
        }

        const auto path = mDriver.GetAssetPathByAddrChecked(address, "VTX");
        if (!path) {
            mWarnings.Warn("Could not find vtx at 0x{:X}", address);
            // Without an asset the original command is kept as it was, as a single pair.
            return { w0, w1 };
        }
        const uint64_t hash = NonZeroPathHash(*path, "Vtx", *path);
        KINDREL_LOG_INFO("Found vtx: 0x{:X} Hash: 0x{:X} Path: {}", address, hash, *path);
        KINDREL_LOG_INFO("gsSPVertex({}, {}, 0x{:X})", count, base, address);
        // The address is the start of an asset here, so the offset into the array is 0.
        Write({ command, 0 });
        return HashPair(hash);
    }

    Pair SubList(uint32_t w0, uint32_t w1) {
        const auto path = mDriver.GetAssetPathByAddrChecked(w1, "GFX");
        Pair command { kCallListByHash, w1 };
        if (mSubversion == YgxSubversion::ZT64 && (w1 >> 24) == 7) {
            // The low 24 bits are a byte offset, and commands are 8 bytes, so shifting by 3 gives
            // a command index: 0x07000040 becomes 0x07000008. The mask removes the segment bits
            // that the shift moved down.
            command = { kCallListByIndex, (w1 & 0xFF000000) | ((w1 >> 3) & 0x1FFFFF) };
        }
        Write(command);

        // If no path is found, the command itself fills the second pair, so a call still takes two
        // pairs.
        Pair reference = command;
        if (path) {
            const uint64_t hash = PathHash(*path);
            KINDREL_LOG_INFO("Found display list: 0x{:X} Hash: 0x{:X} Path: {}", w1, hash, *path);
            reference = HashPair(hash);
        } else {
            mWarnings.Warn("Could not find display list at 0x{:X}", w1);
        }
        // Bit 16 marks a branch that does not return. The parser stops reading at such a command,
        // so no end command follows it in the words; one is added here to end the list after the
        // call.
        if ((w0 >> 16) & 1) {
            Write(reference);
            return { static_cast<uint32_t>(GfxOpcode("G_ENDDL")) << 24, 0 };
        }
        return reference;
    }

    Pair MoveMemory(uint32_t w0, uint32_t w1) {
        uint32_t index;
        uint32_t offset;
        switch (mVersion) {
            case YgxVersion::Y3D:
                index = (w0 >> 16) & 0xFF;
                offset = 0;
                break;
            case YgxVersion::Y3DEX:
                index = (w0 >> 16) & 0xFF;
                offset = ((w0 >> 8) * 8) & 0xFF;
                break;
            default:
                index = w0 & 0xFF;
                offset = ((w0 >> 8) * 8) & 0xFF;
                break;
        }
        // A block found eight bytes before the address carries the flag that has the
        // interpreter skip those eight bytes.
        uint32_t skipFlag = 0;
        auto path = mDriver.GetAssetPathByAddr(w1);
        if (!path) {
            path = mDriver.GetAssetPathByAddr(w1 - 8);
            skipFlag = 0x100;
        }
        if (!path) {
            KINDREL_LOG_INFO("Could not find light {:X}", w1);
        }
        // The mask clears the old opcode, so the addition simply sets the new one. Index 0x0A and
        // offset 0x30 give a second word of 0x0A300000, or 0x0A300100 with the skip flag.
        const Pair command { (w0 & 0xFFFFFF) + kMoveMemoryByHash, path ? index << 24 | offset << 16 | skipFlag : 0 };
        Write(command);
        if (!path) {
            mWarnings.Warn("Could not find light at 0x{:X}", w1);
            return command;
        }
        const uint64_t hash = PathHash(*path);
        KINDREL_LOG_INFO("Found movemem: 0x{:X} Hash: 0x{:X} Path: {}", w1, hash, *path);
        return HashPair(hash);
    }

    // Writes a command pair and then either the hash or a stand-by pair, so a texture reference
    // takes two pairs even when it is not found.
    Pair TextureImage(uint32_t w0, uint32_t w1) {
        const auto path = mDriver.GetAssetPathByAddrChecked(w1, "TEXTURE");
        const uint32_t segment = w1 >> 24;
        Pair command;
        Pair miss;
        if (mSubversion == YgxSubversion::WX64) {
            command = { (w0 & 0xFFFFFF) | kSetTextureImageByHash, w1 };
            // In this variant a miss falls back to the original command, not to the by-hash form
            // just written; the other two cases repeat their command.
            miss = { w0, w1 };
        } else if ((mSubversion == YgxSubversion::ZT64 && (segment == 3 || segment == 5)) ||
                   (mSubversion == YgxSubversion::QZ64 && (segment == 4 || (segment >= 0x0B && segment <= 0x0F)))) {
            // For these segments the command keeps its own opcode, and the address gets its low
            // bit set.
            command = miss = { w0, w1 | 1 };
        } else {
            // The low ten bits are lowered by one, so 32 becomes 31; the 0xFFF mask keeps a 0 from
            // borrowing into the bits above. Bits 19 to 23 are carried over and the rest are
            // cleared.
            command = miss = { (((w0 & 0x3FF) - 1) & 0xFFF) | (w0 & 0xF80000) | kSetTextureImageByHash, w1 };
        }
        Write(command);
        if (!path) {
            mWarnings.Warn("Could not find texture at 0x{:X}", w1);
            return miss;
        }
        const uint64_t hash = NonZeroPathHash(*path, "Texture", *path);
        KINDREL_LOG_INFO("Found texture: 0x{:X} Hash: 0x{:X} Path: {}", w1, hash, *path);
        return HashPair(hash);
    }

    Pair Matrix(uint32_t w0, uint32_t w1) {
        const auto path = mDriver.GetAssetPathByAddrChecked(w1, "MTX");
        // The low 24 bits keep the matrix parameters; the address is dropped because the hash pair
        // after it identifies the matrix.
        const Pair command { (w0 & 0xFFFFFF) + kLoadMatrixByHash, 0 };
        Write(command);
        if (!path) {
            mWarnings.Warn("Could not find matrix at 0x{:X}", w1);
            return command;
        }
        const uint64_t hash = NonZeroPathHash(*path, "Matrix", *path);
        KINDREL_LOG_INFO("Found matrix: 0x{:X} Hash: 0x{:X} Path: {}", w1, hash, *path);
        return HashPair(hash);
    }

  public:
    // What the walk could not find, logged a few at a time.
    WarningTally& Warnings() { return mWarnings; }

  private:
    Companion& mDriver;
    QLN::BinaryWriter& mWriter;
    WarningTally mWarnings;
    YgxVersion mVersion;
    YgxSubversion mSubversion;
};

} // namespace

ExportResult DListBinaryExporter::Export(std::ostream& write, std::shared_ptr<IParsedData> data,
                                         std::string& entryName, YAML::Node&, std::string* replacement) {
    const std::vector<uint32_t> words = std::static_pointer_cast<DListData>(data)->mGfxs;
    Companion& driver = *Companion::Instance;
    QLN::BinaryWriter writer;
    WriteResourceHeader(writer, ResourceType::DisplayList, 0);
    writer.Write(static_cast<uint8_t>(driver.GetYgxVersion()));
    // Padding to a multiple of 8 puts the marker and every later pair on an 8-byte boundary.
    while (writer.GetPosition() % 8 != 0) {
        writer.Write(static_cast<uint8_t>(0xFF));
    }
    // The list's own hash must come from the path it is stored under, so a replacement path wins
    // over entryName.
    const Pair own = HashPair(PathHash(replacement != nullptr ? *replacement : entryName));
    writer.Write(kMarker);
    writer.Write(kMarkerWord);
    writer.Write(own.w0);
    writer.Write(own.w1);

    ListWriter list(driver, writer);
    // Words are taken in pairs; a lone word at the end would be left out.
    for (size_t i = 0; i + 1 < words.size(); i += 2) {
        list.WriteCommand(words[i], words[i + 1]);
    }
    list.Warnings().Summarise(entryName);
    writer.Finish(write);
    return std::nullopt;
}

ExportResult DListHeaderExporter::Export(std::ostream& write, std::shared_ptr<IParsedData>, std::string& entryName,
                                         YAML::Node& node, std::string* replacement) {
    const std::string symbol = AssetSymbol(node, entryName);
    // The plain extern line is written only when DeclareArchiveEntry reports that it declared
    // nothing.
    if (!DeclareArchiveEntry(write, symbol, entryName, replacement)) {
        write << "extern Gfx " << symbol << "[];\n";
    }
    return std::nullopt;
}

} // namespace QZ64
