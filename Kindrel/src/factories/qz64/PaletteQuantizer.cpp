/*
 * Counts the opaque pixels of a picture by 15-bit colour, picks a palette from those counts and
 * then maps each pixel to a palette index. The colours travel as 16-bit keys, which serve both as
 * histogram index and as box member. Few enough colours go into the palette as they are; otherwise
 * MedianCut divides them into boxes and WeightedMean turns each box into one entry. Channels stay
 * at 5 bits until the palette is written out, so distances and means are in 5-bit units. The
 * transparent entry is kept out of the working palette and only shifts the final indices by one.
 */
#include "factories/qz64/PaletteQuantizer.h"

#include "factories/qz64/TexelFormats.h"

#include <algorithm>
#include <array>

namespace QZ64 {

namespace {

constexpr size_t kKeyCount = 1 << 15;

using Key = uint16_t;
using Histogram = std::vector<uint32_t>;
using Box = std::vector<Key>;
using Colour5 = std::array<uint32_t, 3>;

// Five bits per channel, with the first channel in bits 10 to 14, the second in 5 to 9 and the
// third in 0 to 4. Every key is therefore below kKeyCount and can index the histogram and the
// cache directly.
Key ColourKey(const uint8_t* pixel) {
    return static_cast<Key>(Narrow8To5(pixel[0]) << 10 | Narrow8To5(pixel[1]) << 5 | Narrow8To5(pixel[2]));
}

// Undoes ColourKey for channel 0, 1 or 2: key 0x7C1F gives 31, 0 and 31.
uint32_t Channel(Key key, int channel) {
    return key >> (10 - 5 * channel) & 0x1F;
}

bool IsOpaque(const uint8_t* pixel) {
    return pixel[3] >= 128;
}

// The widest channel of a box and its extent; a range of 0 means that the box cannot be split.
struct Spread {
    uint32_t range = 0;
    int channel = 0;
};

Spread BoxSpread(const Box& box) {
    Spread spread;
    if (box.size() < 2) {
        return spread;
    }
    for (int channel = 0; channel < 3; channel++) {
        const auto [low, high] = std::minmax_element(
            box.begin(), box.end(), [channel](Key a, Key b) { return Channel(a, channel) < Channel(b, channel); });
        const uint32_t range = Channel(*high, channel) - Channel(*low, channel);
        // The strict comparison leaves a tie with the lower channel number. Keys in a box are
        // distinct, so a box of two or more has a range of at least 1.
        if (range > spread.range) {
            spread = { range, channel };
        }
    }
    return spread;
}

// Splits boxes until there are budget of them or none can be split.
std::vector<Box> MedianCut(const Box& colours, const Histogram& counts, size_t budget) {
    std::vector<Box> boxes { colours };
    while (boxes.size() < budget) {
        // An index one past the end stands for "no box chosen" and ends the loop below when every
        // box is down to one key.
        size_t chosen = boxes.size();
        Spread widest;
        for (size_t i = 0; i < boxes.size(); i++) {
            const Spread spread = BoxSpread(boxes[i]);
            if (spread.range > widest.range) {
                widest = spread;
                chosen = i;
            }
        }
        if (chosen == boxes.size()) {
            break;
        }
        Box& box = boxes[chosen];
        const int channel = widest.channel;
        // A box is ordered only along its widest channel; the stable sort keeps keys with equal
        // channel values in their earlier order, so the result is repeatable.
        std::stable_sort(box.begin(), box.end(),
                         [channel](Key a, Key b) { return Channel(a, channel) < Channel(b, channel); });
        uint64_t total = 0;
        for (const Key key : box) {
            total += counts[key];
        }
        // The cut falls where the first part reaches half of the pixels, not half of the keys.
        // Both parts keep at least one key: counts 5, 1, 1, 1 split after the first key, and
        // counts 1, 1, 1, 5 after the third.
        size_t split = 1;
        uint64_t running = counts[box[0]];
        while (split < box.size() - 1 && running * 2 < total) {
            running += counts[box[split]];
            split++;
        }
        // The tail is copied out and the box shortened before push_back, which may move the
        // vector's storage and leave the reference box dangling.
        Box rest(box.begin() + static_cast<std::ptrdiff_t>(split), box.end());
        box.resize(split);
        boxes.push_back(std::move(rest));
    }
    return boxes;
}

Colour5 WeightedMean(const Box& box, const Histogram& counts) {
    uint64_t total = 0;
    std::array<uint64_t, 3> sums {};
    for (const Key key : box) {
        total += counts[key];
        for (int channel = 0; channel < 3; channel++) {
            sums[channel] += static_cast<uint64_t>(counts[key]) * Channel(key, channel);
        }
    }
    Colour5 mean {};
    for (int channel = 0; channel < 3; channel++) {
        // Adding half the total rounds to nearest: three pixels at 10 and one at 13 give (43 + 2)
        // / 4 = 11. The total is not 0, because only keys that were counted get into a box.
        mean[channel] = static_cast<uint32_t>((sums[channel] + total / 2) / total);
    }
    return mean;
}

Colour5 KeyColour(Key key) {
    return { Channel(key, 0), Channel(key, 1), Channel(key, 2) };
}

// Compares squared distances over the three channels; on a tie the earlier palette entry wins.
size_t Nearest(Key key, const std::vector<Colour5>& palette) {
    size_t best = 0;
    uint32_t bestDistance = UINT32_MAX;
    for (size_t i = 0; i < palette.size(); i++) {
        uint32_t distance = 0;
        for (int channel = 0; channel < 3; channel++) {
            const int diff = static_cast<int>(Channel(key, channel)) - static_cast<int>(palette[i][channel]);
            distance += static_cast<uint32_t>(diff * diff);
        }
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

} // namespace

// Indices are stored as single bytes, so targetEntries must not exceed 256. A picture without
// opaque pixels gets no colour entries, and one without any pixels gets an empty palette too.
IndexedImage QuantizePalette(const RgbaImage& picture, uint32_t targetEntries) {
    IndexedImage result;
    result.width = picture.width;
    result.height = picture.height;
    const size_t pixelCount = picture.pixels.size() / 4;

    Histogram counts(kKeyCount, 0);
    bool hasTransparent = false;
    for (size_t p = 0; p < pixelCount; p++) {
        const uint8_t* pixel = &picture.pixels[p * 4];
        if (IsOpaque(pixel)) {
            counts[ColourKey(pixel)]++;
        } else {
            hasTransparent = true;
        }
    }
    Box colours;
    for (size_t key = 0; key < kKeyCount; key++) {
        if (counts[key] != 0) {
            colours.push_back(static_cast<Key>(key));
        }
    }
    // The transparent entry uses up one place: a target of 16 leaves 15 colours. The subtraction
    // is signed so that a target of 0 cannot wrap to a huge budget.
    const size_t budget = std::max<int64_t>(1, static_cast<int64_t>(targetEntries) - (hasTransparent ? 1 : 0));

    std::vector<Colour5> palette;
    if (colours.size() <= budget) {
        // Keys were collected in ascending order, so the stable sort puts equally frequent colours
        // in ascending key order.
        std::stable_sort(colours.begin(), colours.end(), [&counts](Key a, Key b) { return counts[a] > counts[b]; });
        for (const Key key : colours) {
            palette.push_back(KeyColour(key));
        }
    } else {
        for (const Box& box : MedianCut(colours, counts, budget)) {
            palette.push_back(WeightedMean(box, counts));
        }
    }

    if (hasTransparent) {
        result.palette.insert(result.palette.end(), { 0, 0, 0, 0 });
    }
    for (const Colour5& colour : palette) {
        for (const uint32_t channel : colour) {
            result.palette.push_back(static_cast<uint8_t>(Widen5To8(channel)));
        }
        result.palette.push_back(255);
    }

    const size_t firstColour = hasTransparent ? 1 : 0;
    // Remembers the final index for each key, with -1 for not yet looked up, so Nearest runs once
    // per distinct colour and not once per pixel.
    std::vector<int16_t> cache(kKeyCount, -1);
    result.indices.resize(pixelCount);
    for (size_t p = 0; p < pixelCount; p++) {
        const uint8_t* pixel = &picture.pixels[p * 4];
        if (!IsOpaque(pixel)) {
            result.indices[p] = 0;
            continue;
        }
        int16_t& cached = cache[ColourKey(pixel)];
        if (cached < 0) {
            cached = static_cast<int16_t>(Nearest(ColourKey(pixel), palette) + firstColour);
        }
        result.indices[p] = static_cast<uint8_t>(cached);
    }
    return result;
}

} // namespace QZ64
