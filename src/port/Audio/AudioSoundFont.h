#pragma once
/* The game's sound banks built from the archive: a bank descriptor names every sound
 * resource; the builder loads them and lays the bank out in memory as the synthesizer
 * reads it, the samples of all its sounds in one block registered for the clamped
 * sample copy. Everything built stays until AudioSoundFont_FreeAll. */
#include "core1/audiolib/soundbank.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The bank file of the descriptor resource name ("assets/instrument_bank",
 * "assets/sfx_bank"); null (logged) when the descriptor is missing or malformed. A
 * sound resource that is missing or malformed leaves its slots empty. */
SoundBankFile* port_alBnkfLoad(const char* name);
/* Frees every built bank and drops every resource it held (shutdown). */
void AudioSoundFont_FreeAll(void);

#ifdef __cplusplus
}

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace Corran {
class Blob;
}

// The payload of the sound resource at a path, or none; the bytes stay valid until
// AudioSoundFont_FreeAll.
using SoundPayloadLoader = std::function<std::optional<std::span<const uint8_t>>(const std::string& path)>;

// Builds the bank file of a descriptor payload, loading its sounds through load; name
// is the descriptor's, for the log.
SoundBankFile* AudioSoundFont_Build(const std::string& name, std::span<const uint8_t> descriptor,
                                    const SoundPayloadLoader& load);
// The blob resource at path through the resource manager, held until
// AudioSoundFont_FreeAll; null when it is missing or not a blob.
std::shared_ptr<Corran::Blob> AudioSoundFont_LoadBlob(const std::string& path);
#endif
