#pragma once
// The world units' builders: each moves its world's regions into the region table
// (RandoRegion.h), replacing what the table held under their ids. The start-up pass
// of the init-function registry runs them (RandoWorldUnits.cpp).

void RandoLogic_BuildVorblequipSwamp(void);
void RandoLogic_BuildJorrumsCavern(void);
void RandoLogic_BuildZickleZockleWood(void);
void RandoLogic_BuildZilberyPeak(void);
void RandoLogic_BuildQuasbisValley(void);
void RandoLogic_BuildLair(void);
void RandoLogic_BuildZorblesMountain(void);
void StartAreaLogic_Build(void);
