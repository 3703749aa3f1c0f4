/*
 * Decodes the binary language entry: a version, a language count, that many records, then a
 * counted run of key and value strings. One LangInfoReader carries the offset through all of it,
 * so the order of the reads is the format. A read that fails gives an empty optional and ends its
 * section with what came before, while an exceeded limit gives a refusal text and LangInfo_Parse
 * returns neither languages nor strings.
 */
#include "LangInfo.h"

#include <fmt/format.h>

#include <optional>

namespace {

constexpr uint64_t kFnv64Offset = 0xCBF29CE484222325ull;
constexpr uint64_t kFnv64Prime = 0x100000001B3ull;
// A name, key or value longer than this is no interface text.
constexpr uint32_t kMaxTextBytes = 4096;

// Reads little-endian words and length-prefixed byte strings, never past the end.
class LangInfoReader {
  public:
    // Borrows the data, which must outlive the reader; the texts it returns are copies.
    LangInfoReader(const char* data, size_t size) : mData(data), mSize(size) {}

    // Cannot wrap below zero, because the offset moves only after a check against this value.
    size_t Remaining() const { return mSize - mOffset; }

    std::optional<uint32_t> Word() {
        if (Remaining() < 4) {
            return std::nullopt;
        }
        const auto* bytes = reinterpret_cast<const uint8_t*>(mData + mOffset);
        mOffset += 4;
        // Built byte by byte, so neither alignment nor the host's byte order matters: 01 02 00 00
        // gives 0x0201, or 513.
        return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
               static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    }

    std::optional<std::string> Text() {
        const auto length = Word();
        // Remaining is measured after the length word, which stays consumed on a refusal. The
        // reader is then no longer at a field boundary, so callers stop reading.
        if (!length.has_value() || *length > Remaining() || *length > kMaxTextBytes) {
            return std::nullopt;
        }
        std::string text(mData + mOffset, *length);
        mOffset += *length;
        return text;
    }

  private:
    const char* mData;
    size_t mSize;
    size_t mOffset = 0;
};

std::optional<LangInfoRecord> ReadRecord(LangInfoReader& reader) {
    const auto index = reader.Word();
    const auto script = reader.Word();
    if (!index.has_value() || !script.has_value()) {
        return std::nullopt;
    }
    auto name = reader.Text();
    if (!name.has_value()) {
        return std::nullopt;
    }
    return LangInfoRecord { static_cast<int32_t>(*index), static_cast<int32_t>(*script), std::move(*name) };
}

// Why the strings are refused (their count over its cap or the budget's, or their
// bytes over the budget's); empty when they are read.
std::string ReadStrings(LangInfoReader& reader, UiStringTable& strings, const LangInfoBudget& budget) {
    const auto count = reader.Word();
    if (count.has_value() && *count > kLangInfoMaxStrings) {
        return fmt::format("it declares more than {} interface strings", kLangInfoMaxStrings);
    }
    if (count.has_value() && *count > budget.strings) {
        return fmt::format("its {} interface strings are more than the {} left to the packs", *count,
                           budget.strings);
    }
    uint64_t bytes = 0;
    // A missing count skips the loop and gives an empty table without an error.
    for (uint32_t i = 0; count.has_value() && i < *count; i++) {
        auto key = reader.Text();
        auto value = key.has_value() ? reader.Text() : std::nullopt;
        if (!value.has_value()) {
            return {};
        }
        // Added before the pair is stored, so the one that crosses the budget is not. The sum
        // cannot overflow: 16384 pairs of two 4096-byte texts make 134217728 bytes.
        bytes += key->size() + value->size();
        if (bytes > budget.bytes) {
            return fmt::format("its interface strings take more than the {} bytes left to the packs", budget.bytes);
        }
        strings.insert_or_assign(std::move(*key), std::move(*value));
    }
    return {};
}

} // namespace

size_t Fnv1a64Hash::operator()(std::string_view text) const {
    uint64_t hash = kFnv64Offset;
    for (const char c : text) {
        // The cast makes bytes above 127 hash alike whether char is signed or not; the product
        // wraps modulo 2^64 by design.
        hash = (hash ^ static_cast<uint8_t>(c)) * kFnv64Prime;
    }
    return static_cast<size_t>(hash);
}

uint32_t LangInfo_Version(const char* data, size_t size) {
    LangInfoReader reader(data, size);
    return reader.Word().value_or(0);
}

LangInfo LangInfo_Parse(const char* data, size_t size, const LangInfoBudget& budget) {
    LangInfo info;
    LangInfoReader reader(data, size);
    const auto version = reader.Word();
    const auto count = reader.Word();
    if (!version.has_value() || !count.has_value() || (*version != 1 && *version != 2)) {
        return info;
    }
    if (*count > kLangInfoMaxLanguages) {
        info.error = fmt::format("it declares {} languages, more than {}", *count, kLangInfoMaxLanguages);
        return info;
    }
    for (uint32_t i = 0; i < *count; i++) {
        auto record = ReadRecord(reader);
        if (!record.has_value()) {
            // A cut record ends the data: no string section follows it.
            return info;
        }
        info.languages.push_back(std::move(*record));
    }
    // Pairs read before the budget ran out are already in the table, so a refusal has to clear it
    // along with the languages.
    if (std::string refusal = ReadStrings(reader, *info.strings, budget); !refusal.empty()) {
        info.languages.clear();
        info.strings->clear();
        info.error = std::move(refusal);
    }
    return info;
}
