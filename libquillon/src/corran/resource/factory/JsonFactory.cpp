/*
 * Turns the text of a JSON file into a parsed document; malformed text throws from the parser
 * instead of giving nullptr.
 */
#include "corran/resource/factory/JsonFactory.h"

#include "corran/bytestream/BinaryReader.h"
#include "corran/resource/type/Json.h"

namespace Corran {

std::shared_ptr<IResource> ResourceFactoryBinaryJsonV0::ReadResource(std::shared_ptr<File> file,
                                                                     std::shared_ptr<ResourceInitData> initData) {
    if (!FileHasValidFormatAndReader(file, initData)) {
        return nullptr;
    }
    auto json = std::make_shared<Json>(initData);
    json->DataSize = file->Buffer->size();
    std::string text = std::get<1>(file->Reader)->ReadCString();
    if (!text.empty() && text.back() == '\0') {
        text.pop_back();
    }
    // The flags after the null callback turn exceptions on and let the parser skip comments.
    json->Data = nlohmann::json::parse(text, nullptr, true, true);
    return json;
}

} // namespace Corran
