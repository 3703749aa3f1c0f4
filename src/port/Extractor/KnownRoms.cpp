/*
 * Defines the digest table, which is built during static initialization, so another file's static
 * initializer must not rely on it.
 */
#include "Extractor/KnownRoms.h"

const std::unordered_map<std::string, std::string> KnownRomVersions = {
    { "1fe1632098865f639e22c11b9a81ee8f29c75d7a", "Tolvar-Ripsy (U) (V1.0)" },
    { "ded6ee166e740ad1bc810fd678a84b48e245ab80", "Tolvar-Ripsy (U) (V1.1)" },
    { "bb359a75941df74bf7290212c89fbc6e2c5601fe", "Tolvar-Ripsy (PAL)" },
    { "90726d7e7cd5bf6cdfd38f45c9acbf4d45bd9fd8", "Tolvar-Ripsy (Japan)" },
};
