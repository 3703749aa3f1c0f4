// Header and Code output: each exported asset becomes a block of text placed by the
// address of its bytes; the blocks of one asset description file are ordered,
// checked for overlaps and gaps (small aligned gaps are filled with padding arrays)
// and written as one header or source file.
#include "Companion.h"

#include "utils/ExtractorLog.h"
#include "utils/HexFormat.h"
#include "utils/OutputFiles.h"
#include "utils/SegmentAddress.h"

#include <algorithm>
#include <cctype>
#include <fmt/format.h>
#include <stdexcept>

namespace QZ64 {

namespace {

std::string OffsetComment(uint32_t address) {
    return "// 0x" + FormatHex(address) + "\n";
}

std::string Hex(uint64_t value, bool upper) {
    return upper ? fmt::format("{:X}", value) : fmt::format("{:x}", value);
}

std::string UpperCase(std::string text) {
    // toupper is undefined for negative values, so each character is taken as unsigned char first.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

bool IsSortMode(const std::string& mode) {
    return mode == "OFFSET" || mode == "ROFFSET" || mode == "LINEAR";
}

} // namespace

// The export result decides the block's range. Without a result the node's offset is the start and
// the end stays unknown; a single size_t supplies the end only; an OffsetEntry supplies both and
// overrides the node's offset. A block without an end later gets no offset comments and no check
// of the gap behind it.
void Companion::AddSourceEntry(const ParseResultData& result, BaseFactory& factory, std::string text,
                               const ExportResult& exportResult) {
    const YAML::Node& node = result.node;
    // Text without an address has no place among the blocks.
    if (!node["offset"].IsDefined()) {
        return;
    }
    ExportEntry entry;
    entry.name = result.name;
    // The node's own alignment wins over the factory's. It is used later to judge the gap in front
    // of this block.
    entry.alignment = node["alignment"].IsDefined() ? node["alignment"].as<uint32_t>() : factory.GetAlignment();
    entry.text = std::move(text);
    if (node["comment"].IsDefined()) {
        entry.comment = node["comment"].as<std::string>();
    }
    const uint32_t nodeOffset = ReadFirstPassOffset(node["offset"]);
    if (!exportResult) {
        entry.offset = nodeOffset;
    } else if (const auto* end = std::get_if<size_t>(&*exportResult)) {
        entry.offset = nodeOffset;
        entry.endOffset = static_cast<uint32_t>(*end);
    } else if (const auto* range = std::get_if<OffsetEntry>(&*exportResult)) {
        entry.offset = range->start;
        entry.endOffset = range->end;
    } else {
        KINDREL_LOG_ERROR("Invalid endptr index {}", exportResult->index());
        KINDREL_LOG_ERROR("Type of endptr: {}", "valueless");
        throw std::runtime_error("We should never reach this point");
    }
    // Grouping by type lets a sort order given as a list of types take whole groups.
    mExportEntries[mCurrentFile][result.type].push_back(std::move(entry));
}

std::vector<ExportEntry> Companion::CollectExportEntries() {
    std::map<std::string, std::vector<ExportEntry>> byType = std::move(mExportEntries[mCurrentFile]);
    // Taking the blocks empties the store for every file, so a second call before new blocks are
    // added returns nothing.
    mExportEntries.clear();

    std::vector<ExportEntry> list;
    const auto byOffset = [](const ExportEntry& a, const ExportEntry& b) { return a.offset < b.offset; };
    const auto byOffsetDown = [](const ExportEntry& a, const ExportEntry& b) { return a.offset > b.offset; };

    if (const auto* mode = std::get_if<std::string>(&mSortOrder)) {
        if (!IsSortMode(*mode)) {
            throw std::runtime_error("Invalid write order");
        }
        // The map yields types in name order and each type's blocks in the order they were added.
        // LINEAR keeps exactly this order, and the stable sorts fall back on it for blocks with
        // equal offsets.
        for (auto& [type, entries] : byType) {
            std::move(entries.begin(), entries.end(), std::back_inserter(list));
        }
        if (*mode == "OFFSET") {
            std::stable_sort(list.begin(), list.end(), byOffset);
        } else if (*mode == "ROFFSET") {
            std::stable_sort(list.begin(), list.end(), byOffsetDown);
        }
        return list;
    }

    // Each listed type's blocks, highest address first, one type after the other; a
    // type named twice is taken once.
    for (const std::string& type : std::get<std::vector<std::string>>(mSortOrder)) {
        const auto found = byType.find(type);
        if (found == byType.end()) {
            continue;
        }
        std::vector<ExportEntry> entries = std::move(found->second);
        byType.erase(found);
        std::stable_sort(entries.begin(), entries.end(), byOffsetDown);
        std::move(entries.begin(), entries.end(), std::back_inserter(list));
    }
    // Blocks whose type the list does not name stay behind in byType and are not written.
    return list;
}

// Returns the text to put between a block ending at end and one starting at next: an overlap
// warning, a gap warning from 16 bytes up, a padding array, or nothing. With alignment 4, end
// 0x104 and next 0x10C leave 8 bytes and get a pad of 8 zeros. With alignment 8, end 0x104 and
// next 0x108 leave 4 bytes, less than one alignment step, so nothing is written.
std::string Companion::DescribeGap(uint32_t end, uint32_t next, uint32_t alignment, bool& upperHex) {
    // Signed 64-bit arithmetic keeps an overlap negative; an unsigned difference would wrap to a
    // huge gap.
    const int64_t gap = static_cast<int64_t>(next) - static_cast<int64_t>(end);
    if (gap < 0) {
        KINDREL_LOG_WARN("Overlap detected between 0x{:X} and 0x{:X} with size 0x{:X} on file {}", end, next,
                         end - next, mCurrentFile);
        return "// WARNING: Overlap detected between 0x" + Hex(end, upperHex) + " and 0x" + Hex(next, upperHex) +
               " with size 0x" + Hex(end - next, upperHex) + "\n";
    }
    if (gap >= 16) {
        return "// WARNING: Gap detected between 0x" + Hex(end, upperHex) + " and 0x" + Hex(next, upperHex) +
               " with size 0x" + Hex(static_cast<uint64_t>(gap), upperHex) + "\n";
    }
    // An alignment of 0 is read as 1: every address is a multiple of it.
    const uint32_t step = std::max<uint32_t>(alignment, 1);
    // Since step is at least 1, a gap of 0 also ends here.
    if (gap < step || next % step != 0 || !mAutopads) {
        return "";
    }

    KINDREL_LOG_WARN("Gap detected between 0x{:X} and 0x{:X} with size 0x{:X} on file {}", end, next, gap,
                     mCurrentFile);
    KINDREL_LOG_WARN("Creating pad of 0x{:X} bytes", gap);
    std::string pad;
    if (mDebug) {
        pad += OffsetComment(end);
        upperHex = true;
    }
    // The counter moves on with each pad, so that two pads in one output file get different names.
    pad += "char pad_" + mCurrentOutputPath.filename().string() + "_" + std::to_string(mPadCounter++) + "[] = {\n\t";
    for (int64_t i = 0; i < gap / 4 * 4; i++) {
        pad += "0x00, ";
    }
    pad += "\n};\n";
    pad += mDebug ? OffsetComment(next) + "\n" : "\n";
    return pad;
}

// Places the include by the entry's name, taken relative to the parent of the current output path.
// With output path "code/ship", the entry "code/ship/tex" becomes "ship/tex.inc.c" below
// mOutputPath.
void Companion::WriteIndividualInclude(const ExportEntry& entry, const std::string& text) {
    const std::filesystem::path parent = mCurrentOutputPath.parent_path();
    const std::filesystem::path name(entry.name);
    const std::filesystem::path relative = parent.empty() ? name : name.lexically_relative(parent);
    std::filesystem::path target = std::filesystem::path(mOutputPath) / relative;
    // Appending keeps a dot that is already in the name, where replacing the extension would cut
    // the name there.
    target += ".inc.c";
    CreateParentDirectory(target);
    WriteOutputFile(target, (mHeaderLines.empty() ? "" : mHeaderLines + "\n") + text);
}

// Returns true only when at least one file was written. Blocks are joined into one text, except
// for code with individual includes, where each block becomes its own file.
bool Companion::WriteSourceOutput() {
    const std::vector<ExportEntry> entries = CollectExportEntries();
    const bool code = mExportType == ExportType::Code;
    const bool individual = code && mIndividualDataIncs;

    std::string text;
    // Stays set once an offset comment has been written, so later gap and overlap warnings switch
    // to upper-case digits.
    bool upperHex = false;
    bool wroteIncludes = false;
    for (size_t i = 0; i < entries.size(); i++) {
        const ExportEntry& entry = entries[i];
        if (entry.comment) {
            text += "// " + *entry.comment + "\n";
        }
        if (entry.endOffset && mDebug) {
            text += OffsetComment(InFileOffset(entry.offset));
            upperHex = true;
        }
        text += entry.text;
        if (entry.endOffset) {
            const uint32_t end = InFileOffset(*entry.endOffset);
            if (mDebug) {
                text += OffsetComment(end) + "\n";
                upperHex = true;
            }
            // Only code written as one file is checked, and the last block has no neighbour to
            // compare with.
            if (code && !individual && i + 1 < entries.size()) {
                const ExportEntry& next = entries[i + 1];
                text += DescribeGap(end, InFileOffset(next.offset), next.alignment, upperHex);
            }
        }
        if (individual) {
            WriteIndividualInclude(entry, text);
            wroteIncludes = true;
            // Without this, each include would repeat the blocks before it.
            text.clear();
        }
    }
    if (individual) {
        return wroteIncludes;
    }

    const std::string fileName = mCurrentOutputPath.filename().string();
    // Code gets a folder of its own: "code/ship" becomes "code/ship/ship.c", while a header
    // becomes "code/ship.h".
    const std::filesystem::path target =
        code ? std::filesystem::path(mOutputPath) / mCurrentOutputPath / (fileName + ".c")
             : std::filesystem::path(mOutputPath) / mCurrentOutputPath.parent_path() / (fileName + ".h");
    if (text.empty()) {
        KINDREL_LOG_WARN("No data to write for {}", mCurrentFile);
        return false;
    }

    CreateParentDirectory(target);
    KINDREL_LOG_INFO("Writing {} to {}", mCurrentFile, target.generic_string());
    const std::string prologue = mHeaderLines.empty() ? "" : mHeaderLines + "\n";
    if (code) {
        WriteOutputFile(target, prologue + text);
        return true;
    }
    if (mArchiveType != ArchiveType::None) {
        WriteOutputFile(target, "#pragma once\n\n" + prologue + text);
        return true;
    }
    // The guard comes from the description file's name without folder and last extension:
    // "assets/ship_tex.yaml" gives SHIP_TEX_H.
    const std::string guard = UpperCase(std::filesystem::path(mCurrentFile).stem().string()) + "_H";
    WriteOutputFile(target, "#ifndef " + guard + "\n#define " + guard + "\n\n" + prologue + text + "\n#endif\n");
    return true;
}

} // namespace QZ64
