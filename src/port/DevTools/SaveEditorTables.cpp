// The save editor's tables, in construction order, and their look-ups.
#include "SaveEditorTables.h"

#include <iterator>
#include <utility>

namespace {

using Description = std::pair<const int32_t, const char*>;

// Shared look-up behind the three description getters. It uses find because the tables are const
// and operator[] would try to insert. An id the table lacks gives a static empty text instead of
// null, so the result can go straight into a tooltip. The pointer refers to a string literal and
// stays valid for the whole run, so callers neither copy nor free it.
const char* Lookup(const std::unordered_map<int32_t, const char*>& table, int32_t id) {
    const auto found = table.find(id);
    return found != table.end() ? found->second : "";
}

} // namespace

// Each entry holds the maximum without the capacity flag, the label and the item counter. The item
// number also picks the capacity flag through AmmoCapacityFlag, so 13, 15 and 16 lead to flags
// 190, 191 and 192. With its flag set, a counter's slider runs to twice the first number: 200, 100
// and 20. The general tab draws the rows in this order.
const std::vector<AmmoEntry> AmmoEntries = {
    { 100, "Blue Eggs", 13 },
    { 50, "Red Feathers", 15 },
    { 10, "Gold Feathers", 16 },
};

// Holds each id from 1 to 11 exactly once. The order is not numeric: after 11 and 6 it follows the
// sequence in which flags 49 to 57 open their levels, so 10 comes before 9 and 8.
const std::vector<int32_t> WorldDisplayOrder = { 11, 6, 1, 2, 3, 4, 5, 7, 10, 9, 8 };

// The level cannot be worked out from the flag by subtraction. Flags 49 to 53 open levels 1 to 5,
// but 54 opens 7, since level 6 has no entry, and 55, 56 and 57 open 10, 9 and 8. Level 11 has no
// entry either. The map has no useful iteration order, so the unlocks tab counts through the flags
// and looks each one up.
const std::unordered_map<int32_t, int32_t> WorldUnlockLevels = {
    { 49, 1 }, { 50, 2 }, { 51, 3 }, { 52, 4 }, { 53, 5 }, { 54, 7 }, { 55, 10 }, { 56, 9 }, { 57, 8 },
};

// The position is the key, so an entry must not be removed, inserted or sorted. The two unused
// names keep the yellow pair at 8 and 9, which are flags 81 and 82. Without them flag 81 would
// read past the end, and the tab's at() would throw.
const std::vector<std::string> CauldronNames = {
    "Lower Pink Cauldron",
    "Upper Pink Cauldron",
    "Lower Green Cauldron",
    "Upper Green Cauldron",
    "Lower Red Cauldron",
    "Upper Red Cauldron",
    "Unused1",
    "Unused2",
    "Lower Yellow Cauldron",
    "Upper Yellow Cauldron",
};

namespace {
// The ids run from 1 to 24 without a gap. The key is const in Description because that is the
// map's own element type, so the array can be handed to the map's range constructor as it stands.
const Description kHoneycombList[] = {
    { 1, "In a nook on the mountainside" },
    { 2, "Above Wubu" },
    { 3, "Under the sea" },
    { 4, "On flotsam in the ocean" },
    { 5, "Inside a pipe underwater" },
    { 6, "Inside a pipe above water" },
    { 7, "In Zorble's skull" },
    { 8, "Above Warbo's podium" },
    { 9, "In Kaddo's cave" },
    { 10, "Under a Sir Frosk" },
    { 11, "Fly through a cactus" },
    { 12, "Make Quasbi cough it up" },
    { 13, "In Brixel's house" },
    { 14, "In Scrimble's attic" },
    { 15, "In the boathouse" },
    { 16, "In the engine room" },
    { 17, "In the church rafters" },
    { 18, "Under the floorboards" },
    { 19, "On a stump" },
    { 20, "Behind the waterfall" },
    { 21, "In an underwater alcove" },
    { 22, "Above a tree" },
    { 23, "Peck Brassow" },
    { 24, "Barge the Dolmos" },
};
} // namespace

// Filled from the array above, which has to be defined first in this file. A repeated id would
// raise no error: the map keeps one of the entries and drops the other. The order in which
// different source files set up their globals is not fixed, so a global initialiser elsewhere must
// not read this map.
const std::unordered_map<int32_t, const char*> HoneycombDescriptions(std::begin(kHoneycombList),
                                                                     std::end(kHoneycombList));

namespace {
// One text for each id from 1 to 100. The texts are not unique: ids 1, 11, 21 and 31 read the
// same, so a plinket can only be told by its id. The progress tab asks for the text with the same
// id it passes to puzzlepiece_is_collected, so renumbering an entry would put its tooltip on
// another plinket's box.
const Description kPlinketList[] = {
    { 1, "Rescue all the Wimbits" },
    { 2, "Atop Zikker's tower" },
    { 3, "In the Shaman's Eye" },
    { 4, "Feed Wubu" },
    { 5, "Smash the huts" },
    { 6, "Explore the ruins" },
    { 7, "On a hill" },
    { 8, "Hit all of Tamkoo's orange tiles" },
    { 9, "Give an orange to Pibbo" },
    { 10, "Defeat Tamkoo" },
    { 11, "Rescue all the Wimbits" },
    { 12, "Atop the quorvane" },
    { 13, "In a high alcove" },
    { 14, "In a seaside alcove" },
    { 15, "At the bottom of the pool" },
    { 16, "Solve the sandcastle puzzle" },
    { 17, "X marks the spot" },
    { 18, "Defeat Skuttel" },
    { 19, "Inside a Clampo" },
    { 20, "Find Dumbol's bullions" },
    { 21, "Rescue all the Wimbits" },
    { 22, "Defeat the mutant clatticks" },
    { 23, "Give Jorrum some fresh air" },
    { 24, "In an alcove above Jorrum's head" },
    { 25, "In an alcove above Jorrum's tail" },
    { 26, "In an underwater pipe" },
    { 27, "Cure Jorrum's toothache" },
    { 28, "Solve the ring challenge" },
    { 29, "At the end of slow sawblades" },
    { 30, "At the end of fast sawblades" },
    { 31, "Rescue all the Wimbits" },
    { 32, "Solve the walkway challenge" },
    { 33, "Hatch the pink egg" },
    { 34, "Feed Thornik" },
    { 35, "Smash the huts" },
    { 36, "Defeat the yellow Hoplins" },
    { 37, "Solve the maze challenge" },
    { 38, "Cure Dompsy's aching feet" },
    { 39, "Solve Wabo's choir challenge" },
    { 40, "Beat Mr. Drasp's challenges" },
    { 41, "Rescue the Wimbits" },
    { 42, "Pounce Tundry with a sled" },
    { 43, "In the snowman's pipe" },
    { 44, "Race Tundry as Tolvar" },
    { 45, "Bomb the snowman's buttons" },
    { 46, "Give the cubs their presents" },
    { 47, "Light up the Christmas Tree" },
    { 48, "Race Tundry as a Walrus" },
    { 49, "Bomb all the Sir Frosk enemies" },
    { 50, "Greet Kaddo as a Walrus" },
    { 51, "The first plinket" },
    { 52, "Atop the entrance to Zorble's Mountain" },
    { 53, "Peg the witch's eyes" },
    { 54, "Shot out of a cannon near JQC" },
    { 55, "Smash the witch's hat" },
    { 56, "In the advent calendar" },
    { 57, "In the witch's eye" },
    { 58, "In the sarcophagus" },
    { 59, "On a high platform" },
    { 60, "Buzz to the highest tree nook" },
    { 61, "Rescue the Wimbits" },
    { 62, "Steal from Pilfo" },
    { 63, "Inside Murkel" },
    { 64, "Solve the matching game" },
    { 65, "Solve Pharkoff's maze" },
    { 66, "Inside the water pyramid" },
    { 67, "High in Zimmo's pyramid" },
    { 68, "Free Quasbi" },
    { 69, "Give Stoddle some water" },
    { 70, "Solve the Ulvarrin challenge" },
    { 71, "Rescue the Wimbits" },
    { 72, "Inside the completed house" },
    { 73, "Guide Fennow to adulthood" },
    { 74, "Give Scrimble his acorns" },
    { 75, "Smash the boulder for Brixel" },
    { 76, "Defeat the Droniels" },
    { 77, "Guide the flower to maturity" },
    { 78, "On a summer leaf" },
    { 79, "At the top of the giant tree" },
    { 80, "Inside the giant tree" },
    { 81, "Rescue the Wimbits" },
    { 82, "In the warehouse" },
    { 83, "Free Dobbeth" },
    { 84, "Solve the whistle puzzle" },
    { 85, "Atop a smoke stack" },
    { 86, "Defeat Boss Thrabbet" },
    { 87, "Behind the ship's rear propellors" },
    { 88, "In the captain's cabin" },
    { 89, "In the cage" },
    { 90, "In the engine room" },
    { 91, "Rescue the Wimbits" },
    { 92, "At the bottom of the well" },
    { 93, "Sneak through Lumbry" },
    { 94, "In the cellar" },
    { 95, "At the top of the church" },
    { 96, "Solve Cromble's challenge" },
    { 97, "In the drainpipe" },
    { 98, "Solve Rollik's challenge" },
    { 99, "Give eggs to the flowerpots" },
    { 100, "Inside Klonko" },
};
} // namespace

// The map copies the ids and the pointers, not the characters, which stay in the literals of the
// list above. A new plinket text therefore needs only a new line in that list.
const std::unordered_map<int32_t, const char*> PlinketDescriptions(std::begin(kPlinketList), std::end(kPlinketList));

namespace {
// Ids run from 1 to 116, one entry each. As with the plinkets, texts may repeat: 92, 102 and 110
// share one, and so do 96 and 107. Id 116 is the extra token that SaveEditor_TokenIds can append
// to level 10, so its text must stay even though it is not one of that world's own tokens.
const Description kZorbleTokenList[] = {
    { 1, "On a stump near Tamkoo" },
    { 2, "Behind the ruins" },
    { 3, "Under the ramp to the shaman's skull" },
    { 4, "Behind the Pink Wimbit" },
    { 5, "Inside Zikker's tower" },
    { 6, "Inside the Vrisk Pommo" },
    { 7, "Inside a Clampo" },
    { 8, "Also inside a Clampo" },
    { 9, "Under the crow's nest" },
    { 10, "Behind the quorvane's door" },
    { 11, "On flotsam in the bay" },
    { 12, "Behind a pillar in the water" },
    { 13, "At the bottom of a pond" },
    { 14, "Above the shock jump pad" },
    { 15, "Behind Skuttel" },
    { 16, "On a pipe near Jorrum's tail" },
    { 17, "Above the entrance pipe" },
    { 18, "In an underwater tunnel" },
    { 19, "In a high alcove" },
    { 20, "Cure Jorrum's toothache" },
    { 21, "In the swamp near the huts" },
    { 22, "Also in the swamp near the huts" },
    { 23, "On a cattail near the pink egg" },
    { 24, "Behind the Yellow Wimbit" },
    { 25, "In the air near the huts" },
    { 26, "Behind the shaman's skull" },
    { 27, "In an alcove above the first plinket switch" },
    { 28, "Behind Warbo" },
    { 29, "Inside the big crocodile" },
    { 30, "Behind Zorble's chair" },
    { 31, "Near the big snowman's left foot" },
    { 32, "Near the big snowman's right foot" },
    { 33, "Behind the pile of presents" },
    { 34, "Above the chimney flight pad" },
    { 35, "Under a Sir Frosk" },
    { 36, "Under another Sir Frosk" },
    { 37, "Inside the Christmas Tree's pot" },
    { 38, "At the tip of the big snowman's scarf" },
    { 39, "In the water behind the big snowman" },
    { 40, "Inside Tundry's igloo" },
    { 41, "On Murkel's nose" },
    { 42, "In the sand near Murkel" },
    { 43, "At the bottom of the moat" },
    { 44, "Atop the water pyramid" },
    { 45, "In front of the water pyramid" },
    { 46, "Inside the matching pyramid" },
    { 47, "Behind Pharkoff's sarcophagus" },
    { 48, "Inside the water pyramid" },
    { 49, "Near Zimmo" },
    { 50, "Inside Murkel" },
    { 51, "Near the fountain" },
    { 52, "Near Rollik's shed" },
    { 53, "In an alcove near the clock tower" },
    { 54, "Near the hedge maze" },
    { 55, "In the hedge maze" },
    { 56, "Behind the church" },
    { 57, "Inside the fountain" },
    { 58, "Among the church rafters" },
    { 59, "On the stool in the church" },
    { 60, "On the roof of the shed" },
    { 61, "In the cellar" },
    { 62, "In the mansion's chimney" },
    { 63, "Inside the well" },
    { 64, "In the mansion's bedroom" },
    { 65, "In the mansion's bathroom" },
    { 66, "On the ship's smokestack" },
    { 67, "On the ship's prow" },
    { 68, "On the lifeboat" },
    { 69, "On a toll walkway" },
    { 70, "Near the toxic waste" },
    { 71, "Near the witch switch" },
    { 72, "Inside the first blue container" },
    { 73, "Inside the second blue container" },
    { 74, "On a bed in the cabin" },
    { 75, "In the navigation room" },
    { 76, "In the kitchen" },
    { 77, "In the engine room above the left pipe" },
    { 78, "In the engine room above the right pipe" },
    { 79, "In the engine room on a spinning crank" },
    { 80, "In the third blue container" },
    { 81, "Behind the first purple cauldron" },
    { 82, "Near the ZZW plinket puzzle" },
    { 83, "On the pipe in the orange cauldron room" },
    { 84, "Above the JV entrance" },
    { 85, "Behind the sarcophagus" },
    { 86, "In the advent calendar" },
    { 87, "Behind the shaman's chair" },
    { 88, "Above a note door" },
    { 89, "Underwater near XQB" },
    { 90, "In an alcove near the ZWM puzzle" },
    { 91, "Near the unfinished treehouse" },
    { 92, "On a tree branch" },
    { 93, "Near Fennow" },
    { 94, "In the thorny field" },
    { 95, "In a maulbush near the flower" },
    { 96, "In a maulbush near the entrance" },
    { 97, "In the Droniel's nest" },
    { 98, "In Scrimble's house" },
    { 99, "" },
    { 100, "In the flower field" },
    { 101, "In a maulbush near the thorn field" },
    { 102, "On a tree branch" },
    { 103, "Near the entrance to Brixel's house" },
    { 104, "Above a Big Hennox" },
    { 105, "Inside the shaman's skull" },
    { 106, "Above a Big Hennox" },
    { 107, "In a maulbush near the entrance" },
    { 108, "In a maulbush at the top of the tree" },
    { 109, "On a leaf near the treehouse" },
    { 110, "On a tree branch" },
    { 111, "Near the wilted flower" },
    { 112, "On the ice near the flight pad" },
    { 113, "In the broken Droniel's nest" },
    { 114, "On the walkway in front of Scrimble's house" },
    { 115, "Under a Sir Frosk" },
    { 116, "Inside Klonko" },
};
} // namespace

// Built the same way as the other two maps, and like them const, so look-ups from the drawing code
// need no lock.
const std::unordered_map<int32_t, const char*> ZorbleTokenDescriptions(std::begin(kZorbleTokenList),
                                                                       std::end(kZorbleTokenList));

// Gives the flag number only; reading or changing the flag is left to the caller. DrawAmmoRow uses
// it to choose the range of the count's slider.
int32_t AmmoCapacityFlag(int32_t item) {
    // The two branches close the gap at item 14, so that the three counters get neighbouring
    // flags: 13 gives 177 + 13 = 190, 15 gives 176 + 15 = 191, and 16 gives 192. The formula holds
    // only for the items in AmmoEntries. Item 14 would also give 191, the flag of item 15, and
    // nothing here checks the argument.
    return item < 15 ? 177 + item : 176 + item;
}

// DrawBoxes takes this getter and the two below as plain function pointers, so all three must keep
// the same signature: an int32_t in, a const char* out.
const char* GetHoneycombDescription(int32_t id) {
    return Lookup(HoneycombDescriptions, id);
}

// Plinket, honeycomb and token ids overlap, since each kind starts at 1. Id 5 has a text in all
// three tables, so the getter has to match the kind of collectible.
const char* GetPlinketDescription(int32_t id) {
    return Lookup(PlinketDescriptions, id);
}

// Called for every token box on each frame the progress tab is drawn. It costs one hash look-up
// and allocates nothing.
const char* GetZorbleTokenDescription(int32_t id) {
    return Lookup(ZorbleTokenDescriptions, id);
}
