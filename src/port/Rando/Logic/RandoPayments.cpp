/*
 * Lists what a player can buy, pictures for pieces and forms for tokens, and answers what is
 * affordable, in reach and already bought. The list is built once and does not change; what has
 * been bought and what is in hand live in the game's progress flags and item counters, so each
 * answer follows the game's current state. Reach comes from the logic state, which must have been
 * walked before the answers mean anything. Buying lowers the counter and sets the flag, and the
 * two pay functions do this cheapest first.
 */
#include "port/Rando/Logic/RandoPayments.h"

#include "port/Enhancements/GameServices.h"
#include "port/Rando/RandoLogicRules.h"
#include "port/Rando/RandoLogicState.h"
#include "port/Rando/RandoRegion.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr int32_t kPieceCounter = 14;
constexpr int32_t kTokenCounter = 28;
constexpr int32_t kTokenCopyCounter = 37;
constexpr int32_t kDoubleHealthFlag = 185;
constexpr int32_t kFinalDoorPicture = 9;
constexpr int32_t kFinalDoorEvent = 39;
// Has to hold the world pictures with an open flag, double health and the forms together.
constexpr int32_t kMaxPurchases = 16;

// Two parallel arrays: podiumEvents[i] belongs to entries[i], and only the first count places are
// filled.
struct PurchaseTable {
    std::array<RandoPurchase, kMaxPurchases> entries {};
    // The event of each picture's podium; -1 for one in reach from the start.
    std::array<int32_t, kMaxPurchases> podiumEvents {};
    size_t count = 0;
};

// Built on first use and kept for the whole run, so the entries' addresses stay fixed, which
// IndexOf relies on. The order is world pictures, double health, then forms.
const PurchaseTable& Table() {
    static const PurchaseTable table = [] {
        PurchaseTable built;
        for (const RandoWorldEntry& world : RandoLogic_WorldEntries()) {
            if (world.openFlag != 0) {
                // Written before the entry because the next line advances count; swapped, the
                // event would land one place too far.
                built.podiumEvents[built.count] = world.event;
                built.entries[built.count++] = { RandoCurrency::Pieces, world.picture, world.openFlag };
            }
        }
        built.podiumEvents[built.count] = -1;
        built.entries[built.count++] = { RandoCurrency::Pieces, kRandoDoubleHealthPicture, kDoubleHealthFlag };
        for (int32_t kind = TRANSFORM_2_TERMITE; kind <= TRANSFORM_6_BEE; kind++) {
            built.podiumEvents[built.count] = -1;
            built.entries[built.count++] = { RandoCurrency::Tokens, kind, RandoLogic_PaidCostFlag(kind) };
        }
        return built;
    }();
    return table;
}

// Works from the address, so the purchase must be a reference into the table, as Rando_Purchases()
// gives out; a copy with equal fields yields a meaningless index. The reach tests, and so
// Rando_CanBuy, inherit this rule.
size_t IndexOf(const RandoPurchase& purchase) {
    return static_cast<size_t>(&purchase - Table().entries.data());
}

// The room of the skull in which the shaman sells a form: one world's each.
int32_t SkullRegion(int32_t kind) {
    switch (kind) {
        case TRANSFORM_2_TERMITE:
            return 99;
        case TRANSFORM_3_PUMPKIN:
            return 90;
        case TRANSFORM_4_WALRUS:
            return 43;
        case TRANSFORM_5_CROC:
            return 3;
        default:
            return 24;
    }
}

// Whether a region of the world the shaman sells the form in is reached. The rules read
// a form as usable wherever its tokens are in hand, his hut in reach once the world is.
bool ShamansWorldReached(int32_t kind) {
    const RandoWorldUnit* world = Rando_WorldUnitOfRegion(SkullRegion(kind));
    const RandoLogicState& logic = Rando_LogicState();
    for (int32_t region = world->firstRegion; region <= world->lastRegion; region++) {
        if (logic.regions[region].reached) {
            return true;
        }
    }
    return false;
}

bool InReach(const RandoPurchase& purchase) {
    const int32_t event = Table().podiumEvents[IndexOf(purchase)];
    if (purchase.currency == RandoCurrency::Pieces) {
        return event < 0 || RandoLogic_CanAccess(event);
    }
    return ShamansWorldReached(purchase.number);
}

// Reads what is left after earlier purchases, since Rando_Buy writes the remainder back to the
// same counter.
int32_t InHand(RandoCurrency currency) {
    return GameServices_Get()->itemGet(currency == RandoCurrency::Pieces ? kPieceCounter : kTokenCounter);
}

// Makes one pass from the cheapest up and returns the total spent. With 7 in hand and reachable
// costs of 5, 2 and 4 it pays 2, then 4, cannot pay 5 with the 1 left, and returns 6. Double
// health is left out.
int32_t PayCheapestFirst(RandoCurrency currency) {
    std::vector<const RandoPurchase*> purchases;
    for (const RandoPurchase& purchase : Rando_Purchases()) {
        if (purchase.currency == currency && purchase.number != kRandoDoubleHealthPicture) {
            purchases.push_back(&purchase);
        }
    }
    // Equal costs in table order.
    std::sort(purchases.begin(), purchases.end(), [](const RandoPurchase* a, const RandoPurchase* b) {
        // std::sort does not keep equal elements in order, so the address breaks ties; the
        // pointers all lead into one array, which makes the result repeatable.
        const int32_t costA = Rando_PurchaseCost(*a);
        const int32_t costB = Rando_PurchaseCost(*b);
        return costA != costB ? costA < costB : a < b;
    });
    int32_t spent = 0;
    for (const RandoPurchase* purchase : purchases) {
        // Asked again for each purchase because the ones before it lowered the counter. A refusal
        // does not end the loop: a cheap picture out of reach must not block a dearer one in
        // reach.
        if (Rando_CanBuy(*purchase)) {
            spent += Rando_PurchaseCost(*purchase);
            Rando_Buy(*purchase);
        }
    }
    return spent;
}

} // namespace

std::span<const RandoPurchase> Rando_Purchases(void) {
    return { Table().entries.data(), Table().count };
}

int32_t Rando_PurchaseCost(const RandoPurchase& purchase) {
    const GameServices* game = GameServices_Get();
    return purchase.currency == RandoCurrency::Pieces ? game->pictureCost(purchase.number)
                                                      : game->transformCost(purchase.number);
}

bool Rando_IsBought(const RandoPurchase& purchase) {
    return GameServices_Get()->flagGet(GAME_FLAG_PROGRESS, purchase.flag) != 0;
}

// Ignores the tokens in hand and whether the form is already bought, unlike Rando_CanBuy.
bool Rando_FormForSale(const RandoPurchase& purchase) {
    return purchase.currency == RandoCurrency::Tokens && ShamansWorldReached(purchase.number);
}

bool Rando_CanBuy(const RandoPurchase& purchase) {
    return !Rando_IsBought(purchase) && InReach(purchase) && Rando_PurchaseCost(purchase) <= InHand(purchase.currency);
}

// Does not test anything itself: call it only after Rando_CanBuy has agreed, or the counter may
// drop below zero.
void Rando_Buy(const RandoPurchase& purchase) {
    const GameServices* game = GameServices_Get();
    const int32_t left = InHand(purchase.currency) - Rando_PurchaseCost(purchase);
    if (purchase.currency == RandoCurrency::Pieces) {
        game->itemSet(kPieceCounter, left);
    } else {
        game->itemSet(kTokenCounter, left);
        // The second token counter is given the same remainder so the two agree after a purchase.
        game->itemSet(kTokenCopyCounter, left);
    }
    game->flagSet(GAME_FLAG_PROGRESS, purchase.flag, 1);
}

int32_t Rando_PayReachedPictures(void) {
    return PayCheapestFirst(RandoCurrency::Pieces);
}

int32_t Rando_PayAffordableTransformations(void) {
    return PayCheapestFirst(RandoCurrency::Tokens);
}

// Adds up the unpaid pictures in reach, plus the final door when its event is accessible, and
// subtracts the pieces in hand. A door of 12 and pictures of 5 and 8 cost 25: with 20 in hand the
// answer is 5, with 30 it is 0.
int32_t Rando_PiecesShortOfPodiumsInView(bool doubleHealth) {
    int32_t cost = RandoLogic_CanAccess(kFinalDoorEvent) ? GameServices_Get()->pictureCost(kFinalDoorPicture) : 0;
    for (const RandoPurchase& purchase : Rando_Purchases()) {
        if (purchase.currency == RandoCurrency::Pieces && !Rando_IsBought(purchase) && InReach(purchase)) {
            if (purchase.number == kRandoDoubleHealthPicture && !doubleHealth) {
                continue;
            }
            cost += Rando_PurchaseCost(purchase);
        }
    }
    return std::max(0, cost - InHand(RandoCurrency::Pieces));
}
