// The default mapping tables of the framework and of the console.
#include "corran/controller/controldevice/controller/mapping/ControllerDefaultMappings.h"
#include "libquillon/qln/ConsoleButtons.h"
#include "libquillon/qln/ControllerDefaultMappings.h"

#include <SDL2/SDL_gamecontroller.h>
#include <gtest/gtest.h>

namespace default_mappings_test {

namespace {

using namespace Corran;

using AxisPairs = std::vector<std::pair<int32_t, AxisDirection>>;
using KeyPairs = std::vector<std::pair<Direction, int32_t>>;
using AxisTriples = std::vector<std::tuple<Direction, int32_t, AxisDirection>>;

// Compares the tables a default mapping object hands out after construction and after its setters
// ran. The framework class fills just the stick tables, and the console class derives from it and
// adds keys, SDL buttons and SDL axis halves for the pad buttons. An empty table is the delicate
// input: depending on the table and on the class whose setter runs, it restores defaults, keeps
// what is stored or really empties the table. The left stick's default keys are held here because
// several tests expect them back.
const KeyPairs kWasd = { { LEFT, 0x1E }, { RIGHT, 0x20 }, { UP, 0x11 }, { DOWN, 0x1F } };

TEST(DefaultMappings, TheFrameworkSetHasOnlyTheStickDefaults) {
    ControllerDefaultMappings defaults;
    EXPECT_TRUE(defaults.GetKeyboardKeyToButtonMappings().empty());
    EXPECT_TRUE(defaults.GetSDLButtonToButtonMappings().empty());
    EXPECT_TRUE(defaults.GetSDLAxisDirectionToButtonMappings().empty());
    EXPECT_TRUE(defaults.GetSDLButtonToAxisDirectionMappings().empty());
    EXPECT_EQ(defaults.GetKeyboardKeyToAxisDirectionMappings()[LEFT_STICK], kWasd);
    // Absence is tested with count, since operator[] on a map would create the missing entry.
    EXPECT_EQ(defaults.GetKeyboardKeyToAxisDirectionMappings().count(RIGHT_STICK), 0u);
    // A triple holds the stick direction, the SDL axis and the half of that axis. The right stick
    // reads axes 2 and 3, the left one 0 and 1, and LEFT and UP take the negative halves.
    EXPECT_EQ(defaults.GetSDLAxisDirectionToAxisDirectionMappings()[RIGHT_STICK],
              (AxisTriples { { LEFT, 2, NEGATIVE }, { RIGHT, 2, POSITIVE }, { UP, 3, NEGATIVE }, { DOWN, 3, POSITIVE } }));
    EXPECT_EQ(defaults.GetSDLAxisDirectionToAxisDirectionMappings()[LEFT_STICK],
              (AxisTriples { { LEFT, 0, NEGATIVE }, { RIGHT, 0, POSITIVE }, { UP, 1, NEGATIVE }, { DOWN, 1, POSITIVE } }));
}

TEST(DefaultMappings, TheConsoleSetGivesEveryButtonOneKeyAndOneSDLInput) {
    QLN::ControllerDefaultMappings defaults;
    const auto keys = defaults.GetKeyboardKeyToButtonMappings();
    const auto buttons = defaults.GetSDLButtonToButtonMappings();
    const auto axes = defaults.GetSDLAxisDirectionToButtonMappings();
    EXPECT_EQ(keys.size(), 14u);
    // Eight buttons on SDL buttons and six on axis halves make up the fourteen that have a key.
    EXPECT_EQ(buttons.size(), 8u);
    EXPECT_EQ(axes.size(), 6u);
    struct Case {
        uint16_t bitmask;
        int32_t key;
    };
    const Case cases[] = {
        { QLN::A, 0x2D },     { QLN::B, 0x2E },      { QLN::Z, 0x2C },      { QLN::Start, 0x39 }, { QLN::DUp, 0x14 },
        { QLN::DDown, 0x22 }, { QLN::DLeft, 0x21 },  { QLN::DRight, 0x23 }, { QLN::L, 0x12 },     { QLN::R, 0x13 },
        { QLN::CUp, 0x148 },  { QLN::CDown, 0x150 }, { QLN::CLeft, 0x14B }, { QLN::CRight, 0x14D },
    };
    for (const auto& c : cases) {
        // Comparing with a set of one element rules out a second key as well as a wrong one, and
        // at throws if the button has no entry.
        EXPECT_EQ(keys.at(c.bitmask), std::unordered_set<int32_t> { c.key }) << c.bitmask;
        // The sum is 1 only when the button stands in exactly one of the two tables, so a button
        // left out gives 0 and one bound twice gives 2.
        EXPECT_EQ(buttons.count(c.bitmask) + axes.count(c.bitmask), 1u) << c.bitmask;
    }
    EXPECT_EQ(buttons.at(QLN::L), std::unordered_set<int32_t> { SDL_CONTROLLER_BUTTON_LEFTSHOULDER });
    EXPECT_EQ(buttons.at(QLN::Start), std::unordered_set<int32_t> { SDL_CONTROLLER_BUTTON_START });
    // The C buttons use halves of axes 2 and 3, which are also the right stick's default axes.
    EXPECT_EQ(axes.at(QLN::CUp), (AxisPairs { { 3, NEGATIVE } }));
    EXPECT_EQ(axes.at(QLN::CRight), (AxisPairs { { 2, POSITIVE } }));
    EXPECT_EQ(axes.at(QLN::R), (AxisPairs { { 5, POSITIVE } }));
    // The sticks are the framework's.
    EXPECT_EQ(defaults.GetKeyboardKeyToAxisDirectionMappings()[LEFT_STICK], kWasd);
    EXPECT_EQ(defaults.GetSDLAxisDirectionToAxisDirectionMappings().size(), 2u);
}

TEST(DefaultMappings, SixEmptyTablesGiveZItsKeyAndItsTriggerHalf) {
    // An empty argument asks for the console's own table and does not mean no mappings. Z is a
    // telling button for this: it sits on an axis half, so it has to be missing from the SDL
    // button table.
    QLN::ControllerDefaultMappings defaults({}, {}, {}, {}, {}, {});
    EXPECT_EQ(defaults.GetKeyboardKeyToButtonMappings().at(QLN::Z), std::unordered_set<int32_t> { 0x2C });
    EXPECT_EQ(defaults.GetSDLButtonToButtonMappings().count(QLN::Z), 0u);
    EXPECT_EQ(defaults.GetSDLAxisDirectionToButtonMappings().at(QLN::Z), (AxisPairs { { 4, POSITIVE } }));
}

TEST(DefaultMappings, AGivenKeyboardTableReplacesTheConsoleKeysEntirely) {
    // Replacement works on the table as a whole and not button by button. Giving a key for A alone
    // leaves the other thirteen buttons without one, while the empty SDL button argument still
    // brings in its eight entries.
    QLN::ControllerDefaultMappings defaults({ { QLN::A, { 0x1C } } }, {}, {}, {}, {}, {});
    const auto keys = defaults.GetKeyboardKeyToButtonMappings();
    EXPECT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys.at(QLN::A), std::unordered_set<int32_t> { 0x1C });
    EXPECT_EQ(keys.count(QLN::B), 0u);
    EXPECT_EQ(defaults.GetSDLButtonToButtonMappings().size(), 8u) << "the other tables keep the console's";
}

TEST(DefaultMappings, AnEmptyStickKeyTableRestoresWasdButKeepsACustomRightStick) {
    ControllerDefaultMappings defaults;
    // A table with content is stored as given, so W, A, S and D are gone from the left stick after
    // this call.
    defaults.SetDefaultKeyboardKeyToAxisDirectionMappings(
        { { LEFT_STICK, { { UP, 0x48 } } }, { RIGHT_STICK, { { DOWN, 0x50 } } } });
    EXPECT_EQ(defaults.GetKeyboardKeyToAxisDirectionMappings()[LEFT_STICK], (KeyPairs { { UP, 0x48 } }));
    // The empty table puts the left stick's default back and leaves the right stick alone, so this
    // call can't be used to clear custom keys.
    defaults.SetDefaultKeyboardKeyToAxisDirectionMappings({});
    EXPECT_EQ(defaults.GetKeyboardKeyToAxisDirectionMappings()[LEFT_STICK], kWasd);
    EXPECT_EQ(defaults.GetKeyboardKeyToAxisDirectionMappings()[RIGHT_STICK], (KeyPairs { { DOWN, 0x50 } }));
}

TEST(DefaultMappings, AnEmptySDLButtonToStickTableNeverClearsAStoredOne) {
    ControllerDefaultMappings defaults;
    defaults.SetDefaultSDLButtonToAxisDirectionMappings({ { LEFT_STICK, { { UP, SDL_CONTROLLER_BUTTON_DPAD_UP } } } });
    // This table starts out empty in the framework set, so there is no default to restore; the
    // call is ignored and the stored UP entry stays.
    defaults.SetDefaultSDLButtonToAxisDirectionMappings({});
    EXPECT_EQ(defaults.GetSDLButtonToAxisDirectionMappings()[LEFT_STICK],
              (KeyPairs { { UP, SDL_CONTROLLER_BUTTON_DPAD_UP } }));
}

TEST(DefaultMappings, AnEmptyStickAxisTableRestoresBothSticksAndKeepsOthers) {
    ControllerDefaultMappings defaults;
    // Naming one stick replaces the whole map, which is why the right stick loses its defaults
    // here.
    defaults.SetDefaultSDLAxisDirectionToAxisDirectionMappings({ { LEFT_STICK, { { UP, 4, POSITIVE } } } });
    EXPECT_EQ(defaults.GetSDLAxisDirectionToAxisDirectionMappings().count(RIGHT_STICK), 0u);
    defaults.SetDefaultSDLAxisDirectionToAxisDirectionMappings({});
    // The single custom entry has given way to the four defaults. Appending them to it would have
    // made five.
    EXPECT_EQ(defaults.GetSDLAxisDirectionToAxisDirectionMappings()[LEFT_STICK].size(), 4u);
    EXPECT_EQ(defaults.GetSDLAxisDirectionToAxisDirectionMappings()[RIGHT_STICK].size(), 4u);
}

TEST(DefaultMappings, TheFrameworkButtonSettersStoreEvenAnEmptyTable) {
    // The console object starts with eight SDL buttons, so an empty table after the next call can
    // come only from that call.
    QLN::ControllerDefaultMappings console;
    // Through the base class's own setter an empty table empties the stored one.
    console.Corran::ControllerDefaultMappings::SetDefaultSDLButtonToButtonMappings({});
    EXPECT_TRUE(console.GetSDLButtonToButtonMappings().empty());
    // Through the console's override it brings the console table back.
    console.SetDefaultSDLButtonToButtonMappings({});
    // The override brings back all eight although the stored table was empty, so the console's
    // defaults do not depend on what was stored before.
    EXPECT_EQ(console.GetSDLButtonToButtonMappings().size(), 8u);
}

TEST(DefaultMappings, AKeyWithoutAnEntryHasNoDefaults) {
    QLN::ControllerDefaultMappings defaults;
    // No console button uses bit 0x0040. A button without defaults is a missing key and not an
    // empty set, so a lookup with at would throw.
    EXPECT_EQ(defaults.GetKeyboardKeyToButtonMappings().count(0x0040), 0u);
    EXPECT_EQ(defaults.GetSDLButtonToAxisDirectionMappings().count(RIGHT_STICK), 0u);
}

} // namespace

}  // namespace default_mappings_test
