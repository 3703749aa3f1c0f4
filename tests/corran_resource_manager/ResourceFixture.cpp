/*
 * Builds the bytes of archive entries and starts the manager that reads them. An entry is a
 * 64-byte header followed by a payload.
 */
#include "ResourceFixture.h"

#include "corran/resource/ResourceLoader.h"
#include "corran/resource/factory/BlobFactory.h"

namespace qztest {

namespace {

// Writes the low size bytes of value, at most 8. For 0x4A534F4E and size 4, big-endian gives 4A 53
// 4F 4E and little-endian the reverse.
void AppendValue(std::string& bytes, uint64_t value, size_t size, bool bigEndian) {
    for (size_t i = 0; i < size; i++) {
        const size_t shift = bigEndian ? 8 * (size - 1 - i) : 8 * i;
        bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
}

} // namespace

std::string HeaderBytes(const Header& header) {
    // Any nonzero order writes big-endian, but the byte itself is stored unchanged, so tests can
    // produce a value such as 2.
    const bool big = header.byteOrder != 0;
    std::string bytes;
    bytes.push_back(static_cast<char>(header.byteOrder));
    bytes.push_back(header.custom ? 1 : 0);
    bytes.append(2, '\0');
    AppendValue(bytes, header.type, 4, big);
    AppendValue(bytes, static_cast<uint32_t>(header.version), 4, big);
    AppendValue(bytes, header.id, 8, big);
    // The fields end at byte 20; zeros fill the rest.
    bytes.resize(64, '\0');
    return bytes;
}

std::string BlobPayload(const std::string& bytes) {
    std::string payload;
    // "abc" becomes 03 00 00 00 61 62 63, whatever the header's order.
    AppendValue(payload, bytes.size(), 4, false);
    return payload + bytes;
}

std::string BlobEntry(const std::string& bytes) {
    return HeaderBytes({}) + BlobPayload(bytes);
}

std::string JsonEntry(const std::string& text) {
    return HeaderBytes({ .type = kJsonType }) + text;
}

void ResourceTest::Start(const std::vector<std::string>& archives, uint32_t reservedThreads) {
    mContext.Get()->InitResourceManager(archives, {}, reservedThreads, true);
    // Registered after the start, because the loader belongs to the new manager.
    Manager()->GetResourceLoader()->RegisterResourceFactory(std::make_shared<Corran::ResourceFactoryBinaryBlobV0>(),
                                                            Corran::ResourceFormat::Binary, "Blob", kBlobType, 0);
}

std::shared_ptr<Corran::ResourceManager> ResourceTest::Manager() {
    return mContext.Get()->GetResourceManager();
}

} // namespace qztest
