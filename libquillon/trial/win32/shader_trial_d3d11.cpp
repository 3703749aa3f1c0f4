// The shader trial process of the Direct3D 11 back-end (gfx_shader_trials.h): it makes
// a device on the adapter the program's device takes, says which adapter that is, and
// then compiles (with the program's compiler, flags and targets), creates and draws
// once each program it is sent, answering each (gfx_shader_trial_protocol.h). It puts
// itself in a job of its own whose committed memory may grow by 512 MiB past what its
// device took; the program's job kills it when the program ends.
#include "yarro/backends/gfx_shader_trial_protocol.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <d3d11.h>
#include <d3dcompiler.h>
#include <dxgi.h>
#include <fcntl.h>
#include <io.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

namespace {

using Yarro::ShaderTrialAnswer;
using Yarro::ShaderTrialAnswerKind;
using Yarro::ShaderTrialRequest;

// The side of the square a program is drawn over: as many fragments as a window.
constexpr UINT kTargetSide = 1024;

// kUsage stands both for a wrong argument count and for input that is refused. kNoDevice also
// covers a memory limit that could not be set. The out-of-memory value comes from the shared
// protocol header, so it must not be given a number of its own here.
enum ExitStatus {
    kEnded = 0,
    kUsage = 2,
    kOutOfMemory = Yarro::kShaderTrialOutOfMemoryStatus,
    kNoDevice = 4,
    kDeviceLost = 6,
};

// Where the answers go: standard output as the process started. What the libraries
// print goes to standard error instead.
int sAnswers = -1;

// Sole owner of one COM reference, released at the end of the scope. Copying is deleted because a
// second owner would release the same reference twice.
template <typename Interface> class Com {
  public:
    Com() = default;
    ~Com() { Reset(); }
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;

    Interface* Get() const { return mPointer; }
    Interface* operator->() const { return mPointer; }
    // For calls that hand back an interface through an out parameter. The old reference is
    // released first, since the callee overwrites the pointer without looking at it.
    Interface** Put() {
        Reset();
        return &mPointer;
    }
    void Reset() {
        if (mPointer != nullptr) {
            mPointer->Release();
            mPointer = nullptr;
        }
    }

  private:
    Interface* mPointer = nullptr;
};

// Writes straight to the descriptor with no stdio buffer between, so an answer is already out when
// the process later leaves through _exit.
void Answer(const ShaderTrialAnswer& answer) {
    const std::string line = Yarro::FormatShaderTrialAnswer(answer);
    _write(sAnswers, line.data(), static_cast<unsigned int>(line.size()));
}

// Installed as the new handler, where returning would make operator new try the allocation again
// without end; ending the process breaks that loop. It writes through sAnswers, which must be set
// before the handler is installed.
[[noreturn]] void EndOutOfMemory() {
    Answer({ ShaderTrialAnswerKind::OutOfMemory, {} });
    _exit(kOutOfMemory);
}

// Fills the whole buffer or returns false. A pipe may deliver fewer bytes than asked, so it reads
// on until size is used up; end of input and a read error both give false, even after part of the
// data came.
bool ReadInput(void* data, size_t size) {
    auto* bytes = static_cast<char*>(data);
    while (size > 0) {
        // _read counts in int, so one call asks for at most 1 MiB: a 2.5 MiB block takes at least
        // three calls.
        const int count = _read(0, bytes, static_cast<unsigned int>(std::min<size_t>(size, 1 << 20)));
        if (count <= 0) {
            return false;
        }
        bytes += count;
        size -= static_cast<size_t>(count);
    }
    return true;
}

// GetProcAddress returns a generic function pointer; Function must be the exact type of the
// export, calling convention included, as nothing checks it.
template <typename Function> Function ProcAs(FARPROC proc) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(proc));
}

// The job the process puts itself in once its device is made: its committed memory
// may grow by the trial's share past what it holds now.
bool LimitMemory() {
    PROCESS_MEMORY_COUNTERS counters {};
    counters.cb = sizeof(counters);
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters))) {
        return false;
    }
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits {};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_PROCESS_MEMORY;
    // PagefileUsage is the memory the process has committed so far, so this must run after the
    // device is made. With 100 MiB committed and a share of 512 MiB, the limit is 612 MiB for the
    // whole process.
    limits.ProcessMemoryLimit = counters.PagefileUsage + static_cast<SIZE_T>(Yarro::kShaderTrialMemoryBytes);
    return job != nullptr && SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof(limits)) &&
           AssignProcessToJobObject(job, GetCurrentProcess());
}

// Members are destroyed in reverse order, so the context is released before the device. The
// adapter name stays empty when it could not be read.
struct Device {
    Com<ID3D11Device> device;
    Com<ID3D11DeviceContext> context;
    pD3DCompile compile = nullptr;
    std::string adapter;
};

// The device as the program makes its own first: the hardware one.
bool MakeDevice(Device& made) {
    // Both libraries are loaded at run time, so a missing one makes this return false instead of
    // keeping the process from starting. They are not freed, because made.compile points into the
    // compiler library for as long as programs are tried.
    HMODULE d3d11 = LoadLibraryW(L"d3d11.dll");
    HMODULE compiler = LoadLibraryW(L"D3DCompiler_47.dll");
    const auto createDevice =
        d3d11 != nullptr ? ProcAs<PFN_D3D11_CREATE_DEVICE>(GetProcAddress(d3d11, "D3D11CreateDevice")) : nullptr;
    made.compile = compiler != nullptr ? ProcAs<pD3DCompile>(GetProcAddress(compiler, "D3DCompile")) : nullptr;
    if (createDevice == nullptr || made.compile == nullptr) {
        return false;
    }
    // With no list of levels passed, Direct3D tries 11_0 and then lower ones, and overwrites this
    // with the level it got; a device below 11_0 is therefore accepted.
    D3D_FEATURE_LEVEL level = D3D_FEATURE_LEVEL_11_0;
    if (FAILED(createDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, nullptr, 0, D3D11_SDK_VERSION,
                            made.device.Put(), &level, made.context.Put()))) {
        return false;
    }
    Com<IDXGIDevice> dxgiDevice;
    Com<IDXGIAdapter> adapter;
    DXGI_ADAPTER_DESC description {};
    // A failure from here on leaves only the name empty; the device still counts as made.
    if (SUCCEEDED(made.device->QueryInterface(__uuidof(IDXGIDevice), reinterpret_cast<void**>(dxgiDevice.Put()))) &&
        SUCCEEDED(dxgiDevice->GetAdapter(adapter.Put())) && SUCCEEDED(adapter->GetDesc(&description))) {
        char narrow[128] = {};
        // At most 127 bytes are copied into the zeroed array, so the text stays terminated. A
        // character the current locale cannot convert gives -1, and the name is left empty.
        if (std::wcstombs(narrow, description.Description, sizeof(narrow) - 1) != static_cast<size_t>(-1)) {
            made.adapter = narrow;
        }
    }
    return true;
}

// The compiled code of a stage, or null with the compiler's message (or out of memory).
bool CompileStage(const Device& device, const std::string& source, const char* entry, const char* target, UINT flags,
                  Com<ID3DBlob>& code, ShaderTrialAnswer& failure) {
    Com<ID3DBlob> errors;
    const HRESULT result = device.compile(source.data(), source.size(), nullptr, nullptr, nullptr, entry, target, flags,
                                          0, code.Put(), errors.Put());
    // Tested before the general failure, because E_OUTOFMEMORY is a failing result too and would
    // otherwise be reported as a fault of the shader.
    if (result == E_OUTOFMEMORY) {
        failure = { ShaderTrialAnswerKind::OutOfMemory, {} };
        return false;
    }
    if (FAILED(result)) {
        std::string message = std::string(entry) + ": ";
        // The compiler may fail without giving any message, so the blob can be null; the answer
        // then holds only the entry point's name.
        if (errors.Get() != nullptr) {
            message.append(static_cast<const char*>(errors->GetBufferPointer()), errors->GetBufferSize());
        }
        failure = { ShaderTrialAnswerKind::Failed, message };
        return false;
    }
    return true;
}

// Expects 1 to 4 floats. The size of the format has to equal the attribute's float count, since
// the appended offsets of the layout and the stride in DrawOnce are worked out separately.
DXGI_FORMAT FormatOf(uint8_t floats) {
    switch (floats) {
        case 1:
            return DXGI_FORMAT_R32_FLOAT;
        case 2:
            return DXGI_FORMAT_R32G32_FLOAT;
        case 3:
            return DXGI_FORMAT_R32G32B32_FLOAT;
        default:
            return DXGI_FORMAT_R32G32B32A32_FLOAT;
    }
}

// The input elements the attributes name: each a semantic followed by its index.
std::vector<D3D11_INPUT_ELEMENT_DESC> ElementsOf(const ShaderTrialRequest& request, std::vector<std::string>& names) {
    // All names are stored before the loop below takes their c_str pointers, because a growing
    // vector moves its strings. The elements point into names, so the caller must keep it
    // unchanged until the input layout is created.
    names.clear();
    std::vector<D3D11_INPUT_ELEMENT_DESC> elements;
    for (const auto& attribute : request.attributes) {
        // TEXCOORD12 splits into TEXCOORD and 12: the last non-digit is at 7, so digits is 8. A
        // name without digits is kept whole and gets index 0, as strtoul reads an empty string.
        const size_t digits = attribute.name.find_last_not_of("0123456789") + 1;
        names.push_back(attribute.name.substr(0, digits));
    }
    for (size_t i = 0; i < request.attributes.size(); i++) {
        const auto& attribute = request.attributes[i];
        const UINT index = static_cast<UINT>(std::strtoul(attribute.name.c_str() + names[i].size(), nullptr, 10));
        elements.push_back({ names[i].c_str(), index, FormatOf(attribute.floats), 0, D3D11_APPEND_ALIGNED_ELEMENT,
                             D3D11_INPUT_PER_VERTEX_DATA, 0 });
    }
    return elements;
}

// Draws the program once over the target and waits for the device to finish; false
// when the device was lost.
bool DrawOnce(const Device& device, ID3D11VertexShader* vertex, ID3D11PixelShader* pixel, ID3D11InputLayout* layout,
              const ShaderTrialRequest& request) {
    D3D11_TEXTURE2D_DESC target {};
    target.Width = kTargetSide;
    target.Height = kTargetSide;
    target.MipLevels = 1;
    target.ArraySize = 1;
    target.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
    target.SampleDesc.Count = 1;
    target.Usage = D3D11_USAGE_DEFAULT;
    target.BindFlags = D3D11_BIND_RENDER_TARGET;
    Com<ID3D11Texture2D> texture;
    Com<ID3D11RenderTargetView> view;
    // Copied from the target so that the formats match, as the copy between them needs. Only a
    // single pixel is read back, which is enough to make the processor wait for the draw.
    D3D11_TEXTURE2D_DESC staged = target;
    staged.Width = 1;
    staged.Height = 1;
    staged.Usage = D3D11_USAGE_STAGING;
    staged.BindFlags = 0;
    staged.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
    Com<ID3D11Texture2D> readBack;
    if (FAILED(device.device->CreateTexture2D(&target, nullptr, texture.Put())) ||
        FAILED(device.device->CreateRenderTargetView(texture.Get(), nullptr, view.Put())) ||
        FAILED(device.device->CreateTexture2D(&staged, nullptr, readBack.Put()))) {
        return false;
    }

    size_t floats = 0;
    for (const auto& attribute : request.attributes) {
        floats += attribute.floats;
    }
    // Each vertex starts with four position floats, so fewer would make the resize below shrink
    // it. Attributes of 4, 2 and 3 floats give 9 per vertex: five are filled with 0.5, the stride
    // is 36 bytes and the buffer holds 54 floats.
    floats = std::max<size_t>(floats, 4);
    // Both triangles run clockwise on screen, which the default rasterizer state takes as front
    // facing; the other order would be culled and no pixel shader would run.
    const float corners[6][2] = { { -1, -1 }, { -1, 1 }, { 1, 1 }, { -1, -1 }, { 1, 1 }, { 1, -1 } };
    std::vector<float> vertices;
    for (const auto& corner : corners) {
        vertices.insert(vertices.end(), { corner[0], corner[1], 0.0f, 1.0f });
        vertices.resize(vertices.size() + floats - 4, 0.5f);
    }
    D3D11_BUFFER_DESC bufferDesc {};
    bufferDesc.ByteWidth = static_cast<UINT>(vertices.size() * sizeof(float));
    bufferDesc.Usage = D3D11_USAGE_DEFAULT;
    bufferDesc.BindFlags = D3D11_BIND_VERTEX_BUFFER;
    D3D11_SUBRESOURCE_DATA data {};
    data.pSysMem = vertices.data();
    Com<ID3D11Buffer> buffer;
    if (FAILED(device.device->CreateBuffer(&bufferDesc, &data, buffer.Put()))) {
        return false;
    }

    ID3D11DeviceContext* context = device.context.Get();
    ID3D11RenderTargetView* views[] = { view.Get() };
    context->OMSetRenderTargets(1, views, nullptr);
    const D3D11_VIEWPORT viewport { 0, 0, static_cast<float>(kTargetSide), static_cast<float>(kTargetSide), 0, 1 };
    context->RSSetViewports(1, &viewport);
    const UINT stride = static_cast<UINT>(floats * sizeof(float));
    const UINT offset = 0;
    ID3D11Buffer* buffers[] = { buffer.Get() };
    context->IASetVertexBuffers(0, 1, buffers, &stride, &offset);
    context->IASetInputLayout(layout);
    context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    context->VSSetShader(vertex, nullptr, 0);
    context->PSSetShader(pixel, nullptr, 0);
    context->Draw(6, 0);
    // Right, bottom and back are exclusive, so this box is the one pixel at 512, 512.
    const D3D11_BOX middle { kTargetSide / 2, kTargetSide / 2, 0, kTargetSide / 2 + 1, kTargetSide / 2 + 1, 1 };
    context->CopySubresourceRegion(readBack.Get(), 0, 0, 0, 0, texture.Get(), 0, &middle);
    D3D11_MAPPED_SUBRESOURCE mapped {};
    // Without the do-not-wait flag, Map blocks until the copy is done, and the copy depends on the
    // draw. A driver that hangs on the program therefore holds the process here.
    const HRESULT result = context->Map(readBack.Get(), 0, D3D11_MAP_READ, 0, &mapped);
    if (SUCCEEDED(result)) {
        context->Unmap(readBack.Get(), 0);
    }
    // The context keeps references to what is bound; unbinding lets the objects of this trial be
    // freed before the next one.
    context->ClearState();
    return SUCCEEDED(result);
}

// Stops at the first step that fails: the pixel shader is not compiled when the vertex shader did
// not compile. Nothing is kept between calls except the device itself.
ShaderTrialAnswer Try(const Device& device, const ShaderTrialRequest& request) {
    Com<ID3DBlob> vertexCode;
    Com<ID3DBlob> pixelCode;
    ShaderTrialAnswer failure;
    // The program's own targets and flags (gfx_direct3d11.cpp).
    if (!CompileStage(device, request.vertexSource, "VSMain", "vs_4_0", D3DCOMPILE_OPTIMIZATION_LEVEL2, vertexCode,
                      failure) ||
        !CompileStage(device, request.fragmentSource, "PSMain", "ps_4_0", D3DCOMPILE_SKIP_OPTIMIZATION, pixelCode,
                      failure)) {
        return failure;
    }
    Com<ID3D11VertexShader> vertex;
    Com<ID3D11PixelShader> pixel;
    Com<ID3D11InputLayout> layout;
    std::vector<std::string> names;
    const auto elements = ElementsOf(request, names);
    if (FAILED(device.device->CreateVertexShader(vertexCode->GetBufferPointer(), vertexCode->GetBufferSize(), nullptr,
                                                 vertex.Put())) ||
        FAILED(device.device->CreatePixelShader(pixelCode->GetBufferPointer(), pixelCode->GetBufferSize(), nullptr,
                                                pixel.Put())) ||
        FAILED(device.device->CreateInputLayout(elements.data(), static_cast<UINT>(elements.size()),
                                                vertexCode->GetBufferPointer(), vertexCode->GetBufferSize(),
                                                layout.Put()))) {
        return { ShaderTrialAnswerKind::Failed, "the device took not its shaders or input layout" };
    }
    if (!DrawOnce(device, vertex.Get(), pixel.Get(), layout.Get(), request)) {
        // Leaves without an answer to this request; the exit status alone tells what happened.
        // DrawOnce also returns false when a texture, view or buffer cannot be created, so those
        // end here too.
        _exit(kDeviceLost);
    }
    return { ShaderTrialAnswerKind::Passed, {} };
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: quillon-shader-trial PARENT-PROCESS-ID\n", stderr);
        return kUsage;
    }
    // A fault ends the process without a dialog; the job it runs in reports it.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    // The streams carry bytes: no line ending is translated.
    _setmode(0, _O_BINARY);
    // The duplicate must be taken before descriptor 1 is pointed at standard error, or the answers
    // would go there as well.
    sAnswers = _dup(1);
    _setmode(sAnswers, _O_BINARY);
    _dup2(2, 1);
    std::set_new_handler(EndOutOfMemory);

    Device device;
    if (!MakeDevice(device)) {
        std::fputs("quillon-shader-trial: no Direct3D 11 device\n", stderr);
        return kNoDevice;
    }
    // The driver answer comes before any request is read, so it is the first line on the answer
    // stream.
    Answer({ ShaderTrialAnswerKind::Driver, Yarro::ShaderTrialDriverName({ "Direct3D 11", device.adapter }) });
    if (!LimitMemory()) {
        std::fputs("quillon-shader-trial: the memory cannot be limited\n", stderr);
        return kNoDevice;
    }
    for (;;) {
        std::string error;
        const auto request = Yarro::ReadShaderTrialRequest(ReadInput, error);
        // An empty error means the input ended, which is the normal way out with status 0; a
        // filled one means a request was malformed, and nothing after it is read.
        if (!request.has_value()) {
            if (!error.empty()) {
                std::fprintf(stderr, "quillon-shader-trial: the input is refused: %s\n", error.c_str());
            }
            return error.empty() ? kEnded : kUsage;
        }
        // Each request is answered before the next is read, so answers come in the order of the
        // requests.
        Answer(Try(device, *request));
    }
}
