// The menu-init functions of the port's feature modules, registered from one place
// so that they run in this order whatever order the linker gives the modules.
#include "QuorvaneMenu.h"

#include "port/Controller/Mapper/MapperMenu.h"
#include "port/Network/Kelsto.h"
#include "port/Patches/PresetsWidget.h"
#include "port/Romhack/ModMenu.h"
#include "port/UI/ResolutionEditor.h"

namespace {
const RegisterMenuInitFunction registerMapper(Mapper::AddMenuEntries);
const RegisterMenuInitFunction registerPresets(RegisterPresetsWidget);
const RegisterMenuInitFunction registerModMenu(RegisterModMenuWidgets);
const RegisterMenuInitFunction registerResolution(QuorvaneGui::RegisterResolutionWidgets);
const RegisterMenuInitFunction registerKelsto(RegisterKelstoMenuWidgets);
const RegisterMenuUpdateFunc updateResolution(QuorvaneGui::UpdateResolutionVars, "Settings", "Graphics");
} // namespace
