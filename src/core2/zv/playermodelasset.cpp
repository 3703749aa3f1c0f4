// The model asset of the player's current form, fetched while a map loads.
#include "core2/model/assetfetch.h"
#include "core2/map/gsworld.h"
#include "core2/zv/playerpredicates.h"
#include "core2/zv/movestate.h"
#include "core2/zv/player.h"
#include "core2/zv/playermodule.h"
#include "port/Patches/GraphicsPatches.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int32_t kNormalModelLowDetail = 845;
constexpr int32_t kNormalModel = 846;
// The models of transformations 2 to 7.
constexpr int32_t kFormModels[] = { 847, 879, 857, 884, 866, 854 };
constexpr int32_t kFirstForm = 2;

// The maps whose normal form uses the low-detail model.
bool LowDetailMap(int32_t map) {
    static constexpr int32_t kMaps[] = { 1, 2, 7, 11, 13, 18, 27, 32, 39, 49, 50, 86 };
    return std::find(std::begin(kMaps), std::end(kMaps), map) != std::end(kMaps) || (map >= 67 && map <= 70) ||
           (map >= 123 && map <= 126) || (map >= 129 && map <= 138);
}

void* sModelAsset;

} // namespace

int32_t player_model_asset_choose(void) {
    const int32_t form = player_transform_get();
    if (form >= kFirstForm && form < kFirstForm + static_cast<int32_t>(std::size(kFormModels))) {
        return kFormModels[form - kFirstForm];
    }
    return LowDetailMap(map_current_id()) && !GraphicsPatches_GetDisableLod() ? kNormalModelLowDetail : kNormalModel;
}

void player_model_asset_load(void) {
    sModelAsset = player_entered_from_hub() ? nullptr : asset_fetch_model(player_model_asset_choose());
}

// The resource layer's release of a model is empty, and the held pointer stays.
void player_model_asset_release(void) {}

void* player_model_asset_get(void) {
    return sModelAsset;
}
