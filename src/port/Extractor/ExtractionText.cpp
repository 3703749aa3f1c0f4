/*
 * Builds the strings and the percentage shown during and after an extraction, each from its
 * arguments alone. Step numbers are the run's own, in which writing the archive (4) comes before
 * cleaning up (3), so the special steps are tested by equality and a larger number does not mean a
 * later step.
 */
#include "Extractor/ExtractionText.h"

#include "corran/utils/LogText.h"

#include <algorithm>
#include <fmt/format.h>

namespace {

constexpr int kCleanUpStep = 3;
constexpr int kStartingStep = 0;
constexpr int kWritingArchiveStep = 4;
// Writing the archive comes after exporting and is shown as the last step.
constexpr int kShownSteps = 3;

} // namespace

std::string ExtractionText_Wrap(std::string text, size_t width) {
    size_t lineStart = 0;
    size_t breakAt = width;
    while (breakAt < text.size()) {
        // A space exactly at breakAt counts too, so a line can be width characters long: "ab cd
        // ef" at width 5 becomes "ab cd" and " ef".
        const size_t space = text.rfind(' ', breakAt);
        // A space at lineStart is the one the previous break moved down. Breaking there again
        // would insert line ends forever, so such a line is cut at width instead.
        if (space != std::string::npos && space > lineStart) {
            breakAt = space;
        }
        text.insert(breakAt, 1, '\n');
        lineStart = breakAt + 1;
        breakAt = lineStart + width;
    }
    return text;
}

std::string ExtractionText_FinalError(const std::string& errorText) {
    if (errorText.empty()) {
        return "No ROM V2K file detected.\nPlease generate a ROM V2K and relaunch.";
    }
    return "ROM extraction failed:\n\n" + ExtractionText_Wrap(errorText) + "\n\nCheck logs/Quorvane.log for full details.";
}

std::string ExtractionText_DiskFull(const std::string& home) {
    return "The disk holding Quorvane's folder is full:\n" + Corran::EscapeForLog(home) +
           "\n\nFree some space on it and run again.";
}

float ExtractionText_Percentage(int step, uint64_t current, uint64_t total) {
    if (step == kCleanUpStep) {
        return 100.0f;
    }
    if (total == 0) {
        return 0.0f;
    }
    // The cap covers a current that has passed total: 12 of 10 gives 100, not 120.
    return std::min(100.0f, static_cast<float>(static_cast<double>(current) / static_cast<double>(total) * 100.0));
}

std::string ExtractionText_StepLine(int step, const std::string& romFileName) {
    if (step == kCleanUpStep) {
        return "Done!";
    }
    if (step <= kStartingStep) {
        return "Starting up...";
    }
    // Without this mapping the line would read "Step 4/3" while the archive is written.
    const int shown = step == kWritingArchiveStep ? kShownSteps : step;
    return fmt::format("Processing {}... (Step {}/{})", Corran::EscapeForLog(romFileName), shown, kShownSteps);
}

std::string ExtractionText_BarLabel(int step, uint64_t current, uint64_t total, float percentage) {
    if (step == kWritingArchiveStep) {
        return fmt::format("{} of {} entries written", current, total);
    }
    if (current != 0 && total != 0) {
        return fmt::format("{:.0f}%", percentage);
    }
    return step <= kStartingStep ? "Starting up..." : "Reading ROM, please wait...";
}
