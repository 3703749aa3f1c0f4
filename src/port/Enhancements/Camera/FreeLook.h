#pragma once
// Free look: the camera turned freely by the second stick or the mouse.

// "gEnhancements.Camera.FreeLook.Enabled" is on.
bool FreeLook_IsEnabled();

// The update of the dynamic camera's free-look controller (kind 20).
void FreeLook_Update();
