// Stand-in for the loose mods, language packs and the port's resource types: nothing
// is mounted and no factory registered.
#include "port/Engine.h"

void GameEngine::LoadLooseModDirectories(const std::string&) {}

void GameEngine::LoadLanguagePacks() {}

void GameEngine::RegisterResourceFactories(std::shared_ptr<Corran::ResourceLoader>) {}
