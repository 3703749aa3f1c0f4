/*
 * Records what a game tick draws into one of a small ring of slots, so that it can be blended with
 * the tick before. StartRecord picks and empties a slot, the scope and record calls fill it, and
 * StopRecord marks it valid and makes it the last finished one. Matrices, transforms, sprites and
 * vertices get ids derived from their scope path, kind and running number, so ticks that make the
 * same calls produce the same ids. Atomic claim counts tell which slots must not be recorded over.
 */
#include "FrameInterpolationRecorder.h"

#include <algorithm>
#include <cmath>
#include <spdlog/spdlog.h>

namespace {

const char kRootScopeName[] = "root";

// Room kept for a normal tick, so that recording it does not allocate.
constexpr size_t kReservedMatrices = 512;
constexpr size_t kReservedTransforms = 16;
constexpr size_t kReservedSprites = 256;
constexpr size_t kReservedMatrixIds = 512;
constexpr size_t kReservedSpriteIds = 64;
constexpr size_t kReservedTransformIds = 16;
constexpr size_t kReservedScopes = 64;

// The name is null for the parent when the first collision happened directly in the root scope.
const char* NameOrUnknown(const char* name) {
    return name != nullptr ? name : "?";
}

bool IsSlotIndex(int32_t index) {
    return index >= 0 && index < FrameInterpolationRecorder::kSlotCount;
}

} // namespace

// The parent's id takes part, so the same name and key under two parents give different scopes. As
// the name counts by its address, callers need a string that stays in one place, such as a
// literal; a text built anew each tick could change the id.
uint64_t FrameInterpolation_ScopeId(uint64_t parent, const char* name, uint64_t key) {
    const uint64_t address = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(name));
    return (((address ^ parent) * kInterpIdPrime) ^ key) * kInterpIdPrime;
}

// The ids are multiplied before they are combined, so their order matters: (1, 2, 3) and (3, 2, 1)
// give different keys.
uint64_t FrameInterpolation_MixIds(uint64_t a, uint64_t b, uint64_t c) {
    return (a * 0x9e3779b97f4a7c15ull) ^ (c * 0xbf58476d1ce4e5b9ull) ^ (b * kInterpIdPrime);
}

// Mixing in the kind keeps the first matrix and the first sprite of a scope apart, although both
// have n = 0.
uint64_t FrameInterpolation_RecordId(uint64_t scope, InterpKind kind, uint32_t n) {
    return (((scope ^ static_cast<uint64_t>(kind)) * kInterpIdPrime) ^ n) * kInterpIdPrime;
}

// Drops the fraction and keeps the low 16 bits, so values wrap instead of saturating at the 16-bit
// limits: 1.9 gives 1 and 40000 gives -25536. NaN is sorted out first because converting it to an
// integer is undefined.
int16_t FrameInterpolation_StoredCoordinate(float value) {
    if (std::isnan(value)) {
        return 0;
    }
    // Clamped as a double because a float cannot hold 2147483647 exactly. An input of 3e9 becomes
    // 2147483647, whose low 16 bits read as -1.
    const double saturated = std::clamp(static_cast<double>(value), -2147483648.0, 2147483647.0);
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<int64_t>(saturated)));
}

FrameInterpolationRecorder& FrameInterpolationRecorder::GetInstance() {
    static FrameInterpolationRecorder recorder;
    return recorder;
}

FrameInterpolationRecorder::FrameInterpolationRecorder() {
    for (FrameInterpolation_Slot& slot : mSlots) {
        slot.scopes.reserve(kReservedScopes);
    }
}

// Walks the ring from the slot after the current one and takes the first that is neither claimed
// nor the last finished. With current and last both 1 and slot 2 claimed, the answer is 3. The
// fallback at the end may be a claimed slot, so the caller has to check its count again.
int32_t FrameInterpolationRecorder::ChooseSlot() const {
    const int32_t last = mLastFinishedSlot.load();
    int32_t slot = mCurrentSlot.load();
    for (int32_t i = 0; i < kSlotCount; i++) {
        slot = (slot + 1) % kSlotCount;
        if (mClaims[slot].load() == 0 && slot != last) {
            return slot;
        }
    }
    // Every other slot is claimed: the fourth candidate is the starting slot itself.
    return slot;
}

void FrameInterpolationRecorder::StartRecord() {
    const int32_t index = ChooseSlot();
    if (mClaims[index].load() != 0) {
        // The presenter may be reading every slot; this tick is not recorded, and the
        // next one does not blend from the tick before it.
        SPDLOG_WARN("interp record skipped: every slot is claimed, last={} claims=[{},{},{},{}]",
                    mLastFinishedSlot.load(), mClaims[0].load(), mClaims[1].load(), mClaims[2].load(),
                    mClaims[3].load());
        mRecording = false;
        InvalidatePreviousRecord();
        return;
    }
    mFirstCollision = {};
    mFirstCollisionParent = {};
    mCurrentSlot.store(index);
    FrameInterpolation_Slot& slot = mSlots[index];
    // Counts the recordings started in this slot, so a changed number means that its contents were
    // replaced.
    slot.sequence.fetch_add(1);

    // Clearing keeps the capacity of the vectors, so a slot that was filled before can mostly be
    // refilled without allocating.
    slot.matrices.clear();
    slot.transforms.clear();
    slot.sprites.clear();
    slot.vertices.clear();
    slot.vertexPositions.clear();
    for (InterpIdIndexMap& ids : slot.ids) {
        ids.Clear();
    }
    slot.scopes.clear();
    slot.camera = { 0.0f, 0.0f, 0.0f };
    slot.cameraSet = false;
    slot.cameraCut = false;
    // Stays false until StopRecord, so a recording still being written does not pass for a
    // finished one.
    slot.valid.store(false);
    slot.collisionCount = 0;

    slot.matrices.reserve(kReservedMatrices);
    slot.transforms.reserve(kReservedTransforms);
    slot.sprites.reserve(kReservedSprites);
    slot.Ids(InterpKind::Matrix).Reserve(kReservedMatrixIds);
    slot.Ids(InterpKind::Sprite).Reserve(kReservedSpriteIds);
    slot.Ids(InterpKind::Transform).Reserve(kReservedTransformIds);

    // With the root in place scopes.back() always exists while recording; CloseChild keeps it by
    // popping only when more than one scope is open.
    slot.scopes.push_back({ kInterpRootId, {}, kRootScopeName, 0 });
    // Reset here so that a skip left open in one tick does not reach into the next.
    mSkipMatrices = 0;
    mSkipAll = 0;
    mRecording = true;
}

void FrameInterpolationRecorder::StopRecord() {
    if (!mRecording) {
        return;
    }
    mRecording = false;
    FrameInterpolation_Slot& slot = Current();
    // Set before the slot is published as the last finished one, so whoever finds the index there
    // finds it already marked valid.
    slot.valid.store(true);
    mLastFinishedSlot.store(mCurrentSlot.load());
    if (slot.collisionCount != 0 && mCollisionWarnings < kMaxCollisionWarnings) {
        mCollisionWarnings++;
        SPDLOG_WARN("interp scope id collided {}x this tick under \"{}\" id={:#x} > \"{}\" id={:#x} ({} matrices, {} "
                    "sprites)",
                    slot.collisionCount, NameOrUnknown(mFirstCollisionParent.name), mFirstCollisionParent.key,
                    NameOrUnknown(mFirstCollision.name), mFirstCollision.key, slot.matrices.size(),
                    slot.sprites.size());
    }
}

// The flag only tells that a recording is running. Whether the last slot may be blended from is
// kept in that slot's own valid flag, which InvalidatePreviousRecord clears.
void FrameInterpolationRecorder::GetRecordState(int32_t* last, int32_t* current, bool* valid) const {
    if (mRecording) {
        *last = mLastFinishedSlot.load();
        *current = mCurrentSlot.load();
        *valid = true;
    } else {
        *last = -1;
        *current = -1;
        *valid = false;
    }
}

// A count rather than a flag, because one slot can serve two tasks: the current slot of one tick
// is the previous slot of the next. An index of -1 is skipped, and equal indices count twice.
void FrameInterpolationRecorder::ClaimSlots(int32_t a, int32_t b) {
    for (int32_t index : { a, b }) {
        if (IsSlotIndex(index)) {
            mClaims[index].fetch_add(1);
        }
    }
}

// Must mirror an earlier claim exactly: ChooseSlot accepts only a count of 0, so a surplus in
// either direction keeps the slot out of use.
void FrameInterpolationRecorder::ReleaseSlots(int32_t a, int32_t b) {
    for (int32_t index : { a, b }) {
        if (IsSlotIndex(index)) {
            mClaims[index].fetch_sub(1);
        }
    }
}

void FrameInterpolationRecorder::PushScope(const char* name, uint64_t key) {
    std::vector<InterpScope>& scopes = Current().scopes;
    scopes.push_back({ FrameInterpolation_ScopeId(scopes.back().id, name, key), {}, name, key });
}

void FrameInterpolationRecorder::OpenChild(const char* name, uint64_t id) {
    if (mRecording) {
        PushScope(name, id);
    }
}

void FrameInterpolationRecorder::OpenChildIds(const char* name, uint64_t a, uint64_t b, uint64_t c) {
    if (mRecording) {
        PushScope(name, FrameInterpolation_MixIds(a, b, c));
    }
}

void FrameInterpolationRecorder::CloseChild() {
    if (!mRecording) {
        return;
    }
    std::vector<InterpScope>& scopes = Current().scopes;
    if (scopes.size() > 1) {
        scopes.pop_back();
    }
}

// The counters start at 0 whenever a scope is opened. Closing a scope and opening it again with
// the same name and key under the same parent therefore repeats its ids, which FileRecord then
// treats as collisions. Kinds are numbered from 1, hence the minus 1.
uint64_t FrameInterpolationRecorder::NextRecordId(InterpKind kind) {
    InterpScope& scope = Current().scopes.back();
    uint32_t& counter = scope.counters[static_cast<uint32_t>(kind) - 1];
    return FrameInterpolation_RecordId(scope.id, kind, counter++);
}

// Indexes the record that the caller has just pushed, so it must be the last in records. If
// records 3 and 7 share an id, both are marked collided and the index entry becomes
// kInterpCollidedIndex, since neither can be matched reliably. A further record with that id marks
// only itself: the size check keeps the marker from being used as an index.
template <typename Record>
void FrameInterpolationRecorder::FileRecord(InterpKind kind, std::vector<Record>& records, uint64_t id) {
    FrameInterpolation_Slot& slot = Current();
    bool inserted = false;
    uint32_t* stored = slot.Ids(kind).Insert(id, static_cast<uint32_t>(records.size() - 1), &inserted);
    if (inserted) {
        return;
    }
    if (*stored < records.size()) {
        records[*stored].collided = true;
    }
    records.back().collided = true;
    *stored = kInterpCollidedIndex;
    // Only the first collision of the tick keeps its scope for the warning in StopRecord; later
    // ones just raise the count.
    if (slot.collisionCount++ == 0) {
        const std::vector<InterpScope>& scopes = slot.scopes;
        mFirstCollision = { scopes.back().name, scopes.back().key };
        if (scopes.size() >= 2) {
            const InterpScope& parent = scopes[scopes.size() - 2];
            mFirstCollisionParent = { parent.name, parent.key };
        }
    }
}

void FrameInterpolationRecorder::RecordMatrix(Mtx* destination, const MtxF* matrix) {
    if (!mRecording) {
        return;
    }
    // Skipped matrices draw a number too, so turning a skip on or off does not shift the ids of
    // the matrices after them.
    const uint64_t id = NextRecordId(InterpKind::Matrix);
    std::vector<InterpMatrixRecord>& matrices = Current().matrices;
    // The matrix is copied, so the caller may change its own afterwards. Skip-all sets both flags,
    // the plain skip only the first.
    matrices.push_back({ destination, *matrix, id, mSkipMatrices > 0 || mSkipAll > 0, mSkipAll > 0, false });
    FileRecord(InterpKind::Matrix, matrices, id);
}

void FrameInterpolationRecorder::RecordTransform(Mtx* destination0, float angle0, Mtx* destination1, float angle1,
                                                 Mtx* destination2, float angle2) {
    if (!mRecording) {
        return;
    }
    const uint64_t id = NextRecordId(InterpKind::Transform);
    std::vector<InterpTransformRecord>& transforms = Current().transforms;
    transforms.push_back({ { destination0, destination1, destination2 }, { angle0, angle1, angle2 }, id, false });
    FileRecord(InterpKind::Transform, transforms, id);
}

void FrameInterpolationRecorder::RecordCamera(const float position[3]) {
    if (!mRecording) {
        return;
    }
    FrameInterpolation_Slot& slot = Current();
    // A later call in the same tick replaces the position.
    slot.camera = { position[0], position[1], position[2] };
    slot.cameraSet = true;
}

void FrameInterpolationRecorder::ClearCurrentCameraFlag() {
    if (mRecording) {
        Current().cameraSet = false;
        // Stays set until the slot is recorded again, even if RecordCamera stores a new position
        // later in the tick.
        Current().cameraCut = true;
    }
}

void FrameInterpolationRecorder::RecordSprite(int32_t mode, Mtx* destination, const float position[3],
                                              const float scale[3], float angleA, float angleB, float angleC,
                                              const float* second, int32_t mirror) {
    if (!mRecording) {
        return;
    }
    const uint64_t id = NextRecordId(InterpKind::Sprite);
    // Starts zeroed, so rotation2 remains zero when second is null.
    InterpSpriteRecord record {};
    record.destination = destination;
    record.position = { position[0], position[1], position[2] };
    record.scale = { scale[0], scale[1], scale[2] };
    record.rotation = { angleA, angleB, angleC };
    if (second != nullptr) {
        record.rotation2 = { second[0], second[1], second[2] };
    }
    record.id = id;
    record.mode = static_cast<uint8_t>(mode);
    record.mirror = mirror != 0;
    std::vector<InterpSpriteRecord>& sprites = Current().sprites;
    sprites.push_back(record);
    FileRecord(InterpKind::Sprite, sprites, id);
}

void FrameInterpolationRecorder::RecordVertices(Vtx* destination, const Vtx* source, int32_t count) {
    // Rejected calls return before an id is drawn, so they do not shift the numbering of later
    // vertex records.
    if (!mRecording || destination == nullptr || source == nullptr || count <= 0) {
        return;
    }
    const uint64_t id = NextRecordId(InterpKind::Vertex);
    FrameInterpolation_Slot& slot = Current();
    // An offset in coordinates, not vertices: at three per vertex, a first record of 10 vertices
    // makes the next one start at 30.
    const uint32_t first = static_cast<uint32_t>(slot.vertexPositions.size());
    for (int32_t k = 0; k < count; k++) {
        for (float coordinate : source[k].pos) {
            slot.vertexPositions.push_back(FrameInterpolation_StoredCoordinate(coordinate));
        }
    }
    slot.vertices.push_back({ destination, static_cast<uint32_t>(count), id, false, first });
    FileRecord(InterpKind::Vertex, slot.vertices, id);
}

// Counted, so skips can nest; matrices are blended again only after the outermost end.
void FrameInterpolationRecorder::BeginSkipMatrices() {
    if (mRecording) {
        mSkipMatrices++;
    }
}

void FrameInterpolationRecorder::EndSkipMatrices() {
    if (mRecording && mSkipMatrices > 0) {
        mSkipMatrices--;
    }
}

void FrameInterpolationRecorder::BeginSkipAll() {
    if (mRecording) {
        mSkipAll++;
    }
}

void FrameInterpolationRecorder::EndSkipAll() {
    if (mRecording && mSkipAll > 0) {
        mSkipAll--;
    }
}

uint64_t FrameInterpolationRecorder::RegisterId(const void* pointer) {
    if (pointer == nullptr) {
        return 0;
    }
    // Registering again draws a fresh id, so a new object at a reused address is not matched with
    // the one that was there before.
    const uint64_t id = mNextRegisteredId++;
    mRegisteredIds[pointer] = id;
    return id;
}

uint64_t FrameInterpolationRecorder::GetId(const void* pointer) const {
    if (pointer == nullptr) {
        return 0;
    }
    const auto found = mRegisteredIds.find(pointer);
    return found != mRegisteredIds.end() ? found->second : static_cast<uint64_t>(reinterpret_cast<uintptr_t>(pointer));
}

void FrameInterpolationRecorder::UnregisterId(const void* pointer) {
    mRegisteredIds.erase(pointer);
}

void FrameInterpolationRecorder::InvalidatePreviousRecord() {
    const int32_t last = mLastFinishedSlot.load();
    // Before any recording has finished the index is -1 and there is nothing to mark. Only the
    // flag changes: contents, claims and a recording in progress are left alone.
    if (IsSlotIndex(last)) {
        mSlots[last].valid.store(false);
    }
}
