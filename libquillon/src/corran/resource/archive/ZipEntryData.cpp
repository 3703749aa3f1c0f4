/*
 * Expands the raw deflate data of a zip entry in memory and checks the result against the entry's
 * CRC-32. The inflate loop grows the output only as bytes arrive, and how it stops decides the
 * fault returned. The checksum is compared last, once the length is known to be exact.
 */
#include "corran/resource/archive/ZipEntryData.h"

#include <algorithm>
#include <zlib.h>

namespace Corran {

namespace {

// The first piece of output; later pieces double what has arrived.
constexpr size_t kFirstPieceBytes = 64 * 1024;

// An inflater that ends with its scope, however the expansion ends.
struct Inflater {
    z_stream stream {};
    bool started = inflateInit2(&stream, -MAX_WBITS) == Z_OK;
    ~Inflater() {
        if (started) {
            inflateEnd(&stream);
        }
    }
};

} // namespace

bool MatchesChecksum(const std::vector<char>& data, uint32_t crc) {
    uLong sum = crc32(0L, Z_NULL, 0);
    for (size_t at = 0; at < data.size();) {
        // zlib takes the length as a 32-bit uInt, so longer data is summed in pieces of at most 1
        // GiB.
        const size_t piece = std::min<size_t>(data.size() - at, 1u << 30);
        sum = crc32(sum, reinterpret_cast<const Bytef*>(data.data() + at), static_cast<uInt>(piece));
        at += piece;
    }
    return static_cast<uint32_t>(sum) == crc;
}

EntryDataFault InflateEntryData(const std::vector<char>& deflated, uint64_t size, uint32_t crc, std::vector<char>& out,
                                std::string& reason) {
    // Zip entries hold raw deflate data, without a zlib header.
    Inflater inflater;
    z_stream& stream = inflater.stream;
    if (!inflater.started) {
        reason = "the inflater cannot start";
        return EntryDataFault::Broken;
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(deflated.data()));
    stream.avail_in = static_cast<uInt>(deflated.size());
    out.clear();
    size_t produced = 0;
    unsigned char extra = 0;
    bool runsPast = false;
    int status = Z_OK;
    while (status == Z_OK && !runsPast) {
        if (produced < size) {
            if (produced == out.size()) {
                // With a size of 200000 the buffer grows to 65536, 131072, then 200000 bytes,
                // never past the declared size.
                out.resize(produced + std::min<uint64_t>(size - produced, std::max(produced, kFirstPieceBytes)));
            }
            stream.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
            stream.avail_out = static_cast<uInt>(out.size() - produced);
        } else {
            // One byte more than declared would be no byte of this entry.
            stream.next_out = &extra;
            stream.avail_out = 1;
        }
        // Taken before the call, since a byte written to extra must not count as produced.
        const bool whole = produced == size;
        status = inflate(&stream, Z_NO_FLUSH);
        if (whole) {
            runsPast = stream.avail_out == 0;
        } else {
            produced = out.size() - stream.avail_out;
        }
    }
    // Tested before the status, because the call that writes the extra byte may also report the
    // stream's end.
    if (runsPast) {
        return EntryDataFault::RunsPast;
    }
    if (status == Z_STREAM_END) {
        if (produced < size) {
            return EntryDataFault::EndsEarly;
        }
        return MatchesChecksum(out, crc) ? EntryDataFault::None : EntryDataFault::ChecksumDiffers;
    }
    // Each call has room for output, so no progress means the input ran out before the stream's
    // end.
    if (status == Z_BUF_ERROR) {
        return EntryDataFault::EndsEarly;
    }
    reason = stream.msg != nullptr ? stream.msg : "the deflate stream cannot be decoded";
    return EntryDataFault::Broken;
}

} // namespace Corran
