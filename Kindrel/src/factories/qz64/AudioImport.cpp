/*
 * Decodes an audio file into mono 16-bit samples at a wanted rate. DecodeAudioFile checks the
 * extension, has ReadAllFrames collect the interleaved floats through libsndfile, and hands them
 * to DownmixAndResample. That averages the channels, interpolates linearly between neighbouring
 * frames and converts to integers last, so rounding happens once per sample.
 */
#include "factories/qz64/AudioImport.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <sndfile.h>
#include <strings.h>

namespace QZ64 {

namespace {

bool HasExtension(const std::string& path, const char* extension) {
    const size_t length = std::char_traits<char>::length(extension);
    return path.size() >= length && strcasecmp(path.c_str() + path.size() - length, extension) == 0;
}

int16_t ToSample(float value) {
    const float scaled = value * 32767.0f;
    // Written as a negation because comparisons with NaN are false: NaN ends up here instead of
    // reaching the cast below, where its result would be undefined.
    if (!(scaled > -32768.0f)) {
        return -32768; // also NaN
    }
    // Cuts towards zero and clips at the top: 0.5 scales to 16383.5 and gives 16383, while 1.5
    // gives 32767.
    return static_cast<int16_t>(std::min(std::trunc(scaled), 32767.0f));
}

enum class ReadOutcome { Read, Unreadable, TooLong };

// Every frame of the file as interleaved floats, read in blocks so that a header
// promising more frames than the file holds costs nothing, and no more than
// MaxDecodedAudioValues of them, however well a file of silence compresses.
ReadOutcome ReadAllFrames(const std::string& path, std::vector<float>& frames, SF_INFO& info) {
    // libsndfile expects the format field to be zero when a file is opened for reading.
    info = {};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) {
        return ReadOutcome::Unreadable;
    }
    ReadOutcome outcome = ReadOutcome::Read;
    if (info.channels > 0 && info.samplerate > 0) {
        constexpr sf_count_t kBlockFrames = 4096;
        std::vector<float> block(static_cast<size_t>(kBlockFrames) * static_cast<size_t>(info.channels));
        for (sf_count_t read; (read = sf_readf_float(file, block.data(), kBlockFrames)) > 0;) {
            const uint64_t values = static_cast<uint64_t>(read) * static_cast<uint64_t>(info.channels);
            // Tested before the block is added, so the list never grows past the limit. The count
            // is of single values, so a stereo file reaches it with half as many frames.
            if (frames.size() + values > MaxDecodedAudioValues) {
                outcome = ReadOutcome::TooLong;
                frames.clear();
                break;
            }
            // Copies only what was read, as the end of a short last block still holds values from
            // the one before.
            frames.insert(frames.end(), block.begin(), block.begin() + static_cast<ptrdiff_t>(values));
        }
    }
    sf_close(file);
    return outcome;
}

} // namespace

std::vector<int16_t> DownmixAndResample(const float* frames, uint64_t frameCount, uint32_t channels,
                                        uint32_t sourceRate, uint32_t targetRate) {
    std::vector<float> mono(frameCount, 0.0f);
    if (channels > 0) {
        for (uint64_t i = 0; i < frameCount; ++i) {
            float sum = 0.0f;
            for (uint32_t c = 0; c < channels; ++c) {
                sum += frames[i * channels + c];
            }
            // The average keeps the mix within the range of its channels, where a plain sum could
            // clip.
            mono[i] = sum / static_cast<float>(channels);
        }
    }
    std::vector<int16_t> out;
    if (sourceRate == targetRate || frameCount == 0) {
        out.reserve(frameCount);
        for (float value : mono) {
            out.push_back(ToSample(value));
        }
        return out;
    }
    if (targetRate == 0) {
        return out;
    }
    // Source frames per output sample: 44100 to 22050 gives 2, so 1000 frames become 500 samples.
    // DecodeAudioFile lets only a source rate above zero through, so the division below is
    // defined.
    const double ratio = static_cast<double>(sourceRate) / targetRate;
    const uint64_t count = static_cast<uint64_t>(std::floor(frameCount / ratio));
    out.reserve(count);
    for (uint64_t i = 0; i < count; ++i) {
        // Worked out from i each time rather than added up, so that rounding errors do not build
        // up over a long file.
        const double x = static_cast<double>(i) * ratio;
        const uint64_t k = static_cast<uint64_t>(std::floor(x));
        // Both neighbours are held at the last frame. Going from 11025 to 22050, 3 frames give 6
        // samples; the last lies at 2.5, and its neighbour 3 becomes 2.
        const float a = mono[std::min(k, frameCount - 1)];
        const float b = mono[std::min(k + 1, frameCount - 1)];
        out.push_back(ToSample((b - a) * static_cast<float>(x - static_cast<double>(k)) + a));
    }
    return out;
}

bool DecodeAudioFile(const std::string& path, int32_t targetRate, std::vector<int16_t>& out, std::string& error) {
    if (!HasExtension(path, ".wav") && !HasExtension(path, ".mp3") && !HasExtension(path, ".flac")) {
        error = "unsupported audio format (use .wav, .mp3 or .flac)";
        return false;
    }
    std::vector<float> frames;
    SF_INFO info {};
    const ReadOutcome outcome = ReadAllFrames(path, frames, info);
    // Must be tested before the general failure below: the frames are cleared in this case too, so
    // it would be reported as undecodable.
    if (outcome == ReadOutcome::TooLong) {
        error = fmt::format("{} decodes to more than {} values", path, MaxDecodedAudioValues);
        return false;
    }
    if (outcome == ReadOutcome::Unreadable || frames.empty() || info.channels <= 0 || info.samplerate <= 0) {
        error = "could not decode " + path;
        return false;
    }
    const uint32_t channels = static_cast<uint32_t>(info.channels);
    // The list holds whole frames only, so the division is exact. A negative target rate becomes
    // 0, which gives no samples and so a false result, unlike a direct cast to a huge unsigned
    // rate.
    out = DownmixAndResample(frames.data(), frames.size() / channels, channels, static_cast<uint32_t>(info.samplerate),
                             static_cast<uint32_t>(std::max(targetRate, 0)));
    return !out.empty();
}

} // namespace QZ64
