#pragma once
// The "langinfo" entry of a language pack: the languages it declares and the
// interface strings it translates. Little-endian, read with every length checked
// against what remains.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// 64-bit FNV-1a over a text's bytes.
struct Fnv1a64Hash {
    size_t operator()(std::string_view text) const;
};

// English interface text, as the game passes it, to its translation in the game's
// own text encoding.
using UiStringTable = std::unordered_map<std::string, std::string, Fnv1a64Hash>;

struct LangInfoRecord {
    // The language's index inside the pack's dialog assets.
    int32_t index = 0;
    // 1 for Japanese, 0 for a Latin-alphabet language.
    int32_t script = 0;
    std::string name;
};

// A pack declaring more languages or strings than these is refused whole.
constexpr uint32_t kLangInfoMaxLanguages = 64;
constexpr uint32_t kLangInfoMaxStrings = 16384;

// What the interface strings of the packs still to be read may take: each pack's
// strings, keys and values, count against what the packs before it left.
struct LangInfoBudget {
    uint64_t strings = kLangInfoMaxStrings;
    uint64_t bytes = UINT64_MAX;
};

struct LangInfo {
    std::vector<LangInfoRecord> languages;
    // Shared by every language of the pack; never null.
    std::shared_ptr<UiStringTable> strings = std::make_shared<UiStringTable>();
    // Why the entry was refused (no languages, no strings); empty otherwise.
    std::string error;
};

// Format versions 1 and 2 are read; any other version, or fewer than 8 bytes, gives
// no languages and no strings. A record or pair cut off by the end of the data, or
// holding a text over 4 KiB, ends its section; what was read before the cut is kept.
// A count of languages or strings over its cap, or strings that take more than the
// budget, refuse the entry whole and name the reason in `error`; the strings are read
// no further than the budget. A key given twice keeps its later value (and counts
// twice against the budget).
LangInfo LangInfo_Parse(const char* data, size_t size, const LangInfoBudget& budget = {});
// The format version (the first 32-bit word); 0 when there are fewer than 4 bytes.
uint32_t LangInfo_Version(const char* data, size_t size);
