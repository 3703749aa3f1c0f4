#pragma once
/* Angle controllers: a current and a target angle in degrees, both in [0, 360),
 * with the current angle turned toward the target once per frame along the
 * shorter arc. The player's heading, pitch and roll each have one. Game thread. */

typedef struct AngleController {
    float current;
    float target;
    /* Degrees per second. */
    float maxRate;
    /* Share of the remaining difference turned per second. */
    float ease;
} AngleController;

/* target - current, moved into [-180, 180] when it lies further than 180 away. */
float anglectl_shortest_difference(float target, float current);
/* One eased step of frame time dt: the difference times ease and dt, kept to
 * between 0.1 degree and maxRate times dt in size (0.1 winning when the two
 * cross); the current angle lands on the target when the step would pass it. */
void anglectl_step_eased(AngleController* controller, float maxRate, float ease, float dt);
/* One step of speed times dt degrees toward the target, landing on it when the
 * remaining difference is smaller. */
void anglectl_step_constant(AngleController* controller, float speed, float dt);
