/*
 * Matches a whole text against a pattern of "*", "?", bracket sets and backslash escapes, byte by
 * byte and with case kept. It loops without recursion: after a mismatch it goes back to the latest
 * "*", lets that take one more byte and tries the rest of the pattern again.
 */
#include "corran/utils/WildcardMatch.h"

namespace {

enum class SetResult { Unclosed, Match, Mismatch };

// Matches byte c against the set whose "[" is at pattern[0]; on a match or mismatch
// *end points at the closing "]".
SetResult MatchSet(const unsigned char* pattern, unsigned char c, const unsigned char** end) {
    const unsigned char* p = pattern + 1;
    const bool negated = *p == '!';
    if (negated) {
        p++;
    }
    bool member = false;
    // A "]" in first place is a member, so "[]a]" matches "]" or "a".
    for (bool first = true; *p != 0; first = false) {
        if (*p == ']' && !first) {
            *end = p;
            // The end of the text matches no set, not even a negated one.
            return c != 0 && member != negated ? SetResult::Match : SetResult::Mismatch;
        }
        const unsigned char low = p[0];
        unsigned char high = low;
        // A "-" just before the closing "]" is a plain member: "[a-]" matches "a" or "-".
        if (p[1] == '-' && p[2] != ']' && p[2] != 0) {
            high = p[2];
            p += 3;
        } else {
            p += 1;
        }
        member = member || (c >= low && c <= high);
    }
    return SetResult::Unclosed;
}

} // namespace

bool wildcard_match(const char* patternText, const char* textText) {
    auto p = reinterpret_cast<const unsigned char*>(patternText);
    auto t = reinterpret_cast<const unsigned char*>(textText);
    // The pattern after the most recent "*" and the text position it started at.
    const unsigned char* starPattern = nullptr;
    const unsigned char* starText = nullptr;

    for (;;) {
        unsigned char pc = *p;
        const unsigned char tc = *t;
        bool matched;
        const unsigned char* next = p + 1;

        if (pc == '*') {
            if (p[1] == 0) {
                return true;
            }
            // A later "*" replaces the earlier one, since whatever the earlier could still take,
            // the later can take as well.
            starPattern = p + 1;
            starText = t;
            p++;
            continue;
        }
        if (pc == '?') {
            if (tc == 0) {
                return false;
            }
            p++;
            t++;
            continue;
        }

        const unsigned char* setEnd = nullptr;
        // A "[" that is never closed falls through to the plain comparison and matches itself.
        const SetResult set = pc == '[' ? MatchSet(p, tc, &setEnd) : SetResult::Unclosed;
        if (set != SetResult::Unclosed) {
            matched = set == SetResult::Match;
            next = setEnd + 1;
        } else {
            if (pc == '\\') {
                p++;
                pc = *p;
                // After a backslash at the pattern's end pc is 0, and next must not step past the
                // terminator.
                next = pc != 0 ? p + 1 : p;
            }
            if (pc == tc && pc == 0) {
                return true;
            }
            matched = pc == tc;
        }

        if (matched) {
            p = next;
            t++;
            continue;
        }
        // With the text used up, a longer "*" would leave even less to match.
        if (tc == 0 || starPattern == nullptr) {
            return false;
        }
        // For "*ab" on "aab", the first try fails at the second "a"; the star then takes one byte
        // and "ab" matches.
        t = ++starText;
        p = starPattern;
    }
}
