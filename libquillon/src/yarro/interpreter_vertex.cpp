// The vertex stage: the modelview stack and projection, lights and look-at records,
// and the transform of vertices into the loaded-vertex cache with lighting,
// texture-coordinate generation, fog and clip flags.
#include "yarro/interpreter.h"
#include "yarro/interpreter_handlers.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Yarro {

namespace {

// out = a x b (row vectors multiply from the left).
void MatrixMul(MtxF& out, const MtxF& a, const MtxF& b) {
    // The product is built in a local because callers pass the same matrix as input and output, as
    // in MatrixMul(Qsp.P, m, Qsp.P). Writing straight to `out` would overwrite elements still to
    // be read.
    MtxF result;
    for (int i = 0; i < 4; i++) {
        for (int j = 0; j < 4; j++) {
            result.m[i * 4 + j] = a.m[i * 4 + 0] * b.m[0 * 4 + j] + a.m[i * 4 + 1] * b.m[1 * 4 + j] +
                                  a.m[i * 4 + 2] * b.m[2 * 4 + j] + a.m[i * 4 + 3] * b.m[3 * 4 + j];
        }
    }
    out = result;
}

// The first three elements of row i dotted with v.
float RowDot(const MtxF& m, int row, const float v[3]) {
    return m.m[row * 4 + 0] * v[0] + m.m[row * 4 + 1] * v[1] + m.m[row * 4 + 2] * v[2];
}

float Dot(const float a[3], const float b[3]) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Caps only the top, so 300 becomes 255. The light sums passed in start at the ambient colour and
// only positive intensities are added.
uint8_t LimitColour(int value) {
    return static_cast<uint8_t>(std::min(value, 255));
}

} // namespace

// The matrix that loads and multiplies act on. Depths 0 and 1 both give entry 0 and depth 3 gives
// entry 2, so a reference taken before a push or pop may no longer be the top afterwards.
MtxF& Interpreter::Top() {
    // An empty stack (every matrix popped) works on the bottom entry.
    return Qsp.Modelview[std::max<int>(Qsp.ModelviewDepth, 1) - 1];
}

// Loads or multiplies the projection or the top modelview matrix, then rebuilds their product.
// GfxSpVertex reads only that product for positions, so any other change to either matrix must
// refresh it too.
void Interpreter::GfxSpMatrix(uint8_t parameters, const Mtx* matrix) {
    const UcodeConstants& bits = gfx_ucode_constants();
    MtxF m;
    const MtxF* replacement = nullptr;
    if (MatrixReplacements != nullptr) {
        // Replacements are keyed by the address of the matrix in the display list, not by its
        // contents.
        const auto it = MatrixReplacements->find(matrix);
        replacement = it != MatrixReplacements->end() ? &it->second : nullptr;
    }
    if (replacement != nullptr) {
        for (int i = 0; i < 16; i++) {
            // Cuts each element to a multiple of 1/65536, the step of 16.16 fixed point: 0.00001
            // becomes 0 and 0.5 stays exact.
            m.m[i] = std::trunc(replacement->m[i] * 65536.0f) / 65536.0f;
        }
    } else {
        std::memcpy(m.m, matrix->m, sizeof(m.m));
    }

    if ((parameters & bits.MtxProjection) != 0) {
        if ((parameters & bits.MtxLoad) != 0) {
            Qsp.P = m;
        } else {
            // The new matrix goes on the left, so with row vectors it acts on a vertex before the
            // matrices already there.
            MatrixMul(Qsp.P, m, Qsp.P);
        }
    } else {
        if ((parameters & bits.MtxPush) != 0) {
            // Only the push is dropped when the stack is full. The load or multiply below still
            // runs and changes the current top entry.
            if (Qsp.ModelviewDepth >= kModelviewStackSize) {
                SPDLOG_WARN("Matrix push on a full stack of {} matrices ignored", kModelviewStackSize);
            } else {
                Qsp.ModelviewDepth++;
                // A push duplicates the parent so that a following multiply builds on it. From an
                // empty stack there is no parent, and entry 0 keeps what it held.
                if (Qsp.ModelviewDepth >= 2) {
                    Qsp.Modelview[Qsp.ModelviewDepth - 1] = Qsp.Modelview[Qsp.ModelviewDepth - 2];
                }
            }
        }
        if ((parameters & bits.MtxLoad) != 0) {
            // A load on an empty stack makes entry 0 count as pushed again, whereas a multiply
            // uses that entry and leaves the depth at 0.
            Qsp.ModelviewDepth = std::max<uint8_t>(Qsp.ModelviewDepth, 1);
            Top() = m;
        } else {
            MatrixMul(Top(), m, Top());
        }
        // Light and look-at directions are kept in model space, so they go stale with each
        // modelview change.
        Qsp.LightsChanged = true;
    }
    MatrixMul(Qsp.MP, Top(), Qsp.P);
}

void Interpreter::GfxSpPopMatrix(uint32_t count) {
    if (count == 0) {
        return;
    }
    // Stops at an empty stack however large the count is. With depth 3 and a count of 5, the
    // product is rebuilt for depths 2 and 1 and then stays that of the bottom matrix.
    for (uint32_t i = 0; i < count && Qsp.ModelviewDepth > 0; i++) {
        Qsp.ModelviewDepth--;
        if (Qsp.ModelviewDepth > 0) {
            MatrixMul(Qsp.MP, Top(), Qsp.P);
        }
    }
    Qsp.LightsChanged = true;
}

// Dots the direction with the rows of the modelview matrix, which applies its transpose and brings
// the light into model space. Normals can then be used as they come from the vertex. The result
// has unit length, except that a zero vector stays zero.
void Interpreter::CalculateNormalDir(const LightRecord& light, float out[3]) {
    const float dir[3] = { light.Dir[0] / 127.0f, light.Dir[1] / 127.0f, light.Dir[2] / 127.0f };
    const MtxF& top = Top();
    out[0] = RowDot(top, 0, dir);
    out[1] = RowDot(top, 1, dir);
    out[2] = RowDot(top, 2, dir);
    const float length = std::sqrt(Dot(out, out));
    if (length > 0.0f) {
        out[0] /= length;
        out[1] /= length;
        out[2] /= length;
    }
}

void Interpreter::ResetFrameState() {
    ClearCustomShaderStack();
    // The depth is set before the directions are computed below, because CalculateNormalDir reads
    // Top(). The matrix in entry 0 itself is not reset.
    Qsp.ModelviewDepth = 1;
    // One directional light plus the ambient one, which is the last of the count.
    Qsp.LightCount = 2;
    Qsp.LightsChanged = true;
    Qsp.LookAt[0].Dir[0] = 0;
    Qsp.LookAt[0].Dir[1] = 127;
    Qsp.LookAt[0].Dir[2] = 0;
    Qsp.LookAt[1].Dir[0] = 127;
    Qsp.LookAt[1].Dir[1] = 0;
    Qsp.LookAt[1].Dir[2] = 0;
    CalculateNormalDir(Qsp.LookAt[0], Qsp.LookAtDirs[0]);
    CalculateNormalDir(Qsp.LookAt[1], Qsp.LookAtDirs[1]);
}

void Interpreter::GfxSpVertex(size_t count, size_t firstIndex, const Vtx* vertices) {
    if (count == 0 || vertices == nullptr) {
        return;
    }
    // Written as a subtraction because firstIndex + count could wrap: the largest size_t plus 1 is
    // 0 and would pass. The log casts the index to signed, so such a value prints as -1.
    if (firstIndex > kLoadableVertexCount || count > kLoadableVertexCount - firstIndex) {
        SPDLOG_WARN("Vertex load of {} vertices at index {} exceeds the {} loadable vertices, command skipped", count,
                    static_cast<int64_t>(firstIndex), kLoadableVertexCount);
        return;
    }

    const bool skipWidescreen = CustomFramebufferActive && CurrentFramebuffer != nullptr &&
                                (!CurrentFramebuffer->ResizeWithWindow || CurrentFramebuffer->NoAspectCorrection);
    const float renderHeight = CurDimensions.Height != 0 ? static_cast<float>(CurDimensions.Height) : 1.0f;
    const float aspect = static_cast<float>(CurDimensions.Width) / renderHeight;
    // Narrows x to keep 4:3 proportions on a wider target: at 16:9 the factor is 1.333 / 1.778 =
    // 0.75. A width of 0 would divide by zero, so it falls back to 1.
    const float widescreen = skipWidescreen || aspect == 0.0f ? 1.0f : (4.0f / 3.0f) / aspect;

    const bool lighting = (Qsp.GeometryMode & kGeometryLighting) != 0;
    const bool positional = (Qsp.GeometryMode & kGeometryPositionalLighting) != 0;
    const bool fog = (Qsp.GeometryMode & kGeometryFog) != 0;
    const int lightCount = std::clamp<int>(Qsp.LightCount, 1, kMaxLightCount);
    const MtxF& mp = Qsp.MP;

    for (size_t i = 0; i < count; i++) {
        const Vtx& v = vertices[i];
        LoadedVertex& o = Qsp.Vertices[firstIndex + i];
        const float x = v.pos[0], y = v.pos[1], z = v.pos[2];

        float X = x * mp.m[0] + y * mp.m[4] + z * mp.m[8] + mp.m[12];
        const float Y = x * mp.m[1] + y * mp.m[5] + z * mp.m[9] + mp.m[13];
        const float Z = x * mp.m[2] + y * mp.m[6] + z * mp.m[10] + mp.m[14];
        const float W = x * mp.m[3] + y * mp.m[7] + z * mp.m[11] + mp.m[15];
        // Comes before the clip tests, so a vertex outside the 4:3 view but inside the wider one
        // is not flagged.
        X *= widescreen;

        // The scale is a fraction of 65536: a coordinate of 1024 with scale 0x8000 becomes 512.
        int u = (v.texCoord[0] * Qsp.TextureScaleS) >> 16;
        int t = (v.texCoord[1] * Qsp.TextureScaleT) >> 16;

        if (!lighting) {
            o.r = v.colour[0];
            o.g = v.colour[1];
            o.b = v.colour[2];
        } else {
            // Directions are refreshed at the first lit vertex after a change, so several matrix
            // commands in a row cost one update. Unlit vertices leave the flag set.
            if (Qsp.LightsChanged) {
                for (int k = 0; k < lightCount - 1; k++) {
                    CalculateNormalDir(Qsp.Lights[k], Qsp.LightDirs[k]);
                }
                CalculateNormalDir(Qsp.LookAt[0], Qsp.LookAtDirs[0]);
                CalculateNormalDir(Qsp.LookAt[1], Qsp.LookAtDirs[1]);
                Qsp.LightsChanged = false;
            }
            // The ambient light follows the directional ones: with a count of 3, lights 0 and 1
            // shine and light 2 is ambient.
            const LightRecord& ambient = Qsp.Lights[lightCount - 1];
            int r = ambient.Colour[0], g = ambient.Colour[1], b = ambient.Colour[2];
            // With lighting on, the colour bytes hold a signed normal instead, so 0x81 is -127.
            const float n[3] = { static_cast<float>(static_cast<int8_t>(v.colour[0])),
                                 static_cast<float>(static_cast<int8_t>(v.colour[1])),
                                 static_cast<float>(static_cast<int8_t>(v.colour[2])) };
            float eye[3] = { 0.0f, 0.0f, 0.0f };
            if (positional) {
                const MtxF& top = Top();
                for (int c = 0; c < 3; c++) {
                    eye[c] = x * top.m[c] + y * top.m[4 + c] + z * top.m[8 + c] + top.m[12 + c];
                }
            }
            for (int k = 0; k < lightCount - 1; k++) {
                const LightRecord& light = Qsp.Lights[k];
                float intensity;
                // A constant attenuation of 0 marks a directional light even in positional mode.
                if (positional && light.ConstantAttenuation != 0) {
                    const float d3[3] = { light.Pos[0] - eye[0], light.Pos[1] - eye[1], light.Pos[2] - eye[2] };
                    // Depth counts double in the squared distance: an offset of (3, 4, 0) gives
                    // 25, but (0, 0, 5) gives 50.
                    const float dist2 = d3[0] * d3[0] + d3[1] * d3[1] + 2.0f * d3[2] * d3[2];
                    const MtxF& top = Top();
                    float l[3];
                    for (int c = 0; c < 3; c++) {
                        l[c] = std::clamp(RowDot(top, c, d3) * 4.0f / dist2, -1.0f, 1.0f);
                    }
                    const float dot = std::clamp(Dot(n, l), -1.0f, 1.0f);
                    const float d = std::floor(std::sqrt(dist2));
                    // With linear 0, quadratic 64 and a distance of 256, this is 1 + 524288 /
                    // 65535, about 9, so the light arrives at a ninth of its strength.
                    const float attenuation =
                        1.0f +
                        (2.0f * light.LinearAttenuation * d + light.QuadraticAttenuation * d * d * 0.125f) / 65535.0f;
                    intensity = dot / attenuation;
                } else {
                    intensity = Dot(n, Qsp.LightDirs[k]) / 127.0f;
                }
                // A light behind the surface adds nothing instead of darkening it. Sums may pass
                // 255 here and are limited after the last light.
                if (intensity > 0.0f) {
                    r = static_cast<int>(light.Colour[0] * intensity + r);
                    g = static_cast<int>(light.Colour[1] * intensity + g);
                    b = static_cast<int>(light.Colour[2] * intensity + b);
                }
            }
            o.r = LimitColour(r);
            o.g = LimitColour(g);
            o.b = LimitColour(b);

            if ((Qsp.GeometryMode & kGeometryTextureGen) != 0) {
                const float gx = std::clamp(Dot(n, Qsp.LookAtDirs[0]) / 127.0f, -1.0f, 1.0f);
                const float gy = std::clamp(Dot(n, Qsp.LookAtDirs[1]) / 127.0f, -1.0f, 1.0f);
                float sx, sy;
                // Replaces the scaled vertex coordinates. Both mappings give 0, 0.25 and 0.5 for
                // -1, 0 and 1; the linear one follows the angle in between, as 0.159 is 1 / (2 *
                // pi).
                if ((Qsp.GeometryMode & kGeometryTextureGenLinear) != 0) {
                    sx = std::acos(-gx) * 0.15915499f;
                    sy = std::acos(-gy) * 0.15915499f;
                } else {
                    sx = (gx + 1.0f) * 0.25f;
                    sy = (gy + 1.0f) * 0.25f;
                }
                u = static_cast<int>(Qsp.TextureScaleS * sx);
                t = static_cast<int>(Qsp.TextureScaleT * sy);
            }
        }

        // The coordinate wraps to 16 signed bits, so 40000 becomes -25536.
        o.u = static_cast<float>(static_cast<int16_t>(u));
        o.v = static_cast<float>(static_cast<int16_t>(t));

        uint8_t clip = 0;
        if (X < -W) {
            clip |= kClipNegativeX;
        }
        if (X > W) {
            clip |= kClipPositiveX;
        }
        if (Y < -W) {
            clip |= kClipNegativeY;
        }
        if (Y > W) {
            clip |= kClipPositiveY;
        }
        // Depth is tested against the far side only; a vertex with Z below -W gets no flag for it.
        if (Z > W) {
            clip |= kClipFar;
        }
        o.ClipFlags = clip;
        o.x = X;
        o.y = Y;
        o.z = Z;
        o.w = W;

        if (fog) {
            // Keeps the division finite near W of 0. A vertex behind the eye gets a large positive
            // q instead of a negative one.
            const float w = std::fabs(W) < 0.001f ? 0.001f : W;
            float q = 1.0f / w;
            if (q < 0.0f) {
                q = 32767.0f;
            }
            // Written so that a position that is not a number fogs nothing.
            const float factor = Qsp.FogMul * (Z * q) + Qsp.FogOffset;
            // The fog factor takes the place of the vertex alpha, and GfxSpTri1 reads it from
            // there. With a multiplier of 1000, an offset of -900 and Z / W of 0.95 it is 50.
            o.a = factor > 0.0f ? static_cast<uint8_t>(std::min(factor, 255.0f)) : 0;
        } else {
            o.a = v.colour[3];
        }
    }
}

void Interpreter::GfxSpModifyVertex(uint16_t index, int16_t u, int16_t v) {
    if (index >= kLoadedVertexCount) {
        SPDLOG_WARN("G_MODIFYVTX: vertex index {} out of range, command skipped", index);
        return;
    }
    // Stored without the texture scale, in the 1/32 texel units GfxSpTri1 expects. Position,
    // colour and clip flags stay as loaded.
    Qsp.Vertices[index].u = u;
    Qsp.Vertices[index].v = v;
}

void Interpreter::GfxSpTexture(uint16_t scaleS, uint16_t scaleT, uint8_t tile, uint8_t level) {
    // Only a new tile or level marks the textures as changed. The scales act on vertices loaded
    // later, not on those already in the cache.
    if (tile != Qdp.TextureTile || level != Qsp.TextureMipLevels) {
        Qdp.TexturesChanged[0] = true;
        Qdp.TexturesChanged[1] = true;
    }
    Qsp.TextureScaleS = scaleS;
    Qsp.TextureScaleT = scaleT;
    Qdp.TextureTile = tile;
    Qsp.TextureMipLevels = level;
}

void Interpreter::GfxSpMovemem(uint8_t index, const void* data) {
    constexpr size_t kRecordBytes = 12;
    if (index == 0x80) {
        CalcAndSetViewport(static_cast<const Vp*>(data));
    } else if (index == 0x82) {
        std::memcpy(&Qsp.LookAt[1], data, kRecordBytes);
    } else if (index == 0x84) {
        std::memcpy(&Qsp.LookAt[0], data, kRecordBytes);
    } else if (index >= 0x86 && index <= 0x94 && (index & 1) == 0) {
        // Light indices are even and step by 2, so 0x86 is light 0, 0x8A light 2 and 0x94 light 7.
        // Only the first 12 bytes of the record are replaced.
        std::memcpy(&Qsp.Lights[(index - 0x86) / 2], data, kRecordBytes);
    }
}

void Interpreter::GfxSpMovememY3dex2(uint8_t index, uint8_t offset, const void* data) {
    if (index == 8) {
        CalcAndSetViewport(static_cast<const Vp*>(data));
    } else if (index == 10) {
        // Records lie 24 bytes apart, the two look-at vectors first: offset 72 is record 3, which
        // is light 1. Lights are copied as whole records here, and records past the table are
        // ignored.
        const int n = offset / 24;
        if (n < 2) {
            std::memcpy(&Qsp.LookAt[n], data, 12);
        } else if (n - 2 < kLightRecordCount) {
            std::memcpy(&Qsp.Lights[n - 2], data, sizeof(LightRecord));
        }
    }
}

void Interpreter::GfxSpMoveWord(uint8_t index, uint16_t offset, uint64_t value, bool y3dex2) {
    switch (index) {
        case 2: {
            // Both forms yield a count that includes the ambient light: 48 gives 48 / 24 + 1 = 3,
            // and 0x80000060 gives 0x60 >> 5 = 3. In the second form a value below 0x80000000
            // wraps to a huge count and is refused.
            const uint64_t count = y3dex2 ? value / 24 + 1 : static_cast<uint32_t>(value - 0x80000000u) >> 5;
            if (count < 1 || count > kMaxLightCount) {
                SPDLOG_WARN("Light count {} outside 1 to {}, command skipped", count, kMaxLightCount);
                return;
            }
            Qsp.LightCount = static_cast<uint8_t>(count);
            Qsp.LightsChanged = true;
            break;
        }
        case 6:
            if (offset / 4 >= kSegmentCount) {
                SPDLOG_WARN("Segment {} out of range, command skipped", offset / 4);
                return;
            }
            // A list from an archive cannot know where anything of the process lies.
            if (value != 0 && (value & 1) == 0 && !gfx_may_read_host_address(value)) {
                return;
            }
            Segments[offset / 4] = value;
            break;
        case 7:
            // The offset holds an interpreter index above a four-bit segment number: 0x23 is
            // segment 3 of interpreter 2. A word meant for another interpreter is ignored.
            if (offset / 16 == CurrentInterpIndex &&
                (value == 0 || (value & 1) != 0 || gfx_may_read_host_address(value))) {
                Segments[offset % 16] = value;
            }
            break;
        case 8:
            // Two signed halves share one word: 0x0A00F600 is a multiplier of 2560 and an offset
            // of -2560. They affect vertices loaded from now on.
            Qsp.FogMul = static_cast<int16_t>(value >> 16);
            Qsp.FogOffset = static_cast<int16_t>(value);
            break;
        default:
            break;
    }
}

} // namespace Yarro
