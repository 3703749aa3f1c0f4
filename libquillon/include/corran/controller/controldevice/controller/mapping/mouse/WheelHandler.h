#pragma once
// The mouse wheel as the mappings see it: once per pad fill the deck reads the window's
// wheel motion, and for each axis keeps this fill's direction and a short buffer that
// decays one unit per fill without motion. Main thread only.
#include "corran/controller/controldevice/controller/mapping/InputNames.h"

#include <memory>
#include <utility>

namespace Corran {

class WheelHandler {
  public:
    // The process's one handler, created on first use.
    static std::shared_ptr<WheelHandler> GetInstance();

    WheelHandler();
    ~WheelHandler();

    // Takes the window's wheel motion since the last read (none without a window),
    // updates both buffers and this fill's directions.
    void Update();
    // (horizontal: NONE, LEFT or RIGHT; vertical: NONE, UP or DOWN) of the last update.
    std::pair<WheelDirection, WheelDirection> GetDirections();
    // The buffered motion toward the direction, 0 when the buffer points the other way.
    float GetBufferedDirectionValue(WheelDirection direction);

  private:
    // Adds motion, clamped to +-3; without motion moves 1 toward 0 (to 0 from within 1).
    static void UpdateAxisBuffer(float& buffer, float motion);

    WheelDirection mDirectionX = QLN_WHEEL_NONE;
    WheelDirection mDirectionY = QLN_WHEEL_NONE;
    float mLastScrollX = 0.0f;
    float mLastScrollY = 0.0f;
    float mBufferedX = 0.0f;
    float mBufferedY = 0.0f;
};

} // namespace Corran
