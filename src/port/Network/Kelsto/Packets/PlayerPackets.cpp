// The player packets: every frame the local player's state goes to each player on the
// same map, animation starts, sub-ranges and transformations as they happen; what
// arrives drives the sender's puppet. Game thread.
//
// A player packet is read and checked whole before the puppet changes: a missing or
// wrongly typed required key throws (the dispatcher logs it), and a number that is not
// finite or lies outside its field's range, an animation id no animation can have, a
// transformation outside 1 to 7 or a marker kind that does not exist makes the client
// ignore the packet with a debug line.
#include "port/Network/Kelsto.h"

#include "../DummyPlayer.h"
#include "../KelstoPeerRead.h"
#include "core1/carry.h"
#include "core2/actor/actor.h"
#include "core2/actor/actor_record.h"
#include "core2/anim/animctrl.h"
#include "core2/ch/levelcollectible.h"
#include "core2/map/gsworld.h"
#include "core2/util/pitchctl.h"
#include "core2/util/rollctl.h"
#include "core2/zv/appearance.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playeranim.h"
#include "core2/zv/playermodel.h"

#include <spdlog/spdlog.h>

#include <array>
#include <cmath>
#include <stdexcept>

namespace {

using nlohmann::json;

// Bounds of what a player packet may say.
constexpr float kMaxCoordinate = 1.0e6f;
// Ten full turns either way, so angles that were never wrapped to 0 to 360 still pass.
constexpr float kMaxAngle = 3600.0f;
constexpr float kMaxDuration = 1.0e4f;
constexpr int32_t kMaxAnimationId = 0x7FFF;
constexpr int32_t kMaxMarkerKind = static_cast<int32_t>(MARKER_KIND_MASK);

// A value of the right type that the puppet cannot take.
class Unfit : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Throws Unfit, which the packet handlers below catch to drop the packet. Errors of type are
// thrown as plain std::runtime_error instead, pass those handlers by and reach the dispatcher.
[[noreturn]] void RefuseValue(const char* key) {
    throw Unfit(std::string("\"") + key + "\" is out of range");
}

float CheckedNumber(const json& value, const char* key, float low, float high) {
    if (!value.is_number()) {
        throw std::runtime_error(std::string("\"") + key + "\" is not a number");
    }
    const double number = value.get<double>();
    // The check is made on the double, before narrowing, so 1e300 is refused and not cast to
    // float. NaN needs the isfinite test, because both comparisons are false for it.
    if (!std::isfinite(number) || number < low || number > high) {
        RefuseValue(key);
    }
    return static_cast<float>(number);
}

// A missing key gives the fallback without a range check. A key that is present has to be a
// number; a JSON null throws.
float Number(const json& object, const char* key, float fallback, float low, float high) {
    const auto found = object.find(key);
    return found == object.end() ? fallback : CheckedNumber(*found, key, low, high);
}

// The fallback goes through the range check too, so it must lie between low and high or packets
// without the key would be refused.
int32_t Integer(const json& object, const char* key, int32_t fallback, int32_t low, int32_t high) {
    const int32_t value = KelstoRead::Signed(object, key, fallback);
    if (value < low || value > high) {
        RefuseValue(key);
    }
    return value;
}

// The two failures differ: something that is not an array throws to the dispatcher, while an array
// of the wrong length is refused as Unfit. One bad element refuses the whole array.
template <size_t N> std::array<float, N> Numbers(const json& value, const char* key, float low, float high) {
    if (!value.is_array()) {
        throw std::runtime_error(std::string("\"") + key + "\" is not an array");
    }
    if (value.size() != N) {
        RefuseValue(key);
    }
    std::array<float, N> out {};
    for (size_t i = 0; i < N; i++) {
        out[i] = CheckedNumber(value[i], key, low, high);
    }
    return out;
}

// For keys that have no sensible default. The range given applies to each element.
template <size_t N> std::array<float, N> RequiredNumbers(const json& object, const char* key, float low, float high) {
    return Numbers<N>(KelstoRead::Required(object, key), key, low, high);
}

// fmod keeps the sign of its input, hence the second step: -90 stays -90 and becomes 270, while
// 540 becomes 180 at once.
float Wrap360(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) {
        wrapped += 360.0f;
    }
    return wrapped;
}

Vec3f ToVec(const std::array<float, 3>& v) {
    return { v[0], v[1], v[2] };
}

// PLAYER_UPDATE and PLAYER_UPDATE_FULL as read.
struct PlayerUpdate {
    // The defaults match the fallbacks in ReadPlayerUpdate, so a field the packet leaves out has
    // the same value either way.
    int32_t map = 0;
    int32_t exit = 0;
    std::array<float, 3> pos {};
    std::array<float, 3> rot {};
    int32_t direction = 1;
    int32_t updateType = 0;
    std::array<float, 3> velocity {};
    std::array<float, 4> speedMap {};
    bool scalable = false;
    float durationScale = 0.0f;
    float duration = 0.0f;
    // Lowest duration first, then the highest; ApplyPlayerUpdate splits them by index.
    std::array<float, 2> durationRange {};
    float subrangeEnd = 1.0f;
    bool full = false;
    // True for a full update that names an animation. animId and animControl mean nothing without
    // it.
    bool hasAnimation = false;
    int32_t animId = 0;
    int32_t animControl = 2;
    std::array<uint8_t, 6> bodyParts {};
    float leftEye = 0.0f;
    float rightEye = 0.0f;
    int32_t poseBits = 0;
    bool hasCarryOffset = false;
    std::array<float, 3> carryOffset {};
    float carryYaw = 0.0f;
    // Marker kind of the carried object, 0 when the sender carries nothing.
    int32_t carry = 0;
};

// Fills a separate struct and touches no puppet, so a throw halfway leaves the puppet as it was.
// The array keys must be present, apart from the carry offset; most single values fall back to a
// default.
PlayerUpdate ReadPlayerUpdate(const json& packet) {
    PlayerUpdate read;
    read.full = packet.at("type").get<std::string>() == "PLAYER_UPDATE_FULL";
    read.map = KelstoRead::Signed(packet, "map", 0);
    read.exit = KelstoRead::Signed(packet, "exit", 0);
    read.pos = RequiredNumbers<3>(packet, "pos", -kMaxCoordinate, kMaxCoordinate);
    // The order is pitch, roll, yaw, as BuildPlayerUpdate writes it.
    read.rot = RequiredNumbers<3>(packet, "rot", -kMaxAngle, kMaxAngle);
    read.direction = Integer(packet, "direction", 1, 0, 3);
    read.updateType = Integer(packet, "updateType", 0, 0, 3);
    read.velocity = RequiredNumbers<3>(packet, "velocity", -kMaxCoordinate, kMaxCoordinate);
    read.speedMap = RequiredNumbers<4>(packet, "velRanges", -kMaxCoordinate, kMaxCoordinate);
    read.scalable = KelstoRead::Bool(packet, "scalable", false);
    read.durationScale = Number(packet, "durationScale", 0.0f, -kMaxDuration, kMaxDuration);
    read.duration = Number(packet, "duration", 0.0f, 0.0f, kMaxDuration);
    read.durationRange = RequiredNumbers<2>(packet, "durationRange", 0.0f, kMaxDuration);
    read.subrangeEnd = Number(packet, "subrange_end", 1.0f, 0.0f, 1.0f);
    // An anim_id in a plain PLAYER_UPDATE is ignored and not even range-checked.
    read.hasAnimation = read.full && packet.contains("anim_id");
    if (read.hasAnimation) {
        read.animId = Integer(packet, "anim_id", 0, 0, kMaxAnimationId);
        read.animControl = Integer(packet, "anim_control", 2, 1, 4);
    }
    // Lower, feet, turbos, upper, boots (the walrus part travels in no packet).
    read.bodyParts = { KelstoRead::Bool(packet, "ripsyLower", false),
                       KelstoRead::Bool(packet, "ripsyFeet", false),
                       KelstoRead::Bool(packet, "ripsyTurbos", false),
                       KelstoRead::Bool(packet, "ripsyUpper", false),
                       KelstoRead::Bool(packet, "ripsyBoots", false),
                       0 };
    read.leftEye = Number(packet, "tolvarLeftEye", 0.0f, 0.0f, 1.0f);
    read.rightEye = Number(packet, "tolvarRightEye", 0.0f, 0.0f, 1.0f);
    read.poseBits = KelstoRead::Signed(packet, "dorrelsBonus", 0);
    const auto offset = packet.find("carryOff");
    // The sender adds the offset while it carries something, so its absence is normal and no
    // error.
    read.hasCarryOffset = offset != packet.end();
    if (read.hasCarryOffset) {
        read.carryOffset = Numbers<3>(*offset, "carryOff", -kMaxCoordinate, kMaxCoordinate);
        read.carryYaw = Number(packet, "carryYaw", 0.0f, -kMaxAngle, kMaxAngle);
    }
    read.carry = Integer(packet, "carry", 0, 0, kMaxMarkerKind);
    return read;
}

// Expects values that ReadPlayerUpdate has already checked and tests none of them again.
void ApplyPlayerUpdate(const PlayerUpdate& read, DummyPlayer& puppet) {
    puppet.position = ToVec(read.pos);
    puppet.pitch = read.rot[0];
    puppet.roll = read.rot[1];
    puppet.direction = read.direction;
    // Facing mode 2 turns the puppet half round: a yaw of 270 becomes 450 and wraps to 90. In the
    // other modes the yaw is taken as sent, without wrapping.
    puppet.yaw = read.direction == 2 ? Wrap360(read.rot[2] + 180.0f) : read.rot[2];
    puppet.updateType = read.updateType;
    puppet.velocity = ToVec(read.velocity);
    puppet.speedMap = read.speedMap;
    puppet.scalable = read.scalable;
    puppet.durationScale = read.durationScale;
    puppet.durationMin = read.durationRange[0];
    puppet.durationMax = read.durationRange[1];
    // A puppet may have no animation yet. If it has one, each update adjusts its duration and
    // range without restarting it.
    if (puppet.animation != nullptr) {
        anim_controller_duration_set(puppet.animation, read.duration);
        anim_controller_range_set(puppet.animation, 0.0f, read.subrangeEnd);
    }
    if (read.hasAnimation) {
        // Comes after the adjustment above, so the animation the packet names is what the puppet
        // ends up with. It starts from 0 and without smoothing.
        puppet.PlayAnimation(read.animId, read.duration, read.animControl, 0.0f, read.subrangeEnd, false);
    }
    puppet.bodyParts = read.bodyParts;
    puppet.leftEye = read.leftEye;
    puppet.rightEye = read.rightEye;
    puppet.poseBits = read.poseBits;
}

// Takes the packet by value: a caller in a loop keeps its own untouched for the next recipient,
// and a caller that is done with it can move it in.
json WithTarget(json packet, uint32_t target) {
    packet["targetClientId"] = target;
    return packet;
}

// Takes a snapshot of the local player. The keys have to stay in step with ReadPlayerUpdate, which
// throws if one of the required arrays is missing.
json BuildPlayerUpdate(bool full) {
    Vec3f pos;
    player_pos_get(&pos);
    Vec3f velocity;
    player_velocity_get(&velocity);
    float speedMap[4];
    player_anim_speed_map_get(speedMap);
    float lowest = 0.0f;
    float highest = 0.0f;
    player_anim_speed_range_get(&lowest, &highest);
    const AnimController* animation = player_anim_controller_get();
    float rangeStart = 0.0f;
    float rangeEnd = 1.0f;
    // Without an animation the packet says duration 0 and range end 1, both inside the receiver's
    // bounds. The range start is read here but not sent.
    if (animation != nullptr) {
        anim_controller_range_get(animation, &rangeStart, &rangeEnd);
    }
    json packet = {
        { "type", full ? "PLAYER_UPDATE_FULL" : "PLAYER_UPDATE" },
        { "map", map_current_id() },
        { "exit", map_current_entrance() },
        { "pos", { pos.x, pos.y, pos.z } },
        { "rot", { pitchctl_current(), rollctl_current(), player_facing_get() } },
        { "direction", player_model_facing_mode_get() },
        { "updateType", player_anim_duration_mode_get() },
        { "velocity", { velocity.x, velocity.y, velocity.z } },
        { "velRanges", { speedMap[0], speedMap[1], speedMap[2], speedMap[3] } },
        { "scalable", player_anim_duration_scale_flag_get() },
        { "durationScale", player_anim_duration_scale_get() },
        { "duration", animation != nullptr ? anim_controller_duration_get(animation) : 0.0f },
        { "durationRange", { lowest, highest } },
        { "subrange_end", rangeEnd },
        { "ripsyUpper", player_ripsy_upper_shown() },
        { "ripsyLower", player_ripsy_lower_shown() },
        { "ripsyFeet", player_ripsy_feet_shown() },
        { "ripsyTurbos", player_ripsy_turbos_shown() },
        { "ripsyBoots", player_ripsy_boots_shown() },
        { "tolvarLeftEye", player_eye_left_get() },
        { "tolvarRightEye", player_eye_right_get() },
        { "dorrelsBonus", player_flag_variant_get() },
        { "quiet", true },
    };
    // What makes an update full: the receiver can start the right animation from these two keys
    // without having seen the PLAYER_ANIM that began it.
    if (full && animation != nullptr) {
        packet["anim_id"] = anim_controller_anim_id_get(animation);
        packet["anim_control"] = anim_controller_mode_get(animation);
    }
    int32_t carried = 0;
    ActorMarker* marker = carry_actor_get();
    // A marker may have no actor; the player then counts as carrying nothing.
    ActorRecord* actor = marker != nullptr ? marker_get_actor(marker) : nullptr;
    if (actor != nullptr) {
        // Sent relative to the player: an object at x 130 with the player at 100 gives 30. The yaw
        // is the difference to the player's facing, wrapped because it can be negative.
        packet["carryOff"] = { actor->position.x - pos.x, actor->position.y - pos.y, actor->position.z - pos.z };
        packet["carryYaw"] = Wrap360(actor->yaw - player_facing_get());
        carried = marker_kind_get(marker);
    }
    // Sent with 0 as well, which is how receivers learn that the object was put down.
    packet["carry"] = carried;
    return packet;
}

// The puppet of the packet's sender, or null for a sender without one.
DummyPlayer* SenderPuppet(const Kelsto& client, const json& packet, uint32_t& id) {
    // The sender must be both a known client and the owner of a puppet. The id is filled in even
    // when the answer is null. The pointer stays owned by puppets, so it must not be kept beyond
    // the handling of the packet.
    KelstoRead::Required(packet, "clientId");
    id = KelstoRead::Unsigned(packet, "clientId", 0);
    const auto puppet = client.puppets.find(id);
    return client.clients.count(id) != 0 && puppet != client.puppets.end() ? puppet->second.get() : nullptr;
}

} // namespace

// Uses the same four conditions as SendToPlayersOnMap. Senders ask it first to avoid building a
// packet that nobody would get, so the two must be changed together.
bool Kelsto::HasRemotePlayerOnMap() const {
    const int32_t map = map_current_id();
    for (const auto& [id, state] : clients) {
        if (state.online && state.isSaveLoaded && !state.self && state.map == map) {
            return true;
        }
    }
    return false;
}

// Sends one message per recipient, each a copy with its own targetClientId. The caller's packet
// must not depend on who receives it.
void Kelsto::SendToPlayersOnMap(const json& packet) {
    const int32_t map = map_current_id();
    for (const auto& [id, state] : clients) {
        if (state.online && state.isSaveLoaded && !state.self && state.map == map) {
            SendJsonToRemote(WithTarget(packet, id));
        }
    }
}

void Kelsto::SendToPlayersInLevel(const json& packet) {
    const int32_t level = Kelsto_GetLevelOfMap(map_current_id());
    for (const auto& [id, state] : clients) {
        // Compares levels, not maps, so players on another map of the same level are reached too.
        if (state.online && state.isSaveLoaded && !state.self && Kelsto_GetLevelOfMap(state.map) == level) {
            SendJsonToRemote(WithTarget(packet, id));
        }
    }
}

// Target 0 means everyone on the map, so 0 cannot name a single client. With another target the
// map test is skipped: HandlePacket_MapLoad has made it already.
void Kelsto::SendPlayerUpdate(bool full, uint32_t target) {
    if (!Kelsto_IsInPlay() || (target == 0 && !HasRemotePlayerOnMap())) {
        return;
    }
    json packet = BuildPlayerUpdate(full);
    if (target != 0) {
        SendJsonToRemote(WithTarget(std::move(packet), target));
    } else {
        SendToPlayersOnMap(packet);
    }
}

void Kelsto::SendPlayerAnim(int32_t id, float duration, int32_t control, float start, float subrangeEnd,
                            bool smooth) {
    if (!Kelsto_IsInPlay() || !HasRemotePlayerOnMap()) {
        return;
    }
    SendToPlayersOnMap({ { "type", "PLAYER_ANIM" },
                         { "id", id },
                         { "duration", duration },
                         { "control", control },
                         { "start", start },
                         { "subrange_end", subrangeEnd },
                         { "smooth", smooth } });
}

void Kelsto::SendPlayerSubrange(float duration, float end) {
    if (!Kelsto_IsInPlay() || !HasRemotePlayerOnMap()) {
        return;
    }
    SendToPlayersOnMap({ { "type", "PLAYER_SUBRANGE" }, { "duration", duration }, { "end", end } });
}

// Without a target the packet goes out with no map filter, unlike the animation packets, so
// players on other maps hear of the change as well. A receiver without a puppet for the sender
// ignores it.
void Kelsto::SendPlayerTransform(int32_t transformation, uint32_t target) {
    json packet = { { "type", "PLAYER_TRANSFORM" }, { "id", transformation } };
    if (target != 0) {
        packet["targetClientId"] = target;
    }
    SendJsonToRemote(std::move(packet));
}

void Kelsto::OnPlayerUpdate(const json& packet) {
    KelstoRead::Required(packet, "clientId");
    const uint32_t id = KelstoRead::Unsigned(packet, "clientId", 0);
    const auto client = clients.find(id);
    if (client == clients.end() || client->second.self) {
        return;
    }
    // Declared outside the try block because it is used after it. Nothing of the client changes
    // until the whole packet has been read.
    PlayerUpdate read;
    try {
        read = ReadPlayerUpdate(packet);
    } catch (const Unfit& e) {
        SPDLOG_DEBUG("[Kelsto] Ignoring a player update of client {}: {}", id, e.what());
        return;
    }
    // Stored before RefreshPuppet, which gets just the id and has to find the new map in the
    // client's state.
    client->second.map = read.map;
    client->second.exit = read.exit;
    RefreshPuppet(id);
    // Looked up after the refresh, since the refresh may change which puppets exist. A client
    // without one still has its map and exit updated.
    const auto puppet = puppets.find(id);
    if (puppet == puppets.end()) {
        return;
    }
    ApplyPlayerUpdate(read, *puppet->second);
    const Vec3f offset = read.hasCarryOffset ? ToVec(read.carryOffset) : Vec3f {};
    // Called for every update applied, also with carry 0, so that a dropped object is let go.
    // Without an offset the zero point and yaw 0 are passed.
    levelcollectible_remote_hold(id, read.carry, &offset, read.hasCarryOffset ? read.carryYaw : 0.0f);
}

void Kelsto::OnPlayerAnim(const json& packet) {
    uint32_t id = 0;
    DummyPlayer* puppet = SenderPuppet(*this, packet, id);
    if (puppet == nullptr) {
        return;
    }
    // All six values are read before PlayAnimation is called, so a refused one leaves the running
    // animation alone.
    try {
        const int32_t animId = Integer(packet, "id", 0, 0, kMaxAnimationId);
        const float duration = Number(packet, "duration", 0.0f, 0.0f, kMaxDuration);
        const int32_t control = Integer(packet, "control", 1, 1, 4);
        const float start = Number(packet, "start", 0.0f, 0.0f, 1.0f);
        const float end = Number(packet, "subrange_end", 1.0f, 0.0f, 1.0f);
        const bool smooth = KelstoRead::Bool(packet, "smooth", false);
        puppet->PlayAnimation(animId, duration, control, start, end, smooth);
    } catch (const Unfit& e) {
        SPDLOG_DEBUG("[Kelsto] Ignoring an animation of client {}: {}", id, e.what());
    }
}

void Kelsto::OnPlayerSubrange(const json& packet) {
    uint32_t id = 0;
    DummyPlayer* puppet = SenderPuppet(*this, packet, id);
    if (puppet == nullptr) {
        return;
    }
    try {
        const float duration = Number(packet, "duration", 0.0f, 0.0f, kMaxDuration);
        const float end = Number(packet, "end", 1.0f, 0.0f, 1.0f);
        // Changes where the current animation ends and how long it lasts, without naming a new
        // one.
        puppet->SetSubrange(end, duration);
    } catch (const Unfit& e) {
        SPDLOG_DEBUG("[Kelsto] Ignoring a sub-range of client {}: {}", id, e.what());
    }
}

void Kelsto::OnPlayerTransform(const json& packet) {
    uint32_t id = 0;
    DummyPlayer* puppet = SenderPuppet(*this, packet, id);
    if (puppet == nullptr) {
        return;
    }
    try {
        // Integer throws before the assignment, so an id of 0 or 8 keeps the old transformation
        // and its model. RefreshModel has to follow the assignment to pick up the new value.
        puppet->transformation = Integer(packet, "id", 1, 1, 7);
        puppet->RefreshModel();
    } catch (const Unfit& e) {
        SPDLOG_DEBUG("[Kelsto] Ignoring a transformation of client {}: {}", id, e.what());
    }
}
