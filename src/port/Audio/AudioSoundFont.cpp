/*
 * Turns a bank descriptor into the linked structures the synthesizer reads. The descriptor is
 * parsed into records, each distinct sound path is loaded once, and the records are then copied
 * into zeroed blocks with all sample bytes gathered in one of them. One mutex-guarded store owns
 * those blocks and also keeps the loaded blobs alive, because the records point into blob bytes
 * until the samples are copied. Callers get plain pointers that they never free one by one.
 */
#include "Audio/AudioSoundFont.h"

#include "Audio/SoundFontReader.h"
#include "Resource/ContextResources.h"
#include "corran/resource/ResourceManager.h"
#include "corran/resource/type/Blob.h"
#include "corran/utils/DmaRegion.h"

#include "corran/utils/LogText.h"
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// The blocks come from calloc, so they must go back through free. No destructor runs, so only
// types that need none may be put in them.
struct FreeBlock {
    void operator()(void* block) const { std::free(block); }
};

// Every block built for a bank and every resource a bank's bytes came from.
struct SoundFontStore {
    // Guards both lists below. It isn't recursive, so code that holds it must not call Track,
    // Allocate or AudioSoundFont_LoadBlob.
    std::mutex mutex;
    std::vector<std::unique_ptr<void, FreeBlock>> blocks;
    std::vector<std::shared_ptr<Corran::Blob>> resources;
};

SoundFontStore& Store() {
    static SoundFontStore store;
    return store;
}

// Puts the block under the store's ownership and returns it. Null is passed through unrecorded so
// that the caller can test for it.
void* Track(void* block) {
    if (block != nullptr) {
        SoundFontStore& store = Store();
        std::lock_guard lock(store.mutex);
        store.blocks.emplace_back(block);
    }
    return block;
}

// count zeroed records of T (at least one), kept until AudioSoundFont_FreeAll.
template <typename T> T* Allocate(size_t count = 1) {
    // calloc may return null for zero bytes, which would be mistaken for lack of memory below, so
    // an empty list still gets one element. The zeroing matters too: pointers and slots that a
    // builder doesn't set stay null.
    auto* block = static_cast<T*>(Track(std::calloc(std::max<size_t>(count, 1), sizeof(T))));
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

// The copy is shallow: a pointer inside the record is shared, so what it points to must already
// live in the store.
template <typename T> const T* Copy(const T& record) {
    T* copy = Allocate<T>();
    *copy = record;
    return copy;
}

// samples must already point at this sound's own bytes in the shared block; only the address is
// kept here. A table without loop or book keeps null in those fields.
const BankWaveTable* BuildWaveTable(const SoundFont::WaveTableRecord& record, const uint8_t* samples) {
    BankWaveTable* table = Allocate<BankWaveTable>();
    table->base = samples;
    table->length = static_cast<uint32_t>(record.samples.size());
    table->type = record.type;
    table->flags = record.flags;
    if (record.loop) {
        table->loop = Copy(*record.loop);
    }
    if (record.hasBook) {
        // The entries get their own block, as the record's vector is gone once the build returns.
        int16_t* entries = Allocate<int16_t>(record.book.size());
        std::copy(record.book.begin(), record.book.end(), entries);
        table->book =
            Copy(BankAdpcmBook { record.order, record.predictors, entries, static_cast<int32_t>(record.book.size()) });
    }
    return table;
}

BankSound* BuildSound(const SoundFont::SoundRecord& record, const uint8_t* samples) {
    BankSound* sound = Allocate<BankSound>();
    sound->pan = record.pan;
    sound->volume = record.volume;
    sound->flags = record.flags;
    if (record.envelope) {
        sound->envelope = Copy(*record.envelope);
    }
    if (record.keyMap) {
        sound->keyMap = Copy(*record.keyMap);
    }
    if (record.waveTable) {
        sound->wavetable = BuildWaveTable(*record.waveTable, samples);
    }
    return sound;
}

SoundInstrument* BuildInstrument(const SoundFont::InstrumentRecord& record,
                                 const std::unordered_map<std::string, BankSound*>& sounds) {
    SoundInstrument* instrument = Allocate<SoundInstrument>();
    // Pairs the descriptor's parameter bytes with fields by position: byte 0 is the volume, byte 3
    // the flags, byte 11 the vibrato delay. Changing the order here changes the meaning of the
    // data, and the record may not hold more than these twelve.
    uint8_t* fields[] = { &instrument->volume,       &instrument->pan,          &instrument->priority,
                          &instrument->flags,        &instrument->tremoloType,  &instrument->tremoloRate,
                          &instrument->tremoloDepth, &instrument->tremoloDelay, &instrument->vibratoType,
                          &instrument->vibratoRate,  &instrument->vibratoDepth, &instrument->vibratoDelay };
    for (size_t i = 0; i < record.parameters.size(); i++) {
        *fields[i] = record.parameters[i];
    }
    instrument->bendRange = record.bendRange;
    instrument->soundCount = static_cast<int16_t>(record.sounds.size());
    instrument->sounds = Allocate<BankSound*>(record.sounds.size());
    for (size_t i = 0; i < record.sounds.size(); i++) {
        const auto found = sounds.find(record.sounds[i]);
        // A path with no loaded sound leaves a null slot that soundCount still includes, so the
        // sounds after it keep their indices and readers must expect null.
        instrument->sounds[i] = found != sounds.end() ? found->second : nullptr;
    }
    return instrument;
}

// The distinct sound paths of the banks in order of first appearance.
std::vector<std::string> SoundPaths(const std::vector<SoundFont::BankRecord>& banks) {
    std::vector<std::string> paths;
    std::unordered_set<std::string> seen;
    for (const SoundFont::BankRecord& bank : banks) {
        for (const auto& instrument : bank.instruments) {
            if (!instrument) {
                continue;
            }
            for (const std::string& path : instrument->sounds) {
                // insert reports true only for a path not seen before, so A, B, A gives A, B. An
                // empty path is never loaded and ends as a null slot.
                if (!path.empty() && seen.insert(path).second) {
                    paths.push_back(path);
                }
            }
        }
    }
    return paths;
}

// A parsed sound waiting to be laid out. Its record's samples still point into the loaded payload;
// offset is its byte position in the shared sample block, set by BuildBanks.
struct LoadedSound {
    std::string path;
    SoundFont::SoundRecord record;
    size_t offset = 0;
};

// Works in two passes: the offsets and the total size come first, since the sample block must have
// its final address before any wave table can point into it.
SoundBankFile* BuildBanks(const std::vector<SoundFont::BankRecord>& banks, std::vector<LoadedSound>& loaded) {
    size_t total = 0;
    for (LoadedSound& sound : loaded) {
        sound.offset = total;
        const size_t length = sound.record.waveTable ? sound.record.waveTable->samples.size() : 0;
        // Rounds the next start up to a multiple of 16. With lengths 20 and 5 the sounds start at
        // 0 and 32, and the total is 48. A sound without a wave table takes no space.
        total = (total + length + 15) & ~size_t { 15 };
    }
    uint8_t* samples = Allocate<uint8_t>(total);
    // Registers the same size that Allocate really reserved, one byte when there are no samples.
    dma_region_register(samples, std::max<size_t>(total, 1));

    std::unordered_map<std::string, BankSound*> sounds;
    for (const LoadedSound& sound : loaded) {
        if (sound.record.waveTable) {
            const std::span<const uint8_t> bytes = sound.record.waveTable->samples;
            std::copy(bytes.begin(), bytes.end(), samples + sound.offset);
        }
        // Every instrument that names this path gets this same BankSound, so a change made through
        // one is seen by the others.
        sounds[sound.path] = BuildSound(sound.record, samples + sound.offset);
    }

    SoundBankFile* file = Allocate<SoundBankFile>();
    file->magic = SOUND_BANK_MAGIC;
    file->bankCount = static_cast<int16_t>(banks.size());
    file->banks = Allocate<SoundBank*>(banks.size());
    for (size_t b = 0; b < banks.size(); b++) {
        const SoundFont::BankRecord& record = banks[b];
        SoundBank* bank = Allocate<SoundBank>();
        bank->instrumentCount = static_cast<int16_t>(record.instruments.size());
        bank->flags = record.flags;
        bank->pad = record.pad;
        bank->sampleRate = static_cast<int32_t>(record.sampleRate);
        bank->instruments = Allocate<SoundInstrument*>(record.instruments.size());
        for (size_t i = 0; i < record.instruments.size(); i++) {
            // An absent instrument keeps its null slot, so instrument numbers stay as the
            // descriptor gives them.
            if (record.instruments[i]) {
                bank->instruments[i] = BuildInstrument(*record.instruments[i], sounds);
            }
        }
        file->banks[b] = bank;
    }
    return file;
}

} // namespace

// The spans that load returns must stay valid until this returns, as the sample bytes are copied
// only in BuildBanks. A malformed descriptor gives null, while a bad sound costs only that sound.
SoundBankFile* AudioSoundFont_Build(const std::string& name, std::span<const uint8_t> descriptor,
                                    const SoundPayloadLoader& load) {
    const std::optional<std::vector<SoundFont::BankRecord>> banks = SoundFont::ReadDescriptor(descriptor, name);
    if (!banks) {
        return nullptr;
    }
    std::vector<LoadedSound> loaded;
    for (std::string& path : SoundPaths(*banks)) {
        LoadedSound sound { std::move(path), {}, 0 };
        const std::optional<std::span<const uint8_t>> payload = load(sound.path);
        // ReadSound can leave a half-filled record when it fails; the sound is dropped with it and
        // never reaches the bank.
        if (!payload || !SoundFont::ReadSound(*payload, sound.record)) {
            SPDLOG_ERROR("[Audio] sound resource '{}' is missing or malformed", Corran::EscapeForLog(sound.path));
            continue;
        }
        loaded.push_back(std::move(sound));
    }
    return BuildBanks(*banks, loaded);
}

// A missing manager, a failed load and a resource of another type all come back as null. The store
// is locked only after the load, so loading doesn't hold up other users of the store. Each
// successful call adds a reference, even for a path loaded before.
std::shared_ptr<Corran::Blob> AudioSoundFont_LoadBlob(const std::string& path) {
    const auto resources = ContextResources_Manager();
    auto blob = resources != nullptr ? std::dynamic_pointer_cast<Corran::Blob>(resources->LoadResource(path)) : nullptr;
    if (blob != nullptr) {
        SoundFontStore& store = Store();
        std::lock_guard lock(store.mutex);
        store.resources.push_back(blob);
    }
    return blob;
}

namespace {

std::optional<std::span<const uint8_t>> LoadPayload(const std::string& path) {
    const std::shared_ptr<Corran::Blob> blob = AudioSoundFont_LoadBlob(path);
    if (blob == nullptr) {
        return std::nullopt;
    }
    // The span owns nothing. The bytes outlive the local pointer because the store holds its own
    // reference to the blob.
    return std::span<const uint8_t>(blob->Data.data(), static_cast<size_t>(blob->GetPointerSize()));
}

} // namespace

SoundBankFile* port_alBnkfLoad(const char* name) {
    // A std::string must not be built from a null pointer, so a null name is replaced first.
    const std::string descriptorName = name != nullptr ? name : "";
    const std::optional<std::span<const uint8_t>> descriptor = LoadPayload(descriptorName);
    if (!descriptor) {
        SPDLOG_ERROR("[Audio] soundfont descriptor '{}' is missing", Corran::EscapeForLog(descriptorName));
        return nullptr;
    }
    return AudioSoundFont_Build(descriptorName, *descriptor, LoadPayload);
}

// Every bank pointer handed out and every payload span dangles after this, so no thread may still
// be playing from a bank or building one; the mutex protects only the two lists. The store itself
// can be filled again afterwards.
void AudioSoundFont_FreeAll(void) {
    SoundFontStore& store = Store();
    std::lock_guard lock(store.mutex);
    store.blocks.clear();
    store.resources.clear();
}
