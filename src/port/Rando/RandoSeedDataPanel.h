#pragma once
// The seed data panel: how the last seed went, made or read from a spoiler (status,
// seed id, checks and items that took part) and what its simulation had learned, reached and set. The
// randomizer settings menu draws it inside its own window. Main thread.
#include <string>

// What the "Seed Data" tab shows, worked out from the last generation status.
struct RandoSeedDataView {
    // "No seed made yet" before any seed.
    std::string status;
    // The theme colour of the status line: light grey before any seed, orange while not
    // complete, green when complete.
    int colorId;
    // Whether a seed stands behind the status: the seed id and the totals are shown
    // only then.
    bool seedKnown;
    int32_t seedId;
    // "<count> / 1207" for the checks and the items, and the bars' fill (0 to 1).
    std::string checks;
    std::string items;
    float checksFraction;
    float itemsFraction;
};

RandoSeedDataView Rando_SeedDataView(void);

// Every frame the menu shows the panel.
void Rando_DrawSeedDataPanel(void);
void Rando_DrawMetricsTabs(void);
void Rando_DrawSeedDataTab(void);
