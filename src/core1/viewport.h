#pragma once
/* The game's camera as the renderer sees it: position, rotation (pitch, yaw, roll in
 * degrees), field of view, near and far distances, the four side planes of the view
 * frustum, the look direction and the rotation matrix. The camera modules set
 * position and rotation and then call viewport_update_frustum; culling code asks
 * whether points, boxes, spheres and grid cubes can be seen; the frame builder
 * appends the viewport and projection commands. One record; game thread only. */
#include "core1/vec3.h"
#include "yarro/Gfx.h"

#include <stdint.h>

/* Position and rotation 0, field of view 40, near 1, far 10000, next viewport record. */
void viewport_init(void);

void viewport_position_set(const Vec3f* v);
void viewport_position_set_xyz(float x, float y, float z);
void viewport_position_get(Vec3f* out);
/* Each component truncated toward zero. */
void viewport_position_get_int(Vec3i* out);
void viewport_rotation_set(const Vec3f* v);
void viewport_rotation_set_xyz(float pitch, float yaw, float roll);
void viewport_rotation_get(Vec3f* out);
float viewport_yaw_get(void);
/* The vertical field of view in degrees (40 at start). */
float viewport_fov_get(void);
void viewport_look_dir_get(Vec3f* out);
MtxF* viewport_rotation_matrix_get(void);
void viewport_near_far_set(float nearDistance, float farDistance);

/* Recomputes the frustum planes, the rotation matrix and the look direction from
 * position and rotation (raising "ViewportFrustumUpdate" first); leaves the matrix
 * stack holding the rotation. */
void viewport_update_frustum(void);
/* Copy position, rotation, planes, look direction and rotation matrix to and from
 * the backup area. */
void viewport_backup(void);
void viewport_restore(void);
/* Moves to the next of the 8 viewport records and fills it for the screen size. */
void viewport_vp_update(void);

/* Appends the viewport load and the perspective projection with the viewport's own
 * near and far. */
void viewport_setup(Gfx** gfx, Mtx** mtx);
/* Appends the perspective projection for the viewport limited to [near, far], the
 * view rotations and an identity model-view; returns the matrix cursor. Nothing is
 * appended when the frame's buffers have no room for it. */
Mtx* viewport_setup_perspective(Gfx** gfx, Mtx** mtx, float nearDistance, float farDistance);
/* Appends the viewport load, an orthographic projection of the screen and an
 * identity model-view. */
void viewport_setup_ortho(Gfx** gfx, Mtx** mtx);

bool viewport_xyz_in_frustum(float x, float y, float z);
bool viewport_point_in_frustum(const Vec3f* p);
bool viewport_point_below_top_plane(float x, float y, float z);
bool viewport_box_in_frustum(const Vec3f* min, const Vec3f* max);
bool viewport_sphere_visible(const Vec3f* p, float radius);
/* The cube word holds signed 5-bit cell indexes: x in bits 0-4, y 5-9, z 10-14. */
bool viewport_cube_in_frustum(uint32_t cube);
bool viewport_cube_visible(uint32_t cube);

/* Screen position of p; false when p is behind the near plane or more than a screen
 * off the sides. */
bool viewport_project_to_screen(const Vec3f* p, float* x, float* y);
/* The world point 500 units beyond the near plane under screen position (x, y), and
 * the viewport rotation; returns the world units per pixel there. */
float viewport_screen_to_world(float x, float y, Vec3f* point, Vec3f* rotation);

float viewport_distance_to_cb(const Vec3f* p);
/* Moves p by d toward the viewport position. */
void viewport_pull_point_toward(Vec3f* p, float d);
/* Moves the position by d along the view's z axis. */
void viewport_move_forward(float d);
/* a + yaw + 90 wrapped into [0, 360). */
float viewport_yaw_offset(float a);
/* Whether angle a lies on the left of the view: (yaw - a) as a whole number of
 * degrees wrapped into [0, 360) is below 180. */
bool viewport_angle_on_left(float a);
