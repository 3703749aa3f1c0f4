#pragma once
// What a rendering back-end asks before a program reaches its driver
// (gfx_shader_trials.h): whether the templates it was built from are the framework's
// own or a mod's, which mod's, and which templates the archives mounted since it last
// looked bring. The archives mounted when the gate opens, before any mod or language
// pack, are the framework's own.
#include "yarro/ShaderIds.h"
#include "yarro/backends/gfx_shader_trials.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Yarro {

// The settings the back-ends try programs with. Without any (the default) a back-end
// compiles every program as it comes; the program sets them before its window opens.
void SetShaderTrialSettings(std::optional<ShaderTrialSettings> settings);

// A template that an archive mounted since the gate last looked holds.
struct MountedTemplate {
    ShaderTemplateOrigin origin;
    std::string text;
};

// The features a template is tried with before any pair asks for it: texture 0 times
// the shade colour, alpha and fog, one cycle.
CCFeatures SampleShaderFeatures();

class ShaderTrialGate {
  public:
    // Trials on driver (which the back-end's own device is on) with the settings
    // SetShaderTrialSettings was given; null without any.
    static std::unique_ptr<ShaderTrialGate> Open(const std::string& driver);

    ShaderTrialGate(ShaderTrialSettings settings, std::string driver);

    ShaderTrials& Trials() { return mTrials; }
    // The origin of a program whose templates were read at paths: the template's path
    // and the first archive not the framework's own that served one of them; nothing
    // when the framework's own served them all.
    std::optional<ShaderTemplateOrigin> OriginOf(const std::vector<std::string>& paths) const;
    // Whether the template at path, as the archives serve it now, is refused.
    bool Refuses(const std::string& path) const;
    // The templates (their paths ending in extension) of the archives mounted since the
    // last call, the framework's own left out.
    std::vector<MountedTemplate> NewTemplates(std::string_view extension);

  private:
    ShaderTrials mTrials;
    // How many archives were mounted when the gate opened, and when it last looked.
    size_t mOwnArchives = 0;
    size_t mLookedAt = 0;
};

} // namespace Yarro
