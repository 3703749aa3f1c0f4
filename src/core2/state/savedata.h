#pragma once
/* The save record of one game file (SaveBuffer): packing the game's progress into
 * it and unpacking it back, clearing it, asking the port for a slot's data, and the
 * console save block's checksum.
 *
 * Bytes 0 to 119 are the console save block: the marker (17 in a buffer that holds
 * a game file), the slot number, sections 17 down to 10, two zero bytes and a check
 * word that only console dumps carry. Bytes 120 on belong to the save files and are
 * never touched here. Multi-byte values lie in the host's byte order. Game thread
 * only; the event listeners run inside the raising call. */
#include <stdint.h>

#define SAVEBUFFER_SIZE 0xE860
#define SAVEBUFFER_GAME_SIZE 120
#define SAVEBUFFER_MARKER 17

typedef struct SaveBuffer {
    uint8_t game[SAVEBUFFER_GAME_SIZE];
    uint8_t extension[SAVEBUFFER_SIZE - SAVEBUFFER_GAME_SIZE];
} SaveBuffer;

/* The record of "OnSaveClear" and of "OnSaveLoad". A listener of "OnSaveClear" that
 * sets handled has cleared what it wants cleared; the whole-buffer clear is skipped. */
typedef struct SaveBufferEvent {
    bool handled;
    SaveBuffer* buffer;
} SaveBufferEvent;

/* The record of "OnSaveFileLoad": the listener fills data with the slot's file and
 * answers 0, or answers 2 when the slot has no loadable file. */
typedef struct SaveFileLoadEvent {
    bool handled;
    int32_t slot;
    SaveBuffer* data;
    int32_t result;
} SaveFileLoadEvent;

/* The record of "OnSaveFileSave": the record a save of slot (0 to 2) committed;
 * reserved is 0. */
typedef struct SaveFileSaveEvent {
    bool handled;
    SaveBuffer* record;
    int32_t slot;
    uint64_t reserved;
} SaveFileSaveEvent;

/* The record of "OnGameErase" and "OnGameFileErase" (the slot) and of "OnGameLoad"
 * (the index of the record about to be loaded). */
typedef struct SaveSlotEvent {
    bool handled;
    int32_t slot;
} SaveSlotEvent;

/* Fills the section table from the owning modules' section sizes. Called once when
 * the game loop starts, before any pack or unpack. */
void savedata_layout_init(void);
/* The byte offset of section id 9 to 18 (18 the marker, 9 the end of the game
 * part); -1 for another id. */
int32_t savedata_section_offset(int32_t sectionId);
/* Writes the current game state into buffer (a whole SaveBuffer). */
void savedata_pack(SaveBuffer* buffer);
/* Loads the game state from buffer; checks no marker or check word. */
void savedata_unpack(SaveBuffer* buffer);
/* Clears buffer, unless an "OnSaveClear" listener did. */
void savedata_clear_buffer(SaveBuffer* buffer);
/* Asks the port for slot's data in buffer; answers the listeners' result (0 when no
 * listener answers). */
int32_t savedata_port_query(int32_t slot, SaveBuffer* buffer);
/* The damage check of a console save block over [begin, end): fills words[0] and
 * words[1] and answers the final state. The converter compares words[0] ^ words[1]
 * with the block's check word. */
uint64_t savedata_block_checksum(const uint8_t* begin, const uint8_t* end, uint32_t words[2]);
/* Read and rewrite the console save device's small block; answer 0 on success (2
 * and 1 on failure). The device always succeeds on this platform. */
int32_t savedata_device_error(uint8_t* buffer);
int32_t savedata_write_error(uint8_t* buffer);
