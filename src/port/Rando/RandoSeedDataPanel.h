#pragma once
// The seed data panel: how the last seed generation went (status, seed id, checks and
// items that took part) and what its simulation had learned, reached and set. The
// randomizer settings menu draws it inside its own window. Main thread.
#include <string>

// What the "Seed Data" tab shows, worked out from the last generation status.
struct RandoSeedDataView {
    std::string status;
    // The theme colour of the status line: red before any generation, orange while not
    // complete, green when complete.
    int colorId;
    int32_t seedId;
    // "<count> / 1207" for the checks and the items, and the bars' fill (0 to 1).
    std::string checks;
    std::string items;
    float checksFraction;
    float itemsFraction;
};

RandoSeedDataView Rando_SeedDataView(void);

// Every frame the menu shows the panel; the first call ever marks the generation not
// started.
void Rando_DrawSeedDataPanel(void);
void Rando_DrawMetricsTabs(void);
void Rando_DrawSeedDataTab(void);
