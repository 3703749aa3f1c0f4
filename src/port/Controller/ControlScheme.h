#pragma once
/* The port's control schemes, applied to the game's controller input. Game thread. */
#include "OS/OSCont.h"

#ifdef __cplusplus
extern "C" {
#endif

/* In normal play, applies the control scheme of "gSettings.Controls.Scheme" to
 * controller 0's record in place: button remaps and actions of the second stick.
 * Nothing for a null record or in any other game mode. */
void port_shapeControllerInput(OSContPad* pad);

/* The sign the user's camera inversion settings give the game's camera rotations:
 * -1.0 or 1.0. */
float CameraSettings_InvertXSign(void);
float CameraSettings_InvertYSign(void);
float CameraSettings_FirstPersonInvertXSign(void);
/* 1 when the button-driven zoom step must not act (the stick zooms, or crouching in the
 * Pocket scheme). */
int32_t ControlSchemes_ShouldBlockCameraInput(void);
/* Enters, keeps or leaves the stick camera; 1 while it has the camera (the rotation
 * buttons are then skipped). */
int32_t ControlSchemes_CheckStickCamera(void);
/* The stick camera's frame: turns it with the second stick's sideways push and moves
 * it around the player, heights smoothed. */
void ControlSchemes_UpdateStickCamera(void);
/* Steps the zoom level from the second stick's vertical push. */
void ControlSchemes_UpdateZoomSteps(void);

#ifdef __cplusplus
}

#include <memory>

namespace Corran {
class Controller;
}

// Rebuilds port 0's gamepad mappings for scheme (0 Retro, 1 Modern, 2 Pocket) and saves
// them: the defaults, then the scheme's own. Main thread; the game thread's reads of
// the tables see them whole, before or after.
void ControlSchemes_BuildMappings(int32_t scheme);
// (Re)registers the listener that opens the podium window for "OnJigsawPodiumInput".
void ControlSchemes_RegisterPodiumListener();
void ControlSchemes_OnJigsawPodiumInput(void* event);
std::shared_ptr<Corran::Controller> ControlSchemes_GetFirstController();
bool ControlSchemes_IsRightStickMapped();
// ORs bitmask into stickBits when a source of the button is a stick axis, and every
// other source's current state into otherBits.
void ControlSchemes_CollectButtonSources(uint16_t bitmask, uint16_t& stickBits, uint16_t& otherBits);
// Forgets the per-frame shaping and stick-camera state, as at start-up.
void ControlSchemes_ResetState();
#endif
