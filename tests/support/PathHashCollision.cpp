#include "support/PathHashCollision.h"

#include "bytestream/PathHash.h"

#include <array>
#include <bitset>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace qztest {

namespace {

constexpr size_t kLetters = 64;
constexpr char kFirstLetter = '`';
// Each letter contributes its four low bits: '`' (0x60) to 'o' (0x6F).
constexpr int kBitsPerLetter = 4;

} // namespace

std::string PathWithHash(const std::string& prefix, uint64_t target, const std::string& suffix) {
    std::string path = prefix + std::string(kLetters, kFirstLetter) + suffix;
    const uint64_t base = crc64_path_hash(path.c_str());

    // One unknown per chosen bit: the change in the hash that flipping it makes. For a
    // name of fixed length the hash of the name with a set of flips is the base hash
    // xor the changes of the flips.
    struct Column {
        uint64_t change;
        size_t letter;
        int bit;
    };
    std::vector<Column> columns;
    for (size_t letter = 0; letter < kLetters; letter++) {
        for (int bit = 0; bit < kBitsPerLetter; bit++) {
            std::string flipped = path;
            flipped[prefix.size() + letter] = static_cast<char>(flipped[prefix.size() + letter] ^ (1 << bit));
            columns.push_back({ crc64_path_hash(flipped.c_str()) ^ base, letter, bit });
        }
    }

    // Gaussian elimination over GF(2): a basis of changes, each remembering which flips
    // make it.
    using Flips = std::bitset<kLetters * kBitsPerLetter>;
    struct Row {
        uint64_t change;
        Flips flips;
    };
    std::array<std::optional<Row>, 64> basis;
    for (size_t i = 0; i < columns.size(); i++) {
        Row row { columns[i].change, Flips().set(i) };
        for (int b = 63; b >= 0 && row.change != 0; b--) {
            if (((row.change >> b) & 1) == 0) {
                continue;
            }
            if (!basis[b].has_value()) {
                basis[b] = std::move(row);
                row.change = 0;
                break;
            }
            row.change ^= basis[b]->change;
            row.flips ^= basis[b]->flips;
        }
    }

    uint64_t wanted = base ^ target;
    Flips chosen;
    for (int b = 63; b >= 0 && wanted != 0; b--) {
        if (((wanted >> b) & 1) == 0) {
            continue;
        }
        if (!basis[b].has_value()) {
            throw std::runtime_error("the chosen bits do not reach every hash");
        }
        wanted ^= basis[b]->change;
        chosen ^= basis[b]->flips;
    }
    for (size_t i = 0; i < columns.size(); i++) {
        if (chosen[i]) {
            char& letter = path[prefix.size() + columns[i].letter];
            letter = static_cast<char>(letter ^ (1 << columns[i].bit));
        }
    }
    if (crc64_path_hash(path.c_str()) != target) {
        throw std::logic_error("the solved name does not reach the hash");
    }
    return path;
}

} // namespace qztest
