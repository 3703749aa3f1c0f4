/*
 * Runs an element's setup once and keeps its visibility flag. Init sets its mark only after
 * InitElement returns, so a setup that throws can be tried again; every later visibility change
 * goes through SetVisible.
 */
#include "corran/window/gui/GuiElement.h"

namespace Corran {

GuiElement::GuiElement(bool isVisible) : mIsVisible(isVisible) {}

void GuiElement::Init() {
    if (mIsInitialised) {
        return;
    }
    InitElement();
    mIsInitialised = true;
}

void GuiElement::Update() {
    UpdateElement();
}

bool GuiElement::IsVisible() {
    return mIsVisible;
}

void GuiElement::Show() {
    SetVisible(true);
}

void GuiElement::Hide() {
    SetVisible(false);
}

void GuiElement::ToggleVisibility() {
    SetVisible(!mIsVisible);
}

void GuiElement::SetVisible(bool visible) {
    mIsVisible = visible;
}

} // namespace Corran
