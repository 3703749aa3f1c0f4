/*
 * Lets renderer code run without a graphics context by giving each call an empty body or a fixed
 * answer. Nothing is remembered between calls: no shader is found or created, textures and
 * framebuffers get id 0, and draws leave no trace.
 */
#pragma once
// A rendering back-end with no device: every device operation does nothing and answers
// neutrally, so only the shared base behaviour is real. Tests derive from it to record
// the few operations they look at.
#include "yarro/backends/gfx_rendering_api.h"

namespace qztest {

class NullRenderingApi : public Yarro::GfxRenderingAPI {
  public:
    const char* GetName() override { return "null"; }
    int GetMaxTextureSize() override { return 8192; }
    Yarro::GfxClipParameters GetClipParameters() override { return { false, false }; }
    void UnloadShader(Yarro::ShaderProgram*) override {}
    void LoadShader(Yarro::ShaderProgram*) override {}
    void ClearShaderCache() override {}
    // Null here as in LookupShader, so a shader just created is not found afterwards either. A
    // test of code that needs a program must override these.
    Yarro::ShaderProgram* CreateAndLoadNewShader(uint64_t, uint64_t) override { return nullptr; }
    Yarro::ShaderProgram* LookupShader(uint64_t, uint64_t) override { return nullptr; }
    // Neither output is written, so the caller's variables keep whatever they held before the
    // call.
    void ShaderGetInfo(Yarro::ShaderProgram*, uint8_t*, bool[2]) override {}
    // Each texture gets the same id, so a test that must tell textures apart has to hand out its
    // own.
    uint32_t NewTexture() override { return 0; }
    void SelectTexture(int, uint32_t) override {}
    void UploadTexture(const uint8_t*, int, int) override {}
    void UploadTextureMipLevel(const uint8_t*, int, int, int, int) override {}
    void SetSamplerParameters(int, bool, uint32_t, uint32_t) override {}
    void SetViewport(int, int, int, int) override {}
    void SetScissor(int, int, int, int) override {}
    void SetUseAlpha(bool) override {}
    void DrawTriangles(float[], size_t, size_t) override {}
    void Init() override {}
    void StartFrame() override {}
    void EndFrame() override {}
    int CreateFramebuffer() override { return 0; }
    void UpdateFramebufferParameters(int, uint32_t, uint32_t, uint32_t, bool, bool, bool, bool) override {}
    void StartDrawToFramebuffer(int, float) override {}
    void CopyFramebuffer(int, int, int, int, int, int, int, int, int, int) override {}
    void ClearFramebuffer(bool, bool) override {}
    void ClearDepthRegion(int, int, int, int) override {}
    // The pixel buffer is left as the caller passed it; it is not cleared.
    void ReadFramebufferToCPU(int, uint32_t, uint32_t, uint16_t*) override {}
    void ResolveMSAAColorBuffer(int, int) override {}
    // The map is empty even when positions are asked for, so a lookup in it finds no entry.
    std::map<Yarro::GfxPixelPosition, uint16_t> GetPixelDepth(int, const std::set<Yarro::GfxPixelPosition>&) override {
        return {};
    }
    void* GetFramebufferTextureId(int) override { return nullptr; }
    void SelectTextureFb(int) override {}
    void DeleteTexture(uint32_t) override {}
    void SetTextureFilter(Yarro::FilteringMode) override {}
    // The answer stays the same whatever SetTextureFilter was given.
    Yarro::FilteringMode GetTextureFilter() override { return Yarro::FILTER_THREE_POINT; }
    void* GetTextureIdFromHandle(int) override { return nullptr; }
};

} // namespace qztest
