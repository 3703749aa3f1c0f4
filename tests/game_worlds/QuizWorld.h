#pragma once
// Fixtures of the board room's cases: question assets written here (apart from the
// game's reader), a board map of a few squares with their barriers, a watch on the
// question manager's states and boxes, and presses of the pad.
#include "WorldRun.h"

#include "core1/joy.h"
#include "core2/gc/zoombox.h"
#include "core2/map/gsworld.h"
#include "core2/quiz/quiz.h"
#include "core2/world/envobj.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "support/CachedAssets.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quiztest {

constexpr int32_t kBoardMap = 142;
constexpr int32_t kBankBase[] = { 4627, 4827, 5027, 5127 };
constexpr int32_t kBankSize[] = { 100, 19, 51, 30 };
constexpr float kSunk = -3000.0f;

// A question asset: byte 0 unused, R, W, one offset per language slot (all slots share
// one section), then the section: a string count and strings of code, length and text
// with its terminating 0.
struct QuestionAsset {
    int32_t right = 1;
    int32_t wrong = 2;
    int32_t slots = 3;
    // (code, text) in order: code 128 the question, 128 + k option k.
    std::vector<std::pair<int32_t, std::string>> strings;

    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> bytes = { 0, static_cast<uint8_t>(right), static_cast<uint8_t>(wrong) };
        const size_t section = 3 + 2 * static_cast<size_t>(slots);
        for (int32_t s = 0; s < slots; s++) {
            bytes.push_back(static_cast<uint8_t>(section & 0xFF));
            bytes.push_back(static_cast<uint8_t>(section >> 8));
        }
        bytes.push_back(static_cast<uint8_t>(strings.size()));
        for (const auto& [code, text] : strings) {
            bytes.push_back(static_cast<uint8_t>(code));
            bytes.push_back(static_cast<uint8_t>(text.size() + 1));
            bytes.insert(bytes.end(), text.begin(), text.end());
            bytes.push_back(0);
        }
        return bytes;
    }
};

// A question with one line and options named "OPTION k".
inline QuestionAsset Options(int32_t right, int32_t wrong) {
    QuestionAsset a;
    a.right = right;
    a.wrong = wrong;
    a.strings.push_back({ 128, "WHICH ONE?" });
    for (int32_t k = 1; k <= right + wrong; k++) {
        a.strings.push_back({ 128 + k, "OPTION " + std::to_string(k) });
    }
    return a;
}

// Puts the asset in the asset cache for every question of the bank (game thread).
inline void ServeBank(int32_t bank, const std::vector<uint8_t>& bytes) {
    for (int32_t n = 0; n < kBankSize[bank]; n++) {
        qztest::CacheAsset(static_cast<uint32_t>(kBankBase[bank] + n), bytes);
    }
}

// Square meshes 401 to 495 as 200-unit squares in rows of ten from (0, 0), the board
// mesh 497, the cover 496 and the barriers 601 to 695 below the board, a floor before
// it and the entrance on that floor.
struct SquarePlace {
    float x0, z0;
};
inline SquarePlace PlaceOf(int32_t square) {
    const int32_t i = square - 401;
    return { static_cast<float>((i % 10) * 200 - 1000), static_cast<float>((i / 10) * 200) };
}
inline Vec3f CentreOf(int32_t square) {
    const SquarePlace p = PlaceOf(square);
    return { p.x0 + 100.0f, 0.0f, p.z0 + 100.0f };
}

inline std::shared_ptr<qztest::WorldKitMap> BoardRoom(const std::vector<int32_t>& squares) {
    auto kit = std::make_shared<qztest::WorldKitMap>(Vec3i { -3, -2, -3 }, Vec3i { 2, 0, 2 });
    kit->Floor(-2000.0f, -2000.0f, 2000.0f, -100.0f, 0.0f);
    // Ground just below the board, so that the player walks to a square over the
    // squares left out.
    kit->Floor(-1000.0f, -100.0f, 1000.0f, 2000.0f, -2.0f);
    kit->Node(qztest::KitEntryPoint(1, { 0, 0, -600 }, 0));
    kit->Node(qztest::KitEntryPoint(2, { 600, 0, -600 }, 0));
    for (int32_t square : squares) {
        const SquarePlace p = PlaceOf(square);
        kit->MeshFloor(square, p.x0, p.z0, p.x0 + 200.0f, p.z0 + 200.0f, 0.0f);
        const float bx = static_cast<float>((square - 401) * 20 - 1000);
        kit->MeshFloor(square + 200, bx, -1900.0f, bx + 10.0f, -1890.0f, -1500.0f);
    }
    kit->MeshFloor(496, 1800.0f, -1900.0f, 1810.0f, -1890.0f, -1500.0f);
    kit->MeshFloor(497, 1850.0f, -1900.0f, 1860.0f, -1890.0f, -1500.0f);
    return kit;
}

inline bool Sunk(int32_t mesh) {
    const EnvMover* mover = envobj_find_mover(mesh);
    return mover != nullptr && mover->tweenEnd == kSunk;
}

// What the question manager showed: its states in order and, from the answer boxes'
// entry on, the boxes and the role each answer box shows.
class QuizWatch {
  public:
    QuizWatch() {
        Self() = this;
        mListener = EventSystemRegisterListener(PortEventIds::OnQuizStateChange, Note, 0, __FILE__, __LINE__);
    }
    ~QuizWatch() {
        EventSystemUnregisterListener(PortEventIds::OnQuizStateChange, mListener);
        Self() = nullptr;
    }
    QuizWatch(const QuizWatch&) = delete;
    QuizWatch& operator=(const QuizWatch&) = delete;

    std::vector<int32_t> states;
    std::array<ZoomBox*, 4> boxes {};
    std::array<int32_t, 4> roles { -1, -1, -1, -1 };

    int32_t State() const { return states.empty() ? -1 : states.back(); }
    // The answer box (1 to 3) that shows the right answer; 0 before the boxes exist.
    int32_t RightBox() const {
        for (int32_t j = 1; j <= 3; j++) {
            if (roles[j] == 1) {
                return j;
            }
        }
        return 0;
    }

  private:
    static QuizWatch*& Self() {
        static QuizWatch* sSelf = nullptr;
        return sSelf;
    }
    static void Note(void* event) {
        auto* args = static_cast<QuizStateChangeArgs*>(event);
        QuizWatch* self = Self();
        if (self == nullptr) {
            return;
        }
        self->states.push_back(args->state);
        for (int32_t j = 0; j < 4; j++) {
            self->boxes[j] = args->boxes[j];
            self->roles[j] = args->answerOrder[j];
        }
    }
    uint64_t mListener = 0;
};

// Presses face button 0 (A) or 1 (B) on controller 0's pad for two frames, then lets go
// for one.
inline bool Press(worldtest::WorldRun& world, int32_t button) {
    return world.game.Press(button == 0 ? PAD_BIT_A : PAD_BIT_B, 2) && world.Step();
}

// Pushes controller 0's stick to y (-1 down to 1 up) for two frames, then centres it for
// a few.
inline bool Stick(worldtest::WorldRun& world, float y) {
    world.game.deck->SetPad(0, 0, 0, static_cast<int8_t>(y * 60.0f));
    const bool stepped = world.Step(2);
    world.game.deck->SetPad(0, 0);
    return stepped && world.Step(5);
}

using worldtest::StepUntil;

} // namespace quiztest
