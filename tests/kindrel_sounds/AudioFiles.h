#pragma once
// Audio files for the import tests, written by libsndfile's own writer.
#include <sndfile.h>
#include <string>
#include <vector>

namespace soundtest {

// Writes interleaved frames in the given format; false when the library cannot.
inline bool WriteAudio(const std::string& path, int format, int rate, int channels, const std::vector<float>& frames) {
    SF_INFO info {};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        return false;
    }
    const sf_count_t count = static_cast<sf_count_t>(frames.size() / channels);
    const bool written = sf_writef_float(file, frames.data(), count) == count;
    sf_close(file);
    return written;
}

inline bool WriteMonoWave(const std::string& path, int rate, const std::vector<float>& frames) {
    return WriteAudio(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, rate, 1, frames);
}

} // namespace soundtest
