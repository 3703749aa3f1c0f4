// Stand-in for the dialog's camera choice: nothing kept.
#include "core2/gc/dialog.h"

void dialog_set_keep_camera(bool) {}
