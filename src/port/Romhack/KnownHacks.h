#pragma once
// Romhacks whose custom code the port knows: the SHA-1 of the hack's code (or of its
// ROM, for a hack without code), the hack's name, and whether the port carries that
// code's behaviour (ported). The table ends with a row whose SHA-1 is null.
//
// The digests are settings: every row ships with an empty digest, which matches
// nothing, until KnownHacks_SetDigest gives it one. Set them at start-up, before the
// romhack configuration loads.
struct KnownHackEntry {
    const char* sha1;
    const char* name;
    bool ported;
};

extern const KnownHackEntry KnownHacks[];

// The first row whose digest is exactly digest; null for a null or empty text or no
// match.
const KnownHackEntry* KnownHacks_Find(const char* digest);

// Gives the row named name its digest: 40 lower-case hexadecimal characters, or an
// empty text to clear it. False, changing nothing, for an unknown name or a digest
// of another form.
bool KnownHacks_SetDigest(const char* name, const char* digest);
