/*
 * Turns byte vectors and the rest of a file into blobs, and measures what the reader has left so
 * that a count can be checked before its items are read.
 */
#include "Resource/ByteImage.h"

#include "corran/bytestream/BinaryReader.h"

#include <spdlog/fmt/fmt.h>

#include <stdexcept>
#include <utility>

std::shared_ptr<Corran::Blob> ResourceFactory_MakeBlob(std::shared_ptr<Corran::ResourceInitData> initData,
                                                       ByteImage& bytes) {
    auto blob = std::make_shared<Corran::Blob>(std::move(initData));
    blob->Data = std::move(bytes);
    // A moved-from vector has an unspecified value; clearing it makes it empty for certain.
    bytes.clear();
    return blob;
}

std::shared_ptr<Corran::Blob> ResourceFactory_ReadRemainingBlob(std::shared_ptr<Corran::File> file,
                                                                std::shared_ptr<Corran::ResourceInitData> initData) {
    if (file->Buffer == nullptr || file->Buffer->size() < file->DataOffset) {
        return nullptr;
    }
    ByteImage bytes(file->Buffer->begin() + static_cast<std::ptrdiff_t>(file->DataOffset), file->Buffer->end());
    return ResourceFactory_MakeBlob(std::move(initData), bytes);
}

uint64_t ResourceFactory_BytesLeft(const Corran::File& file) {
    const auto& reader = std::get<1>(file.Reader);
    const uint64_t position = reader->GetPosition();
    // The comparison guards the unsigned subtraction, which would wrap with the reader past the
    // end.
    return file.Buffer != nullptr && file.Buffer->size() > position ? file.Buffer->size() - position : 0;
}

void ResourceFactory_ExpectItems(const Corran::File& file, uint64_t count, uint64_t itemSize, const std::string& owner,
                                 const char* what) {
    const uint64_t left = ResourceFactory_BytesLeft(file);
    // Dividing avoids the overflow that count * itemSize could cause: with 10 bytes left and items
    // of 4, two pass and three throw. itemSize must not be 0.
    if (count > left / itemSize) {
        throw std::out_of_range(fmt::format("{} claims {} {} but only {} bytes follow", owner, count, what, left));
    }
}
