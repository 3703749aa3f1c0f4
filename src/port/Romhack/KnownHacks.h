#pragma once
// Romhacks whose custom code the port knows: the SHA-1 of the hack's code, the hack's
// name, and whether the port carries that code's behaviour (ported). The table ends
// with a row whose SHA-1 is null.
struct KnownHackEntry {
    const char* sha1;
    const char* name;
    bool ported;
};

extern const KnownHackEntry KnownHacks[];
