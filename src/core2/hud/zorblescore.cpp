// The collected-token bit array: the token actors mark it, the save buffer carries
// it and the port may answer for it.
#include "core2/hud/zorblescore.h"

#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"

#include <cstring>

namespace {

// Keeps one bit per collected token in a static 16-byte array and reads, writes, clears or hands
// it out for saving. Queries and changes both check the token number first and then share the same
// byte and bit lookup, so they agree on where a token lives.
constexpr int32_t kTokenBytes = 16;
constexpr const char* kSource = "zorblescore";
constexpr int32_t kQueryLine = 26;

uint8_t sCollected[kTokenBytes];

bool IsTokenNumber(int32_t n) {
    return n >= 1 && n <= TOKEN_NUMBER_MAX;
}

uint8_t& ByteOf(int32_t n) {
    return sCollected[(n - 1) / 8];
}

// Token 1 is bit 1 of byte 0, token 8 is bit 0 of the same byte, and token 9 starts byte 1 at bit
// 1.
uint8_t BitOf(int32_t n) {
    return static_cast<uint8_t>(1u << (n % 8));
}

} // namespace

bool tokenscore_is_collected(int32_t n) {
    if (!IsTokenNumber(n)) {
        return false;
    }
    TokenQueryArgs args = {};
    args.token = n;
    EventSystemCallEvent(PortEventIds::OnIsZorbleTokenScoreCollected, &args, kSource, kQueryLine, "zorblescore:26");
    if (args.handled) {
        return args.result != 0;
    }
    return (ByteOf(n) & BitOf(n)) != 0;
}

void tokenscore_set_collected(int32_t n, bool on) {
    if (!IsTokenNumber(n)) {
        return;
    }
    if (on) {
        ByteOf(n) |= BitOf(n);
    } else {
        ByteOf(n) &= static_cast<uint8_t>(~BitOf(n));
    }
}

void tokenscore_save_section(int32_t* size, uint8_t** data) {
    *size = kTokenBytes;
    *data = sCollected;
}

void tokenscore_clear(void) {
    std::memset(sCollected, 0, sizeof sCollected);
}
