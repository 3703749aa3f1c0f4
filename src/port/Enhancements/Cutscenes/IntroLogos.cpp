// The port's boot logo assets (see IntroLogos.h).
#include "port/Enhancements/Cutscenes/IntroLogos.h"

#include "port/Enhancements/Events/PortEvents.h"
#include "port/Enhancements/PortFeature.h"
#include "port/GameShims.h"
#include "port/InitRegistry.h"
#include "port/ResourceHelpers.h"

#include "corran/Context.h"
#include "corran/resource/Resource.h"
#include "corran/resource/ResourceManager.h"
#include "corran/resource/archive/ArchiveManager.h"

namespace {

struct PortAsset {
    uint32_t id;
    const char* path;
};
// The logo model and its two animations, under the game's asset ids.
constexpr PortAsset kLogoAssets[] = {
    { 934, "models/quorvane" },
    { 143, "anim/quorvane_walk" },
    { 144, "anim/quorvane_shrug" },
};

constexpr int32_t kFirstBootLogoMap = 30;
constexpr int32_t kSecondBootLogoMap = 31;
constexpr const char* kXylophoneTexture = "textures/intro/xylophone";
// Where the logo scene's model looks for its xylophone texture.
constexpr const char* kSceneXylophoneTexture = "assets/model/ASSET_3B1_UNNAMED_tex_6";

// The port's xylophone in place of the scene's, when an archive holds one.
void UsePortXylophone() {
    Corran::Context* context = Corran::Context::GetInstance();
    const auto resources = context != nullptr ? context->GetResourceManager() : nullptr;
    const auto archives = resources != nullptr ? resources->GetArchiveManager() : nullptr;
    if (archives == nullptr || !archives->HasFile(kXylophoneTexture)) {
        return;
    }
    const auto texture = resources->LoadResource(std::string(kXylophoneTexture));
    if (texture != nullptr && texture->GetRawPointer() != nullptr) {
        resources->CacheResource(kSceneXylophoneTexture, texture);
    }
}

void OnMapLoad(void* event) {
    for (const PortAsset& asset : kLogoAssets) {
        ResourceHelpers_PreloadAsset(asset.id, asset.path);
    }
    const int32_t map = static_cast<const MapLoadArgs*>(event)->map;
    if (map == kFirstBootLogoMap || map == kSecondBootLogoMap) {
        UsePortXylophone();
    }
}

ListenerID sMapLoad = LISTENER_ID_NONE;
RegisterInitFunc sInit(IntroLogos_Init, { "gSettings.BootSequence" });

} // namespace

void IntroLogos_Init(void) {
    PortFeature_Switch(&sMapLoad, PortEventIds::OnMapLoad, OnMapLoad, EVENT_PRIORITY_NORMAL,
                       port_getBootSequence() == 0, __FILE__, __LINE__);
}
