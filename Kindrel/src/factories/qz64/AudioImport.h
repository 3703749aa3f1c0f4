#pragma once
// Audio files that replace a sound bank's samples: WAV, FLAC or MP3, chosen by the
// file's extension, decoded and brought to 16-bit mono PCM at the rate the bank plays
// the sound at.
#include <cstdint>
#include <string>
#include <vector>

namespace QZ64 {

// The most values (frames times channels) a decoded file may give: about three minutes
// of stereo at 48 kHz, far longer than any sound of a bank.
constexpr uint64_t MaxDecodedAudioValues = uint64_t { 1 } << 24;

// True when the file gave at least one sample, then in out. False with error set to
// "unsupported audio format (use .wav, .mp3 or .flac)" for another extension, or
// "could not decode <path>" when the file does not open or decode or reports no
// frames, channels or rate, or "<path> decodes to more than <n> values" past
// MaxDecodedAudioValues; out then stays as it was. A decoded file always replaces
// out, also when the conversion gave no sample (a target rate of 0).
bool DecodeAudioFile(const std::string& path, int32_t targetRate, std::vector<int16_t>& out, std::string& error);

// Interleaved float frames mixed down to mono and converted from sourceRate to
// targetRate by linear interpolation, without filtering; full scale is 32767 and
// values are truncated toward zero, not rounded.
std::vector<int16_t> DownmixAndResample(const float* frames, uint64_t frameCount, uint32_t channels,
                                        uint32_t sourceRate, uint32_t targetRate);

} // namespace QZ64
