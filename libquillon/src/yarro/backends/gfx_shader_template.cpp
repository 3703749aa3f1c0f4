#include "yarro/backends/gfx_shader_template.h"

#include "corran/Context.h"
#include "corran/resource/Resource.h"
#include "corran/resource/ResourceInitData.h"
#include "corran/resource/ResourceLoader.h"
#include "corran/resource/ResourceManager.h"
#include "corran/resource/archive/Archive.h"
#include "corran/resource/archive/ArchiveManager.h"
#include "corran/utils/LogText.h"
#include "yarro/backends/gfx_shader_budget.h"

#include <cstring>
#include <exception>
#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <variant>

namespace Yarro {

namespace {

// Every vertex starts with its position, four floats that no template declares.
constexpr int32_t kPositionFloats = 4;

enum class Outcome {
    Built,
    Missing,
    Failed,
};

std::shared_ptr<Corran::ResourceManager> ContextResourceManager() {
    Corran::Context* context = Corran::Context::GetInstance();
    return context != nullptr ? context->GetResourceManager() : nullptr;
}

// The archive (a mod or a language pack) the resources serve path from, as a line
// names it after the path: empty when the template is read another way.
std::string ServedFrom(const std::string& path, tamsel::IncludeLoader reader) {
    const auto resourceManager = reader == &LoadShaderInclude ? ContextResourceManager() : nullptr;
    const auto archiveManager = resourceManager != nullptr ? resourceManager->GetArchiveManager() : nullptr;
    const auto archives = archiveManager != nullptr ? archiveManager->GetArchives() : nullptr;
    if (archives == nullptr) {
        return {};
    }
    const int32_t index = archiveManager->GetArchiveIndex(path);
    for (const auto& archive : *archives) {
        if (archive != nullptr && index >= 0 && archive->GetListIndex() == index) {
            return fmt::format(" of \"{}\"", Corran::EscapeForLog(archive->GetPath()));
        }
    }
    return {};
}

// The reader a processing on this thread reads through, and the paths it was asked for.
thread_local tamsel::IncludeLoader tRecordedReader = nullptr;
thread_local std::vector<std::string>* tRecordedPaths = nullptr;

std::optional<std::string> RecordingRead(const std::string& path) {
    tRecordedPaths->push_back(path);
    return tRecordedReader(path);
}

// Routes the reads of a processing through RecordingRead while it lives, when paths is
// given.
class ReadRecording {
  public:
    ReadRecording(tamsel::IncludeLoader& reader, std::vector<std::string>* paths) {
        if (paths != nullptr) {
            paths->clear();
            tRecordedReader = reader;
            tRecordedPaths = paths;
            reader = &RecordingRead;
        }
    }
    ~ReadRecording() {
        tRecordedReader = nullptr;
        tRecordedPaths = nullptr;
    }
    ReadRecording(const ReadRecording&) = delete;
    ReadRecording& operator=(const ReadRecording&) = delete;
};

// One run of the processor over the template at path (or over text, read there
// already): construct, SetContext, fetch, Load, set the include loader, Process; then
// the source is measured. read, when given, gets the paths the processing read.
Outcome TryProcess(const tamsel::Context& context, const std::string& path, const std::optional<std::string>& given,
                   tamsel::IncludeLoader reader, int32_t* floatCounter, std::vector<std::string>* read,
                   std::string& source, std::string& error) {
    if (floatCounter != nullptr) {
        *floatCounter = kPositionFloats;
    }
    const ReadRecording recording(reader, read);
    try {
        tamsel::Engine engine;
        engine.SetContext(context);
        const auto text = given.has_value() ? given : reader(path);
        if (!text.has_value()) {
            return Outcome::Missing;
        }
        engine.Load(*text);
        engine.includeLoader = reader;
        source = engine.Process();
    } catch (const std::exception& e) {
        // The text names what the template holds (an include's name among it): a pack's
        // own bytes, escaped like any name from outside.
        error = Corran::EscapeForLog(e.what());
        return Outcome::Failed;
    }
    // What the driver would spend on the source is measured before it sees it.
    if (const auto refusal = ShaderSourceOverBudget(source)) {
        error = Corran::EscapeForLog(*refusal);
        return Outcome::Failed;
    }
    return Outcome::Built;
}

std::shared_ptr<Corran::ResourceInitData> ShaderInitData() {
    auto initData = std::make_shared<Corran::ResourceInitData>();
    initData->Type = kShaderResourceType;
    initData->ByteOrder = Corran::Endianness::Little;
    initData->Format = Corran::ResourceFormat::Binary;
    initData->ResourceVersion = 0;
    initData->Id = 0;
    return initData;
}

// The text of a shader resource, up to the terminating NUL byte it keeps.
std::optional<std::string> ShaderText(const std::shared_ptr<Corran::IResource>& resource) {
    // A shader resource's data is the std::string that holds its text.
    if (resource == nullptr || resource->GetInitData() == nullptr ||
        resource->GetInitData()->Type != kShaderResourceType) {
        return std::nullopt;
    }
    const auto* text = static_cast<const std::string*>(resource->GetRawPointer());
    if (text == nullptr) {
        return std::nullopt;
    }
    return std::string(text->c_str(), strnlen(text->c_str(), text->size()));
}

} // namespace

std::optional<std::string> LoadShaderInclude(const std::string& path) {
    const auto resourceManager = ContextResourceManager();
    if (resourceManager == nullptr) {
        return std::nullopt;
    }
    return ShaderText(resourceManager->LoadResource(path, true, ShaderInitData()));
}

std::optional<std::string> LoadFrameworkShaderInclude(const std::string& path) {
    const auto resourceManager = ContextResourceManager();
    const auto archiveManager = resourceManager != nullptr ? resourceManager->GetArchiveManager() : nullptr;
    const auto archives = archiveManager != nullptr ? archiveManager->GetArchives() : nullptr;
    if (archives == nullptr) {
        return std::nullopt;
    }
    for (const auto& archive : *archives) {
        // The first archive that holds the path is the framework's own; its copy is
        // read past the cache, which holds the copy that overrides it.
        if (archive != nullptr && archive->HasFile(path)) {
            return LoadShaderTextFrom(*archive, path);
        }
    }
    return std::nullopt;
}

std::optional<std::string> LoadShaderTextFrom(Corran::Archive& archive, const std::string& path) {
    const auto resourceManager = ContextResourceManager();
    const auto file = resourceManager != nullptr ? archive.LoadFile(path) : nullptr;
    if (file == nullptr || !file->IsLoaded) {
        return std::nullopt;
    }
    return ShaderText(resourceManager->GetResourceLoader()->LoadResource(path, file, ShaderInitData()));
}

std::optional<std::string> ProcessShaderTemplate(const tamsel::Context& context, const ShaderTemplateKind& kind,
                                                 const std::optional<std::string>& customName,
                                                 tamsel::IncludeLoader reader, int32_t* floatCounter,
                                                 std::vector<std::string>* read) {
    std::string source;
    std::string error;
    if (customName.has_value()) {
        const std::string path = *customName + kind.extension;
        const std::string shown = Corran::EscapeForLog(path) + "\"" + ServedFrom(path, reader);
        switch (TryProcess(context, path, std::nullopt, reader, floatCounter, read, source, error)) {
            case Outcome::Built:
                return source;
            case Outcome::Missing:
                SPDLOG_ERROR("Failed to load custom {} shader \"{}, using the default template", kind.name, shown);
                break;
            case Outcome::Failed:
                SPDLOG_ERROR("Failed to build custom {} shader \"{}: {}; using the default template", kind.name,
                             shown, error);
                break;
        }
    }
    switch (TryProcess(context, kind.defaultPath, std::nullopt, reader, floatCounter, read, source, error)) {
        case Outcome::Built:
            return source;
        case Outcome::Missing:
            SPDLOG_ERROR("Failed to load default {} shader \"{}\", missing y3d.v2k?", kind.name, kind.defaultPath);
            break;
        case Outcome::Failed:
            SPDLOG_ERROR("Failed to build default {} shader \"{}\"{}: {}", kind.name, kind.defaultPath,
                         ServedFrom(kind.defaultPath, reader), error);
            break;
    }
    return std::nullopt;
}

std::optional<std::string> ProcessShaderTemplateText(const tamsel::Context& context, const std::string& path,
                                                     const std::string& text, tamsel::IncludeLoader reader,
                                                     int32_t* floatCounter, std::string& error) {
    std::string source;
    if (TryProcess(context, path, text, reader, floatCounter, nullptr, source, error) != Outcome::Built) {
        return std::nullopt;
    }
    return source;
}

tamsel::Value* UpdateFloats(int32_t& counter, std::span<tamsel::Value* const> arguments) {
    if (arguments.empty()) {
        throw std::bad_variant_access();
    }
    // Wraps rather than overflows, whatever a template passes.
    counter =
        static_cast<int32_t>(static_cast<uint32_t>(counter) + static_cast<uint32_t>(arguments[0]->Get<int32_t>()));
    return nullptr;
}

int32_t ExpectedVertexFloats(const CCFeatures& features) {
    int32_t floats = kPositionFloats + (features.OptFog ? 4 : 0) + (features.OptGrayscale ? 4 : 0) +
                     features.NumInputs * (features.OptAlpha ? 4 : 3);
    for (int unit = 0; unit < 2; unit++) {
        if (features.UsedTextures[unit]) {
            floats += 2 + (features.Clamp[unit][0] ? 1 : 0) + (features.Clamp[unit][1] ? 1 : 0);
        }
    }
    return floats;
}

} // namespace Yarro
