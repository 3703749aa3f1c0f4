// The shader trial process of the OpenGL back-end (gfx_shader_trials.h): started by
// the program with its own process id as the only argument, it makes an OpenGL context
// as the program's window does, says which driver it is on, and then compiles, links
// and draws once each program it is sent, answering each (gfx_shader_trial_protocol.h).
// A driver that crashes or holds on a program ends or holds this process alone; the
// program ends it when it takes too long. Its address space may grow by 512 MiB past
// what its context took, and it dies with the program.
#include "yarro/backends/gfx_shader_trial_protocol.h"

#include <GL/glew.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <new>
#include <string>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

using Yarro::ShaderTrialAnswer;
using Yarro::ShaderTrialAnswerKind;
using Yarro::ShaderTrialRequest;

// The side of the square a program is drawn over: as many fragments as a window.
constexpr int kTargetSide = 1024;
// The most of a driver's message an answer carries.
constexpr GLsizei kMaxMessage = 1024;

enum ExitStatus {
    kEnded = 0,
    kUsage = 2,
    kOutOfMemory = Yarro::kShaderTrialOutOfMemoryStatus,
    kNoContext = 4,
    kOrphaned = 5,
};

// Where the answers go: standard output as the process started. What the libraries
// print goes to standard error instead.
int sAnswers = -1;

void WriteAll(int descriptor, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t written = write(descriptor, data, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
}

void Answer(const ShaderTrialAnswer& answer) {
    const std::string line = Yarro::FormatShaderTrialAnswer(answer);
    WriteAll(sAnswers, line.data(), line.size());
}

// Says the trial ran out of memory and ends; safe in a signal handler.
[[noreturn]] void EndOutOfMemory() {
    static constexpr char kLine[] = "memory\n";
    WriteAll(sAnswers, kLine, sizeof(kLine) - 1);
    _exit(kOutOfMemory);
}

// A fault right after a call failed for want of memory is the driver using an
// allocation it did not get; any other fault ends the process as it would have.
void OnFault(int) {
    if (errno == ENOMEM) {
        EndOutOfMemory();
    }
}

void InstallFaultHandlers() {
    static std::vector<char> alternateStack(size_t { 64 } << 10);
    stack_t stack {};
    stack.ss_sp = alternateStack.data();
    stack.ss_size = alternateStack.size();
    sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_handler = OnFault;
    // Handled once: returning from the handler meets the fault again, now unhandled.
    action.sa_flags = SA_ONSTACK | SA_RESETHAND | SA_NODEFER;
    for (int signal : { SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL }) {
        sigaction(signal, &action, nullptr);
    }
    std::set_new_handler(EndOutOfMemory);
}

// The address space the process holds now, in bytes; 0 when unknown.
rlim_t AddressSpace() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmSize:", 0) == 0) {
            return static_cast<rlim_t>(std::strtoull(line.c_str() + 7, nullptr, 10)) << 10;
        }
    }
    return 0;
}

bool LimitMemory() {
    const rlim_t held = AddressSpace();
    const rlim_t most = held + static_cast<rlim_t>(Yarro::kShaderTrialMemoryBytes);
    const rlimit limit { most, most };
    return held != 0 && setrlimit(RLIMIT_AS, &limit) == 0;
}

bool ReadInput(void* data, size_t size) {
    auto* bytes = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t count = read(STDIN_FILENO, bytes, size);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return false;
        }
        bytes += count;
        size -= static_cast<size_t>(count);
    }
    return true;
}

std::string GlText(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text != nullptr ? text : "";
}

std::string ShaderMessage(GLuint shader) {
    std::string message(kMaxMessage, '\0');
    GLsizei length = 0;
    glGetShaderInfoLog(shader, kMaxMessage, &length, message.data());
    message.resize(static_cast<size_t>(length));
    return message;
}

std::string ProgramMessage(GLuint program) {
    std::string message(kMaxMessage, '\0');
    GLsizei length = 0;
    glGetProgramInfoLog(program, kMaxMessage, &length, message.data());
    message.resize(static_cast<size_t>(length));
    return message;
}

// A compiled stage, or 0 with the driver's message.
GLuint CompileStage(GLenum stage, const std::string& source, std::string& message) {
    const GLuint shader = glCreateShader(stage);
    const GLchar* text = source.c_str();
    const GLint length = static_cast<GLint>(source.size());
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE) {
        return shader;
    }
    message = (stage == GL_VERTEX_SHADER ? "the vertex shader: " : "the fragment shader: ") + ShaderMessage(shader);
    glDeleteShader(shader);
    return 0;
}

// A quad over the whole target: each vertex its position in clip space, then 0.5 for
// every other float of the layout.
std::vector<float> QuadVertices(const ShaderTrialRequest& request, GLsizei& stride) {
    size_t floats = 0;
    for (const auto& attribute : request.attributes) {
        floats += attribute.floats;
    }
    floats = std::max<size_t>(floats, 4);
    stride = static_cast<GLsizei>(floats * sizeof(float));
    const float corners[6][2] = { { -1, -1 }, { 1, -1 }, { 1, 1 }, { -1, -1 }, { 1, 1 }, { -1, 1 } };
    std::vector<float> vertices;
    for (const auto& corner : corners) {
        vertices.insert(vertices.end(), { corner[0], corner[1], 0.0f, 1.0f });
        vertices.resize(vertices.size() + floats - 4, 0.5f);
    }
    return vertices;
}

// Draws the linked program once over the target and waits for the driver to finish.
void DrawOnce(GLuint program, const ShaderTrialRequest& request) {
    GLuint framebuffer = 0;
    GLuint colour = 0;
    glGenTextures(1, &colour);
    glBindTexture(GL_TEXTURE_2D, colour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kTargetSide, kTargetSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    glViewport(0, 0, kTargetSide, kTargetSide);

    GLsizei stride = 0;
    const std::vector<float> vertices = QuadVertices(request, stride);
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    glUseProgram(program);
    std::vector<GLint> enabled;
    size_t offset = 0;
    for (const auto& attribute : request.attributes) {
        const GLint location = glGetAttribLocation(program, attribute.name.c_str());
        if (location >= 0) {
            glEnableVertexAttribArray(static_cast<GLuint>(location));
            glVertexAttribPointer(static_cast<GLuint>(location), attribute.floats, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offset * sizeof(float)));
            enabled.push_back(location);
        }
        offset += attribute.floats;
    }
    glDrawArrays(GL_TRIANGLES, 0, 6);
    uint8_t pixel[4] = {};
    glReadPixels(kTargetSide / 2, kTargetSide / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);

    for (GLint location : enabled) {
        glDisableVertexAttribArray(static_cast<GLuint>(location));
    }
    glUseProgram(0);
    glDeleteBuffers(1, &buffer);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &colour);
}

ShaderTrialAnswer Try(const ShaderTrialRequest& request) {
    std::string message;
    const GLuint vertex = CompileStage(GL_VERTEX_SHADER, request.vertexSource, message);
    const GLuint fragment = vertex != 0 ? CompileStage(GL_FRAGMENT_SHADER, request.fragmentSource, message) : 0;
    if (fragment == 0) {
        if (vertex != 0) {
            glDeleteShader(vertex);
        }
        return { ShaderTrialAnswerKind::Failed, message };
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        message = "the program: " + ProgramMessage(program);
        glDeleteProgram(program);
        return { ShaderTrialAnswerKind::Failed, message };
    }
    DrawOnce(program, request);
    glDeleteProgram(program);
    if (glGetError() == GL_OUT_OF_MEMORY) {
        return { ShaderTrialAnswerKind::OutOfMemory, {} };
    }
    return { ShaderTrialAnswerKind::Passed, {} };
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: quillon-shader-trial PARENT-PROCESS-ID\n", stderr);
        return kUsage;
    }
    // Killed when the program ends, however it ends; a program gone already is noticed.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != static_cast<pid_t>(std::strtol(argv[1], nullptr, 10))) {
        return kOrphaned;
    }
    // A crash leaves no core file in the program's home.
    const rlimit noCore { 0, 0 };
    setrlimit(RLIMIT_CORE, &noCore);
    sAnswers = dup(STDOUT_FILENO);
    dup2(STDERR_FILENO, STDOUT_FILENO);
    // Every thread allocates from one arena: each arena of its own would reserve 64 MiB
    // of the address space the trial may take.
    mallopt(M_ARENA_MAX, 1);

    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "quillon-shader-trial: no display: %s\n", SDL_GetError());
        return kNoContext;
    }
    // The attributes of the program's own window (gfx_sdl2.cpp).
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("quillon-shader-trial", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 64,
                                          64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
    glewExperimental = GL_TRUE;
    if (context == nullptr || glewInit() != GLEW_OK) {
        std::fprintf(stderr, "quillon-shader-trial: no OpenGL context: %s\n", SDL_GetError());
        return kNoContext;
    }
    Answer({ ShaderTrialAnswerKind::Driver,
             Yarro::ShaderTrialDriverName({ GlText(GL_VENDOR), GlText(GL_RENDERER), GlText(GL_VERSION) }) });
    if (!LimitMemory()) {
        std::fputs("quillon-shader-trial: the address space cannot be limited\n", stderr);
        return kNoContext;
    }
    InstallFaultHandlers();

    for (;;) {
        std::string error;
        const auto request = Yarro::ReadShaderTrialRequest(ReadInput, error);
        if (!request.has_value()) {
            if (!error.empty()) {
                std::fprintf(stderr, "quillon-shader-trial: the input is refused: %s\n", error.c_str());
            }
            return error.empty() ? kEnded : kUsage;
        }
        Answer(Try(*request));
    }
}
