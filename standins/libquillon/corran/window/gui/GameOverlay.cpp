/*
 * An overlay that shows nothing: notification text and its arguments are discarded unformatted.
 */
#include "corran/window/gui/GameOverlay.h"

namespace Corran {

GameOverlay::GameOverlay() = default;

GameOverlay::~GameOverlay() = default;

void GameOverlay::TextDrawNotification(float, bool, const char*, ...) {}

} // namespace Corran
