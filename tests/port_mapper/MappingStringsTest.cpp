// Binding tokens and SDL mapping lines, both ways.
#include "MapperFixture.h"

#include "Controller/Mapper/MappingStrings.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace mapping_strings_test {

namespace {

using Mapper::Binding;
using Mapper::BindingKind;
using Mapper::BindingTable;

// Bindings store travel as from and to, so direction is the order of the two numbers. A whole axis
// runs from kMin to kMax, an inverted one from kMax to kMin, and a half starts at 0 and ends at
// one of them.
constexpr int32_t kMin = Mapper::kAxisMin;
constexpr int32_t kMax = Mapper::kAxisMax;

// The meaning of from depends on the kind: an axis keeps the start of its travel there, a hat its
// direction mask, so "h1.12" becomes index 1 with from 12. A button uses the index alone.
Binding Make(BindingKind kind, int32_t index, int32_t from = 0, int32_t to = 0, bool complete = true) {
    return Binding { kind, index, from, to, complete };
}

struct SourceCase {
    const char* token;
    bool parsed;
    Binding expected;
};

TEST(BindingSourceTest, ReadsEveryTokenShapeAndRefusesTheRest) {
    // Each field holds a value that the cases do not produce by parsing, so a comparison shows
    // whether the parser wrote to the binding or left it alone.
    const Binding untouched = Make(BindingKind::BUTTON, 99, 1, 2, false);
    // Refused tokens end in one of three states: unchanged, kind NONE with complete set, or a
    // default Binding. A caller that reuses a binding after a false result gets whichever applies.
    const SourceCase cases[] = {
        { "b3", true, Make(BindingKind::BUTTON, 3) },
        { "b12", true, Make(BindingKind::BUTTON, 12) },
        { "a0", true, Make(BindingKind::AXIS, 0, kMin, kMax) },
        { "a4~", true, Make(BindingKind::AXIS, 4, kMax, kMin) },
        { "-a1", true, Make(BindingKind::AXIS, 1, 0, kMin) },
        { "+a1", true, Make(BindingKind::AXIS, 1, 0, kMax) },
        { "h0.1", true, Make(BindingKind::HAT, 0, 1) },
        { "h1.12", true, Make(BindingKind::HAT, 1, 12) },
        // Digits read as far as they go; none gives 0.
        { "bx", true, Make(BindingKind::BUTTON, 0) },
        { "b99999999999999", true, Make(BindingKind::BUTTON, INT32_MAX) },
        // Too short: the binding keeps what it had.
        { "b", false, untouched },
        { "", false, untouched },
        { "+~", false, untouched },
        // A hat needs two numbers; the binding is left unbound but complete.
        { "h0", false, Make(BindingKind::NONE, 0) },
        { "h0.", false, Make(BindingKind::NONE, 0) },
        { "hx.1", false, Make(BindingKind::NONE, 0) },
        // Another letter clears the binding entirely.
        { "x5", false, Binding {} },
    };
    for (const SourceCase& c : cases) {
        // Starts afresh for each token; otherwise the unchanged cases would compare against what
        // the previous token left.
        Binding binding = untouched;
        EXPECT_EQ(Mapper::ParseBindingSource(c.token, binding), c.parsed) << c.token;
        EXPECT_EQ(binding, c.expected) << c.token;
    }
}

TEST(BindingSourceTest, FormatsAndDescribesEachKind) {
    struct Case {
        Binding binding;
        const char* source;
        const char* description;
    };
    // A hat number is a mask of SDL directions: 1 up, 2 right, 4 down, 8 left. So 9 is 1 + 8,
    // Up-Left, and 12 is 4 + 8, Down-Left. 5 would be up and down together, which has no label,
    // yet its source text is still written in full.
    const Case cases[] = {
        { Make(BindingKind::BUTTON, 3), "b3", "Button 3" },
        { Make(BindingKind::AXIS, 4, kMin, kMax), "a4", "Axis 4" },
        { Make(BindingKind::AXIS, 4, kMax, kMin), "a4~", "Axis 4 inv" },
        { Make(BindingKind::AXIS, 0, 0, kMax), "+a0", "Axis 0 +" },
        { Make(BindingKind::AXIS, 0, 0, kMin), "-a0", "Axis 0 -" },
        { Make(BindingKind::HAT, 0, 1), "h0.1", "Hat 0 Up" },
        { Make(BindingKind::HAT, 0, 9), "h0.9", "Hat 0 Up-Left" },
        { Make(BindingKind::HAT, 1, 12), "h1.12", "Hat 1 Down-Left" },
        { Make(BindingKind::HAT, 0, 5), "h0.5", "Hat 0 ?" },
        { Binding {}, "", "" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mapper::FormatBindingSource(c.binding), c.source);
        EXPECT_EQ(Mapper::DescribeBinding(c.binding), c.description);
    }
}

TEST(BindingSourceTest, TargetsNameTheirSlots) {
    // Slots 0 to 20 follow SDL's button order. From 21 each stick axis takes two slots, negative
    // half first: leftx 21 and 22, lefty 23 and 24, rightx 25 and 26, righty 27 and 28. The
    // triggers take one each, 29 and 30. A stick name without a sign gives its negative slot, a
    // sign on a trigger makes no difference, and a sign on a button is refused.
    const std::pair<const char*, int32_t> cases[] = {
        { "a", 0 },
        { "start", 6 },
        { "dpright", 14 },
        { "touchpad", 20 },
        { "leftx", 21 },
        { "-leftx", 21 },
        { "+leftx", 22 },
        { "-lefty", 23 },
        { "+righty", 28 },
        { "rightx", 25 },
        { "lefttrigger", 29 },
        { "-lefttrigger", 29 },
        { "+righttrigger", 30 },
        { "+start", -1 },
        { "-a", -1 },
        { "nothing", -1 },
        { "", -1 },
    };
    for (const auto& [target, slot] : cases) {
        EXPECT_EQ(Mapper::ControlSlotFromTarget(target), slot) << target;
    }
    EXPECT_STREQ(Mapper::ControlSlotLabel(22), "Left Stick Right");
    // 30 is the last slot, so 31 and -1 are the nearest values outside the range on either side.
    EXPECT_STREQ(Mapper::ControlSlotLabel(31), "?");
    EXPECT_STREQ(Mapper::ControlSlotLabel(-1), "?");
}

TEST(MappingParseTest, SplitsWholeStickAxesIntoHalves) {
    BindingTable table;
    // The result counts accepted fields, not filled slots: leftx:a0 counts once though it fills 21
    // and 22. The platform field is not counted.
    EXPECT_EQ(Mapper::ParseMappingBindings("GUID,Pad,platform:Linux,leftx:a0,", table), 1);
    EXPECT_EQ(table[21], Make(BindingKind::AXIS, 0, 0, kMin));
    EXPECT_EQ(table[22], Make(BindingKind::AXIS, 0, 0, kMax));

    // Inversion swaps the ends before the split, so the left half now follows the positive travel
    // of axis 0 and the right half the negative.
    EXPECT_EQ(Mapper::ParseMappingBindings("GUID,Pad,leftx:a0~,", table), 1);
    EXPECT_EQ(table[21], Make(BindingKind::AXIS, 0, 0, kMax));
    EXPECT_EQ(table[22], Make(BindingKind::AXIS, 0, 0, kMin));
}

TEST(MappingParseTest, TakesEachTargetShapeAndSkipsTheRest) {
    BindingTable table;
    const int32_t count = Mapper::ParseMappingBindings(
        "GUID,Pad,platform:Linux,crc:1a2b,+leftx:b3,+start:b4,lefttrigger:+a4,-righttrigger:a5,dpup:h0.1,"
        "bogus:b1,a:q2,b:b1",
        table);
    // The five are +leftx, lefttrigger, -righttrigger, dpup and b. Not counted are platform and
    // crc, +start because a button takes no sign, bogus as an unknown target, and a:q2 for its
    // unreadable source.
    EXPECT_EQ(count, 5);
    EXPECT_EQ(table[22], Make(BindingKind::BUTTON, 3));
    EXPECT_EQ(table[6], Binding {});
    // The sign in the source picks half of the axis, and a trigger keeps that half as given.
    EXPECT_EQ(table[29], Make(BindingKind::AXIS, 4, 0, kMax));
    // The sign on the target is dropped and the axis stays whole, because a trigger has a single
    // slot and nothing to split into.
    EXPECT_EQ(table[30], Make(BindingKind::AXIS, 5, kMin, kMax));
    EXPECT_EQ(table[11], Make(BindingKind::HAT, 0, 1));
    EXPECT_EQ(Mapper::DescribeBinding(table[11]), "Hat 0 Up");
    // The last field needs no trailing comma.
    EXPECT_EQ(table[1], Make(BindingKind::BUTTON, 1));
    // The target a is known but q2 is no source, so the slot stays unbound.
    EXPECT_EQ(table[0], Binding {});

    // The table is cleared first.
    EXPECT_EQ(Mapper::ParseMappingBindings("", table), 0);
    // Five slots were bound by the call above, so equality here shows that even an empty line
    // wipes the table.
    EXPECT_EQ(table, BindingTable {});
}

TEST(MappingKeyTest, NormalisesTheCrcDigitsOfFullGuids) {
    const std::string guid = "03001a2b5e0400008e02000010010000";
    // Digits 5 to 8, here 1a2b, become zeros and the other 28 stay as they are.
    EXPECT_EQ(Mapper::NormalizeGuid(guid), "030000005e0400008e02000010010000");
    // One digit short of 32 is not a full GUID, and the text comes back unchanged.
    EXPECT_EQ(Mapper::NormalizeGuid(guid.substr(0, 31)), guid.substr(0, 31));
    EXPECT_EQ(Mapper::NormalizeGuid("03001a2b5e0400008e02000010010000"),
              Mapper::NormalizeGuid("03009f9f5e0400008e02000010010000"));

    // A key is the normalised GUID plus the line's crc field, if it has one. The CRC is taken from
    // that field and not from the GUID digits: the fourth row has 1a2b in its GUID yet no crc in
    // its key. Text with no comma, or with nothing before the first one, gives an empty key.
    const std::pair<std::string, std::string> keys[] = {
        { "", "" },
        { "no comma", "" },
        { ",Pad,a:b0,", "" },
        { guid + ",Pad,a:b0,", "030000005e0400008e02000010010000" },
        { guid + ",Pad,platform:Linux,crc:1a2b,a:b0,", "030000005e0400008e02000010010000,crc:1a2b" },
        { guid + ",Pad,crc:1a2b", "030000005e0400008e02000010010000,crc:1a2b" },
    };
    for (const auto& [line, key] : keys) {
        EXPECT_EQ(Mapper::MakeMappingKey(line), key) << line;
    }
}

class MappingBuildTest : public qztest::MapperTest {};

TEST_F(MappingBuildTest, RebuildsWhatItParsed) {
    qztest::VirtualJoystick pad;
    BindingTable table;
    // The fields stand in slot order, the order in which they are written back, since the check
    // compares text. The first body has whole axes that are split and must be merged again; in the
    // second, the two halves of leftx come from different sources and must stay apart.
    const char* const fields[] = {
        "a:b0,b:b1,dpup:h0.1,leftx:a0,righty:a3~,lefttrigger:a4,righttrigger:+a5,",
        "x:b2,-leftx:-a0,+leftx:b5,-righty:b6,",
    };
    for (const char* body : fields) {
        Mapper::ParseMappingBindings(std::string("GUID,Pad,") + body, table);
        const std::string line = Mapper::BuildMappingString(pad.Get(), table, "Pad");
        // Only the end is compared, because the start of the line depends on the device and the
        // platform.
        EXPECT_TRUE(line.ends_with(body)) << line;
    }

    Mapper::ParseMappingBindings("GUID,Pad,platform:Linux,leftx:a0,", table);
    // The leading comma matters: without it "-leftx:a0," would match as well.
    EXPECT_TRUE(Mapper::BuildMappingString(pad.Get(), table, "Pad").ends_with(",leftx:a0,"));
    // An unmerged negative half stays a half.
    table[22] = Binding {};
    // Slot 21 still holds 0 to kMin, so with its partner gone the sign shows on both the target
    // and the source.
    EXPECT_TRUE(Mapper::BuildMappingString(pad.Get(), table, "Pad").ends_with(",-leftx:-a0,"));
}

TEST_F(MappingBuildTest, WritesTheDeviceGuidWithoutItsCrcAndTheCrcField) {
    qztest::VirtualJoystick pad;
    Uint16 crc = 0;
    // The CRC is read from the joystick's own GUID, so the expected text holds whether or not SDL
    // put one there.
    SDL_GetJoystickGUIDInfo(SDL_JoystickGetGUID(pad.Get()), nullptr, nullptr, nullptr, &crc);
    const std::string guid = pad.GuidText();

    const std::string line = Mapper::BuildMappingString(pad.Get(), BindingTable {}, "Pad");
    std::string expected = Mapper::NormalizeGuid(guid) + ",Pad,platform:" + SDL_GetPlatform() + ",";
    if (crc != 0) {
        // Four lower-case hex digits with leading zeros: 0x2b would be written as 002b.
        expected += fmt::format("crc:{:04x},", crc);
    }
    EXPECT_EQ(line, expected);
    // Without a joystick there is no GUID to write, and the result is an empty string.
    EXPECT_EQ(Mapper::BuildMappingString(nullptr, BindingTable {}, "Pad"), "");
}

TEST_F(MappingBuildTest, NamesWithoutCommasAndFallsBackToTheJoystickName) {
    qztest::VirtualJoystick pad;
    const auto nameField = [&](const std::string& name) {
        const std::string line = Mapper::BuildMappingString(pad.Get(), BindingTable {}, name);
        const size_t first = line.find(',');
        // The length leaves out both commas: in "G,Pad," they stand at 1 and 5, which gives 5 - 1
        // - 1 = 3 characters.
        return line.substr(first + 1, line.find(',', first + 1) - first - 1);
    };
    // A comma would end the name field early, so it becomes a space; with the space already there,
    // two remain.
    EXPECT_EQ(nameField("Pad, Pro"), "Pad  Pro");
    EXPECT_EQ(nameField("   "), "Mapper Test Pad");
    // Commas are replaced before the blank test: "," turns into a single space, which counts as no
    // name.
    EXPECT_EQ(nameField(","), "Mapper Test Pad");
    EXPECT_EQ(nameField(""), "Mapper Test Pad");
}

} // namespace

}  // namespace mapping_strings_test
