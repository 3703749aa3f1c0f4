#pragma once
/* What the port's features read and change of the game: its flags, item counters,
 * current map and game mode, the player's position and the live actors. Features
 * call these rather than the game's functions, so that their tests can put a fake
 * game in place (GameServices_Use); by default the game's own functions answer.
 *
 * The table is not copied: the one in use must outlive its use. No call fails; an
 * index the game does not have reads 0 and writes nothing, as the game's own
 * functions do. Game thread, like the game state itself. */
#include "core1/vec3.h"

#include <stdint.h>

struct ActorRecord;
struct SaveBuffer;

/* The flag families, as "OnGameFlagSet" numbers them. */
typedef enum GameFlagKind {
    GAME_FLAG_PROGRESS = 0,
    GAME_FLAG_GLOBAL = 1,
    GAME_FLAG_LEVEL = 2,
    GAME_FLAG_MAP = 3,
} GameFlagKind;

typedef struct GameServices {
    /* The flag at index of the family: 0 or 1 (a level flag as a listener may answer it). */
    int32_t (*flagGet)(GameFlagKind kind, int32_t index);
    /* Writes the flag as the game does, raising "OnGameFlagSet" when it changes. */
    void (*flagSet)(GameFlagKind kind, int32_t index, int32_t value);
    int32_t (*itemGet)(int32_t item);
    /* Sets the counter through the game's item routine ("OnItemCountChanged"). */
    void (*itemSet)(int32_t item, int32_t value);
    int32_t (*currentMap)(void);
    /* 3 is normal play. */
    int32_t (*gameMode)(void);
    void (*playerPosition)(Vec3f* out);
    void (*setPlayerPosition)(const Vec3f* position);
    int32_t (*actorCount)(void);
    /* The actor in a live slot (0 to actorCount - 1), else null. */
    struct ActorRecord* (*actorAt)(int32_t slot);
    /* Sets (learned 1) or clears (0) a learned-ability bit, raising "OnAbilityLearned"
     * when it changes. */
    void (*abilitySet)(int32_t ability, int32_t learned);
    /* Raises the counter to its maximum through the game's item routine. */
    void (*itemFill)(int32_t item);
    /* The game's save record by index (0 to 3), else null. */
    struct SaveBuffer* (*saveRecord)(int32_t index);
    /* 1 when the ability is learned, else 0. */
    int32_t (*abilityKnown)(int32_t ability);
    /* The player's form: 1 normal, 2 to 6 the transformations, 7 a special form. */
    int32_t (*playerTransform)(void);
    /* The shaman tokens transformation kind costs (the game's own table without a
     * romhack configuration). */
    int32_t (*transformCost)(int32_t kind);
    /* The plinkets world-entry picture (0 to 10) needs; negative when unknown. */
    int32_t (*pictureCost)(int32_t picture);
    /* The plinkets placed on world-entry picture (0 to 10) so far; 0 for another index. */
    int32_t (*picturePlaced)(int32_t picture);
    /* The notes the note doors compare: the best note score of each level, added up. */
    int32_t (*noteTotal)(void);
} GameServices;

/* The table in use; never null. */
const GameServices* GameServices_Get(void);
/* Puts services in place of the game's own functions; null puts the game's back. */
void GameServices_Use(const GameServices* services);
