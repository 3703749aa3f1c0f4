// Stand-in for the sound fonts: none is loaded.
#include "Audio/AudioSoundFont.h"

void AudioSoundFont_FreeAll(void) {}
