#pragma once
// The byte images the readers build for the game: values appended little-endian, the
// host's order, and the blob that hands an image to the game.
#include "corran/resource/File.h"
#include "corran/resource/ResourceInitData.h"
#include "corran/resource/type/Blob.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using ByteImage = std::vector<uint8_t>;

inline void ByteImage_PutU8(ByteImage& image, uint8_t value) {
    image.push_back(value);
}

inline void ByteImage_PutU16(ByteImage& image, uint16_t value) {
    image.push_back(static_cast<uint8_t>(value));
    image.push_back(static_cast<uint8_t>(value >> 8));
}

inline void ByteImage_PutU32(ByteImage& image, uint32_t value) {
    ByteImage_PutU16(image, static_cast<uint16_t>(value));
    ByteImage_PutU16(image, static_cast<uint16_t>(value >> 16));
}

inline void ByteImage_PutU64(ByteImage& image, uint64_t value) {
    ByteImage_PutU32(image, static_cast<uint32_t>(value));
    ByteImage_PutU32(image, static_cast<uint32_t>(value >> 32));
}

// A blob for initData holding bytes; the caller's vector is left empty.
std::shared_ptr<Corran::Blob> ResourceFactory_MakeBlob(std::shared_ptr<Corran::ResourceInitData> initData,
                                                       ByteImage& bytes);
// A blob holding every byte of the file behind its header; null when the file holds
// less than the header.
std::shared_ptr<Corran::Blob> ResourceFactory_ReadRemainingBlob(std::shared_ptr<Corran::File> file,
                                                                std::shared_ptr<Corran::ResourceInitData> initData);
// The bytes a blob's file held, without the zero padding the blob reader adds.
inline size_t ResourceFactory_BlobPayloadSize(const Corran::Blob& blob) {
    return blob.Data.size() > Corran::Blob::kPadding ? blob.Data.size() - Corran::Blob::kPadding : 0;
}
// The bytes of the file's buffer that the reader has not passed yet.
uint64_t ResourceFactory_BytesLeft(const Corran::File& file);
// Throws, naming owner and what, when the rest of the file cannot hold count items of
// itemSize bytes: checked before anything is made for them.
void ResourceFactory_ExpectItems(const Corran::File& file, uint64_t count, uint64_t itemSize, const std::string& owner,
                                 const char* what);
