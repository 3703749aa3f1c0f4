// The hack register table that switches the identified hack's behaviours on, and the
// centring of the romhack's pause-menu titles.
#include "RomhackFixture.h"

#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Romhack/HackRegistrations.h"

#include "core2/gc/pausemenu.h"
#include "core2/gc/pausemenu_internal.h"

#include <cstring>
#include <map>

namespace hack_registry_test {

namespace {

using qztest::Digest;
using qztest::DigestBytes;

// Counts by hack name. A name that was not called has no entry at all, which lets a test compare
// the whole map.
std::map<std::string, int32_t> sCalls;

// Widths by text in place of the game's font measuring: the romhack's title and
// any other text.
constexpr const char* kRomhackTitle = "HACK TITLE";
float sOwnWidth = 0.0f;
float sRomhackWidth = 0.0f;

// The last title the pause menu printed.
int32_t sPrintedX = 0;
std::string sPrintedText;

} // namespace

// Compares the characters and not the pointers, because the title may arrive as a copy held by the
// configuration. The scale is ignored, so the widths set by a test are taken as they are.
extern "C" float __wrap_font_text_measure(const char* text, float) {
    return std::strcmp(text, kRomhackTitle) == 0 ? sRomhackWidth : sOwnWidth;
}

// Keeps the last call alone; the height, the scale and anything printed earlier are lost.
extern "C" void __wrap_font_print_add_scaled(int32_t x, int32_t, float, const char* text) {
    sPrintedX = x;
    sPrintedText = text;
}

// While a registry test runs, each hack registration only counts its calls (the
// build wraps each symbol named here); the other tests get the real registrations.
bool sCountOnly = false;

extern "C" void __real__Z17Slumbrel_Registerv(void);
// The number in the symbol is the length of the function's name, 17 for Slumbrel_Register. A
// wrapper for a further hack needs the right count, or it will not match the symbol the linker
// looks for.
extern "C" void __wrap__Z17Slumbrel_Registerv(void) {
    if (!sCountOnly) {
        __real__Z17Slumbrel_Registerv();
        return;
    }
    // The key has to be spelled like the hack's row, since RegistrationTest compares it with the
    // name it passed to MountKnown().
    sCalls["Slumbrel"]++;
}
extern "C" void __real__Z19Tickmarrow_Registerv(void);
extern "C" void __wrap__Z19Tickmarrow_Registerv(void) {
    if (!sCountOnly) {
        __real__Z19Tickmarrow_Registerv();
        return;
    }
    sCalls["Tickmarrow"]++;
}
extern "C" void __real__Z19Farwending_Registerv(void);
extern "C" void __wrap__Z19Farwending_Registerv(void) {
    if (!sCountOnly) {
        __real__Z19Farwending_Registerv();
        return;
    }
    sCalls["Farwending"]++;
}
extern "C" void __real__Z19Yorewick64_Registerv(void);
extern "C" void __wrap__Z19Yorewick64_Registerv(void) {
    if (!sCountOnly) {
        __real__Z19Yorewick64_Registerv();
        return;
    }
    sCalls["Yorewick64"]++;
}
extern "C" void __real__Z19Blackbrine_Registerv(void);
extern "C" void __wrap__Z19Blackbrine_Registerv(void) {
    if (!sCountOnly) {
        __real__Z19Blackbrine_Registerv();
        return;
    }
    sCalls["Blackbrine"]++;
}
extern "C" void __real__Z17Vossmire_Registerv(void);
extern "C" void __wrap__Z17Vossmire_Registerv(void) {
    if (!sCountOnly) {
        __real__Z17Vossmire_Registerv();
        return;
    }
    sCalls["Vossmire"]++;
}
extern "C" void __real__Z17Jelvitch_Registerv(void);
extern "C" void __wrap__Z17Jelvitch_Registerv(void) {
    if (!sCountOnly) {
        __real__Z17Jelvitch_Registerv();
        return;
    }
    sCalls["Jelvitch"]++;
}
extern "C" void __real__Z20Rimewhistle_Registerv(void);
extern "C" void __wrap__Z20Rimewhistle_Registerv(void) {
    if (!sCountOnly) {
        __real__Z20Rimewhistle_Registerv();
        return;
    }
    sCalls["Rimewhistle"]++;
}
extern "C" void __real__Z27VellomosChallenges_Registerv(void);
// The name part has 18 characters and "_Register" another 9, which gives the 27 in the symbol.
extern "C" void __wrap__Z27VellomosChallenges_Registerv(void) {
    if (!sCountOnly) {
        __real__Z27VellomosChallenges_Registerv();
        return;
    }
    sCalls["VellomosChallenges"]++;
}
extern "C" void __real__Z20Brindlemoor_Registerv(void);
extern "C" void __wrap__Z20Brindlemoor_Registerv(void) {
    if (!sCountOnly) {
        __real__Z20Brindlemoor_Registerv();
        return;
    }
    sCalls["Brindlemoor"]++;
}

namespace {

// The behaviour CentredX() asks about. It has to be the number the centring listener answers to,
// otherwise x comes back unchanged.
constexpr int32_t kTitleBehaviour = 98;

class HackRegistryTest : public qztest::RomhackTest {
  protected:
    // The flag goes up after the fixture's own set-up, so a registration made in there would still
    // be the real one. The counts are cleared first, as the map outlives a single test.
    void SetUp() override {
        RomhackTest::SetUp();
        sCalls.clear();
        sCountOnly = true;
    }
    // The flag is lowered first, so the tests that follow get the real registrations again.
    void TearDown() override {
        sCountOnly = false;
        RomhackTest::TearDown();
    }

    // Mounts a configuration whose custom code carries the digest given to row name.
    void MountKnown(const char* name) {
        // The row and the custom code get the same digest, which is what makes the lookup find the
        // name. If the row does not exist, the assertion leaves this helper but not the test that
        // called it.
        ASSERT_TRUE(KnownHacks_SetDigest(name, Digest(0x5C).c_str()));
        QZ64::GameConfigData config;
        config.hasCustomCode = true;
        config.customCodeSha1 = DigestBytes(0x5C);
        config.customCodeKind = 2;
        Mount(&config);
    }

    // The pause menu's question before it draws a row's title: the x it would use.
    int32_t CentredX(int32_t x, const char* romhackTitle) {
        // The listener gets the address of x in the first slot and writes the new position through
        // it, so the local copy is what changes and is returned. The last slot is 0 when there is
        // no romhack title. Pointers travel as integers, so their order and count must match what
        // the listener reads.
        const uint64_t extras[] = { reinterpret_cast<uintptr_t>(&x), 3, reinterpret_cast<uintptr_t>("OWN TITLE"),
                                    reinterpret_cast<uintptr_t>(romhackTitle) };
        EXPECT_TRUE(PortEnhancements_VanillaBehaviorSlots(kTitleBehaviour, 1, extras, 4));
        return x;
    }
};

// Both start-up functions run, yet neither a hack's registration nor the centring listener may
// appear while the base game is played.
TEST_F(HackRegistryTest, WithoutARomhackNothingRegisters) {
    Mount(nullptr);
    HackShared_RegisterKnownHack();
    HackShared_RegisterVanillaBehaviorHook();
    EXPECT_TRUE(sCalls.empty());
    EXPECT_EQ(qztest::PortListenerCount(PortEventIds::VanillaBehavior), 0u);
}

class RegistrationTest : public HackRegistryTest, public testing::WithParamInterface<const char*> {};

TEST_P(RegistrationTest, EachNameCallsItsOwnRegistrationOnce) {
    MountKnown(GetParam());
    HackShared_RegisterKnownHack();
    // The whole map is compared, so the test fails if a second hack is registered along with the
    // right one or if the right one is registered twice.
    EXPECT_EQ(sCalls, (std::map<std::string, int32_t> { { GetParam(), 1 } }));
}

INSTANTIATE_TEST_SUITE_P(Hacks, RegistrationTest,
                         testing::Values("Slumbrel", "Tickmarrow", "Farwending", "Yorewick64", "Blackbrine",
                                         "Vossmire", "Jelvitch", "Rimewhistle", "VellomosChallenges",
                                         "Brindlemoor"));

// The hacks here are known by name but have no registration to call.
class UnportedTest : public HackRegistryTest, public testing::WithParamInterface<const char*> {};

TEST_P(UnportedTest, GetsTheCentringAlone) {
    MountKnown(GetParam());
    EXPECT_STREQ(GameConfig_GetKnownHackName(), GetParam());
    HackShared_RegisterKnownHack();
    HackShared_RegisterVanillaBehaviorHook();
    EXPECT_TRUE(sCalls.empty());
    sOwnWidth = 100.0f;
    sRomhackWidth = 90.0f;
    // The romhack's title is 10 narrower than the game's own, so it moves right by half of that,
    // from 50 to 55.
    EXPECT_EQ(CentredX(50, kRomhackTitle), 55);
}

INSTANTIATE_TEST_SUITE_P(Hacks, UnportedTest, testing::Values("Ashgloam", "Bastalark"));

// The expected position is reckoned from a start at x = 40.
struct CentringCase {
    float own;
    float romhack;
    int32_t expectedX;
};

class CentringTest : public HackRegistryTest, public testing::WithParamInterface<CentringCase> {};

TEST_P(CentringTest, MovesTheTitleByHalfTheWidthDifference) {
    MountKnown("Farwending");
    HackShared_RegisterVanillaBehaviorHook();
    // Running the start-up function again keeps one listener.
    HackShared_RegisterVanillaBehaviorHook();
    EXPECT_EQ(qztest::PortListenerCount(PortEventIds::VanillaBehavior), 1u);
    sOwnWidth = GetParam().own;
    sRomhackWidth = GetParam().romhack;
    EXPECT_EQ(CentredX(40, kRomhackTitle), GetParam().expectedX);
    // Without the romhack's title the game's own stays where it is.
    EXPECT_EQ(CentredX(40, nullptr), 40);
}

// Runs the menu's own drawing function instead of asking the listener directly. This shows that
// the title set for row 2 in the configuration is the text printed, and that the shifted x reaches
// the print call.
TEST_F(HackRegistryTest, ThePauseMenuDrawsTheRomhackTitleCentred) {
    ASSERT_TRUE(KnownHacks_SetDigest("Vossmire", Digest(0x5C).c_str()));
    QZ64::GameConfigData config;
    config.hasCustomCode = true;
    config.customCodeSha1 = DigestBytes(0x5C);
    config.pauseMenuTitles = { { 2, kRomhackTitle } };
    Mount(&config);
    HackShared_RegisterVanillaBehaviorHook();
    sOwnWidth = 80.0f;
    sRomhackWidth = 120.0f;
    // The menu's state is global. It is copied here and put back before the checks, so the changed
    // selection does not reach other tests.
    const PauseMenuState saved = gPauseMenu;
    gPauseMenu.selection = 2;
    pausemenu_print_title();
    gPauseMenu = saved;
    EXPECT_EQ(sPrintedText, kRomhackTitle);
    // The romhack's title is wider, so it moves left: (80 - 120) / 2 = -20 from the x of the row.
    EXPECT_EQ(sPrintedX, pausemenu_world_row(2)->titleX - 20);
}

// The odd differences pin down the rounding, where a half goes away from zero: -1.5 becomes -2 and
// gives 38, 1.5 becomes 2 and gives 42, -0.5 becomes -1 and gives 39. Plain truncation would give
// 39, 41 and 40. Equal widths leave the title at 40.
INSTANTIATE_TEST_SUITE_P(Widths, CentringTest,
                         testing::Values(CentringCase { 100.0f, 103.0f, 38 }, CentringCase { 103.0f, 100.0f, 42 },
                                         CentringCase { 100.0f, 100.0f, 40 }, CentringCase { 100.0f, 101.0f, 39 }));

} // namespace

}  // namespace hack_registry_test
