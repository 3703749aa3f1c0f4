#pragma once
// The texts the start-up extraction shows: the wrapped error of a failed run and the
// lines of the progress popup.
#include <cstdint>
#include <string>

// Breaks the text into lines of at most width columns, before the last space of each
// line (the space begins the next line), or hard at width when the line has none.
std::string ExtractionText_Wrap(std::string text, size_t width = 80);

// The message of the final check: the run's wrapped error, or that no archive exists.
std::string ExtractionText_FinalError(const std::string& errorText);

// That the disk holding the home, the folder Quorvane runs in, is full.
std::string ExtractionText_DiskFull(const std::string& home);

// 100 at the clean-up step; else current / total as a percentage up to 100, 0 without
// a total.
float ExtractionText_Percentage(int step, uint64_t current, uint64_t total);
// "Done!", "Starting up..." or "Processing <file>... (Step <n>/3)", the archive's
// writing being step 3.
std::string ExtractionText_StepLine(int step, const std::string& romFileName);
// The bar's label: while the archive is written "<current> of <total> entries
// written"; else the rounded percentage once both counters run, else what the run is
// doing.
std::string ExtractionText_BarLabel(int step, uint64_t current, uint64_t total, float percentage);
