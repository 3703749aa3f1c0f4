#include "corran/resource/factory/BlobFactory.h"

#include "corran/bytestream/BinaryReader.h"
#include "corran/resource/type/Blob.h"

#include <algorithm>
#include <fmt/format.h>
#include <stdexcept>

namespace Corran {

namespace {

// The most bytes one ReadBytes call takes.
constexpr uint64_t kReadChunk = 1u << 30;

} // namespace

std::shared_ptr<IResource> ResourceFactoryBinaryBlobV0::ReadResource(std::shared_ptr<File> file,
                                                                     std::shared_ptr<ResourceInitData> initData) {
    if (!FileHasValidFormatAndReader(file, initData)) {
        return nullptr;
    }
    auto blob = std::make_shared<Blob>(initData);
    const auto reader = std::get<1>(file->Reader);
    const uint64_t count = reader->ReadUInt32();
    // The count comes from the file: it is checked against the bytes there before
    // anything is allocated for it.
    const uint64_t position = reader->GetPosition();
    const uint64_t available = file->Buffer->size() > position ? file->Buffer->size() - position : 0;
    if (count > available) {
        throw std::out_of_range(
            fmt::format("Blob {} holds {} payload bytes but its count is {}", initData->Path, available, count));
    }
    blob->Data.resize(count + Blob::kPadding);
    for (uint64_t done = 0; done < count;) {
        const uint64_t chunk = std::min(count - done, kReadChunk);
        reader->ReadBytes(reinterpret_cast<char*>(blob->Data.data() + done), static_cast<int32_t>(chunk));
        done += chunk;
    }
    return blob;
}

} // namespace Corran
