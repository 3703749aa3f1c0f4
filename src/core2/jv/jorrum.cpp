// Jorrum, the chained machine whale of map 11: a level object the map's hooks own. He
// watches the player, greets him once, rises out of the water once the crank has been
// turned, and raised lets the player into his inside and the switch room. He is solid
// through a collision provider of his own, and carries the player standing on him.
#include "core2/jv/cavern.h"

#include "core1/heap.h"
#include "core1/sfxplayer.h"
#include "core1/viewport.h"
#include "core2/anim/bonepose.h"
#include "core2/anim/skelanim.h"
#include "core2/ch/creaturekit.h"
#include "core2/ch/playerprobe.h"
#include "core2/ch/shared_actors.h"
#include "core2/gc/dialog.h"
#include "core2/hud/plinketscore.h"
#include "core2/level/world_actors.h"
#include "core2/map/gsworld.h"
#include "core2/map/warp.h"
#include "core2/model/assetfetch.h"
#include "core2/model/modelrender.h"
#include "core2/state/frametime.h"
#include "core2/util/rand.h"
#include "core2/world/collision_mesh.h"
#include "core2/world/cubegrid.h"
#include "core2/world/vtxlist.h"
#include "core2/zv/player.h"
#include "core2/zv/playerquery.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kMap = 11;
constexpr int32_t kModel = 2190;
constexpr int32_t kIdleAnim = 195;
constexpr int32_t kGreetAnim = 196;
constexpr float kAnimSeconds = 10.0f;
constexpr int32_t kRaisedPiece = 23;
constexpr int32_t kTalkNodeActor = 59;
constexpr int32_t kGreetText = 3371;
constexpr int32_t kGreetFlags = 14;
constexpr float kX = 5500.0f;
constexpr float kRaisedHeight = 1100.0f;
constexpr float kRiseSpeed = 100.0f;
constexpr float kNearTalk = 200.0f;
// A full pulse of 1 fades out in 2 seconds.
constexpr float kPulseFall = 0.5f;
// A lid needs about 0.13 seconds for each way of a blink.
constexpr float kBlinkSpeed = 7.5f;
// The world state in which the level objects update.
constexpr int32_t kWorldPlaying = 2;
// Seen from beyond these camera x he is not drawn.
constexpr float kDrawLeft = -2600.0f;
constexpr float kDrawRight = 11600.0f;
// Where the ground probe's contact lies above the point the player is put at.
constexpr float kContactHeight = 10.0f;

constexpr int32_t kNodeBlowhole = 5;
constexpr int32_t kNodeSwitchRoom = 6;
constexpr int32_t kNodeFirstTooth = 7;
constexpr int32_t kNodeSecondTooth = 9;
constexpr int32_t kNodeRightEye = 15;
constexpr int32_t kNodeLeftEye = 16;

// The whole state of the one whale, built by overlay2_map11_init and emptied by
// overlay2_map11_end. A state of 0 means the rest must not be relied on, and the functions here
// test it before using the pointers. The collision and the first vertex block belong to the model;
// the animation, touch sphere, node table and vertex copy are freed at the end.
struct Whale {
    int32_t state;
    SkeletalAnimPlayer* anim;
    uint8_t slot;
    void* touch;
    void* model;
    const QZCollisionHeader* collision;
    ModelNodeTable* nodes;
    // The model's own vertex block and a copy; they change places every draw.
    void* vertices[2];
    // Index of the block the latest draw used; the collision queries read the same one.
    int32_t current;
    Vec3f position;
    Vec3f talkPoint;
    bool playerNear;
    // Set by the first greeting, so that later approaches in the same visit play the animation
    // without the text.
    bool talked;
    bool warped;
    float stateTimer;
    // From 1, fully swollen, down to 0, the plain animated size.
    float pulse;
    float ambientTimer;
    float eyelid;
    // 0 while waiting for the next blink, 1 while eyelid grows towards 1, -1 while it goes back to
    // 0.
    int32_t blinkDirection;
    float blinkWait;
    // Where the ground probe last met him: the contact the draw carries the player from.
    Vec3f contact;
    // Whether a draw has placed his model's nodes.
    bool nodesPlaced;
};

Whale sWhale;

const Vec3f kNoRotation = { 0.0f, 0.0f, 0.0f };

const QZVertexList* CurrentVertices() {
    return static_cast<const QZVertexList*>(sWhale.vertices[sWhale.current]);
}

Vec3f ToModel(const Vec3f& p) {
    return { p.x - sWhale.position.x, p.y - sWhale.position.y, p.z - sWhale.position.z };
}

Vec3f ToWorld(const Vec3f& p) {
    return { p.x + sWhale.position.x, p.y + sWhale.position.y, p.z + sWhale.position.z };
}

// Guards the three collision queries and CarryPlayer. The collision or vertices are null when the
// model could not be fetched or lacks them, and he is then simply not solid.
bool Solid() {
    return sWhale.state != 0 && sWhale.collision != nullptr && CurrentVertices() != nullptr;
}

float Distance(const Vec3f& a, const Vec3f& b) {
    return vec3f_distance(&a, &b);
}

void PlayAnim(int32_t anim, float blend) {
    if (sWhale.anim != nullptr) {
        skel_anim_switch(sWhale.anim, anim, blend, kAnimSeconds);
    }
}

// Where node n of his model was last drawn; false before any draw placed it.
bool NodeAt(int32_t n, Vec3f* out) {
    // The order of the tests matters: the node table is consulted only once he exists and has been
    // drawn.
    return sWhale.state != 0 && sWhale.nodesPlaced && model_node_position_get(sWhale.nodes, n, out);
}

void FindTalkPoint() {
    if (!nodeprop_position_by_id(kTalkNodeActor, &sWhale.talkPoint)) {
        // With no such node in the map, the point is put a million units down, so the 200-unit
        // nearness test fails for a player anywhere in normal play.
        sWhale.talkPoint = { 0.0f, -1000000.0f, 0.0f };
    }
}

// Plays at a fixed place, not at his position, and picks the wait of 3 to 6 seconds until the next
// groan.
void Groan() {
    const Vec3f at = { 4000.0f, 3500.0f, 0.0f };
    const float pitch = rand_range(0.5f, 0.7f);
    if (overlay2_jorrum_is_raised()) {
        sfx_play_at(208, pitch, 20000, &at, 2000.0f, 4000.0f);
    } else {
        sfx_play_at_water1(208, pitch, 20000, &at, 2000.0f, 4000.0f);
    }
    sWhale.ambientTimer = rand_range(3.0f, 6.0f);
}

// One step of the blink cycle: wait, run eyelid up to 1, run it back to 0, then draw a new wait of
// 0.1 to 7 seconds. The clamps stop a long frame from carrying eyelid out of the 0 to 1 range that
// SetSelectors counts on.
void Blink(float dt) {
    if (sWhale.blinkDirection == 0) {
        sWhale.blinkWait -= dt;
        if (sWhale.blinkWait <= 0.0f) {
            sWhale.blinkDirection = 1;
        }
    }
    sWhale.eyelid += kBlinkSpeed * static_cast<float>(sWhale.blinkDirection) * dt;
    if (sWhale.eyelid > 1.0f) {
        sWhale.eyelid = 1.0f;
        sWhale.blinkDirection = -1;
    } else if (sWhale.eyelid < 0.0f) {
        sWhale.eyelid = 0.0f;
        sWhale.blinkDirection = 0;
        sWhale.blinkWait = rand_range(0.1f, 7.0f);
    }
}

// The blowhole's groans of the raised whale, at the start and 0.3 into each cycle.
void BreathSounds() {
    // Must follow skel_anim_update in the same frame, since it compares the animation's times
    // before and after that step. The caller has made sure there is an animation.
    float previous = 0.0f;
    float now = 0.0f;
    skel_anim_times_get(sWhale.anim, &previous, &now);
    Vec3f at;
    if (!overlay2_jorrum_node5(&at)) {
        return;
    }
    // The time runs backwards only when the cycle wraps, for example from 0.99 to 0.01.
    if (now < previous) {
        sfx_play_packed_at(creature::Packed(126, 32288 / 32, 613), &at, 1000u | (5000u << 16));
    }
    if (skel_anim_passed(sWhale.anim, 0.3f)) {
        sfx_play_packed_at(creature::Packed(126, 32288 / 32, 511), &at, 1000u | (5000u << 16));
    }
}

// The running animation serves as the memory of whether the player was already near, so each
// switch is made once on coming and once on leaving. Without an animation the idle one is assumed,
// and talked alone keeps the text from starting every frame.
void Greet() {
    const int32_t anim = sWhale.anim != nullptr ? skel_anim_id_get(sWhale.anim) : kIdleAnim;
    if (sWhale.playerNear && anim != kGreetAnim) {
        PlayAnim(kGreetAnim, 1.0f);
        if (!sWhale.talked) {
            // The pointer leads to the three floats of his position, which stay in place because
            // sWhale is static.
            dialog_start(kGreetText, kGreetFlags, &sWhale.position.x, nullptr, nullptr, nullptr);
            sWhale.talked = true;
        }
    } else if (!sWhale.playerNear && anim == kGreetAnim) {
        PlayAnim(kIdleAnim, 1.0f);
    }
}

// The ways out of the raised whale: the switch room by his blowhole, his inside through
// the surfaces that lead in (one warp a visit).
void Doorways(const Vec3f& player) {
    Vec3f door;
    // Besides being within 130 units, the player must be less than 50 above the node, so passing
    // high over it does not open the way.
    if (NodeAt(kNodeSwitchRoom, &door) && Distance(player, door) < 130.0f &&
        player.y - door.y < 50.0f) {
        map_warp(33, 1);
        return;
    }
    // The surface flag can stay set for several frames after a warp is asked for; this keeps the
    // request from being repeated. The flag is cleared when the map is set up again.
    if (sWhale.warped) {
        return;
    }
    if (player_surface_flags_test(2u) != 0) {
        map_warp_from_player(34, 5, 180);
        sWhale.warped = true;
    } else if (player_surface_flags_test(4u) != 0) {
        map_warp_from_player(34, 4, 0);
        sWhale.warped = true;
    }
}

// Changes the animated pose just before it is drawn. The eye nodes come from an earlier draw, so
// the eyes are left as animated until he has been drawn once.
void PoseBones(BonePose* pose, const Vec3f& player) {
    float scale[3];
    bone_pose_scale_get(pose, 64, scale);
    for (float& s : scale) {
        // Moves each scale towards 1.3 by the share in pulse: a scale of 1 becomes 1.3 at pulse 1,
        // 1.15 at 0.5, and stays 1 at 0.
        s += (1.3f - s) * sWhale.pulse;
    }
    bone_pose_scale_set(pose, 64, scale);
    // While he is chained, two groups of three bones are held turned by 27 degrees in opposite
    // directions, in place of their animated rotation.
    if (sWhale.state == 1) {
        const Vec3f in = { 0.0f, 27.0f, 0.0f };
        const Vec3f out = { 0.0f, -27.0f, 0.0f };
        for (int32_t bone = 68; bone <= 70; bone++) {
            bone_pose_rotation_set_euler(pose, bone, &in);
        }
        for (int32_t bone = 71; bone <= 73; bone++) {
            bone_pose_rotation_set_euler(pose, bone, &out);
        }
    }
    const int32_t eyes[2][2] = { { 66, kNodeLeftEye }, { 67, kNodeRightEye } };
    for (const auto& eye : eyes) {
        Vec3f node;
        if (!NodeAt(eye[1], &node)) {
            continue;
        }
        Vec3f d = { player.x - node.x, player.y - node.y, player.z - node.z };
        const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        // A player exactly at the node gives a zero length; skipping the division leaves the eye
        // looking straight ahead.
        if (length > 0.0f) {
            d = { d.x / length, d.y / length, d.z / length };
        }
        // The direction has length 1, so neither angle goes beyond 45 degrees: a player straight
        // above gives y 1 and so -45 in the last angle.
        const Vec3f look = { 0.0f, 45.0f * d.z, -45.0f * d.y };
        bone_pose_rotation_set_euler(pose, eye[0], &look);
    }
}

void SetSelectors(const Vec3f& camera) {
    model_draw_selector_set(1, overlay2_jorrum_is_raised() ? 1 : 0);
    const bool near = camera.x >= 100.0f;
    // Maps eyelid to the choices 1 to 4: 0 gives 1, 0.5 gives 2.995 and so 2, 1 gives 4.99 and so
    // 4. A factor of 4 would give 5 at the full value. From camera x 100 on, the first choice is
    // used throughout.
    const int32_t lid = near ? 1 : static_cast<int32_t>(sWhale.eyelid * 3.99f + 1.0f);
    model_draw_selector_set(2, lid);
    model_draw_selector_set(3, lid);
    for (int32_t n = 4; n <= 8; n++) {
        model_draw_selector_set(n, near ? 1 : 0);
    }
}

// The player standing on him moves with him: the contact the ground probe recorded,
// found again where the whale now is.
void CarryPlayer() {
    Vec3f moved;
    // A failed test moves nothing. It must run after the position and vertex block of this frame
    // are settled, since it looks for the contact on the whale as now drawn.
    if (Solid() && touch_sphere_test(sWhale.touch, &sWhale.position, &kNoRotation, 1.0f, nullptr,
                          sWhale.vertices[sWhale.current], &sWhale.contact, &moved)) {
        moved.y -= kContactHeight;
        player_offset_to(&moved);
    }
}

} // namespace

// His collision is only moved, never turned or scaled: the queries run in his model's
// space on points moved by his position, and their answers are moved back.
const QZCollisionTri* overlay2_jorrum_collide_line(const Vec3f* start, Vec3f* end, Vec3f* normal, uint32_t mask) {
    if (!Solid()) {
        return nullptr;
    }
    const Vec3f from = ToModel(*start);
    // A copy, so that the caller's end point stays as it was on a miss. The normal needs no
    // conversion, because a pure shift does not change directions.
    Vec3f to = ToModel(*end);
    const QZCollisionTri* hit = collision_mesh_line(sWhale.collision, CurrentVertices(), &from, &to, normal, mask);
    if (hit == nullptr) {
        return nullptr;
    }
    *end = ToWorld(to);
    // Other line queries must not replace the contact, or CarryPlayer would move the player from a
    // point where he does not stand.
    if (groundprobe_busy()) {
        sWhale.contact = *end;
        // Records the contact against the triangle hit and the vertex block used, for
        // touch_sphere_test to find again after he has moved.
        touch_sphere_sweep(sWhale.touch, &sWhale.position, &kNoRotation, 1.0f, nullptr, hit,
                           sWhale.vertices[sWhale.current], end);
    }
    return hit;
}

const QZCollisionTri* overlay2_jorrum_collide_swept(const Vec3f* start, Vec3f* end, float radius, Vec3f* normal,
                                                    int32_t steps, uint32_t mask) {
    if (!Solid()) {
        return nullptr;
    }
    const Vec3f from = ToModel(*start);
    Vec3f to = ToModel(*end);
    const QZCollisionTri* hit =
        collision_mesh_swept_sphere(sWhale.collision, CurrentVertices(), &from, &to, radius, normal, steps, mask);
    // As with the line query, the caller's end point changes only on a hit.
    if (hit != nullptr) {
        *end = ToWorld(to);
    }
    return hit;
}

// The answer is a triangle and a normal without a point, so nothing has to be moved back to the
// world.
const QZCollisionTri* overlay2_jorrum_collide_sphere(const Vec3f* centre, float radius, Vec3f* normal, uint32_t mask) {
    if (!Solid()) {
        return nullptr;
    }
    const Vec3f at = ToModel(*centre);
    return collision_mesh_sphere(sWhale.collision, CurrentVertices(), &at, radius, normal, mask);
}

void overlay2_jorrum_set_state(int32_t state) {
    // Leaving the rise for whatever state ends its looping slot and plays sound 127 at four
    // pitches together. Setting state 2 again while rising skips this.
    if (sWhale.state == 2 && state != 2) {
        sfx_slot_stop(sWhale.slot);
        for (const float pitch : { 0.6f, 0.8f, 0.9f, 1.0f }) {
            sfx_play_id_pitch_volume(127, pitch, 20000);
        }
    }
    // Kept because state 3 treats an arrival from the rise differently.
    const int32_t previous = sWhale.state;
    sWhale.state = state;
    sWhale.stateTimer = 0.0f;
    switch (state) {
        case 1:
            PlayAnim(kIdleAnim, 0.0f);
            break;
        case 2:
            if (sWhale.slot != 0) {
                sfx_slot_set_sound(sWhale.slot, 125);
                sfx_slot_set_water_mode(sWhale.slot, SFX_WATER_NONE);
                sfx_slot_set_pitch(sWhale.slot, 1.0f);
                sfx_slot_set_mode(sWhale.slot, 3);
                sfx_slot_set_volume(sWhale.slot, 27000);
                sfx_slot_play(sWhale.slot);
            }
            break;
        case 3:
            // After a rise the idle animation goes on without a jump; when the map starts with him
            // raised, it has to be started here.
            if (previous != 2) {
                PlayAnim(kIdleAnim, 0.0f);
            }
            // Removes the overshoot of the last step, so 1103 becomes 1100, and lifts him at once
            // when he starts raised.
            sWhale.position.y = kRaisedHeight;
            break;
        default:
            break;
    }
}

// Further calls during or after the rise do nothing.
void overlay2_jorrum_begin_rise(void) {
    if (sWhale.state == 1) {
        overlay2_jorrum_set_state(2);
    }
}

bool overlay2_jorrum_is_raised(void) {
    return sWhale.state == 3;
}

void overlay2_jorrum_pulse(int32_t flag) {
    (void)flag;
    // overlay2_map11_update lets this fade, and PoseBones turns it into the size of bone 64.
    sWhale.pulse = 1.0f;
}

bool overlay2_jorrum_node5(Vec3f* out) {
    return NodeAt(kNodeBlowhole, out);
}

bool overlay2_jorrum_nodes_7_8(Vec3f* first, Vec3f* second) {
    // The second point is written only if the first was found, so after false the caller should
    // use neither.
    return NodeAt(kNodeFirstTooth, first) && NodeAt(kNodeFirstTooth + 1, second);
}

bool overlay2_jorrum_nodes_9_10(Vec3f* first, Vec3f* second) {
    return NodeAt(kNodeSecondTooth, first) && NodeAt(kNodeSecondTooth + 1, second);
}

int32_t overlay2_jorrum_state(void) {
    return sWhale.state;
}

float overlay2_jorrum_height(void) {
    return sWhale.position.y;
}

void overlay2_map11_init(void) {
    // Set before the map test, so that in other maps the update, draw and end hooks return at
    // once.
    sWhale.state = 0;
    if (map_current_id() != kMap) {
        return;
    }
    sWhale.anim = skel_anim_new();
    sWhale.slot = sfx_slot_alloc();
    sWhale.pulse = 1.0f;
    sWhale.touch = touch_sphere_new();
    sWhale.model = asset_fetch_model(kModel);
    sWhale.collision = sWhale.model != nullptr
                           ? static_cast<const QZCollisionHeader*>(model_collision_mesh_get(sWhale.model))
                           : nullptr;
    sWhale.nodes = model_nodes_new();
    sWhale.ambientTimer = 1.0f;
    sWhale.vertices[0] = sWhale.model != nullptr ? model_vertex_block_get(sWhale.model) : nullptr;
    // The copy gives the draw two blocks to alternate between.
    sWhale.vertices[1] = sWhale.vertices[0] != nullptr ? vtxlist_clone(sWhale.vertices[0]) : nullptr;
    if (sWhale.vertices[1] == nullptr) {
        // Without room for a copy both draws use the model's own block.
        sWhale.vertices[1] = sWhale.vertices[0];
    }
    sWhale.current = 0;
    sWhale.talked = false;
    sWhale.warped = false;
    sWhale.eyelid = 0.0f;
    sWhale.blinkDirection = 0;
    sWhale.blinkWait = 1.0f;
    // Must come before the state is set below, because state 3 replaces this height of 0 with the
    // raised one.
    sWhale.position = { kX, 0.0f, 0.0f };
    sWhale.contact = {};
    sWhale.nodesPlaced = false;
    collision_provider_add(overlay2_jorrum_collide_line, overlay2_jorrum_collide_swept, overlay2_jorrum_collide_sphere);
    FindTalkPoint();
    // Last, since entering a state uses the animation, the slot and the position prepared above. A
    // known piece means that the rise has already been earned, so he starts raised.
    overlay2_jorrum_set_state(puzzlepiece_is_known(kRaisedPiece) ? 3 : 1);
}

void overlay2_map11_update(void) {
    if (sWhale.state == 0 || gsworld_state_get() != kWorldPlaying) {
        return;
    }
    const float dt = frametime_delta();
    // Covers the piece becoming known without the crank's final turn: he then rises during play
    // instead of jumping to the top.
    if (sWhale.state == 1 && puzzlepiece_is_known(kRaisedPiece)) {
        overlay2_jorrum_set_state(2);
    }
    Vec3f player;
    player_pos_get(&player);
    sWhale.playerNear = Distance(player, sWhale.talkPoint) < kNearTalk;
    sWhale.stateTimer += dt;
    if (sWhale.anim != nullptr) {
        skel_anim_update(sWhale.anim, dt, 0);
        if (sWhale.state == 3) {
            BreathSounds();
        }
    }
    if (sWhale.state == 2) {
        sWhale.position.y += kRiseSpeed * dt;
    }
    sWhale.pulse = std::max(0.0f, sWhale.pulse - kPulseFall * dt);
    switch (sWhale.state) {
        case 1:
            Greet();
            break;
        case 2:
            // Text still open, such as the greeting, is closed during the rise. The crank's
            // closing text comes 18 seconds into its scene, after the rise that starts at 5 ends
            // at about 16.
            if (dialog_is_open()) {
                dialog_close();
            }
            // Starting from 0 at 100 units a second, this is reached after about 11 seconds.
            if (sWhale.position.y >= kRaisedHeight) {
                overlay2_jorrum_set_state(3);
            }
            break;
        case 3:
            Doorways(player);
            break;
        default:
            break;
    }
    sWhale.ambientTimer -= dt;
    if (sWhale.ambientTimer <= 0.0f) {
        Groan();
    }
    Blink(dt);
}

void overlay2_map11_draw(Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    (void)vtx;
    if (sWhale.state == 0) {
        return;
    }
    Vec3f camera;
    viewport_position_get(&camera);
    // Leaving here also skips the change of vertex blocks and the carrying of the player, so
    // collision goes on with the block last drawn.
    if (camera.x < kDrawLeft || camera.x > kDrawRight) {
        return;
    }
    Vec3f player;
    player_pos_get(&player);
    BonePose* pose = sWhale.anim != nullptr ? skel_anim_pose(sWhale.anim) : nullptr;
    if (pose != nullptr) {
        // Done before the draw, so the eyes aim from node positions of the previous one.
        PoseBones(pose, player);
    }
    // Switches between 0 and 1 ahead of the draw, so that the draw, CarryPlayer and the collision
    // queries that follow all use the same block.
    sWhale.current ^= 1;
    SetSelectors(camera);
    if (sWhale.model != nullptr) {
        if (pose != nullptr) {
            // The pose, nodes, vertices and mode are settings for the model_draw call below and
            // have to be made before it.
            model_draw_pose_set(pose);
        }
        model_draw_nodes_set(sWhale.nodes);
        if (sWhale.vertices[sWhale.current] != nullptr) {
            model_draw_vertices_set(sWhale.vertices[sWhale.current]);
        }
        model_draw_mode_set(1);
        // Only a draw that gives a result counts as placing the nodes; until then the node getters
        // answer false.
        if (model_draw(gfx, mtx, &sWhale.position, &kNoRotation, 1.0f, nullptr, sWhale.model) != nullptr) {
            sWhale.nodesPlaced = true;
        }
    }
    CarryPlayer();
}

void overlay2_map11_end(void) {
    // In another map nothing was allocated, so there is nothing to release.
    if (sWhale.state == 0) {
        return;
    }
    if (sWhale.anim != nullptr) {
        skel_anim_free(sWhale.anim);
    }
    sfx_slot_release(sWhale.slot);
    heap_free(sWhale.touch);
    if (sWhale.nodes != nullptr) {
        model_nodes_free(sWhale.nodes);
    }
    // The copy, unless making it failed and both are the model's own block.
    if (sWhale.vertices[1] != sWhale.vertices[0]) {
        heap_free(sWhale.vertices[1]);
    }
    // Clears every pointer and sets the state to 0, after which Solid is false and collision
    // queries return null.
    sWhale = {};
}

void overlay2_map11_refresh(void) {
    // Nothing to do in other maps or without a node table.
    if (sWhale.state != 0 && sWhale.nodes != nullptr) {
        model_nodes_relocate(sWhale.nodes);
    }
}
