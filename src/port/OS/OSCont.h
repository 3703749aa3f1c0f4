#pragma once
/* The console's controller calls on the host.
 *
 * A read asked for by the game's controller thread is answered by the main thread's
 * next service turn: it fills a shared 80-byte pad buffer from the controller deck and
 * posts OS_EVENT_SI; the game then copies the buffer into its own pad array. Presence
 * and rumble calls go to the deck at once. Without a framework context or a deck the
 * buffer stays zeroed and the other calls change nothing. Every call is thread-safe. */
#include "OSMesg.h"

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define OS_MAX_CONTROLLERS 4

/* One controller's record in the game's pad array (port n at byte 20 × n), in the
 * deck's layout. */
typedef struct OSContPad {
    uint16_t button; /* console button bits */
    int8_t stick_x;
    int8_t stick_y;
    uint8_t reserved4[12];
    int8_t stick2_x; /* the second stick */
    int8_t stick2_y;
    uint8_t reserved18[2];
} OSContPad;

/* The console's controller status record; the host leaves it as the game passed it. */
typedef struct OSContStatus {
    uint16_t type;
    uint8_t status;
    uint8_t errNo;
} OSContStatus;

/* The console's controller-pak record; the host uses only the port in channel. */
typedef struct OSPfs {
    int32_t status;
    MesgQueue* queue;
    int32_t channel; /* controller port; the host reads its low byte */
    uint8_t reserved[44];
} OSPfs;

/* Answers of the pak probe: no file-system pak is plugged in. */
enum {
    OS_PFS_ERR_ID_FATAL = 10,
    OS_PFS_ERR_DEVICE = 11,
};

/* Asks the main thread for a read; completion is OS_EVENT_SI. Two requests before one
 * service are answered once. The queue is ignored. Answers 0. */
int32_t osContStartReadData(MesgQueue* queue);
/* Main thread, once per loop turn: answers a pending read from the deck and posts
 * OS_EVENT_SI. True when there was one to answer. */
bool OS_SiService(void);
/* True once OS_SiService has run. */
bool OS_IsSiServiceActive(void);
/* Copies the pad buffer into the game's array of OS_MAX_CONTROLLERS records; zeroes
 * them before the first answered read. A playing pad script then sets controller 1's. */
void OSCall_CopyPadReads(OSContPad* pads);

/* Clears the presence bits and hands them to the deck's initialisation, which marks a
 * controller on port 1. The status records are left alone. Answers 0. */
int32_t OSCall_ProbePads(MesgQueue* queue, uint8_t* presence, OSContStatus* status);
/* The controller-pak file system is not supported: always OS_PFS_ERR_DEVICE, the cue
 * for the game to set up the rumble pak. */
int32_t OSCall_PakUnsupported(MesgQueue* queue);
/* Stores port in the record's channel. Answers 0. */
int32_t OSCall_InitRumble(MesgQueue* queue, OSPfs* pfs, int32_t port);
/* Starts (on != 0) or stops the rumble of the controller on the record's port.
 * Answers 0, also without a controller or rumble part. */
int32_t OSCall_SetRumble(OSPfs* pfs, int32_t on);

#ifdef __cplusplus
}

static_assert(sizeof(OSContPad) == 20, "the pad record is shared with the controller deck");
static_assert(offsetof(OSContPad, stick2_x) == 16, "the pad record is shared with the controller deck");
static_assert(offsetof(OSPfs, channel) == 16, "the pak record keeps the console's layout");
#endif
