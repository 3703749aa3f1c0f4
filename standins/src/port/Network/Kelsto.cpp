// Stand-in for the co-op client's puppets and menu: no puppets, no menu entries.
#include "port/Network/Kelsto.h"

void Kelsto_ClearPuppets() {}

void RegisterKelstoMenuWidgets() {}
