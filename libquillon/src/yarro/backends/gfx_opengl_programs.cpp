// The OpenGL back-end's shader programs: generated from the templates, compiled,
// linked, registered under their shader id pair and made current.
#include "yarro/backends/gfx_opengl.h"

#include "corran/utils/LogText.h"
#include "yarro/ShaderIds.h"
#include "yarro/backends/gfx_opengl_shaders.h"
#include "yarro/backends/gfx_shader_template.h"
#include "yarro/backends/gfx_shader_trial_gate.h"

#include <GL/glew.h>
#include <fmt/format.h>
#include <spdlog/spdlog.h>

namespace Yarro {

namespace {

// CompileProgram looks the names up by index, so their order must be that of the uniform constants
// in ShaderProgramOGL.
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
        // The reported length counts the closing null character, which is cut off here along with
        // anything after it. An empty log stays an empty string.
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
    // The length is passed explicitly, so the device does not look for a null character to find
    // the end.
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

// The order and sizes must match what the interpreter writes for each vertex, because
// EnableProgramInputs adds up the sizes to find each offset. Position, one unclamped texture and
// two inputs with alpha make 4 + 2 + 4 + 4 = 14 floats.
std::vector<Attribute> VertexLayout(const CCFeatures& features) {
    std::vector<Attribute> layout { { "aVtxPos", 4 } };
    for (int i = 0; i < 2; i++) {
        if (!features.UsedTextures[i]) {
            continue;
        }
        layout.push_back({ fmt::format("aTexCoord{}", i), 2 });
        // Each clamped direction of a texture adds one float of its own, so a texture takes
        // between 2 and 4 floats.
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
        // Inputs are numbered from 1, as in the shader names, and carry a fourth float only when
        // the combiner uses alpha.
        layout.push_back({ fmt::format("aInput{}", k), static_cast<uint8_t>(features.OptAlpha ? 4 : 3) });
    }
    return layout;
}

// What a trial draws the program with: its sources and its vertex layout.
ShaderTrialRequest TrialRequest(const CCFeatures& features, const OglProgramSources& sources) {
    // The attributes come from the same VertexLayout that CompileProgram uses, so a trial draws
    // with the layout of the real program.
    ShaderTrialRequest request { sources.vertex, sources.fragment, {} };
    for (const Attribute& attribute : VertexLayout(features)) {
        request.attributes.push_back({ attribute.name, attribute.size });
    }
    return request;
}

} // namespace

// Generates both stages through one reader and lists every template that was read on the way.
// BuildFromArchives uses that list to find where the sources come from.
std::optional<OglProgramSources> GfxRenderingAPIOGL::MakeSources(const CCFeatures& features,
                                                                 const std::optional<std::string>& customName,
                                                                 const std::string& name, TemplateReader reader) {
    OglProgramSources sources;
    std::vector<std::string> vertexRead;
    auto fragment = BuildFsShader(features, mFilter, srgb_mode, customName, reader, &sources.read);
    auto vertex = BuildVsShader(features, customName, reader, &vertexRead);
    // Takes no arguments and counts for the vertex shader just generated, so it must stay after
    // BuildVsShader and before another one is built.
    sources.floats = GetVsShaderFloatCount();
    sources.read.insert(sources.read.end(), vertexRead.begin(), vertexRead.end());
    if (!fragment.has_value() || !vertex.has_value()) {
        SPDLOG_ERROR("OpenGL: no shader source for {}", name);
        return std::nullopt;
    }
    sources.fragment = std::move(*fragment);
    sources.vertex = std::move(*vertex);
    return sources;
}

// Fills the record only after compiling, linking and the float count have all succeeded. On
// failure the record is untouched and the device objects are deleted; ReplaceProgram relies on
// this to keep a working program.
bool GfxRenderingAPIOGL::CompileProgram(const CCFeatures& features, const OglProgramSources& sources,
                                        const std::string& name, ShaderProgramOGL& record) {
    const GLuint vertexShader = CompileStage(GL_VERTEX_SHADER, sources.vertex, name);
    // The fragment stage is not tried once the vertex stage has failed, so one broken program logs
    // one compile error.
    const GLuint fragmentShader = vertexShader != 0 ? CompileStage(GL_FRAGMENT_SHADER, sources.fragment, name) : 0;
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
    // The float count becomes the stride between vertices. If the template declared 12 floats
    // where the interpreter writes 14, each vertex after the first would be read from the wrong
    // place.
    if (sources.floats != ExpectedVertexFloats(features)) {
        SPDLOG_ERROR("OpenGL: the vertex template of {} declares {} floats per vertex where the interpreter writes {}",
                     name, sources.floats, ExpectedVertexFloats(features));
        glDeleteProgram(program);
        return false;
    }

    record.float_count = static_cast<uint8_t>(sources.floats);
    record.program_object = program;
    const auto layout = VertexLayout(features);
    record.attribute_count = static_cast<uint8_t>(layout.size());
    for (size_t i = 0; i < layout.size(); i++) {
        // An attribute that the linker dropped gets -1. It keeps its place in the layout, because
        // its floats are still in the buffer.
        record.attribute_locations[i] = glGetAttribLocation(program, layout[i].name.c_str());
        record.attribute_sizes[i] = layout[i].size;
    }
    for (int u = 0; u < ShaderProgramOGL::UNIFORM_COUNT; u++) {
        record.uniform_locations[u] = glGetUniformLocation(program, kUniformNames[u]);
    }
    record.usable = true;
    return true;
}

// Tries the program from the mounted templates. Built means that the record is ready, Failed that
// these templates cannot be used, and Waiting that a trial is still running and ApplyVerdicts will
// take the program up later. BuildProgram falls back in the last two cases.
GfxRenderingAPIOGL::Built GfxRenderingAPIOGL::BuildFromArchives(const ProgramKey& key, const CCFeatures& features,
                                                                const std::optional<std::string>& customName,
                                                                const std::string& name, TemplateReader reader,
                                                                ShaderProgramOGL& record) {
    const std::string path = customName.has_value() ? *customName + kFragmentShaderTemplate.extension
                                                    : std::string(kFragmentShaderTemplate.defaultPath);
    // A template refused once in this start is not read again for another pair.
    if (mTrialGate != nullptr && mTrialGate->Refuses(path)) {
        return Built::Failed;
    }
    auto sources = MakeSources(features, customName, name, reader);
    if (!sources.has_value()) {
        return Built::Failed;
    }
    // No origin means that there is nothing to try, either because there is no gate or because it
    // names none for these templates. The program is then compiled at once.
    const auto origin = mTrialGate != nullptr ? mTrialGate->OriginOf(sources->read) : std::nullopt;
    if (origin.has_value()) {
        switch (mTrialGate->Trials().Consider(*origin, TrialRequest(features, *sources), ShaderTrialUse::Drawn)) {
            case ShaderTrials::Standing::Passed:
                break;
            case ShaderTrials::Standing::Refused:
                return Built::Failed;
            case ShaderTrials::Standing::Waiting:
                SPDLOG_INFO("OpenGL: building {} from the framework's own templates instead until its template's trial "
                            "ends",
                            name);
                // Keeps everything needed to ask for the verdict and compile later, so the
                // templates are not read again. The key leads back to the record in mPrograms.
                mAwaited[key] = { features, *origin, std::move(*sources), name };
                return Built::Waiting;
        }
    }
    return CompileProgram(features, *sources, name, record) ? Built::Built : Built::Failed;
}

void GfxRenderingAPIOGL::BuildProgram(uint64_t shaderId0, uint64_t shaderId1, ShaderProgramOGL& record) {
    CCFeatures features {};
    gfx_cc_get_features(shaderId0, shaderId1, &features);
    // The inputs and textures are recorded before any build is tried, so ShaderGetInfo answers
    // correctly even for a program that turns out unusable.
    record.input_count = static_cast<uint8_t>(features.NumInputs);
    for (int i = 0; i < 2; i++) {
        record.uses_texture[i] = features.UsedTextures[i];
        record.uses_mask[i] = features.UsedMasks[i];
        record.uses_blend[i] = features.UsedBlend[i];
    }
    for (int32_t& location : record.uniform_locations) {
        // Until a build succeeds no uniform has a location. Index 0 would be a valid location, so
        // -1 marks the absence.
        location = -1;
    }

    const auto customName = gfx_get_custom_shader_name(features.ShaderId);
    const std::string name = ProgramName(customName, shaderId0, shaderId1);
    const tamsel::IncludeLoader reader = mTemplateReader != nullptr ? mTemplateReader : &LoadShaderInclude;
    const Built built = BuildFromArchives({ shaderId0, shaderId1 }, features, customName, name, reader, record);
    if (built == Built::Built) {
        return;
    }
    // A mod or language pack may replace the templates with ones that do not work:
    // the framework's own default template still draws the game.
    const std::string ownName = ProgramName(std::nullopt, shaderId0, shaderId1);
    // Waiting has already logged its own message, so the warning is for failures only.
    if (mOwnTemplateReader != nullptr && built == Built::Failed) {
        SPDLOG_WARN("OpenGL: building {} from the framework's own templates instead", ownName);
    }
    // The custom name is left out on purpose: the fallback uses the default template, even for a
    // shader that has a name of its own.
    const auto ownSources =
        mOwnTemplateReader != nullptr ? MakeSources(features, std::nullopt, ownName, mOwnTemplateReader) : std::nullopt;
    if (!ownSources.has_value() || !CompileProgram(features, *ownSources, ownName, record)) {
        SPDLOG_ERROR("OpenGL: the program of {} is unusable; its draws are skipped", name);
    }
}

// Ties each sampler to the texture unit with its tile number, as SelectTexture uses it.
// glUniform1i writes to the current program, so this one must be in use. The values stay with the
// program, so once after each build is enough.
void GfxRenderingAPIOGL::BindSamplers(ShaderProgramOGL& record) {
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
}

// Builds the program for an id pair once and makes it current. The returned pointer is to the
// record in mPrograms and is good until ClearShaderCache.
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
    // Must come before BindSamplers, which writes to the program in use.
    LoadShader(&record);
    if (record.usable) {
        BindSamplers(record);
    }
    return &record;
}

// Finds unusable programs too, so a caller can tell a failed build from a pair that was not built
// yet, for which it gets null.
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

// Describes one vertex to the device. With sizes 4, 2 and 4 the stride is 40 bytes and the
// attributes start at bytes 0, 16 and 24. The pointers refer to the array buffer bound in Init.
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
        // Moves on even for an attribute without a location, because the interpreter writes its
        // floats all the same.
        offset += program.attribute_sizes[i];
    }
}

// Works from the locations in the record, so it must run before they are overwritten or the record
// is destroyed.
void GfxRenderingAPIOGL::DisableProgramInputs(ShaderProgramOGL& program) {
    for (int i = 0; i < program.attribute_count; i++) {
        if (program.attribute_locations[i] >= 0) {
            glDisableVertexAttribArray(static_cast<GLuint>(program.attribute_locations[i]));
        }
    }
}

// Does not switch off the attributes of the program used before; UnloadShader does that, so it has
// to be called for the old program first.
void GfxRenderingAPIOGL::UseProgram(ShaderProgramOGL& program) {
    if (!mShadowing || mEnabledProgram != &program) {
        glUseProgram(program.program_object);
        EnableProgramInputs(program);
        mEnabledProgram = &program;
    }
    // Sent even when the program was already in use, as the frame count and the noise scale change
    // while it stays enabled.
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
    // Acts only on the program that is enabled; null or any other program is ignored. The device
    // keeps the program in use, but clearing mEnabledProgram makes the next UseProgram set
    // everything up again.
    if (program != nullptr && program == mEnabledProgram) {
        DisableProgramInputs(*mEnabledProgram);
        mEnabledProgram = nullptr;
    }
}

// Destroys every record, so all pointers handed out by CreateAndLoadNewShader and LookupShader
// become invalid. The attributes are switched off first, while their locations can still be read.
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
    // Programs waiting for a verdict belong to records that are now gone. They will be asked for
    // again when their pairs are built anew.
    mAwaited.clear();
    mEnabledProgram = nullptr;
    mCurrentProgram = nullptr;
}

// Starts trials for newly mounted templates before a draw needs them, using a sample set of
// features. The verdict is not looked at here; BuildFromArchives asks for it when a program really
// uses the template.
void GfxRenderingAPIOGL::ForeseeTemplates() {
    const CCFeatures features = SampleShaderFeatures();
    for (const MountedTemplate& found : mTrialGate->NewTemplates(kFragmentShaderTemplate.extension)) {
        std::string error;
        const auto shaders = BuildShadersFromText(features, mFilter, srgb_mode, found.origin.path, found.text, error);
        // What does not process as a template (an include, say) is tried where a
        // template names it.
        if (shaders.has_value() && shaders->floats == ExpectedVertexFloats(features)) {
            // The list of templates read stays empty, since the origin is already known from the
            // mounted template.
            const OglProgramSources sources { shaders->fragment, shaders->vertex, shaders->floats, {} };
            mTrialGate->Trials().Consider(found.origin, TrialRequest(features, sources), ShaderTrialUse::Foreseen);
        }
    }
}

void GfxRenderingAPIOGL::ApplyVerdicts() {
    const uint64_t generation = mTrialGate->Trials().Generation();
    // The generation tells whether any verdict has come in since the last look, so most frames end
    // here without walking the waiting programs.
    if (generation == mVerdictsSeen) {
        return;
    }
    // Noted before the walk, so a verdict that arrives during it changes the number again and is
    // seen in the next frame.
    mVerdictsSeen = generation;
    for (auto awaited = mAwaited.begin(); awaited != mAwaited.end();) {
        AwaitedProgram& program = awaited->second;
        // Asks with the same origin, sources and layout as BuildFromArchives did, so that the
        // answer is for the same trial.
        const auto standing = mTrialGate->Trials().Consider(
            program.origin, TrialRequest(program.features, program.sources), ShaderTrialUse::Drawn);
        if (standing == ShaderTrials::Standing::Waiting) {
            ++awaited;
            continue;
        }
        const auto record = mPrograms.find(awaited->first);
        if (standing == ShaderTrials::Standing::Passed && record != mPrograms.end()) {
            ReplaceProgram(record->second, program);
        }
        // Reached for passed and refused programs alike. After a refusal the record keeps the
        // program built from the framework's own templates. erase returns the next entry, so the
        // loop does not advance by itself.
        awaited = mAwaited.erase(awaited);
    }
}

void GfxRenderingAPIOGL::ReplaceProgram(ShaderProgramOGL& record, const AwaitedProgram& program) {
    // Builds into a copy, which keeps the input and texture facts of the record. If the build
    // fails, the record and its current program stay in use.
    ShaderProgramOGL built = record;
    if (!CompileProgram(program.features, program.sources, program.name, built)) {
        return;
    }
    SPDLOG_INFO("OpenGL: {} is built from its own template now that its trial passed", program.name);
    const bool enabled = mEnabledProgram == &record;
    if (enabled) {
        // Needs the old attribute locations, so it must come before the record is overwritten; the
        // new program may have others.
        DisableProgramInputs(record);
        mEnabledProgram = nullptr;
    }
    if (record.program_object != 0) {
        glDeleteProgram(record.program_object);
    }
    // Overwritten in place, so pointers to the record, mCurrentProgram among them, now lead to the
    // new program.
    record = built;
    // Puts the new program in use just long enough for BindSamplers to write to it.
    glUseProgram(record.program_object);
    BindSamplers(record);
    // The device takes back the program the back-end had enabled.
    glUseProgram(mEnabledProgram != nullptr ? mEnabledProgram->program_object : 0);
    if (enabled) {
        // mEnabledProgram was cleared above, so this goes the full way: it binds the new program
        // and sets up its attributes.
        UseProgram(record);
    }
}

} // namespace Yarro
