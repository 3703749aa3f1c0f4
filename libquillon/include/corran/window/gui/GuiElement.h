#pragma once
// The smallest thing the GUI shell manages: set up once, updated and drawn every frame.

namespace Corran {

class GuiElement {
  public:
    explicit GuiElement(bool isVisible = false);
    virtual ~GuiElement() = default;

    virtual void Draw() = 0;
    // Runs InitElement the first time only.
    void Init();
    // Per-frame work, visible or not.
    void Update();

    bool IsVisible();
    void Show();
    void Hide();
    void ToggleVisibility();
    virtual void SetVisible(bool visible);

  protected:
    // The port menu draws closed windows' contents inside its own columns.
    friend class Menu;

    virtual void DrawElement() = 0;
    virtual void InitElement() = 0;
    virtual void UpdateElement() = 0;

    bool mIsVisible;
    bool mIsInitialised = false;
};

} // namespace Corran
