#pragma once
// Vertex loads of display lists that point into the middle of a vertex asset, by
// address. The registry holds the entries of the asset file being processed.
namespace GFXDOverride {

// Forgets every entry; the driver calls it when it begins an asset file.
void ClearVtxOverlaps();

} // namespace GFXDOverride
