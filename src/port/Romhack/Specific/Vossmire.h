#pragma once
/* Vossmire's coloured floors: on map 13 the triangles painted (255, 255, 4) carry
 * collision flag 0x2000, and the painted vertices turn blue. Game thread. */

/* Marks the opaque map model's painted triangles and vertices (the map-load
 * listener's body on map 13). */
void Vossmire_MarkColouredTriangles(void* model);
