#include "CameraFixture.h"

#include "core1/math_trig.h"
#include "core1/viewport.h"
#include "core2/delaycall.h"
#include "core2/frametime.h"
#include "core2/nc/camera.h"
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

} // namespace qztest

bool operator==(const Vec3f& a, const Vec3f& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

void PrintTo(const Vec3f& v, std::ostream* out) {
    *out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
