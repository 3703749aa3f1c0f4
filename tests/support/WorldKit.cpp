/*
 * Builds test maps in memory and encodes them in the binary forms the game reads. Builder calls on
 * a map collect nodes and props per cube, along with geometry, cameras and drawn models.
 * SetupAsset walks the cubes in stream order and writes them through SetupBytes, after LinkedCubes
 * has given spawn points their link ids on a copy. Mesh turns the collected geometry into one
 * collision mesh on first use and fills the mesh list in the same pass, so both share vertex
 * numbers. The free Kit functions pack angles, scales and radii into the bit fields of node and
 * prop records.
 */
#include "support/WorldKit.h"

#include "core2/world/cubegrid.h"
#include "support/ModelImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <stdexcept>
#include <tuple>

namespace qztest {

namespace {

// Values repeat because a tag has meaning only at its nesting level: 1 opens the cube section at
// the top, a range inside that section, and ends a cube inside a range. A 0 closes whichever level
// is open.
enum : uint8_t {
    kSectionEnd = 0,
    kSectionCubes = 1,
    kRange = 1,
    kRangesEnd = 0,
    kCubeContents = 3,
    kCubeEnd = 1,
    kSectionCameras = 3,
    kCameraIndex = 1,
    kCameraKind = 2,
    kCameraKindStatic = 2,
    kStaticPosition = 1,
    kStaticRotation = 2,
    kFieldsEnd = 0,
};

// The water-surface bit of a collision triangle's flags.
constexpr uint32_t kWaterSurfaceBit = 0x20000;

// Copies the value's own bytes, so the width written is that of the argument's type: an int16_t
// adds two bytes, a plain int literal would add four. Callers therefore spell out the type of
// constants.
template <typename T> void Append(std::vector<uint8_t>& bytes, const T& value) {
    const auto* raw = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), raw, raw + sizeof(T));
}

} // namespace

SetupBytes& SetupBytes::Byte(uint8_t value) {
    bytes.push_back(value);
    return *this;
}

SetupBytes& SetupBytes::Word(uint32_t value) {
    Append(bytes, value);
    return *this;
}

SetupBytes& SetupBytes::Short(int16_t value) {
    Append(bytes, value);
    return *this;
}

SetupBytes& SetupBytes::Floats(std::initializer_list<float> values) {
    for (float value : values) {
        Append(bytes, value);
    }
    return *this;
}

SetupBytes& SetupBytes::Words(std::initializer_list<int32_t> values) {
    for (int32_t value : values) {
        Word(static_cast<uint32_t>(value));
    }
    return *this;
}

// The fields go out one at a time, so the record's layout follows this order and not any padding
// the compiler gives the struct.
SetupBytes& SetupBytes::Node(const NodeProp& node) {
    Append(bytes, node.x);
    Append(bytes, node.y);
    Append(bytes, node.z);
    Append(bytes, node.flags);
    Append(bytes, node.actorId);
    Append(bytes, node.triggerId);
    Append(bytes, node.pad);
    Append(bytes, node.spawnWord);
    Append(bytes, node.linkWord);
    return *this;
}

SetupBytes& SetupBytes::PropRecord(uint32_t data, Vec3s at, uint16_t flags) {
    Append(bytes, data);
    Append(bytes, at.x);
    Append(bytes, at.y);
    Append(bytes, at.z);
    Append(bytes, flags);
    return *this;
}

// Writes the contents only; the tag that ends the cube is left to the caller, as SetupAsset does.
SetupBytes& SetupBytes::CubeContents(const std::vector<NodeProp>& nodes, const std::vector<StoredProp>& props,
                                     bool oldFormat) {
    Tag(kCubeContents);
    if (!nodes.empty()) {
        // The count is one byte, so a cube can carry at most 255 nodes, and the same holds for its
        // props below. Three nodes in the current format begin 10, 3, 11, followed by the three
        // records.
        Tag(oldFormat ? 6 : 10).Byte(static_cast<uint8_t>(nodes.size())).Tag(oldFormat ? 7 : 11);
        for (const NodeProp& node : nodes) {
            Node(node);
        }
    }
    if (!props.empty()) {
        Tag(8).Byte(static_cast<uint8_t>(props.size())).Tag(9);
        for (const StoredProp& prop : props) {
            PropRecord(prop.data, prop.at, prop.flags);
        }
    }
    return *this;
}

SetupStream* SetupBytes::Open() {
    // Replaces the buffer of an earlier Open, so a stream from that call must no longer be read.
    // Bytes appended afterwards do not reach the stream opened here.
    mExact = std::make_unique<uint8_t[]>(bytes.size());
    // An empty vector may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!bytes.empty()) {
        std::memcpy(mExact.get(), bytes.data(), bytes.size());
    }
    return setupstream_open_buffer(mExact.get(), bytes.size());
}

NodeProp KitNode(int32_t kind, int32_t actorId, Vec3i at, int32_t radius) {
    NodeProp node = {};
    node.x = static_cast<int16_t>(at.x);
    node.y = static_cast<int16_t>(at.y);
    node.z = static_cast<int16_t>(at.z);
    // The kind sits above nine bits of radius: kind 7 with radius 300 gives 3584 + 300 = 3884. A
    // radius of 512 would be masked to 0.
    node.flags = static_cast<uint16_t>((kind << 9) | (radius & 0x1FF));
    node.actorId = static_cast<uint16_t>(actorId);
    return node;
}

NodeProp KitSpawn(int32_t actorId, Vec3i at, int32_t yaw, int32_t scalePercent) {
    NodeProp node = KitNode(6, actorId, at);
    // Yaw takes the low nine bits and scale the rest: yaw 90 at 150 percent gives 90 + 76800 =
    // 76890. Yaw should come in as 0 to 359, since the mask turns -90 into 422 and not into 270.
    node.spawnWord = static_cast<uint32_t>(yaw & 0x1FF) | (static_cast<uint32_t>(scalePercent) << 9);
    return node;
}

NodeProp KitEntryPoint(int32_t nodeId, Vec3i at, int32_t yaw) {
    NodeProp node = KitSpawn(nodeId, at, yaw);
    // The flag also keeps LinkedCubes from giving this node a link id, as only spawn points
    // without it are numbered.
    node.flags |= NODEPROP_FLAG_ACTIVE;
    return node;
}

NodeProp KitEntrance(int32_t entrance, Vec3i at, int32_t yaw) {
    return KitEntryPoint(map_entrance_nodeprop_id(entrance), at, yaw);
}

SetupBytes::StoredProp KitModelProp(int32_t index, Vec3i at, int32_t scalePercent, int32_t yRotation,
                                    int32_t zRotation) {
    // Index in the top 12 bits, then one byte for each rotation in the low half: index 5 turned 90
    // degrees about y (45 units) gives 0x502D00. The scale does not fit here and goes in the high
    // byte of the flags, where 100 percent reads 0x6402 together with the 0x2 bit.
    const uint32_t data = (static_cast<uint32_t>(index) << 20) | ((yRotation & 0xFF) << 8) | (zRotation & 0xFF);
    return { data,
             { static_cast<int16_t>(at.x), static_cast<int16_t>(at.y), static_cast<int16_t>(at.z) },
             static_cast<uint16_t>(0x2 | ((scalePercent & 0xFF) << 8)) };
}

SetupBytes::StoredProp KitSpriteProp(int32_t index, Vec3i at, int32_t scalePercent) {
    // A sprite keeps its scale in the data word, from bit 2 up, and leaves the flags 0: index 3 at
    // 100 percent gives 0x300190.
    const uint32_t data = (static_cast<uint32_t>(index) << 20) | ((scalePercent & 0xFF) << 2);
    return { data, { static_cast<int16_t>(at.x), static_cast<int16_t>(at.y), static_cast<int16_t>(at.z) }, 0 };
}

WorldKitMap::WorldKitMap(Vec3i cubeMin, Vec3i cubeMax) : mMin(cubeMin), mMax(cubeMax) {
    // Both bounds are inclusive, hence the + 1: cubes -2..1, -1..0 and -2..1 make 4 * 2 * 4 = 32.
    // The cast on the first factor carries the whole product out in 64 bits.
    const int64_t count = static_cast<int64_t>(mMax.x - mMin.x + 1) * (mMax.y - mMin.y + 1) * (mMax.z - mMin.z + 1);
    if (count <= 0) {
        throw std::invalid_argument("world kit map: empty cube bounds");
    }
    mCubes.resize(static_cast<size_t>(count));
}

WorldKitMap WorldKitMap::Flat() {
    WorldKitMap map({ -2, -1, -2 }, { 1, 0, 1 });
    map.Floor(-2000, -2000, 2000, 2000, 0);
    return map;
}

WorldKitMap::KitCube& WorldKitMap::CubeAt(Vec3i at) {
    const int32_t x = cubegrid_cube_index(at.x) - mMin.x;
    const int32_t y = cubegrid_cube_index(at.y) - mMin.y;
    const int32_t z = cubegrid_cube_index(at.z) - mMin.z;
    const int32_t nx = mMax.x - mMin.x + 1, ny = mMax.y - mMin.y + 1, nz = mMax.z - mMin.z + 1;
    // Each axis is checked by itself because a z past the end would otherwise still give a valid
    // index, that of a cube in the next row.
    if (x < 0 || y < 0 || z < 0 || x >= nx || y >= ny || z >= nz) {
        throw std::out_of_range("world kit map: a node or prop lies outside the map's cubes");
    }
    // The stream visits x outermost, then y, then z.
    return mCubes[static_cast<size_t>((x * ny + y) * nz + z)];
}

WorldKitMap& WorldKitMap::Node(const NodeProp& node) {
    CubeAt({ node.x, node.y, node.z }).nodes.push_back(node);
    return *this;
}

WorldKitMap& WorldKitMap::NodeIn(Vec3i at, const NodeProp& node) {
    CubeAt(at).nodes.push_back(node);
    return *this;
}

WorldKitMap& WorldKitMap::Spawn(int32_t actorId, Vec3i at, int32_t yaw) {
    return Node(KitSpawn(actorId, at, yaw));
}

WorldKitMap& WorldKitMap::Prop(const SetupBytes::StoredProp& prop) {
    CubeAt({ prop.at.x, prop.at.y, prop.at.z }).props.push_back(prop);
    return *this;
}

WorldKitMap& WorldKitMap::Floor(float x0, float z0, float x1, float z1, float y, uint32_t flags) {
    return MeshFloor(0, x0, z0, x1, z1, y, flags);
}

WorldKitMap& WorldKitMap::MeshFloor(int32_t meshId, float x0, float z0, float x1, float z1, float y, uint32_t flags) {
    mFloors.push_back({ x0, z0, x1, z1, y, flags, meshId });
    // Drops the built mesh so that the next Mesh call includes this floor. A reference obtained
    // from an earlier Mesh call is no longer valid after this.
    mMesh.reset();
    return *this;
}

WorldKitMap& WorldKitMap::Water(float x0, float z0, float x1, float z1, float y) {
    // The water bit replaces the default solid flag instead of joining it: bit 8 is among those
    // that make the water query skip a triangle.
    return Floor(x0, z0, x1, z1, y, kWaterSurfaceBit);
}

WorldKitMap& WorldKitMap::Tri(const Vec3f& a, const Vec3f& b, const Vec3f& c, uint32_t flags) {
    mTris.push_back({ a, b, c, flags });
    return *this;
}

WorldKitMap& WorldKitMap::Wall(float x0, float z0, float x1, float z1, float y0, float y1) {
    mWalls.push_back({ x0, z0, x1, z1, y0, y1 });
    mMesh.reset();
    return *this;
}

WorldKitMap& WorldKitMap::StaticCamera(int32_t index, const Vec3f& position, const Vec3f& rotation) {
    mCameras.push_back({ index, position, rotation });
    return *this;
}

WorldKitMap& WorldKitMap::PropMesh(int32_t n, std::shared_ptr<CollisionMeshBuilder> mesh) {
    mPropMeshes[n] = std::move(mesh);
    return *this;
}

std::vector<WorldKitMap::KitCube> WorldKitMap::LinkedCubes() const {
    constexpr uint32_t kLinkIdMask = 0xFFF;
    constexpr int32_t kSpawnKind = 6;
    // A spawn point qualifies only while its link field is empty, so an id set by the test is left
    // as it is.
    const auto isSpawn = [](const NodeProp& node) {
        return ((node.flags >> 9) & 0x3F) == kSpawnKind && (node.flags & NODEPROP_FLAG_ACTIVE) == 0 &&
               (node.linkWord & kLinkIdMask) == 0;
    };
    const auto place = [](const NodeProp& node) { return std::tuple { node.x, node.y, node.z }; };
    std::set<uint32_t> taken;
    std::set<std::tuple<int16_t, int16_t, int16_t>> pathNodes;
    // The first pass gathers the ids in use and the places of linked path nodes over the whole
    // map, because a spawn point may come before the node that affects it.
    for (const KitCube& cube : mCubes) {
        for (const NodeProp& node : cube.nodes) {
            if ((node.linkWord & kLinkIdMask) != 0) {
                taken.insert(node.linkWord & kLinkIdMask);
                if (((node.flags >> 9) & 0x3F) != kSpawnKind) {
                    pathNodes.insert(place(node));
                }
            }
        }
    }
    // Works on a copy, so the stored nodes stay unnumbered and a later SetupAsset numbers them
    // afresh, with nodes added since then taken into account.
    std::vector<KitCube> cubes = mCubes;
    // The highest id names a link still to be found in an actor's own link field.
    uint32_t next = kLinkIdMask - 1;
    for (KitCube& cube : cubes) {
        for (NodeProp& node : cube.nodes) {
            if (!isSpawn(node) || pathNodes.count(place(node)) != 0) {
                continue;
            }
            // If a node already names 4094, the first spawn point gets 4093. The search ends at 0
            // at the latest, since 0 is never put in the taken set; reaching it means that ids 1
            // to 4094 are used up.
            while (taken.count(next) != 0) {
                next--;
            }
            if (next == 0) {
                throw std::length_error("world kit map: more spawn points than link ids");
            }
            // The low 12 bits are known to be zero here, so the OR sets the id and keeps the bits
            // above it.
            node.linkWord |= next;
            taken.insert(next);
        }
    }
    return cubes;
}

std::vector<uint8_t> WorldKitMap::SetupAsset() const {
    SetupBytes out;
    out.Tag(kSectionCubes).Tag(kRange).Words({ mMin.x, mMin.y, mMin.z, mMax.x, mMax.y, mMax.z });
    for (const KitCube& cube : LinkedCubes()) {
        if (!cube.nodes.empty() || !cube.props.empty()) {
            out.CubeContents(cube.nodes, cube.props);
        }
        // Written for empty cubes too: no cube states its index, so a reader can place one only by
        // counting end tags. The flat map without nodes, props or cameras comes to 1 + 1 + 24 + 32
        // + 1 + 1 = 60 bytes.
        out.Tag(kCubeEnd);
    }
    out.Tag(kRangesEnd);
    if (!mCameras.empty()) {
        out.Tag(kSectionCameras);
        for (const StaticSetup& camera : mCameras) {
            out.Tag(kCameraIndex).Short(static_cast<int16_t>(camera.index)).Tag(kCameraKind).Byte(kCameraKindStatic);
            out.Tag(kStaticPosition).Floats({ camera.position.x, camera.position.y, camera.position.z });
            out.Tag(kStaticRotation).Floats({ camera.rotation.x, camera.rotation.y, camera.rotation.z });
            // Three closing tags nest here: this one ends a single camera's fields, the next ends
            // the camera section, and the last ends the asset.
            out.Tag(kFieldsEnd);
        }
        out.Tag(kSectionEnd);
    }
    out.Tag(kSectionEnd);
    return out.bytes;
}

CollisionMeshBuilder& WorldKitMap::Mesh() const {
    if (mMesh == nullptr) {
        mMesh = std::make_unique<CollisionMeshBuilder>(1000);
        std::map<int32_t, std::vector<int16_t>> meshVertices;
        for (const Square& floor : mFloors) {
            const int32_t first = mMesh->Floor(floor.x0, floor.z0, floor.x1, floor.z1, floor.y, floor.flags);
            if (floor.meshId != 0) {
                // A floor adds four vertices in a row and returns the first, so the mesh's members
                // are first to first + 3. Id 0 means the floor belongs to no mesh.
                for (int32_t v = first; v < first + 4; v++) {
                    meshVertices[floor.meshId].push_back(static_cast<int16_t>(v));
                }
            }
        }
        mMeshList.clear();
        if (!meshVertices.empty()) {
            mMeshList.push_back(static_cast<int16_t>(meshVertices.size()));
            // Floors that share an id are merged into one entry, and the map yields ids in rising
            // order. Two floors of mesh 401 give 1, 401, 8 and then eight vertex indexes.
            for (const auto& [id, vertices] : meshVertices) {
                mMeshList.push_back(static_cast<int16_t>(id));
                mMeshList.push_back(static_cast<int16_t>(vertices.size()));
                mMeshList.insert(mMeshList.end(), vertices.begin(), vertices.end());
            }
        }
        for (const Triangle& t : mTris) {
            mMesh->Tri(mMesh->Vertex(t.a.x, t.a.y, t.a.z), mMesh->Vertex(t.b.x, t.b.y, t.b.z),
                       mMesh->Vertex(t.c.x, t.c.y, t.c.z), t.flags);
        }
        for (const Upright& wall : mWalls) {
            const int32_t a = mMesh->Vertex(wall.x0, wall.y0, wall.z0), b = mMesh->Vertex(wall.x0, wall.y1, wall.z0);
            const int32_t c = mMesh->Vertex(wall.x1, wall.y1, wall.z1), d = mMesh->Vertex(wall.x1, wall.y0, wall.z1);
            // The winding decides which way the wall faces. For a wall from (0, 0) to (10, 0), 5
            // high, (c - a) x (b - a) is (0, 0, 50), so it faces +z; the second triangle gives the
            // same normal.
            mMesh->Tri(a, c, b);
            mMesh->Tri(a, d, c);
        }
        mMesh->Build();
    }
    return *mMesh;
}

const std::vector<int16_t>& WorldKitMap::MeshList() const {
    // The list is filled while the mesh is built, so the build has to come first.
    Mesh();
    return mMeshList;
}

WorldKitMap& WorldKitMap::Volume(int32_t zoneId, Vec3i at, int32_t radius) {
    constexpr int32_t kAreaZoneKind = 7;
    return Node(KitNode(kAreaZoneKind, zoneId, at, radius));
}

WorldKitMap& WorldKitMap::Draw(int32_t modelId, const std::vector<KitModelNode>& nodes,
                               const std::vector<KitModelShape>& shapes) {
    // The id is recorded even without nodes or shapes, which is what Draws looks for. An empty
    // list leaves the one from an earlier Draw of the same id in place.
    mDrawn.push_back(modelId);
    if (!nodes.empty()) {
        mModelNodes[modelId] = nodes;
    }
    if (!shapes.empty()) {
        mModelShapes[modelId] = shapes;
    }
    return *this;
}

std::vector<KitModelNode> WorldKitMap::NodesOf(int32_t modelId) const {
    const auto found = mModelNodes.find(modelId);
    return found != mModelNodes.end() ? found->second : std::vector<KitModelNode> {};
}

std::vector<KitModelShape> WorldKitMap::ShapesOf(int32_t modelId) const {
    const auto found = mModelShapes.find(modelId);
    return found != mModelShapes.end() ? found->second : std::vector<KitModelShape> {};
}

bool WorldKitMap::Draws(int32_t modelId) const {
    return std::find(mDrawn.begin(), mDrawn.end(), modelId) != mDrawn.end();
}

namespace {

// The collision block: counts of boxes, cylinders and spheres, the bounding radius, then
// each sphere's radius, centre, kind and bone (the one bone, 0) in 12 bytes.
std::vector<uint8_t> CollisionSpheres(const std::vector<KitModelShape>& shapes) {
    float bounding = 0.0f;
    for (const KitModelShape& shape : shapes) {
        const Vec3f& c = shape.centre;
        // The radius must reach the far side of the farthest sphere: one of radius 10 centred at
        // (0, 30, 40) needs 50 + 10 = 60. It is rounded up below so that the whole number still
        // encloses the spheres.
        bounding = std::max(bounding, std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z) + shape.radius);
    }
    std::vector<uint8_t> bytes;
    for (int16_t field : { int16_t { 0 }, int16_t { 0 }, static_cast<int16_t>(shapes.size()),
                           static_cast<int16_t>(std::ceil(bounding)) }) {
        Append(bytes, field);
    }
    for (const KitModelShape& shape : shapes) {
        for (float field : { shape.radius, shape.centre.x, shape.centre.y, shape.centre.z }) {
            Append(bytes, static_cast<int16_t>(std::lround(field)));
        }
        Append(bytes, shape.kind);
        Append(bytes, int8_t { 0 });
        Append(bytes, int16_t { 0 });
    }
    return bytes;
}

// The bone table of one root bone at the origin that no animation moves: an animated
// actor's shapes ride on it where they are placed.
std::vector<uint8_t> StillBone() {
    std::vector<uint8_t> bytes;
    // The types fix the layout: 4 + 2 + 2 bytes, 12 for the pivot and 2 + 2 at the end make 24.
    Append(bytes, 1.0f);
    Append(bytes, int16_t { 1 });
    Append(bytes, int16_t { 0 });
    for (float pivot : { 0.0f, 0.0f, 0.0f }) {
        Append(bytes, pivot);
    }
    Append(bytes, int16_t { -1 });
    Append(bytes, int16_t { -1 });
    return bytes;
}

} // namespace

std::vector<uint8_t> KitActorModel(const std::vector<KitModelNode>& nodes, const std::vector<KitModelShape>& shapes) {
    constexpr int16_t kRadius = 100;
    constexpr uint64_t kPipeSync = 0xE7000000;
    constexpr int32_t kReferencePoint = 10;
    ModelImage image(kRadius, kRadius, 1, { 0.0f, 0.0f, 0.0f });
    uint32_t last = image.Node(3, Fields16({ 0, 0 }));
    image.Geometry(last);
    for (const KitModelNode& node : nodes) {
        // Fields: position index, bone (none), offset.
        const uint32_t point = image.Node(kReferencePoint, std::vector<uint8_t>(16, 0));
        // The 16 zeroed bytes start at offset 8 of the node. The bone at offset 10 is not written,
        // so its zero stands for none.
        image.Put<int16_t>(point, 8, node.index);
        image.Put<float>(point, 12, node.offset.x);
        image.Put<float>(point, 16, node.offset.y);
        image.Put<float>(point, 20, node.offset.z);
        image.Link(last, point);
        last = point;
    }
    image.Link(last, 0);
    // The one list syncs the pipe and ends: nothing is drawn, yet the model is.
    const auto* base = image.Bytes().data();
    // Put takes an offset where List gives a pointer, so the list's place is measured from the
    // start of the image.
    const auto at = static_cast<uint32_t>(static_cast<const uint8_t*>(image.List(base, 0)) - base);
    image.Put<uint64_t>(0, at, kPipeSync);
    // The two blocks go in together because each sphere names bone 0, which must exist in the bone
    // table.
    if (!shapes.empty()) {
        constexpr uint32_t kCollisionField = 20;
        constexpr uint32_t kBonesField = 24;
        image.Block(kCollisionField, CollisionSpheres(shapes));
        image.Block(kBonesField, StillBone());
    }
    return image.Bytes();
}

} // namespace qztest
