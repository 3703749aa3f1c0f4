#pragma once
/* The records of the map's cube grid: a cube of 1000 units with its node-prop list
 * (spawn points, triggers, path nodes, zones) and its prop list (static models and
 * sprites, and the props of markers). The grid owns the cubes; the prop system fills
 * and frees their lists. */
#include <stdint.h>

typedef struct ActorMarker ActorMarker;

/* A map node (20 bytes). */
typedef struct NodeProp {
    int16_t x, y, z;
    /* Bits 0-8 radius or yaw, 9-14 kind, 15 always active. */
    uint16_t flags;
    uint16_t actorId;
    uint8_t triggerId;
    uint8_t pad;
    /* Bits 0-8 the angle, the parameter above them; a frame stamp for triggers. */
    uint32_t spawnWord;
    /* Bits 0-11 own path id, 12-23 next path id, 25 spawn active. */
    uint32_t linkWord;
} NodeProp;

#define NODEPROP_FLAG_ACTIVE 0x8000u
#define NODEPROP_LINK_SPAWN 0x02000000u

/* One entry of a cube's prop list (16 bytes). */
typedef struct Prop {
    union {
        ActorMarker* marker;
        /* A static prop's packed data: bits 0-11 the model or sprite index. */
        uint32_t word;
        uint8_t bytes[8];
    } ref;
    int16_t x, y, z;
    /* Bit 11 visible, 14 model, 15 marker prop; the low byte a model's scale. */
    uint16_t flags;
} Prop;

#define PROP_FLAG_VISIBLE 0x0800u
/* Marker props: the collision queries test the model's mesh. */
#define PROP_FLAG_MESH_COLLISION 0x1000u
#define PROP_FLAG_MODEL 0x4000u
#define PROP_FLAG_MARKER 0x8000u

typedef struct Cube {
    /* Bits 0-4, 5-9, 10-14 the cube's x, y, z (each modulo 32); bits 15-30 the count
     * of leading node props; bit 31 a flag. */
    uint32_t word;
    uint16_t nodePropCount;
    uint16_t propCount;
    NodeProp* nodeProps;
    Prop* props;
} Cube;

#define CUBE_COORDS_MASK 0x7FFFu
#define CUBE_SPLIT_SHIFT 15
#define CUBE_SPLIT_MASK 0xFFFFu
