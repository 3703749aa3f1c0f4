#pragma once
/* The pause menu's state, shared by its files. Game thread. */
#include "core2/gc/pausemenu.h"

#include <stdint.h>

struct ZoomBox;

#define PAUSE_BOXES 4
#define PAUSE_SECRET_ITEMS 7
#define PAUSE_TOTALS_TEXT_SIZE 32
/* The last world index: the secret items' page. */
#define PAUSE_SECRET_WORLD 12
#define PAUSE_NO_TARGET 0xFF

/* Pages. */
enum PausePage {
    PAUSE_PAGE_MAIN = 0,
    PAUSE_PAGE_TOTALS = 1,
    PAUSE_PAGE_SWITCHING = 2,
    PAUSE_PAGE_LEAVING = 3,
    PAUSE_PAGE_SECRETS = 4,
};

/* Bits of the flag byte. */
enum PauseFlag {
    PAUSE_FINISHED = 0x01,
    /* Main page: the second speech of item 2 was played; confirmation: which prompt
     * shows; quit sequence: the map change was asked for. */
    PAUSE_TOGGLE = 0x02,
    PAUSE_BOUNCING = 0x04,
    PAUSE_ARROW_BACKWARDS = 0x08,
    PAUSE_LEFT_ARROW = 0x10,
    PAUSE_RIGHT_ARROW = 0x20,
    PAUSE_CENTRE = 0x40,
    PAUSE_CENTRE_BACKWARDS = 0x80,
};

/* One box of a page: when it gets its text and closes, its text, place and
 * portrait, and whether that was done. */
struct PauseMenuRow {
    float openDelay;
    float closeDelay;
    const char* text;
    int16_t y;
    uint8_t portrait;
    uint8_t done;
};

/* One frame of controller 0 as the menu reads it: buttons pressed on this frame and
 * the stick. */
struct PauseMenuInput {
    bool a;
    bool b;
    bool start;
    float stickX;
    float stickY;
};

struct PauseMenuState {
    uint8_t state;
    uint8_t page;
    uint8_t selection;
    uint8_t flags;
    /* Box notices of the kind the page waits for (boxes opened, boxes closed). */
    int8_t boxEvents;
    /* Boxes still to close; 127 once every box was asked to close. */
    int8_t boxesClosing;
    PauseTitleBounce bounce;
    uint8_t inputDelay;
    uint8_t target;
    uint8_t maxWorld;
    uint8_t secretCount;
    uint8_t secretShown;
    int16_t secretAlpha;
    int16_t secretAngle[PAUSE_SECRET_ITEMS];
    int16_t secretSpeed[PAUSE_SECRET_ITEMS];
    void* secretModels[2];
    void* arrowSprite;
    void* centreSprite;
    uint8_t arrowFrame;
    uint8_t arrowFrameCount;
    uint8_t centreFrame;
    uint8_t centreFrameCount;
    float arrowTimer;
    float centreTimer;
    int16_t centreAlpha;
    int16_t leftAlpha;
    int16_t rightAlpha;
    float timer;
    struct ZoomBox* boxes[PAUSE_BOXES];
    bool exitHidden;
    bool counter18Hidden;
    bool counter22Hidden;
    char totals[PAUSE_BOXES][PAUSE_TOTALS_TEXT_SIZE];
};

extern PauseMenuState gPauseMenu;
/* The main page's rows; the port's return-to-lair listener rewrites rows 1 to 3. */
extern PauseMenuRow gPauseMainRows[PAUSE_BOXES];
extern PauseMenuRow gPauseTotalsRows[PAUSE_BOXES];

/* Controller 0 as the menu reads it this frame. */
PauseMenuInput pausemenu_input_read(void);
/* One frame of pause mode with the given input; true once the menu has finished. */
bool pausemenu_step(PauseMenuInput input);
/* The notice callback of every box of the menu. */
void pausemenu_zoombox_event(int32_t portrait, int32_t notice);

/* The arrow and centre sprites of the totals pages: loaded when the menu opens,
 * released when it is freed. */
void pausemenu_sprites_load(void);
void pausemenu_sprites_release(void);

/* The totals page: the four texts of the selected world and which boxes it uses. */
void pausemenu_totals_fill(void);
bool pausemenu_totals_box_used(int32_t level, int32_t box);
void pausemenu_create_totals_zoomboxes(void);
/* A step of the totals pages toward direction (+1 right, -1 left). */
void pausemenu_step_world(int32_t direction);
/* The secret items' page is set up: the models and each item's spin. */
void pausemenu_secret_page_setup(void);
void pausemenu_secret_page_release(void);
/* One frame of the arrow and centre sprites' animations. */
void pausemenu_animate_sprites(void);
/* The world title printed for the selected world. */
void pausemenu_print_title(void);
/* The pause font while the selected world is the current one; back to the map's. */
void pausemenu_font_for_world(void);
void pausemenu_font_restore(void);
/* The counters the main page shows, and hides. */
void pausemenu_show_counters(void);
void pausemenu_hide_counters(void);
