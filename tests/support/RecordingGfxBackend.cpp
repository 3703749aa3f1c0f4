/*
 * Stands in for a renderer and a window: calls are written to a log as a name and an argument
 * text, and nothing is drawn or shown. Queries answer from fields a test can set or from fixed
 * values, while uploads and draws also keep a copy of their data. Some setters pass on to the base
 * class after logging, so its own handling still runs. Texture uploads depend on earlier calls,
 * since SelectTexture decides which tile and texture they are booked under. Nothing here locks, so
 * logging and reading must not overlap between threads.
 */
#include "support/RecordingGfxBackend.h"

#include "yarro/interpreter.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>

namespace qztest {

// Name and arguments are kept apart so that filters and counts compare the bare name; the two are
// joined only when the texts are asked for.
void GfxCallLog::Add(const std::string& name, const std::string& args) {
    mCalls.emplace_back(name, args);
}

// Builds fresh texts in call order, such as "SetViewport(0, 0, 320, 240)"; a call without
// arguments ends in "()". Later calls do not change a list already returned.
std::vector<std::string> GfxCallLog::Calls() const {
    std::vector<std::string> texts;
    for (const auto& [name, args] : mCalls) {
        texts.push_back(name + "(" + args + ")");
    }
    return texts;
}

// Keeps the order of the calls, not that of names, and compares whole names: "Init" does not pick
// up "Window.Init". An empty list of names gives an empty result.
std::vector<std::string> GfxCallLog::Calls(std::initializer_list<std::string> names) const {
    std::vector<std::string> texts;
    for (const auto& [name, args] : mCalls) {
        if (std::find(names.begin(), names.end(), name) != names.end()) {
            texts.push_back(name + "(" + args + ")");
        }
    }
    return texts;
}

std::vector<int> GfxCallLog::ProbeIds() const {
    std::vector<int> ids;
    for (const std::string& call : Calls({ "StartDrawToFramebuffer" })) {
        int id = 0;
        // Reads the id back out of the logged text, so the name and the place of the first
        // argument must match what StartDrawToFramebuffer logs. "StartDrawToFramebuffer(12, 1)"
        // gives 12; ids below 10 are left out, and an id drawn to twice is listed twice.
        if (std::sscanf(call.c_str(), "StartDrawToFramebuffer(%d", &id) == 1 && id >= 10) {
            ids.push_back(id);
        }
    }
    return ids;
}

// Counts exact name matches whatever their arguments were; a name that was not called gives 0.
size_t GfxCallLog::Count(const std::string& name) const {
    return static_cast<size_t>(
        std::count_if(mCalls.begin(), mCalls.end(), [&name](const auto& call) { return call.first == name; }));
}

void GfxCallLog::Clear() {
    mCalls.clear();
}

const char* RecordingRenderingApi::GetName() {
    mLog.Add("GetName", "");
    // The pointer belongs to the name field and goes stale when that field is changed.
    return name.c_str();
}

int RecordingRenderingApi::GetMaxTextureSize() {
    mLog.Add("GetMaxTextureSize", "");
    return maxTextureSize;
}

Yarro::GfxClipParameters RecordingRenderingApi::GetClipParameters() {
    mLog.Add("GetClipParameters", "");
    return clip;
}

void RecordingRenderingApi::UnloadShader(Yarro::ShaderProgram* program) {
    mLog.Add("UnloadShader", fmt::format("{}", static_cast<void*>(program)));
}

void RecordingRenderingApi::LoadShader(Yarro::ShaderProgram* program) {
    mLog.Add("LoadShader", fmt::format("{}", static_cast<void*>(program)));
}

void RecordingRenderingApi::ClearShaderCache() {
    mLog.Add("ClearShaderCache", "");
    // Drops the stored programs, so pointers handed out for them earlier must not be used again.
    mPrograms.clear();
}

Yarro::ShaderProgram* RecordingRenderingApi::CreateAndLoadNewShader(uint64_t shaderId0, uint64_t shaderId1) {
    mLog.Add("CreateAndLoadNewShader", fmt::format("0x{:X}, 0x{:X}", shaderId0, shaderId1));
    auto program = std::make_unique<RecordedProgram>();
    program->ShaderId0 = shaderId0;
    program->ShaderId1 = shaderId1;
    auto& slot = mPrograms[{ shaderId0, static_cast<uint32_t>(shaderId1) }];
    slot = std::move(program);
    // The program stays owned by mPrograms; the caller gets a plain pointer that lasts until the
    // slot is filled again or the shader cache is cleared.
    return slot.get();
}

Yarro::ShaderProgram* RecordingRenderingApi::LookupShader(uint64_t shaderId0, uint64_t shaderId1) {
    mLog.Add("LookupShader", fmt::format("0x{:X}, 0x{:X}", shaderId0, shaderId1));
    const auto it = mPrograms.find({ shaderId0, shaderId1 });
    return it != mPrograms.end() ? it->second.get() : nullptr;
}

void RecordingRenderingApi::ShaderGetInfo(Yarro::ShaderProgram* program, uint8_t* numInputs, bool usedTextures[2]) {
    // The program only shows up in the log: the answer comes from shaderInputs and shaderTextures,
    // the same for whichever program is asked about. A test sets those fields before the code
    // under test asks.
    mLog.Add("ShaderGetInfo", fmt::format("{}", static_cast<void*>(program)));
    *numInputs = shaderInputs;
    usedTextures[0] = shaderTextures[0];
    usedTextures[1] = shaderTextures[1];
}

uint32_t RecordingRenderingApi::NewTexture() {
    // The id is taken before logging so that the log shows the very id the caller receives.
    const uint32_t id = mNextTexture++;
    mLog.Add("NewTexture", fmt::format("{}", id));
    return id;
}

void RecordingRenderingApi::SelectTexture(int tile, uint32_t textureId) {
    mLog.Add("SelectTexture", fmt::format("{}, {}", tile, textureId));
    // The tile becomes current even outside 0 to 5, but only those six have a place in
    // mBoundTextures. An upload on another tile is booked under texture 0.
    mCurrentTile = tile;
    if (tile >= 0 && tile < 6) {
        mBoundTextures[tile] = textureId;
    }
}

// Keeps a copy of the pixels together with the current tile and the texture bound to it, so a test
// can tell later which texture got which image.
void RecordingRenderingApi::UploadTexture(const uint8_t* rgba32Buf, int width, int height) {
    mLog.Add("UploadTexture", fmt::format("{}, {}", width, height));
    // An empty upload stays in the call log but adds no entry to uploads, so the two counts can
    // differ.
    if (width == 0 || height == 0) {
        return;
    }
    // Four bytes a texel, widened to size_t before multiplying so that large sizes do not overflow
    // int: 32 by 16 gives 2048 bytes, which the caller's buffer must hold.
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    const uint32_t texture = mCurrentTile >= 0 && mCurrentTile < 6 ? mBoundTextures[mCurrentTile] : 0;
    // Level -1 with one level marks a plain upload, which keeps it apart from level 0 of a mip
    // chain.
    uploads.push_back(
        { mCurrentTile, texture, width, height, -1, 1, std::vector<uint8_t>(rgba32Buf, rgba32Buf + bytes) });
}

// Works as UploadTexture does, but stores the level and the number of levels it was given. Each
// level is an entry of its own, and width and height are the size of that level, not of the base
// image.
void RecordingRenderingApi::UploadTextureMipLevel(const uint8_t* rgba32Buf, int width, int height, int level,
                                                  int numLevels) {
    mLog.Add("UploadTextureMipLevel", fmt::format("{}, {}, {}, {}", width, height, level, numLevels));
    if (width == 0 || height == 0) {
        return;
    }
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    const uint32_t texture = mCurrentTile >= 0 && mCurrentTile < 6 ? mBoundTextures[mCurrentTile] : 0;
    uploads.push_back(
        { mCurrentTile, texture, width, height, level, numLevels, std::vector<uint8_t>(rgba32Buf, rgba32Buf + bytes) });
}

bool RecordingRenderingApi::SupportsMipmaps() {
    mLog.Add("SupportsMipmaps", "");
    // Says yes, so callers that ask first may go on to send mip levels, which are then recorded.
    return true;
}

void RecordingRenderingApi::SetSamplerParameters(int tile, bool linearFilter, uint32_t cms, uint32_t cmt) {
    mLog.Add("SetSamplerParameters", fmt::format("{}, {}, {}, {}", tile, linearFilter, cms, cmt));
}

void RecordingRenderingApi::SetDepthTestAndMask(bool depthTest, bool depthMask) {
    mLog.Add("SetDepthTestAndMask", fmt::format("{}, {}", depthTest, depthMask));
    // The base class still gets the values after they are logged; without this call, whatever it
    // does with them would be lost.
    GfxRenderingAPI::SetDepthTestAndMask(depthTest, depthMask);
}

void RecordingRenderingApi::SetZmodeDecal(bool decal) {
    mLog.Add("SetZmodeDecal", fmt::format("{}", decal));
    GfxRenderingAPI::SetZmodeDecal(decal);
}

void RecordingRenderingApi::SetViewport(int x, int y, int width, int height) {
    mLog.Add("SetViewport", fmt::format("{}, {}, {}, {}", x, y, width, height));
}

void RecordingRenderingApi::SetScissor(int x, int y, int width, int height) {
    mLog.Add("SetScissor", fmt::format("{}, {}, {}, {}", x, y, width, height));
}

void RecordingRenderingApi::SetUseAlpha(bool useAlpha) {
    mLog.Add("SetUseAlpha", fmt::format("{}", useAlpha));
}

void RecordingRenderingApi::DrawTriangles(float buffer[], size_t bufferLength, size_t numTris) {
    mLog.Add("DrawTriangles", fmt::format("{}, {}", bufferLength, numTris));
    // The floats are copied because the caller may reuse its buffer after the call. bufferLength
    // counts floats, not bytes, and numTris is stored as given, without a check against it.
    draws.push_back({ std::vector<float>(buffer, buffer + bufferLength), numTris });
}

void RecordingRenderingApi::Init() {
    mLog.Add("Init", "");
}

void RecordingRenderingApi::OnResize() {
    mLog.Add("OnResize", "");
}

void RecordingRenderingApi::StartFrame() {
    mLog.Add("StartFrame", "");
}

void RecordingRenderingApi::EndFrame() {
    mLog.Add("EndFrame", "");
}

void RecordingRenderingApi::FinishRender() {
    mLog.Add("FinishRender", "");
}

int RecordingRenderingApi::CreateFramebuffer() {
    // As with textures, the id is fixed first so that the logged id and the returned one agree.
    const int id = mNextFramebuffer++;
    mLog.Add("CreateFramebuffer", fmt::format("{}", id));
    return id;
}

void RecordingRenderingApi::UpdateFramebufferParameters(int fbId, uint32_t width, uint32_t height, uint32_t msaaLevel,
                                                        bool flipY, bool renderTarget, bool withDepthBuffer,
                                                        bool depthReadable) {
    mLog.Add("UpdateFramebufferParameters",
             fmt::format("{}, {}, {}, {}, {}, {}, {}, {}", fbId, width, height, msaaLevel, flipY, renderTarget,
                         withDepthBuffer, depthReadable));
}

// ProbeIds parses this entry, so fbId has to stay the first argument in the text.
void RecordingRenderingApi::StartDrawToFramebuffer(int fbId, float noiseScale) {
    mLog.Add("StartDrawToFramebuffer", fmt::format("{}, {}", fbId, noiseScale));
}

void RecordingRenderingApi::CopyFramebuffer(int fbDstId, int fbSrcId, int srcX0, int srcY0, int srcX1, int srcY1,
                                            int dstX0, int dstY0, int dstX1, int dstY1) {
    mLog.Add("CopyFramebuffer", fmt::format("{}, {}, {}, {}, {}, {}, {}, {}, {}, {}", fbDstId, fbSrcId, srcX0, srcY0,
                                            srcX1, srcY1, dstX0, dstY0, dstX1, dstY1));
}

void RecordingRenderingApi::ClearFramebuffer(bool color, bool depth) {
    mLog.Add("ClearFramebuffer", fmt::format("{}, {}", color, depth));
}

void RecordingRenderingApi::ClearDepthRegion(int x, int y, int width, int height) {
    mLog.Add("ClearDepthRegion", fmt::format("{}, {}, {}, {}", x, y, width, height));
}

void RecordingRenderingApi::ReadFramebufferToCPU(int fbId, uint32_t width, uint32_t height, uint16_t* rgba16Buf) {
    mLog.Add("ReadFramebufferToCPU", fmt::format("{}, {}, {}", fbId, width, height));
    const size_t count = static_cast<size_t>(width) * height;
    for (size_t i = 0; i < count; i++) {
        // Pixels the test did not supply read as 0: a 4 by 2 read with five entries in
        // framebufferPixels returns those five and then three zeros. The caller's buffer must have
        // room for width times height values.
        rgba16Buf[i] = i < framebufferPixels.size() ? framebufferPixels[i] : 0;
    }
}

void RecordingRenderingApi::ResolveMSAAColorBuffer(int fbIdTarget, int fbIdSource) {
    mLog.Add("ResolveMSAAColorBuffer", fmt::format("{}, {}", fbIdTarget, fbIdSource));
}

std::map<Yarro::GfxPixelPosition, uint16_t>
RecordingRenderingApi::GetPixelDepth(int fbId, const std::set<Yarro::GfxPixelPosition>& coordinates) {
    std::string positions;
    std::map<Yarro::GfxPixelPosition, uint16_t> result;
    for (const auto& position : coordinates) {
        // Each position brings its own leading comma, so framebuffer 3 with (1, 2) and (5, 6) logs
        // "3, (1, 2), (5, 6)" and an empty set logs just "3". The set is sorted, so the text does
        // not depend on the order of insertion.
        positions += fmt::format(", ({}, {})", position.first, position.second);
        const auto it = depths.find(position);
        result[position] = it != depths.end() ? it->second : depthElsewhere;
    }
    mLog.Add("GetPixelDepth", fmt::format("{}{}", fbId, positions));
    return result;
}

void* RecordingRenderingApi::GetFramebufferTextureId(int fbId) {
    mLog.Add("GetFramebufferTextureId", fmt::format("{}", fbId));
    return reinterpret_cast<void*>(FramebufferTexture(fbId));
}

void RecordingRenderingApi::SelectTextureFb(int fbId) {
    mLog.Add("SelectTextureFb", fmt::format("{}", fbId));
    // Later uploads are booked under tile 0 and the texture last selected there, since
    // mBoundTextures is left as it was.
    mCurrentTile = 0;
}

void RecordingRenderingApi::DeleteTexture(uint32_t texId) {
    // Only logged: a tile that had this texture selected keeps its id, and earlier uploads stay in
    // the list.
    mLog.Add("DeleteTexture", fmt::format("{}", texId));
}

void RecordingRenderingApi::SetTextureFilter(Yarro::FilteringMode mode) {
    mLog.Add("SetTextureFilter", fmt::format("{}", static_cast<int>(mode)));
    // The cache is cleared before the new mode is stored, so GetTextureFilter still answers with
    // the old mode while the clearing runs.
    Yarro::gfx_texture_cache_clear();
    mFilter = mode;
}

Yarro::FilteringMode RecordingRenderingApi::GetTextureFilter() {
    mLog.Add("GetTextureFilter", "");
    return mFilter;
}

void RecordingRenderingApi::SetSrgbMode() {
    mLog.Add("SetSrgbMode", "");
    GfxRenderingAPI::SetSrgbMode();
}

void* RecordingRenderingApi::GetTextureIdFromHandle(int id) {
    mLog.Add("GetTextureIdFromHandle", fmt::format("{}", id));
    // The id itself becomes the pointer value, so 7 comes back as address 7. It serves for
    // comparison only and must not be dereferenced.
    return reinterpret_cast<void*>(static_cast<uintptr_t>(id));
}

void RecordingRenderingApi::SetPrimitiveDepthParameter(float depth) {
    mLog.Add("SetPrimitiveDepthParameter", fmt::format("{}", depth));
    GfxRenderingAPI::SetPrimitiveDepthParameter(depth);
}

void RecordingRenderingApi::SetParameterBlock(const float params[4], float lodMax) {
    // All four params are read, so the caller must pass at least four floats.
    mLog.Add("SetParameterBlock",
             fmt::format("{}, {}, {}, {}, {}", params[0], params[1], params[2], params[3], lodMax));
    GfxRenderingAPI::SetParameterBlock(params, lodMax);
}

void RecordingWindowBackend::Init(const char* title, const char* apiName, bool startFullscreen, uint32_t w, uint32_t h,
                                  int32_t x, int32_t y) {
    // The "Window." prefix keeps these entries apart from renderer calls of the same name, such as
    // Init and StartFrame, in a log that takes both. The size and position are only logged here;
    // GetDimensions goes on answering from the fields that SetDimensions writes.
    mLog.Add("Window.Init", fmt::format("{}, {}, {}, {}, {}, {}, {}", title, apiName, startFullscreen, w, h, x, y));
    mFullscreen = startFullscreen;
}

void RecordingWindowBackend::Close() {
    mLog.Add("Window.Close", "");
    GfxWindowBackend::Close();
}

void RecordingWindowBackend::SetKeyboardCallbacks(Yarro::KeyCallback onKeyDown, Yarro::KeyCallback onKeyUp,
                                                  Yarro::AllKeysUpCallback) {
    mLog.Add("Window.SetKeyboardCallbacks", "");
    mOnKeyDown = std::move(onKeyDown);
    mOnKeyUp = std::move(onKeyUp);
}

void RecordingWindowBackend::SetMouseCallbacks(Yarro::MouseButtonCallback onMouseButtonDown,
                                               Yarro::MouseButtonCallback onMouseButtonUp) {
    mLog.Add("Window.SetMouseCallbacks", "");
    GfxWindowBackend::SetMouseCallbacks(std::move(onMouseButtonDown), std::move(onMouseButtonUp));
}

void RecordingWindowBackend::SetFullscreenChangedCallback(Yarro::FullscreenChangedCallback onFullscreenChanged) {
    mLog.Add("Window.SetFullscreenChangedCallback", "");
    mOnFullscreenChanged = std::move(onFullscreenChanged);
}

void RecordingWindowBackend::SetFullscreen(bool fullscreen) {
    mLog.Add("Window.SetFullscreen", fmt::format("{}", fullscreen));
    // Changes the state that IsFullscreen reports but does not call mOnFullscreenChanged, so code
    // that waits for the callback is not told by this call.
    mFullscreen = fullscreen;
}

void RecordingWindowBackend::GetActiveWindowRefreshRate(uint32_t& rate) {
    mLog.Add("Window.GetActiveWindowRefreshRate", "");
    rate = refreshRate;
}

void RecordingWindowBackend::SetCursorVisibility(bool visible) {
    mLog.Add("Window.SetCursorVisibility", fmt::format("{}", visible));
}

void RecordingWindowBackend::SetMousePos(int32_t x, int32_t y) {
    mLog.Add("Window.SetMousePos", fmt::format("{}, {}", x, y));
}

void RecordingWindowBackend::GetMousePos(int32_t& x, int32_t& y) {
    mLog.Add("Window.GetMousePos", "");
    // The pointer stays at the origin whatever SetMousePos was given; that call is only logged.
    x = 0;
    y = 0;
}

void RecordingWindowBackend::GetMouseDelta(int32_t& x, int32_t& y) {
    mLog.Add("Window.GetMouseDelta", "");
    x = 0;
    y = 0;
}

void RecordingWindowBackend::GetMouseWheel(float& x, float& y) {
    mLog.Add("Window.GetMouseWheel", "");
    x = 0.0f;
    y = 0.0f;
}

bool RecordingWindowBackend::GetMouseState(uint32_t button) {
    mLog.Add("Window.GetMouseState", fmt::format("{}", button));
    // No button is ever held.
    return false;
}

void RecordingWindowBackend::SetMouseCapture(bool capture) {
    mLog.Add("Window.SetMouseCapture", fmt::format("{}", capture));
}

bool RecordingWindowBackend::IsMouseCaptured() {
    mLog.Add("Window.IsMouseCaptured", "");
    // Stays false even after SetMouseCapture(true), which leaves nothing but its log entry.
    return false;
}

void RecordingWindowBackend::GetDimensions(uint32_t& w, uint32_t& h, int32_t& x, int32_t& y) {
    mLog.Add("Window.GetDimensions", "");
    // These fields hold what the test or the last SetDimensions put there.
    w = width;
    h = height;
    x = posX;
    y = posY;
}

void RecordingWindowBackend::SetDimensions(uint32_t w, uint32_t h, int32_t x, int32_t y) {
    mLog.Add("Window.SetDimensions", fmt::format("{}, {}, {}, {}", w, h, x, y));
    width = w;
    height = h;
    posX = x;
    posY = y;
}

Corran::WindowRect RecordingWindowBackend::GetPrimaryMonitorRect() {
    mLog.Add("Window.GetPrimaryMonitorRect", "");
    // A fixed monitor, so code that places or sizes a window gets the same answer on whatever
    // machine the test runs.
    return { 0, 0, 1920, 1080 };
}

void RecordingWindowBackend::HandleEvents() {
    mLog.Add("Window.HandleEvents", "");
}

bool RecordingWindowBackend::StartFrame() {
    mLog.Add("Window.StartFrame", "");
    // Reports each frame as ready to be drawn, so callers do not skip one on the window's account.
    return true;
}

void RecordingWindowBackend::SwapBuffersBegin() {
    mLog.Add("Window.SwapBuffersBegin", "");
}

void RecordingWindowBackend::SwapBuffersEnd() {
    mLog.Add("Window.SwapBuffersEnd", "");
}

double RecordingWindowBackend::GetTime() {
    mLog.Add("Window.GetTime", "");
    // Time stands still until the time field is changed, so code that waits for it to pass needs
    // the test to move it on.
    return time;
}

int32_t RecordingWindowBackend::GetTargetFps() {
    mLog.Add("Window.GetTargetFps", "");
    return GfxWindowBackend::GetTargetFps();
}

void RecordingWindowBackend::SetTargetFps(int32_t fps) {
    mLog.Add("Window.SetTargetFps", fmt::format("{}", fps));
    // Stored without a range check: a negative rate wraps, so -1 becomes 4294967295.
    mTargetFps = static_cast<uint32_t>(fps);
}

void RecordingWindowBackend::SetMaxFrameLatency(int32_t latency) {
    mLog.Add("Window.SetMaxFrameLatency", fmt::format("{}", latency));
}

const char* RecordingWindowBackend::GetKeyName(int32_t scancode) {
    mLog.Add("Window.GetKeyName", fmt::format("{}", scancode));
    return "";
}

bool RecordingWindowBackend::CanDisableVsync() {
    mLog.Add("Window.CanDisableVsync", "");
    return true;
}

bool RecordingWindowBackend::IsRunning() {
    mLog.Add("Window.IsRunning", "");
    return GfxWindowBackend::IsRunning();
}

void RecordingWindowBackend::Destroy() {
    // Only logged; the stored callbacks and fields stay as they were.
    mLog.Add("Window.Destroy", "");
}

bool RecordingWindowBackend::IsFullscreen() {
    mLog.Add("Window.IsFullscreen", "");
    return mFullscreen;
}

} // namespace qztest
