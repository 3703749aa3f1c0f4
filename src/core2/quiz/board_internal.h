#pragma once
// What the quiz board's files share: the square table, the categories, the small-game,
// picture and music-challenge tables and the board record.
#include "core1/vec3.h"

#include <cstdint>

struct ZoomBox;
typedef struct ModelMeshInstance ModelMeshInstance;

namespace quizboard {

constexpr int32_t kFirstSquare = 401;
constexpr int32_t kLastSquare = 495;
constexpr int32_t kSquares = kLastSquare - kFirstSquare + 1;
constexpr int32_t kCategories = 5;

enum SquareKind : uint8_t {
    kPlain = 0,
    kGame = 1,
    kPicture = 2,
    kMusic = 3,
    kSmallGame = 4,
    kVillain = 5,
    kSkull = 6,
    kJoker = 8,
};

enum SquareState : uint8_t {
    kUntouched = 0,
    kDoneSquare = 1,
    kStoodOn = 2,
};

struct Square {
    int16_t neighbours[4];
    uint8_t kind;
    uint8_t state;
    float brightness;
};

struct Category {
    int16_t firstBit;
    int16_t count;
};

struct Place {
    int16_t map;
    int16_t entrance;
};

// A music question's challenge: 0 a sound (pitch = seconds, volume = value), 1 a music
// track at a volume, 2 a speaking portrait, 3 a track whose channels a mask picks.
struct MusicChallenge {
    uint8_t kind;
    int16_t id;
    int32_t value;
    float seconds;
};

// The squares in id order; the table the board starts from.
extern const Square kSquareTable[kSquares];
extern const Category kCategoryTable[kCategories];
extern const Place kSmallGames[6];
extern const Place kPictures[118];
extern const MusicChallenge kMusicChallenges[51];
// The joker squares in slot order.
extern const int16_t kJokerSquares[5];

struct Board {
    ModelMeshInstance* model;
    int16_t current;
    uint8_t state;
    uint8_t category;
    uint8_t question;
    uint8_t bankQuestion;
    int8_t variant;
    uint8_t result;
    bool landingArmed;
    bool challengeRunning;
    float brightness;
    uint8_t soundSlot;
    uint32_t savedAbilities;
    ZoomBox* musicBox;
    Vec3f playerPosition;
    Vec3f playerRotation;
    int16_t answered[kCategories];
};

} // namespace quizboard
