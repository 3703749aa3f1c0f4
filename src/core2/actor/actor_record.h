#pragma once
/* The records of the actor framework: one live actor (ActorRecord), the handle that
 * ties an actor or a scripted object to the prop grid (ActorMarker) and a kind's
 * state-animation entry. Only the actor framework's own modules and the actor kinds
 * read these fields; the rest of the game goes through core2/actor/actor.h. */
#include "core1/vec3.h"
#include "core2/actor/actor.h"
#include "core2/world/cube.h"

#include <stdint.h>

typedef struct AnimController AnimController;
typedef struct VarArray VarArray;
typedef struct AnimCueList AnimCueList;
typedef struct ActorCueEntry ActorCueEntry;

typedef void (*MarkerCollisionFn)(ActorMarker* marker, ActorMarker* other, int32_t flag);
typedef void (*MarkerHandlerFn)(ActorMarker* marker, ActorMarker* other, const void* attributes, int32_t extra);
typedef bool (*MarkerFilterFn)(ActorMarker* marker, ActorMarker* other);

typedef struct QZCollisionTri QZCollisionTri;
/* The collision queries against a marker, as the world's queries (the end point of a
 * hit moves to it), and the overlap test of a sphere (non-zero on overlap). */
typedef const QZCollisionTri* (*MarkerSegmentFn)(ActorMarker* marker, const Vec3f* start, Vec3f* end,
                                                 Vec3f* normal, uint32_t mask);
typedef const QZCollisionTri* (*MarkerSweptFn)(ActorMarker* marker, const Vec3f* start, Vec3f* end, float radius,
                                               Vec3f* normal, int32_t steps, uint32_t mask);
typedef const QZCollisionTri* (*MarkerProbeFn)(ActorMarker* marker, const Vec3f* centre, float radius,
                                               Vec3f* normal, uint32_t mask);
typedef int32_t (*MarkerOverlapFn)(ActorMarker* marker, const Vec3f* centre, float radius, void* hit);

/* The four collision queries against a marker, in order: segment, swept sphere,
 * static sphere, overlap; any may be null. */
typedef struct MarkerQueryOps {
    MarkerSegmentFn segment;
    MarkerSweptFn swept;
    MarkerProbeFn probe;
    MarkerOverlapFn overlap;
} MarkerQueryOps;

struct ActorStateAnim {
    /* 0: the state has no animation. */
    int32_t animId;
    float duration;
};

/* kindWord: bits 0-8 yaw, bit 10 seen this frame, bits 11-20 marker kind, bits 21-31
 * cached radius. slotWord: bits 0-10 actor slot, 11-19 pitch, 20-28 roll, bit 29 on a
 * path, 30 zone-tracked, 31 collidable. */
#define MARKER_SEEN 0x400u
#define MARKER_KIND_SHIFT 11
#define MARKER_KIND_MASK 0x3FFu
#define MARKER_SLOT_MASK 0x7FFu
#define MARKER_ON_PATH 0x20000000u
#define MARKER_ZONE_TRACKED 0x40000000u
#define MARKER_COLLIDABLE 0x80000000u
/* modelFlags: bits 1-13 the model or sprite id, bit 15 an actor's marker. */
#define MARKER_MODEL_ID_SHIFT 1
#define MARKER_MODEL_ID_MASK 0x1FFFu
#define MARKER_IS_ACTOR 0x8000u
/* drawOptions. */
#define MARKER_GLOBAL_CUBE 0x100u
#define MARKER_DEFERRED_B 0x200u
#define MARKER_FAR_DRAW 0x400u
#define MARKER_OPTION_800 0x800u
#define MARKER_DEFERRED_A 0x1000u
/* nodeTable value of a marker that uses the shared node table. */
#define MARKER_SHARED_NODE_TABLE ((void*)1)

struct ActorMarker {
    Prop* prop;
    Cube* cube;
    MarkerDrawFn draw;
    MarkerCollisionFn collision0;
    MarkerCollisionFn collision1;
    uint32_t kindWord;
    const MarkerQueryOps* queryOps;
    MarkerCollisionFn collision2;
    void* animMtxList;
    ActorUpdateFn update;
    int32_t userValue;
    uint32_t slotWord;
    MarkerFreeFn freeCallback;
    ActorUpdateFn pathUpdate;
    int16_t boundsX, boundsY, boundsZ;
    uint16_t modelFlags;
    uint32_t drawOptions;
    void* nodeTable;
    void* meshInstance;
    VarArray* vertexEffects;
    void* touchCache;
    MarkerHandlerFn handler;
    MarkerFilterFn filter;
    /* Creation serial; 0 while the pool slot is free. */
    int32_t serial;
    /* The randomizer check whose object this is; 0 for every other actor. Written only
     * by the randomizer when it spawns a check's object. */
    int32_t checkId;
};

/* stateWord. */
#define ACTOR_STATE_MASK 0x3Fu
#define ACTOR_VOLUME_SHIFT 6
#define ACTOR_VOLUME_MASK 0x7Fu
#define ACTOR_VOLUME2_SHIFT 13
#define ACTOR_VOLUME2_MASK 0x3Fu
#define ACTOR_TURN_CLASS_SHIFT 28
#define ACTOR_TURN_CLASS_MASK 0x3u
#define ACTOR_PERSISTENT 0x40000000u
#define ACTOR_BUNDLE_FLIGHT 0x80000000u
/* idWord. */
#define ACTOR_SOUND_SLOT_MASK 0xFFu
#define ACTOR_ID_SHIFT 8
#define ACTOR_ID_MASK 0x3FFu
#define ACTOR_PATH_SHIFT 18
#define ACTOR_PATH_MASK 0x3FFu
#define ACTOR_REMOVAL_PENDING 0x10000000u
#define ACTOR_FROM_MAP 0x20000000u
#define ACTOR_PATH_STARTED 0x40000000u
/* drawWord. */
#define ACTOR_DISTANCE_FADE 0x20000000u
#define ACTOR_KEPT_ON_RESTORE 0x40000000u
#define ACTOR_DRAWN 0x80000000u
/* linkWord: bits 18-29 the link id. */
#define ACTOR_LINK_SHIFT 18
#define ACTOR_LINK_MASK 0xFFFu
/* optionWord. */
#define ACTOR_OPTION_TWO_COPIES 0x2u
#define ACTOR_OPTION_COPY_SELECT 0x4u
#define ACTOR_OPTION_NO_RESTORE 0x200u
#define ACTOR_OPTION_RADIUS_SHIFT 23
#define ACTOR_OPTION_RADIUS_MASK 0x1FFu
/* fadeWord. */
#define ACTOR_FADE_LINK_MASK 0xFFFu
#define ACTOR_ALPHA_SHIFT 12
#define ACTOR_ALPHA_MASK 0xFFu
#define ACTOR_FADE_MODE_SHIFT 20
#define ACTOR_FADE_MODE_MASK 0x3u
#define ACTOR_DRAW_MODE_SHIFT 22
#define ACTOR_UPDATED_ONCE 0x01000000u
#define ACTOR_CARRY_FOLLOW 0x02000000u
#define ACTOR_FADE_CREATED 0x80000000u
/* flagWord. */
#define ACTOR_FLAG_CREATED 0x1u
#define ACTOR_FLAG_MAP_LIGHTS 0x4u
#define ACTOR_FLAG_NEW_THIS_FRAME 0x8u
#define ACTOR_FLAG_ALT_HIT 0x40u
#define ACTOR_FLAG_PART_ALWAYS 0x400000u
#define ACTOR_FLAG_BIT23 0x800000u
#define ACTOR_FLAG_MUSIC_SHIFT 24
#define ACTOR_FLAG_MUSIC_MASK 0xFu
/* miscWord. */
#define ACTOR_MISC_ONCE 0x08000000u
#define ACTOR_MISC_HIT_NEAR_PROP 0x10000000u
#define ACTOR_MISC_HIT_PART1 0x20000000u
#define ACTOR_MISC_HIT_PART2 0x40000000u

#define ACTOR_LOCAL_WORDS 40

struct ActorRecord {
    ActorMarker* marker;
    Vec3f position;
    uint32_t stateWord;
    AnimController* animator;
    const ActorStateAnim* stateAnims;
    float fadeDuration, fadeElapsed, fadeSpare;
    float speed;
    Vec3f velocity;
    uint32_t animWord;
    uint32_t spawnFlags;
    void* heldBuffer;
    uint32_t idWord;
    float pathProgress;
    float pathSpeed;
    float yaw;
    float pathWait;
    uint32_t drawWord;
    uint32_t kindWordA;
    float kindFloat;
    float targetYaw;
    float pitch;
    float targetPitch;
    uint32_t kindWordB, kindWordC;
    uint32_t linkWord;
    uint32_t local[ACTOR_LOCAL_WORDS];
    float animPhaseSaved;
    float animDurationSaved;
    uint32_t optionWord;
    float animRangeStartSaved, animRangeEndSaved;
    ActorMarker* ownerMarker;
    ActorMarker* partnerMarker;
    void* savedCollision0;
    void* savedCollision1;
    float roll;
    float prevAnimPhase;
    Vec3f extraVector;
    uint32_t fadeWord;
    float scale;
    const ActorDescriptor* descriptor;
    ActorUpdateFn drawHook;
    void* savedCollision2;
    uint32_t flagWord;
    void* savedFreeCallback;
    uint32_t kindWordD, kindWordE;
    void* skeletal;
    void* vertexCopies[2];
    /* The model cache entry's generation the vertex copies were made from. */
    uint32_t vertexCopiesGeneration;
    uint64_t moveCollisionMask;
    void* emitters[2];
    void* savedHandler;
    uint8_t partHealth[3];
    void* savedFilter;
    uint32_t miscWord;
    float fallSpeed;
    float drawRadius, viewExtent;
    uint32_t shareWord;
    /* Animation cues of the cutscene kinds (core2/anim/animcue.h): the kind's cue-table
     * entry, its cue list, the animation id the list was built for and the 16 model
     * selector overrides (255 = unset). */
    const ActorCueEntry* cueEntry;
    AnimCueList* cueList;
    int32_t cueAnimId;
    uint8_t* cueOptions;
    /* Eyelids of the blinking kinds (core2/actor/actor_blink.h): ramp rates, the script
     * timer, values and targets (0 open, 1 closed), the speed class and the next
     * script row. */
    float blinkRate[2];
    float blinkTimer;
    float blinkValue[2];
    float blinkTarget[2];
    int32_t blinkSpeedClass;
    int64_t blinkRow;
    /* The port's tag of a collectible its retention spawned: four letters as one word
     * (ACTOR_PORT_TAG_CONSUMABLE, ACTOR_PORT_TAG_NOTE; 0 none) and the tagger's eight
     * bytes (a consumable's 64-bit key, or a note's map and id). */
    uint32_t portTag;
    uint32_t portTagData[2];
};

#define ACTOR_PORT_TAG(a, b, c, d) (((uint32_t)(a) << 24) | ((uint32_t)(b) << 16) | ((uint32_t)(c) << 8) | (uint32_t)(d))
#define ACTOR_PORT_TAG_CONSUMABLE ACTOR_PORT_TAG('C', 'O', 'N', 'S')
#define ACTOR_PORT_TAG_NOTE ACTOR_PORT_TAG('N', 'O', 'T', 'E')

/* The actor id of a record (idWord bits 8-17). */
static inline int32_t actor_id_of(const ActorRecord* actor) {
    return (int32_t)((actor->idWord >> ACTOR_ID_SHIFT) & ACTOR_ID_MASK);
}
static inline bool actor_removal_pending(const ActorRecord* actor) {
    return (actor->idWord & ACTOR_REMOVAL_PENDING) != 0;
}
