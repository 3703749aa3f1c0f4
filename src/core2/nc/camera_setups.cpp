/*
 * Keeps the table of the map's camera setups and fills it from the map's setup stream. For each
 * entry camera_setups_load has camera_setup_set_kind create a record with defaults, ReadFields
 * overwrite the fields the map names, and RecordRefusal judge the values. A bad value costs that
 * one setup, while a broken layout ends the section and drains the stream. The table owns the
 * records on the game heap; camera_setup_get hands out the pointers and the accessors at the end
 * read through them.
 */
#include "core2/nc/camera_setups.h"

#include "core1/heap.h"
#include "core2/world/cubegrid.h"
#include "core2/world/setupstream.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <cmath>
#include <cstddef>
#include <string>

namespace {

enum SectionTag : int32_t {
    TAG_END = 0,
    TAG_INDEX = 1,
    TAG_KIND = 2,
};

// kind and defined are independent: camera_setup_set_kind changes kind and record but leaves
// defined alone. record can be null even for a kind that has one, when the heap had no room.
struct CameraSetup {
    int32_t kind;
    uint8_t defined;
    void* record;
};

CameraSetup sSetups[CAMERA_SETUP_COUNT];

// Relies on the kinds with a record being numbered without a gap, 1 to 4. A new kind of that sort
// must be added here and in NewRecord, FieldsOf and RecordRefusal together.
bool HasRecord(int32_t kind) {
    return kind >= CAMERA_SETUP_PIVOT && kind <= CAMERA_SETUP_ZOOM_PRESET;
}

CameraSetup* Entry(int32_t n) {
    return n >= 0 && n < CAMERA_SETUP_COUNT ? &sSetups[n] : nullptr;
}

// Decides by the entry's present kind whether there is a record to free, so it has to run before
// kind is overwritten. The caller sets the new kind.
void FreeRecord(CameraSetup& setup) {
    if (HasRecord(setup.kind)) {
        heap_free(setup.record);
    }
    setup.record = nullptr;
}

// The values set here are what a setup keeps for every field group its map entry leaves out. Null
// means either a kind without a record or no room on the heap.
void* NewRecord(int32_t kind) {
    switch (kind) {
        case CAMERA_SETUP_PIVOT: {
            auto* pivot = static_cast<CameraSetupPivot*>(heap_calloc(sizeof(CameraSetupPivot)));
            if (pivot != nullptr) {
                *pivot = { {}, 0.7f, 2.33f, 4.0f, 16.0f, {}, CAMERA_SETUP_FLAG_USES_HEIGHT };
            }
            return pivot;
        }
        case CAMERA_SETUP_STATIC:
            return heap_calloc(sizeof(CameraSetupStatic));
        case CAMERA_SETUP_DOLLY: {
            auto* dolly = static_cast<CameraSetupDolly*>(heap_calloc(sizeof(CameraSetupDolly)));
            if (dolly != nullptr) {
                *dolly = { {}, 2.84f, 5.68f, 4.0f, 16.0f, 1000.0f, 1000.0f, {}, 0 };
            }
            return dolly;
        }
        case CAMERA_SETUP_ZOOM_PRESET: {
            auto* zoom = static_cast<CameraSetupZoomPreset*>(heap_calloc(sizeof(CameraSetupZoomPreset)));
            if (zoom != nullptr) {
                zoom->preset = 1;
            }
            return zoom;
        }
        default:
            return nullptr;
    }
}

// One field group of a kind's record: its tag (each kind numbers its own groups) and
// where its words go.
struct FieldGroup {
    int32_t tag;
    size_t offset;
    int32_t words;
};

// A group of several words runs on into the neighbouring members: tag 2 starts at horizontalSpeed
// and also fills verticalSpeed. Reordering the members of the record structs would send the map's
// words to the wrong fields.
constexpr FieldGroup kPivotFields[] = {
    { 1, offsetof(CameraSetupPivot, position), 3 },
    { 2, offsetof(CameraSetupPivot, horizontalSpeed), 2 },
    { 3, offsetof(CameraSetupPivot, rotation), 2 },
    { 4, offsetof(CameraSetupPivot, looksFrom), 3 },
    { 5, offsetof(CameraSetupPivot, flags), 1 },
};
constexpr FieldGroup kStaticFields[] = {
    { 1, offsetof(CameraSetupStatic, position), 3 },
    { 2, offsetof(CameraSetupStatic, pitchYawRoll), 3 },
};
// Tag 6 fills closeDistance and farDistance. The order of the rows does not matter, because
// ReadFields looks for a match by tag.
constexpr FieldGroup kDollyFields[] = {
    { 1, offsetof(CameraSetupDolly, position), 3 },
    { 2, offsetof(CameraSetupDolly, horizontalSpeed), 2 },
    { 3, offsetof(CameraSetupDolly, rotation), 2 },
    { 6, offsetof(CameraSetupDolly, closeDistance), 2 },
    { 4, offsetof(CameraSetupDolly, looksFrom), 3 },
    { 5, offsetof(CameraSetupDolly, flags), 1 },
};
constexpr FieldGroup kZoomFields[] = {
    { 1, offsetof(CameraSetupZoomPreset, preset), 1 },
};

struct FieldList {
    const FieldGroup* groups;
    int32_t count;
};

// The counts are written by hand and must be changed along with the arrays above; a count too
// small would make ReadFields reject a valid tag.
FieldList FieldsOf(int32_t kind) {
    switch (kind) {
        case CAMERA_SETUP_PIVOT:
            return { kPivotFields, 5 };
        case CAMERA_SETUP_STATIC:
            return { kStaticFields, 2 };
        case CAMERA_SETUP_DOLLY:
            return { kDollyFields, 6 };
        case CAMERA_SETUP_ZOOM_PRESET:
            return { kZoomFields, 1 };
        default:
            return { nullptr, 0 };
    }
}

// Reads a kind's field groups up to their end tag into record (a scratch record when
// the heap had no room); false on a tag the kind does not know or at the data's end.
bool ReadFields(SetupStream* stream, int32_t kind, void* record) {
    const FieldList fields = FieldsOf(kind);
    // Sized for the dolly, the largest record with 13 words against the pivot's 11, so any group
    // of any kind fits. Reading into it keeps the stream in step, so the entries after this one
    // can still be read.
    uint8_t scratch[sizeof(CameraSetupDolly)];
    auto* out = static_cast<uint8_t*>(record != nullptr ? record : scratch);
    // Groups may come in any order or be absent, and a repeated group overwrites the earlier one.
    while (!setupstream_expect_tag(stream, TAG_END)) {
        bool known = false;
        for (int32_t i = 0; i < fields.count && !known; i++) {
            const FieldGroup& group = fields.groups[i];
            known = setupstream_read_tagged_words(stream, group.tag, out + group.offset, group.words);
        }
        // Reaching the data's end after a known group is a failure too, because the end tag has
        // not been read yet.
        if (!known || setupstream_exhausted(stream)) {
            return false;
        }
    }
    return true;
}

// The map's range: its cube grid widened on every side by kRangeMargin, or the range
// of the 16-bit coordinates a map stores its positions in when it has no grid.
constexpr float kRangeMargin = 10000.0f;
constexpr float kStoredCoordinateLimit = 32768.0f;
// Setup angles are degrees within two turns either way.
constexpr float kAngleLimit = 720.0f;

struct MapRange {
    Vec3f min;
    Vec3f max;
};

// A cube number marks the cube's low edge, hence the + 1 for the high side. Cubes -2 to 3 on an
// axis give -2 * CUBE_SIZE - 10000 up to 4 * CUBE_SIZE + 10000.
MapRange RangeOfMap() {
    if (!cubegrid_exists()) {
        const float l = kStoredCoordinateLimit;
        return { { -l, -l, -l }, { l, l, l } };
    }
    Vec3i min;
    Vec3i max;
    cubegrid_bounds_get(&min, &max);
    const auto low = [](int32_t cube) { return static_cast<float>(cube) * CUBE_SIZE - kRangeMargin; };
    const auto high = [](int32_t cube) { return static_cast<float>(cube + 1) * CUBE_SIZE + kRangeMargin; };
    return { { low(min.x), low(min.y), low(min.z) }, { high(max.x), high(max.y), high(max.z) } };
}

bool Finite(const Vec3f& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool InRange(const Vec3f& v, const MapRange& range) {
    return Finite(v) && v.x >= range.min.x && v.x <= range.max.x && v.y >= range.min.y && v.y <= range.max.y &&
           v.z >= range.min.z && v.z <= range.max.z;
}

std::string Show(const Vec3f& v) {
    return fmt::format("({}, {}, {})", v.x, v.y, v.z);
}

// Why a camera at position looking from the offset looksFrom cannot be used, or "".
std::string PlaceRefusal(const Vec3f& position, const Vec3f& looksFrom, const MapRange& range) {
    if (!InRange(position, range)) {
        return fmt::format("its position {} is not a point of the map", Show(position));
    }
    Vec3f lookPoint;
    vec3f_add(&lookPoint, &position, &looksFrom);
    if (!InRange(lookPoint, range)) {
        return fmt::format("the point it looks from, {} off its position, is not a point of the map", Show(looksFrom));
    }
    return {};
}

// Tests for finite values only; zero and negative speeds pass. The first offending value is the
// one reported.
std::string SpeedRefusal(std::initializer_list<float> values) {
    for (const float value : values) {
        if (!std::isfinite(value)) {
            return fmt::format("a speed of {} is not a number", value);
        }
    }
    return {};
}

// Why a kind's record read from the map cannot be used, or "": a position or angle
// that is not finite or lies outside the map's range, a speed that is not finite.
std::string RecordRefusal(int32_t kind, const void* record) {
    const MapRange range = RangeOfMap();
    switch (kind) {
        case CAMERA_SETUP_PIVOT: {
            const auto* pivot = static_cast<const CameraSetupPivot*>(record);
            std::string why = PlaceRefusal(pivot->position, pivot->looksFrom, range);
            return !why.empty() ? why
                                : SpeedRefusal({ pivot->horizontalSpeed, pivot->verticalSpeed, pivot->rotation,
                                                 pivot->acceleration });
        }
        case CAMERA_SETUP_STATIC: {
            const auto* view = static_cast<const CameraSetupStatic*>(record);
            const Vec3f& angles = view->pitchYawRoll;
            // Finite has to be tested as well, since a NaN compares false with kAngleLimit and
            // would pass the other tests.
            if (!Finite(angles) || std::fabs(angles.x) > kAngleLimit || std::fabs(angles.y) > kAngleLimit ||
                std::fabs(angles.z) > kAngleLimit) {
                return fmt::format("its angles {} are not angles of a view", Show(angles));
            }
            // A static view has no look offset, so the look point equals the position and only the
            // position is really tested.
            return PlaceRefusal(view->position, {}, range);
        }
        case CAMERA_SETUP_DOLLY: {
            const auto* dolly = static_cast<const CameraSetupDolly*>(record);
            std::string why = PlaceRefusal(dolly->position, dolly->looksFrom, range);
            if (why.empty()) {
                why = SpeedRefusal(
                    { dolly->horizontalSpeed, dolly->verticalSpeed, dolly->rotation, dolly->acceleration });
            }
            const Vec3f span = { range.max.x - range.min.x, range.max.y - range.min.y, range.max.z - range.min.z };
            // The longest distance possible inside the range, its diagonal. Without a cube grid
            // each side is 65536 long and the limit is about 113512.
            const float limit = std::sqrt(span.x * span.x + span.y * span.y + span.z * span.z);
            for (const float distance : { dolly->closeDistance, dolly->farDistance }) {
                // Written as a negated range test so that a NaN, for which both comparisons are
                // false, is refused. An earlier reason in why is kept.
                if (why.empty() && !(distance >= 0.0f && distance <= limit)) {
                    why = fmt::format("a distance of {} does not fit in the map", distance);
                }
            }
            return why;
        }
        default:
            return {};
    }
}

// Reads the rest of the stream, so that the map loader finds nothing more in it.
void Drain(SetupStream* stream) {
    uint8_t byte;
    while (!setupstream_exhausted(stream)) {
        setupstream_transfer_bytes(stream, &byte, 1);
    }
}

// Leaves the stream at its end, so callers return straight after it. Setups completed before the
// error stay in the table.
void Refuse(SetupStream* stream, const std::string& why) {
    SPDLOG_ERROR("[camera] map camera section refused: {}; the rest of the map's setup data is skipped", why);
    Drain(stream);
}

} // namespace

void camera_setups_load(SetupStream* stream) {
    // Frees before reading, so setups of the previous load that this map does not name do not
    // linger.
    for (CameraSetup& setup : sSetups) {
        if (setup.defined) {
            FreeRecord(setup);
            setup.kind = CAMERA_SETUP_EMPTY;
        }
        setup.defined = 0;
    }
    while (!setupstream_expect_tag(stream, TAG_END)) {
        int16_t index = 0;
        if (!setupstream_read_tagged_short(stream, TAG_INDEX, &index)) {
            Refuse(stream, setupstream_exhausted(stream) ? "the data ends before the section's end tag"
                                                         : "an entry does not start with its index tag");
            return;
        }
        CameraSetup* setup = Entry(index);
        if (setup == nullptr) {
            Refuse(stream, fmt::format("setup index {} lies outside 0..{}", index, CAMERA_SETUP_COUNT - 1));
            return;
        }
        uint8_t kind = 0;
        if (!setupstream_read_tagged_byte(stream, TAG_KIND, &kind)) {
            Refuse(stream, fmt::format("setup {} has no kind", index));
            return;
        }
        // Going through the empty kind forces a new record. camera_setup_set_kind does nothing
        // when the kind is unchanged, so an index that appears twice with the same kind would
        // otherwise keep the first entry's values where the second names none.
        camera_setup_set_kind(index, CAMERA_SETUP_EMPTY);
        setup->defined = 1;
        camera_setup_set_kind(index, kind);
        if (HasRecord(kind) && !ReadFields(stream, kind, setup->record)) {
            Refuse(stream, fmt::format("setup {} of kind {} holds an unknown field tag or ends early", index, kind));
            return;
        }
        // There is nothing to judge when the kind has no record or the heap had no room; such a
        // setup stays defined with a null record.
        const std::string why = setup->record != nullptr ? RecordRefusal(kind, setup->record) : std::string();
        if (!why.empty()) {
            SPDLOG_ERROR("[camera] map camera setup {} refused: {}", index, why);
            // Frees the refused record. The stream already stands behind this entry, so the loop
            // goes on with the next one.
            camera_setup_set_kind(index, CAMERA_SETUP_EMPTY);
            setup->defined = 0;
        }
        // The entry is complete, but the section's end tag should still follow. The setup just
        // read is kept.
        if (setupstream_exhausted(stream)) {
            Refuse(stream, fmt::format("the data ends in setup {}", index));
            return;
        }
    }
}

void camera_setups_clear(void) {
    for (CameraSetup& setup : sSetups) {
        if (setup.defined) {
            FreeRecord(setup);
            setup.kind = CAMERA_SETUP_EMPTY;
            setup.defined = 0;
        }
    }
}

void camera_setups_reset_flags(void) {
    for (CameraSetup& setup : sSetups) {
        setup.defined = 0;
    }
}

// Stores back whatever pointer the call returns, so the table is the place to fetch a record from
// afterwards.
void camera_setups_relocate(void) {
    for (CameraSetup& setup : sSetups) {
        if (setup.defined && HasRecord(setup.kind)) {
            setup.record = stub_identity(setup.record);
        }
    }
}

int32_t camera_setup_count(void) {
    return CAMERA_SETUP_COUNT;
}

int32_t camera_setup_kind(int32_t n) {
    const CameraSetup* setup = Entry(n);
    return setup != nullptr ? setup->kind : CAMERA_SETUP_EMPTY;
}

// The record stays the table's property and is freed when the entry's kind changes or the table is
// cleared, so do not free it or hold it across either. Check for null even when the kind has a
// record.
void* camera_setup_get(int32_t n) {
    const CameraSetup* setup = Entry(n);
    return setup != nullptr ? setup->record : nullptr;
}

int32_t camera_setup_flag(int32_t n) {
    const CameraSetup* setup = Entry(n);
    return setup != nullptr ? setup->defined : 0;
}

// Setting the kind an entry already has returns early and keeps the record with its current
// values; to get defaults again, set CAMERA_SETUP_EMPTY first.
void camera_setup_set_kind(int32_t n, int32_t kind) {
    CameraSetup* setup = Entry(n);
    if (setup == nullptr || setup->kind == kind) {
        return;
    }
    FreeRecord(*setup);
    setup->kind = kind;
    setup->record = NewRecord(kind);
}

// Valid for pivot, static and dolly records only: a zoom preset is a single word, and reading a
// position from it would run past its end.
void camera_setup_position_get(const void* record, Vec3f* out) {
    // Every kind with a position keeps it first.
    *out = static_cast<const CameraSetupStatic*>(record)->position;
}

void camera_setup_static_rotation_get(const CameraSetupStatic* record, Vec3f* out) {
    *out = record->pitchYawRoll;
}

void camera_setup_rotation_params_get(const CameraSetupPivot* record, float* rotation, float* acceleration) {
    *rotation = record->rotation;
    *acceleration = record->acceleration;
}

void camera_setup_pivot_look_point(const CameraSetupPivot* record, Vec3f* out) {
    vec3f_add(out, &record->position, &record->looksFrom);
}

void camera_setup_dolly_look_point(const CameraSetupDolly* record, Vec3f* out) {
    vec3f_add(out, &record->position, &record->looksFrom);
}

// The flag tests are independent bits: flags 5 means that it collides and applies in state 140 but
// does not use the setup's height.
bool camera_setup_pivot_collides(const CameraSetupPivot* record) {
    return (record->flags & CAMERA_SETUP_FLAG_COLLIDES) != 0;
}

bool camera_setup_pivot_uses_height(const CameraSetupPivot* record) {
    return (record->flags & CAMERA_SETUP_FLAG_USES_HEIGHT) != 0;
}

bool camera_setup_is_flag2_a(const CameraSetupPivot* record) {
    return (record->flags & CAMERA_SETUP_FLAG_STATE_140) != 0;
}

bool camera_setup_dolly_collides(const CameraSetupDolly* record) {
    return (record->flags & CAMERA_SETUP_FLAG_COLLIDES) != 0;
}

bool camera_setup_is_flag2_b(const CameraSetupDolly* record) {
    return (record->flags & CAMERA_SETUP_FLAG_STATE_140) != 0;
}
