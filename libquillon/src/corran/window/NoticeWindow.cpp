/*
 * Shows a small modal notice with a text and an OK button, running its own SDL, OpenGL and ImGui
 * loop until the user closes it or a stop is requested. ShowNoticeWindow sets everything up,
 * alternates between taking events and drawing a frame, then tears down in reverse. It works with
 * or without SDL video already running. The result tells whether the notice could be shown, not
 * how it was closed.
 */
#include "corran/window/NoticeWindow.h"

#include "corran/utils/StopRequest.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_opengl.h>
#include <imgui.h>
#include <imgui/backends/imgui_impl_opengl3.h>
#include <imgui/backends/imgui_impl_sdl.h>

#include <cstring>

namespace Corran {

namespace {

constexpr int kNoticeWidth = 560;
constexpr int kNoticeHeight = 150;
// Frames are drawn as events come, or at this pace while none do.
constexpr int kNoticeIdleWaitMs = 50;

// SDL falls back to drivers that show nothing when no display answers.
bool NoticeHasDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

bool IsNoticeCloseKey(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN) {
        return false;
    }
    const SDL_Keycode key = event.key.keysym.sym;
    return key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_ESCAPE;
}

// Takes the events of the frame; false once the user closed the notice.
bool TakeNoticeEvents(Uint32 windowId) {
    SDL_Event event;
    bool open = true;
    // The wait is bounded so that the caller's loop comes round about every 50 ms to redraw and to
    // check for a stop request, even with no input.
    if (SDL_WaitEventTimeout(&event, kNoticeIdleWaitMs) == 0) {
        return open;
    }
    do {
        ImGui_ImplSDL2_ProcessEvent(&event);
        const bool closed = event.type == SDL_WINDOWEVENT && event.window.windowID == windowId &&
                            event.window.event == SDL_WINDOWEVENT_CLOSE;
        // Once false, open stays false, but the loop goes on until the queue is empty.
        open = open && event.type != SDL_QUIT && !closed && !IsNoticeCloseKey(event);
    } while (SDL_PollEvent(&event));
    return open;
}

// One frame of the notice; false once its button was pressed.
bool DrawNoticeFrame(const char* text) {
    ImGui_ImplOpenGL3_NewFrame();
    // The SDL backend sets io.DisplaySize, which the layout below reads, so both backends start
    // their frame before ImGui::NewFrame.
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    const ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::Begin("##notice", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings);
    // Passed as an argument, not as the format, so a percent sign in the text is printed as it is.
    ImGui::TextWrapped("%s", text);
    ImGui::Spacing();
    // At a width of 560 the button starts at 480 and, being 64 wide, leaves 16 pixels on the
    // right.
    ImGui::SetCursorPosX(io.DisplaySize.x - 80.0f);
    const bool pressed = ImGui::Button("OK", ImVec2(64.0f, 0.0f));
    ImGui::End();
    ImGui::Render();
    glViewport(0, 0, static_cast<GLsizei>(io.DisplaySize.x), static_cast<GLsizei>(io.DisplaySize.y));
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    return !pressed;
}

} // namespace

bool ShowNoticeWindow(const char* title, const char* text) {
    // Remembered so that the end shuts down only what was started here.
    const bool videoWasUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (!videoWasUp && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return false;
    }
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    if (NoticeHasDisplay()) {
        window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kNoticeWidth, kNoticeHeight,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    }
    if (window != nullptr) {
        gl = SDL_GL_CreateContext(window);
    }
    const bool shown = gl != nullptr;
    if (shown) {
        ImGuiContext* previous = ImGui::GetCurrentContext();
        ImGuiContext* context = ImGui::CreateContext();
        // CreateContext leaves an already current context in place, so the new one is selected
        // explicitly.
        ImGui::SetCurrentContext(context);
        // Nothing of the notice is written: no layout, no log.
        ImGui::GetIO().IniFilename = nullptr;
        ImGui::GetIO().LogFilename = nullptr;
        ImGui_ImplSDL2_InitForOpenGL(window, gl);
        ImGui_ImplOpenGL3_Init("#version 120");
        const Uint32 windowId = SDL_GetWindowID(window);
        // Pressing OK makes DrawNoticeFrame return false, so that last frame is not presented.
        while (TakeNoticeEvents(windowId) && !IsStopRequested() && DrawNoticeFrame(text)) {
            SDL_GL_SwapWindow(window);
        }
        // The backends go first: they keep their state in the ImGui context and free OpenGL
        // objects, so both contexts must still exist.
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext(context);
        // Destroying the current context leaves none selected; the caller's is put back.
        ImGui::SetCurrentContext(previous);
        SDL_GL_DeleteContext(gl);
    }
    if (window != nullptr) {
        SDL_DestroyWindow(window);
    }
    if (!videoWasUp) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    return shown;
}

} // namespace Corran
