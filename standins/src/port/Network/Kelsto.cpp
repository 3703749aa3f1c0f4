// Stand-in for the co-op client's puppets: there are none.
#include "port/Network/Kelsto.h"

void Kelsto_ClearPuppets() {}
