/*
 * Declares the constants, descriptor structs and abstract interfaces through which a renderer
 * drives Direct3D 11. A function of type PFN_D3D11_CREATE_DEVICE yields a device, which creates
 * resources, and a context, which binds them and draws. Shader source goes through a pD3DCompile
 * function into a blob, whose bytes the device turns into shader objects. A resource gets a
 * descriptor first, then a view, and the context binds the view. Enumerator values and descriptor
 * fields follow the Direct3D ones, but the interfaces declare their own set of methods in their
 * own order, so only objects compiled against these declarations can be called through them.
 */
#pragma once
// Stand-in for the Direct3D 11 and HLSL compiler interfaces the back-end uses, on
// hosts without Windows (see host_win32.h).
#include "yarro/backends/d3d11_host/host_dxgi.h"

// The top hex digit is the major version and the next the minor: 0xa100 is 10.1. The values rise
// with capability, so levels can be compared with < and >=.
enum D3D_FEATURE_LEVEL : uint32_t {
    D3D_FEATURE_LEVEL_9_1 = 0x9100,
    D3D_FEATURE_LEVEL_9_3 = 0x9300,
    D3D_FEATURE_LEVEL_10_0 = 0xa000,
    D3D_FEATURE_LEVEL_10_1 = 0xa100,
    D3D_FEATURE_LEVEL_11_0 = 0xb000,
};
// WARP is the software rasteriser, which works without a graphics card.
enum D3D_DRIVER_TYPE { D3D_DRIVER_TYPE_HARDWARE = 1, D3D_DRIVER_TYPE_WARP = 5 };
constexpr UINT D3D11_SDK_VERSION = 7;

// The usage decides who may touch the memory: DEFAULT is for the GPU, DYNAMIC lets the CPU write
// through Map, and STAGING can be mapped for reading but cannot be bound to the pipeline, so GPU
// data is copied into it first.
enum D3D11_USAGE { D3D11_USAGE_DEFAULT = 0, D3D11_USAGE_DYNAMIC = 2, D3D11_USAGE_STAGING = 3 };
// Single bits to be combined: a texture that is drawn into and sampled later needs 0x20 | 0x8 =
// 0x28. Creating a view fails when the resource lacks the matching bit.
enum D3D11_BIND_FLAG {
    D3D11_BIND_VERTEX_BUFFER = 0x1,
    D3D11_BIND_INDEX_BUFFER = 0x2,
    D3D11_BIND_CONSTANT_BUFFER = 0x4,
    D3D11_BIND_SHADER_RESOURCE = 0x8,
    D3D11_BIND_RENDER_TARGET = 0x20,
    D3D11_BIND_DEPTH_STENCIL = 0x40,
    D3D11_BIND_UNORDERED_ACCESS = 0x80,
};
enum D3D11_CPU_ACCESS_FLAG { D3D11_CPU_ACCESS_WRITE = 0x10000, D3D11_CPU_ACCESS_READ = 0x20000 };
enum D3D11_RESOURCE_MISC_FLAG { D3D11_RESOURCE_MISC_BUFFER_STRUCTURED = 0x40 };
// WRITE_DISCARD hands out fresh memory with undefined contents, so everything needed must be
// written again. WRITE_NO_OVERWRITE keeps the contents, and the caller promises to leave alone the
// bytes that pending draws still use. READ waits until the GPU has finished with the resource.
enum D3D11_MAP { D3D11_MAP_READ = 1, D3D11_MAP_WRITE_DISCARD = 4, D3D11_MAP_WRITE_NO_OVERWRITE = 5 };
enum D3D11_CLEAR_FLAG { D3D11_CLEAR_DEPTH = 0x1 };
enum D3D11_SRV_DIMENSION {
    D3D11_SRV_DIMENSION_BUFFER = 1,
    D3D11_SRV_DIMENSION_TEXTURE2D = 4,
    D3D11_SRV_DIMENSION_TEXTURE2DMS = 6,
};
enum D3D11_DSV_DIMENSION { D3D11_DSV_DIMENSION_TEXTURE2D = 3, D3D11_DSV_DIMENSION_TEXTURE2DMS = 5 };
enum D3D11_UAV_DIMENSION { D3D11_UAV_DIMENSION_BUFFER = 1 };
enum D3D11_INPUT_CLASSIFICATION { D3D11_INPUT_PER_VERTEX_DATA = 0 };
// As AlignedByteOffset, places an element directly after the previous one in its slot: after four
// floats at offset 0 the next element starts at 16.
constexpr UINT D3D11_APPEND_ALIGNED_ELEMENT = 0xffffffffu;
// With SRC_ALPHA for the source, INV_SRC_ALPHA for the destination and ADD, a source of 1.0 with
// alpha 0.25 over a destination of 0.0 gives 0.25 * 1.0 + 0.75 * 0.0 = 0.25.
enum D3D11_BLEND { D3D11_BLEND_ZERO = 1, D3D11_BLEND_ONE = 2, D3D11_BLEND_SRC_ALPHA = 5, D3D11_BLEND_INV_SRC_ALPHA = 6 };
enum D3D11_BLEND_OP { D3D11_BLEND_OP_ADD = 1 };
// One bit per channel, red 1, green 2, blue 4 and alpha 8, which add up to 15.
enum D3D11_COLOR_WRITE_ENABLE { D3D11_COLOR_WRITE_ENABLE_ALL = 15 };
enum D3D11_DEPTH_WRITE_MASK { D3D11_DEPTH_WRITE_MASK_ZERO = 0, D3D11_DEPTH_WRITE_MASK_ALL = 1 };
enum D3D11_COMPARISON_FUNC {
    D3D11_COMPARISON_NEVER = 1,
    D3D11_COMPARISON_LESS = 2,
    D3D11_COMPARISON_LESS_EQUAL = 4,
    D3D11_COMPARISON_ALWAYS = 8,
};
enum D3D11_STENCIL_OP { D3D11_STENCIL_OP_KEEP = 1 };
enum D3D11_FILL_MODE { D3D11_FILL_SOLID = 3 };
enum D3D11_CULL_MODE { D3D11_CULL_NONE = 1 };
// Bit 0x10 makes minification linear, 0x4 magnification and 0x1 the choice between mip levels, so
// 0x14 filters within a level but snaps to the nearest one.
enum D3D11_FILTER {
    D3D11_FILTER_MIN_MAG_MIP_POINT = 0,
    D3D11_FILTER_MIN_MAG_LINEAR_MIP_POINT = 0x14,
    D3D11_FILTER_MIN_MAG_MIP_LINEAR = 0x15,
};
enum D3D11_TEXTURE_ADDRESS_MODE {
    D3D11_TEXTURE_ADDRESS_WRAP = 1,
    D3D11_TEXTURE_ADDRESS_MIRROR = 2,
    D3D11_TEXTURE_ADDRESS_CLAMP = 3,
};
enum D3D11_PRIMITIVE_TOPOLOGY { D3D11_PRIMITIVE_TOPOLOGY_UNDEFINED = 0, D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST = 4 };
enum D3D11_FEATURE { D3D11_FEATURE_D3D10_X_HARDWARE_OPTIONS = 4 };
// The largest finite float; as MaxLOD it leaves the mip level without an upper limit.
constexpr float D3D11_FLOAT32_MAX = 3.402823466e+38f;
constexpr UINT D3DCOMPILE_SKIP_OPTIMIZATION = 1 << 2;
constexpr UINT D3DCOMPILE_OPTIMIZATION_LEVEL2 = (1 << 14) | (1 << 15);

// Filled by CheckFeatureSupport. It matters on 10.x hardware, where compute shaders with raw and
// structured buffers are optional; level 11.0 includes them.
struct D3D11_FEATURE_DATA_D3D10_X_HARDWARE_OPTIONS {
    BOOL ComputeShaders_Plus_RawAndStructuredBuffers_Via_Shader_4_x;
};

// A constant buffer needs a ByteWidth that is a multiple of 16. StructureByteStride counts only
// with the structured misc flag and is then the size of one element.
struct D3D11_BUFFER_DESC {
    UINT ByteWidth;
    D3D11_USAGE Usage;
    UINT BindFlags;
    UINT CPUAccessFlags;
    UINT MiscFlags;
    UINT StructureByteStride;
};

// Initial contents for a new resource. For a 2D texture SysMemPitch is the byte distance between
// row starts, 64 * 4 = 256 for 64 texels of four bytes; buffers ignore both pitches.
struct D3D11_SUBRESOURCE_DATA {
    const void* pSysMem;
    UINT SysMemPitch;
    UINT SysMemSlicePitch;
};

// RowPitch may exceed the width times the texel size, so texture rows must be copied one at a
// time, stepping pData by RowPitch. The pointer is valid only until Unmap.
struct D3D11_MAPPED_SUBRESOURCE {
    void* pData;
    UINT RowPitch;
    UINT DepthPitch;
};

struct D3D11_TEXTURE2D_DESC {
    UINT Width;
    UINT Height;
    // 0 asks for the full chain down to 1 by 1; a multisampled texture must have 1.
    UINT MipLevels;
    UINT ArraySize;
    DXGI_FORMAT Format;
    DXGI_SAMPLE_DESC SampleDesc;
    D3D11_USAGE Usage;
    UINT BindFlags;
    UINT CPUAccessFlags;
    UINT MiscFlags;
};

struct D3D11_SHADER_RESOURCE_VIEW_DESC {
    DXGI_FORMAT Format;
    D3D11_SRV_DIMENSION ViewDimension;
    // ViewDimension tells which member is read. The members share storage, so writing
    // Texture2D.MipLevels also overwrites Buffer.NumElements; fill only the one that matches.
    union {
        struct {
            union {
                UINT FirstElement;
                UINT ElementOffset;
            };
            union {
                UINT NumElements;
                UINT ElementWidth;
            };
        } Buffer;
        struct {
            UINT MostDetailedMip;
            UINT MipLevels;
        } Texture2D;
        struct {
            // A multisampled texture has a single mip level, so there is nothing to choose and the
            // field can stay unset.
            UINT UnusedField_NothingToDefine;
        } Texture2DMS;
    };
};

struct D3D11_UNORDERED_ACCESS_VIEW_DESC {
    DXGI_FORMAT Format;
    D3D11_UAV_DIMENSION ViewDimension;
    union {
        struct {
            UINT FirstElement;
            UINT NumElements;
            UINT Flags;
        } Buffer;
    };
};

// An incomplete type: code can pass a pointer to it but cannot build one. With a null descriptor
// Direct3D makes a view of mip level 0 in the resource's own format.
struct D3D11_RENDER_TARGET_VIEW_DESC;

struct D3D11_DEPTH_STENCIL_VIEW_DESC {
    DXGI_FORMAT Format;
    D3D11_DSV_DIMENSION ViewDimension;
    UINT Flags;
    union {
        struct {
            UINT MipSlice;
        } Texture2D;
        struct {
            UINT UnusedField_NothingToDefine;
        } Texture2DMS;
    };
};

// Ties one vertex shader input, found by semantic name and index, to a place in a vertex buffer.
// InstanceDataStepRate must be 0 for per-vertex data.
struct D3D11_INPUT_ELEMENT_DESC {
    LPCSTR SemanticName;
    UINT SemanticIndex;
    DXGI_FORMAT Format;
    UINT InputSlot;
    UINT AlignedByteOffset;
    D3D11_INPUT_CLASSIFICATION InputSlotClass;
    UINT InstanceDataStepRate;
};

struct D3D11_RENDER_TARGET_BLEND_DESC {
    BOOL BlendEnable;
    D3D11_BLEND SrcBlend;
    D3D11_BLEND DestBlend;
    D3D11_BLEND_OP BlendOp;
    D3D11_BLEND SrcBlendAlpha;
    D3D11_BLEND DestBlendAlpha;
    D3D11_BLEND_OP BlendOpAlpha;
    UINT8 RenderTargetWriteMask;
};

struct D3D11_BLEND_DESC {
    BOOL AlphaToCoverageEnable;
    // While this is false, RenderTarget[0] applies to every bound target and the other seven
    // entries are ignored.
    BOOL IndependentBlendEnable;
    D3D11_RENDER_TARGET_BLEND_DESC RenderTarget[8];
};

struct D3D11_DEPTH_STENCILOP_DESC {
    D3D11_STENCIL_OP StencilFailOp;
    D3D11_STENCIL_OP StencilDepthFailOp;
    D3D11_STENCIL_OP StencilPassOp;
    D3D11_COMPARISON_FUNC StencilFunc;
};

struct D3D11_DEPTH_STENCIL_DESC {
    // False turns off depth writing as well as the test. To write depth without testing, keep this
    // true and use D3D11_COMPARISON_ALWAYS.
    BOOL DepthEnable;
    D3D11_DEPTH_WRITE_MASK DepthWriteMask;
    D3D11_COMPARISON_FUNC DepthFunc;
    BOOL StencilEnable;
    UINT8 StencilReadMask;
    UINT8 StencilWriteMask;
    D3D11_DEPTH_STENCILOP_DESC FrontFace;
    D3D11_DEPTH_STENCILOP_DESC BackFace;
};

struct D3D11_RASTERIZER_DESC {
    D3D11_FILL_MODE FillMode;
    D3D11_CULL_MODE CullMode;
    BOOL FrontCounterClockwise;
    INT DepthBias;
    FLOAT DepthBiasClamp;
    FLOAT SlopeScaledDepthBias;
    BOOL DepthClipEnable;
    // While false, the rectangles given to RSSetScissorRects have no effect.
    BOOL ScissorEnable;
    BOOL MultisampleEnable;
    BOOL AntialiasedLineEnable;
};

struct D3D11_SAMPLER_DESC {
    D3D11_FILTER Filter;
    D3D11_TEXTURE_ADDRESS_MODE AddressU;
    D3D11_TEXTURE_ADDRESS_MODE AddressV;
    D3D11_TEXTURE_ADDRESS_MODE AddressW;
    FLOAT MipLODBias;
    UINT MaxAnisotropy;
    D3D11_COMPARISON_FUNC ComparisonFunc;
    FLOAT BorderColor[4];
    FLOAT MinLOD;
    FLOAT MaxLOD;
};

struct D3D11_VIEWPORT {
    FLOAT TopLeftX;
    FLOAT TopLeftY;
    FLOAT Width;
    FLOAT Height;
    FLOAT MinDepth;
    FLOAT MaxDepth;
};

using D3D11_RECT = RECT;

// Right, bottom and back are exclusive: a single texel at (10, 20) is left 10, right 11, top 20,
// bottom 21, front 0, back 1. A 2D copy with back equal to front copies nothing.
struct D3D11_BOX {
    UINT left;
    UINT top;
    UINT front;
    UINT right;
    UINT bottom;
    UINT back;
};

struct ID3D11ClassLinkage;
struct ID3D11ClassInstance;
struct D3D_SHADER_MACRO;
struct ID3DInclude;

// Holds compiled bytecode or the compiler's messages. The bytes belong to the blob, so the pointer
// is good only while a reference to it is held.
struct ID3D10Blob : IUnknown {
    static constexpr int kStandInIid = 50;
    virtual LPVOID GetBufferPointer() = 0;
    virtual SIZE_T GetBufferSize() = 0;
};
using ID3DBlob = ID3D10Blob;

struct ID3D11DeviceChild : IUnknown {
    // Each derived interface declares this constant again and hides the inherited one, so
    // T::kStandInIid is T's own number. An interface added without it would silently answer with
    // its base's number; the values in use here are all different.
    static constexpr int kStandInIid = 60;
};
// Buffers and textures derive from this, so Map, the copies and view creation take either without
// a cast.
struct ID3D11Resource : ID3D11DeviceChild {
    static constexpr int kStandInIid = 61;
};
struct ID3D11Buffer : ID3D11Resource {
    static constexpr int kStandInIid = 62;
};
struct ID3D11Texture2D : ID3D11Resource {
    static constexpr int kStandInIid = 63;
    virtual void GetDesc(D3D11_TEXTURE2D_DESC* desc) = 0;
};
struct ID3D11View : ID3D11DeviceChild {
    static constexpr int kStandInIid = 64;
};
struct ID3D11ShaderResourceView : ID3D11View {
    static constexpr int kStandInIid = 65;
};
struct ID3D11RenderTargetView : ID3D11View {
    static constexpr int kStandInIid = 66;
};
struct ID3D11DepthStencilView : ID3D11View {
    static constexpr int kStandInIid = 67;
};
struct ID3D11UnorderedAccessView : ID3D11View {
    static constexpr int kStandInIid = 68;
};
struct ID3D11VertexShader : ID3D11DeviceChild {
    static constexpr int kStandInIid = 70;
};
struct ID3D11PixelShader : ID3D11DeviceChild {
    static constexpr int kStandInIid = 71;
};
struct ID3D11ComputeShader : ID3D11DeviceChild {
    static constexpr int kStandInIid = 72;
};
struct ID3D11InputLayout : ID3D11DeviceChild {
    static constexpr int kStandInIid = 73;
};
struct ID3D11BlendState : ID3D11DeviceChild {
    static constexpr int kStandInIid = 74;
};
struct ID3D11DepthStencilState : ID3D11DeviceChild {
    static constexpr int kStandInIid = 75;
};
struct ID3D11RasterizerState : ID3D11DeviceChild {
    static constexpr int kStandInIid = 76;
};
struct ID3D11SamplerState : ID3D11DeviceChild {
    static constexpr int kStandInIid = 77;
};

struct ID3D11DeviceContext : ID3D11DeviceChild {
    static constexpr int kStandInIid = 80;
    virtual void PSSetShaderResources(UINT startSlot, UINT count, ID3D11ShaderResourceView* const* views) = 0;
    virtual void PSSetShader(ID3D11PixelShader* shader, ID3D11ClassInstance* const* instances, UINT count) = 0;
    virtual void PSSetSamplers(UINT startSlot, UINT count, ID3D11SamplerState* const* samplers) = 0;
    virtual void VSSetShader(ID3D11VertexShader* shader, ID3D11ClassInstance* const* instances, UINT count) = 0;
    virtual void Draw(UINT vertexCount, UINT startVertex) = 0;
    // baseVertex is added to each index before the vertex is fetched: index 3 with baseVertex 100
    // reads vertex 103.
    virtual void DrawIndexed(UINT indexCount, UINT startIndex, INT baseVertex) = 0;
    virtual void IASetIndexBuffer(ID3D11Buffer* buffer, DXGI_FORMAT format, UINT offset) = 0;
    virtual void VSSetConstantBuffers(UINT startSlot, UINT count, ID3D11Buffer* const* buffers) = 0;
    // Check the result before using mapped, and pair each success with Unmap before the GPU uses
    // the resource.
    virtual HRESULT Map(ID3D11Resource* resource, UINT subresource, D3D11_MAP mapType, UINT mapFlags,
                        D3D11_MAPPED_SUBRESOURCE* mapped) = 0;
    virtual void Unmap(ID3D11Resource* resource, UINT subresource) = 0;
    virtual void PSSetConstantBuffers(UINT startSlot, UINT count, ID3D11Buffer* const* buffers) = 0;
    virtual void IASetInputLayout(ID3D11InputLayout* layout) = 0;
    virtual void IASetVertexBuffers(UINT startSlot, UINT count, ID3D11Buffer* const* buffers, const UINT* strides,
                                    const UINT* offsets) = 0;
    virtual void IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY topology) = 0;
    // Replaces all bound targets together. A resource cannot be bound as shader input and output
    // at once: Direct3D puts null in place of the conflicting shader view, so unbind a target
    // before sampling it.
    virtual void OMSetRenderTargets(UINT count, ID3D11RenderTargetView* const* views,
                                    ID3D11DepthStencilView* depthView) = 0;
    // A null blendFactor means all ones. sampleMask has one bit per sample, so 0xffffffff keeps
    // all samples and 0 would discard everything.
    virtual void OMSetBlendState(ID3D11BlendState* state, const FLOAT blendFactor[4], UINT sampleMask) = 0;
    virtual void OMSetDepthStencilState(ID3D11DepthStencilState* state, UINT stencilRef) = 0;
    virtual void Dispatch(UINT x, UINT y, UINT z) = 0;
    virtual void RSSetState(ID3D11RasterizerState* state) = 0;
    virtual void RSSetViewports(UINT count, const D3D11_VIEWPORT* viewports) = 0;
    virtual void RSSetScissorRects(UINT count, const D3D11_RECT* rects) = 0;
    // A null srcBox copies the whole subresource. Copies do not scale or convert.
    virtual void CopySubresourceRegion(ID3D11Resource* dst, UINT dstSubresource, UINT dstX, UINT dstY, UINT dstZ,
                                       ID3D11Resource* src, UINT srcSubresource, const D3D11_BOX* srcBox) = 0;
    virtual void CopyResource(ID3D11Resource* dst, ID3D11Resource* src) = 0;
    // Not for dynamic resources, which are written through Map.
    virtual void UpdateSubresource(ID3D11Resource* dst, UINT dstSubresource, const D3D11_BOX* dstBox,
                                   const void* data, UINT rowPitch, UINT depthPitch) = 0;
    virtual void ClearRenderTargetView(ID3D11RenderTargetView* view, const FLOAT color[4]) = 0;
    virtual void ClearDepthStencilView(ID3D11DepthStencilView* view, UINT flags, FLOAT depth, UINT8 stencil) = 0;
    // Averages a multisampled source into a single-sampled destination, which is needed before its
    // pixels can be copied to a staging texture for reading.
    virtual void ResolveSubresource(ID3D11Resource* dst, UINT dstSubresource, ID3D11Resource* src,
                                    UINT srcSubresource, DXGI_FORMAT format) = 0;
    virtual void CSSetShaderResources(UINT startSlot, UINT count, ID3D11ShaderResourceView* const* views) = 0;
    virtual void CSSetUnorderedAccessViews(UINT startSlot, UINT count, ID3D11UnorderedAccessView* const* views,
                                           const UINT* initialCounts) = 0;
    virtual void CSSetShader(ID3D11ComputeShader* shader, ID3D11ClassInstance* const* instances, UINT count) = 0;
    virtual void ClearState() = 0;
    // Direct3D may put off destroying released objects. ClearState drops the context's own
    // references and Flush then pushes the pending work out, which matters when a swap chain's
    // buffers must really be gone.
    virtual void Flush() = 0;
};

// Creation methods return an HRESULT and write the new object to the last parameter with a
// reference that the caller must release.
struct ID3D11Device : IUnknown {
    static constexpr int kStandInIid = 81;
    virtual HRESULT CreateBuffer(const D3D11_BUFFER_DESC* desc, const D3D11_SUBRESOURCE_DATA* data,
                                 ID3D11Buffer** buffer) = 0;
    virtual HRESULT CreateTexture2D(const D3D11_TEXTURE2D_DESC* desc, const D3D11_SUBRESOURCE_DATA* data,
                                    ID3D11Texture2D** texture) = 0;
    virtual HRESULT CreateShaderResourceView(ID3D11Resource* resource, const D3D11_SHADER_RESOURCE_VIEW_DESC* desc,
                                             ID3D11ShaderResourceView** view) = 0;
    virtual HRESULT CreateUnorderedAccessView(ID3D11Resource* resource, const D3D11_UNORDERED_ACCESS_VIEW_DESC* desc,
                                              ID3D11UnorderedAccessView** view) = 0;
    virtual HRESULT CreateRenderTargetView(ID3D11Resource* resource, const D3D11_RENDER_TARGET_VIEW_DESC* desc,
                                           ID3D11RenderTargetView** view) = 0;
    virtual HRESULT CreateDepthStencilView(ID3D11Resource* resource, const D3D11_DEPTH_STENCIL_VIEW_DESC* desc,
                                           ID3D11DepthStencilView** view) = 0;
    // bytecode is that of a vertex shader; the elements are checked against its input signature,
    // so a layout serves only shaders with a compatible one.
    virtual HRESULT CreateInputLayout(const D3D11_INPUT_ELEMENT_DESC* elements, UINT count, const void* bytecode,
                                      SIZE_T length, ID3D11InputLayout** layout) = 0;
    virtual HRESULT CreateVertexShader(const void* bytecode, SIZE_T length, ID3D11ClassLinkage* linkage,
                                       ID3D11VertexShader** shader) = 0;
    virtual HRESULT CreatePixelShader(const void* bytecode, SIZE_T length, ID3D11ClassLinkage* linkage,
                                      ID3D11PixelShader** shader) = 0;
    virtual HRESULT CreateComputeShader(const void* bytecode, SIZE_T length, ID3D11ClassLinkage* linkage,
                                        ID3D11ComputeShader** shader) = 0;
    virtual HRESULT CreateBlendState(const D3D11_BLEND_DESC* desc, ID3D11BlendState** state) = 0;
    virtual HRESULT CreateDepthStencilState(const D3D11_DEPTH_STENCIL_DESC* desc,
                                            ID3D11DepthStencilState** state) = 0;
    virtual HRESULT CreateRasterizerState(const D3D11_RASTERIZER_DESC* desc, ID3D11RasterizerState** state) = 0;
    virtual HRESULT CreateSamplerState(const D3D11_SAMPLER_DESC* desc, ID3D11SamplerState** state) = 0;
    // Writes 0 to levels when the format does not support that sample count; otherwise valid
    // qualities run from 0 to levels - 1.
    virtual HRESULT CheckMultisampleQualityLevels(DXGI_FORMAT format, UINT sampleCount, UINT* levels) = 0;
    // size must be exactly that of the structure belonging to feature, or the call fails.
    virtual HRESULT CheckFeatureSupport(D3D11_FEATURE feature, void* data, UINT size) = 0;
};

using PFN_D3D11_CREATE_DEVICE = HRESULT (*)(IDXGIAdapter* adapter, D3D_DRIVER_TYPE driverType, HMODULE software,
                                            UINT flags, const D3D_FEATURE_LEVEL* featureLevels, UINT levelCount,
                                            UINT sdkVersion, ID3D11Device** device, D3D_FEATURE_LEVEL* level,
                                            ID3D11DeviceContext** context);
using pD3DCompile = HRESULT (*)(LPCVOID source, SIZE_T size, LPCSTR sourceName, const D3D_SHADER_MACRO* defines,
                                ID3DInclude* include, LPCSTR entryPoint, LPCSTR target, UINT flags1, UINT flags2,
                                ID3DBlob** code, ID3DBlob** errors);
