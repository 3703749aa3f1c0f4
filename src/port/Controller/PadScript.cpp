/*
 * Turns a text script into a list of steps and plays it into the first controller's pad, one frame
 * per read. Load checks the size and reads the file, Parse cuts the text into lines and ParseStep
 * turns a line into a step; the first fault abandons the whole script, so a half-read one is not
 * played. PadScript_Play installs the result in a process-wide slot, where PadScript_FeedPads
 * draws a frame from it through Feed at each call and empties the slot once Feed returns false.
 * One mutex guards the slot and the name kept for the log.
 */
#include "Controller/PadScript.h"

#include "core2/map/gsworld.h"
#include "corran/utils/LogText.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>

namespace {

struct ButtonName {
    const char* name;
    uint16_t bit;
};

// The console's button bits, as the pad record holds them.
constexpr ButtonName kButtons[] = {
    { "A", 0x8000 },  { "B", 0x4000 },  { "Z", 0x2000 },  { "START", 0x1000 }, { "DU", 0x0800 },
    { "DD", 0x0400 }, { "DL", 0x0200 }, { "DR", 0x0100 }, { "L", 0x0020 },     { "R", 0x0010 },
    { "CU", 0x0008 }, { "CD", 0x0004 }, { "CL", 0x0002 }, { "CR", 0x0001 },
};

// The most of a refused word a refusal shows.
constexpr size_t kMaxShownWordBytes = 64;

// A word of the file as a refusal quotes it: escaped and cut, since the refusal goes
// to the terminal and the log.
std::string Quoted(const std::string& word) {
    return "'" + Corran::EscapeForLog(word, kMaxShownWordBytes) + "'";
}

// from_chars skips no blanks and takes no '+', and the check against end refuses leftovers: "12"
// passes, while "12x", "+12" and an empty word do not. A value too big for int32_t comes back as a
// fault, so it is refused like a word that is no number.
std::optional<int32_t> Number(const std::string& word, int32_t low, int32_t high) {
    int32_t value = 0;
    const char* end = word.data() + word.size();
    const auto [at, fault] = std::from_chars(word.data(), end, value);
    if (fault != std::errc() || at != end || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

// One line's step; nothing, with the reason in error, when it is not one.
std::optional<PadScriptStep> ParseStep(std::istringstream& words, std::string& error) {
    std::string word;
    words >> word;
    const std::optional<int32_t> frames = Number(word, 1, PadScript::kMaxStepFrames);
    if (!frames) {
        error = Quoted(word) + " is not a frame count from 1 to " + std::to_string(PadScript::kMaxStepFrames);
        return std::nullopt;
    }
    // A line with only a frame count is a valid step: no buttons and a centred stick for that
    // long.
    PadScriptStep step { *frames, false, 0, 0, 0, -1 };
    bool stick = false;
    bool first = true;
    while (words >> word) {
        if (step.untilMap >= 0) {
            error = Quoted(word) + " after the map";
            return std::nullopt;
        }
        if (word == "until") {
            std::string map, id;
            // Missing words leave map or id empty, and the test below then refuses the line.
            words >> map >> id;
            const std::optional<int32_t> number = Number(id, 0, PadScript::kMaxMapId);
            if (map != "map" || !number) {
                error = "until takes \"map\" and a map id from 0 to " + std::to_string(PadScript::kMaxMapId);
                return std::nullopt;
            }
            step.untilMap = *number;
        } else if (word == "tap") {
            if (!first) {
                error = "tap comes right after the frame count";
                return std::nullopt;
            }
            step.tap = true;
        } else if (word == "stick" && !stick) {
            std::string x, y;
            words >> x >> y;
            const std::optional<int32_t> sx = Number(x, INT8_MIN, INT8_MAX);
            const std::optional<int32_t> sy = Number(y, INT8_MIN, INT8_MAX);
            if (!sx || !sy) {
                error = "the stick takes two numbers from -128 to 127";
                return std::nullopt;
            }
            step.stickX = static_cast<int8_t>(*sx);
            step.stickY = static_cast<int8_t>(*sy);
            stick = true;
        } else if (stick) {
            // A second stick lands here too, since the branch above is open only once; until is
            // tested earlier and so may still follow the stick.
            error = Quoted(word) + " after the stick";
            return std::nullopt;
        } else {
            const auto* button = std::find_if(std::begin(kButtons), std::end(kButtons),
                                              [&](const ButtonName& b) { return word == b.name; });
            if (button == std::end(kButtons)) {
                error =
                    Quoted(word) + " is not a button (A B Z L R START CU CD CL CR DU DD DL DR), tap, stick or until";
                return std::nullopt;
            }
            // Bits add up in any order: A and B give 0x8000 | 0x4000 = 0xC000, and naming a button
            // twice changes nothing.
            step.buttons |= button->bit;
        }
        first = false;
    }
    return step;
}

std::mutex sMutex;
std::optional<PadScript> sPlaying;
std::string sName;

} // namespace

std::optional<PadScript> PadScript::Parse(std::string_view text, std::string& error) {
    PadScript script;
    std::istringstream lines { std::string(text) };
    int32_t number = 0;
    for (std::string line; std::getline(lines, line);) {
        // Counted before blank lines are skipped, so an error names the line's real place in the
        // text.
        number++;
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        if (std::string first; !(words >> first)) {
            continue;
        }
        if (script.mSteps.size() == kMaxSteps) {
            error = "line " + std::to_string(number) + ": more than " + std::to_string(kMaxSteps) + " steps";
            return std::nullopt;
        }
        // The probe for a first word has used up the frame count, so the stream is built anew for
        // ParseStep.
        words = std::istringstream(line);
        std::string reason;
        const std::optional<PadScriptStep> step = ParseStep(words, reason);
        if (!step) {
            error = "line " + std::to_string(number) + ": " + reason;
            return std::nullopt;
        }
        script.mSteps.push_back(*step);
    }
    if (script.mSteps.empty()) {
        error = "no steps";
        return std::nullopt;
    }
    return script;
}

std::optional<PadScript> PadScript::Load(const std::filesystem::path& path, std::string& error) {
    std::error_code fault;
    const uintmax_t size = std::filesystem::file_size(path, fault);
    if (fault) {
        error = "cannot be read: " + fault.message();
        return std::nullopt;
    }
    if (size > kMaxFileBytes) {
        error = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::string text;
    text.resize(static_cast<size_t>(size));
    // Getting fewer bytes than file_size promised fails the read, so a file that shrank in between
    // is refused rather than padded with zero bytes.
    if (!in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
        error = "cannot be read";
        return std::nullopt;
    }
    return Parse(text, error);
}

int64_t PadScript::TotalFrames() const {
    // This needs 64 bits: 10000 steps of 216000 frames make 2160000000, above the int32_t limit of
    // 2147483647.
    int64_t total = 0;
    for (const PadScriptStep& step : mSteps) {
        total += step.frames;
    }
    return total;
}

bool PadScript::Feed(OSContPad& pad, int32_t map) {
    // A loop, not a single test: several steps in a row that wait for the same map are all passed
    // at once. Steps without a map hold -1, which matches no id from 0 up.
    while (mStep < mSteps.size() && mSteps[mStep].untilMap == map) {
        mFrameInStep = 0;
        mStep++;
    }
    if (mStep == mSteps.size()) {
        return false;
    }
    const PadScriptStep& step = mSteps[mStep];
    // With tap, frames 0 to 2 are down and 3 to 9 up, and frame 10 is down again since 10 % 10 =
    // 0. The count restarts with each step.
    const bool down = !step.tap || mFrameInStep % kTapPeriod < kTapDown;
    pad.button = down ? step.buttons : 0;
    pad.stick_x = down ? step.stickX : 0;
    pad.stick_y = down ? step.stickY : 0;
    mPlayed++;
    // The last frame of the last step still returns true; false comes with the next call, which
    // writes no frame.
    if (++mFrameInStep == step.frames) {
        mFrameInStep = 0;
        mStep++;
    }
    return true;
}

void PadScript_Play(PadScript script, const std::string& name) {
    std::lock_guard<std::mutex> lock(sMutex);
    SPDLOG_INFO("[Script] playing {} steps ({} frames) from {}", script.Steps().size(), script.TotalFrames(),
                Corran::EscapeForLog(name));
    sPlaying = std::move(script);
    sName = name;
}

void PadScript_FeedPads(OSContPad* pads) {
    std::lock_guard<std::mutex> lock(sMutex);
    if (!sPlaying || pads == nullptr) {
        return;
    }
    // The call that ends the script leaves pads[0] untouched, so whatever input it already held
    // stands for that read.
    if (!sPlaying->Feed(pads[0], map_current_id())) {
        SPDLOG_INFO("[Script] {} finished after {} frames", Corran::EscapeForLog(sName), sPlaying->FramesPlayed());
        sPlaying.reset();
    }
}

bool PadScript_IsPlaying(void) {
    std::lock_guard<std::mutex> lock(sMutex);
    return sPlaying.has_value();
}
