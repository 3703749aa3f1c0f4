#pragma once
// SHA-1 over bytes fed in any number of chunks, computed by OpenSSL's libcrypto (its
// hand-tuned code uses the processor's SHA instructions where they exist). The
// extractor names ROM images and asset description files by it, the romhack analysis
// names custom code by it; it is not used for security.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

struct evp_md_ctx_st;

namespace sha1 {

class SHA1 {
  public:
    using Digest = std::array<uint32_t, 5>;

    SHA1();
    ~SHA1();
    SHA1(const SHA1&) = delete;
    SHA1& operator=(const SHA1&) = delete;

    void ProcessBytes(const void* data, size_t size);
    // Pads the message and returns the five digest words. The object is spent
    // afterwards: feed a new one for the next message.
    Digest Finalize();

  private:
    struct ContextDeleter {
        void operator()(evp_md_ctx_st* context) const;
    };
    std::unique_ptr<evp_md_ctx_st, ContextDeleter> mContext;
};

// The digest as 40 lower-case hexadecimal digits ("%08x" for each word, in order).
std::string ToHex(const SHA1::Digest& digest);

// The SHA-1 of size bytes at data, as 40 lower-case hexadecimal digits.
std::string HashHex(const void* data, size_t size);

} // namespace sha1

namespace QZ64 {

// The SHA-1 of length bytes at bytes, as its 20 digest bytes in out.
void Sha1Digest(const uint8_t* bytes, size_t length, uint8_t out[20]);

// The 20 digest bytes as 40 lower-case hexadecimal digits.
std::string Sha1Text(const uint8_t digest[20]);

} // namespace QZ64
