/*
 * Defaulted constructor and destructor; no drop handler is registered here.
 */
#include "corran/window/FileDropMgr.h"

namespace Corran {

FileDropMgr::FileDropMgr() = default;
FileDropMgr::~FileDropMgr() = default;

} // namespace Corran
