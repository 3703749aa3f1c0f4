#pragma once
// What play spends while a seed is played forward, as the game takes it. Pieces in hand
// (counter 14) go onto a picture at its podium: the game lets a player take placed
// pieces back until the picture is complete, and a complete picture stays so, opening
// its world (the open flag) or doubling his health (flag 185, set here at once; the
// double-health podium's place is named by no rule, so it counts as in reach from the
// start). Shaman tokens in hand (counter 28, mirrored in 37) pay a transformation once,
// at the shaman's hut on his spot, and the form stays the player's (the paid flag,
// progress flag 142 + its kind); nothing is given back. A player may leave either
// unpaid as long as he likes. Game thread, on the services in use (the simulated game
// while a seed is made).
#include <cstdint>
#include <span>

enum class RandoCurrency { Pieces, Tokens };

constexpr int32_t kRandoDoubleHealthPicture = 10;

// Something a player buys once with what he holds: a picture (number 0 to 8 a world's,
// 10 double health's) or a transformation (number its kind, 2 to 6). Buying sets flag.
struct RandoPurchase {
    RandoCurrency currency;
    int32_t number;
    int32_t flag;
};

// The nine worlds' pictures (in the world table's order), double health's, then the five
// transformations; at most 16.
std::span<const RandoPurchase> Rando_Purchases(void);
// What it costs (the podium's or the shaman's own cost), whether it is bought, and
// whether a player can buy it now: not bought, its podium or hut in reach and its cost
// in hand.
int32_t Rando_PurchaseCost(const RandoPurchase& purchase);
bool Rando_IsBought(const RandoPurchase& purchase);
bool Rando_CanBuy(const RandoPurchase& purchase);
// Whether a transformation is for sale: a region of the world reached whose shaman sells it.
bool Rando_FormForSale(const RandoPurchase& purchase);
// Takes the cost from the counters of its currency and sets the flag.
void Rando_Buy(const RandoPurchase& purchase);

// Buys, cheapest first, everything of a currency a player can buy now, each with what
// the purchases before it left in hand; answers what was spent. The final door has no
// podium here: reaching it with its cost in hand is the goal.
int32_t Rando_PayReachedPictures(void);
int32_t Rando_PayAffordableTransformations(void);

// The pieces beyond those in hand that every picture in reach not yet complete would
// cost together (double health's or not), the final door's among them once its podium
// is reached; 0 when they cover them.
int32_t Rando_PiecesShortOfPodiumsInView(bool doubleHealth);
