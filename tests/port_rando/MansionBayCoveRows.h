#pragma once
// Expected regions of Zobbly Wemple Mansion (77 to 96), Xandry Qoddle Bay (101 to 116)
// and Jezzel Quelmish Cove (118 to 125), in the shape of HubWorldRows.h.
#include "HubWorldRows.h"

// In region id order.
const std::vector<RegionRow>& MansionBayCoveRows();
