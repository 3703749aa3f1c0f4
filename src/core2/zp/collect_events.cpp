// Map 39's two small piece events. Event a waits for the three switches to be pressed
// and places piece 45 at the NodeProp of actor id 350; event b counts the throwers the
// map places and, once all are beaten, places piece 49 at the NodeProp of actor id
// 296. Both records outlive the map; only the set-up hooks rewrite them, and the
// counters may be called in any stage.
#include "core2/zp/zilbery.h"

#include "core1/music.h"
#include "core2/ch/spawnqueue.h"
#include "core2/fx/piecelist.h"
#include "core2/hud/plinketscore.h"
#include "core2/level/world_actors.h"
#include "core2/map/gsworld.h"
#include "core2/nc/camera_script.h"
#include "core2/world/cubegrid.h"

namespace {

constexpr int32_t kEventMap = 39;
constexpr int32_t kPieceMarkerActor = 76;

enum Stage : uint8_t { kOff = 0, kWaiting = 1, kCounting = 2, kDone = 3 };

struct CollectEventA {
    uint8_t stage;
    int32_t switchesLeft;
    int32_t frames;
    Vec3f piecePoint;
    bool pointFound;
};

struct CollectEventB {
    uint8_t stage;
    int32_t enemiesAlive;
    int32_t enemiesCounted;
    int32_t frames;
    Vec3f piecePoint;
    bool pointFound;
};

CollectEventA gEventA;
CollectEventB gEventB;

bool PieceOpen(int32_t piece) {
    return map_current_id() == kEventMap && !puzzlepiece_is_collected(piece) && !puzzlepiece_is_known(piece);
}

// The stage-2 count: true on the update after the count reached its end, when the
// piece shows (with its camera script and marker) where the point was found.
bool CountThenPlace(int32_t& frames, int32_t last, bool pointFound, const Vec3f& point, int32_t camera,
                    int32_t piece) {
    if (frames < last) {
        frames++;
        return false;
    }
    if (pointFound) {
        camera_script_start(camera);
        fx_piece_spawn(piece, &point);
        spawnqueue_add4(spawn_actor_at_float, kPieceMarkerActor, spawnqueue_float_word(point.x),
                        spawnqueue_float_word(point.y), spawnqueue_float_word(point.z));
    }
    return true;
}

} // namespace

void overlay9_collect_event_a_init(void) {
    if (PieceOpen(45)) {
        gEventA.pointFound = nodeprop_position_by_id(350, &gEventA.piecePoint);
        gEventA.stage = kWaiting;
        gEventA.switchesLeft = 3;
    } else {
        gEventA.stage = kOff;
    }
}

void overlay9_collect_event_a_update(void) {
    switch (gEventA.stage) {
        case kWaiting:
            if (gEventA.switchesLeft <= 0) {
                gEventA.stage = kCounting;
                music_track_play(45, 28000);
                gEventA.frames = 0;
            }
            break;
        case kCounting:
            if (CountThenPlace(gEventA.frames, 30, gEventA.pointFound, gEventA.piecePoint, 17, 45)) {
                gEventA.stage = kDone;
            }
            break;
        default:
            break;
    }
}

void overlay9_collect_event_a_count_down(void) {
    gEventA.switchesLeft--;
}

void overlay9_collect_event_b_init(void) {
    if (PieceOpen(49)) {
        gEventB.pointFound = nodeprop_position_by_id(296, &gEventB.piecePoint);
        gEventB.stage = kWaiting;
        gEventB.enemiesAlive = 0;
        gEventB.enemiesCounted = 0;
    } else {
        gEventB.stage = kOff;
    }
}

void overlay9_collect_event_b_update(void) {
    switch (gEventB.stage) {
        case kWaiting:
            if (gEventB.enemiesAlive == 0 && gEventB.enemiesCounted != 0) {
                gEventB.stage = kCounting;
                gEventB.frames = 0;
            }
            break;
        case kCounting:
            if (CountThenPlace(gEventB.frames, 75, gEventB.pointFound, gEventB.piecePoint, 18, 49)) {
                gEventB.stage = kDone;
            }
            break;
        default:
            break;
    }
}

// The thrower (the shared enemy kind) counts itself in on its first frame and out when
// beaten.
void overlay9_thrower_added(void) {
    gEventB.enemiesCounted++;
    gEventB.enemiesAlive++;
}

void overlay9_thrower_removed(void) {
    gEventB.enemiesAlive--;
}
