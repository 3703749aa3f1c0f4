#pragma once
// Console variables: named settings of five kinds, kept under "CVars" in the
// configuration file. Reads take a default and never create anything.
#include "corran/color.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Corran {

class Config;

enum class CVarType : int32_t { Integer, Float, String, Color, Color24 };

// One variable. A String record owns its text.
struct CVar {
    CVar() = default;
    ~CVar();
    CVar(const CVar&) = delete;
    CVar& operator=(const CVar&) = delete;

    void SetString(const char* text);
    // Releases an owned text; the record keeps its kind.
    void ReleaseString();

    CVarType Type = CVarType::Integer;
    union {
        int32_t Integer;
        float Float;
        char* String;
        ColorRGBA Color;
        ColorRGB Color24;
        uint64_t Raw = 0;
    } Value;
};

class ConsoleVariable {
  public:
    // Loads the variables from the configuration as it was last read (and, once, from
    // "cvars.cfg"); the file is not read a second time.
    ConsoleVariable();
    ~ConsoleVariable();

    std::shared_ptr<CVar> Get(const char* name);
    int32_t GetInteger(const char* name, int32_t defaultValue);
    float GetFloat(const char* name, float defaultValue);
    // The variable's own text (valid until it is set, cleared or reloaded), else the default pointer.
    const char* GetString(const char* name, const char* defaultValue);
    ColorRGBA GetColor(const char* name, ColorRGBA defaultValue);
    ColorRGB GetColor24(const char* name, ColorRGB defaultValue);

    // Sets create the variable when missing and change its kind to the setter's.
    void SetInteger(const char* name, int32_t value);
    void SetFloat(const char* name, float value);
    void SetString(const char* name, const char* value);
    void SetColor(const char* name, ColorRGBA value);
    void SetColor24(const char* name, ColorRGB value);

    // Registrations set the default only when the name has no variable yet.
    void RegisterInteger(const char* name, int32_t defaultValue);
    void RegisterFloat(const char* name, float defaultValue);
    void RegisterString(const char* name, const char* defaultValue);
    void RegisterColor(const char* name, ColorRGBA defaultValue);
    void RegisterColor24(const char* name, ColorRGB defaultValue);

    void Copy(const char* from, const char* to);
    // Removes the variable and its configuration members; does not save.
    void ClearVariable(const char* name);
    // Erases "CVars.<prefix>" from the file (saving it) and reloads the store.
    void ClearBlock(const char* prefix);
    // Writes every variable into the configuration and saves the file.
    void Save();
    // Rebuilds the store from the file (and "cvars.cfg"); unsaved sets are lost.
    void Load();

  private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view> {}(name); }
    };
    using Table = std::unordered_map<std::string, std::shared_ptr<CVar>, NameHash, std::equal_to<>>;

    std::shared_ptr<CVar> Find(const char* name) const;
    CVar& Obtain(const char* name);
    // Load, with the configuration's lock held; rereadFile false builds the store
    // from the document the configuration already holds.
    void LoadLocked(Config* config, bool rereadFile = true);

    Table mVariables;
    // The game thread reads while the main thread sets, loads and saves. Saves, loads
    // and clears hold the configuration's own lock first; a save does not hold up the
    // readers.
    mutable std::shared_mutex mMutex;
};

} // namespace Corran
