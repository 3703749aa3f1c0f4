// Reading the animation's modding file: the first problem ends the read with its
// context ("Elements 3 BoneIndex") and message; keyframes are read before the keys of
// their element, elements before the frames.
#include "factories/qz64/AnimFactory.h"
#include "factories/qz64/ModdingYaml.h"
#include "utils/YamlValues.h"

namespace QZ64 {

namespace {

// These limits match the widths of the console's packed fields: 1 bit per flag, 14 for the frame,
// 4 for the transform type and 12 for the bone.
constexpr uint32_t kMaxFlag = 1;
constexpr uint32_t kMaxFrame = 16383;
constexpr uint32_t kMaxTransformType = 15;
constexpr uint32_t kMaxBoneIndex = 4095;

AnimKeyframe ReadKeyframe(const YAML::Node& entry, const std::string& context) {
    // The four numbers are flagA, flagB, frame and value, in the order AnimToYaml writes them.
    if (!entry.IsSequence() || entry.size() != 4) {
        ThrowModdingError(context, "needs 4 numbers");
    }
    AnimKeyframe key;
    key.flagA = static_cast<uint8_t>(ReadYamlUnsigned(entry[0], context, kMaxFlag));
    key.flagB = static_cast<uint8_t>(ReadYamlUnsigned(entry[1], context, kMaxFlag));
    key.frame = static_cast<uint16_t>(ReadYamlUnsigned(entry[2], context, kMaxFrame));
    key.value = ReadYamlSigned(entry[3], context);
    return key;
}

AnimElement ReadAnimElement(const YAML::Node& node, const std::string& context) {
    const YAML::Node data = GetYamlEntry(node, "Data");
    // Only a missing key is refused. A "Data:" with nothing after it is defined but null, so it
    // passes and gives an element without keyframes.
    if (!data.IsDefined()) {
        ThrowModdingError(context, "needs Data");
    }
    AnimElement element;
    // A Data that is no list holds no keyframes.
    for (size_t j = 0; data.IsSequence() && j < data.size(); j++) {
        // The context grows with the depth, so a bad number is reported under a path such as
        // "Elements 3 Data 0".
        element.keyframes.push_back(ReadKeyframe(data[j], context + " Data " + std::to_string(j)));
    }
    // With both keys wrong, TransformType is the one reported. The limits fit an int16_t, so
    // neither cast changes a value.
    element.transformType =
        static_cast<int16_t>(RequireYamlUnsigned(node, "TransformType", context, kMaxTransformType));
    element.boneIndex = static_cast<int16_t>(RequireYamlUnsigned(node, "BoneIndex", context, kMaxBoneIndex));
    return element;
}

} // namespace

AnimData AnimFromYaml(const std::vector<uint8_t>& bytes) {
    const YAML::Node root = LoadModdingAssetNode(bytes, "animation");
    const YAML::Node elements = GetYamlEntry(root, "Elements");
    if (!elements.IsDefined()) {
        ThrowModdingError("animation", "needs Elements");
    }
    // Stricter than Data within an element: a null or single value is refused here, while an empty
    // list is accepted and gives an animation without elements.
    if (!elements.IsSequence()) {
        ThrowModdingError("animation Elements", "needs a list of elements");
    }
    AnimData anim;
    for (size_t i = 0; i < elements.size(); i++) {
        anim.elements.push_back(ReadAnimElement(elements[i], "Elements " + std::to_string(i)));
    }
    // EndFrame is read first, so it is the one reported when both frames are bad.
    anim.endFrame = RequireYamlSigned(root, "EndFrame", "animation");
    anim.startFrame = RequireYamlSigned(root, "StartFrame", "animation");
    return anim;
}

} // namespace QZ64
