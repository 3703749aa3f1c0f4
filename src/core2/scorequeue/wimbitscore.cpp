// The creature heads display: five heads, collected ones opaque and bobbing, missing
// ones faint. The head image is this program's own drawing.
#include "core2/scorequeue/wimbitscore.h"

#include "core1/sfxplayer.h"
#include "core2/model/assetfetch.h"
#include "core2/state/frametime.h"
#include "core2/state/gamestate.h"
#include "core2/hud/hudcounters.h"
#include "core2/util/rand.h"
#include "core2/scorequeue/hudfamily.h"
#include "core2/scorequeue/hudquad.h"
#include "core2/sprite/spritedraw.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t kHeadsCounter = 18;
constexpr int32_t kHeadSprite = 2015;
constexpr float kBounceStart = 64.0f;
constexpr int32_t kPopSound = 1006;
constexpr int32_t kPopVolume = 26000;
constexpr int32_t kEventLine = 168;
constexpr const char* kSource = "wimbitscore";
constexpr int32_t kImageWidth = WIMBIT_HEADS * WIMBIT_HEAD_WIDTH;
// The animation frames scroll the texture down by up to 12 rows: clear rows below the
// image keep every read inside it.
constexpr int32_t kLastFrame = 12;
constexpr int32_t kImageRows = WIMBIT_HEAD_ROWS + kLastFrame;

// A missing head that has been collected goes to kPop, then kSettle and kIdle; from there kBlink
// and kSettle lead back to kIdle. Nothing but Create puts a head back to kMissing.
enum HeadState : uint8_t { kMissing = 0, kIdle = 1, kPop = 2, kSettle = 3, kBlink = 4 };

// The head, one letter a pixel: '.' clear, 'o' outline, 'b' skin, 'w' white, 'k' dark,
// 's' cheek.
constexpr const char* kHeadPicture[WIMBIT_HEAD_ROWS] = {
    ".....oooooo.....", "...oobbbbbboo...", "..obbbbbbbbbbo..", ".obbwwbbbbwwbbo.", ".obwwkwbbwkwwbo.",
    "obbwkkwbbwkkwbbo", "obbbwwbbbbwwbbbo", "obssbbbbbbbbssbo", "obbbbbkkkkbbbbbo", ".obbbbbkkbbbbbo.",
    "..obbbbbbbbbbo..", "...oobbbbbboo...", ".....oooooo.....",
};

// RGBA 5-5-5-1 with the alpha bit set; each channel is 0 to 31, and a larger one would run into
// its neighbour. The 0 that PictureColour gives for other letters is fully clear.
constexpr uint16_t Pixel(int32_t r, int32_t g, int32_t b) {
    return static_cast<uint16_t>(r << 11 | g << 6 | b << 1 | 1);
}

constexpr uint16_t PictureColour(char letter) {
    switch (letter) {
        case 'o':
            return Pixel(4, 6, 10);
        case 'b':
            return Pixel(8, 20, 30);
        case 'w':
            return Pixel(31, 31, 31);
        case 'k':
            return Pixel(2, 2, 4);
        case 's':
            return Pixel(20, 10, 14);
        default:
            return 0;
    }
}

// Parallel arrays with one entry a head. frames holds the image row a head is drawn from, not a
// frame of its sprite.
struct WimbitScore {
    HudItem item;
    void* sprites[WIMBIT_HEADS];
    SpriteDrawState* drawStates[WIMBIT_HEADS];
    float bounce[WIMBIT_HEADS];
    uint8_t states[WIMBIT_HEADS];
    float frames[WIMBIT_HEADS];
    float iconScale;
    // Rows of all five heads side by side, each pixel high byte first.
    uint8_t image[kImageRows][kImageWidth][2];
};

WimbitScore sHeads;

void Recolour() {
    // Zero is a clear pixel, so the kLastFrame rows below the heads, which the loops don't write,
    // draw nothing.
    std::memset(sHeads.image, 0, sizeof(sHeads.image));
    for (int32_t head = 0; head < WIMBIT_HEADS; head++) {
        for (int32_t y = 0; y < WIMBIT_HEAD_ROWS; y++) {
            for (int32_t x = 0; x < WIMBIT_HEAD_WIDTH; x++) {
                const uint16_t pixel = hud_wimbit_recolour(head, hud_wimbit_source_pixel(x, y));
                uint8_t* out = sHeads.image[y][head * WIMBIT_HEAD_WIDTH + x];
                out[0] = static_cast<uint8_t>(pixel >> 8);
                out[1] = static_cast<uint8_t>(pixel);
            }
        }
    }
}

void ReleaseSprites() {
    for (int32_t i = 0; i < WIMBIT_HEADS; i++) {
        asset_sprite_release(&sHeads.sprites[i], &sHeads.drawStates[i]);
    }
}

bool Collected(int32_t head) {
    // Counter 18 is a set of bits, head 0 lowest: 5 means heads 0 and 2.
    return (gamestate_item_get(kHeadsCounter) >> head & 1) != 0;
}

void Animate(int32_t i, int32_t itemState) {
    const float dt = frametime_delta();
    float& frame = sHeads.frames[i];
    uint8_t& state = sHeads.states[i];
    switch (state) {
        case kMissing:
            // The pop waits until the display has finished sliding in and this head's bounce is
            // under 1. Leaving kMissing makes the sound play once.
            if (Collected(i) && itemState == HUD_SHOWN && sHeads.bounce[i] < 1.0f) {
                state = kPop;
                sfx_play_id_pitch_volume(kPopSound, 1.0f, kPopVolume);
            }
            break;
        case kIdle:
            if (rand_unit() > 0.95f) {
                state = kBlink;
            }
            break;
        case kPop:
            frame += 15.0f * dt;
            if (static_cast<int32_t>(frame) >= 9) {
                frame = 9.0f;
                state = kSettle;
            }
            break;
        case kSettle:
            frame -= 30.0f * dt;
            // Row 9 is where a head rests. At 1/30 s a frame a blink comes back 12, 11, 10, 9 and
            // turns idle; after a pop, or from the 0 set in Create, the first call ends here.
            if (static_cast<int32_t>(frame) < 10) {
                frame = 9.0f;
                state = kIdle;
            }
            break;
        case kBlink:
            frame += 30.0f * dt;
            if (static_cast<int32_t>(frame) >= kLastFrame) {
                frame = static_cast<float>(kLastFrame);
                state = kSettle;
            }
            break;
        default:
            break;
    }
}

HudItem* Create(int32_t counter) {
    sHeads.iconScale = 1.0f;
    for (int32_t i = 0; i < WIMBIT_HEADS; i++) {
        sHeads.frames[i] = 0.0f;
        // Heads already collected skip kPop, so they make no sound; kSettle takes them to their
        // resting row at the first Animate.
        sHeads.states[i] = Collected(i) ? kSettle : kMissing;
    }
    Recolour();
    sHeads.item.counterIndex = counter;
    return &sHeads.item;
}

void Release(int32_t, HudItem*) {
    ReleaseSprites();
}

void Update(int32_t, HudItem* item) {
    const int32_t s = item->state;
    if (s == HUD_HIDDEN) {
        ReleaseSprites();
        return;
    }
    if (s == HUD_SHOWING) {
        for (int32_t i = 0; i < WIMBIT_HEADS; i++) {
            // A null sprite stands for a head not loaded in this showing; its bounce restarts
            // along with the fetch, not on every update.
            if (sHeads.sprites[i] == nullptr) {
                sHeads.sprites[i] = asset_fetch_sprite(kHeadSprite, &sHeads.drawStates[i]);
                sHeads.bounce[i] = kBounceStart;
            }
        }
    }
    for (int32_t i = 0; i < WIMBIT_HEADS; i++) {
        Animate(i, s);
    }
    if (s == HUD_SHOWING || s == HUD_SHOWN) {
        // The heads rise one after another.
        for (int32_t i = 0; i < WIMBIT_HEADS; i++) {
            // The loop goes upward, so head i - 1 has already moved in this pass. From 64 it goes
            // 38.4, 23.04, 13.82, which is under 15, and the next head starts in that same third
            // pass. Movement ends at about 0.64, after nine steps; Animate's test for a bounce
            // under 1 depends on it getting there.
            if (sHeads.bounce[i] >= 1.0f && (i == 0 || sHeads.bounce[i - 1] < 15.0f)) {
                sHeads.bounce[i] *= 0.6f;
            }
        }
    }
}

// Reads a 16-bit field of the sprite's first frame in the machine's byte order; Draw takes the
// width at byte 4 and the height at 6. A missing frame gives 0, which makes an empty quad.
int16_t FrameField(const void* sprite, size_t offset) {
    const void* frame = sprite_get_frame(sprite, 0);
    int16_t value = 0;
    if (frame != nullptr) {
        std::memcpy(&value, static_cast<const uint8_t*>(frame) + offset, sizeof(value));
    }
    return value;
}

void Draw(int32_t, HudItem* item, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    hud_quad_begin(gfx, mtx);
    for (int32_t i = 0; i < WIMBIT_HEADS; i++) {
        const void* sprite = sHeads.sprites[i];
        if (sprite == nullptr) {
            continue;
        }
        WimbitHeadDrawArgs args = { false, i };
        EventSystemCallEvent(PortEventIds::OnWimbitHeadDraw, &args, kSource, kEventLine, "wimbitscore:168");
        const float width = static_cast<float>(FrameField(sprite, 4)) * sHeads.iconScale;
        const float height = static_cast<float>(FrameField(sprite, 6)) * sHeads.iconScale;
        // At most WIMBIT_HEAD_ROWS, so that even from row 12 the read ends with the last of
        // kImageRows.
        const int32_t rows = std::min<int32_t>(FrameField(sprite, 6), WIMBIT_HEAD_ROWS);
        const int32_t top = std::clamp(static_cast<int32_t>(sHeads.frames[i]), 0, kLastFrame);
        const void* texture = &sHeads.image[top][0][0];
        const float x = 44.0f + 32.0f * static_cast<float>(i);
        // With no slide offset a head starts at 226 + 64 = 290 and rises towards 226, as y grows
        // downward.
        const float y = 226.0f - hud_item_get_scaled_offset(item) + sHeads.bounce[i];
        const auto draw = [&](float at, float up, const HudQuadCorners& corners) {
            // texture already points at row top, so the row passed is 0; the column picks the
            // head.
            hud_quad_draw_image(gfx, vtx, texture, kImageWidth, i * WIMBIT_HEAD_WIDTH, 0, WIMBIT_HEAD_WIDTH, rows,
                                at, up, width, height, corners);
        };
        if (sHeads.states[i] != kMissing) {
            const HudQuadColour shadow = { 0, 0, 0, 140 };
            draw(x, y, { { shadow, shadow, shadow, shadow } });
            draw(x - 2.0f, y - 2.0f, hud_quad_alpha(255));
        } else {
            draw(x, y, hud_quad_alpha(110));
        }
    }
}

} // namespace

const HudFamily kWimbitScoreFamily = { Create, Update, Draw, Release };

uint16_t hud_wimbit_source_pixel(int32_t x, int32_t y) {
    if (x < 0 || x >= WIMBIT_HEAD_WIDTH || y < 0 || y >= WIMBIT_HEAD_ROWS) {
        return 0;
    }
    return PictureColour(kHeadPicture[y][x]);
}

uint16_t hud_wimbit_recolour(int32_t head, uint16_t pixel) {
    const int32_t r = pixel >> 11 & 0x1F;
    const int32_t g = pixel >> 6 & 0x1F;
    const int32_t b = pixel >> 1 & 0x1F;
    const int32_t alpha = pixel & 1;
    // Pale pixels keep their colour: the picture's white (31, 31, 31) is the same on every head.
    if (r >= 16 && g >= 16 && b >= 16) {
        return pixel;
    }
    int32_t red = r;
    int32_t green = g;
    int32_t blue = b;
    // The cases read r, g and b, not the values being built, so a swap needs no order. Skin (8,
    // 20, 30) becomes (2, 30, 30) on head 0, (1, 30, 6) on head 1, (8, 18, 8) on head 2 and (8,
    // 30, 8) on head 4; head 3 keeps it.
    switch (head) {
        case 0:
            red = static_cast<int32_t>(static_cast<float>(r) * 0.25f);
            // Up to g = 21 the result fits in 5 bits (31.5 is cut to 31); the picture's colours
            // that reach this line have at most 20.
            green = static_cast<int32_t>(static_cast<float>(g) * 1.5f);
            break;
        case 1:
            green = b;
            red = static_cast<int32_t>(static_cast<float>(r) * 0.2f);
            blue = static_cast<int32_t>(static_cast<float>(b) * 0.2f);
            break;
        case 2:
            green = static_cast<int32_t>(static_cast<float>(b) * 0.6f);
            blue = static_cast<int32_t>(static_cast<float>(g) * 0.4f);
            break;
        case 4:
            green = b;
            blue = static_cast<int32_t>(static_cast<float>(g) * 0.4f);
            break;
        default:
            break;
    }
    // Put together without masking: a green above 31 reaches into the red bits.
    return static_cast<uint16_t>(((red << 5 | green) << 5 | blue) << 1 | alpha);
}

// Reads a pixel back from the recoloured image, which is all zero until Create has run.
uint16_t hud_wimbit_head_pixel(int32_t head, int32_t x, int32_t y) {
    if (head < 0 || head >= WIMBIT_HEADS || x < 0 || x >= WIMBIT_HEAD_WIDTH || y < 0 || y >= WIMBIT_HEAD_ROWS) {
        return 0;
    }
    const uint8_t* bytes = sHeads.image[y][head * WIMBIT_HEAD_WIDTH + x];
    return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
}
