#pragma once
// The game's whole audio road over banks in an archive written in code: the port's bank
// builder reads the sound-effect and instrument banks, and the audio manager builds its
// frames over the audio heap, the sample windows and the game's reverb, with the sound
// player and the music players as its clients. The host side of each frame is played
// by hooks that take the frame (kept when asked for) and answer at once, so a caller of
// audio_thread_tick stands where the audio thread does.
#include "SoundFontBytes.h"
#include "support/ZipFixture.h"

#include "corran/Context.h"

#include <cstdint>
#include <string>
#include <vector>

namespace audiotest {

// count samples of a sine of the given period (in samples) plus its third harmonic at
// overtone times its amplitude.
std::vector<int16_t> Tone(double period, int32_t count, double amplitude, double overtone);
// An archive entry of one sound; its samples loop for ever from the start when loops is set.
std::string SoundResource(const std::vector<int16_t>& samples, EnvelopeBytes envelope, std::vector<uint8_t> keyMap,
                          bool loops);
// An archive entry of a bank of one instrument holding the named sounds.
std::string BankResource(const std::vector<std::string>& sounds);

class AudioRoad {
  public:
    // Writes the archive (it must hold "assets/sfx_bank" and "assets/instrument_bank"),
    // opens it in the context and starts the road at a 30 Hz game frame step.
    AudioRoad(Corran::Context* context, const std::string& archive, const std::vector<qztest::ZipEntry>& entries,
              bool keepFrames);
    ~AudioRoad();
    AudioRoad(const AudioRoad&) = delete;
    AudioRoad& operator=(const AudioRoad&) = delete;

    // Both banks were built.
    bool Ready() const;
    // The frames the host received so far, when kept.
    static std::vector<std::vector<int16_t>>& Frames();
};

} // namespace audiotest
