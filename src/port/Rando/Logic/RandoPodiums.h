#pragma once
// The podiums as play uses them while a seed is played forward: pieces in hand
// (counter 14) go onto a picture and open its world for good. Game thread, on the
// services in use (the simulated game while a seed is made).
#include <cstdint>

// Pays, cheapest picture first, every world whose open flag is clear, whose picture's
// event the logic state holds and whose cost the pieces in hand cover: takes the cost
// from counter 14 and sets the open flag. The final door has no open flag and is left
// alone: reaching it with its cost in hand is the goal. Answers the pieces spent.
int32_t Rando_PayReachedPictures(void);
