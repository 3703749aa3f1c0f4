/*
 * Fills one settings object with the helper's path, the verdict file's path, the build text and
 * the notice callback, then hands it to the trial gate in a single call.
 */
#include "ShaderTrialSetup.h"

#include "EngineVersion.h"
#include "Save/SaveManager.h"
#include "corran/Context.h"
#include "yarro/backends/gfx_shader_trial_gate.h"

#include <string>

namespace {

#ifdef _WIN32
constexpr const char* kTrialProgram = "quillon-shader-trial.exe";
#else
constexpr const char* kTrialProgram = "quillon-shader-trial";
#endif

constexpr const char* kVerdictFile = "shader-verdicts.txt";

} // namespace

void ShaderTrialSetup_Configure() {
    Yarro::ShaderTrialSettings settings;
    settings.helper = Corran::Context::MakePathInExecutableDirectory(kTrialProgram);
    settings.verdicts = Corran::Context::MakePathInAppDirectory(kVerdictFile);
    // Version and commit are joined, so two commits of one version give different build texts.
    settings.build = std::string(EngineVersion_Text()) + " " + EngineVersion_Commit();
    settings.tell = SaveManager_Notify;
    Yarro::SetShaderTrialSettings(std::move(settings));
}
