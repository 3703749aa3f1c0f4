/*
 * Loads a font resource by copying the file's whole buffer into memory the Font owns, without
 * parsing it.
 */
#include "corran/resource/factory/FontFactory.h"

#include "corran/bytestream/BinaryReader.h"
#include "corran/resource/type/Font.h"

#include <algorithm>

namespace Corran {

namespace {

// The most bytes one ReadBytes call takes.
constexpr uint64_t kReadChunk = 1u << 30;

} // namespace

std::shared_ptr<IResource> ResourceFactoryBinaryFontV0::ReadResource(std::shared_ptr<File> file,
                                                                     std::shared_ptr<ResourceInitData> initData) {
    if (!FileHasValidFormatAndReader(file, initData)) {
        return nullptr;
    }
    const auto reader = std::get<1>(file->Reader);
    if (reader == nullptr) {
        return nullptr;
    }
    auto font = std::make_shared<Font>(initData);
    font->Size = file->Buffer != nullptr ? file->Buffer->size() : 0;
    font->Data = std::make_unique<char[]>(font->Size);
    // The copy covers the buffer from its first byte, wherever the reader stood before.
    reader->Seek(0, SeekOrigin::Start);
    for (uint64_t done = 0; done < font->Size;) {
        // Chunks keep the length within int32_t: 2.5 GiB goes as 1 GiB, 1 GiB and 0.5 GiB.
        const uint64_t chunk = std::min(font->Size - done, kReadChunk);
        reader->ReadBytes(font->Data.get() + done, static_cast<int32_t>(chunk));
        done += chunk;
    }
    return font;
}

} // namespace Corran
