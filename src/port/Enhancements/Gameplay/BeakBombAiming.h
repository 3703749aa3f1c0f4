#pragma once
// Aiming while flying: the camera behind the aim.

// The update of the dynamic camera's aiming controller (kind 22).
void BeakBombAiming_Apply();
