/*
 * Feeds hand-built camera sections to camera_setups_load and checks what the setup table and the
 * static camera make of them. Section appends tags and values to a byte buffer in call order; its
 * Load closes the data, runs the loader and records whether the stream was left at the following
 * section. The tests then read the table through the getters, or pass a setup number to
 * camera_static_use_setup and read the view back. The table outlives a single load, so tests that
 * load in a loop clear it after each case.
 */
#include "CameraFixture.h"

#include "core2/nc/camera.h"
#include "core2/world/cubegrid.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "support/LogCapture.h"
#include "support/WorldKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace qztest {
namespace camera_setups_test {

namespace {

// The camera section as a map's setup data carries it (after the section tag).
class Section {
  public:
    // Starts an entry: tag 1 with the index, then tag 2 with the kind. Fields added next belong to
    // this entry until EndFields writes the 0 that ends them. The index is signed so that a test
    // can write -1.
    Section& Entry(int16_t index, uint8_t kind) {
        mBytes.Tag(1).Short(index).Tag(2).Byte(kind);
        return *this;
    }
    // What a tag means depends on the entry's kind: tag 2 holds three angles for a static setup
    // but two speeds for a pivot.
    Section& Field(uint8_t tag, std::initializer_list<float> values) {
        mBytes.Tag(tag).Floats(values);
        return *this;
    }
    Section& Flags(int32_t flags) {
        mBytes.Tag(5).Word(static_cast<uint32_t>(flags));
        return *this;
    }
    // Adds one byte as it is, which lets a test break the layout at a chosen spot.
    Section& Raw(uint8_t byte) {
        mBytes.Byte(byte);
        return *this;
    }
    Section& EndFields() { return Raw(0); }
    // Loads the section with its end tag and what follows it (the next section tag).
    void Load(bool ended = true) {
        if (ended) {
            // Tag 0 ends the list of entries and tag 4 stands for the section after it. Without
            // them the data stops wherever the last call left it.
            mBytes.Tag(0).Tag(4);
        }
        SetupStream* stream = mBytes.Open();
        camera_setups_load(stream);
        // Exhaustion is asked first, so the tag is looked for only while bytes remain. A loader
        // that gave up and skipped the rest makes this false.
        mRest = !setupstream_exhausted(stream) && setupstream_expect_tag(stream, 4);
        setupstream_free(stream);
    }
    // Whether the loader stopped right before the next section.
    bool StoppedAtNextSection() const { return mRest; }

  private:
    SetupBytes mBytes;
    bool mRest = false;
};

using CameraSetupsTest = CameraTest;

const Vec3f kOrigin {};

TEST_F(CameraSetupsTest, FieldsOverwriteTheKindsDefaultsInAnyOrder) {
    // Entry 1 gives tag 2 before tag 1, and entry 2 gives 5, 6, 4, so the result must not depend
    // on field order. Index 69 is the highest the table takes. Entry 3 has no EndFields: the
    // section's end tag comes right after its kind.
    Section()
        .Entry(0, CAMERA_SETUP_PIVOT).Field(1, { 1, 2, 3 }).EndFields()
        .Entry(1, CAMERA_SETUP_STATIC).Field(2, { 10, 20, 30 }).Field(1, { 4, 5, 6 }).EndFields()
        .Entry(2, CAMERA_SETUP_DOLLY).Flags(5).Field(6, { 300, 900 }).Field(4, { 0, 50, 0 }).EndFields()
        .Entry(69, CAMERA_SETUP_ZOOM_PRESET).EndFields()
        .Entry(3, CAMERA_SETUP_EMPTY)
        .Load();

    const auto* pivot = static_cast<const CameraSetupPivot*>(camera_setup_get(0));
    // Stops the test here, before a null record would be dereferenced below.
    ASSERT_NE(pivot, nullptr);
    EXPECT_EQ(pivot->position, (Vec3f { 1, 2, 3 }));
    // Only field 1 was given, so the values from here to the flags are the defaults a pivot gets.
    EXPECT_FLOAT_EQ(pivot->horizontalSpeed, 0.7f);
    EXPECT_FLOAT_EQ(pivot->verticalSpeed, 2.33f);
    EXPECT_FLOAT_EQ(pivot->rotation, 4.0f);
    EXPECT_FLOAT_EQ(pivot->acceleration, 16.0f);
    EXPECT_EQ(pivot->flags, CAMERA_SETUP_FLAG_USES_HEIGHT);
    EXPECT_TRUE(camera_setup_pivot_uses_height(pivot));
    EXPECT_FALSE(camera_setup_pivot_collides(pivot));

    Vec3f rotation;
    camera_setup_static_rotation_get(static_cast<const CameraSetupStatic*>(camera_setup_get(1)), &rotation);
    EXPECT_EQ(rotation, (Vec3f { 10, 20, 30 }));

    const auto* dolly = static_cast<const CameraSetupDolly*>(camera_setup_get(2));
    EXPECT_FLOAT_EQ(dolly->horizontalSpeed, 2.84f);
    EXPECT_FLOAT_EQ(dolly->closeDistance, 300.0f);
    EXPECT_FLOAT_EQ(dolly->farDistance, 900.0f);
    // Flags 5 sets the bits of value 1 and 4, and both queries below answer yes to it.
    EXPECT_TRUE(camera_setup_dolly_collides(dolly));
    EXPECT_TRUE(camera_setup_is_flag2_b(dolly));
    Vec3f look;
    camera_setup_dolly_look_point(dolly, &look);
    EXPECT_EQ(look, (Vec3f { 0, 50, 0 }));

    EXPECT_EQ(static_cast<const CameraSetupZoomPreset*>(camera_setup_get(69))->preset, 1);
    EXPECT_EQ(camera_setup_kind(3), CAMERA_SETUP_EMPTY);
    // An empty setup that was read differs from one that was not: entry 3 has flag 1 although it
    // has no record, while entry 4, absent from the data, has flag 0.
    EXPECT_EQ(camera_setup_flag(3), 1);
    EXPECT_EQ(camera_setup_get(3), nullptr);
    EXPECT_EQ(camera_setup_flag(4), 0);
}

TEST_F(CameraSetupsTest, ANewMapReplacesAnEntrysRecordOfAnotherKind) {
    Section().Entry(5, CAMERA_SETUP_DOLLY).EndFields().Load();
    ASSERT_EQ(camera_setup_kind(5), CAMERA_SETUP_DOLLY);
    // camera_setups_clear is not called between the two loads, so the second load itself has to
    // turn entry 5 from a dolly into a pivot.
    camera_setups_reset_flags();
    Section().Entry(5, CAMERA_SETUP_PIVOT).Field(2, { 1.5f, 2.5f }).EndFields().Load();
    EXPECT_EQ(camera_setup_kind(5), CAMERA_SETUP_PIVOT);
    const auto* pivot = static_cast<const CameraSetupPivot*>(camera_setup_get(5));
    EXPECT_FLOAT_EQ(pivot->horizontalSpeed, 1.5f);
    // The rotation was not given, so 4 shows that the new record started from the pivot's defaults
    // and not from what the dolly left.
    EXPECT_FLOAT_EQ(pivot->rotation, 4.0f);
    camera_setups_clear();
    EXPECT_EQ(camera_setup_kind(5), CAMERA_SETUP_EMPTY);
    EXPECT_EQ(camera_setup_get(5), nullptr);
}

// When the structure is broken the loader logs the reason, skips the rest of the data and keeps
// the entries it had already read. Entry 0 is the good one in front of each bad case.
TEST_F(CameraSetupsTest, BadSectionsAreRefusedWithoutWritingOutsideTheTableOrLooping) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*build)(Section&);
        const char* message;
    };
    const Case cases[] = {
        { "index 70", [](Section& s) { s.Entry(70, CAMERA_SETUP_STATIC).EndFields(); }, "setup index 70" },
        { "negative index", [](Section& s) { s.Entry(-1, CAMERA_SETUP_STATIC).EndFields(); }, "setup index -1" },
        { "unknown entry tag", [](Section& s) { s.Raw(9); }, "does not start with its index tag" },
        { "field of another kind", [](Section& s) { s.Entry(1, CAMERA_SETUP_STATIC).Field(6, { 1, 2 }); },
          "unknown field tag" },
        { "no kind", [](Section& s) { s.Raw(1).Raw(2).Raw(0).Raw(7); }, "has no kind" },
    };
    // In the last row the raw bytes are the index tag, two index bytes, and 7 where tag 2 should
    // announce the kind. In the row before it, tag 6 is a dolly's pair of distances, which a
    // static setup does not have.
    for (const Case& c : cases) {
        // Each case has its own capture, so a message from an earlier row cannot satisfy the
        // check.
        LogCapture log;
        Section section;
        section.Entry(0, CAMERA_SETUP_STATIC).Field(1, { 7, 8, 9 }).EndFields();
        c.build(section);
        section.Load();
        EXPECT_TRUE(log.Contains(c.message)) << c.name;
        EXPECT_FALSE(section.StoppedAtNextSection()) << c.name << ": the rest of the data is skipped";
        EXPECT_EQ(camera_setup_kind(0), CAMERA_SETUP_STATIC) << c.name << ": entries before stay";
        camera_setups_clear();
    }
}

// Here the layout is intact and only a value is unusable. Unlike with a broken section, the loader
// drops that one setup, reads past its fields and goes on to entry 1.
TEST_F(CameraSetupsTest, SetupsThatAreNoPlaceOrViewOfTheMapAreRefusedAndTheNextOnesRead) {
    const float nan = std::nanf("");
    const float inf = INFINITY;
    struct Case {
        const char* name;
        uint8_t kind;
        uint8_t tag;
        std::vector<float> values;
        const char* message;
    };
    const Case cases[] = {
        { "far position", CAMERA_SETUP_STATIC, 1, { 3e9f, 0, 0 }, "is not a point of the map" },
        { "far negative", CAMERA_SETUP_STATIC, 1, { 0, -2.2e9f, 0 }, "is not a point of the map" },
        { "huge", CAMERA_SETUP_PIVOT, 1, { 0, 0, 1e30f }, "is not a point of the map" },
        { "not a number", CAMERA_SETUP_DOLLY, 1, { nan, 0, 0 }, "is not a point of the map" },
        { "just outside", CAMERA_SETUP_STATIC, 1, { 32769, 0, 0 }, "is not a point of the map" },
        { "angle NaN", CAMERA_SETUP_STATIC, 2, { nan, 0, 0 }, "are not angles of a view" },
        { "angle huge", CAMERA_SETUP_STATIC, 2, { 0, 1e30f, 0 }, "are not angles of a view" },
        { "angle infinite", CAMERA_SETUP_STATIC, 2, { 0, 0, -inf }, "are not angles of a view" },
        { "looks from afar", CAMERA_SETUP_PIVOT, 4, { 0, 1e30f, 0 }, "the point it looks from" },
        { "speed NaN", CAMERA_SETUP_PIVOT, 2, { nan, 1 }, "is not a number" },
        { "dolly speed", CAMERA_SETUP_DOLLY, 3, { 1, inf }, "is not a number" },
        { "negative distance", CAMERA_SETUP_DOLLY, 6, { -1, 100 }, "does not fit in the map" },
        { "endless distance", CAMERA_SETUP_DOLLY, 6, { 0, inf }, "does not fit in the map" },
    };
    for (const Case& c : cases) {
        LogCapture log;
        Section section;
        section.Entry(0, c.kind);
        // Fields are given as their count of floats.
        if (c.values.size() == 3) {
            // Field takes an initializer list, which cannot be made from a vector at run time, so
            // both lengths are spelled out. A new row needs two or three values, because the other
            // branch reads the first two without checking the count.
            section.Field(c.tag, { c.values[0], c.values[1], c.values[2] });
        } else {
            section.Field(c.tag, { c.values[0], c.values[1] });
        }
        section.EndFields().Entry(1, CAMERA_SETUP_STATIC).Field(1, { 7, 8, 9 }).EndFields();
        section.Load();
        EXPECT_TRUE(log.Contains("map camera setup 0 refused")) << c.name << "\n" << log.Text();
        EXPECT_TRUE(log.Contains(c.message)) << c.name << "\n" << log.Text();
        // A refused setup looks like one that was never read, with flag 0, and not like an empty
        // one, which has flag 1.
        EXPECT_EQ(camera_setup_flag(0), 0) << c.name;
        EXPECT_EQ(camera_setup_kind(0), CAMERA_SETUP_EMPTY) << c.name;
        EXPECT_EQ(camera_setup_get(0), nullptr) << c.name;
        EXPECT_EQ(camera_setup_kind(1), CAMERA_SETUP_STATIC) << c.name << ": the next setup is read";
        EXPECT_TRUE(section.StoppedAtNextSection()) << c.name;
        camera_setups_clear();
    }
}

TEST_F(CameraSetupsTest, TheMapsRangeIsItsCubeGridWidenedBy10000) {
    const Vec3i min = { -1, -1, -1 };
    const Vec3i max = { 0, 0, 0 };
    // Cubes -1 and 0 together reach from -1000 to 1000 on each axis. Widened by 10000 that accepts
    // -11000 to 11000, so 10999 is kept and 11001 is refused.
    cubegrid_create_bounds(&min, &max, 31);
    ASSERT_TRUE(cubegrid_exists());
    const struct {
        float x;
        bool kept;
    } cases[] = { { 10999, true }, { -10999, true }, { 11001, false }, { -11001, false } };
    for (const auto& c : cases) {
        LogCapture log;
        Section().Entry(3, CAMERA_SETUP_STATIC).Field(1, { c.x, 0, 0 }).EndFields().Load();
        EXPECT_EQ(camera_setup_kind(3) == CAMERA_SETUP_STATIC, c.kept) << c.x;
        EXPECT_EQ(log.Contains("map camera setup 3 refused"), !c.kept) << c.x;
        camera_setups_clear();
    }
    // The grid is shared state that decides which positions are accepted, so it must not stay
    // behind for later tests.
    cubegrid_free();
}

TEST_F(CameraSetupsTest, DataEndingInsideTheSectionStops) {
    LogCapture log;
    Section section;
    section.Entry(2, CAMERA_SETUP_PIVOT).Field(1, { 1, 2, 3 });
    // Neither EndFields nor the closing tags are written, so the data runs out where the next
    // field tag is due. The pivot read so far stays in the table although the section is reported
    // as refused.
    section.Load(false);
    EXPECT_TRUE(log.Contains("map camera section refused"));
    EXPECT_EQ(camera_setup_kind(2), CAMERA_SETUP_PIVOT);
}

TEST_F(CameraSetupsTest, AWellFormedSectionLeavesTheNextSectionToTheLoader) {
    Section section;
    // An entry without fields is complete, with its 0 right after the kind. The loader then has to
    // consume the section's own 0 as well, but not the 4 behind it.
    section.Entry(1, CAMERA_SETUP_STATIC).EndFields();
    section.Load();
    EXPECT_TRUE(section.StoppedAtNextSection());
}

// "CameraRotationAuthored" as the port's listeners see it; the listener turns the view.
struct Authored {
    int32_t source = 0;
    // Differs from the setup number the test uses, so a listener that never ran would show.
    int32_t id = -1;
    Vec3f position {};
};
// The listener is a plain function that receives only the event's record, so it hands its findings
// to the test through this global.
Authored sAuthored;

void OnAuthored(void* record) {
    auto* args = static_cast<CameraRotationAuthoredArgs*>(record);
    // The position is copied by value, so the test can compare it after the event is over.
    sAuthored = { args->source, args->id, *args->position };
    // The record points at the view about to be used, so writing through it changes what is shown:
    // yaw 20 becomes 25.
    args->rotation->y += 5.0f;
}

TEST_F(CameraSetupsTest, UsingAStaticSetupShowsItsViewAsTheListenersLeaveIt) {
    Section().Entry(4, CAMERA_SETUP_STATIC).Field(1, { 100, 200, 300 }).Field(2, { 10, 20, 0 }).EndFields().Load();
    EventSystemRegisterListener(PortEventIds::CameraRotationAuthored, OnAuthored, EVENT_PRIORITY_NORMAL, __FILE__,
                                __LINE__);
    // The event is raised inside this call, as the checks on sAuthored come before Update. The
    // listener therefore has to be registered first.
    camera_static_use_setup(4);
    EXPECT_EQ(camera_get_mode(), CAMERA_MODE_STATIC);
    EXPECT_EQ(sAuthored.source, 3);
    EXPECT_EQ(sAuthored.id, 4);
    EXPECT_EQ(sAuthored.position, (Vec3f { 100, 200, 300 }));
    Update();
    EXPECT_EQ(ViewportPosition(), (Vec3f { 100, 200, 300 }));
    EXPECT_EQ(ViewportRotation(), (Vec3f { 10, 25, 0 }));
}

TEST_F(CameraSetupsTest, SetupsWithoutAStaticViewLeaveItZero) {
    Section().Entry(6, CAMERA_SETUP_ZOOM_PRESET).Field(1, { 123456.0f }).EndFields().Load();
    // Setup 6 has a record of another kind, 7 was not in the data, and -3 and 70 lie outside the
    // table.
    for (int32_t n : { 6, 7, -3, 70 }) {
        // The view starts at zero, so the check fails if the call writes anything else, for
        // example 123456 taken from the zoom preset as an x.
        camera_static_set(&kOrigin, &kOrigin);
        camera_static_use_setup(n);
        Vec3f position;
        camera_static_position_get(&position);
        EXPECT_EQ(position, (Vec3f {})) << "setup " << n;
    }
}

TEST_F(CameraSetupsTest, SettingTheStaticModeAgainClearsTheView) {
    const Vec3f p = { 1, 2, 3 };
    const Vec3f r = { 4, 5, 6 };
    camera_static_set(&p, &r);
    // Setting the mode clears the view even when the mode does not change, so code that wants a
    // certain view has to set the mode first and the view after it.
    camera_set_mode(CAMERA_MODE_STATIC);
    Vec3f position;
    Vec3f rotation;
    camera_static_position_get(&position);
    camera_static_rotation_get(&rotation);
    EXPECT_EQ(position, (Vec3f {}));
    EXPECT_EQ(rotation, (Vec3f {}));
}

// Within the arcsine's 0.009-degree steps of angle, on the circle.
bool Near(float angle, float expected) {
    // The difference is taken the short way round: 359.995 against 0 gives 359.995, then
    // min(359.995, 0.005), which is within the limit.
    const float d = std::fmod(std::fabs(angle - expected), 360.0f);
    return std::min(d, 360.0f - d) < 0.01f;
}

TEST_F(CameraSetupsTest, LookingDownTheZAxisHasNoRollAndAStraightYaw) {
    const Vec3f eye = { 0, 0, 0 };
    for (float z : { 500.0f, -500.0f }) {
        const Vec3f target = { 0, 0, z };
        camera_static_look_at_from(&eye, &target);
        Vec3f rotation;
        camera_static_rotation_get(&rotation);
        EXPECT_TRUE(Near(rotation.x, 0.0f)) << rotation.x;
        // Either yaw is accepted for both directions; what matters here is that no other angle
        // comes out.
        EXPECT_TRUE(Near(rotation.y, 0.0f) || Near(rotation.y, 180.0f)) << rotation.y;
        EXPECT_EQ(rotation.z, 0.0f);
    }
    const Vec3f above = { 0, 100, 100 };
    const Vec3f origin = { 0, 0, 0 };
    camera_static_look_at_from(&above, &origin);
    Vec3f rotation;
    camera_static_rotation_get(&rotation);
    // The eye is 100 up and 100 away, which makes a 45 degree slope. 315 is the same slope with
    // the opposite sign, so both are accepted.
    EXPECT_TRUE(std::abs(rotation.x - 45.0f) < 0.5f || std::abs(rotation.x - 315.0f) < 0.5f) << rotation.x;
}

} // namespace

}  // namespace camera_setups_test
} // namespace qztest
