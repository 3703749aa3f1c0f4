/*
 * Keeps a growable list of point lights from the map's setup stream and recolours model vertices
 * with it. For each model, the lights that reach it are converted into the model's own space and
 * gathered in a shared array; each vertex then sums their faded colours and multiplies its source
 * colour by the sum. The list must exist before lights are stored, or they are dropped.
 */
#include "core2/map/maplights.h"

#include "core1/heap.h"
#include "core1/mtxstack.h"
#include "port/Enhancements/Events/PortEnhancements.h"

#include <cstring>

namespace {

constexpr int32_t kInitialRoom = 16;
constexpr int32_t kBehaviourLightModel = 54;

VarArray* sLights;
// Points at elements of the list and is refilled from the start for each model; entries past the
// current count are stale.
MapLight* sTaken[MAPLIGHTS_TAKEN_MAX];

// Reinterprets the bits instead of converting the number: 0x3F800000 becomes 1.0.
float WordAsFloat(uint32_t word) {
    float value;
    std::memcpy(&value, &word, sizeof(value));
    return value;
}

} // namespace

void maplights_init(void) {
    sLights = vararray_new(sizeof(MapLight), kInitialRoom);
    std::memset(sTaken, 0, sizeof(sTaken));
}

void maplights_free(void) {
    heap_free(sLights);
    sLights = nullptr;
}

VarArray* maplights_get(void) {
    return sLights;
}

void maplights_store(const Vec3f* position, float innerRadius, float outerRadius, int32_t red, int32_t green,
                     int32_t blue) {
    if (sLights == nullptr) {
        return;
    }
    MapLight* light = nullptr;
    for (int32_t i = 0; i < vararray_count(sLights); i++) {
        auto* candidate = static_cast<MapLight*>(vararray_at(sLights, i));
        if (!candidate->inUse) {
            light = candidate;
            break;
        }
    }
    if (light == nullptr) {
        // Takes the address of the list pointer, so a push can replace the list.
        light = static_cast<MapLight*>(vararray_push(&sLights));
        if (light == nullptr) {
            return;
        }
    }
    std::memset(light, 0, sizeof(*light));
    light->inUse = 1;
    light->position = *position;
    light->innerRadius = innerRadius;
    light->outerRadius = outerRadius;
    light->red = red;
    light->green = green;
    light->blue = blue;
}

// A light is tag 1, then tags 2, 3 and 4 with position, radii and colour. Lights stored before an
// incomplete one stay.
void maplights_read(SetupStream* stream) {
    while (!setupstream_expect_tag(stream, 0)) {
        uint32_t position[3], radii[2], colour[3];
        if (!setupstream_expect_tag(stream, 1) || !setupstream_read_tagged_words(stream, 2, position, 3) ||
            !setupstream_read_tagged_words(stream, 3, radii, 2) ||
            !setupstream_read_tagged_words(stream, 4, colour, 3)) {
            // Anything but a complete light ends the section: nothing more is read.
            return;
        }
        Vec3f at = { WordAsFloat(position[0]), WordAsFloat(position[1]), WordAsFloat(position[2]) };
        maplights_store(&at, WordAsFloat(radii[0]), WordAsFloat(radii[1]), static_cast<int32_t>(colour[0]),
                        static_cast<int32_t>(colour[1]), static_cast<int32_t>(colour[2]));
    }
}

void maplights_apply_to_model(QZVertexList* output, const Vec3f* position, const Vec3f* rotation, float scale,
                              const Vec3f* pivot, const QZVertexList* source) {
    // The smaller count keeps both vertex lists within bounds.
    int32_t count = source->vertexCount < output->vertexCount ? source->vertexCount : output->vertexCount;
    auto* out = const_cast<QZVertex*>(collision_vertex_at(output, 0));
    const QZVertex* in = collision_vertex_at(source, 0);

    mtxstack_reset();
    mtxstack_apply_inverse_trs(position, rotation, scale, pivot);
    int32_t taken = 0;
    float reach = source->extent;
    for (int32_t i = 0; sLights != nullptr && i < vararray_count(sLights) && taken < MAPLIGHTS_TAKEN_MAX; i++) {
        auto* light = static_cast<MapLight*>(vararray_at(sLights, i));
        // With extent 100 and outer radius 50, a light is taken below distance 150. The negated
        // test also rejects NaN.
        if (!light->inUse || !(vec3f_distance(&light->position, position) < reach + light->outerRadius)) {
            continue;
        }
        // Moving lights into model space spares transforming every vertex; at scale 2 a radius of
        // 100 becomes 50.
        mtxstack_transform_point(&light->localPosition, &light->position);
        light->localInnerRadius = light->innerRadius / scale;
        light->localOuterRadius = light->outerRadius / scale;
        sTaken[taken++] = light;
    }
    if (taken == 0) {
        for (int32_t v = 0; v < count; v++) {
            out[v].r = out[v].g = out[v].b = 0;
        }
        return;
    }
    if (!PortEnhancements_VanillaBehavior(kBehaviourLightModel, 1, out, out + count, in, sTaken, sTaken + taken)) {
        return;
    }
    for (int32_t v = 0; v < count; v++) {
        Vec3f at = { in[v].x, in[v].y, in[v].z };
        float red = 0.0f, green = 0.0f, blue = 0.0f;
        for (int32_t i = 0; i < taken; i++) {
            const MapLight* light = sTaken[i];
            float d = vec3f_distance(&light->localPosition, &at);
            if (!(d < light->localOuterRadius)) {
                continue;
            }
            float strength = 1.0f;
            if (d > light->localInnerRadius) {
                // Here d lies between the radii, so the divisor is above zero. Radii 100 and 300
                // with d 150 give 0.75.
                strength = 1.0f - (d - light->localInnerRadius) / (light->localOuterRadius - light->localInnerRadius);
            }
            red += light->red * strength;
            green += light->green * strength;
            blue += light->blue * strength;
        }
        out[v].r = maplights_lit(in[v].r, red);
        out[v].g = maplights_lit(in[v].g, green);
        out[v].b = maplights_lit(in[v].b, blue);
    }
}

// Source 200 with sum 128 gives 100; sum 512 gives 400, which wraps to 144. The range test turns
// NaN and huge values into 0 before the integer cast.
uint8_t maplights_lit(uint8_t source, float sum) {
    double value = static_cast<double>(source) * sum / 256.0;
    if (!(value > -1.0e15 && value < 1.0e15)) {
        value = 0.0;
    }
    return static_cast<uint8_t>(static_cast<int64_t>(value) & 0xFF);
}
