#pragma once
// The camera run alone, without booting the game: a framework context with the port's
// event names, a fresh viewport, the game heap's delayed-call queue, and the seams of
// support/GameLoopSeams.cpp answering the world's queries (level, map bounds, a
// surface above the camera, the player). Each case runs in a process of its own.
#include "core1/vec3.h"
#include "support/GameLoopHarness.h"
#include "support/NullPortHooks.h"
#include "support/WorldKit.h"

#include <cstdint>
#include <map>

namespace qztest {

class CameraTest : public NullPortHooksTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // "VanillaBehavior" answers id's question with answer from now on.
    static void AnswerBehaviour(int32_t id, bool answer);
    // A full immediate camera update.
    static void Update();
    static Vec3f ViewportPosition();
    static Vec3f ViewportRotation();
    // The map's node props read into a prop grid of its cube bounds, as a map load reads
    // them (true when the setup data began as expected); the grid's release.
    static bool ReadPropGrid(const WorldKitMap& map);
    static void FreePropGrid();

  private:
    static void OnBehaviour(void* record);
    static std::map<int32_t, bool> sAnswers;
};

} // namespace qztest

// Vec3f values compare and print in the test's messages.
bool operator==(const Vec3f& a, const Vec3f& b);
void PrintTo(const Vec3f& v, std::ostream* out);
