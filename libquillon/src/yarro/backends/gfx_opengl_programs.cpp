// The OpenGL back-end's shader programs: generated from the templates, compiled,
// linked, registered under their shader id pair and made current.
#include "yarro/backends/gfx_opengl.h"

#include "corran/utils/LogText.h"
#include "yarro/ShaderIds.h"
#include "yarro/backends/gfx_opengl_shaders.h"
#include "yarro/backends/gfx_shader_template.h"

#include <GL/glew.h>
#include <fmt/format.h>
#include <spdlog/spdlog.h>

namespace Yarro {

namespace {

constexpr const char* kUniformNames[ShaderProgramOGL::UNIFORM_COUNT] = {
    "frame_count",   "noise_scale",    "prim_depth",       "uLodParams",
    "lod_max",       "texture_width",  "texture_height",   "texture_filtering",
};

// What a program is called in the log: its template and its shader id pair.
std::string ProgramName(const std::optional<std::string>& customName, uint64_t shaderId0, uint64_t shaderId1) {
    const std::string path = customName.has_value() ? *customName + kFragmentShaderTemplate.extension
                                                    : std::string(kFragmentShaderTemplate.defaultPath);
    // A custom name comes from a mod's display list.
    return fmt::format("\"{}\" (shader ids {:#018x}, {:#018x})", Corran::EscapeForLog(path), shaderId0, shaderId1);
}

std::string ShaderInfoLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<size_t>(length > 0 ? length : 0), '\0');
    if (length > 0) {
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        log.resize(log.find('\0') == std::string::npos ? log.size() : log.find('\0'));
    }
    return log;
}

std::string ProgramInfoLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<size_t>(length > 0 ? length : 0), '\0');
    if (length > 0) {
        glGetProgramInfoLog(program, length, nullptr, log.data());
        log.resize(log.find('\0') == std::string::npos ? log.size() : log.find('\0'));
    }
    return log;
}

// A compiled shader of one stage, or 0 when the driver refuses it (logged).
GLuint CompileStage(GLenum stage, const std::string& source, const std::string& name) {
    const GLuint shader = glCreateShader(stage);
    const GLchar* text = source.c_str();
    const GLint length = static_cast<GLint>(source.size());
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        SPDLOG_ERROR("OpenGL: the {} shader of {} failed to compile: {}",
                     stage == GL_VERTEX_SHADER ? "vertex" : "fragment", name, ShaderInfoLog(shader));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// The attributes of a program in the order of the vertex layout: name and floats.
struct Attribute {
    std::string name;
    uint8_t size;
};

std::vector<Attribute> VertexLayout(const CCFeatures& features) {
    std::vector<Attribute> layout { { "aVtxPos", 4 } };
    for (int i = 0; i < 2; i++) {
        if (!features.UsedTextures[i]) {
            continue;
        }
        layout.push_back({ fmt::format("aTexCoord{}", i), 2 });
        if (features.Clamp[i][0]) {
            layout.push_back({ fmt::format("aTexClamp{}{}", "S", i), 1 });
        }
        if (features.Clamp[i][1]) {
            layout.push_back({ fmt::format("aTexClamp{}{}", "T", i), 1 });
        }
    }
    if (features.OptFog) {
        layout.push_back({ "aFog", 4 });
    }
    if (features.OptGrayscale) {
        layout.push_back({ "aGrayscaleColor", 4 });
    }
    for (int k = 1; k <= features.NumInputs; k++) {
        layout.push_back({ fmt::format("aInput{}", k), static_cast<uint8_t>(features.OptAlpha ? 4 : 3) });
    }
    return layout;
}

} // namespace

bool GfxRenderingAPIOGL::TryBuildProgram(const CCFeatures& features, const std::optional<std::string>& customName,
                                         const std::string& name, TemplateReader reader, ShaderProgramOGL& record) {
    const auto fragmentSource = BuildFsShader(features, mFilter, srgb_mode, customName, reader);
    const auto vertexSource = BuildVsShader(features, customName, reader);
    record.float_count = static_cast<uint8_t>(GetVsShaderFloatCount());
    if (!fragmentSource.has_value() || !vertexSource.has_value()) {
        SPDLOG_ERROR("OpenGL: no shader source for {}", name);
        return false;
    }

    const GLuint vertexShader = CompileStage(GL_VERTEX_SHADER, *vertexSource, name);
    const GLuint fragmentShader = vertexShader != 0 ? CompileStage(GL_FRAGMENT_SHADER, *fragmentSource, name) : 0;
    if (vertexShader == 0 || fragmentShader == 0) {
        if (vertexShader != 0) {
            glDeleteShader(vertexShader);
        }
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    glLinkProgram(program);
    // The program keeps what it needs; the shaders go with it.
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        SPDLOG_ERROR("OpenGL: the program of {} failed to link: {}", name, ProgramInfoLog(program));
        glDeleteProgram(program);
        return false;
    }

    if (record.float_count != ExpectedVertexFloats(features)) {
        SPDLOG_ERROR("OpenGL: the vertex template of {} declares {} floats per vertex where the interpreter writes {}",
                     name, record.float_count, ExpectedVertexFloats(features));
        glDeleteProgram(program);
        return false;
    }
    record.program_object = program;
    const auto layout = VertexLayout(features);
    record.attribute_count = static_cast<uint8_t>(layout.size());
    for (size_t i = 0; i < layout.size(); i++) {
        record.attribute_locations[i] = glGetAttribLocation(program, layout[i].name.c_str());
        record.attribute_sizes[i] = layout[i].size;
    }
    for (int u = 0; u < ShaderProgramOGL::UNIFORM_COUNT; u++) {
        record.uniform_locations[u] = glGetUniformLocation(program, kUniformNames[u]);
    }
    record.usable = true;
    return true;
}

void GfxRenderingAPIOGL::BuildProgram(uint64_t shaderId0, uint64_t shaderId1, ShaderProgramOGL& record) {
    CCFeatures features {};
    gfx_cc_get_features(shaderId0, shaderId1, &features);
    record.input_count = static_cast<uint8_t>(features.NumInputs);
    for (int i = 0; i < 2; i++) {
        record.uses_texture[i] = features.UsedTextures[i];
        record.uses_mask[i] = features.UsedMasks[i];
        record.uses_blend[i] = features.UsedBlend[i];
    }
    for (int32_t& location : record.uniform_locations) {
        location = -1;
    }

    const auto customName = gfx_get_custom_shader_name(features.ShaderId);
    const std::string name = ProgramName(customName, shaderId0, shaderId1);
    const tamsel::IncludeLoader reader = mTemplateReader != nullptr ? mTemplateReader : &LoadShaderInclude;
    if (TryBuildProgram(features, customName, name, reader, record)) {
        return;
    }
    // A mod or language pack may replace the templates with ones that do not work:
    // the framework's own default template still draws the game.
    const std::string ownName = ProgramName(std::nullopt, shaderId0, shaderId1);
    if (mOwnTemplateReader != nullptr) {
        SPDLOG_WARN("OpenGL: building {} from the framework's own templates instead", ownName);
    }
    if (mOwnTemplateReader == nullptr ||
        !TryBuildProgram(features, std::nullopt, ownName, mOwnTemplateReader, record)) {
        SPDLOG_ERROR("OpenGL: the program of {} is unusable; its draws are skipped", name);
    }
}

ShaderProgram* GfxRenderingAPIOGL::CreateAndLoadNewShader(uint64_t shaderId0, uint64_t shaderId1) {
    const auto key = std::make_pair(shaderId0, shaderId1);
    auto [entry, inserted] = mPrograms.try_emplace(key);
    ShaderProgramOGL& record = entry->second;
    if (!inserted) {
        // Built before: a failed build is not tried again.
        LoadShader(&record);
        return &record;
    }
    BuildProgram(shaderId0, shaderId1, record);
    LoadShader(&record);
    if (!record.usable) {
        return &record;
    }
    const struct {
        const char* name;
        int unit;
        bool used;
    } samplers[] = {
        { "uTex0", 0, record.uses_texture[0] },    { "uTex1", 1, record.uses_texture[1] },
        { "uTexMask0", 2, record.uses_mask[0] },   { "uTexMask1", 3, record.uses_mask[1] },
        { "uTexBlend0", 4, record.uses_blend[0] }, { "uTexBlend1", 5, record.uses_blend[1] },
    };
    for (const auto& sampler : samplers) {
        if (sampler.used) {
            glUniform1i(glGetUniformLocation(record.program_object, sampler.name), sampler.unit);
        }
    }
    return &record;
}

ShaderProgram* GfxRenderingAPIOGL::LookupShader(uint64_t shaderId0, uint64_t shaderId1) {
    const auto found = mPrograms.find(std::make_pair(shaderId0, shaderId1));
    return found != mPrograms.end() ? &found->second : nullptr;
}

void GfxRenderingAPIOGL::ShaderGetInfo(ShaderProgram* program, uint8_t* numInputs, bool usedTextures[2]) {
    const auto* record = static_cast<ShaderProgramOGL*>(program);
    *numInputs = record->input_count;
    usedTextures[0] = record->uses_texture[0];
    usedTextures[1] = record->uses_texture[1];
}

void GfxRenderingAPIOGL::EnableProgramInputs(ShaderProgramOGL& program) {
    const GLsizei stride = static_cast<GLsizei>(program.float_count * sizeof(float));
    size_t offset = 0;
    for (int i = 0; i < program.attribute_count; i++) {
        const GLint location = program.attribute_locations[i];
        if (location >= 0) {
            glEnableVertexAttribArray(static_cast<GLuint>(location));
            glVertexAttribPointer(static_cast<GLuint>(location), program.attribute_sizes[i], GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offset * sizeof(float)));
        }
        offset += program.attribute_sizes[i];
    }
}

void GfxRenderingAPIOGL::DisableProgramInputs(ShaderProgramOGL& program) {
    for (int i = 0; i < program.attribute_count; i++) {
        if (program.attribute_locations[i] >= 0) {
            glDisableVertexAttribArray(static_cast<GLuint>(program.attribute_locations[i]));
        }
    }
}

void GfxRenderingAPIOGL::UseProgram(ShaderProgramOGL& program) {
    if (!mShadowing || mEnabledProgram != &program) {
        glUseProgram(program.program_object);
        EnableProgramInputs(program);
        mEnabledProgram = &program;
    }
    glUniform1i(program.uniform_locations[ShaderProgramOGL::FRAME_COUNT], static_cast<GLint>(mFrameCount));
    glUniform1f(program.uniform_locations[ShaderProgramOGL::NOISE_SCALE], mNoiseScale);
}

void GfxRenderingAPIOGL::LoadShader(ShaderProgram* program) {
    auto* record = static_cast<ShaderProgramOGL*>(program);
    mCurrentProgram = record;
    // An unusable program never reaches the device; draws with it are skipped.
    if (record->usable) {
        UseProgram(*record);
    }
}

void GfxRenderingAPIOGL::UnloadShader(ShaderProgram* program) {
    if (program != nullptr && program == mEnabledProgram) {
        DisableProgramInputs(*mEnabledProgram);
        mEnabledProgram = nullptr;
    }
}

void GfxRenderingAPIOGL::ClearShaderCache() {
    if (mEnabledProgram != nullptr) {
        DisableProgramInputs(*mEnabledProgram);
    }
    for (auto& [key, program] : mPrograms) {
        if (program.program_object != 0) {
            glDeleteProgram(program.program_object);
        }
    }
    mPrograms.clear();
    mEnabledProgram = nullptr;
    mCurrentProgram = nullptr;
}

} // namespace Yarro
