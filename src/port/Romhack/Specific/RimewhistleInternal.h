#pragma once
// The parts of Rimewhistle kept in files of their own, switched on by its
// registration. Main thread at start-up; the listeners on the game thread.

// Behaviour 91: the hack's channel masks and location-music zones.
void Rimewhistle_RegisterLocationMusic(void);
void Rimewhistle_ForgetLocationMusic(void);
// Behaviour 93: the pause menu's hidden-items page shows the hack's three items.
void Rimewhistle_RegisterSecretItems(void);
