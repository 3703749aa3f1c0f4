// The DXGI, Direct3D 11 and HLSL compiler half of the recording stand-in (hosts
// without Windows). Buffers and textures keep real memory, so that maps, copies and
// read-backs move real bytes and a write past a buffer is caught.
#ifndef _WIN32
#include "yarro/backends/com_ref.h"
#include "yarro/backends/d3d11_host/host_recorder.h"

#include <algorithm>
#include <cstring>
#include <fmt/format.h>

namespace d3d11_host {

namespace {

using Yarro::ComRef;

// The answer of SwapChain::ResizeBuffers while the back buffer is still held elsewhere.
constexpr HRESULT kInvalidCall = static_cast<HRESULT>(0x887A0001u);

// The log is one flat list, so the order of its lines shows the order of calls across device,
// context, swap chain and factories.
void Record(std::string text) {
    Host().calls.push_back(std::move(text));
}

// Reference counting and interface lookup along one chain of interfaces.
template <typename Interface> class Object : public Interface {
  public:
    // An object is born with one reference, which belongs to its creator. The live count goes up
    // here and down in the destructor, so a reference that is not given back shows as a count that
    // stays above zero.
    Object() { Host().liveObjects++; }
    virtual ~Object() { Host().liveObjects--; }

    HRESULT QueryInterface(REFIID riid, void** object) override {
        if (void* found = Find(riid)) {
            // A successful lookup adds a reference that the caller has to release, even if it just
            // wanted to test for the interface.
            AddRef();
            *object = found;
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++mRefs; }
    ULONG Release() override {
        // The count is copied to a local because deleting the object destroys mRefs before the
        // return.
        const ULONG refs = --mRefs;
        if (refs == 0) {
            delete this;
        }
        return refs;
    }
    // Lets SwapChain see whether someone besides itself holds the back buffer.
    ULONG Refs() const { return mRefs; }

  protected:
    // The interface pointer answering riid; every interface of a single chain
    // shares the object's address.
    virtual void* Find(REFIID riid) {
        // Answers the object's own interface and IUnknown. Classes with further interfaces in
        // between override Find, add those and fall back to this one.
        return riid == IID { Interface::kStandInIid } || riid == IID { IUnknown::kStandInIid }
                   ? static_cast<Interface*>(this)
                   : nullptr;
    }

  private:
    ULONG mRefs = 1;
};

// Passes the creation reference on to the caller without adding another, so the caller's single
// Release destroys the object. The separate Out type lets a concrete class be stored through an
// interface pointer.
template <typename T, typename Out> HRESULT Hand(T* object, Out** out) {
    *out = object;
    return S_OK;
}

// Carries compiled code or error text. The size leaves out the string's closing zero, although the
// bytes behind the pointer are followed by one.
class Blob final : public Object<ID3D10Blob> {
  public:
    explicit Blob(std::string bytes) : mBytes(std::move(bytes)) {}
    LPVOID GetBufferPointer() override { return mBytes.data(); }
    SIZE_T GetBufferSize() override { return mBytes.size(); }

  private:
    std::string mBytes;
};

// A second base beside the interface, which lets buffers and textures be copied by the same code.
// Its address differs from the interface's, so a pointer to it has to be obtained through Buffer
// or Texture and not by casting the interface pointer.
class Memory {
  public:
    std::vector<uint8_t> bytes;
};

class Buffer final : public Object<ID3D11Buffer>, public Memory {
  public:
    // The vector has exactly ByteWidth bytes, set to zero.
    explicit Buffer(const D3D11_BUFFER_DESC& desc) : desc(desc) { bytes.resize(desc.ByteWidth); }
    D3D11_BUFFER_DESC desc;
};

class Texture final : public Object<ID3D11Texture2D>, public Memory {
  public:
    explicit Texture(const D3D11_TEXTURE2D_DESC& desc) : desc(desc) {
        // Memory covers one level with one sample at four bytes a texel, whatever the format: 64
        // by 32 takes 8192 bytes. The first factor is widened so that the product is not computed
        // in 32 bits.
        bytes.resize(static_cast<size_t>(desc.Width) * desc.Height * 4);
    }
    void GetDesc(D3D11_TEXTURE2D_DESC* out) override { *out = desc; }
    D3D11_TEXTURE2D_DESC desc;
};

// Finds the bytes behind a resource, or null for a null pointer or an unknown kind. The result is
// borrowed and lives as long as the caller's own reference to the resource.
Memory* MemoryOf(ID3D11Resource* resource) {
    if (resource == nullptr) {
        return nullptr;
    }
    void* found = nullptr;
    if (SUCCEEDED(resource->QueryInterface(IID { ID3D11Buffer::kStandInIid }, &found))) {
        // The void pointer came from an interface pointer, so it is cast back to that same
        // interface first and to the concrete class after that.
        auto* buffer = static_cast<Buffer*>(static_cast<ID3D11Buffer*>(found));
        // Gives back the reference that the lookup added. The object survives because the caller
        // still holds one.
        buffer->Release();
        return buffer;
    }
    if (SUCCEEDED(resource->QueryInterface(IID { ID3D11Texture2D::kStandInIid }, &found))) {
        auto* texture = static_cast<Texture*>(static_cast<ID3D11Texture2D*>(found));
        texture->Release();
        return texture;
    }
    return nullptr;
}

// The same lookup for code that needs width and height; a buffer gives null here.
Texture* TextureOf(ID3D11Resource* resource) {
    void* found = nullptr;
    if (resource != nullptr && SUCCEEDED(resource->QueryInterface(IID { ID3D11Texture2D::kStandInIid }, &found))) {
        auto* texture = static_cast<Texture*>(static_cast<ID3D11Texture2D*>(found));
        texture->Release();
        return texture;
    }
    return nullptr;
}

UINT RowPitch(ID3D11Resource* resource) {
    Texture* texture = TextureOf(resource);
    // Rows are stored without padding: a width of 64 gives a pitch of 256. Buffers have no rows
    // and report 0.
    return texture != nullptr ? texture->desc.Width * 4 : 0;
}

// Not a template, so ViewResource can reach the resource whatever interface the view was made for.
class ViewBase {
  public:
    ComRef<ID3D11Resource> resource;
};

template <typename Interface> class View final : public Object<Interface>, public ViewBase {
  public:
    // The view keeps a reference to what it shows. A view on the back buffer therefore raises that
    // buffer's count and blocks ResizeBuffers until the view is released.
    explicit View(ID3D11Resource* viewed) { resource = ComRef<ID3D11Resource>(viewed); }

  protected:
    void* Find(REFIID riid) override {
        // ID3D11View sits between the concrete view interface and the root, so the base lookup
        // does not know it.
        if (riid == IID { ID3D11View::kStandInIid }) {
            return static_cast<ID3D11View*>(this);
        }
        return Object<Interface>::Find(riid);
    }
};

// For shaders, layouts and state objects, which need nothing but identity and a reference count;
// the descriptions of the states are kept in Host() instead.
template <typename Interface> class Plain final : public Object<Interface> {};

class Adapter final : public Object<IDXGIAdapter> {
  public:
    HRESULT GetDesc(DXGI_ADAPTER_DESC* desc) override {
        // Clearing first ends the name with a zero: at most 127 characters are copied into the 128
        // that Description has.
        std::memset(desc, 0, sizeof(*desc));
        const auto& name = Host().adapterName;
        std::copy_n(name.begin(), std::min<size_t>(name.size(), 127), desc->Description);
        return S_OK;
    }
};

class DxgiDevice final : public Object<IDXGIDevice1> {
  public:
    HRESULT GetAdapter(IDXGIAdapter** adapter) override { return Hand(new Adapter(), adapter); }
    HRESULT SetMaximumFrameLatency(UINT maxLatency) override {
        Record(fmt::format("IDXGIDevice1::SetMaximumFrameLatency {}", maxLatency));
        // Kept apart from the swap chain's list, so it can be seen through which interface the
        // latency was set.
        Host().deviceLatencies.push_back(maxLatency);
        return S_OK;
    }
};

// Draw and state calls are logged and do nothing further, whereas maps, copies and resolves work
// on the resources' bytes. The compute bindings are remembered because Dispatch reads its input
// and output through them.
class Context final : public Object<ID3D11DeviceContext> {
  public:
    void PSSetShaderResources(UINT startSlot, UINT count, ID3D11ShaderResourceView* const*) override {
        Record(fmt::format("PSSetShaderResources {} {}", startSlot, count));
    }
    void PSSetShader(ID3D11PixelShader*, ID3D11ClassInstance* const*, UINT) override { Record("PSSetShader"); }
    void PSSetSamplers(UINT startSlot, UINT count, ID3D11SamplerState* const*) override {
        Record(fmt::format("PSSetSamplers {} {}", startSlot, count));
    }
    void VSSetShader(ID3D11VertexShader*, ID3D11ClassInstance* const*, UINT) override { Record("VSSetShader"); }
    void Draw(UINT vertexCount, UINT startVertex) override {
        Record(fmt::format("Draw {} {}", vertexCount, startVertex));
        Host().draws.push_back({ vertexCount, startVertex });
    }
    void DrawIndexed(UINT indexCount, UINT startIndex, INT baseVertex) override {
        Record(fmt::format("DrawIndexed {} {} {}", indexCount, startIndex, baseVertex));
    }
    void IASetIndexBuffer(ID3D11Buffer*, DXGI_FORMAT format, UINT offset) override {
        Record(fmt::format("IASetIndexBuffer {} {}", static_cast<int>(format), offset));
    }
    void VSSetConstantBuffers(UINT startSlot, UINT count, ID3D11Buffer* const*) override {
        Record(fmt::format("VSSetConstantBuffers {} {}", startSlot, count));
    }
    HRESULT Map(ID3D11Resource* resource, UINT, D3D11_MAP mapType, UINT, D3D11_MAPPED_SUBRESOURCE* mapped) override {
        Record(fmt::format("Map {}", static_cast<int>(mapType)));
        // Noted before the failure test, so a map that is made to fail appears in the record too,
        // with mapped left untouched.
        Host().maps.push_back({ resource, mapType });
        if (Host().failingCalls.contains("Map")) {
            return E_FAIL;
        }
        Memory* memory = MemoryOf(resource);
        // Hands out the resource's own bytes, so writes land at once and Unmap has nothing to copy
        // back. The map type changes nothing: after a discard the old contents are still there.
        mapped->pData = memory != nullptr ? memory->bytes.data() : nullptr;
        mapped->RowPitch = RowPitch(resource);
        mapped->DepthPitch = 0;
        return S_OK;
    }
    void Unmap(ID3D11Resource*, UINT) override { Record("Unmap"); }
    void PSSetConstantBuffers(UINT startSlot, UINT count, ID3D11Buffer* const*) override {
        Record(fmt::format("PSSetConstantBuffers {} {}", startSlot, count));
    }
    void IASetInputLayout(ID3D11InputLayout*) override { Record("IASetInputLayout"); }
    void IASetVertexBuffers(UINT startSlot, UINT, ID3D11Buffer* const*, const UINT* strides,
                            const UINT* offsets) override {
        // The first stride and offset are read whatever the count, so both arrays need at least
        // one element.
        Record(fmt::format("IASetVertexBuffers {} stride={} offset={}", startSlot, strides[0], offsets[0]));
        Host().vertexBindings.push_back({ strides[0], offsets[0] });
    }
    void IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY topology) override {
        Record(fmt::format("IASetPrimitiveTopology {}", static_cast<int>(topology)));
    }
    void OMSetRenderTargets(UINT count, ID3D11RenderTargetView* const* views,
                            ID3D11DepthStencilView* depthView) override {
        // The count is tested before views is read, so a call that unbinds the targets may pass
        // null.
        Record(fmt::format("OMSetRenderTargets {} rtv={} dsv={}", count, count > 0 && views[0] != nullptr,
                           depthView != nullptr));
    }
    void OMSetBlendState(ID3D11BlendState*, const FLOAT[4], UINT sampleMask) override {
        Record(fmt::format("OMSetBlendState {:#x}", sampleMask));
    }
    void OMSetDepthStencilState(ID3D11DepthStencilState*, UINT stencilRef) override {
        Record(fmt::format("OMSetDepthStencilState {}", stencilRef));
    }
    void Dispatch(UINT x, UINT y, UINT z) override;
    void RSSetState(ID3D11RasterizerState*) override { Record("RSSetState"); }
    void RSSetViewports(UINT, const D3D11_VIEWPORT* viewports) override {
        Record("RSSetViewports");
        // The first viewport is the one kept, and it replaces that of the previous call; the
        // scissor below works the same way.
        Host().viewport = viewports[0];
    }
    void RSSetScissorRects(UINT, const D3D11_RECT* rects) override {
        Record("RSSetScissorRects");
        Host().scissor = rects[0];
    }
    void CopySubresourceRegion(ID3D11Resource* dst, UINT, UINT dstX, UINT dstY, UINT, ID3D11Resource* src, UINT,
                               const D3D11_BOX* box) override;
    void CopyResource(ID3D11Resource* dst, ID3D11Resource* src) override {
        Record("CopyResource");
        CopyWhole(dst, src);
    }
    void UpdateSubresource(ID3D11Resource* dst, UINT subresource, const D3D11_BOX*, const void* data, UINT rowPitch,
                           UINT) override {
        Record(fmt::format("UpdateSubresource {} pitch={}", subresource, rowPitch));
        Memory* memory = MemoryOf(dst);
        // Just the first level has bytes behind it, so uploads to higher levels are logged and
        // otherwise ignored.
        if (subresource == 0 && memory != nullptr && data != nullptr) {
            std::memcpy(memory->bytes.data(), data, std::min<size_t>(memory->bytes.size(), rowPitch * 1ull));
        }
    }
    void ClearRenderTargetView(ID3D11RenderTargetView*, const FLOAT color[4]) override {
        Record(fmt::format("ClearRenderTargetView {} {} {} {}", color[0], color[1], color[2], color[3]));
    }
    void ClearDepthStencilView(ID3D11DepthStencilView*, UINT flags, FLOAT depth, UINT8) override {
        Record(fmt::format("ClearDepthStencilView {} {}", flags, depth));
    }
    void ResolveSubresource(ID3D11Resource* dst, UINT, ID3D11Resource* src, UINT, DXGI_FORMAT format) override {
        Record(fmt::format("ResolveSubresource {}", static_cast<int>(format)));
        // Textures store one sample per texel even when created with more, which makes a resolve a
        // plain copy.
        CopyWhole(dst, src);
    }
    void CSSetShaderResources(UINT startSlot, UINT count, ID3D11ShaderResourceView* const* views) override {
        Record(fmt::format("CSSetShaderResources {} {}", startSlot, count));
        // Two slots are remembered, the two that Dispatch reads. Starting at slot 1 with a count
        // of 2 stores one view and ignores the other. A null array or a null entry clears the
        // slot.
        for (UINT i = 0; i < count && startSlot + i < 2; i++) {
            mComputeViews[startSlot + i] =
                ComRef<ID3D11ShaderResourceView>(views != nullptr ? views[i] : nullptr);
        }
    }
    void CSSetUnorderedAccessViews(UINT startSlot, UINT count, ID3D11UnorderedAccessView* const* views,
                                   const UINT*) override {
        Record(fmt::format("CSSetUnorderedAccessViews {} {}", startSlot, count));
        // Keeps the first view whatever the start slot; a count of zero or a null array unbinds
        // the output.
        mComputeOutput = ComRef<ID3D11UnorderedAccessView>(count > 0 && views != nullptr ? views[0] : nullptr);
    }
    void CSSetShader(ID3D11ComputeShader* shader, ID3D11ClassInstance* const*, UINT) override {
        Record(fmt::format("CSSetShader {}", shader != nullptr));
    }
    void ClearState() override {
        Record("ClearState");
        // Dropping the bindings also drops their references, so the resources behind them can be
        // freed.
        mComputeViews[0].Reset();
        mComputeViews[1].Reset();
        mComputeOutput.Reset();
    }
    void Flush() override { Record("Flush"); }

  private:
    static void CopyWhole(ID3D11Resource* dst, ID3D11Resource* src) {
        Memory* to = MemoryOf(dst);
        Memory* from = MemoryOf(src);
        if (to != nullptr && from != nullptr) {
            // Copies the smaller of the two sizes, so resources of unequal size do not run past
            // either end.
            std::memcpy(to->bytes.data(), from->bytes.data(), std::min(to->bytes.size(), from->bytes.size()));
        }
    }

    ComRef<ID3D11ShaderResourceView> mComputeViews[2];
    ComRef<ID3D11UnorderedAccessView> mComputeOutput;
};

ID3D11Resource* ResourceOfView(ID3D11View* view) {
    return ViewResource(view);
}

// Runs the depth read-back shader: output[i] = depth texel at coordinate i.
void Context::Dispatch(UINT x, UINT y, UINT z) {
    Record(fmt::format("Dispatch {} {} {}", x, y, z));
    // Slot 0 has to hold the depth texture and slot 1 the coordinates. An unbound slot passes null
    // down through both lookups and ends in the early return.
    Texture* depth = TextureOf(ResourceOfView(mComputeViews[0].Get()));
    Memory* coords = MemoryOf(ResourceOfView(mComputeViews[1].Get()));
    Memory* output = MemoryOf(ResourceOfView(mComputeOutput.Get()));
    if (depth == nullptr || coords == nullptr || output == nullptr) {
        return;
    }
    // A coordinate is two 32-bit integers, 8 bytes, and a result is a 4-byte float. The loop stops
    // at whichever buffer ends first: with x = 4, 24 bytes of coordinates and 16 of output, three
    // texels are read. The y and z counts do not matter here.
    for (UINT i = 0; i < x && (i + 1) * 8 <= coords->bytes.size() && (i + 1) * 4 <= output->bytes.size(); i++) {
        int32_t coord[2];
        // Copied with memcpy because the source is a plain byte array; reading it through an int
        // pointer would break the aliasing rules.
        std::memcpy(coord, coords->bytes.data() + i * 8, 8);
        float value = 0.0f;
        // A coordinate outside the texture yields 0, as an out-of-range load does in Direct3D. The
        // signs are tested before the casts, which would turn a negative value into a huge one.
        if (coord[0] >= 0 && coord[1] >= 0 && static_cast<UINT>(coord[0]) < depth->desc.Width &&
            static_cast<UINT>(coord[1]) < depth->desc.Height) {
            // Texel (3, 2) of a texture 64 wide lies at (2 * 64 + 3) * 4 = 524.
            std::memcpy(&value, depth->bytes.data() + (static_cast<size_t>(coord[1]) * depth->desc.Width + coord[0]) * 4,
                        4);
        }
        std::memcpy(output->bytes.data() + i * 4, &value, 4);
    }
}

void Context::CopySubresourceRegion(ID3D11Resource* dst, UINT, UINT dstX, UINT dstY, UINT, ID3D11Resource* src, UINT,
                                    const D3D11_BOX* box) {
    // The box is read without a test, so callers have to pass one even to copy a whole texture.
    Record(fmt::format("CopySubresourceRegion {} {} from {} {} {} {}", dstX, dstY, box->left, box->top, box->right,
                       box->bottom));
    Texture* to = TextureOf(dst);
    Texture* from = TextureOf(src);
    if (to == nullptr || from == nullptr) {
        return;
    }
    for (UINT row = box->top; row < box->bottom && row < from->desc.Height; row++) {
        // Adding before subtracting keeps the unsigned value from wrapping: with dstY = 2 and a
        // box top of 10, row 12 goes to row 4.
        const UINT toRow = dstY + row - box->top;
        for (UINT col = box->left; col < box->right && col < from->desc.Width; col++) {
            const UINT toCol = dstX + col - box->left;
            // Clipped on the target side as well, so a box that reaches over the edge loses those
            // texels and does not wrap into the next row.
            if (toRow < to->desc.Height && toCol < to->desc.Width) {
                std::memcpy(to->bytes.data() + (static_cast<size_t>(toRow) * to->desc.Width + toCol) * 4,
                            from->bytes.data() + (static_cast<size_t>(row) * from->desc.Width + col) * 4, 4);
            }
        }
    }
}

// Spells the float formats as shader types, so a recorded layout can be compared with the shader's
// inputs. Other formats appear by number.
std::string FormatName(DXGI_FORMAT format) {
    switch (format) {
        case DXGI_FORMAT_R32G32B32A32_FLOAT:
            return "float4";
        case DXGI_FORMAT_R32G32B32_FLOAT:
            return "float3";
        case DXGI_FORMAT_R32G32_FLOAT:
            return "float2";
        case DXGI_FORMAT_R32_FLOAT:
            return "float";
        default:
            return fmt::format("format{}", static_cast<int>(format));
    }
}

// Creation calls write to the log before they can fail, so an attempt that was refused is visible
// as well. A call that asks Fails does so by its own method name, looked up in failingCalls.
class Device final : public Object<ID3D11Device> {
  public:
    HRESULT CreateBuffer(const D3D11_BUFFER_DESC* desc, const D3D11_SUBRESOURCE_DATA*,
                         ID3D11Buffer** buffer) override {
        Record(fmt::format("CreateBuffer {} bind={:#x}", desc->ByteWidth, desc->BindFlags));
        Host().buffers.push_back(*desc);
        if (Fails("CreateBuffer")) {
            return E_OUTOFMEMORY;
        }
        // Initial data is not copied, so a new buffer starts as zeros.
        return Hand(new Buffer(*desc), buffer);
    }
    HRESULT CreateTexture2D(const D3D11_TEXTURE2D_DESC* desc, const D3D11_SUBRESOURCE_DATA* data,
                            ID3D11Texture2D** texture) override {
        Record(fmt::format("CreateTexture2D {}x{} levels={} samples={} format={} bind={:#x}", desc->Width,
                           desc->Height, desc->MipLevels, desc->SampleDesc.Count, static_cast<int>(desc->Format),
                           desc->BindFlags));
        Host().textures.push_back(*desc);
        if (Fails("CreateTexture2D")) {
            return E_OUTOFMEMORY;
        }
        auto* created = new Texture(*desc);
        Host().textureObjects.push_back(created);
        if (data != nullptr && data->pSysMem != nullptr) {
            // Copied as one run, which keeps the rows in place when the source pitch is Width * 4:
            // 16 by 16 with a pitch of 64 copies 1024 bytes. The limit guards against a larger
            // pitch.
            std::memcpy(created->bytes.data(), data->pSysMem,
                        std::min<size_t>(created->bytes.size(), static_cast<size_t>(data->SysMemPitch) * desc->Height));
        }
        return Hand(created, texture);
    }
    HRESULT CreateShaderResourceView(ID3D11Resource* resource, const D3D11_SHADER_RESOURCE_VIEW_DESC* desc,
                                     ID3D11ShaderResourceView** view) override {
        // A missing description, which asks for the resource's default view, is logged as
        // dimension 0.
        Record(fmt::format("CreateShaderResourceView dim={}", desc != nullptr ? static_cast<int>(desc->ViewDimension) : 0));
        return Fails("CreateShaderResourceView") ? E_INVALIDARG : Hand(new View<ID3D11ShaderResourceView>(resource), view);
    }
    HRESULT CreateUnorderedAccessView(ID3D11Resource* resource, const D3D11_UNORDERED_ACCESS_VIEW_DESC*,
                                      ID3D11UnorderedAccessView** view) override {
        Record("CreateUnorderedAccessView");
        return Hand(new View<ID3D11UnorderedAccessView>(resource), view);
    }
    HRESULT CreateRenderTargetView(ID3D11Resource* resource, const D3D11_RENDER_TARGET_VIEW_DESC*,
                                   ID3D11RenderTargetView** view) override {
        Record("CreateRenderTargetView");
        return Hand(new View<ID3D11RenderTargetView>(resource), view);
    }
    HRESULT CreateDepthStencilView(ID3D11Resource* resource, const D3D11_DEPTH_STENCIL_VIEW_DESC* desc,
                                   ID3D11DepthStencilView** view) override {
        Record(fmt::format("CreateDepthStencilView format={} dim={}", static_cast<int>(desc->Format),
                           static_cast<int>(desc->ViewDimension)));
        return Hand(new View<ID3D11DepthStencilView>(resource), view);
    }
    HRESULT CreateInputLayout(const D3D11_INPUT_ELEMENT_DESC* elements, UINT count, const void*, SIZE_T,
                              ID3D11InputLayout** layout) override {
        InputLayoutRecord record;
        for (UINT i = 0; i < count; i++) {
            // An entry reads like "POSITION 0 float4": semantic name, index and type.
            record.semantics.push_back(
                fmt::format("{} {} {}", elements[i].SemanticName, elements[i].SemanticIndex, FormatName(elements[i].Format)));
        }
        Host().inputLayouts.push_back(record);
        Record("CreateInputLayout");
        return Hand(new Plain<ID3D11InputLayout>(), layout);
    }
    // The bytecode of this and the other shader kinds is not looked at; a shader that is meant to
    // fail does so earlier, in D3DCompile.
    HRESULT CreateVertexShader(const void*, SIZE_T, ID3D11ClassLinkage*, ID3D11VertexShader** shader) override {
        Record("CreateVertexShader");
        return Hand(new Plain<ID3D11VertexShader>(), shader);
    }
    HRESULT CreatePixelShader(const void*, SIZE_T, ID3D11ClassLinkage*, ID3D11PixelShader** shader) override {
        Record("CreatePixelShader");
        return Hand(new Plain<ID3D11PixelShader>(), shader);
    }
    HRESULT CreateComputeShader(const void*, SIZE_T, ID3D11ClassLinkage*, ID3D11ComputeShader** shader) override {
        Record("CreateComputeShader");
        return Hand(new Plain<ID3D11ComputeShader>(), shader);
    }
    HRESULT CreateBlendState(const D3D11_BLEND_DESC* desc, ID3D11BlendState** state) override {
        Record("CreateBlendState");
        // The description is stored by value, as with the other states, so the caller's struct may
        // be a local.
        Host().blendStates.push_back(*desc);
        return Hand(new Plain<ID3D11BlendState>(), state);
    }
    HRESULT CreateDepthStencilState(const D3D11_DEPTH_STENCIL_DESC* desc, ID3D11DepthStencilState** state) override {
        Record("CreateDepthStencilState");
        Host().depthStates.push_back(*desc);
        return Hand(new Plain<ID3D11DepthStencilState>(), state);
    }
    HRESULT CreateRasterizerState(const D3D11_RASTERIZER_DESC* desc, ID3D11RasterizerState** state) override {
        Record("CreateRasterizerState");
        Host().rasterizerStates.push_back(*desc);
        return Hand(new Plain<ID3D11RasterizerState>(), state);
    }
    HRESULT CreateSamplerState(const D3D11_SAMPLER_DESC* desc, ID3D11SamplerState** state) override {
        Record("CreateSamplerState");
        Host().samplers.push_back(*desc);
        return Hand(new Plain<ID3D11SamplerState>(), state);
    }
    // The table is indexed by sample count from 0 to 32, and the bound keeps larger counts from
    // reading past it. Zero levels tell the caller that the count is unsupported.
    HRESULT CheckMultisampleQualityLevels(DXGI_FORMAT, UINT sampleCount, UINT* levels) override {
        *levels = sampleCount < 33 ? Host().qualityLevels[sampleCount] : 0;
        return S_OK;
    }
    HRESULT CheckFeatureSupport(D3D11_FEATURE, void* data, UINT) override {
        // The feature is not examined, so data has to point to this one struct.
        static_cast<D3D11_FEATURE_DATA_D3D10_X_HARDWARE_OPTIONS*>(data)
            ->ComputeShaders_Plus_RawAndStructuredBuffers_Via_Shader_4_x = Host().computeShaders;
        return S_OK;
    }

    // Overridden here and not in Find because the answer is another object. Find's caller would
    // add the reference to the device, while it is the DXGI device that will later be released.
    HRESULT QueryInterface(REFIID riid, void** object) override {
        if (riid == IID { IDXGIDevice::kStandInIid } || riid == IID { IDXGIDevice1::kStandInIid }) {
            dxgi->AddRef();
            *object = static_cast<IDXGIDevice1*>(dxgi.Get());
            return S_OK;
        }
        return Object<ID3D11Device>::QueryInterface(riid, object);
    }

    // Filled in by D3D11CreateDevice right after construction; a device without it could not
    // answer the DXGI interfaces.
    ComRef<DxgiDevice> dxgi { nullptr };

  private:
    static bool Fails(const char* call) { return Host().failingCalls.contains(call); }
};

class SwapChain final : public Object<IDXGISwapChain2> {
  public:
    SwapChain(IUnknown* device, const DXGI_SWAP_CHAIN_DESC1& desc) : mDevice(device), mDesc(desc) {
        // A size of zero asks for the window's client size, as DXGI defines it. It is written back
        // into mDesc, so GetDesc1 reports the real size.
        if (mDesc.Width == 0) {
            mDesc.Width = Host().clientWidth;
        }
        if (mDesc.Height == 0) {
            mDesc.Height = Host().clientHeight;
        }
        MakeBuffer();
    }
    // Asked through the device's own lookup, so the DXGI device can be obtained this way too.
    HRESULT GetDevice(REFIID riid, void** device) override { return mDevice->QueryInterface(riid, device); }
    HRESULT Present(UINT syncInterval, UINT flags) override {
        Record(fmt::format("Present {} {:#x}", syncInterval, flags));
        Host().presents.push_back({ syncInterval, flags });
        return Host().failingCalls.contains("Present") ? E_FAIL : S_OK;
    }
    // There is one buffer, whatever the index. The reference handed out counts against
    // ResizeBuffers until it is released.
    HRESULT GetBuffer(UINT, REFIID riid, void** surface) override { return mBuffer->QueryInterface(riid, surface); }
    HRESULT ResizeBuffers(UINT bufferCount, UINT width, UINT height, DXGI_FORMAT format, UINT flags) override {
        Record(fmt::format("ResizeBuffers {} {} {} {} {:#x}", bufferCount, width, height, static_cast<int>(format),
                           flags));
        // The system refuses while anything but the swap chain holds the back buffer.
        if (mBuffer->Refs() > 1) {
            return kInvalidCall;
        }
        mDesc.Width = width;
        mDesc.Height = height;
        // Replaces the buffer with a zeroed one, so the old picture is gone and GetBuffer has to
        // be called again.
        MakeBuffer();
        return S_OK;
    }
    HRESULT GetDesc1(DXGI_SWAP_CHAIN_DESC1* desc) override {
        *desc = mDesc;
        return S_OK;
    }
    HRESULT SetMaximumFrameLatency(UINT maxLatency) override {
        Record(fmt::format("IDXGISwapChain2::SetMaximumFrameLatency {}", maxLatency));
        Host().swapChainLatencies.push_back(maxLatency);
        return S_OK;
    }
    HANDLE GetFrameLatencyWaitableObject() override {
        Record("GetFrameLatencyWaitableObject");
        return reinterpret_cast<HANDLE>(0x50);
    }

  protected:
    void* Find(REFIID riid) override {
        // Tested before the base lookup, which would otherwise find the interface. With the switch
        // off, callers have to manage with IDXGISwapChain1, as on an older system.
        if (riid == IID { IDXGISwapChain2::kStandInIid } && !Host().swapChain2) {
            return nullptr;
        }
        // The older interfaces are earlier links of the same chain, so one pointer serves them.
        if (riid == IID { IDXGISwapChain1::kStandInIid } || riid == IID { IDXGISwapChain::kStandInIid }) {
            return static_cast<IDXGISwapChain2*>(this);
        }
        return Object<IDXGISwapChain2>::Find(riid);
    }

  private:
    void MakeBuffer() {
        D3D11_TEXTURE2D_DESC desc {};
        desc.Width = mDesc.Width;
        desc.Height = mDesc.Height;
        desc.MipLevels = 1;
        desc.ArraySize = 1;
        desc.Format = mDesc.Format;
        desc.SampleDesc = { 1, 0 };
        desc.BindFlags = D3D11_BIND_RENDER_TARGET;
        auto* texture = new Texture(desc);
        mBuffer = ComRef<Texture>(texture);
        // The ComRef took a reference of its own, so the one from creation is given back. That
        // leaves a count of exactly 1, on which the test in ResizeBuffers depends.
        texture->Release();
    }

    ComRef<IUnknown> mDevice;
    DXGI_SWAP_CHAIN_DESC1 mDesc;
    ComRef<Texture> mBuffer;
};

class Factory final : public Object<IDXGIFactory5> {
  public:
    HRESULT MakeWindowAssociation(HWND, UINT flags) override {
        Record(fmt::format("MakeWindowAssociation {}", flags));
        return S_OK;
    }
    HRESULT CreateSwapChainForHwnd(IUnknown* device, HWND, const DXGI_SWAP_CHAIN_DESC1* desc,
                                   const DXGI_SWAP_CHAIN_FULLSCREEN_DESC*, IDXGIOutput*,
                                   IDXGISwapChain1** swapChain) override {
        Record("CreateSwapChainForHwnd");
        // Stored as requested: a zero width or height stays zero here, since the swap chain
        // replaces it in its own copy.
        Host().swapChains.push_back(*desc);
        return Hand(static_cast<IDXGISwapChain1*>(new SwapChain(device, *desc)), swapChain);
    }
    HRESULT CheckFeatureSupport(DXGI_FEATURE, void* data, UINT) override {
        *static_cast<BOOL*>(data) = Host().tearingSupported;
        return S_OK;
    }

  protected:
    void* Find(REFIID riid) override {
        const int version = Host().factoryVersion;
        // Imitates an older system: version 4 hides IDXGIFactory5 but still answers IDXGIFactory4,
        // and version 3 hides both. This has to come before the loop and the base lookup, which
        // would find them.
        if ((riid == IID { IDXGIFactory5::kStandInIid } && version < 5) ||
            (riid == IID { IDXGIFactory4::kStandInIid } && version < 4)) {
            return nullptr;
        }
        for (int id : { IDXGIFactory::kStandInIid, IDXGIFactory1::kStandInIid, IDXGIFactory2::kStandInIid,
                        IDXGIFactory4::kStandInIid }) {
            if (riid == IID { id }) {
                return static_cast<IDXGIFactory5*>(this);
            }
        }
        return Object<IDXGIFactory5>::Find(riid);
    }
};

HRESULT CreateFactory(const char* name, REFIID riid, void** factory) {
    Record(name);
    auto* created = new Factory();
    const HRESULT result = created->QueryInterface(riid, factory);
    // Gives back the creation reference. After a successful lookup the caller holds the one that
    // remains; after a failed one the count reaches zero and the factory is deleted.
    created->Release();
    return result;
}

HRESULT CreateDXGIFactory1(REFIID riid, void** factory) {
    return CreateFactory("CreateDXGIFactory1", riid, factory);
}

HRESULT CreateDXGIFactory2(UINT flags, REFIID riid, void** factory) {
    // Whether flags were passed shows in the logged name alone; the factory itself is the same.
    return CreateFactory(flags != 0 ? "CreateDXGIFactory2 debug" : "CreateDXGIFactory2", riid, factory);
}

HRESULT D3D11CreateDevice(IDXGIAdapter* adapter, D3D_DRIVER_TYPE driverType, HMODULE, UINT flags,
                          const D3D_FEATURE_LEVEL* levels, UINT levelCount, UINT sdkVersion, ID3D11Device** device,
                          D3D_FEATURE_LEVEL* level, ID3D11DeviceContext** context) {
    Record(fmt::format("D3D11CreateDevice driver={} adapter={} flags={} levels={} sdk={}", static_cast<int>(driverType),
                       adapter != nullptr, flags, levels != nullptr ? levelCount : 0, sdkVersion));
    // Hardware and software devices have separate results and feature levels, so the first can be
    // made to fail while a fallback to WARP succeeds.
    const int index = driverType == D3D_DRIVER_TYPE_WARP ? 1 : 0;
    if (FAILED(Host().deviceResults[index])) {
        // The output pointers are left untouched on failure, so the caller must not read them.
        return Host().deviceResults[index];
    }
    auto* created = new Device();
    auto* dxgi = new DxgiDevice();
    created->dxgi = ComRef<DxgiDevice>(dxgi);
    // The device's ComRef now holds the DXGI device, so the creation reference can go and both end
    // together.
    dxgi->Release();
    *device = created;
    *context = new Context();
    *level = Host().deviceLevels[index];
    return S_OK;
}

HRESULT D3DCompile(LPCVOID source, SIZE_T size, LPCSTR, const D3D_SHADER_MACRO*, ID3DInclude*, LPCSTR entryPoint,
                   LPCSTR target, UINT flags1, UINT, ID3DBlob** code, ID3DBlob** errors) {
    // Built from the given size, because the source need not end with a zero.
    const std::string text(static_cast<const char*>(source), size);
    Record(fmt::format("D3DCompile {} {} {:#x}", entryPoint, target, flags1));
    Host().compiles.push_back({ text, entryPoint, target, flags1 });
    // Nothing is really compiled, so faulty source passes; failure is chosen by entry point name.
    // The blob made on success is the entry point, a line break and the source, which lets a
    // reader tell which shader it came from.
    if (Host().failingEntries.contains(entryPoint)) {
        *code = nullptr;
        if (errors != nullptr) {
            *errors = new Blob(fmt::format("error X3000: syntax error in {}", entryPoint));
        }
        return E_FAIL;
    }
    *code = new Blob(std::string(entryPoint) + "\n" + text);
    // Cleared on success, so a caller that tests or releases the error blob does not meet an old
    // pointer.
    if (errors != nullptr) {
        *errors = nullptr;
    }
    return S_OK;
}

} // namespace

// Gives direct access to the live bytes: changes through the pointer change the resource, and it
// is valid as long as the resource is.
std::vector<uint8_t>* ResourceMemory(ID3D11Resource* resource) {
    Memory* memory = MemoryOf(resource);
    return memory != nullptr ? &memory->bytes : nullptr;
}

// Finds the resource a view was made on, or null for a null view. No reference is added, so the
// result is good while the view or another holder keeps the resource.
ID3D11Resource* ViewResource(ID3D11View* view) {
    if (view == nullptr) {
        return nullptr;
    }
    // Every stand-in view derives from ViewBase beside its interface.
    for (int id : { ID3D11ShaderResourceView::kStandInIid, ID3D11RenderTargetView::kStandInIid,
                    ID3D11DepthStencilView::kStandInIid, ID3D11UnorderedAccessView::kStandInIid }) {
        void* found = nullptr;
        if (SUCCEEDED(view->QueryInterface(IID { id }, &found))) {
            // Undoes the lookup's reference at once; the caller's own keeps the view alive for the
            // casts below.
            view->Release();
            ViewBase* base = nullptr;
            switch (id) {
                case ID3D11ShaderResourceView::kStandInIid:
                    // The casts go from void to the interface, then to the concrete view, and the
                    // assignment shifts the pointer to its ViewBase part. Casting found to
                    // ViewBase directly would give the wrong address.
                    base = static_cast<View<ID3D11ShaderResourceView>*>(static_cast<ID3D11ShaderResourceView*>(found));
                    break;
                case ID3D11RenderTargetView::kStandInIid:
                    base = static_cast<View<ID3D11RenderTargetView>*>(static_cast<ID3D11RenderTargetView*>(found));
                    break;
                case ID3D11DepthStencilView::kStandInIid:
                    base = static_cast<View<ID3D11DepthStencilView>*>(static_cast<ID3D11DepthStencilView*>(found));
                    break;
                // The unordered access view is the one id of the loop without a case of its own.
                default:
                    base = static_cast<View<ID3D11UnorderedAccessView>*>(static_cast<ID3D11UnorderedAccessView*>(found));
                    break;
            }
            return base->resource.Get();
        }
    }
    return nullptr;
}

// Looks up an entry point by name, as GetProcAddress would, and gives null for an unknown one. The
// type is lost on the way, so the caller has to cast back to the exact signature.
FARPROC StandInProc(const std::string& name) {
    void* proc = nullptr;
    if (name == "CreateDXGIFactory1") {
        proc = reinterpret_cast<void*>(&CreateDXGIFactory1);
    } else if (name == "CreateDXGIFactory2") {
        proc = reinterpret_cast<void*>(&CreateDXGIFactory2);
    } else if (name == "D3D11CreateDevice") {
        proc = reinterpret_cast<void*>(&D3D11CreateDevice);
    } else if (name == "D3DCompile") {
        proc = reinterpret_cast<void*>(&D3DCompile);
    }
    return reinterpret_cast<FARPROC>(proc);
}

} // namespace d3d11_host
#endif
