/*
 * Brings the camera up with the few engine systems it needs, answers behaviour questions from a
 * table and builds a prop grid from a test map. SetUp hooks the listener and prepares maths,
 * viewport and timing before the camera starts. AnswerBehaviour fills the static table that the
 * listener reads when a question is raised.
 */
#include "CameraFixture.h"

#include "core1/math_trig.h"
#include "core1/viewport.h"
#include "core2/actor/actors.h"
#include "core2/world/cubegrid.h"
#include "core2/state/delaycall.h"
#include "core2/state/frametime.h"
#include "core2/nc/camera.h"
#include "core2/world/propmodelcache.h"
#include "core2/world/setupstream.h"
#include "core2/ch/shared_actors.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"

#include <ostream>

namespace qztest {

std::map<int32_t, bool> CameraTest::sAnswers;

void CameraTest::SetUp() {
    NullPortHooksTest::SetUp();
    sAnswers.clear();
    EventSystemRegisterListener(PortEventIds::VanillaBehavior, OnBehaviour, EVENT_PRIORITY_NORMAL, __FILE__, __LINE__);
    math_asin_table_init();
    viewport_init();
    frametime_reset();
    delaycall_init();
    camera_setups_clear();
    camera_init();
}

void CameraTest::TearDown() {
    camera_setups_clear();
    delaycall_free();
    NullPortHooksTest::TearDown();
}

void CameraTest::OnBehaviour(void* record) {
    auto* args = static_cast<VanillaBehaviorArgs*>(record);
    const auto answer = sAnswers.find(args->behaviourId);
    // An id with no entry leaves the result untouched; indexing the map instead would insert false
    // and override the default.
    if (answer != sAnswers.end()) {
        *args->result = answer->second;
    }
}

void CameraTest::AnswerBehaviour(int32_t id, bool answer) {
    sAnswers[id] = answer;
}

void CameraTest::Update() {
    camera_update();
}

Vec3f CameraTest::ViewportPosition() {
    Vec3f v;
    viewport_position_get(&v);
    return v;
}

Vec3f CameraTest::ViewportRotation() {
    Vec3f v;
    viewport_rotation_get(&v);
    return v;
}

bool CameraTest::ReadPropGrid(const WorldKitMap& map) {
    SetupBytes setup;
    setup.bytes = map.SetupAsset();
    const Vec3i min = map.CubeMin();
    const Vec3i max = map.CubeMax();
    marker_pool_init();
    prop_asset_flags_init();
    propmodel_cache_init();
    cubegrid_create_bounds(&min, &max, 1);
    SetupStream* stream = setup.Open();
    // This consumes the leading tag, so cubegrid_read starts right after it. On a mismatch the
    // pools and the grid already exist and still need FreePropGrid.
    if (!setupstream_expect_tag(stream, 1)) {
        setupstream_free(stream);
        return false;
    }
    cubegrid_read(stream);
    setupstream_free(stream);
    return true;
}

void CameraTest::FreePropGrid() {
    // The grid goes first and the marker pool last, the reverse of the order in which ReadPropGrid
    // sets them up.
    cubegrid_free();
    propmodel_cache_free();
    prop_system_free();
    marker_pool_free();
}

} // namespace qztest

// Compares exactly, without a tolerance, so positions that may carry rounding need EXPECT_NEAR on
// each axis.
bool operator==(const Vec3f& a, const Vec3f& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

void PrintTo(const Vec3f& v, std::ostream* out) {
    *out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
