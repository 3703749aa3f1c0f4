#pragma once
// Text banks as the game reads them, written by tests apart from the game's reader.
#include <cstdint>
#include <string>
#include <vector>

namespace qztest {

// A bank of one section in language slot 0: one line of the speaker in the bottom box,
// then the end line, at which the text waits for the player's answer (A yes, B no); no
// top box.
inline std::vector<uint8_t> OneLineTextBank(const std::string& line) {
    constexpr uint8_t kSectionAt = 3;
    constexpr uint8_t kSpeaker = 0x80;
    constexpr uint8_t kEnd = 3;
    std::vector<uint8_t> bank = { 0, kSectionAt, 0, 2, kSpeaker, static_cast<uint8_t>(line.size() + 1) };
    bank.insert(bank.end(), line.begin(), line.end());
    bank.insert(bank.end(), { 0, kEnd, 1, 0, 0 });
    return bank;
}

} // namespace qztest
