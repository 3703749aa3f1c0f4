#pragma once
// What a button or stick learning a new input asks of the GUI before it takes a mouse
// button or the wheel: the mapping editor shows its "press an input" prompt as a popup,
// and only a click or scroll over that popup, away from its widgets, counts.
namespace Corran {

// True when no GUI item is hovered (this frame or the last) and the mouse is over the
// topmost open popup; false without a GUI library context.
bool IsMouseOverRawPressPopup();

} // namespace Corran
