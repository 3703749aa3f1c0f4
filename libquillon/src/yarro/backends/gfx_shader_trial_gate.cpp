/*
 * Tells which shader templates come from archives mounted after the gate was opened, and whether
 * such a template is refused. SetShaderTrialSettings stores the settings that Open later copies
 * into a new gate; without settings there is no gate. The constructor counts the archives already
 * mounted, and that count separates the program's own from later ones in both OriginOf and
 * NewTemplates. Open therefore has to run after the own archives are mounted and before others
 * follow.
 */
#include "yarro/backends/gfx_shader_trial_gate.h"

#include "corran/Context.h"
#include "corran/resource/ResourceManager.h"
#include "corran/resource/archive/Archive.h"
#include "corran/resource/archive/ArchiveManager.h"
#include "yarro/backends/gfx_shader_template.h"

#include <algorithm>
#include <mutex>

namespace Yarro {

namespace {

// Guards sSettings. Open holds it while the gate is constructed, so the constructor must not call
// back into Open or SetShaderTrialSettings.
std::mutex sSettingsMutex;
std::optional<ShaderTrialSettings> sSettings;

std::shared_ptr<Corran::ArchiveManager> ContextArchives() {
    Corran::Context* context = Corran::Context::GetInstance();
    const auto resources = context != nullptr ? context->GetResourceManager() : nullptr;
    return resources != nullptr ? resources->GetArchiveManager() : nullptr;
}

// An archive as a refusal names it: its path, without a leading "./".
std::string ArchiveName(Corran::Archive& archive) {
    const std::string& path = archive.GetPath();
    return path.starts_with("./") ? path.substr(2) : path;
}

} // namespace

void SetShaderTrialSettings(std::optional<ShaderTrialSettings> settings) {
    std::lock_guard lock(sSettingsMutex);
    sSettings = std::move(settings);
}

CCFeatures SampleShaderFeatures() {
    CCFeatures features {};
    // Colour and alpha both use (TEXEL0 - 0) * INPUT_1 + 0, a texture multiplied by a vertex
    // input.
    const uint64_t modulate = ShaderId0Equation(0, 0, SHADER_TEXEL0, SHADER_0, SHADER_INPUT_1, SHADER_0) |
                              ShaderId0Equation(0, 1, SHADER_TEXEL0, SHADER_0, SHADER_INPUT_1, SHADER_0);
    gfx_cc_get_features(modulate, SHADER_OPT_ALPHA | SHADER_OPT_FOG | kShaderNoCustomShader, &features);
    return features;
}

std::unique_ptr<ShaderTrialGate> ShaderTrialGate::Open(const std::string& driver) {
    std::lock_guard lock(sSettingsMutex);
    return sSettings.has_value() ? std::make_unique<ShaderTrialGate>(*sSettings, driver) : nullptr;
}

ShaderTrialGate::ShaderTrialGate(ShaderTrialSettings settings, std::string driver)
    : mTrials(std::move(settings), std::move(driver)) {
    const auto archives = ContextArchives();
    // Indexes below this count are never reported as an origin: with two own archives, 0 and 1 are
    // passed over and 2 is the first that can be named.
    mOwnArchives = archives != nullptr ? archives->GetArchives()->size() : 0;
    mLookedAt = mOwnArchives;
}

std::optional<ShaderTemplateOrigin> ShaderTrialGate::OriginOf(const std::vector<std::string>& paths) const {
    const auto manager = ContextArchives();
    const auto archives = manager != nullptr ? manager->GetArchives() : nullptr;
    if (archives == nullptr || paths.empty()) {
        return std::nullopt;
    }
    for (const std::string& path : paths) {
        const int32_t index = manager->GetArchiveIndex(path);
        if (index >= 0 && static_cast<size_t>(index) >= mOwnArchives && static_cast<size_t>(index) < archives->size()) {
            // The archive is that of the first path served from a later archive, but the template
            // named is the front one. A pack that overrides just an include is thus named together
            // with the template that reads it, so the template's path must come first.
            return ShaderTemplateOrigin { ArchiveName(*(*archives)[static_cast<size_t>(index)]), paths.front() };
        }
    }
    return std::nullopt;
}

bool ShaderTrialGate::Refuses(const std::string& path) const {
    // Asks about this path alone; includes the template would read play no part.
    const auto origin = OriginOf({ path });
    return origin.has_value() && mTrials.Refuses(*origin);
}

std::vector<MountedTemplate> ShaderTrialGate::NewTemplates(std::string_view extension) {
    const auto manager = ContextArchives();
    const auto archives = manager != nullptr ? manager->GetArchives() : nullptr;
    std::vector<MountedTemplate> found;
    if (archives == nullptr) {
        return found;
    }
    // The position is kept between calls, so an archive is gone through once, whatever the
    // extension: a later call with another extension starts behind it.
    for (; mLookedAt < archives->size(); mLookedAt++) {
        Corran::Archive& archive = *(*archives)[mLookedAt];
        std::vector<std::string> paths;
        for (const auto& [hash, path] : *archive.GetFileTable()) {
            if (path.ends_with(extension)) {
                paths.push_back(path);
            }
        }
        // Makes the result independent of the order in which the file table is walked.
        std::sort(paths.begin(), paths.end());
        for (const std::string& path : paths) {
            // Read from this very archive, so a copy that another archive overrides is still
            // found. A file that yields no text is left out.
            if (auto text = LoadShaderTextFrom(archive, path)) {
                found.push_back({ { ArchiveName(archive), path }, std::move(*text) });
            }
        }
    }
    return found;
}

} // namespace Yarro
