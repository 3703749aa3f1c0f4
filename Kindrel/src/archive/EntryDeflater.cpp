#include "archive/EntryDeflater.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>
#include <zlib.h>

namespace QZ64 {

namespace {

// The zip library's own deflate settings: level 9, a 32 KiB window, the largest
// memory level, the default strategy.
constexpr int kLevel = 9;
constexpr int kMemoryLevel = 9;
// What the library writes for a level-9 deflate entry: version 2.0 to extract,
// general purpose bits 1-2 = 01 ("maximum compression").
constexpr zip_uint8_t kVersionNeeded = 20;
constexpr zip_uint16_t kMaximumCompressionFlag = 1 << 1;
constexpr zip_uint16_t kCompressionFlagsMask = 3 << 1;
// Idle workers are woken once this many entries wait for them, and then wake each
// other while entries remain: waking a thread costs the adding thread about what
// deflating a small entry costs a worker.
constexpr size_t kWakeBatch = 16;

// Deflates entries at level 9 into raw deflate streams (no zlib header or trailer),
// one after the other on one zlib state, which a reset makes as good as new: a state
// made afresh for every entry costs more than deflating a small one.
class Level9Deflater {
  public:
    Level9Deflater() {
        mReady = deflateInit2(&mStream, kLevel, Z_DEFLATED, -MAX_WBITS, kMemoryLevel, Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~Level9Deflater() {
        if (mReady) {
            deflateEnd(&mStream);
        }
    }
    Level9Deflater(const Level9Deflater&) = delete;
    Level9Deflater& operator=(const Level9Deflater&) = delete;

    // The stream of data; nothing when zlib fails.
    std::optional<std::vector<char>> Deflate(const std::vector<char>& data) {
        if (!mReady || data.size() > UINT32_MAX || deflateReset(&mStream) != Z_OK) {
            return std::nullopt;
        }
        const size_t bound = deflateBound(&mStream, static_cast<uLong>(data.size()));
        // Grown, never shrunk: only the stream's own bytes are copied out of it.
        mBuffer.resize(std::max(mBuffer.size(), std::min<size_t>(bound, UINT32_MAX)));
        mStream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
        mStream.avail_in = static_cast<uInt>(data.size());
        mStream.next_out = reinterpret_cast<Bytef*>(mBuffer.data());
        mStream.avail_out = static_cast<uInt>(mBuffer.size());
        if (deflate(&mStream, Z_FINISH) != Z_STREAM_END) {
            return std::nullopt;
        }
        return std::vector<char>(mBuffer.begin(), mBuffer.begin() + static_cast<ptrdiff_t>(mStream.total_out));
    }

  private:
    z_stream mStream {};
    bool mReady = false;
    std::vector<char> mBuffer;
};

} // namespace

EntryDeflater::Entry::Entry(EntryDeflater* deflater, std::vector<char> bytes)
    : owner(deflater), data(std::move(bytes)), size(data.size()), mtime(std::time(nullptr)) {
    zip_error_init(&error);
}

EntryDeflater::EntryDeflater(size_t threads) {
    for (size_t i = 0; i < std::max<size_t>(threads, 1); i++) {
        mWorkers.emplace_back([this] { Work(); });
    }
}

EntryDeflater::~EntryDeflater() {
    {
        std::lock_guard lock(mMutex);
        mStopping = true;
    }
    mQueued.notify_all();
    for (std::thread& worker : mWorkers) {
        worker.join();
    }
}

zip_source_t* EntryDeflater::Add(zip_t* zip, std::vector<char> data) {
    Entry* entry;
    bool wake = false;
    {
        std::lock_guard lock(mMutex);
        entry = &mEntries.emplace_back(this, std::move(data));
        wake = mIdle == mWorkers.size() && mEntries.size() - mNext >= kWakeBatch;
    }
    if (wake) {
        mQueued.notify_one();
    }
    return zip_source_function(zip, Source, entry);
}

void EntryDeflater::Work() {
    Level9Deflater deflater;
    std::unique_lock lock(mMutex);
    while (true) {
        mIdle++;
        mQueued.wait(lock, [this] { return mStopping || mNext < mEntries.size(); });
        mIdle--;
        if (mStopping) {
            return;
        }
        Entry& entry = mEntries[mNext++];
        const bool more = mNext < mEntries.size() && mIdle > 0;
        lock.unlock();
        if (more) {
            mQueued.notify_one();
        }
        // Only this worker touches the entry until it is marked done.
        std::optional<std::vector<char>> stream = deflater.Deflate(entry.data);
        const uint32_t crc = static_cast<uint32_t>(
            crc32_z(crc32_z(0, nullptr, 0), reinterpret_cast<const Bytef*>(entry.data.data()), entry.data.size()));
        std::vector<char>().swap(entry.data);
        lock.lock();
        entry.failed = !stream;
        entry.stream = std::move(stream).value_or(std::vector<char>());
        entry.crc = crc;
        entry.done = true;
        mDone.notify_all();
    }
}

bool EntryDeflater::Wait(const Entry& entry) {
    std::unique_lock lock(mMutex);
    if (!entry.done && mIdle > 0 && mNext < mEntries.size()) {
        // Entries short of a batch may still wait for a worker.
        mQueued.notify_all();
    }
    mDone.wait(lock, [&entry] { return entry.done; });
    return !entry.failed;
}

zip_int64_t EntryDeflater::Source(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    Entry& entry = *static_cast<Entry*>(state);
    switch (command) {
        case ZIP_SOURCE_OPEN:
            if (!entry.owner->Wait(entry)) {
                zip_error_set(&entry.error, ZIP_ER_COMPRESSED_DATA, 0);
                return -1;
            }
            entry.read = 0;
            return 0;
        case ZIP_SOURCE_READ: {
            const uint64_t count = std::min<uint64_t>(length, entry.stream.size() - entry.read);
            std::memcpy(data, entry.stream.data() + entry.read, count);
            entry.read += count;
            return static_cast<zip_int64_t>(count);
        }
        case ZIP_SOURCE_CLOSE:
        case ZIP_SOURCE_FREE:
            return 0;
        case ZIP_SOURCE_STAT: {
            if (!entry.owner->Wait(entry)) {
                zip_error_set(&entry.error, ZIP_ER_COMPRESSED_DATA, 0);
                return -1;
            }
            auto* stat = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &entry.error);
            if (stat == nullptr) {
                return -1;
            }
            zip_stat_init(stat);
            stat->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD | ZIP_STAT_MTIME |
                          ZIP_STAT_ENCRYPTION_METHOD;
            stat->size = entry.size;
            stat->comp_size = entry.stream.size();
            stat->crc = entry.crc;
            stat->comp_method = ZIP_CM_DEFLATE;
            stat->encryption_method = ZIP_EM_NONE;
            stat->mtime = entry.mtime;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_GET_FILE_ATTRIBUTES: {
            auto* attributes = ZIP_SOURCE_GET_ARGS(zip_file_attributes_t, data, length, &entry.error);
            if (attributes == nullptr) {
                return -1;
            }
            attributes->valid |= ZIP_FILE_ATTRIBUTES_VERSION_NEEDED | ZIP_FILE_ATTRIBUTES_GENERAL_PURPOSE_BIT_FLAGS;
            attributes->version_needed = kVersionNeeded;
            attributes->general_purpose_bit_flags = kMaximumCompressionFlag;
            attributes->general_purpose_bit_mask = kCompressionFlagsMask;
            return sizeof(zip_file_attributes_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&entry.error, data, length);
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SUPPORTS,
                                                  ZIP_SOURCE_GET_FILE_ATTRIBUTES, -1);
        default:
            zip_error_set(&entry.error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
    }
}

} // namespace QZ64
