#pragma once
// The replay side of frame interpolation. For the pair of recordings of a presented
// task (the previous tick and the task's own), a cache build pairs their records by id
// once and keeps only what changed; each drawn frame then gets, for a fraction between
// 0 (the previous tick) and 1 (the task's tick), a replacement map from the game's
// matrices to blended ones, and blended vertex positions written into the game's
// vertex buffers. Camera jumps and objects that teleport are drawn unblended.
//
// The main thread selects a pair and builds its cache (the first replay call does);
// afterwards the main thread and the frame-pacing worker may replay concurrently,
// reading only the cache and the claimed slots.
#include "FrameInterpolationRecorder.h"
#include "yarro/interpreter.h"

#include <array>
#include <cstdint>
#include <vector>

// The game's matrix address to the matrix drawn in its place for one frame.
using InterpolationResultMap = Yarro::MtxReplacementMap;

// A camera that moved more than this far (squared) between the ticks is a cut.
constexpr float kInterpCameraJumpSquared = 1000000.0f;
// A sprite that moved more than this far (squared) in the world teleported.
constexpr float kInterpSpriteJumpSquared = 90000.0f;

// The shorter turn from previous to current in degrees, in [-180, 180) whenever
// current - previous >= -540.
float FrameInterpolation_AngleDelta(float previous, float current);
// previous + delta × fraction.
float FrameInterpolation_BlendAngle(float previous, float current, float fraction);
// The placement matrix of a sprite record's values (identity, rotations by mode,
// translation, mirror and scale).
void FrameInterpolation_SpriteMatrix(const InterpSpriteRecord& sprite, MtxF* out);

struct InterpMatrixPair {
    uint32_t current;
    uint32_t previous;
    // A basis row turned by more than 90 degrees: drawn with the current matrix.
    bool flipped;
};

struct InterpSpritePair {
    uint32_t current;
    // -1 when the sprite has no previous record.
    int32_t previous;
    bool jump;
};

struct InterpVertexPair {
    uint32_t current;
    uint32_t previous;
    bool jump;
};

struct InterpTransformPair {
    uint32_t current;
    uint32_t previous;
};

struct InterpolationCache {
    std::vector<InterpMatrixPair> matrices;
    std::vector<InterpSpritePair> sprites;
    std::vector<InterpVertexPair> vertices;
    std::vector<InterpTransformPair> transforms;
    // Current matrix records that keep their world place while the camera is blended.
    std::vector<uint32_t> followCamera;
    bool hasPreviousCamera = false;
    std::array<float, 3> previousCamera = { 0.0f, 0.0f, 0.0f };
    // Current camera - previous camera.
    std::array<float, 3> cameraDelta = { 0.0f, 0.0f, 0.0f };
    bool cameraMoved = false;
    // The slots' sequence numbers when the build started.
    int32_t previousSequence = 0;
    int32_t currentSequence = 0;
};

class FrameInterpolationReplay {
  public:
    // The replay of the process-wide recorder; lives until the process ends.
    static FrameInterpolationReplay& GetInstance();

    explicit FrameInterpolationReplay(FrameInterpolationRecorder& recorder);
    FrameInterpolationReplay(const FrameInterpolationReplay&) = delete;
    FrameInterpolationReplay& operator=(const FrameInterpolationReplay&) = delete;

    // Selects the recordings of the previous and the current tick (an index outside
    // 0..3 selects none); the cache is built again by the next replay.
    void SetSlotPair(int32_t previous, int32_t current, bool interpolate);
    void BuildCache();
    // Fills map for the fraction; an empty map draws the current tick as recorded.
    void InterpolateFrame(float fraction, InterpolationResultMap* map);
    // Writes blended positions into the game's vertex buffers.
    void InterpolateVertices(float fraction);
    // Below 1 InterpolateFrame, otherwise an empty map.
    void ComputeInterpolation(float fraction, InterpolationResultMap* map);

    const InterpolationCache& Cache() const { return mCache; }
    bool IsBuilt() const { return mBuilt; }
    bool IsValid() const { return mValid; }

  private:
    void ClearCache();
    // Builds when needed; false when the frame is to be drawn as recorded.
    bool ReadyToReplay();
    void PairTransforms();
    void PairMatrices();
    void PairSprites();
    void PairVertices();
    void ReplayTransforms(float fraction, InterpolationResultMap& map) const;
    void ReplaySprites(float fraction, InterpolationResultMap& map) const;

    FrameInterpolationRecorder& mRecorder;
    int32_t mPreviousIndex = -1;
    int32_t mCurrentIndex = -1;
    FrameInterpolation_Slot* mPrevious = nullptr;
    FrameInterpolation_Slot* mCurrent = nullptr;
    bool mInterpolating = false;
    bool mBuilt = false;
    bool mValid = false;
    InterpolationCache mCache;
};

// The plain calls act on the process-wide replay.
void FrameInterpolation_SetSlotPair(int32_t previous, int32_t current, bool interpolate);
void BuildInterpolationCache();
void FrameInterpolation_InterpolateFrame(float fraction, InterpolationResultMap* map);
void FrameInterpolation_InterpolateVertices(float fraction);
void FramePacing_ComputeInterpolation(float fraction, InterpolationResultMap* map);
