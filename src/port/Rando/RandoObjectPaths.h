#pragma once
// The ways the game makes the objects of the checks, each with what the game knows of
// the object it makes there, and the check the in-play finders answer for it. Pure;
// any thread.
//
// A map's spawn record makes most objects: the game numbers a plinket, an empty
// honeycomb or a token by the zone it stands in (the check's own number, but for the
// two tokens the game numbers twice, TokenRenumbering.h), a secret egg by the record's
// parameter. At run time a switch (marker kinds 242 and 351) and a bundle dropped by a
// character make their honeycomb with the number the game sets pending, and a witch
// switch's warp has the piece list make its plinket at a node. A teacher gives his
// lesson.
#include "port/Rando/RandoCheck.h"

#include <cstdint>
#include <vector>

enum class RandoObjectPathKind : int32_t {
    MapRecord,
    RunTime,
    Lesson,
};

struct RandoObjectPath {
    RandoObjectPathKind kind;
    // The number the game derives there: the record's zone's (or an egg's parameter);
    // at run time the pending one or the piece list's.
    int32_t number;
    // The record's map, 0 for any map of the check's world.
    int32_t map;
    // Where the object is made, (0, 0, 0) where the check table holds no place.
    int32_t x;
    int32_t y;
    int32_t z;
};

// Every way the game makes check's object; none for RC_UNKNOWN.
std::vector<RandoObjectPath> Rando_ObjectPathsOf(const RandoCheck& check);
// The check the in-play finders answer for check's object made by path, as play asks
// them: the place first (ObjectBehavior_CheckAtPosition), then what the game knows of
// the object there; 0 when they answer none.
int32_t Rando_FinderAnswerOf(const RandoCheck& check, const RandoObjectPath& path);
