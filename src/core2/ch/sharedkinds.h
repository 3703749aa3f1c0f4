#pragma once
/* The descriptors of the shared actor kinds that the map start registers. A kind's
 * own module defines its descriptor. */
#include "core2/actor/actor.h"

/* The kinds whose descriptors their modules define. */
#define SHARED_KIND_BUILT_IDS(X) \
    X(81) \
    X(300) \
    X(23) \
    X(73) \
    X(511) \
    X(512) \
    X(230) \
    X(231) \
    X(650) \
    X(38) \
    X(671) \
    X(392) \
    X(651) \
    X(45) \
    X(872) \
    X(873) \
    X(874) \
    X(875) \
    X(876) \
    X(11) \
    X(228) \
    X(70) \
    X(71) \
    X(80) \
    X(7) \
    X(890) \
    X(94) \
    X(95) \
    X(96) \
    X(97) \
    X(98) \
    X(44) \
    X(101) \
    X(82) \
    X(880) \
    X(297) \
    X(41) \
    X(42) \
    X(405) \
    X(406) \
    X(407) \
    X(783) \
    X(199) \
    X(962) \
    X(893) \
    X(928) \
    X(103) \
    X(242) \
    X(245) \
    X(5) \
    X(4) \
    X(14) \
    X(460) \
    X(315) \
    X(202) \
    X(104) \
    X(292) \
    X(293) \
    X(294) \
    X(18) \
    X(845) \
    X(355) \
    X(308) \
    X(896) \
    X(106) \
    X(883) \
    X(649) \
    X(655) \
    X(10) \
    X(90) \
    X(686) \
    X(687) \
    X(688) \
    X(689) \
    X(690) \
    X(691) \
    X(790) \
    X(791) \
    X(480) \
    X(692) \
    X(411) \
    X(605) \
    X(606) \
    X(740) \
    X(729) \
    X(730) \
    X(573) \
    X(578) \
    X(516) \
    X(518) \
    X(520) \
    X(523) \
    X(567) \
    X(569) \
    X(603) \
    X(599) \
    X(598) \
    X(849) \
    X(475) \
    X(477) \
    X(479) \
    X(478) \
    X(693) \
    X(86) \
    X(78) \
    X(79) \
    X(243) \
    X(264) \
    X(476) \
    X(74) \
    X(75) \
    X(13) \
    X(287) \
    X(335) \
    X(941) \
    X(76) \
    X(77) \
    X(88) \
    X(852) \
    X(485) \
    X(162) \
    X(487) \
    X(899) \
    X(188) \
    X(189) \
    X(756) \
    X(757) \
    X(758) \
    X(759) \
    X(760) \
    X(761) \
    X(102) \
    X(108) \
    X(412) \
    X(847) \
    X(846) \
    X(848) \
    X(954)

#define SHARED_KIND_IDS(X) SHARED_KIND_BUILT_IDS(X)

#define SHARED_KIND_DECLARE(id) extern const ActorDescriptor gSharedKind##id;
SHARED_KIND_IDS(SHARED_KIND_DECLARE)
#undef SHARED_KIND_DECLARE

#include "core1/vec3.h"

#include <stdint.h>

/* The creation callback of shared kind 480. */
ActorRecord* actor480_create(const Vec3i* position, int32_t yaw, const ActorDescriptor* descriptor, uint32_t flags);

/* Registrations of the map start, in order: the common kinds, then those registered
 * on the hub only once the map given was visited. */
#define SHARED_KIND_COMMON_COUNT 120
#define SHARED_KIND_CONDITIONAL_COUNT 19
