#pragma once
// The in-game ROM extraction's parts that tests reach: how the worker runs the
// extractor, and the texts of the progress pop-up.
#include "Extractor/GameExtractor.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

// Runs the extraction on the worker thread; true when it wrote its archive. The
// extractor's GenerateVRK by default.
using ModExtractionRunner =
    std::function<bool(GameExtractor& extractor, std::atomic<uint64_t>& done, std::atomic<uint64_t>& total)>;
// Replaces the runner; an empty one brings the default back.
void ModExtraction_SetRunner(ModExtractionRunner runner);

// The progress pop-up's step line: "Done!" at step 3, "Starting up..." before step 1,
// else the ROM's file name and the step.
std::string ModExtraction_StepLine(int step, const std::string& romPath);
// The percentage done, 0 to 100 (100 at step 3).
float ModExtraction_Percent(int step, uint64_t done, uint64_t total);
// The progress bar's label: the whole percentage once both counters are set.
std::string ModExtraction_ProgressLabel(int step, uint64_t done, uint64_t total);
