/* Plain C code calling the console-variable exports, as the game does. */
#include "libquillon/bridge/consolevariablebridge.h"

int CallConsoleVariablesFromC(void) {
    ColorRGBA colour = { 1, 2, 3, 4 };
    CVarRegisterInteger("gFromC.Int", 41);
    CVarSetInteger("gFromC.Int", CVarGetInteger("gFromC.Int", 0) + 1);
    CVarSetColor("gFromC.Colour", colour);
    return CVarGetInteger("gFromC.Int", 0) + CVarGetColor("gFromC.Colour", colour).a;
}
