#pragma once
// The weather's records, shared by its update and its draw. Game thread.
#include "core2/fx/weather.h"

#include <cstdint>

namespace weather {

constexpr float kSpawnInterval = 0.1f;

struct LeafParticle {
    void* model;
    Vec3f position;
    Vec3f velocity;
    Vec3f rotation;
    Vec3f spin;
    bool drawn;
};

struct RainDrop {
    Vec3f position;
    Vec3f velocity;
    bool drawn;
};

struct SnowFlake {
    Vec3f position;
    Vec3f velocity;
    int32_t serial;
};

// The player's place last frame and how far they moved since.
struct Movement {
    Vec3f previous;
    Vec3f delta;
};

// A fixed room of particles; removal keeps the order unless asked to move the last
// particle into the gap.
template <typename T, int32_t N> struct Particles {
    T items[N];
    int32_t count = 0;

    T* Add() {
        return count < N ? &items[count++] : nullptr;
    }
    void RemoveKeepingOrder(int32_t i) {
        for (int32_t k = i; k + 1 < count; k++) {
            items[k] = items[k + 1];
        }
        count--;
    }
    void RemoveByLast(int32_t i) {
        items[i] = items[--count];
    }
};

} // namespace weather

struct WeatherLeaves {
    weather::Movement movement;
    int32_t checkIndex = 0;
    weather::Particles<weather::LeafParticle, WEATHER_LEAVES_MAX> leaves;
    int16_t maximum = WEATHER_LEAVES_MAX;
    uint8_t state = WEATHER_IDLE;
    void* models[4] = {};
    uint8_t nextModel = 0;
    float spawnTimer = weather::kSpawnInterval;
};

struct WeatherRain {
    int32_t loopSound = 0;
    weather::Movement movement;
    uint8_t checkIndex = 0;
    weather::Particles<weather::RainDrop, WEATHER_RAIN_MAX> drops;
    int32_t maximum = WEATHER_RAIN_MAX;
    int32_t state = WEATHER_IDLE;
    void* model = nullptr;
    float spawnTimer = weather::kSpawnInterval;
    uint8_t phase = 0;
    float elapsed = 0.0f;
    float interval = weather::kSpawnInterval;
    float durations[4] = {};
};

struct WeatherSnow {
    weather::Movement movement;
    int32_t state = WEATHER_IDLE;
    weather::Particles<weather::SnowFlake, WEATHER_SNOW_MAX> flakes;
};

namespace weather {

// The records (null while they do not exist), the snow's model and the player's place.
WeatherLeaves* Leaves();
WeatherRain* Rain();
WeatherSnow* Snow();
void* SnowModel();
Vec3f Player();

} // namespace weather
