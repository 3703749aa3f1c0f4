/*
 * Reads tagged records from a block of memory through a cursor that never passes the end. Opening
 * a map fetches its asset and wraps it in a stream; a reader then tests for a tag and, on a match,
 * copies the payload behind it. Running short is not reported by the copy itself but by a flag
 * that stays set once raised.
 */
#include "core2/world/setupstream.h"

#include "core1/heap.h"
#include "core2/model/assetfetch.h"

#include <cstring>

namespace {

// A map's setup data is asset kSetupAssetBase + map.
constexpr int32_t kSetupAssetBase = 1820;

} // namespace

struct SetupStream {
    const uint8_t* data;
    size_t size;
    size_t cursor;
    /* A tag byte read by a test it did not match; -1 when none. */
    int32_t pendingTag;
    bool exhausted;
};

// The zeroed block supplies cursor 0 and a clear exhausted flag; only pendingTag needs another
// start value, because 0 is a real tag.
SetupStream* setupstream_open_buffer(const void* data, size_t size) {
    auto* stream = static_cast<SetupStream*>(heap_calloc(sizeof(SetupStream)));
    if (stream == nullptr) {
        return nullptr;
    }
    stream->data = static_cast<const uint8_t*>(data);
    stream->size = data != nullptr ? size : 0;
    stream->pendingTag = -1;
    return stream;
}

void setupstream_free(SetupStream* stream) {
    heap_free(stream);
}

// On data starting with 5, a test for 3 reads the 5, holds it and fails; a following test for 5
// matches the held byte without moving the cursor.
bool setupstream_expect_tag(SetupStream* stream, int32_t tag) {
    if (stream->pendingTag < 0) {
        if (stream->cursor >= stream->size) {
            stream->exhausted = true;
            return false;
        }
        stream->pendingTag = stream->data[stream->cursor++];
    }
    if (stream->pendingTag != tag) {
        return false;
    }
    stream->pendingTag = -1;
    return true;
}

namespace {

// Copies what is left and zero-fills the rest: 4 bytes wanted with 1 left gives that byte and
// three zeros. Ending exactly at the last byte does not set exhausted. The subtraction cannot wrap
// because cursor stays at or below size.
void Transfer(SetupStream* stream, void* out, size_t wanted) {
    const size_t available = stream->size - stream->cursor;
    const size_t taken = wanted < available ? wanted : available;
    if (taken != 0) {
        std::memcpy(out, stream->data + stream->cursor, taken);
    }
    std::memset(static_cast<uint8_t*>(out) + taken, 0, wanted - taken);
    stream->cursor += taken;
    if (taken < wanted) {
        stream->exhausted = true;
    }
}

} // namespace

void setupstream_transfer(SetupStream* stream, void* out, int32_t n) {
    if (n > 0) {
        Transfer(stream, out, static_cast<size_t>(n));
    }
}

void setupstream_transfer_word(SetupStream* stream, void* out) {
    Transfer(stream, out, 4);
}

void setupstream_transfer_bytes(SetupStream* stream, void* out, int32_t n) {
    setupstream_transfer(stream, out, n);
}

// A count of 0 or less leaves out untouched.
void setupstream_transfer_words(SetupStream* stream, void* out, int32_t n) {
    if (n > 0) {
        Transfer(stream, out, static_cast<size_t>(n) * 4);
    }
}

// True means only that the tag matched; a payload cut short is zero-filled and shows in
// setupstream_exhausted.
bool setupstream_read_tagged_bytes(SetupStream* stream, int32_t tag, void* out, int32_t n) {
    if (!setupstream_expect_tag(stream, tag)) {
        return false;
    }
    setupstream_transfer_bytes(stream, out, n);
    return true;
}

bool setupstream_read_tagged_words(SetupStream* stream, int32_t tag, void* out, int32_t n) {
    if (!setupstream_expect_tag(stream, tag)) {
        return false;
    }
    setupstream_transfer_words(stream, out, n);
    return true;
}

bool setupstream_read_tagged_byte(SetupStream* stream, int32_t tag, void* out) {
    return setupstream_read_tagged_bytes(stream, tag, out, 1);
}

bool setupstream_read_tagged_short(SetupStream* stream, int32_t tag, void* out) {
    return setupstream_read_tagged_bytes(stream, tag, out, 2);
}

bool setupstream_read_tagged_word(SetupStream* stream, int32_t tag, void* out) {
    return setupstream_read_tagged_words(stream, tag, out, 1);
}

bool setupstream_exhausted(const SetupStream* stream) {
    return stream->exhausted;
}

SetupStream* setupstream_open_map(int32_t map) {
    const void* data = asset_fetch(kSetupAssetBase + map);
    if (data == nullptr) {
        return nullptr;
    }
    // The size query names no asset, so it must directly follow the fetch it belongs to.
    const int32_t size = asset_size_get();
    return setupstream_open_buffer(data, size > 0 ? static_cast<size_t>(size) : 0);
}
