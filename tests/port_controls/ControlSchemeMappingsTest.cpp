// The gamepad mappings each scheme rebuilds on port 0, and their reads while a rebuild
// runs on another thread.
#include "ControlSchemesFixture.h"

#include "corran/Context.h"
#include "corran/controller/controldeck/ControlDeck.h"
#include "corran/controller/controldevice/controller/ControllerButton.h"
#include "corran/controller/controldevice/controller/ControllerStick.h"
#include "libquillon/bridge/consolevariablebridge.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

namespace control_scheme_mappings_test {

namespace {

using Ids = std::set<std::string>;
using Corran::PhysicalDeviceType;
using qztest::ControlSchemesTest;

// The console's buttons by name, with their bitmasks.
const std::vector<std::pair<std::string, uint16_t>> kButtons = {
    { "A", 0x8000 },     { "B", 0x4000 },     { "Z", 0x2000 },      { "Start", 0x1000 },  { "DUp", 0x0800 },
    { "DDown", 0x0400 }, { "DLeft", 0x0200 }, { "DRight", 0x0100 }, { "L", 0x0020 },      { "R", 0x0010 },
    { "CUp", 0x0008 },   { "CDown", 0x0004 }, { "CLeft", 0x0002 },  { "CRight", 0x0001 },
};

// What one scheme leaves: the SDL sources of each button ("SDLB<n>" a button,
// "SDLA<n>-ADP"/"-ADN" an axis half) and of the first stick's left, right, up, down.
struct SchemeTable {
    int32_t scheme;
    // Needs an entry for each name in kButtons, since the test looks them up with at(), which
    // throws on a missing key. An empty set means that the button has no gamepad source.
    std::map<std::string, Ids> buttons;
    // Indexed with the Direction value itself, so the order of the four sets has to match that
    // enum.
    std::vector<Ids> leftStick;
};

const std::map<std::string, Ids> kRetroButtons = {
    { "A", { "SDLB0" } },         { "B", { "SDLB1" } },          { "Z", { "SDLA4-ADP" } },
    { "Start", { "SDLB6" } },     { "DUp", { "SDLB11" } },       { "DDown", { "SDLB12" } },
    { "DLeft", { "SDLB13" } },    { "DRight", { "SDLB14" } },    { "L", { "SDLB9" } },
    { "R", { "SDLA5-ADP" } },     { "CUp", { "SDLA3-ADN" } },    { "CDown", { "SDLA3-ADP" } },
    { "CLeft", { "SDLA2-ADN" } }, { "CRight", { "SDLA2-ADP" } },
};
// Axis 0 is horizontal and axis 1 vertical; left and up are the negative halves.
const std::vector<Ids> kAnalogLeftStick = { { "SDLA0-ADN" }, { "SDLA0-ADP" }, { "SDLA1-ADN" }, { "SDLA1-ADP" } };

// Works on its own copy of the table, so the shared defaults stay as they are. A change replaces
// the button's whole set and does not add to it: to gain "SDLA5-ADP", Z in scheme 1 has to list
// "SDLA4-ADP" again.
std::map<std::string, Ids> With(std::map<std::string, Ids> table, const std::map<std::string, Ids>& changes) {
    for (const auto& [button, ids] : changes) {
        table[button] = ids;
    }
    return table;
}

// Built from the two tables above, which must stay before it in this file because such objects are
// initialised in order of definition. In scheme 2 the four D-pad buttons lose their sources, and
// the left stick takes over the same ones: "SDLB13", the default of DLeft, now pushes the stick
// left.
const SchemeTable kTables[] = {
    { 0, kRetroButtons, kAnalogLeftStick },
    { 1,
      With(kRetroButtons, { { "CUp", { "SDLB3" } },
                            { "CDown", { "SDLB1" } },
                            { "CLeft", { "SDLA2-ADN" } },
                            { "CRight", { "SDLA2-ADP" } },
                            { "R", { "SDLB10" } },
                            { "Z", { "SDLA4-ADP", "SDLA5-ADP" } },
                            { "B", { "SDLB2" } },
                            { "L", { "SDLB9" } } }),
      kAnalogLeftStick },
    { 2,
      With(kRetroButtons, { { "DUp", {} },
                            { "DDown", {} },
                            { "DLeft", {} },
                            { "DRight", {} },
                            { "CUp", { "SDLB3" } },
                            { "CLeft", { "SDLB9" } },
                            { "CRight", { "SDLB10" } },
                            { "CDown", { "SDLB1" } },
                            { "R", { "SDLA5-ADP" } },
                            { "Z", { "SDLA4-ADP" } },
                            { "B", { "SDLB2" } } }),
      { { "SDLB13" }, { "SDLB14" }, { "SDLB11" }, { "SDLB12" } } },
    // An unknown scheme rebuilds the defaults alone.
    { 7, kRetroButtons, kAnalogLeftStick },
};

// Looks the controller up anew at each call, so it needs the fixture's context to be alive.
std::shared_ptr<Corran::Controller> FirstController() {
    return Corran::Context::GetInstance()->GetControlDeck()->GetControllerByPort(0);
}

// The SDL sources of a button, without the "P0-B<mask>-" prefix of their ids.
Ids ButtonSources(uint16_t bitmask, PhysicalDeviceType type = PhysicalDeviceType::SDLGamepad) {
    Ids ids;
    for (const auto& [id, mapping] : FirstController()->GetButton(bitmask)->GetAllButtonMappings()) {
        if (mapping->GetPhysicalDeviceType() == type) {
            ids.insert(id.substr(id.find('-', id.find('-') + 1) + 1));
        }
    }
    return ids;
}

Ids StickSources(Corran::Direction direction) {
    Ids ids;
    for (const auto& [id, mapping] :
         FirstController()->GetLeftStick()->GetAllAxisDirectionMappingsByDirection(direction)) {
        if (mapping->GetPhysicalDeviceType() == PhysicalDeviceType::SDLGamepad) {
            // Stick ids are cut at their last "SDL" instead of at a counted dash, which keeps the
            // axis half: "SDLA0-ADN" stays whole.
            ids.insert(id.substr(id.rfind("SDL")));
        }
    }
    return ids;
}

class SchemeMappings : public ControlSchemesTest, public testing::WithParamInterface<SchemeTable> {};

TEST_P(SchemeMappings, RebuildTheSchemesTable) {
    // Whatever scheme came before, the rebuild starts from the defaults.
    const int32_t before = (GetParam().scheme + 1) % 3;
    ControlSchemes_BuildMappings(before);
    ControlSchemes_BuildMappings(GetParam().scheme);
    for (const auto& [name, bitmask] : kButtons) {
        EXPECT_EQ(ButtonSources(bitmask), GetParam().buttons.at(name)) << name << " after scheme " << before;
        // Keyboard mappings are not the scheme's business.
        EXPECT_EQ(ButtonSources(bitmask, PhysicalDeviceType::Keyboard).size(), 1u) << name;
    }
    for (const Corran::Direction direction : { Corran::LEFT, Corran::RIGHT, Corran::UP, Corran::DOWN }) {
        EXPECT_EQ(StickSources(direction), GetParam().leftStick[direction]) << "stick direction " << direction;
    }
    // Holds for scheme 2 as well, although none of the buttons in its table uses the right stick's
    // axes 2 and 3.
    EXPECT_TRUE(ControlSchemes_IsRightStickMapped());
}

INSTANTIATE_TEST_SUITE_P(Schemes, SchemeMappings, testing::ValuesIn(kTables));

TEST_F(ControlSchemesTest, TheRebuiltMappingsAreSavedWithTheConfiguration) {
    ControlSchemes_BuildMappings(1);
    // Replaces the mappings in memory with the saved ones. CUp on "SDLB3" and Z with two sources
    // differ from the defaults, so they show that scheme 1 itself was saved.
    FirstController()->ReloadAllMappingsFromConfig();
    EXPECT_EQ(ButtonSources(0x0008), Ids { "SDLB3" });
    EXPECT_EQ(ButtonSources(0x2000), (Ids { "SDLA4-ADP", "SDLA5-ADP" }));
}

// The game thread copies the tables and shapes its input while the menu rebuilds them
// on another thread: every copy is a whole table of one scheme or the other.
TEST_F(ControlSchemesTest, ReadsDuringARebuildSeeAWholeTable) {
    CVarSetInteger("gSettings.Controls.Scheme", 0);
    std::atomic<bool> done { false };
    std::atomic<int> torn { 0 };
    std::atomic<int> reads { 0 };
    std::thread game([&] {
        while (!done.load()) {
            // The two buttons are read in separate calls, and a rebuild may fall between them.
            // Each set is therefore judged alone, and CLeft from one scheme beside Z from the
            // other is no error.
            const Ids cLeft = ButtonSources(0x0002);
            const Ids z = ButtonSources(0x2000);
            // "SDLA2-ADN" belongs to schemes 0 and 1 and "SDLB9" to scheme 2. An empty set, as
            // seen in the middle of a rebuild, matches neither and counts as torn.
            if (cLeft != Ids { "SDLA2-ADN" } && cLeft != Ids { "SDLB9" }) {
                torn++;
            }
            if (z != Ids { "SDLA4-ADP", "SDLA5-ADP" } && z != Ids { "SDLA4-ADP" }) {
                torn++;
            }
            OSContPad pad = {};
            pad.stick2_x = 80;
            port_shapeControllerInput(&pad);
            reads++;
        }
    });
    for (int i = 0; i < 6; i++) {
        // Alternates between schemes 1 and 2, so that each rebuild changes both of the buttons
        // watched.
        ControlSchemes_BuildMappings(1 + i % 2);
    }
    // Has to come before the join, since the game thread loops until it sees the flag.
    done.store(true);
    game.join();
    EXPECT_EQ(torn.load(), 0);
    // Without at least one full pass of the reader, a count of zero torn reads would prove
    // nothing.
    EXPECT_GT(reads.load(), 0);
}

} // namespace

}  // namespace control_scheme_mappings_test
