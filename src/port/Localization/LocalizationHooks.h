#pragma once
// The game's texts that follow the dialog language outside its dialog assets: file-
// select prompts and slot summaries, interface strings, present dialogs, parade
// credits and models a language pack replaces. Listeners of the game's port events,
// all on the game thread.
#include <cstddef>
#include <cstdint>
#include <string>

// Registers the listeners; filed to run once at start-up.
void Localization_RegisterHooks();

// What a file-select slot summary is made of.
struct SlotSummary {
    // 0 to 2.
    int32_t slot = 0;
    bool used = false;
    // The play time as the pause menu writes it.
    std::string time;
    int32_t pieces = 0;
    int32_t notes = 0;
};

// Writes the slot's two summary lines through the active string table into the two
// buffers of size bytes each; a line that does not fit is cut, always terminated.
void Localization_BuildSlotSummary(const SlotSummary& summary, char* firstLine, char* secondLine, size_t size);
// The dialog a present shows in Japanese: ids 3104 to 3106 with two or three of the
// three level flags set have variants of their own.
int32_t Localization_PresentDialogId(int32_t dialogId, int32_t flagsSet);
// The dialog id of first-group parade entry entry, after the added entry 20.
int32_t Localization_ParadeCreditDialogId(int32_t entry, int32_t dialogId);
