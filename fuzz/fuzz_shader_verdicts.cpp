// The shader trials' verdict file: any bytes as "shader-verdicts.txt", read, a
// verdict added and the file written back; what it writes reads back as what it kept.
#include "FuzzSupport.h"

#include "yarro/backends/gfx_shader_verdicts.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qzfuzz::ScratchDir();
    const Yarro::ShaderVerdictsRead read = Yarro::ParseShaderVerdicts(qzfuzz::Text(data, size));
    if (!read.refusal.empty() && !read.entries.empty()) {
        std::abort();
    }
    if (Yarro::ParseShaderVerdicts(Yarro::FormatShaderVerdicts(read.entries)).entries != read.entries) {
        std::abort();
    }
    qzfuzz::WriteBytes("shader-verdicts.txt", data, size);
    {
        Yarro::ShaderVerdictFile file("shader-verdicts.txt");
        file.Load();
        file.Add(Yarro::ShaderSourceHash {}, Yarro::ShaderVerdict::Crashed);
        file.Save();
    }
    Yarro::ShaderVerdictFile again("shader-verdicts.txt");
    again.Load();
    if (again.Find(Yarro::ShaderSourceHash {}) != Yarro::ShaderVerdict::Crashed) {
        std::abort();
    }
    return 0;
}
