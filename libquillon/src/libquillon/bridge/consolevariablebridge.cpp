/*
 * Gives C-style callers free functions over the context's console variable store. Each function
 * fetches the store anew through Store(), forwards its arguments unchanged and lets go of the
 * handle on return, so nothing is cached here and a store that appears later is picked up by the
 * next call. Getters pass the default to the store and also use it themselves when there is none;
 * the other functions return nothing, so a caller cannot tell that a call was dropped.
 */
#include "libquillon/bridge/consolevariablebridge.h"

#include "corran/Context.h"
#include "corran/config/ConsoleVariable.h"

namespace {

// Holding the handle for the call keeps the store alive even if the context drops it.
// Null before the context exists or after it has ended: reads then answer their
// default and writes change nothing.
std::shared_ptr<Corran::ConsoleVariable> Store() {
    Corran::Context* context = Corran::Context::GetInstance();
    return context != nullptr ? context->GetConsoleVariables() : nullptr;
}

} // namespace

int32_t CVarGetInteger(const char* name, int32_t defaultValue) {
    // With a default of 5 and no store the answer is 5, the same as a stored 5 would give.
    const auto store = Store();
    return store != nullptr ? store->GetInteger(name, defaultValue) : defaultValue;
}

float CVarGetFloat(const char* name, float defaultValue) {
    const auto store = Store();
    return store != nullptr ? store->GetFloat(name, defaultValue) : defaultValue;
}

// Without a store the caller's own pointer comes back, so a null default yields null and the text
// lives only as long as the caller keeps it.
const char* CVarGetString(const char* name, const char* defaultValue) {
    const auto store = Store();
    return store != nullptr ? store->GetString(name, defaultValue) : defaultValue;
}

ColorRGBA CVarGetColor(const char* name, ColorRGBA defaultValue) {
    const auto store = Store();
    return store != nullptr ? store->GetColor(name, defaultValue) : defaultValue;
}

ColorRGB CVarGetColor24(const char* name, ColorRGB defaultValue) {
    const auto store = Store();
    return store != nullptr ? store->GetColor24(name, defaultValue) : defaultValue;
}

void CVarSetInteger(const char* name, int32_t value) {
    // The handle is declared in the condition, so it lives until the end of the if and covers the
    // call.
    if (const auto store = Store()) {
        store->SetInteger(name, value);
    }
}

void CVarSetFloat(const char* name, float value) {
    if (const auto store = Store()) {
        store->SetFloat(name, value);
    }
}

void CVarSetString(const char* name, const char* value) {
    if (const auto store = Store()) {
        store->SetString(name, value);
    }
}

void CVarSetColor(const char* name, ColorRGBA value) {
    if (const auto store = Store()) {
        store->SetColor(name, value);
    }
}

void CVarSetColor24(const char* name, ColorRGB value) {
    if (const auto store = Store()) {
        store->SetColor24(name, value);
    }
}

// A registration made while there is no store is not queued for later; it has to be made again
// once the store exists.
void CVarRegisterInteger(const char* name, int32_t defaultValue) {
    if (const auto store = Store()) {
        store->RegisterInteger(name, defaultValue);
    }
}

void CVarRegisterFloat(const char* name, float defaultValue) {
    if (const auto store = Store()) {
        store->RegisterFloat(name, defaultValue);
    }
}

void CVarRegisterString(const char* name, const char* defaultValue) {
    if (const auto store = Store()) {
        store->RegisterString(name, defaultValue);
    }
}

void CVarRegisterColor(const char* name, ColorRGBA defaultValue) {
    if (const auto store = Store()) {
        store->RegisterColor(name, defaultValue);
    }
}

void CVarRegisterColor24(const char* name, ColorRGB defaultValue) {
    if (const auto store = Store()) {
        store->RegisterColor24(name, defaultValue);
    }
}

void CVarClear(const char* name) {
    if (const auto store = Store()) {
        store->ClearVariable(name);
    }
}

void CVarClearBlock(const char* prefix) {
    if (const auto store = Store()) {
        store->ClearBlock(prefix);
    }
}

// The source name comes first and the destination second, the reverse of strcpy.
void CVarCopy(const char* from, const char* to) {
    if (const auto store = Store()) {
        store->Copy(from, to);
    }
}

void CVarLoad() {
    if (const auto store = Store()) {
        store->Load();
    }
}

// Setters here do not call this themselves; saving is a separate request to the store.
void CVarSave() {
    if (const auto store = Store()) {
        store->Save();
    }
}
