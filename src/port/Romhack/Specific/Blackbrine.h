#pragma once
/* Blackbrine's turning island: on map 27, the 32 translucent vertices 423 to 454 of
 * the map's translucent model (when it has at least 455) turn 2 degrees a frame about
 * (3563, 8751). Game thread. */

/* One frame's turn (the frame listener's body). */
void Blackbrine_SpinTranslucentVertices(void);
/* Forgets the remembered model and its vertices (the tests'). */
void Blackbrine_Forget(void);
