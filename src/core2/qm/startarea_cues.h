#pragma once
/* The cue scripts of the starting area's two scene props (actors 756 and 757), which
 * the cutscene cue table lists with the cutscene world's own. */
#include "core2/anim/animcue.h"

extern const AnimCueScript gStartAreaCues756[];
extern const AnimCueScript gStartAreaCues757[];
