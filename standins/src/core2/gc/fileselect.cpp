// Stand-in for the file-select screen's teardown: nothing held to free.
#include "core2/gc/fileselect.h"

void fileselect_screen_free(void) {}
