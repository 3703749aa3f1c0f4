/*
 * Computes SHA-1 through libcrypto's EVP interface, in chunks or in one call. The chunked path
 * creates a context in the constructor, feeds it through ProcessBytes and unpacks the result into
 * five words in Finalize. The one-call path runs from HashHex through Sha1Digest and needs no SHA1
 * object. Both hexadecimal routes end in Sha1Text, so the same message gives the same text either
 * way.
 */
#include "utils/Sha1.h"

#include <openssl/evp.h>
#include <stdexcept>

namespace sha1 {

namespace {

constexpr size_t kDigestBytes = 20;

// libcrypto fails only when it cannot allocate or finds no SHA-1 provider; either
// leaves no digest to return.
void Require(bool ok, const char* what) {
    if (!ok) {
        throw std::runtime_error(std::string("SHA-1: ") + what + " failed");
    }
}

SHA1::Digest ToWords(const uint8_t (&bytes)[kDigestBytes]) {
    SHA1::Digest words {};
    for (size_t i = 0; i < kDigestBytes; i++) {
        // The first digest byte is the most significant: 0x12, 0x34, 0x56, 0x78 build the word
        // 0x12345678, whatever the host's byte order.
        words[i / 4] = words[i / 4] << 8 | bytes[i];
    }
    return words;
}

} // namespace

void SHA1::ContextDeleter::operator()(evp_md_ctx_st* context) const {
    EVP_MD_CTX_free(context);
}

SHA1::SHA1() : mContext(EVP_MD_CTX_new()) {
    Require(mContext != nullptr && EVP_DigestInit_ex(mContext.get(), EVP_sha1(), nullptr) == 1, "initialisation");
}

SHA1::~SHA1() = default;

void SHA1::ProcessBytes(const void* data, size_t size) {
    Require(EVP_DigestUpdate(mContext.get(), data, size) == 1, "update");
}

SHA1::Digest SHA1::Finalize() {
    uint8_t bytes[kDigestBytes];
    Require(EVP_DigestFinal_ex(mContext.get(), bytes, nullptr) == 1, "finalisation");
    return ToWords(bytes);
}

std::string ToHex(const SHA1::Digest& digest) {
    uint8_t bytes[kDigestBytes];
    for (size_t i = 0; i < kDigestBytes; i++) {
        // Reverses ToWords: byte 5 is taken from word 1, shifted right by 24 - 8 * 1 = 16.
        bytes[i] = static_cast<uint8_t>(digest[i / 4] >> (24 - 8 * (i % 4)));
    }
    return QZ64::Sha1Text(bytes);
}

std::string HashHex(const void* data, size_t size) {
    uint8_t bytes[kDigestBytes];
    QZ64::Sha1Digest(static_cast<const uint8_t*>(data), size, bytes);
    return QZ64::Sha1Text(bytes);
}

} // namespace sha1

namespace QZ64 {

void Sha1Digest(const uint8_t* bytes, size_t length, uint8_t out[20]) {
    sha1::Require(EVP_Digest(bytes, length, out, nullptr, EVP_sha1(), nullptr) == 1, "digest");
}

std::string Sha1Text(const uint8_t digest[20]) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(40);
    for (size_t i = 0; i < 20; i++) {
        text += kDigits[digest[i] >> 4];
        text += kDigits[digest[i] & 0xF];
    }
    return text;
}

} // namespace QZ64
