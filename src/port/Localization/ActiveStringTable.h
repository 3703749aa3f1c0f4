#pragma once
// The active language's interface strings, set on the main thread and read by the
// game thread. Every table that was ever active stays alive until exit, so a
// translation the game still shows never dangles.
#include "LangInfo.h"

#include <memory>

// Makes table (null for none) the active one.
void Localization_SetActiveStringTable(std::shared_ptr<const UiStringTable> table);
