/*
 * Blends two recorded ticks into the matrices and vertex positions of a frame between them.
 * Choosing a slot pair discards the earlier pairing; the first replay call after that matches the
 * current tick's records to the previous tick's by id, and the frames that follow reuse those
 * pairs with their own fractions. Matrices, sprites and view rotations go into a result map keyed
 * by the game's matrix address, while vertices are written straight into the game's arrays. The
 * slots are shared with the recorder, so pairing compares their sequence numbers before and after
 * and gives up if either slot was reused. When the pair can't be blended the map stays empty and
 * the vertices are left alone.
 */
#include "FrameInterpolationReplay.h"

#include "core1/mtx.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <spdlog/spdlog.h>

namespace {

constexpr float kDegreesToRadians = 0.017453292f;

// Left squared to save the root, so the limits it is compared with are squared distances too.
float SquaredDistance(const std::array<float, 3>& a, const std::array<float, 3>& b) {
    float sum = 0.0f;
    for (int i = 0; i < 3; i++) {
        const float d = a[i] - b[i];
        sum += d * d;
    }
    return sum;
}

// Dot product of the first three elements of a row of two matrices.
float RowDot(const MtxF& a, const MtxF& b, int row) {
    return a.m[row * 4] * b.m[row * 4] + a.m[row * 4 + 1] * b.m[row * 4 + 1] + a.m[row * 4 + 2] * b.m[row * 4 + 2];
}

// Turns rows first and second (first three elements) by theta degrees:
// first = first × c + second × s, second = second × c - first × s.
void TurnRows(float* m, int first, int second, float theta) {
    if (theta == 0.0f) {
        return;
    }
    const float c = std::cos(theta * kDegreesToRadians);
    const float s = std::sin(theta * kDegreesToRadians);
    for (int j = 0; j < 3; j++) {
        // Both old values are read before either is written, because each new row needs both old
        // rows.
        const float a = m[first * 4 + j];
        const float b = m[second * 4 + j];
        m[first * 4 + j] = a * c + b * s;
        m[second * 4 + j] = b * c - a * s;
    }
}

void RotateX(float* m, float theta) {
    TurnRows(m, 1, 2, theta);
}

// About Y the sine enters the other way round: row 0 = row 0 × c - row 2 × s.
void RotateY(float* m, float theta) {
    TurnRows(m, 2, 0, theta);
}

void RotateZ(float* m, float theta) {
    TurnRows(m, 0, 1, theta);
}

// Writes row 3, which the rotations and the scaling never touch, so it may come before or after
// them with the same result.
void SetTranslation(float* m, const std::array<float, 3>& position) {
    m[12] = position[0];
    m[13] = position[1];
    m[14] = position[2];
}

std::array<float, 3> Blend3(const std::array<float, 3>& previous, const std::array<float, 3>& current, float fraction) {
    const float rest = 1.0f - fraction;
    return { rest * previous[0] + fraction * current[0], rest * previous[1] + fraction * current[1],
             rest * previous[2] + fraction * current[2] };
}

std::array<float, 3> BlendAngles(const std::array<float, 3>& previous, const std::array<float, 3>& current,
                                 float fraction) {
    return { FrameInterpolation_BlendAngle(previous[0], current[0], fraction),
             FrameInterpolation_BlendAngle(previous[1], current[1], fraction),
             FrameInterpolation_BlendAngle(previous[2], current[2], fraction) };
}

// Compares representations, not values: 0.0 and -0.0 count as different, and a NaN with the same
// bits counts as equal.
bool SameBits(const std::array<float, 3>& a, const std::array<float, 3>& b) {
    return std::memcmp(a.data(), b.data(), sizeof(float) * 3) == 0;
}

// Leaves out the mode, which PairSprites has compared by then. The rotation is compared by value,
// so 0.0 equals -0.0 there and a NaN makes the sprites differ.
bool SameSprite(const InterpSpriteRecord& a, const InterpSpriteRecord& b) {
    return SameBits(a.position, b.position) && SameBits(a.scale, b.scale) && a.rotation[0] == b.rotation[0] &&
           a.rotation[1] == b.rotation[1] && a.rotation[2] == b.rotation[2] && SameBits(a.rotation2, b.rotation2) &&
           a.mirror == b.mirror;
}

// The index filed under id in the previous slot's map of a kind, when it names one of
// its count records.
const uint32_t* FindPrevious(const FrameInterpolation_Slot& slot, InterpKind kind, uint64_t id, size_t count) {
    const uint32_t* index = slot.Ids(kind).Find(id);
    // The range check also turns away kInterpCollidedIndex, so an id that repeated in the previous
    // tick finds no partner.
    return index != nullptr && *index < count ? index : nullptr;
}

} // namespace

// Signed shortest turn in degrees. From 350 to 10: 10 - 350 + 540 = 200, and 200 - 180 = 20, not
// -340. From 10 to 350: 880 leaves 160 after the division by 360, giving -20. An exact half turn
// comes out as -180. The result stays within -180 to 180 as long as current - previous is at least
// -540, since fmod keeps the sign of its first argument.
float FrameInterpolation_AngleDelta(float previous, float current) {
    return std::fmod(current - previous + 540.0f, 360.0f) - 180.0f;
}

// The result isn't wrapped: halfway from 350 to 10 is 360, not 0.
float FrameInterpolation_BlendAngle(float previous, float current, float fraction) {
    return previous + FrameInterpolation_AngleDelta(previous, current) * fraction;
}

// Builds the matrix from the identity by turning its rows, so a later turn acts on a point before
// an earlier one, and the scale, applied last, acts before them all. Mode 2 takes its angles from
// rotation2 as X, Y, Z; the other modes use rotation with Y in element 0 and X in element 1, and
// mode 1 adds element 2 as the turn about Z.
void FrameInterpolation_SpriteMatrix(const InterpSpriteRecord& sprite, MtxF* out) {
    mtx_identity_f(out);
    float* m = out->m;
    if (sprite.mode == 2) {
        SetTranslation(m, sprite.position);
        RotateY(m, sprite.rotation2[1]);
        RotateX(m, sprite.rotation2[0]);
        RotateZ(m, sprite.rotation2[2]);
    } else {
        RotateY(m, sprite.rotation[0]);
        RotateX(m, sprite.rotation[1]);
        if (sprite.mode == 1) {
            RotateZ(m, sprite.rotation[2]);
        }
        SetTranslation(m, sprite.position);
    }
    // A mirrored sprite gets a negative x scale, which reverses row 0 and so flips it along its
    // own x axis.
    const float scale[3] = { sprite.mirror != 0 ? -sprite.scale[0] : sprite.scale[0], sprite.scale[1],
                             sprite.scale[2] };
    for (int row = 0; row < 3; row++) {
        for (int j = 0; j < 3; j++) {
            m[row * 4 + j] *= scale[row];
        }
    }
}

// Created on the first call and tied to the process-wide recorder, whose slots it reads.
FrameInterpolationReplay& FrameInterpolationReplay::GetInstance() {
    static FrameInterpolationReplay replay(FrameInterpolationRecorder::GetInstance());
    return replay;
}

FrameInterpolationReplay::FrameInterpolationReplay(FrameInterpolationRecorder& recorder) : mRecorder(recorder) {}

// An index outside 0 to 3, such as the -1 that stands for no finished recording, becomes a null
// slot, and BuildCache then leaves the pair invalid. Clearing mBuilt makes the next replay call
// pair the records again, even if the same two indices are passed.
void FrameInterpolationReplay::SetSlotPair(int32_t previous, int32_t current, bool interpolate) {
    const auto select = [this](int32_t index) {
        return index >= 0 && index < FrameInterpolationRecorder::kSlotCount ? &mRecorder.Slot(index) : nullptr;
    };
    mPreviousIndex = previous;
    mCurrentIndex = current;
    mPrevious = select(previous);
    mCurrent = select(current);
    mInterpolating = interpolate;
    mBuilt = false;
    mValid = false;
}

// Empties the pair lists but not the camera fields, which BuildCache resets itself.
void FrameInterpolationReplay::ClearCache() {
    mCache.matrices.clear();
    mCache.sprites.clear();
    mCache.vertices.clear();
    mCache.transforms.clear();
    mCache.followCamera.clear();
}

void FrameInterpolationReplay::BuildCache() {
    ClearCache();
    mValid = false;
    mCache.hasPreviousCamera = false;
    mCache.cameraMoved = false;
    mCache.cameraDelta = { 0.0f, 0.0f, 0.0f };
    // Set before the early return as well, so a pair that failed isn't tried again on each frame;
    // ReadyToReplay just sees mValid false until another pair is chosen.
    mBuilt = true;
    if (mPrevious == nullptr || mCurrent == nullptr || !mPrevious->valid.load()) {
        return;
    }
    // Noted before any record is read, so that a recording started in either slot during the
    // pairing shows up in the comparison at the end.
    mCache.previousSequence = mPrevious->sequence.load();
    mCache.currentSequence = mCurrent->sequence.load();

    mCache.hasPreviousCamera = mPrevious->cameraSet;
    if (mPrevious->cameraSet) {
        mCache.previousCamera = mPrevious->camera;
    }
    // With a camera position missing on either side the delta stays zero and cameraMoved false, so
    // no matrix is listed as following the camera.
    if (mPrevious->cameraSet && mCurrent->cameraSet) {
        for (int i = 0; i < 3; i++) {
            mCache.cameraDelta[i] = mCurrent->camera[i] - mPrevious->camera[i];
            mCache.cameraMoved = mCache.cameraMoved || mCache.cameraDelta[i] != 0.0f;
        }
    }
    PairTransforms();
    PairMatrices();
    PairSprites();
    PairVertices();

    // Equal sequence numbers mean that no new recording was started in either slot while the
    // records were paired. Otherwise the pairs may mix two ticks and are dropped, and the tick is
    // shown as recorded.
    if (mPrevious->sequence.load() == mCache.previousSequence && mCurrent->sequence.load() == mCache.currentSequence) {
        mValid = true;
        return;
    }
    SPDLOG_WARN("interp tree recycled mid-pass: prev={} curr={} record={} last={} claims=[{},{},{},{}]", mPreviousIndex,
                mCurrentIndex, mRecorder.CurrentSlotIndex(), mRecorder.LastFinishedSlotIndex(), mRecorder.ClaimCount(0),
                mRecorder.ClaimCount(1), mRecorder.ClaimCount(2), mRecorder.ClaimCount(3));
    ClearCache();
}

// Unlike the other kinds, a rotation whose angles didn't change is paired too, and so still gets
// its matrices in the map.
void FrameInterpolationReplay::PairTransforms() {
    const auto& current = mCurrent->transforms;
    const auto& previous = mPrevious->transforms;
    for (uint32_t i = 0; i < current.size(); i++) {
        if (current[i].collided) {
            continue;
        }
        const uint32_t* j = FindPrevious(*mPrevious, InterpKind::Transform, current[i].id, previous.size());
        if (j != nullptr && !previous[*j].collided) {
            mCache.transforms.push_back({ i, *j });
        }
    }
}

void FrameInterpolationReplay::PairMatrices() {
    const auto& current = mCurrent->matrices;
    const auto& previous = mPrevious->matrices;
    for (uint32_t i = 0; i < current.size(); i++) {
        const InterpMatrixRecord& record = current[i];
        if (record.destination == nullptr) {
            continue;
        }
        // Handled before the noInterpolation and collision checks because this correction needs
        // the camera's movement and no partner from the previous tick.
        if (record.followCamera) {
            if (mCache.cameraMoved) {
                mCache.followCamera.push_back(i);
            }
            continue;
        }
        if (record.noInterpolation || record.collided) {
            continue;
        }
        const uint32_t* j = FindPrevious(*mPrevious, InterpKind::Matrix, record.id, previous.size());
        // A matrix with no partner or with identical bits is left out of the lists, and so out of
        // the map.
        if (j == nullptr || std::memcmp(&record.matrix, &previous[*j].matrix, sizeof(MtxF)) == 0) {
            continue;
        }
        const MtxF& before = previous[*j].matrix;
        // A negative dot product means the row turned by more than 90 degrees. Blending elements
        // would then squash the shape: x rows (1, 0, 0) and (-1, 0, 0) meet at zero halfway. A
        // half turn about any one of the three axes reverses row 0 or row 1, so testing these two
        // catches it.
        const bool flipped = RowDot(record.matrix, before, 0) < 0.0f || RowDot(record.matrix, before, 1) < 0.0f;
        mCache.matrices.push_back({ i, *j, flipped });
    }
}

void FrameInterpolationReplay::PairSprites() {
    const auto& current = mCurrent->sprites;
    const auto& previous = mPrevious->sprites;
    const bool bothCameras = mPrevious->cameraSet && mCurrent->cameraSet;
    for (uint32_t i = 0; i < current.size(); i++) {
        const InterpSpriteRecord& record = current[i];
        if (record.collided) {
            continue;
        }
        const uint32_t* j = FindPrevious(*mPrevious, InterpKind::Sprite, record.id, previous.size());
        if (j == nullptr || previous[*j].mode != record.mode) {
            // A sprite that is new or changed its mode is still listed, with -1 for no partner, so
            // ReplaySprites builds its matrix from the current values. Collided and unchanged
            // sprites aren't listed.
            mCache.sprites.push_back({ i, -1, false });
            continue;
        }
        const InterpSpriteRecord& before = previous[*j];
        if (SameSprite(record, before)) {
            continue;
        }
        bool jump = false;
        // Positions are relative to the camera, so the camera is added back to measure the
        // sprite's own movement. With the camera going from 0 to 50 and the sprite from 20 to -30,
        // both world positions are 20 and there is no jump. Without both cameras the distance
        // can't be judged and the sprite is blended.
        if (bothCameras) {
            std::array<float, 3> now {};
            std::array<float, 3> then {};
            for (int c = 0; c < 3; c++) {
                now[c] = record.position[c] + mCurrent->camera[c];
                then[c] = before.position[c] + mPrevious->camera[c];
            }
            jump = SquaredDistance(now, then) > kInterpSpriteJumpSquared;
        }
        mCache.sprites.push_back({ i, static_cast<int32_t>(*j), jump });
    }
}

void FrameInterpolationReplay::PairVertices() {
    const auto& current = mCurrent->vertices;
    const auto& previous = mPrevious->vertices;
    for (uint32_t i = 0; i < current.size(); i++) {
        const InterpVertexRecord& record = current[i];
        if (record.destination == nullptr || record.collided) {
            continue;
        }
        const uint32_t* j = FindPrevious(*mPrevious, InterpKind::Vertex, record.id, previous.size());
        // Blending matches positions by index, so arrays of different length can't be paired.
        if (j == nullptr || previous[*j].count != record.count) {
            continue;
        }
        const size_t components = static_cast<size_t>(record.count) * 3;
        const int16_t* now = mCurrent->Positions(record);
        const int16_t* then = mPrevious->Positions(previous[*j]);
        if (std::memcmp(now, then, components * sizeof(int16_t)) == 0) {
            continue;
        }
        int32_t largest = 0;
        int32_t largestChange = 0;
        for (size_t k = 0; k < components; k++) {
            // Widened to 32 bits because the size of -32768 and differences of up to 65535 don't
            // fit in 16.
            largest = std::max(largest, std::abs(static_cast<int32_t>(now[k])));
            largestChange = std::max(largestChange, std::abs(static_cast<int32_t>(now[k]) - then[k]));
        }
        // A change of more than half the array's extent is a teleport, not a motion.
        const bool jump = largest > 0 && 2 * largestChange > largest;
        // With a largest coordinate of 100, a change of 50 is blended and one of 51 is a jump. If
        // the current positions are all zero, it is never a jump. InterpolateVertices skips jumps,
        // so those vertices aren't written.
        mCache.vertices.push_back({ i, *j, jump });
    }
}

// Gate of both replay calls; it builds the cache on first use, and not at all for a pair that
// isn't to be interpolated. The order matters: mValid implies that both slots are non-null, which
// the camera checks rely on. A camera cut or a long camera jump stops blending for the whole tick,
// since objects would otherwise sweep across the view.
bool FrameInterpolationReplay::ReadyToReplay() {
    if (!mInterpolating) {
        return false;
    }
    if (!mBuilt) {
        BuildCache();
    }
    if (!mValid) {
        return false;
    }
    if (mCurrent->cameraCut) {
        return false;
    }
    return !(mCache.hasPreviousCamera && mCurrent->cameraSet &&
             SquaredDistance(mCurrent->camera, mCache.previousCamera) > kInterpCameraJumpSquared);
}

// Clears the map first, so an early return leaves no entries from the frame before.
void FrameInterpolationReplay::InterpolateFrame(float fraction, InterpolationResultMap* map) {
    map->clear();
    if (!ReadyToReplay()) {
        return;
    }
    // Each view rotation can fill three matrices, hence the factor.
    map->reserve(3 * mCurrent->transforms.size() + mCache.matrices.size() + mCache.sprites.size() +
                 mCache.followCamera.size());
    const float rest = 1.0f - fraction;
    const auto& current = mCurrent->matrices;
    const auto& previous = mPrevious->matrices;

    // The game draws relative to the camera: moving these by the part of the camera's
    // motion not yet shown keeps them in their world place.
    for (uint32_t i : mCache.followCamera) {
        MtxF matrix = current[i].matrix;
        for (int c = 0; c < 3; c++) {
            // Example: the camera's x goes from 100 to 110 and a matrix at world 100 is recorded
            // at -10. At fraction 0.25, 10 × 0.75 is added, giving -2.5, which is world 100 seen
            // from a camera at 102.5.
            matrix.m[12 + c] += mCache.cameraDelta[c] * rest;
        }
        (*map)[current[i].destination] = matrix;
    }
    // These entries overwrite: if a destination also occurs in the camera-following list, this one
    // stays, whichever was recorded first.
    for (const InterpMatrixPair& pair : mCache.matrices) {
        const InterpMatrixRecord& record = current[pair.current];
        if (pair.flipped) {
            (*map)[record.destination] = record.matrix;
            continue;
        }
        const MtxF& before = previous[pair.previous].matrix;
        MtxF blended;
        // Each element is blended on its own; going from 4 to 8 at fraction 0.25 gives 5.
        for (int e = 0; e < 16; e++) {
            blended.m[e] = rest * before.m[e] + fraction * record.matrix.m[e];
        }
        (*map)[record.destination] = blended;
    }
    ReplaySprites(fraction, *map);
    ReplayTransforms(fraction, *map);
}

void FrameInterpolationReplay::ReplaySprites(float fraction, InterpolationResultMap& map) const {
    for (const InterpSpritePair& pair : mCache.sprites) {
        // Works on a copy so that the slot's record stays as recorded for later frames. Mode and
        // mirror come from the current tick, so a change of mirror shows at once instead of being
        // blended.
        InterpSpriteRecord sprite = mCurrent->sprites[pair.current];
        if (pair.previous >= 0 && !pair.jump) {
            const InterpSpriteRecord& before = mPrevious->sprites[pair.previous];
            // Position, scale and angles are blended separately and the matrix rebuilt from them,
            // so a turning sprite keeps its size, which blending matrix elements would not ensure.
            sprite.position = Blend3(before.position, sprite.position, fraction);
            sprite.scale = Blend3(before.scale, sprite.scale, fraction);
            sprite.rotation = BlendAngles(before.rotation, sprite.rotation, fraction);
            sprite.rotation2 = BlendAngles(before.rotation2, sprite.rotation2, fraction);
        }
        if (sprite.destination != nullptr) {
            FrameInterpolation_SpriteMatrix(sprite, &map[sprite.destination]);
        }
    }
}

// Each record yields up to three single-axis matrices, one per non-null destination, with each
// angle taking its shortest way round.
void FrameInterpolationReplay::ReplayTransforms(float fraction, InterpolationResultMap& map) const {
    // The view rotation's axes: roll, pitch, yaw.
    static constexpr float kAxes[3][3] = { { 0.0f, 0.0f, -1.0f }, { 1.0f, 0.0f, 0.0f }, { 0.0f, 1.0f, 0.0f } };
    for (const InterpTransformPair& pair : mCache.transforms) {
        const InterpTransformRecord& record = mCurrent->transforms[pair.current];
        const InterpTransformRecord& before = mPrevious->transforms[pair.previous];
        for (int e = 0; e < 3; e++) {
            const float angle = FrameInterpolation_BlendAngle(before.angles[e], record.angles[e], fraction);
            if (record.destinations[e] != nullptr) {
                mtx_rotate_f(&map[record.destinations[e]], angle, kAxes[e][0], kAxes[e][1], kAxes[e][2]);
            }
        }
    }
}

// Overwrites the game's own vertices. Both inputs come from the slots and not from the
// destination, so repeated calls don't build on one another, and a call with fraction 1 puts the
// current tick's stored positions back. The destination arrays must therefore still exist when
// this runs.
void FrameInterpolationReplay::InterpolateVertices(float fraction) {
    if (!ReadyToReplay()) {
        return;
    }
    const float rest = 1.0f - fraction;
    for (const InterpVertexPair& pair : mCache.vertices) {
        if (pair.jump) {
            continue;
        }
        const InterpVertexRecord& record = mCurrent->vertices[pair.current];
        const int16_t* now = mCurrent->Positions(record);
        const int16_t* then = mPrevious->Positions(mPrevious->vertices[pair.previous]);
        for (uint32_t k = 0; k < record.count; k++) {
            for (int c = 0; c < 3; c++) {
                const float blended = then[k * 3 + c] * rest + now[k * 3 + c] * fraction;
                // Rounds to a whole number, as the stored positions are whole. Under the default
                // rounding mode ties go to the even one: halfway between 10 and 15 is 12.5, stored
                // as 12.
                record.destination[k].pos[c] = static_cast<float>(static_cast<int16_t>(std::lrint(blended)));
            }
        }
    }
}

// At a fraction of 1 or more the frame is the current tick itself, so an empty map is enough and
// no pairing is started.
void FrameInterpolationReplay::ComputeInterpolation(float fraction, InterpolationResultMap* map) {
    if (fraction < 1.0f) {
        InterpolateFrame(fraction, map);
    } else {
        map->clear();
    }
}

// The plain calls below share one replay, so the pair chosen here applies to all of them until the
// next call.
void FrameInterpolation_SetSlotPair(int32_t previous, int32_t current, bool interpolate) {
    FrameInterpolationReplay::GetInstance().SetSlotPair(previous, current, interpolate);
}

// Pairs the records now instead of at the first replayed frame. It rebuilds even when a cache
// exists, and doesn't look at the interpolate flag.
void BuildInterpolationCache() {
    FrameInterpolationReplay::GetInstance().BuildCache();
}

// Has no shortcut for fraction 1: it fills the map with the current values, where
// FramePacing_ComputeInterpolation leaves it empty.
void FrameInterpolation_InterpolateFrame(float fraction, InterpolationResultMap* map) {
    FrameInterpolationReplay::GetInstance().InterpolateFrame(fraction, map);
}

void FrameInterpolation_InterpolateVertices(float fraction) {
    FrameInterpolationReplay::GetInstance().InterpolateVertices(fraction);
}

void FramePacing_ComputeInterpolation(float fraction, InterpolationResultMap* map) {
    FrameInterpolationReplay::GetInstance().ComputeInterpolation(fraction, map);
}
