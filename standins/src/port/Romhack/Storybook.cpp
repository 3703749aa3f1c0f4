// Stand-in for the romhack storybook: none.
#include "port/Romhack/Storybook.h"

StorybookCallback Storybook_GetDrawCallback(void) {
    return nullptr;
}
