/*
 * Inflates a whole zip block in one zlib call and turns zlib codes into names for error messages.
 * qz_unzip checks the six header bytes, allocates the size they promise and accepts the result
 * only when exactly that many bytes come out. *size carries the block length in and the decoded
 * count out, so the former is saved first. Once the buffer exists, each failed check frees it
 * before throwing.
 */
#include "codecs/QzZip.h"

#include "bytestream/ByteFields.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <zlib.h>

namespace QZ64 {

namespace {

constexpr uint32_t kHeaderSize = 6;
constexpr uint32_t kMaxDecodedSize = 0x800000;

// zlib sets msg only for some failures, so the code's name stands alone when it is null.
std::string ZlibDetail(int code, const z_stream& stream) {
    std::string text = ZlibErrorName(code);
    if (stream.msg != nullptr) {
        text += std::string(" (") + stream.msg + ")";
    }
    return text;
}

} // namespace

const char* ZlibErrorName(int code) {
    switch (code) {
        case Z_OK:
            return "Z_OK";
        case Z_STREAM_END:
            return "Z_STREAM_END";
        case Z_NEED_DICT:
            return "Z_NEED_DICT";
        case Z_ERRNO:
            return "Z_ERRNO";
        case Z_STREAM_ERROR:
            return "Z_STREAM_ERROR";
        case Z_DATA_ERROR:
            return "Z_DATA_ERROR";
        case Z_MEM_ERROR:
            return "Z_MEM_ERROR";
        case Z_BUF_ERROR:
            return "Z_BUF_ERROR";
        case Z_VERSION_ERROR:
            return "Z_VERSION_ERROR";
        default:
            return "UNKNOWN";
    }
}

uint8_t* qz_unzip(const uint8_t* data, uint32_t* size) {
    const uint32_t compressed = *size;
    if (compressed < kHeaderSize) {
        throw std::runtime_error("Input buffer too small");
    }
    if (data[0] != 0x11 || data[1] != 0x72) {
        throw std::runtime_error("Input buffer does not have QZ header");
    }
    // The bytes 11 72 00 00 10 00 promise 4096 decoded bytes.
    const uint32_t expected = Bytestream::LoadBigEndian<uint32_t>(data + 2);
    if (expected == 0) {
        *size = 0;
        // One byte rather than none, since malloc(0) may return null even when memory is left.
        return static_cast<uint8_t*>(std::malloc(1));
    }
    if (expected > kMaxDecodedSize) {
        throw std::runtime_error("QZZIP expected size too large: " + std::to_string(expected) +
                                 " bytes (compressed: " + std::to_string(compressed) + ")");
    }

    uint8_t* out = static_cast<uint8_t*>(std::calloc(expected, 1));
    if (out == nullptr) {
        throw std::runtime_error("QZZIP could not allocate " + std::to_string(expected) + " bytes");
    }
    z_stream stream;
    // Zeroed allocator fields make zlib use its own allocation functions.
    std::memset(&stream, 0, sizeof(stream));
    stream.next_in = const_cast<Bytef*>(data + kHeaderSize);
    stream.avail_in = compressed - kHeaderSize;
    stream.next_out = out;
    stream.avail_out = expected;

    // Negative window bits select raw deflate, without zlib header or checksum, and a 32 KiB
    // window.
    const int init = inflateInit2(&stream, -15);
    if (init != Z_OK) {
        const std::string detail = ZlibDetail(init, stream);
        std::free(out);
        throw std::runtime_error("Failed to initialize zlib: " + detail);
    }
    // Z_FINISH suits a single call, as all input and the full output buffer are present.
    const int result = inflate(&stream, Z_FINISH);
    const uint32_t produced = static_cast<uint32_t>(stream.total_out);
    // Z_BUF_ERROR means no more progress was possible. It passes here when the input is used up or
    // the output is full, so a stream lacking its end marker still counts if its size is right.
    const bool accepted =
        result == Z_STREAM_END || (result == Z_BUF_ERROR && (stream.avail_in == 0 || produced == expected));
    if (!accepted) {
        const std::string detail = ZlibDetail(result, stream);
        inflateEnd(&stream);
        std::free(out);
        throw std::runtime_error("Decompression failed: " + detail + " compressed=" + std::to_string(compressed) +
                                 " expected=" + std::to_string(expected) + " produced=" + std::to_string(produced));
    }
    inflateEnd(&stream);
    *size = produced;
    // Catches input that ended early; *size already holds the short count when this throws.
    if (produced != expected) {
        std::free(out);
        throw std::runtime_error("Decompressed size (" + std::to_string(produced) + ") does not match expected size (" +
                                 std::to_string(expected) + ")");
    }
    return out;
}

} // namespace QZ64
