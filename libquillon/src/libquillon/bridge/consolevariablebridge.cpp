#include "libquillon/bridge/consolevariablebridge.h"

#include "corran/Context.h"
#include "corran/config/ConsoleVariable.h"

namespace {

// Holding the handle for the call keeps the store alive even if the context drops it.
std::shared_ptr<Corran::ConsoleVariable> Store() {
    return Corran::Context::GetInstance()->GetConsoleVariables();
}

} // namespace

int32_t CVarGetInteger(const char* name, int32_t defaultValue) {
    return Store()->GetInteger(name, defaultValue);
}

float CVarGetFloat(const char* name, float defaultValue) {
    return Store()->GetFloat(name, defaultValue);
}

const char* CVarGetString(const char* name, const char* defaultValue) {
    return Store()->GetString(name, defaultValue);
}

ColorRGBA CVarGetColor(const char* name, ColorRGBA defaultValue) {
    return Store()->GetColor(name, defaultValue);
}

ColorRGB CVarGetColor24(const char* name, ColorRGB defaultValue) {
    return Store()->GetColor24(name, defaultValue);
}

void CVarSetInteger(const char* name, int32_t value) {
    Store()->SetInteger(name, value);
}

void CVarSetFloat(const char* name, float value) {
    Store()->SetFloat(name, value);
}

void CVarSetString(const char* name, const char* value) {
    Store()->SetString(name, value);
}

void CVarSetColor(const char* name, ColorRGBA value) {
    Store()->SetColor(name, value);
}

void CVarSetColor24(const char* name, ColorRGB value) {
    Store()->SetColor24(name, value);
}

void CVarRegisterInteger(const char* name, int32_t defaultValue) {
    Store()->RegisterInteger(name, defaultValue);
}

void CVarRegisterFloat(const char* name, float defaultValue) {
    Store()->RegisterFloat(name, defaultValue);
}

void CVarRegisterString(const char* name, const char* defaultValue) {
    Store()->RegisterString(name, defaultValue);
}

void CVarRegisterColor(const char* name, ColorRGBA defaultValue) {
    Store()->RegisterColor(name, defaultValue);
}

void CVarRegisterColor24(const char* name, ColorRGB defaultValue) {
    Store()->RegisterColor24(name, defaultValue);
}

void CVarClear(const char* name) {
    Store()->ClearVariable(name);
}

void CVarClearBlock(const char* prefix) {
    Store()->ClearBlock(prefix);
}

void CVarCopy(const char* from, const char* to) {
    Store()->Copy(from, to);
}

void CVarLoad() {
    Store()->Load();
}

void CVarSave() {
    Store()->Save();
}
