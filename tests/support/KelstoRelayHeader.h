// What the test server's relay needs of a packet, read without building the document:
// the top level's routing fields. Relaying most packets needs nothing else, and building
// and writing back the document is most of a busy server's time. Long strings of plain
// ASCII are checked by a quick scan of their own, so that a relay of the largest messages
// outpaces any client's parse of them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace qztest {

struct KelstoRelayHeader {
    std::string type;                      // "" where missing or not a string
    std::optional<uint32_t> targetClientId; // set only where the value is an unsigned number
    std::string targetTeamId;              // "" where missing or not a string
    bool addToQueue = false;               // true only for the boolean true
    std::optional<int64_t> sentNs;         // set only where the value is an integer
    bool hasClientId = false;              // the top level names "clientId" itself
    size_t keys = 0;                       // the top level's keys, repeats counted
};

// Reads the header of a JSON object text. Returns nothing for text that is not JSON, is not
// an object, or nests deeper than maxDepth: such packets take the server's full path.
// Where a key repeats, its last value counts, as the full parse keeps it.
std::optional<KelstoRelayHeader> KelstoRelayHeader_Read(const std::string& text, int maxDepth);

// The text with "clientId": clientId added to its top level, as the full path's packet
// writes it; only for a header without hasClientId.
std::string KelstoRelayHeader_WithClientId(const std::string& text, const KelstoRelayHeader& header,
                                           uint32_t clientId);

} // namespace qztest
