// The console deck: its four ports, the pad records it fills, game-input blocks,
// events, and the mappings it gives and reloads at Init.
#include "ControllerFixture.h"

#include "corran/config/Config.h"
#include "corran/config/ConsoleVariable.h"
#include "corran/controller/controldevice/controller/ControllerButton.h"
#include "corran/controller/controldevice/controller/ControllerGyro.h"
#include "corran/controller/controldevice/controller/ControllerRumble.h"
#include "corran/controller/controldevice/controller/ControllerStick.h"
#include "corran/controller/controldevice/controller/mapping/keyboard/KeyboardKeyToAxisDirectionMapping.h"
#include "corran/controller/controldevice/controller/mapping/keyboard/KeyboardKeyToButtonMapping.h"
#include "corran/controller/controldevice/controller/mapping/mouse/MouseButtonToButtonMapping.h"
#include "libquillon/qln/ConsoleButtons.h"
#include "libquillon/qln/ControlDeck.h"
#include "libquillon/qln/Controller.h"

#include <atomic>
#include <cstring>
#include <set>
#include <string>
#include <thread>

namespace console_deck_test {

namespace {

using namespace Corran;

// 0x2D is 45 and 0x11 is 17, the numbers that end the ids P0-B32768-KB45 and P0-S0-D2-KB17 used
// below. These two keys therefore hit the default mappings of button A and of left stick up.
constexpr int32_t kKeyX = 0x2D;
constexpr int32_t kKeyW = 0x11;

// The ids of a saved list; each must be followed by a comma.
std::set<std::string> IdsOfList(const std::string& list) {
    // The set drops order and repeats, so callers compare only which ids are present. "a,b," gives
    // { a, b }, while "a,b" fails the expectation at b and the loop ends with { a }.
    std::set<std::string> ids;
    size_t start = 0;
    while (start < list.size()) {
        const size_t comma = list.find(',', start);
        EXPECT_NE(comma, std::string::npos) << list;
        if (comma == std::string::npos) {
            break;
        }
        ids.insert(list.substr(start, comma - start));
        start = comma + 1;
    }
    return ids;
}

// Each test gets a fresh console deck, installed in the fixture's context but not yet initialised.
// Tests call Init themselves, because most of them first prepare the presence byte, the settings
// or a gamepad that Init should meet.
class ConsoleDeckTest : public qztest::ControllerTest {
  protected:
    ConsoleDeckTest() : qztest::ControllerTest(std::make_shared<QLN::ControlDeck>()) {}

    // The unchecked cast holds because the constructor above hands the base fixture a
    // QLN::ControlDeck. It must change together with that constructor.
    std::shared_ptr<QLN::ControlDeck> ConsoleDeck() { return std::static_pointer_cast<QLN::ControlDeck>(Deck()); }

    // One controller read as the console-OS layer makes it: the records are cleared first.
    void Read() {
        // A blocked deck leaves the records as they are, so without this clearing a sample from an
        // earlier read would still stand there and pass for a new one.
        std::memset(mPads, 0, sizeof(mPads));
        ConsoleDeck()->WriteToPad(mPads);
    }

    bool AllZero() {
        // Comparing raw bytes also covers the record fields that no test names.
        const auto* bytes = reinterpret_cast<const uint8_t*>(mPads);
        for (size_t i = 0; i < sizeof(mPads); i++) {
            if (bytes[i] != 0) {
                return false;
            }
        }
        return true;
    }

    // Every mapping id of the controller's buttons and sticks.
    std::set<std::string> MappingIds(const std::shared_ptr<Controller>& controller) {
        // Ids that occur twice collapse here, so the size equals the number of mappings only while
        // all ids differ. Gyro and LED mappings are not collected.
        std::set<std::string> ids;
        for (const auto& [bitmask, button] : controller->GetAllButtons()) {
            for (const auto& [id, mapping] : button->GetAllButtonMappings()) {
                ids.insert(id);
            }
        }
        for (const auto& stick : { controller->GetLeftStick(), controller->GetRightStick() }) {
            for (const Direction direction : { LEFT, RIGHT, UP, DOWN }) {
                for (const auto& [id, mapping] : stick->GetAllAxisDirectionMappingsByDirection(direction)) {
                    ids.insert(id);
                }
            }
        }
        // A rumble id is just the port, such as "P0". The prefix marks its kind in the set and in
        // failure output.
        for (const auto& [id, mapping] : controller->GetRumble()->GetAllRumbleMappings()) {
            ids.insert("rumble " + id);
        }
        return ids;
    }

    // One record per port, indexed from zero; only the thread that runs the test body touches
    // them.
    PadRawInput mPads[4] = {};
    // The presence byte that Init updates; bit 0 stands for port one.
    uint8_t mPresence = 0;
};

TEST_F(ConsoleDeckTest, HasFourPortsEachWithAConsoleControllerOfTheFourteenButtons) {
    for (uint8_t port = 0; port < 4; port++) {
        const auto controller = Deck()->GetControllerByPort(port);
        ASSERT_NE(std::dynamic_pointer_cast<QLN::Controller>(controller), nullptr) << int(port);
        EXPECT_EQ(controller->GetPortIndex(), port);
        EXPECT_EQ(controller->GetAllButtons().size(), 14u);
        EXPECT_NE(controller->GetButton(QLN::CRight), nullptr);
        // 0x0040 is not one of the fourteen bitmasks, so the lookup gives null instead of adding a
        // button. The next test turns the same value into a button.
        EXPECT_EQ(controller->GetButton(0x0040), nullptr);
    }
    // 4 is the first port past the end and 255 the largest value of a uint8_t; both give null and
    // not a wrapped port.
    EXPECT_EQ(Deck()->GetControllerByPort(4), nullptr);
    EXPECT_EQ(Deck()->GetControllerByPort(255), nullptr);
}

TEST_F(ConsoleDeckTest, AdditionalBitmasksJoinEveryController) {
    // This deck stands beside the one in the context. The extra bitmask adds to the fourteen
    // buttons, hence 15, and the last port is looked at to show that the list goes beyond port
    // one.
    QLN::ControlDeck deck({ 0x0040 });
    EXPECT_EQ(deck.GetControllerByPort(3)->GetAllButtons().size(), 15u);
    EXPECT_NE(deck.GetControllerByPort(3)->GetButton(0x0040), nullptr);
}

TEST_F(ConsoleDeckTest, TheDefaultKeyboardMappingPressesTheConsoleButtonInPortOnesRecord) {
    // Init is what gives port one its defaults; before it the key would have no mapping to press.
    ConsoleDeck()->Init(&mPresence);
    EXPECT_TRUE(Deck()->ProcessKeyboardEvent(KEY_DOWN, kKeyX));
    Read();
    EXPECT_EQ(mPads[0].buttons, QLN::A);
    // After an unblocked read the deck reports the very array that it was given.
    EXPECT_EQ(ConsoleDeck()->GetPads(), mPads);

    // X is released first, since a held key stays pressed from read to read and A would still be
    // set below.
    Deck()->ProcessKeyboardEvent(KEY_UP, kKeyX);
    Deck()->ProcessKeyboardEvent(KEY_DOWN, kKeyW);
    Read();
    EXPECT_EQ(mPads[0].buttons, 0);
    // A key has no partial travel, so a held W reads as the full push of 85, positive for up.
    EXPECT_EQ(mPads[0].stick_y, 85);
    EXPECT_EQ(mPads[0].stick_x, 0);
    // The other ports have no mappings.
    for (int port = 1; port < 4; port++) {
        EXPECT_EQ(mPads[port].buttons, 0);
        EXPECT_EQ(mPads[port].stick_y, 0);
    }
}

TEST_F(ConsoleDeckTest, APortsRecordStartsTwentyBytesOnPerPort) {
    ConsoleDeck()->Init(&mPresence);
    // Port 3 gets its keyboard defaults too, so that its sample is visible.
    Deck()->GetControllerByPort(3)->AddDefaultMappings(PhysicalDeviceType::Keyboard);
    Deck()->ProcessKeyboardEvent(KEY_DOWN, kKeyX);
    Read();
    const auto* bytes = reinterpret_cast<const uint8_t*>(mPads);
    // Port 3 starts at byte 3 * 20 = 60. Buttons are the first two bytes, low byte first: 0x00 and
    // 0x80 join to 0x8000, which is A. Ports 1 and 2 start at 20 and 40 and stay zero.
    EXPECT_EQ(bytes[60] | (bytes[61] << 8), QLN::A);
    EXPECT_EQ(bytes[0] | (bytes[1] << 8), QLN::A);
    EXPECT_EQ(bytes[20] | bytes[21] | bytes[40] | bytes[41], 0);
}

TEST_F(ConsoleDeckTest, ABlockLeavesEveryPadByteZeroUntilItIsLifted) {
    ConsoleDeck()->Init(&mPresence);
    Deck()->ProcessKeyboardEvent(KEY_DOWN, kKeyX);
    Deck()->ProcessKeyboardEvent(KEY_DOWN, kKeyW);
    // The number identifies the block, and the unblock below must pass the same one. Both keys go
    // down before the block, so that it has something to hide.
    Deck()->BlockGameInput(14122);
    Read();
    EXPECT_TRUE(AllZero());
    // A read under a block also takes back the array address, so GetPads gives null and not the
    // records of an earlier read.
    EXPECT_EQ(ConsoleDeck()->GetPads(), nullptr);

    // No key event follows, yet A and the push are back: the block hides the sample but does not
    // release held keys.
    Deck()->UnblockGameInput(14122);
    Read();
    EXPECT_EQ(mPads[0].buttons, QLN::A);
    EXPECT_EQ(mPads[0].stick_y, 85);
}

TEST_F(ConsoleDeckTest, ABlockLeavesTheRecordsAsHandedOver) {
    Deck()->BlockGameInput(1);
    // Zeroes could not tell an untouched record from a cleared one, so the records hold a pattern.
    // WriteToPad is called directly because Read would wipe that pattern first.
    std::memset(mPads, 0x5A, sizeof(mPads));
    ConsoleDeck()->WriteToPad(mPads);
    const auto* bytes = reinterpret_cast<const uint8_t*>(mPads);
    for (size_t i = 0; i < sizeof(mPads); i++) {
        ASSERT_EQ(bytes[i], 0x5A) << i;
    }
}

TEST_F(ConsoleDeckTest, ABlockHidesAHeldGamepadButton) {
    qztest::VirtualGamepad gamepad;
    // The deck works from a list of connected gamepads, which has to be rebuilt after the virtual
    // one is plugged in.
    RefreshGamepads();
    ConsoleDeck()->Init(&mPresence);
    // The button goes down before the block and stays down, so the read after the unblock finds it
    // without a new press.
    gamepad.SetButton(SDL_CONTROLLER_BUTTON_START, true);
    Deck()->BlockGameInput(95237930);
    Read();
    EXPECT_TRUE(AllZero());
    Deck()->UnblockGameInput(95237930);
    Read();
    EXPECT_EQ(mPads[0].buttons, QLN::Start);
}

TEST_F(ConsoleDeckTest, InitOnAFreshConfigurationGivesPortOneItsDefaultsAndNoOtherPort) {
    // Starting from 0x80 shows that Init only adds its bit: 0x80 | 0x01 = 0x81. An assignment
    // would give 1.
    mPresence = 0x80;
    ConsoleDeck()->Init(&mPresence);
    EXPECT_EQ(mPresence, 0x81);

    const auto first = Deck()->GetControllerByPort(0);
    EXPECT_TRUE(first->HasConfig());
    EXPECT_EQ(CVars()->GetInteger("gSettings.Controllers.Port1.HasConfig", 0), 1);
    // Fourteen keys, eight SDL buttons and six SDL axis halves for the buttons; WASD and
    // eight SDL axis halves for the sticks; one rumble mapping.
    size_t buttonMappings = 0;
    for (const auto& [bitmask, button] : first->GetAllButtons()) {
        buttonMappings += button->GetAllButtonMappings().size();
    }
    EXPECT_EQ(buttonMappings, 28u);
    EXPECT_EQ(MappingIds(first).size(), 28u + 4u + 8u + 1u);
    // A button id joins port, bitmask and source: 32768 is A, KB45 the key, SDLB0 an SDL button. A
    // stick id has the stick (S0 left, S1 right) and the direction (D0 left, D2 up) instead of the
    // bitmask, and an axis source ends with the half it uses.
    EXPECT_NE(first->GetButton(QLN::A)->GetButtonMappingById("P0-B32768-KB45"), nullptr);
    EXPECT_NE(first->GetButton(QLN::A)->GetButtonMappingById("P0-B32768-SDLB0"), nullptr);
    EXPECT_NE(first->GetButton(QLN::R)->GetButtonMappingById("P0-B16-SDLA5-ADP"), nullptr);
    EXPECT_NE(first->GetLeftStick()->GetAxisDirectionMappingById(UP, "P0-S0-D2-KB17"), nullptr);
    EXPECT_NE(first->GetRightStick()->GetAxisDirectionMappingById(LEFT, "P0-S1-D0-SDLA2-ADN"), nullptr);

    for (uint8_t port = 1; port < 4; port++) {
        const auto controller = Deck()->GetControllerByPort(port);
        // The other ports are not marked as configured either, so a later Init will not try to
        // reload them.
        EXPECT_FALSE(controller->HasConfig()) << int(port);
        EXPECT_TRUE(MappingIds(controller).empty()) << int(port);
    }
}

TEST_F(ConsoleDeckTest, DefaultsAreWrittenInTheirRecordFormOnFirstStartAndReadBackOnTheNext) {
    ConsoleDeck()->Init(&mPresence);
    // Kept for comparison with the deck that is built from the file at the end.
    const auto before = MappingIds(Deck()->GetControllerByPort(0));

    // The file itself holds the records and the id lists.
    mContext.Config()->Reload();
    const auto cfg = mContext.Config();
    EXPECT_EQ(cfg->GetString("CVars.gSettings.Controllers.ButtonMappings.P0-B32768-KB45.ButtonMappingClass"),
              "KeyboardKeyToButtonMapping");
    EXPECT_EQ(cfg->GetInt("CVars.gSettings.Controllers.ButtonMappings.P0-B32768-KB45.Bitmask"), 32768);
    EXPECT_EQ(cfg->GetInt("CVars.gSettings.Controllers.ButtonMappings.P0-B32768-KB45.KeyboardScancode"), 45);
    // The lists are compared as sets, because the order of the ids within them is not part of the
    // rule. Lists with a single id, further down, are compared as plain text with their comma.
    EXPECT_EQ(IdsOfList(cfg->GetString("CVars.gSettings.Controllers.Port1.Buttons.32768ButtonMappingIds")),
              (std::set<std::string> { "P0-B32768-KB45", "P0-B32768-SDLB0" }));
    EXPECT_EQ(IdsOfList(cfg->GetString("CVars.gSettings.Controllers.Port1.Buttons.16ButtonMappingIds")),
              (std::set<std::string> { "P0-B16-KB19", "P0-B16-SDLA5-ADP" }));
    EXPECT_EQ(IdsOfList(cfg->GetString("CVars.gSettings.Controllers.Port1.LeftStick.UpAxisDirectionMappingIds")),
              (std::set<std::string> { "P0-S0-D2-KB17", "P0-S0-D2-SDLA1-ADN" }));
    EXPECT_EQ(cfg->GetString("CVars.gSettings.Controllers.Port1.RightStick.UpAxisDirectionMappingIds"),
              "P0-S1-D2-SDLA3-ADN,");
    EXPECT_EQ(cfg->GetString("CVars.gSettings.Controllers.AxisDirectionMappings.P0-S0-D2-KB17."
                             "AxisDirectionMappingClass"),
              "KeyboardKeyToAxisDirectionMapping");
    EXPECT_EQ(cfg->GetString("CVars.gSettings.Controllers.Port1.RumbleMappingIds"), "P0,");
    EXPECT_EQ(cfg->GetString("CVars.gSettings.Controllers.RumbleMappings.P0.RumbleMappingClass"),
              "SDLRumbleMapping");
    EXPECT_EQ(cfg->GetInt("CVars.gSettings.Controllers.Port1.HasConfig"), 1);
    // -1 comes back only when the key is absent. The new deck below still reports a deadzone of
    // 20, so that value comes from the code and not from the file.
    EXPECT_EQ(cfg->GetInt("CVars.gSettings.Controllers.Port1.LeftStick.DeadzonePercentage", -1), -1)
        << "defaults do not write the stick settings";

    // The next start: the store is read back from the file into a new deck.
    CVars()->Load();
    // A second deck with its own controllers shares only the settings with the first. HasConfig is
    // 1 by now, so its Init takes the reload path instead of handing out defaults.
    QLN::ControlDeck next;
    uint8_t presence = 0;
    next.Init(&presence);
    EXPECT_EQ(MappingIds(next.GetControllerByPort(0)), before);
    EXPECT_EQ(next.GetControllerByPort(0)->GetLeftStick()->GetDeadzonePercentage(), 20);
    EXPECT_TRUE(MappingIds(next.GetControllerByPort(1)).empty());
}

TEST_F(ConsoleDeckTest, InitReloadsConfiguredPortsAndLeavesAConfiguredPortOneWithoutDefaults) {
    // HasConfig alone decides between reloading and defaults. Port1 is marked but has no id lists,
    // so its reload yields nothing.
    CVars()->SetInteger("gSettings.Controllers.Port1.HasConfig", 1);
    CVars()->SetInteger("gSettings.Controllers.Port3.HasConfig", 1);
    // Setting names count ports from one, while ids and port indices count from zero: Port3 is
    // index 2 and its ids begin with P2. 16384 is the bitmask of B, and 48 the scancode in both
    // the id and the record.
    CVars()->SetString("gSettings.Controllers.Port3.Buttons.16384ButtonMappingIds", "P2-B16384-KB48,");
    CVars()->SetString("gSettings.Controllers.ButtonMappings.P2-B16384-KB48.ButtonMappingClass",
                       "KeyboardKeyToButtonMapping");
    CVars()->SetInteger("gSettings.Controllers.ButtonMappings.P2-B16384-KB48.Bitmask", 16384);
    CVars()->SetInteger("gSettings.Controllers.ButtonMappings.P2-B16384-KB48.KeyboardScancode", 48);

    ConsoleDeck()->Init(&mPresence);
    EXPECT_TRUE(MappingIds(Deck()->GetControllerByPort(0)).empty()) << "a cleared port one stays cleared";
    EXPECT_EQ(MappingIds(Deck()->GetControllerByPort(2)), std::set<std::string> { "P2-B16384-KB48" });

    Deck()->ProcessKeyboardEvent(KEY_DOWN, 48);
    Read();
    EXPECT_EQ(mPads[2].buttons, QLN::B);
    EXPECT_EQ(mPads[0].buttons, 0);
}

TEST_F(ConsoleDeckTest, InitAgainAfterTheSettingsWereRemovedGivesTheDefaultsAgain) {
    ConsoleDeck()->Init(&mPresence);
    const auto controller = Deck()->GetControllerByPort(0);
    // Clearing removes the mappings but leaves the port marked as configured, which is why the
    // next Init does not bring the defaults back.
    controller->ClearAllMappings();
    EXPECT_TRUE(MappingIds(controller).empty());
    ConsoleDeck()->Init(&mPresence);
    EXPECT_TRUE(MappingIds(controller).empty()) << "still configured: the cleared port reloads empty";

    // Removing the whole block takes HasConfig with it, so Init sees a first start again. The same
    // controller object is refilled with 28 + 4 + 8 + 1 = 41 ids.
    CVars()->ClearBlock("gSettings.Controllers");
    ConsoleDeck()->Init(&mPresence);
    EXPECT_EQ(MappingIds(controller).size(), 41u);
}

TEST_F(ConsoleDeckTest, AKeyEventReachesTheControllersOfAllFourPorts) {
    for (uint8_t port = 0; port < 4; port++) {
        Deck()->GetControllerByPort(port)->AddDefaultMappings(PhysicalDeviceType::Keyboard);
    }
    // True means that at least one mapping took the key. The loop below shows that the deck does
    // not stop at the first port that does.
    EXPECT_TRUE(Deck()->ProcessKeyboardEvent(KEY_DOWN, kKeyX));
    Read();
    for (int port = 0; port < 4; port++) {
        EXPECT_EQ(mPads[port].buttons, QLN::A) << port;
    }
    EXPECT_FALSE(Deck()->ProcessKeyboardEvent(KEY_DOWN, 0x3B)) << "F1 is nobody's";
}

TEST_F(ConsoleDeckTest, AMouseButtonEventReachesTheMappingsOfEveryPort) {
    qztest::GuiLayout gui;
    // The mouse rests at (100, 250), inside the "Main Game" window, so the GUI counts that window
    // as hovered when the mouse events arrive.
    gui.Frames(qztest::GuiLayout::kGameX, qztest::GuiLayout::kWindowY);
    // Two ports that are not neighbours get the mapping, so a deck that stopped at the first match
    // would leave port 3 empty.
    for (const uint8_t port : { 1, 3 }) {
        Deck()->GetControllerByPort(port)->GetButton(QLN::Z)->AddButtonMapping(
            std::make_shared<MouseButtonToButtonMapping>(port, QLN::Z, MOUSE_BTN_RIGHT));
    }
    EXPECT_FALSE(Deck()->ProcessMouseButtonEvent(true, MOUSE_BTN_LEFT));
    EXPECT_TRUE(Deck()->ProcessMouseButtonEvent(true, MOUSE_BTN_RIGHT));
    Read();
    EXPECT_EQ(mPads[1].buttons, QLN::Z);
    EXPECT_EQ(mPads[3].buttons, QLN::Z);
    EXPECT_EQ(mPads[0].buttons, 0);
    // The release has to reach the mappings too, otherwise Z would stay pressed in every later
    // read.
    EXPECT_TRUE(Deck()->ProcessMouseButtonEvent(false, MOUSE_BTN_RIGHT));
    Read();
    EXPECT_EQ(mPads[1].buttons, 0);
}

TEST_F(ConsoleDeckTest, TheWheelIsUpdatedOnEveryReadAlsoWhileBlocked) {
    Deck()->BlockGameInput(3);
    // The test window resets its wheel when it is read, so a zero afterwards proves that the deck
    // fetched the motion. A blocked read that skipped this would leave 1.0 for a later one.
    mWindow->wheel = { 0.0f, 1.0f };
    Read();
    EXPECT_EQ(mWindow->wheel.y, 0.0f) << "the deck took the wheel motion";
}

// The console-OS layer's controller probe runs the deck's Init on the game thread
// while the main thread fills the pads and routes key events.
TEST_F(ConsoleDeckTest, InitOnTheGameThreadWhileTheMainThreadFillsThePads) {
    // A first Init before the thread starts gives the loop below mappings to work on from its
    // first pass.
    ConsoleDeck()->Init(&mPresence);
    std::atomic<bool> done = false;
    // The game thread has its own presence byte, so the two threads do not share mPresence.
    uint8_t gamePresence = 0;
    std::thread game([&] {
        for (int i = 0; i < 8; i++) {
            // Every other round starts from no configuration: the defaults come again.
            if (i % 2 == 1) {
                CVars()->ClearBlock("gSettings.Controllers");
            }
            ConsoleDeck()->Init(&gamePresence);
        }
        done = true;
    });
    // Nothing is checked inside the loop, since a read may fall between the clearing and the new
    // defaults. The records are judged after the join.
    while (!done) {
        Deck()->ProcessKeyboardEvent(KEY_DOWN, kKeyX);
        Read();
        Deck()->ProcessKeyboardEvent(KEY_UP, kKeyX);
    }
    // The thread uses locals of this test by reference and must be joined before they go;
    // destroying a joinable std::thread ends the program.
    game.join();
    EXPECT_EQ(gamePresence, 1);
    const auto first = Deck()->GetControllerByPort(0);
    EXPECT_EQ(MappingIds(first).size(), 28u + 4u + 8u + 1u);
    Deck()->ProcessKeyboardEvent(KEY_DOWN, kKeyX);
    Read();
    EXPECT_EQ(mPads[0].buttons, QLN::A);
}

// The mapping editor changes single parts (a button, a stick, the gyro) on one thread
// while another fills the pads and routes key events.
TEST_F(ConsoleDeckTest, PartEditsWhileThePadsAreFilled) {
    ConsoleDeck()->Init(&mPresence);
    const auto first = Deck()->GetControllerByPort(0);
    const auto button = first->GetButton(QLN::B);
    const auto stick = first->GetLeftStick();
    std::atomic<bool> done = false;
    std::thread editor([&] {
        for (int i = 0; i < 40; i++) {
            // The scancodes run from 0x60 to 0x67. Every eighth round, from i = 0 on, uses 0x60,
            // the key that the other thread presses, so the edited mappings are also hit by
            // events.
            const int32_t scancode = 0x60 + i % 8;
            auto press = std::make_shared<KeyboardKeyToButtonMapping>(0, QLN::B, scancode);
            // The id is kept because removal goes by id, not by the mapping object.
            const std::string pressId = press->GetButtonMappingId();
            button->AddButtonMapping(press);
            auto push = std::make_shared<KeyboardKeyToAxisDirectionMapping>(0, LEFT_STICK, RIGHT, scancode);
            const std::string pushId = push->GetAxisDirectionMappingId();
            stick->AddAxisDirectionMapping(RIGHT, push);
            stick->SetDeadzone(static_cast<uint8_t>(10 + i % 20));
            // Each round removes what it added, so the port ends with the same 41 ids it began
            // with.
            button->ClearButtonMapping(pressId);
            stick->ClearAxisDirectionMapping(RIGHT, pushId);
            // No gyro id is stored, so this reload finds nothing; it is here to run against the
            // reads.
            first->GetGyro()->ReloadGyroMappingFromConfig();
        }
        stick->SetDeadzone(20);
        done = true;
    });
    while (!done) {
        Deck()->ProcessKeyboardEvent(KEY_DOWN, 0x60);
        Read();
        // This releases every key whatever its scancode, so no press is carried into the next
        // pass.
        Deck()->ProcessKeyboardEvent(ALL_KEYS_UP, 0);
    }
    editor.join();
    EXPECT_EQ(MappingIds(first).size(), 28u + 4u + 8u + 1u);
    EXPECT_EQ(first->GetGyro()->GetGyroMapping(), nullptr);
    // The mappings for 0x60 are gone by now. A press that still moved the stick or set B would
    // come from a mapping left behind by an edit.
    Deck()->ProcessKeyboardEvent(KEY_DOWN, 0x60);
    Read();
    EXPECT_EQ(mPads[0].buttons, 0);
    EXPECT_EQ(mPads[0].stick_x, 0);
}

} // namespace

}  // namespace console_deck_test
