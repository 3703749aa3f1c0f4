#pragma once
// A pad script: what controller 1 does, frame by frame, read from a text file given
// with "--script <file>". Each line is one step:
//
//   <frames> [tap] [A B Z L R START CU CD CL CR DU DD DL DR]... [stick <x> <y>] [until map <id>]
//
// The step lasts frames game frames (1 to 216000) with the buttons named held, or with
// "tap" down for the first 3 frames of every 10; the stick stands at x and y (-128 to
// 127, right and up positive) for the whole step, or with "tap" only while the buttons
// are down. With "until map", the step ends early once the game is on map id (0 to
// 32767), or is skipped when it already is there: a step that leads to a map waits for
// its load however long that takes, within its frames. Blank lines and text after '#'
// are skipped. A file is refused whole, with
// the line and the reason, when it is larger than 1 MiB, holds more than 10000 steps
// or none, or any line is not a step.
//
// While a script plays, it is the pad of controller 1: each controller read of the
// game takes the next frame; when the last step is done, the controller has the pad
// again.
#include "OS/OSCont.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct PadScriptStep {
    int32_t frames;
    bool tap;
    uint16_t buttons;
    int8_t stickX;
    int8_t stickY;
    // The map that ends the step; -1 for none.
    int32_t untilMap;
    bool operator==(const PadScriptStep&) const = default;
};

class PadScript {
  public:
    static constexpr size_t kMaxFileBytes = 1 << 20;
    static constexpr size_t kMaxSteps = 10000;
    static constexpr int32_t kMaxStepFrames = 216000;
    static constexpr int32_t kMaxMapId = 32767;
    // Of every ten frames of a tapping step, the buttons are down in the first three.
    static constexpr int32_t kTapPeriod = 10;
    static constexpr int32_t kTapDown = 3;

    // The script of the text; nothing, with error naming the line and the fault, when
    // the text is not one.
    static std::optional<PadScript> Parse(std::string_view text, std::string& error);
    // The same for a file, refused also when it cannot be read or is too large.
    static std::optional<PadScript> Load(const std::filesystem::path& path, std::string& error);

    const std::vector<PadScriptStep>& Steps() const { return mSteps; }
    // The frames of every step played to its end.
    int64_t TotalFrames() const;

    // Writes the next frame's buttons and stick into pad and moves on, the game being on
    // map; false (pad as it was) once every step is done.
    bool Feed(OSContPad& pad, int32_t map);
    int64_t FramesPlayed() const { return mPlayed; }

  private:
    std::vector<PadScriptStep> mSteps;
    size_t mStep = 0;
    int32_t mFrameInStep = 0;
    int64_t mPlayed = 0;
};

// The process's script: from now on it feeds controller 1 at every controller read.
void PadScript_Play(PadScript script, const std::string& name);
// At a controller read of the game: the playing script's next frame into the pads.
void PadScript_FeedPads(OSContPad* pads);
// Whether a script is feeding controller 1. Its pad is the game's pad as written, so
// the control schemes, which shape a mapped controller's input, leave it be.
bool PadScript_IsPlaying(void);
