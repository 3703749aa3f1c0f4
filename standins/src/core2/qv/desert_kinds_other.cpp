/*
 * Shadow, phantom and flyer actors neither act nor appear: updates leave the actor alone, and
 * draws add no display commands and advance none of the pointers.
 */
#include "core2/qv/desert.h"

void overlay4_shadow_update(ActorRecord*) {}
void overlay4_shadow_draw(ActorMarker*, struct Gfx**, struct Mtx**, struct Vtx**) {}
void overlay4_phantom_update(ActorRecord*) {}
void overlay4_phantom_draw(ActorMarker*, struct Gfx**, struct Mtx**, struct Vtx**) {}
void overlay4_flyer_update(ActorRecord*) {}
void overlay4_flyer_path_update(ActorRecord*) {}
void overlay4_flyer_draw(ActorMarker*, struct Gfx**, struct Mtx**, struct Vtx**) {}
