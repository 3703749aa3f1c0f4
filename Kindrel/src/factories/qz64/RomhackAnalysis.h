#pragma once
// What the front end asks of a ROM before it extracts it: whether it carries custom
// code, what kind of oversized ROM it is, and how many asset-table slots differ from
// the game's own.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace QZ64 {

// True when custom code is found; kind is then 1 (a code blob at ROM offset 0x3F00000)
// or 2 (code hooked into an overlay or found by search) and sha1 the code's SHA-1
// text, which may be empty.
bool GetInjectedCodeSha1(const std::vector<uint8_t>& rom, uint16_t& kind, std::string& sha1);

// 0 for a ROM of at most 16 MiB; otherwise 1 when its embedded code blob is 0xDC600
// bytes, 2 when the blob has another size, 3 when there is none.
int ClassifyOversizedRom(const std::vector<uint8_t>& rom);

// The number of asset-table slots whose content differs from the baseline hashes of
// the "hashes.yaml" at hashesPath.
uint32_t CountModifiedSlots(const std::vector<uint8_t>& rom, const std::filesystem::path& hashesPath);

} // namespace QZ64
