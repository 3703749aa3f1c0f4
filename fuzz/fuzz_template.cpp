// Shader templates: the input is the template and also every include it names; it
// is processed with the vertex-shader context of a program with a texture and two
// combiner inputs, and the source it gives is measured as before a driver sees it.
#include "FuzzSupport.h"

#include "tamsel/Engine.h"
#include "yarro/backends/gfx_opengl_shaders.h"
#include "yarro/backends/gfx_shader_budget.h"

#include <exception>

namespace {

std::string sTemplate;

std::optional<std::string> IncludeSelf(const std::string&) {
    return sTemplate;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qzfuzz::ScratchDir();
    sTemplate = qzfuzz::Text(data, size);
    Yarro::CCFeatures features {};
    features.UsedTextures[0] = true;
    features.NumInputs = 2;
    tamsel::Engine engine;
    try {
        engine.SetContext(Yarro::MakeVertexShaderContext(features));
        engine.includeLoader = &IncludeSelf;
        engine.Load(sTemplate);
        (void)Yarro::ShaderSourceOverBudget(engine.Process());
    } catch (const std::exception&) {
        // Refused templates are logged by the back-ends; only crashes and hangs count.
    }
    return 0;
}
