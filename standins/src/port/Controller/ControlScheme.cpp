// Stand-in for the control schemes: the console layout, input left as it is.
#include "port/Controller/ControlScheme.h"

void port_shapeControllerInput(OSContPad*) {}
