#pragma once
// What play spends while a seed is played forward: pieces in hand (counter 14) go onto
// a picture at its podium and open its world for good; shaman tokens in hand (counter
// 28, mirrored in 37) pay a transformation's cost once, and the form stays the player's
// (the paid flag, progress flag 142 + its kind). Each payer pays cheapest first and
// leaves in hand what it did not spend. Game thread, on the services in use (the
// simulated game while a seed is made).
#include <cstdint>

// Pays every world whose open flag is clear, whose picture's event the logic state
// holds and whose cost the pieces in hand cover: takes the cost from counter 14 and sets
// the open flag. The final door has no open flag and is left alone: reaching it with its
// cost in hand is the goal. Answers the pieces spent.
int32_t Rando_PayReachedPictures(void);

// Pays every transformation whose paid flag is clear and whose cost the tokens in hand
// cover: takes the cost from counters 28 and 37 and sets the paid flag. Answers the
// tokens spent.
int32_t Rando_PayAffordableTransformations(void);

// The pieces beyond those in hand that every world whose open flag is clear and whose
// picture's event the logic state holds would cost together; 0 when they cover them.
int32_t Rando_PiecesShortOfPodiumsInView(void);
