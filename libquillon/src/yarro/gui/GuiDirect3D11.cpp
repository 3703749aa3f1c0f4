/*
 * Draws Dear ImGui's output with Direct3D 11. Init stores a Renderer in the ImGui IO's user data,
 * where the other entry points find it, so the same ImGui context must be current for all of them.
 * NewFrame makes shaders, states and font texture on first use; RenderDrawData then grows the
 * buffers, uploads the lists and the projection, binds the pipeline and issues the draws. Shutdown
 * undoes Init, after which the frame calls do nothing.
 */
#include "yarro/gui/GuiDirect3D11.h"

#include "yarro/backends/d3d11_host/platform.h"

#include "yarro/backends/com_ref.h"
#include "yarro/backends/gfx_direct3d11.h"

#include <spdlog/spdlog.h>

#include <cstring>
#include <memory>

namespace Yarro {

namespace {

// Headroom added when the vertex or index buffer grows.
constexpr UINT kVertexHeadroom = 5000;
constexpr UINT kIndexHeadroom = 10000;

// The semantics must match the input layout in CreateShaders, and register b0 the slot SetPipeline
// binds. HLSL stores matrices by column, so with the matrix on the left of mul the translation is
// in the last four floats of WriteProjection's array.
constexpr const char* kVertexShader = R"(
cbuffer Projection : register(b0) { float4x4 projection; };
struct VertexIn { float2 position : POSITION; float4 colour : COLOR0; float2 uv : TEXCOORD0; };
struct PixelIn { float4 position : SV_POSITION; float4 colour : COLOR0; float2 uv : TEXCOORD0; };
PixelIn main(VertexIn input) {
    PixelIn output;
    output.position = mul(projection, float4(input.position.xy, 0.0f, 1.0f));
    output.colour = input.colour;
    output.uv = input.uv;
    return output;
}
)";

// The one sampler and the one texture land in slot 0, where SetPipeline and DrawLists bind them.
// Font and image draws share this shader, as both multiply a texel by the vertex colour.
constexpr const char* kPixelShader = R"(
struct PixelIn { float4 position : SV_POSITION; float4 colour : COLOR0; float2 uv : TEXCOORD0; };
sampler guiSampler;
Texture2D guiTexture;
float4 main(PixelIn input) : SV_Target {
    return input.colour * guiTexture.Sample(guiSampler, input.uv);
}
)";

// All state of the GUI's renderer. Device and context are plain pointers whose references are
// counted by hand in Init and Shutdown; the ComRef members release themselves when the Renderer is
// deleted.
struct Renderer {
    ID3D11Device* device = nullptr;
    ID3D11DeviceContext* context = nullptr;
    pD3DCompile compile = nullptr;
    // The compile pointer leads into this module, so it must stay loaded as long as compile may be
    // called.
    HMODULE compilerModule = nullptr;
    ComRef<ID3D11VertexShader> vertexShader;
    ComRef<ID3D11PixelShader> pixelShader;
    ComRef<ID3D11InputLayout> inputLayout;
    ComRef<ID3D11Buffer> projection;
    ComRef<ID3D11BlendState> blend;
    ComRef<ID3D11RasterizerState> rasterizer;
    ComRef<ID3D11DepthStencilState> depth;
    ComRef<ID3D11SamplerState> sampler;
    ComRef<ID3D11Texture2D> fontTexture;
    ComRef<ID3D11ShaderResourceView> fontView;
    ComRef<ID3D11Buffer> vertices;
    ComRef<ID3D11Buffer> indices;
    // Counted in elements, not bytes; 0 while there is no buffer.
    UINT vertexCapacity = 0;
    UINT indexCapacity = 0;
};

// The context is tested first because ImGui::GetIO needs a current one.
Renderer* Current() {
    return ImGui::GetCurrentContext() != nullptr ? static_cast<Renderer*>(ImGui::GetIO().BackendRendererUserData)
                                                 : nullptr;
}

// The compiled bytecode of one shader; empty (logged) when it does not compile.
ComRef<ID3DBlob> Compile(const Renderer& renderer, const char* source, const char* target) {
    ComRef<ID3DBlob> code;
    ComRef<ID3DBlob> errors;
    // The sources have no macros or includes, so those arguments are null; main is the entry point
    // of both.
    const HRESULT result = renderer.compile(source, std::strlen(source), nullptr, nullptr, nullptr, "main", target, 0,
                                            0, code.ReleaseAndGetAddressOf(), errors.ReleaseAndGetAddressOf());
    if (FAILED(result) || !code) {
        SPDLOG_ERROR("GUI: the {} shader does not compile: {}", target,
                     errors ? std::string(static_cast<const char*>(errors->GetBufferPointer()), errors->GetBufferSize())
                            : std::string("no message"));
        return {};
    }
    return code;
}

bool CreateShaders(Renderer& renderer) {
    const ComRef<ID3DBlob> vertexCode = Compile(renderer, kVertexShader, "vs_4_0");
    const ComRef<ID3DBlob> pixelCode = Compile(renderer, kPixelShader, "ps_4_0");
    // Tested after both compiles, so one run logs the errors of both shaders.
    if (!vertexCode || !pixelCode) {
        return false;
    }
    // Offsets come from ImDrawVert itself, so they follow its member order. The UNORM format turns
    // the four packed colour bytes into floats from 0 to 1, as the shader's float4 expects.
    const D3D11_INPUT_ELEMENT_DESC layout[] = {
        { "POSITION", 0, DXGI_FORMAT_R32G32_FLOAT, 0, offsetof(ImDrawVert, pos), D3D11_INPUT_PER_VERTEX_DATA, 0 },
        { "TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 0, offsetof(ImDrawVert, uv), D3D11_INPUT_PER_VERTEX_DATA, 0 },
        { "COLOR", 0, DXGI_FORMAT_R8G8B8A8_UNORM, 0, offsetof(ImDrawVert, col), D3D11_INPUT_PER_VERTEX_DATA, 0 },
    };
    return SUCCEEDED(renderer.device->CreateVertexShader(vertexCode->GetBufferPointer(), vertexCode->GetBufferSize(),
                                                         nullptr, renderer.vertexShader.ReleaseAndGetAddressOf())) &&
           SUCCEEDED(renderer.device->CreatePixelShader(pixelCode->GetBufferPointer(), pixelCode->GetBufferSize(),
                                                        nullptr, renderer.pixelShader.ReleaseAndGetAddressOf())) &&
           SUCCEEDED(renderer.device->CreateInputLayout(layout, 3, vertexCode->GetBufferPointer(),
                                                        vertexCode->GetBufferSize(),
                                                        renderer.inputLayout.ReleaseAndGetAddressOf()));
}

bool CreateStates(Renderer& renderer) {
    // 64 bytes for one 4x4 matrix; Direct3D 11 wants constant buffers in multiples of 16. Dynamic
    // and CPU-writable, because WriteProjection maps it each time data is drawn.
    const D3D11_BUFFER_DESC projection { sizeof(float) * 16, D3D11_USAGE_DYNAMIC, D3D11_BIND_CONSTANT_BUFFER,
                                         D3D11_CPU_ACCESS_WRITE, 0, 0 };
    D3D11_BLEND_DESC blend {};
    // Colour is mixed by source alpha. Alpha has its own factors, source plus destination times
    // the rest, so that coverage adds up: 0.5 drawn over 0.5 leaves 0.75.
    blend.RenderTarget[0] = { TRUE,           D3D11_BLEND_SRC_ALPHA,     D3D11_BLEND_INV_SRC_ALPHA,
                              D3D11_BLEND_OP_ADD, D3D11_BLEND_ONE,     D3D11_BLEND_INV_SRC_ALPHA,
                              D3D11_BLEND_OP_ADD, D3D11_COLOR_WRITE_ENABLE_ALL };
    D3D11_RASTERIZER_DESC rasterizer {};
    rasterizer.FillMode = D3D11_FILL_SOLID;
    // Triangles are drawn whichever way they wind.
    rasterizer.CullMode = D3D11_CULL_NONE;
    // Without this the scissor rectangles that DrawLists sets would have no effect and clipped
    // windows would spill over.
    rasterizer.ScissorEnable = TRUE;
    rasterizer.DepthClipEnable = TRUE;
    D3D11_DEPTH_STENCIL_DESC depth {};
    // No depth test: what is drawn later covers what came before, so the order of lists and
    // commands matters.
    depth.DepthEnable = FALSE;
    depth.DepthWriteMask = D3D11_DEPTH_WRITE_MASK_ALL;
    depth.DepthFunc = D3D11_COMPARISON_ALWAYS;
    depth.FrontFace = { D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_KEEP, D3D11_COMPARISON_ALWAYS };
    depth.BackFace = depth.FrontFace;
    D3D11_SAMPLER_DESC sampler {};
    sampler.Filter = D3D11_FILTER_MIN_MAG_MIP_LINEAR;
    sampler.AddressU = D3D11_TEXTURE_ADDRESS_WRAP;
    sampler.AddressV = D3D11_TEXTURE_ADDRESS_WRAP;
    sampler.AddressW = D3D11_TEXTURE_ADDRESS_WRAP;
    sampler.ComparisonFunc = D3D11_COMPARISON_ALWAYS;
    ID3D11Device* device = renderer.device;
    return SUCCEEDED(device->CreateBuffer(&projection, nullptr, renderer.projection.ReleaseAndGetAddressOf())) &&
           SUCCEEDED(device->CreateBlendState(&blend, renderer.blend.ReleaseAndGetAddressOf())) &&
           SUCCEEDED(device->CreateRasterizerState(&rasterizer, renderer.rasterizer.ReleaseAndGetAddressOf())) &&
           SUCCEEDED(device->CreateDepthStencilState(&depth, renderer.depth.ReleaseAndGetAddressOf())) &&
           SUCCEEDED(device->CreateSamplerState(&sampler, renderer.sampler.ReleaseAndGetAddressOf()));
}

bool CreateFontTexture(Renderer& renderer) {
    ImGuiIO& io = ImGui::GetIO();
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    // The pixels belong to the font atlas and must not be freed here.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    const D3D11_TEXTURE2D_DESC desc { static_cast<UINT>(width),
                                      static_cast<UINT>(height),
                                      1,
                                      1,
                                      DXGI_FORMAT_R8G8B8A8_UNORM,
                                      { 1, 0 },
                                      D3D11_USAGE_DEFAULT,
                                      D3D11_BIND_SHADER_RESOURCE,
                                      0,
                                      0 };
    // The row pitch is four bytes a pixel: 2048 for a width of 512.
    const D3D11_SUBRESOURCE_DATA data { pixels, desc.Width * 4, 0 };
    if (FAILED(renderer.device->CreateTexture2D(&desc, &data, renderer.fontTexture.ReleaseAndGetAddressOf()))) {
        return false;
    }
    D3D11_SHADER_RESOURCE_VIEW_DESC view {};
    view.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
    view.ViewDimension = D3D11_SRV_DIMENSION_TEXTURE2D;
    view.Texture2D.MipLevels = 1;
    if (FAILED(renderer.device->CreateShaderResourceView(renderer.fontTexture.Get(), &view,
                                                         renderer.fontView.ReleaseAndGetAddressOf()))) {
        return false;
    }
    // The texture id is the view pointer itself, which DrawLists casts back. ImGui holds no
    // reference on it; fontView keeps it alive.
    io.Fonts->SetTexID(static_cast<ImTextureID>(renderer.fontView.Get()));
    return true;
}

// A dynamic buffer of count elements of size bytes; false when it cannot be made.
bool Grow(Renderer& renderer, ComRef<ID3D11Buffer>& buffer, UINT& capacity, UINT needed, UINT headroom, UINT size,
          UINT bind) {
    // A buffer that is large enough is reused. One that is too small is replaced with headroom, so
    // slow growth does not make a new buffer every frame: 6000 vertices give room for 11000. The
    // old contents are lost, which is fine because Upload writes everything anew.
    if (buffer && capacity >= needed) {
        return true;
    }
    capacity = needed + headroom;
    const D3D11_BUFFER_DESC desc { capacity * size, D3D11_USAGE_DYNAMIC, bind, D3D11_CPU_ACCESS_WRITE, 0, 0 };
    if (FAILED(renderer.device->CreateBuffer(&desc, nullptr, buffer.ReleaseAndGetAddressOf()))) {
        // Emptied, so that the next frame tries again instead of trusting a size that was never
        // made.
        capacity = 0;
        buffer.Reset();
        return false;
    }
    return true;
}

// Copies every list's vertices and indices into the two buffers, back to back.
bool Upload(Renderer& renderer, const ImDrawData& data) {
    D3D11_MAPPED_SUBRESOURCE vertexMap {};
    D3D11_MAPPED_SUBRESOURCE indexMap {};
    // Discard hands out fresh memory, so the GPU can go on reading the previous frame's data
    // without a stall.
    if (FAILED(renderer.context->Map(renderer.vertices.Get(), 0, D3D11_MAP_WRITE_DISCARD, 0, &vertexMap))) {
        return false;
    }
    if (FAILED(renderer.context->Map(renderer.indices.Get(), 0, D3D11_MAP_WRITE_DISCARD, 0, &indexMap))) {
        // The vertex buffer is already mapped and must not stay so when the index buffer fails.
        renderer.context->Unmap(renderer.vertices.Get(), 0);
        return false;
    }
    auto* vertexOut = static_cast<ImDrawVert*>(vertexMap.pData);
    auto* indexOut = static_cast<ImDrawIdx*>(indexMap.pData);
    for (int n = 0; n < data.CmdListsCount && vertexOut != nullptr && indexOut != nullptr; n++) {
        const ImDrawList* list = data.CmdLists[n];
        // Lists are packed in the order DrawLists walks them; its running bases rely on exactly
        // this layout. Grow has made room for the totals of all lists beforehand.
        std::memcpy(vertexOut, list->VtxBuffer.Data, static_cast<size_t>(list->VtxBuffer.Size) * sizeof(ImDrawVert));
        std::memcpy(indexOut, list->IdxBuffer.Data, static_cast<size_t>(list->IdxBuffer.Size) * sizeof(ImDrawIdx));
        vertexOut += list->VtxBuffer.Size;
        indexOut += list->IdxBuffer.Size;
    }
    renderer.context->Unmap(renderer.indices.Get(), 0);
    renderer.context->Unmap(renderer.vertices.Get(), 0);
    return true;
}

// The projection from the display rectangle to clip space.
bool WriteProjection(Renderer& renderer, const ImDrawData& data) {
    // Maps the display rectangle to -1..1 with y turned over, as screen y grows downwards. For
    // 1280x720 at the origin, x 640 becomes 640 * 2 / 1280 - 1 = 0 and y 0 becomes 1, the top
    // edge. A size of zero would divide by zero; RenderDrawData turns it away first.
    const float left = data.DisplayPos.x;
    const float right = data.DisplayPos.x + data.DisplaySize.x;
    const float top = data.DisplayPos.y;
    const float bottom = data.DisplayPos.y + data.DisplaySize.y;
    const float matrix[16] = {
        2.0f / (right - left),
        0.0f,
        0.0f,
        0.0f,
        0.0f,
        2.0f / (top - bottom),
        0.0f,
        0.0f,
        0.0f,
        0.0f,
        0.5f,
        0.0f,
        (right + left) / (left - right),
        (top + bottom) / (bottom - top),
        0.5f,
        1.0f,
    };
    D3D11_MAPPED_SUBRESOURCE mapped {};
    if (FAILED(renderer.context->Map(renderer.projection.Get(), 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped))) {
        return false;
    }
    if (mapped.pData != nullptr) {
        std::memcpy(mapped.pData, matrix, sizeof(matrix));
    }
    renderer.context->Unmap(renderer.projection.Get(), 0);
    return true;
}

// Binds all that the draws need except scissor and texture, which each command sets for itself.
// DrawLists calls it again when a list asks for a state reset, so any new binding the draws depend
// on belongs here.
void SetPipeline(Renderer& renderer, const ImDrawData& data) {
    ID3D11DeviceContext* context = renderer.context;
    const D3D11_VIEWPORT viewport { 0.0f, 0.0f, data.DisplaySize.x, data.DisplaySize.y, 0.0f, 1.0f };
    context->RSSetViewports(1, &viewport);
    const UINT stride = sizeof(ImDrawVert);
    const UINT offset = 0;
    context->IASetInputLayout(renderer.inputLayout.Get());
    context->IASetVertexBuffers(0, 1, renderer.vertices.GetAddressOf(), &stride, &offset);
    // ImDrawIdx may be built as 16 or 32 bits wide; the format follows its size.
    context->IASetIndexBuffer(renderer.indices.Get(),
                              sizeof(ImDrawIdx) == 2 ? DXGI_FORMAT_R16_UINT : DXGI_FORMAT_R32_UINT, 0);
    context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    context->VSSetShader(renderer.vertexShader.Get(), nullptr, 0);
    context->VSSetConstantBuffers(0, 1, renderer.projection.GetAddressOf());
    context->PSSetShader(renderer.pixelShader.Get(), nullptr, 0);
    context->PSSetSamplers(0, 1, renderer.sampler.GetAddressOf());
    const float blendFactor[4] = { 0.0f, 0.0f, 0.0f, 0.0f };
    // The blend factor is not used by the chosen blend modes; the mask lets every sample be
    // written.
    context->OMSetBlendState(renderer.blend.Get(), blendFactor, 0xFFFFFFFFu);
    context->OMSetDepthStencilState(renderer.depth.Get(), 0);
    context->RSSetState(renderer.rasterizer.Get());
}

// Indices in a list count from that list's own first vertex, so the bases shift them into the
// shared buffers. After a first list of 100 vertices and 300 indices, a command of the second with
// index offset 6 and vertex offset 0 starts at index 306 with base vertex 100.
void DrawLists(Renderer& renderer, const ImDrawData& data) {
    int vertexBase = 0;
    int indexBase = 0;
    const ImVec2 origin = data.DisplayPos;
    for (int n = 0; n < data.CmdListsCount; n++) {
        const ImDrawList* list = data.CmdLists[n];
        for (const ImDrawCmd& command : list->CmdBuffer) {
            if (command.UserCallback != nullptr) {
                // ImDrawCallback_ResetRenderState is a marker and not a function, so it has to be
                // recognised before the call below.
                if (command.UserCallback == ImDrawCallback_ResetRenderState) {
                    SetPipeline(renderer, data);
                } else {
                    command.UserCallback(list, &command);
                }
                continue;
            }
            // Clip rectangles are in display coordinates, while the viewport starts at 0,0, so the
            // display's origin is taken off.
            const ImVec2 clipMin(command.ClipRect.x - origin.x, command.ClipRect.y - origin.y);
            const ImVec2 clipMax(command.ClipRect.z - origin.x, command.ClipRect.w - origin.y);
            // An empty or inverted rectangle would show nothing, so the draw is skipped.
            if (clipMax.x <= clipMin.x || clipMax.y <= clipMin.y) {
                continue;
            }
            const D3D11_RECT scissor { static_cast<LONG>(clipMin.x), static_cast<LONG>(clipMin.y),
                                       static_cast<LONG>(clipMax.x), static_cast<LONG>(clipMax.y) };
            renderer.context->RSSetScissorRects(1, &scissor);
            auto* view = static_cast<ID3D11ShaderResourceView*>(command.GetTexID());
            renderer.context->PSSetShaderResources(0, 1, &view);
            renderer.context->DrawIndexed(command.ElemCount, command.IdxOffset + static_cast<UINT>(indexBase),
                                          static_cast<INT>(command.VtxOffset) + vertexBase);
        }
        // Advanced after the commands of the list, and for every list, even one whose draws were
        // all skipped.
        vertexBase += list->VtxBuffer.Size;
        indexBase += list->IdxBuffer.Size;
    }
}

} // namespace

// Needs a current ImGui context. Makes no GPU objects yet, which is left to the first NewFrame. On
// failure nothing is registered with ImGui, so the later calls find no renderer.
bool GuiDirect3D11Init(void* device, void* deviceContext) {
    ImGuiIO& io = ImGui::GetIO();
    auto renderer = std::make_unique<Renderer>();
    renderer->device = static_cast<ID3D11Device*>(device);
    renderer->context = static_cast<ID3D11DeviceContext*>(deviceContext);
    renderer->compilerModule = LoadLibraryW(L"D3DCompiler_47.dll");
    const FARPROC compile =
        renderer->compilerModule != nullptr ? GetProcAddress(renderer->compilerModule, "D3DCompile") : nullptr;
    if (renderer->device == nullptr || renderer->context == nullptr || compile == nullptr) {
        SPDLOG_ERROR("GUI: no Direct3D 11 device or shader compiler (D3DCompiler_47.dll) to draw with");
        return false;
    }
    renderer->compile = reinterpret_cast<pD3DCompile>(reinterpret_cast<void*>(compile));
    // Counted only after the checks, so the failing path has no references to give back. Shutdown
    // releases both.
    renderer->device->AddRef();
    renderer->context->AddRef();
    io.BackendRendererName = "quorvane_direct3d11";
    // Tells ImGui that vertex offsets are honoured, as DrawLists does through the base vertex.
    // With 16-bit indices a list can then hold more than 65536 vertices.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    // Ownership passes to the raw pointer in ImGui's IO; the delete in Shutdown is its
    // counterpart.
    io.BackendRendererUserData = renderer.release();
    return true;
}

void GuiDirect3D11Shutdown() {
    Renderer* renderer = Current();
    if (renderer == nullptr) {
        return;
    }
    ImGuiIO& io = ImGui::GetIO();
    // The id is the raw pointer of the font view, which dies with the renderer, so it is cleared
    // first.
    io.Fonts->SetTexID(nullptr);
    io.BackendRendererUserData = nullptr;
    io.BackendRendererName = nullptr;
    io.BackendFlags &= ~ImGuiBackendFlags_RendererHasVtxOffset;
    renderer->context->Release();
    renderer->device->Release();
    delete renderer;
}

bool GuiDirect3D11NewFrame() {
    Renderer* renderer = Current();
    if (renderer == nullptr) {
        return false;
    }
    // The font view is made last, so its presence means everything else was made as well.
    if (renderer->fontView) {
        return true;
    }
    if (!CreateShaders(*renderer) || !CreateStates(*renderer) || !CreateFontTexture(*renderer)) {
        SPDLOG_ERROR("GUI: the Direct3D 11 objects of the GUI could not be made");
        // Keeps that mark empty, so RenderDrawData draws nothing and the next frame tries again
        // from the start.
        renderer->fontView.Reset();
        return false;
    }
    return true;
}

// Skips the frame when there is nothing to draw or a step fails. With no vertices at all, the user
// callbacks in the lists are not run either.
void GuiDirect3D11RenderDrawData(ImDrawData* data, GfxRenderingAPI* gameRenderer) {
    Renderer* renderer = Current();
    if (renderer == nullptr || !renderer->fontView || data == nullptr || data->DisplaySize.x <= 0.0f ||
        data->DisplaySize.y <= 0.0f || data->TotalVtxCount == 0) {
        return;
    }
    // The buffers come before SetPipeline, since growing replaces them and the pipeline must bind
    // the new ones. Every step that can fail is done before the first binding changes.
    if (!Grow(*renderer, renderer->vertices, renderer->vertexCapacity, static_cast<UINT>(data->TotalVtxCount),
              kVertexHeadroom, sizeof(ImDrawVert), D3D11_BIND_VERTEX_BUFFER) ||
        !Grow(*renderer, renderer->indices, renderer->indexCapacity, static_cast<UINT>(data->TotalIdxCount),
              kIndexHeadroom, sizeof(ImDrawIdx), D3D11_BIND_INDEX_BUFFER) ||
        !Upload(*renderer, *data) || !WriteProjection(*renderer, *data)) {
        return;
    }
    SetPipeline(*renderer, *data);
    DrawLists(*renderer, *data);
    // The draws above have changed the context's bindings, so a Direct3D 11 game renderer is told.
    // The cast gives null for a null pointer or another kind of renderer, and nothing is called.
    if (auto* direct3d = dynamic_cast<GfxRenderingAPIDX11*>(gameRenderer)) {
        direct3d->ForgetBoundState();
    }
}

} // namespace Yarro
