#pragma once
// The game fixes' view of the game's state.

// True while the game flag that marks the character parade is set.
bool GameFixes_IsFlagSet();
