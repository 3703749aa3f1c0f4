/*
 * Opens the controller mapping editor in a headless GUI and lets a test find, click and read what
 * it draws. Constructing the fixture puts a deck in the shell's context; OpenEditor then binds the
 * shell, adds the editor and hooks ReadDrawnText to the end of rendering, so mFrameText follows
 * the latest frame. Clicks go through Id, which hashes labels into an item id, and Locate, which
 * runs frames to learn the item's box. OpenEditor has to come before lookups, clicks and text
 * checks.
 */
#include "InputEditorFixture.h"

#include "corran/Context.h"
#include "corran/controller/controldeck/ControlDeck.h"
#include "corran/controller/controldevice/controller/Controller.h"
#include "corran/controller/physicaldevice/ConnectedPhysicalDeviceManager.h"
#include "libquillon/qln/ControlDeck.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <map>
#include <utility>

namespace qztest {

InputEditorTest::InputEditorTest() : InputEditorTest(std::make_shared<QLN::ControlDeck>()) {
    uint8_t presence = 0;
    Deck()->Init(&presence);
}

InputEditorTest::InputEditorTest(std::shared_ptr<Corran::ControlDeck> deck) {
    // The deck's installation starts SDL's game controller subsystem.
    mShell.Context().Get()->InitControlDeck(std::move(deck));
}

InputEditorTest::~InputEditorTest() {
    if (ImGui::GetCurrentContext() != nullptr) {
        // The hooks carry this fixture as their user data, so one left behind would write into a
        // destroyed object at the next render.
        for (const ImGuiID hook : mHooks) {
            ImGui::RemoveContextHook(ImGui::GetCurrentContext(), hook);
        }
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void InputEditorTest::OpenEditor() {
    mEditor = std::make_shared<QuorvaneInputEditorWindow>("gOpenWindows.ControllerConfiguration", kWindow);
    if (!mHooks.empty()) {
        mShell.Gui().AddGuiWindow(mEditor);
        mEditor->Show();
        mShell.Steps(2);
        return;
    }
    mShell.Bind();
    mShell.Gui().AddGuiWindow(mEditor);
    mEditor->Show();
    ImGuiContextHook read;
    read.Type = ImGuiContextHookType_RenderPost;
    read.Callback = ReadDrawnText;
    read.UserData = this;
    // The GUI keeps its own copy of the hook, so the local may go. The id serves for removal and
    // tells a later OpenEditor that the shell is already bound.
    mHooks.push_back(ImGui::AddContextHook(ImGui::GetCurrentContext(), &read));
    // The frame rate is the mean of the last 120 frames.
    mShell.Steps(130);
    // Tall enough for every section opened at once.
    ImGui::SetWindowSize(kWindow, ImVec2(900.0f, 2300.0f));
    mShell.Step();
}

// Turns vertices back into text by looking up the atlas coordinates of each quad among the current
// font's glyphs. Exact float comparison works because the renderer copies a glyph's coordinates
// unchanged; a quad trimmed by clipping has others and is left out.
void InputEditorTest::ReadDrawnText(ImGuiContext*, ImGuiContextHook* hook) {
    auto* test = static_cast<InputEditorTest*>(hook->UserData);
    test->mFrameText.clear();
    const ImFont* font = ImGui::GetFont();
    std::map<std::pair<float, float>, const ImFontGlyph*> glyphs;
    for (const ImFontGlyph& glyph : font->Glyphs) {
        glyphs[{ glyph.U0, glyph.V0 }] = &glyph;
    }
    const ImDrawData* data = ImGui::GetDrawData();
    for (int list = 0; data != nullptr && list < data->CmdListsCount; list++) {
        const ImVector<ImDrawVert>& vertices = data->CmdLists[list]->VtxBuffer;
        // A glyph is a quad whose first corner has the glyph's top-left texture
        // coordinates and whose third its bottom-right ones.
        for (int i = 0; i + 2 < vertices.Size; i++) {
            const auto found = glyphs.find({ vertices[i].uv.x, vertices[i].uv.y });
            if (found != glyphs.end() && found->second->Visible && vertices[i + 2].uv.x == found->second->U1 &&
                vertices[i + 2].uv.y == found->second->V1) {
                char utf8[5] = {};
                ImTextCharToUtf8(utf8, found->second->Codepoint);
                test->mFrameText += utf8;
                // With the loop's own increment this passes the quad's four vertices, from 8 to 12
                // for instance. Other shapes have no fixed size, so they are passed one vertex at
                // a time.
                i += 3;
            }
        }
    }
}

std::string InputEditorTest::Drawn(const std::string& text) {
    std::string glyphs;
    for (const char c : text) {
        if (c != ' ' && c != '\n') {
            glyphs += c;
        }
    }
    return glyphs;
}

bool InputEditorTest::Shows(const std::string& text) const {
    // The texts of items follow one another in mFrameText without a separator, so a match may run
    // across two items, and an empty text matches whatever was drawn.
    return mFrameText.find(Drawn(text)) != std::string::npos;
}

void InputEditorTest::RefreshGamepads() {
    Deck()->GetConnectedPhysicalDeviceManager()->RefreshConnectedSDLGamepads();
}

std::shared_ptr<Corran::ControlDeck> InputEditorTest::Deck() {
    return mShell.Context().Get()->GetControlDeck();
}

std::shared_ptr<Corran::Controller> InputEditorTest::ControllerOf(uint8_t port) {
    return Deck()->GetControllerByPort(port);
}

ImGuiID InputEditorTest::Id(const std::vector<IdPart>& path) {
    ImGuiID id = 0;
    for (const IdPart& part : path) {
        if (const auto* label = std::get_if<std::string>(&part)) {
            // Each hash seeds the next. A "###" starts the hash again from the seed, so "Reset to
            // Default###resetStickDeadzone0" and "###resetStickDeadzone0" give the same id.
            id = ImHashStr(label->c_str(), 0, id);
        } else {
            const int number = std::get<int>(part);
            id = ImHashData(&number, sizeof(number), id);
        }
    }
    return id;
}

std::string InputEditorTest::PopupName(const std::vector<IdPart>& path) {
    char name[20];
    std::snprintf(name, sizeof(name), "##Popup_%08x", Id(path));
    return name;
}

ImRect InputEditorTest::Locate(const std::string& windowName, ImGuiID id) {
    // A popup opened by the last click settles (shows, takes its default focus) first.
    mShell.Step();
    ImGuiWindow* window = ImGui::FindWindowByName(windowName.c_str());
    if (window == nullptr || !window->Active) {
        return {};
    }
    // The navigation keeps the box of its current item as the window draws it.
    ImGui::SetFocusID(id, window);
    // Cleared so that a box left from an earlier frame can't pass for this item's; the next frame
    // fills it if the item is drawn.
    window->NavRectRel[ImGuiNavLayer_Main] = ImRect();
    mShell.Step();
    ImGuiContext& g = *ImGui::GetCurrentContext();
    if (!g.NavIdIsAlive || g.NavId != id) {
        return {};
    }
    return ImGui::WindowRectRelToAbs(window, window->NavRectRel[ImGuiNavLayer_Main]);
}

ImRect InputEditorTest::InTab(const std::vector<IdPart>& path) {
    std::vector<IdPart> full = { std::string(kWindow), std::string("##ControllerConfigPortTabs"),
                                 std::string("###port0") };
    full.insert(full.end(), path.begin(), path.end());
    return Locate(kWindow, Id(full));
}

void InputEditorTest::UseTheLargestMenuScale() {
    // This multiplies the sizes already in the style, so a second call would make them four times
    // as large; the font scale is set outright, 40 / 13 or about 3.08 for a 13-pixel font.
    ImGui::GetStyle().ScaleAllSizes(2.0f);
    ImGui::GetIO().FontGlobalScale = kLargestFontSize / ImGui::GetFont()->FontSize;
}

bool InputEditorTest::ClickItem(const std::string& windowName, const std::vector<IdPart>& path) {
    const ImRect box = Locate(windowName, Id(path));
    if (box.GetArea() <= 0.0f) {
        return false;
    }
    // The pointer rests on the item for a frame first, as a hand brings it there.
    ImGui::GetIO().MousePos = box.GetCenter();
    mShell.Step();
    mShell.Click(box.GetCenter());
    return true;
}

bool InputEditorTest::ClickInTab(uint8_t port, const std::vector<IdPart>& path) {
    std::vector<IdPart> full = { std::string(kWindow), std::string("##ControllerConfigPortTabs"),
                                 "###port" + std::to_string(port) };
    full.insert(full.end(), path.begin(), path.end());
    return ClickItem(kWindow, full);
}

} // namespace qztest
