// Stand-in for the randomizer's save part: no live states, no names, no file in play.
#include "port/Rando/RandoSave.h"

void RandoSave_Pack(SaveBuffer*) {}

const char* RandoSave_CheckName(int32_t) {
    return "";
}

const char* RandoSave_OptionName(int32_t) {
    return "";
}

int16_t RandoSave_ActiveRecordIndex(void) {
    return -1;
}
