/*
 * Estimates a packet's memory by visiting its values from a stack of pointers kept on the heap, so
 * deep nesting cannot exhaust the call stack.
 */
#include "port/Network/Kelsto/KelstoPacketBytes.h"

#include <vector>

namespace {

// What a map node of an object member holds besides its key's text and its value.
constexpr size_t kMemberBytes = 64;

} // namespace

// For {"a": "xy"} the sum is two json values, 64 + 1 for the member and 2 for the text.
size_t Kelsto_PacketBytes(const nlohmann::json& packet) {
    size_t bytes = 0;
    std::vector<const nlohmann::json*> pending = { &packet };
    while (!pending.empty()) {
        const nlohmann::json* value = pending.back();
        pending.pop_back();
        bytes += sizeof(nlohmann::json);
        if (value->is_string()) {
            bytes += value->get_ref<const std::string&>().size();
        } else if (value->is_object()) {
            for (auto member = value->begin(); member != value->end(); ++member) {
                bytes += kMemberBytes + member.key().size();
                pending.push_back(&*member);
            }
        } else if (value->is_array()) {
            for (const nlohmann::json& element : *value) {
                pending.push_back(&element);
            }
        }
    }
    return bytes;
}
