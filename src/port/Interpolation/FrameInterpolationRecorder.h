#pragma once
// The recording side of frame interpolation: four recording slots, the tree of scopes
// that keeps record ids stable from tick to tick, the pointer-id registry and the slot
// claims of the presenter. The plain FrameInterpolation_ calls (FrameInterpolation.h)
// act on the process-wide recorder.
#include "InterpIdIndexMap.h"
#include "yarro/Gfx.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <unordered_map>
#include <vector>

// The 64-bit FNV prime mixes ids; the root scope's id is the FNV offset basis.
constexpr uint64_t kInterpIdPrime = 0x100000001b3ull;
constexpr uint64_t kInterpRootId = 0xcbf29ce484222325ull;
// The value of an id map entry whose id occurred more than once in the tick.
constexpr uint32_t kInterpCollidedIndex = 0xFFFFFFFFu;

enum class InterpKind : uint32_t {
    Matrix = 1,
    Sprite = 2,
    Vertex = 3,
    Transform = 4,
};

struct InterpMatrixRecord {
    // The game's matrix; the key under which the replay substitutes a matrix.
    Mtx* destination;
    MtxF matrix;
    uint64_t id;
    bool noInterpolation;
    bool followCamera;
    bool collided;
};

// A view rotation built from three single-axis rotations.
struct InterpTransformRecord {
    std::array<Mtx*, 3> destinations;
    std::array<float, 3> angles;
    uint64_t id;
    bool collided;
};

struct InterpSpriteRecord {
    Mtx* destination;
    // Relative to the camera.
    std::array<float, 3> position;
    std::array<float, 3> scale;
    std::array<float, 3> rotation;
    // Zeroes when the game gave none.
    std::array<float, 3> rotation2;
    uint64_t id;
    uint8_t mode;
    uint8_t mirror;
    bool collided;
};

struct InterpVertexRecord {
    // The game's vertices, whose first three floats are x, y and z.
    Vtx* destination;
    uint32_t count;
    uint64_t id;
    bool collided;
    // Where the record's count × 3 positions start in its slot's position array.
    uint32_t firstPosition;
};

struct InterpScope {
    uint64_t id;
    // Records made in the scope so far, by kind (index kind - 1).
    std::array<uint32_t, 4> counters;
    // Compared by address.
    const char* name;
    // The value the scope was opened with.
    uint64_t key;
};

// One tick's recording.
struct FrameInterpolation_Slot {
    std::vector<InterpMatrixRecord> matrices;
    std::vector<InterpTransformRecord> transforms;
    std::vector<InterpSpriteRecord> sprites;
    std::vector<InterpVertexRecord> vertices;
    // The vertex records' positions, truncated to 16 bits.
    std::vector<int16_t> vertexPositions;
    // Id to record index, by kind (index kind - 1).
    std::array<InterpIdIndexMap, 4> ids;
    std::vector<InterpScope> scopes;
    std::array<float, 3> camera = { 0.0f, 0.0f, 0.0f };
    bool cameraSet = false;
    // The camera cut in this tick: the frames between the tick before and this one are
    // drawn as this one was recorded.
    bool cameraCut = false;
    // Complete and usable as the earlier half of an interpolation; the game thread may
    // clear it while the presenter reads it.
    std::atomic<bool> valid = false;
    // How many times an id repeated in this tick.
    uint32_t collisionCount = 0;
    // Counts the recordings started in this slot, so that a reader can tell reuse.
    std::atomic<int32_t> sequence = 0;

    InterpIdIndexMap& Ids(InterpKind kind) { return ids[static_cast<uint32_t>(kind) - 1]; }
    const InterpIdIndexMap& Ids(InterpKind kind) const { return ids[static_cast<uint32_t>(kind) - 1]; }
    const int16_t* Positions(const InterpVertexRecord& record) const {
        return vertexPositions.data() + record.firstPosition;
    }
};

// The id of a child scope opened with key under a scope of id parent.
uint64_t FrameInterpolation_ScopeId(uint64_t parent, const char* name, uint64_t key);
// The key of a scope opened with three ids.
uint64_t FrameInterpolation_MixIds(uint64_t a, uint64_t b, uint64_t c);
// The id of the n-th record of a kind made in a scope of id scope.
uint64_t FrameInterpolation_RecordId(uint64_t scope, InterpKind kind, uint32_t n);
// A vertex coordinate as stored: truncated toward zero, low 16 bits kept (NaN is 0 and
// values beyond the 32-bit range saturate first).
int16_t FrameInterpolation_StoredCoordinate(float value);

class FrameInterpolationRecorder {
  public:
    static constexpr int32_t kSlotCount = 4;
    // Collision reports logged at most, per recorder.
    static constexpr uint32_t kMaxCollisionWarnings = 20;

    // The recorder behind the plain calls; lives until the process ends.
    static FrameInterpolationRecorder& GetInstance();

    FrameInterpolationRecorder();
    FrameInterpolationRecorder(const FrameInterpolationRecorder&) = delete;
    FrameInterpolationRecorder& operator=(const FrameInterpolationRecorder&) = delete;

    void StartRecord();
    void StopRecord();
    void GetRecordState(int32_t* last, int32_t* current, bool* valid) const;
    void ClaimSlots(int32_t a, int32_t b);
    void ReleaseSlots(int32_t a, int32_t b);

    void OpenChild(const char* name, uint64_t id);
    void OpenChildIds(const char* name, uint64_t a, uint64_t b, uint64_t c);
    void CloseChild();
    void RecordMatrix(Mtx* destination, const MtxF* matrix);
    void RecordTransform(Mtx* destination0, float angle0, Mtx* destination1, float angle1, Mtx* destination2,
                         float angle2);
    void RecordCamera(const float position[3]);
    // The tick being recorded is a camera cut: it keeps no camera position and is not
    // blended from the tick before; nothing while not recording.
    void ClearCurrentCameraFlag();
    void RecordSprite(int32_t mode, Mtx* destination, const float position[3], const float scale[3], float angleA,
                      float angleB, float angleC, const float* second, int32_t mirror);
    void RecordVertices(Vtx* destination, const Vtx* source, int32_t count);
    void BeginSkipMatrices();
    void EndSkipMatrices();
    void BeginSkipAll();
    void EndSkipAll();

    uint64_t RegisterId(const void* pointer);
    uint64_t GetId(const void* pointer) const;
    void UnregisterId(const void* pointer);
    void InvalidatePreviousRecord();

    bool IsRecording() const { return mRecording; }
    int32_t CurrentSlotIndex() const { return mCurrentSlot.load(); }
    // -1 before the first finished recording.
    int32_t LastFinishedSlotIndex() const { return mLastFinishedSlot.load(); }
    int32_t ClaimCount(int32_t slot) const { return mClaims[slot].load(); }
    // Slot 0..3; the presenter reads only slots it has claimed.
    FrameInterpolation_Slot& Slot(int32_t index) { return mSlots[index]; }
    const FrameInterpolation_Slot& Slot(int32_t index) const { return mSlots[index]; }

  private:
    struct ScopeReport {
        const char* name = nullptr;
        uint64_t key = 0;
    };

    FrameInterpolation_Slot& Current() { return mSlots[mCurrentSlot.load()]; }
    void PushScope(const char* name, uint64_t key);
    // Takes the next id of kind in the current scope.
    uint64_t NextRecordId(InterpKind kind);
    // Files the record just appended at index under id; a repeated id marks both
    // records collided and is counted.
    template <typename Record> void FileRecord(InterpKind kind, std::vector<Record>& records, uint64_t id);
    int32_t ChooseSlot() const;

    std::array<FrameInterpolation_Slot, kSlotCount> mSlots;
    std::array<std::atomic<int32_t>, kSlotCount> mClaims {};
    std::atomic<int32_t> mCurrentSlot = 0;
    std::atomic<int32_t> mLastFinishedSlot = -1;
    bool mRecording = false;
    int32_t mSkipMatrices = 0;
    int32_t mSkipAll = 0;
    // Where the tick's first collision happened, and the parent of that scope.
    ScopeReport mFirstCollision;
    ScopeReport mFirstCollisionParent;
    uint32_t mCollisionWarnings = 0;
    std::unordered_map<const void*, uint64_t> mRegisteredIds;
    uint64_t mNextRegisteredId = 1;
};
