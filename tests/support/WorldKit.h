#pragma once
// The headless world kit: synthetic maps made in code. A map names its cube bounds,
// holds node props (spawn points, zones, path nodes) and props (static models and
// sprites) at world positions, and a collision mesh; it writes the setup asset the
// game reads when it loads the map (values in the host's byte order, as the port's
// map reader delivers them). Written apart from the port's map reader.
#include "../game_world/CollisionMeshBuilder.h"
#include "core1/vec3.h"
#include "core2/world/cube.h"
#include "core2/world/setupstream.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace qztest {

// Setup-stream bytes: one-byte tags, bytes and 32-bit words in host order.
class SetupBytes {
  public:
    SetupBytes& Tag(uint8_t tag) { return Byte(tag); }
    SetupBytes& Byte(uint8_t value);
    SetupBytes& Word(uint32_t value);
    SetupBytes& Short(int16_t value);
    SetupBytes& Floats(std::initializer_list<float> values);
    SetupBytes& Words(std::initializer_list<int32_t> values);
    // A node prop as its 20 bytes lie.
    SetupBytes& Node(const NodeProp& node);
    // A stored prop record: the data word, the position and the flag word (12 bytes).
    SetupBytes& PropRecord(uint32_t data, Vec3s at, uint16_t flags);
    // The contents of one cube (tag 3): its node props in the current format (tags
    // 10 and 11; the old format's 6 and 7 with oldFormat) and its prop records (tags 8
    // and 9), each part only when it holds anything.
    struct StoredProp {
        uint32_t data;
        Vec3s at;
        uint16_t flags;
    };
    SetupBytes& CubeContents(const std::vector<NodeProp>& nodes, const std::vector<StoredProp>& props,
                             bool oldFormat = false);

    // A stream over a heap copy of exactly the bytes so far, so that a read past their
    // end is caught; the copy lives until the next Open or the writer's end.
    SetupStream* Open();

    std::vector<uint8_t> bytes;

  private:
    std::unique_ptr<uint8_t[]> mExact;
};

// Node props by kind (kind 6 spawns actorId, yaw in the spawn word; scale percent in
// the bits above it; 0 means 1.0).
NodeProp KitNode(int32_t kind, int32_t actorId, Vec3i at, int32_t radius = 0);
NodeProp KitSpawn(int32_t actorId, Vec3i at, int32_t yaw = 0, int32_t scalePercent = 0);
// The node prop of a map entrance: an always-active spawn point of the entrance's node id.
NodeProp KitEntryPoint(int32_t nodeId, Vec3i at, int32_t yaw = 0);
// The entry point of map entrance entrance, under the node id the game looks it up by
// (map_entrance_nodeprop_id): a node id that is no entrance's is an actor's spawn.
NodeProp KitEntrance(int32_t entrance, Vec3i at, int32_t yaw = 0);
// Stored props: model index with rotations in 2-degree units and scale in percent;
// sprite index with scale in percent.
SetupBytes::StoredProp KitModelProp(int32_t index, Vec3i at, int32_t scalePercent = 100, int32_t yRotation = 0,
                                    int32_t zRotation = 0);
SetupBytes::StoredProp KitSpriteProp(int32_t index, Vec3i at, int32_t scalePercent = 100);

// A small model the renderer draws: a vertex block of radius and view extent 100 and
// one display list without drawing commands. An actor drawn with it is seen on screen
// when the camera looks at it (a kit map serves it for the asset ids it draws, Draw).
// Each of nodes adds a reference point: drawing the model fills position index of the
// drawn actor's node table at offset from the model's origin.
struct KitModelNode {
    int16_t index;
    Vec3f offset;
};
// A collision sphere of the model, in model units (the actor's yaw turns its +z toward
// the yaw): the game's touch of the actor answers the kind of the first sphere it meets
// (its collision part, 1 to 15), which a collision filter may read. A model with shapes
// has one bone that no animation moves, which they ride on.
struct KitModelShape {
    uint8_t kind;
    Vec3f centre;
    float radius;
};
std::vector<uint8_t> KitActorModel(const std::vector<KitModelNode>& nodes = {},
                                   const std::vector<KitModelShape>& shapes = {});

// The flag bit the kit's solid surfaces carry unless told otherwise, as the game's
// surfaces carry flags: the water-surface query skips triangles with any of the bits
// 0-3, 8-15 and 27-31, so only water triangles answer it.
constexpr uint32_t kWorldKitSolid = 0x100;

class WorldKitMap {
  public:
    // A map over the cubes cubeMin..cubeMax (cube indexes of 1000 units).
    WorldKitMap(Vec3i cubeMin, Vec3i cubeMax);
    // A flat map: cubes -2..1 on x and z, -1..0 on y, with a floor at y 0 from -2000 to
    // 2000 on x and z.
    static WorldKitMap Flat();

    WorldKitMap& Node(const NodeProp& node);
    // A node whose position fields hold other data (a path's event node keeps its place
    // on the path there), filed in the cube at the point at.
    WorldKitMap& NodeIn(Vec3i at, const NodeProp& node);
    // A spawn point of actorId. As the game's own spawn points, each the map writes
    // carries a link id of its own (counted down from the highest, past those the map's
    // nodes name), which ties its actor to the map's saved state when the map is entered
    // again; one that stands on a path node carries none, so that its actor takes the
    // path there.
    WorldKitMap& Spawn(int32_t actorId, Vec3i at, int32_t yaw = 0);
    // A circle of the volume (area zone) zoneId, at most 511 in radius: an actor spawned
    // within 150 of its height lives in the volume, and the circles of one id that
    // overlap make one volume.
    WorldKitMap& Volume(int32_t zoneId, Vec3i at, int32_t radius);
    WorldKitMap& Prop(const SetupBytes::StoredProp& prop);
    // A floor square at height y from (x0, z0) to (x1, z1), its triangles with flags.
    WorldKitMap& Floor(float x0, float z0, float x1, float z1, float y, uint32_t flags = kWorldKitSolid);
    // A floor square whose four vertices form mesh meshId of the map model: the mesh the
    // game finds under points above it (model_mesh_find_at_point) and, for ids 101 to
    // 1099, an environment object of the id's kind (movers are 401-499 and 601-699).
    WorldKitMap& MeshFloor(int32_t meshId, float x0, float z0, float x1, float z1, float y,
                           uint32_t flags = kWorldKitSolid);
    // A water surface: a square whose triangles carry water bit 17.
    WorldKitMap& Water(float x0, float z0, float x1, float z1, float y);
    // One triangle; its normal is (b - a) x (c - a).
    WorldKitMap& Tri(const Vec3f& a, const Vec3f& b, const Vec3f& c, uint32_t flags = kWorldKitSolid);
    // A static camera setup (kind 2) at index in the map's camera section.
    WorldKitMap& StaticCamera(int32_t index, const Vec3f& position, const Vec3f& rotation);
    // A vertical wall from (x0, z0) to (x1, z1) between heights y0 and y1, facing
    // (z0 - z1, 0, x1 - x0).
    WorldKitMap& Wall(float x0, float z0, float x1, float z1, float y0, float y1);
    // Model asset ids the map's actors are drawn with: a fetch answers KitActorModel (the
    // others answer an empty model, which draws nothing and has no size: its actors are
    // never seen and reached only where the player's own reach meets their origin),
    // with reference points at nodes and collision shapes.
    WorldKitMap& Draw(int32_t modelId, const std::vector<KitModelNode>& nodes = {},
                      const std::vector<KitModelShape>& shapes = {});
    bool Draws(int32_t modelId) const;
    // The reference points and collision shapes the model of a Draw carries (none for
    // other ids).
    std::vector<KitModelNode> NodesOf(int32_t modelId) const;
    std::vector<KitModelShape> ShapesOf(int32_t modelId) const;
    // The collision mesh (built) of prop model n, asset 721 + n, for the runner to serve.
    WorldKitMap& PropMesh(int32_t n, std::shared_ptr<CollisionMeshBuilder> mesh);
    const std::map<int32_t, std::shared_ptr<CollisionMeshBuilder>>& PropMeshes() const { return mPropMeshes; }

    Vec3i CubeMin() const { return mMin; }
    Vec3i CubeMax() const { return mMax; }
    // The setup asset: the cube section (one range over the bounds), the camera section
    // when the map has camera setups, then the end tag.
    std::vector<uint8_t> SetupAsset() const;
    // The collision mesh built from the floors (built on first use).
    CollisionMeshBuilder& Mesh() const;
    // The map model's mesh list, over the collision mesh's vertices: a count, then each
    // mesh's id, vertex count and vertex indexes; empty when no floor names a mesh.
    const std::vector<int16_t>& MeshList() const;

  private:
    struct KitCube {
        std::vector<NodeProp> nodes;
        std::vector<SetupBytes::StoredProp> props;
    };
    KitCube& CubeAt(Vec3i at);
    // The cubes as written: the spawn points given their link ids (Spawn).
    std::vector<KitCube> LinkedCubes() const;

    Vec3i mMin;
    Vec3i mMax;
    std::vector<KitCube> mCubes;
    struct Square {
        float x0, z0, x1, z1, y;
        uint32_t flags;
        int32_t meshId;
    };
    std::vector<Square> mFloors;
    struct Triangle {
        Vec3f a, b, c;
        uint32_t flags;
    };
    std::vector<Triangle> mTris;
    struct StaticSetup {
        int32_t index;
        Vec3f position;
        Vec3f rotation;
    };
    std::vector<StaticSetup> mCameras;
    struct Upright {
        float x0, z0, x1, z1, y0, y1;
    };
    std::vector<Upright> mWalls;
    mutable std::unique_ptr<CollisionMeshBuilder> mMesh;
    mutable std::vector<int16_t> mMeshList;
    std::map<int32_t, std::shared_ptr<CollisionMeshBuilder>> mPropMeshes;
    std::vector<int32_t> mDrawn;
    std::map<int32_t, std::vector<KitModelNode>> mModelNodes;
    std::map<int32_t, std::vector<KitModelShape>> mModelShapes;
};

} // namespace qztest
