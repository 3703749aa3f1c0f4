#pragma once
// The memory a received or queued packet holds, as the stores of packets count it.
#include <nlohmann/json.hpp>

#include <cstddef>

// Bytes the packet's values take: each value's own size, the text of its strings and
// keys, and the bookkeeping of each object member. Walks the packet without recursion,
// whatever its depth.
size_t Kelsto_PacketBytes(const nlohmann::json& packet);
