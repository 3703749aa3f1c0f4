#include "core1/idtables.h"

#include <array>
#include <cstddef>
#include <initializer_list>
#include <utility>

namespace {

constexpr int32_t kAnimEntries = 501;
constexpr int32_t kSfxEntries = 244;
// The music table starts at this entry of the sound table's storage.
constexpr int32_t kMusicStart = 248;
constexpr int32_t kMusicEntries = 63;

using IdPair = std::pair<int32_t, int16_t>;

// A table of `entries` ids ended by ID_TABLE_END, every entry ID_TABLE_NONE but those
// listed as {entry, id}. The game's own data fills in further ids as they are known.
template <std::size_t N>
constexpr std::array<int16_t, N> make_table(int32_t entries, std::initializer_list<IdPair> ids) {
    std::array<int16_t, N> table {};
    for (std::size_t i = 0; i < N; i++) {
        table[i] = ID_TABLE_NONE;
    }
    table[entries] = ID_TABLE_END;
    for (const IdPair& id : ids) {
        table[id.first] = id.second;
    }
    return table;
}

constexpr std::array<int16_t, kAnimEntries + 1> make_anim_table() {
    std::array<int16_t, kAnimEntries + 1> table = make_table<kAnimEntries + 1>(
        kAnimEntries, { { 10, 670 }, { 14, 671 }, { 35, 657 }, { 36, 658 }, { 37, 667 }, { 39, 669 } });
    for (int32_t i = 0; i <= 9; i++) {
        table[i] = static_cast<int16_t>(i + 1);
    }
    for (int32_t i = 481; i <= 500; i++) {
        table[i] = static_cast<int16_t>(284 + (i - 481));
    }
    return table;
}

// The sound table, its end, and the music table right after it.
constexpr std::array<int16_t, kMusicStart + kMusicEntries> make_sfx_music_table() {
    std::array<int16_t, kMusicStart + kMusicEntries> table = make_table<kMusicStart + kMusicEntries>(
        kSfxEntries, { { 0, 0 }, { 4, 399 }, { 6, 140 }, { 17, 99 }, { 18, 100 }, { 19, 1008 } });
    const IdPair music[] = { { 0, 47 }, { 1, 48 }, { 2, 153 }, { 3, 95 }, { 62, 171 } };
    for (const IdPair& id : music) {
        table[kMusicStart + id.first] = id.second;
    }
    return table;
}

constexpr std::array<int16_t, kAnimEntries + 1> kAnimIds = make_anim_table();
constexpr std::array<int16_t, kMusicStart + kMusicEntries> kSfxMusicIds = make_sfx_music_table();

int16_t entry_of(const int16_t* table, int32_t size, int32_t index) {
    return index >= 0 && index < size ? table[index] : ID_TABLE_NONE;
}

} // namespace

int16_t anim_id_from_index(int32_t index) {
    return entry_of(kAnimIds.data(), static_cast<int32_t>(kAnimIds.size()), index);
}

int16_t sfx_id_from_index(int32_t index) {
    return entry_of(kSfxMusicIds.data(), static_cast<int32_t>(kSfxMusicIds.size()), index);
}

int16_t music_id_from_index(int32_t index) {
    return entry_of(kSfxMusicIds.data() + kMusicStart, kMusicEntries, index);
}
