// Draws the input viewer's layer pictures, a plain console pad seen from the front, and
// writes them as PNG files into a folder:
//
//     input-viewer-layers FOLDER
//
// Every layer has the background's size and holds its element where it lies on the pad,
// so that the viewer stacks them all at one origin: the background (body, grips and
// the wells the controls sit in), then for each control a lit layer (shown while it is
// pressed) and an outline layer (the control at rest). The stick's lit layer is its cap,
// which the viewer moves with the stick.
#include "shape_painter.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using painter::Circle;
using painter::Colour;
using painter::Rect;
using painter::Shape;

constexpr int kWidth = 320;
constexpr int kHeight = 200;

constexpr Colour kBody { 70, 74, 84 };
constexpr Colour kWell { 40, 43, 50 };
constexpr Colour kRest { 112, 118, 132 };
constexpr Colour kRim { 150, 156, 170 };

// A control: its shape at rest, its lit colour, and the margin of its well on the
// background (none: no well).
struct Control {
    const char* file;
    Shape shape;
    Colour lit;
    float well;
};

Shape Recoloured(Shape shape, Colour colour) {
    shape.colour = colour;
    return shape;
}

// The shape grown by a margin in heights on every side.
Shape Grown(Shape shape, float margin) {
    shape.w += margin * kHeight / kWidth;
    shape.h += margin;
    shape.radius += margin;
    return shape;
}

const std::vector<Control>& Controls() {
    static const std::vector<Control> controls = {
        { "ABtn", Circle(0.75f, 0.62f, 0.065f, kRest), { 70, 110, 230 }, 0.02f },
        { "BBtn", Circle(0.68f, 0.48f, 0.055f, kRest), { 60, 190, 90 }, 0.02f },
        { "LBtn", Rect(0.2f, 0.1f, 0.11f, 0.05f, 0.04f, kRest), { 225, 228, 236 }, 0.0f },
        { "RBtn", Rect(0.8f, 0.1f, 0.11f, 0.05f, 0.04f, kRest), { 225, 228, 236 }, 0.0f },
        { "ZBtn", Rect(0.5f, 0.79f, 0.05f, 0.045f, 0.03f, kRest), { 225, 228, 236 }, 0.0f },
        { "StartBtn", Circle(0.5f, 0.3f, 0.045f, kRest), { 220, 70, 70 }, 0.015f },
        { "CLeft", Circle(0.795f, 0.36f, 0.04f, kRest), { 235, 200, 40 }, 0.015f },
        { "CRight", Circle(0.905f, 0.36f, 0.04f, kRest), { 235, 200, 40 }, 0.015f },
        { "CUp", Circle(0.85f, 0.25f, 0.04f, kRest), { 235, 200, 40 }, 0.015f },
        { "CDown", Circle(0.85f, 0.47f, 0.04f, kRest), { 235, 200, 40 }, 0.015f },
        { "DPadLeft", Rect(0.155f, 0.42f, 0.03f, 0.035f, 0.01f, kRest), { 240, 240, 240 }, 0.0f },
        { "DPadRight", Rect(0.245f, 0.42f, 0.03f, 0.035f, 0.01f, kRest), { 240, 240, 240 }, 0.0f },
        { "DPadUp", Rect(0.2f, 0.335f, 0.022f, 0.05f, 0.01f, kRest), { 240, 240, 240 }, 0.0f },
        { "DPadDown", Rect(0.2f, 0.505f, 0.022f, 0.05f, 0.01f, kRest), { 240, 240, 240 }, 0.0f },
        { "Mod1", Circle(0.38f, 0.22f, 0.03f, kRest), { 190, 110, 230 }, 0.0f },
        { "Mod2", Circle(0.62f, 0.22f, 0.03f, kRest), { 190, 110, 230 }, 0.0f },
    };
    return controls;
}

// A stick: the gate it moves in and the cap that moves.
struct Stick {
    const char* file;
    float x, y, gate, cap;
};

constexpr Stick kSticks[] = {
    { "AnalogStick", 0.5f, 0.56f, 0.13f, 0.075f },
    { "RightStick", 0.64f, 0.8f, 0.075f, 0.045f },
};

std::vector<Shape> Background() {
    std::vector<Shape> shapes = {
        Rect(0.5f, 0.44f, 0.43f, 0.3f, 0.2f, kBody),
        Circle(0.2f, 0.68f, 0.26f, kBody),
        Circle(0.8f, 0.68f, 0.26f, kBody),
        // The cross the direction pad's arms sit on.
        Rect(0.2f, 0.42f, 0.085f, 0.04f, 0.01f, kWell),
        Rect(0.2f, 0.42f, 0.028f, 0.135f, 0.01f, kWell),
    };
    for (const Control& control : Controls()) {
        if (control.well > 0.0f) {
            shapes.push_back(Recoloured(Grown(control.shape, control.well), kWell));
        }
    }
    // The additional stick and the modifiers, hidden unless asked for, bring their own.
    shapes.push_back(Circle(kSticks[0].x, kSticks[0].y, kSticks[0].gate, kWell));
    return shapes;
}

struct Layer {
    std::string file;
    std::vector<Shape> shapes;
};

std::vector<Layer> Layers() {
    std::vector<Layer> layers = { { "InputViewerBackground", Background() } };
    for (const Control& control : Controls()) {
        layers.push_back(
            { std::string(control.file),
              { Recoloured(Grown(control.shape, 0.008f), control.lit), Recoloured(control.shape, control.lit) } });
        layers.push_back({ std::string(control.file) + "Outline",
                           { Recoloured(Grown(control.shape, 0.008f), kRim), control.shape } });
    }
    for (const Stick& stick : kSticks) {
        layers.push_back({ stick.file,
                           { Circle(stick.x, stick.y, stick.cap, kRim),
                             Circle(stick.x, stick.y, stick.cap - 0.012f, { 200, 204, 214 }) } });
        layers.push_back({ std::string(stick.file) + "Outline",
                           { Circle(stick.x, stick.y, stick.gate, kRim),
                             Circle(stick.x, stick.y, stick.gate - 0.01f, painter::kClear) } });
    }
    return layers;
}

void PrintUsage(std::FILE* out) {
    std::fprintf(out, "usage: input-viewer-layers FOLDER\n"
                      "Writes the input viewer's 37 layer pictures into FOLDER, which must exist.\n");
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        PrintUsage(stdout);
        return 0;
    }
    if (argc != 2 || argv[1][0] == '-') {
        PrintUsage(stderr);
        return 1;
    }
    for (const Layer& layer : Layers()) {
        const std::string path = std::string(argv[1]) + "/" + layer.file + ".png";
        if (!painter::WritePng(path, painter::Paint(layer.shapes, kWidth, kHeight), kWidth, kHeight)) {
            std::fprintf(stderr, "input-viewer-layers: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
