// Custom shaders: display lists push a shader resource by path for the triangles that
// follow; the id on top of the stack travels in the shader options, and the back-ends
// ask for the resource name when they build the program.
#include "yarro/ShaderIds.h"
#include "yarro/interpreter.h"
#include "yarro/interpreter_handlers.h"

#include <spdlog/spdlog.h>


namespace Yarro {

namespace {

constexpr size_t kResourcePrefixLength = 7;

} // namespace

bool Interpreter::PushCustomShader(const char* path) {
    if (!gfx_is_resource_path(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(path)))) {
        return false;
    }
    const char* name = path + kResourcePrefixLength;
    int64_t id = -1;
    for (const auto& [knownId, knownName] : CustomShaders) {
        if (knownName == name) {
            id = knownId;
            break;
        }
    }
    if (id < 0) {
        id = NextShaderId++;
        CustomShaders.emplace(id, name);
    }
    ShaderStack.push_back(id);
    return true;
}

void Interpreter::PopCustomShader() {
    if (!ShaderStack.empty()) {
        ShaderStack.pop_back();
    }
}

void Interpreter::ClearCustomShaderStack() {
    ShaderStack.clear();
}

const std::string* Interpreter::CustomShaderName(int64_t id) const {
    const auto found = CustomShaders.find(id);
    return found != CustomShaders.end() ? &found->second : nullptr;
}

bool gfx_push_shader_handler_custom(Gfx**, Gfx* cmd) {
    const auto interpreter = Interpreter::GetInstance();
    const auto* path = reinterpret_cast<const char*>(interpreter->SegAddr(cmd->w1));
    if (!interpreter->PushCustomShader(path)) {
        spdlog::default_logger_raw()->log(
            spdlog::source_loc { __FILE__, __LINE__, "Yarro::gfx_push_shader" }, spdlog::level::err,
            "G_PUSH_SHADER: Shader is not a valid VRK resource name, unable to register push shader");
    }
    return false;
}

bool gfx_pop_shader_handler_custom(Gfx**, Gfx*) {
    Interpreter::GetInstance()->PopCustomShader();
    return false;
}

std::optional<std::string> gfx_get_custom_shader_name(int16_t id) {
    const auto interpreter = Interpreter::GetInstance();
    if (interpreter == nullptr) {
        return std::nullopt;
    }
    const std::string* name = interpreter->CustomShaderName(id);
    return name != nullptr ? std::optional<std::string>(*name) : std::nullopt;
}

} // namespace Yarro
