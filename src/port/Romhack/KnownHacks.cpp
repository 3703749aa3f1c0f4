// The known-hack table, in the order identification tries it.
#include "Romhack/KnownHacks.h"

#include <cstring>
#include <string_view>

namespace {

constexpr size_t kDigestLength = 40;
// Sizes both the digest buffers and the table, so adding a hack means raising this along with
// adding its row.
constexpr size_t kRowCount = 12;

// The rows' digests; each row points at its own buffer.
char sDigests[kRowCount][kDigestLength + 1] = {};

// Upper-case hex is refused, not converted, because KnownHacks_Find compares the text exactly.
bool IsDigest(std::string_view text) {
    if (text.size() != kDigestLength) {
        return false;
    }
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

} // namespace

// The rows are constant but point into the writable buffers, so a digest set later shows up here
// at once. The null row ends the search in KnownHacks_Find. The names must match those in the
// registration table exactly, and the rows marked true are the ones that have an entry there.
const KnownHackEntry KnownHacks[kRowCount + 1] = {
    { sDigests[0], "Blackbrine", true },
    { sDigests[1], "Jelvitch", true },
    { sDigests[2], "Rimewhistle", true },
    { sDigests[3], "Ashgloam", false },
    { sDigests[4], "Vossmire", true },
    { sDigests[5], "VellomosChallenges", true },
    { sDigests[6], "Slumbrel", true },
    { sDigests[7], "Tickmarrow", true },
    { sDigests[8], "Farwending", true },
    { sDigests[9], "Yorewick64", true },
    { sDigests[10], "Brindlemoor", true },
    { sDigests[11], "Bastalark", false },
    { nullptr, nullptr, false },
};

// Empty text is refused first because KnownHacks_SetDigest can leave a row empty, and such a row
// would otherwise match it.
const KnownHackEntry* KnownHacks_Find(const char* digest) {
    if (digest == nullptr || digest[0] == '\0') {
        return nullptr;
    }
    for (const KnownHackEntry* row = KnownHacks; row->sha1 != nullptr; row++) {
        if (std::strcmp(row->sha1, digest) == 0) {
            return row;
        }
    }
    return nullptr;
}

// Empty text is accepted and clears the row's digest. Anything else must pass IsDigest, and a
// refused digest or unknown name leaves the table unchanged.
bool KnownHacks_SetDigest(const char* name, const char* digest) {
    if (name == nullptr || digest == nullptr || (digest[0] != '\0' && !IsDigest(digest))) {
        return false;
    }
    for (size_t row = 0; row < kRowCount; row++) {
        if (std::strcmp(KnownHacks[row].name, name) == 0) {
            std::strncpy(sDigests[row], digest, kDigestLength);
            sDigests[row][kDigestLength] = '\0';
            return true;
        }
    }
    return false;
}
