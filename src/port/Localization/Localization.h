#pragma once
// The active language's interface strings.

// The translation of text in the active string table, or text itself when there is
// none (or it is empty). Null gives null. A translation lives as long as the table.
const char* Localization_Translate(const char* text);
// True when the active language has a string table with at least one pair.
bool Localization_HasStringTable();
