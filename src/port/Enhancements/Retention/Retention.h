#pragma once
/* What consumable, creature and note retention share: the blocks of the active save
 * record's port area that hold what stays collected, the rule that says when retention
 * applies at all, and the copy of the blocks into a record that is being saved.
 *
 * The port area is the save record from byte SAVEBUFFER_GAME_SIZE on; the offsets below
 * count from its first byte. The slot files are written from these bytes, so the layout
 * never changes. Without an active record every read answers that nothing is kept and
 * every write is dropped. Game thread. */
#include <stddef.h>
#include <stdint.h>

/* File type (signed 32-bit); RETENTION_FILE_TYPE_RANDO marks a randomizer file. */
#define RETENTION_FILE_TYPE 0
#define RETENTION_FILE_TYPE_RANDO 1
/* Note bitmap: 256 maps of 16 bytes, note n of map m in bit n & 7 of byte m * 16 + n / 8. */
#define RETENTION_NOTE_BITMAP 38848
#define RETENTION_NOTE_BITMAP_SIZE 4096
#define RETENTION_NOTE_MAPS 256
#define RETENTION_NOTES_PER_MAP 128
/* Creature masks: byte l for level l (1 to 31), one bit per creature colour. */
#define RETENTION_CREATURE_MASKS 42944
#define RETENTION_CREATURE_MASKS_SIZE 32
/* Consumables: the count (unsigned 32-bit) and its 8-byte entries. */
#define RETENTION_CONSUMABLE_COUNT 42976
#define RETENTION_CONSUMABLE_ENTRIES 42980
#define RETENTION_CONSUMABLE_CAPACITY 2048
#define RETENTION_CONSUMABLE_ENTRY_SIZE 8
/* Quiz-moves dialog mask (unsigned 32-bit), the area's last four bytes. */
#define RETENTION_QUIZ_MOVES 59364
#define RETENTION_PORT_AREA_SIZE 59368

struct SaveBuffer;

/* The port area of the active save record; null while no game file is in play. */
uint8_t* Retention_Record(void);
/* True when a game file is in play, it is no randomizer file and the game is not in
 * one of its special modes (5 to 10). Every retention hook asks this first. */
bool Retention_Applies(void);
/* The collectible of the current map's level that a map belongs to (the game's
 * map-to-level table); 0 for none. */
int32_t Retention_CurrentLevel(void);
/* Copies the retention blocks (note bitmap, creature masks, consumables with their
 * count, quiz-moves mask) of the active record into record's port area. Nothing
 * happens without either, or when record is the active record. */
void Retention_CopyInto(struct SaveBuffer* record);
