#include "EngineVersion.h"

#ifndef QZ_BUILD_COMMIT
#define QZ_BUILD_COMMIT ""
#endif

const char* EngineVersion_Text() {
    return "Spindle (1.2.2)";
}

const char* EngineVersion_Branch() {
    return "";
}

const char* EngineVersion_Commit() {
    return QZ_BUILD_COMMIT;
}
