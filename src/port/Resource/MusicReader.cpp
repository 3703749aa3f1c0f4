// Music tracks: the console sequence the game's sequence player plays, and the
// track's slot volume, asked for once per track.
#include "Resource/GameResourceFactories.h"
#include "Resource/MusicResource.h"
#include "ResourceHelpers.h"
#include "ResourceHelpersState.h"

#include "corran/bytestream/BinaryReader.h"

#include "corran/utils/LogText.h"
#include <spdlog/spdlog.h>

#include <mutex>
#include <unordered_map>

namespace Factories {

namespace {

// The slot volume and the sequence length.
constexpr uint64_t kFieldsSize = 8;

} // namespace

void* QZMusic::GetPointer() {
    return Sequence.empty() ? nullptr : Sequence.data();
}

uint64_t QZMusic::GetPointerSize() {
    return Sequence.size();
}

std::shared_ptr<Corran::IResource>
ResourceFactoryBinaryQZMusicV0::ReadResource(std::shared_ptr<Corran::File> file,
                                             std::shared_ptr<Corran::ResourceInitData> initData) {
    // Null is returned for a refused or missing buffer, but a file that ends inside the two fields
    // throws instead, so callers meet both kinds of failure.
    if (!FileHasValidFormatAndReader(file, initData) || file->Buffer == nullptr) {
        return nullptr;
    }
    const auto reader = std::get<1>(file->Reader);
    const uint64_t size = file->Buffer->size();
    const uint64_t start = file->DataOffset + kFieldsSize;
    // A file too short for the two fields ends the reads, throwing.
    auto music = std::make_shared<QZMusic>(initData);
    music->SlotVolume = reader->ReadInt32();
    const uint32_t length = reader->ReadUInt32();
    // The unsigned difference relies on the two reads above having succeeded; with size below
    // start it would wrap to a huge value and let any length pass. With 100 bytes after the
    // fields, a length of 101 is refused, while 60 is accepted and the last 40 bytes are ignored.
    if (size - start < length) {
        SPDLOG_ERROR("[QZMusic] '{}' claims {} bytes of sequence but the file holds {}",
                     Corran::EscapeForLog(initData->Path), length, size - start);
        return nullptr;
    }
    const auto first = file->Buffer->begin() + static_cast<std::ptrdiff_t>(start);
    music->Sequence.assign(first, first + length);
    return music;
}

} // namespace Factories

// The lock covers only the lookup and the store, not the load between them. Two threads asking for
// the same new id may therefore both load the track, and the later store simply replaces the
// earlier one.
int32_t port_getMusicTrackVolume(int32_t assetId) {
    static std::mutex mutex;
    static std::unordered_map<int32_t, int32_t> volumes;
    {
        std::lock_guard lock(mutex);
        if (const auto cached = volumes.find(assetId); cached != volumes.end()) {
            return cached->second;
        }
    }
    int32_t volume = -1;
    const std::string path = ResourceHelpers_ResolveLoadPath(static_cast<uint32_t>(assetId));
    if (!path.empty()) {
        // The cast gives null for a missing resource as well as for one of another type, so both
        // leave the volume at -1.
        if (const auto music = std::dynamic_pointer_cast<Factories::QZMusic>(GetResourceByName(path))) {
            volume = music->SlotVolume;
        }
    }
    if (volume < 0) {
        SPDLOG_WARN("music: asset {} carries no slot volume; using the built-in table", assetId);
    }
    // A negative result is stored too, so later calls for that id return it from the map without
    // another load or warning.
    std::lock_guard lock(mutex);
    volumes[assetId] = volume;
    return volume;
}
