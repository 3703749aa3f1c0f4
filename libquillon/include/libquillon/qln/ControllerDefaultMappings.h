#pragma once
// The console's default mappings: the framework's stick defaults plus a keyboard key,
// and an SDL button or axis half, for each of the fourteen console buttons.
#include "corran/controller/controldevice/controller/mapping/ControllerDefaultMappings.h"

namespace QLN {

class ControllerDefaultMappings : public Corran::ControllerDefaultMappings {
  public:
    // The base applies all six tables; then the three button tables go through this
    // class's setters, so an empty one takes the console's own.
    ControllerDefaultMappings(Corran::KeyboardKeyToButtonDefaults keyboardKeyToButton,
                              Corran::KeyboardKeyToAxisDirectionDefaults keyboardKeyToAxisDirection,
                              Corran::SDLButtonToButtonDefaults sdlButtonToButton,
                              Corran::SDLButtonToAxisDirectionDefaults sdlButtonToAxisDirection,
                              Corran::SDLAxisDirectionToButtonDefaults sdlAxisDirectionToButton,
                              Corran::SDLAxisDirectionToAxisDirectionDefaults sdlAxisDirectionToAxisDirection);
    // Every built-in default.
    ControllerDefaultMappings();

    // A non-empty table is used as given; an empty one is replaced by the console's.
    void SetDefaultKeyboardKeyToButtonMappings(Corran::KeyboardKeyToButtonDefaults defaults) override;
    void SetDefaultSDLButtonToButtonMappings(Corran::SDLButtonToButtonDefaults defaults) override;
    void SetDefaultSDLAxisDirectionToButtonMappings(Corran::SDLAxisDirectionToButtonDefaults defaults) override;
};

} // namespace QLN
