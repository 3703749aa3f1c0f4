/*
 * Sorts JSON values and console variables into a few coarse kinds and compares them.
 * FindSettingMismatch hands the family value to CheckMember, which checks it against the
 * configuration's value and the console variable of the same dotted name, then calls itself for
 * the members of a group, "gA" with member "b" becoming "gA.b". The first misfit ends the walk and
 * its sentence is passed up unchanged. No setting is written here.
 */
#include "port/Patches/PresetSettingCheck.h"

#include "corran/Context.h"
#include "corran/config/ConsoleVariable.h"
#include "corran/utils/LogText.h"

#include <fmt/format.h>

namespace {

// What a setting holds, as the configuration writes it.
enum class SettingKind { Number, Text, Colour, Group, Unheld };

const char* KindName(SettingKind kind) {
    switch (kind) {
        case SettingKind::Number:
            return "a number";
        case SettingKind::Text:
            return "a text";
        case SettingKind::Colour:
            return "a colour";
        case SettingKind::Group:
            return "a group of settings";
        case SettingKind::Unheld:
            break;
    }
    return "a value no setting holds";
}

// Booleans count as numbers because the variables have no boolean kind: a stored true fits an
// Integer variable.
SettingKind KindOf(const nlohmann::json& value) {
    if (value.is_number() || value.is_boolean()) {
        return SettingKind::Number;
    }
    if (value.is_string()) {
        return SettingKind::Text;
    }
    if (value.is_object()) {
        // Only a "Type" of "RGBA" or "RGB" makes a colour; {} and {"Type": 3} are groups. The
        // string test comes first because get_ref throws on a value of another type.
        const auto type = value.find("Type");
        const bool colour = type != value.end() && type->is_string() &&
                            (type->get_ref<const std::string&>() == "RGBA" || type->get_ref<const std::string&>() == "RGB");
        return colour ? SettingKind::Colour : SettingKind::Group;
    }
    return SettingKind::Unheld;
}

// Gives nothing when there is no context or no variable of that name; CheckMember then goes by the
// configuration alone.
std::optional<SettingKind> VariableKind(const std::string& name) {
    auto* context = Corran::Context::GetInstance();
    const auto cvars = context != nullptr ? context->GetConsoleVariables() : nullptr;
    const auto variable = cvars != nullptr ? cvars->Get(name.c_str()) : nullptr;
    if (variable == nullptr) {
        return std::nullopt;
    }
    switch (variable->Type) {
        case Corran::CVarType::Integer:
        case Corran::CVarType::Float:
            return SettingKind::Number;
        case Corran::CVarType::String:
            return SettingKind::Text;
        case Corran::CVarType::Color:
        case Corran::CVarType::Color24:
            return SettingKind::Colour;
    }
    return std::nullopt;
}

std::string Mismatch(const std::string& name, SettingKind stored, SettingKind replaced) {
    return fmt::format("\"{}\" is {} where the setting is {}", Corran::EscapeForLog(name), KindName(stored),
                       KindName(replaced));
}

std::optional<std::string> CheckMember(const std::string& name, const nlohmann::json& stored,
                                       const nlohmann::json* current) {
    const SettingKind kind = KindOf(stored);
    if (kind == SettingKind::Unheld) {
        return fmt::format("\"{}\" is {}, which no setting holds", Corran::EscapeForLog(name),
                           stored.is_array() ? "an array" : stored.type_name());
    }
    if (current != nullptr) {
        const SettingKind replaced = KindOf(*current);
        if (replaced != kind) {
            return Mismatch(name, kind, replaced);
        }
    }
    // A variable's kind is never Group, so a group stored at the name of an existing variable is
    // refused here even when the configuration has no value there.
    if (const auto variable = VariableKind(name); variable.has_value() && *variable != kind) {
        return Mismatch(name, kind, *variable);
    }
    if (kind != SettingKind::Group) {
        return std::nullopt;
    }
    for (const auto& [member, value] : stored.items()) {
        const nlohmann::json* replaced = nullptr;
        // A current that got this far is an object as well, since its kind matched Group. A member
        // it lacks passes null down, which leaves that whole subtree to be compared with the
        // console variables only.
        if (current != nullptr) {
            const auto found = current->find(member);
            replaced = found != current->end() ? &*found : nullptr;
        }
        if (auto fault = CheckMember(name + "." + member, value, replaced)) {
            return fault;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> FindSettingMismatch(const std::string& prefix, const nlohmann::json& stored,
                                               const nlohmann::json* current) {
    return CheckMember(prefix, stored, current);
}
