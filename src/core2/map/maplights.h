#pragma once
/* The map's point lights. Models that ask for it get their vertex colours from the
 * lights near them: a light's whole colour within its inner radius, fading linearly
 * to nothing at its outer radius. The list is filled while the map loads and freed
 * when it unloads. Game thread only. */
#include "core1/vec3.h"
#include "core2/world/collision_mesh.h"
#include "core2/world/setupstream.h"
#include "core2/util/vararray.h"

#include <stdint.h>

/* Lights that may light one model. */
#define MAPLIGHTS_TAKEN_MAX 16

typedef struct MapLight {
    Vec3f position;
    /* Position and radii in the space of the model last lit. */
    Vec3f localPosition;
    float innerRadius;
    float outerRadius;
    float localInnerRadius;
    float localOuterRadius;
    int32_t red, green, blue;
    uint8_t inUse;
} MapLight;

/* An empty light list. */
void maplights_init(void);
/* Reads the lights of the map's setup stream up to its end tag. */
void maplights_read(SetupStream* stream);
/* Stores one light read from the map in the first unused element, or a new one. */
void maplights_store(const Vec3f* position, float innerRadius, float outerRadius, int32_t red, int32_t green,
                     int32_t blue);
void maplights_free(void);
/* The light list (null before maplights_init and after maplights_free). */
VarArray* maplights_get(void);

/* Colours the vertices of output from the lights in range of the model placed at
 * position with rotation, uniform scale and pivot; source holds the model's own
 * vertices and colours. Vertices in no light's reach get (0, 0, 0); alpha is kept.
 * "VanillaBehavior" 54 may take over once lights were found. */
/* One colour channel lit by the sum of the lights reaching it: source x sum / 256,
 * truncated, low 8 bits kept. */
uint8_t maplights_lit(uint8_t source, float sum);
void maplights_apply_to_model(QZVertexList* output, const Vec3f* position, const Vec3f* rotation, float scale,
                              const Vec3f* pivot, const QZVertexList* source);
