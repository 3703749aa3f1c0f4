// Filling the port menu's registry: sidebar entries, entries and search-only entries.
#include "QuorvaneMenu.h"

#include <utility>

namespace {

// A default options record of the type the kind carries.
OptionsVariant DefaultOptionsOf(WidgetType type) {
    // A kind and its console-variable twin share one record type, and both backend choosers use
    // the combobox record. Kinds not listed fall back to the base record. WidgetInfo::Options
    // compares against this choice, so a new kind with options of its own needs a case here.
    switch (type) {
        case WidgetType::Checkbox:
        case WidgetType::CVarCheckbox:
            return UIWidgets::CheckboxOptions{};
        case WidgetType::Combobox:
        case WidgetType::CVarCombobox:
        case WidgetType::AudioBackend:
        case WidgetType::VideoBackend:
            return UIWidgets::ComboboxOptions{};
        case WidgetType::SliderInt:
        case WidgetType::CVarSliderInt:
            return UIWidgets::IntSliderOptions{};
        case WidgetType::SliderFloat:
        case WidgetType::CVarSliderFloat:
            return UIWidgets::FloatSliderOptions{};
        case WidgetType::Button:
            return UIWidgets::ButtonOptions{};
        case WidgetType::CVarColorPicker:
        case WidgetType::ColorPicker:
            return UIWidgets::ColorPickerOptions{};
        case WidgetType::SeparatorText:
        case WidgetType::Text:
            return UIWidgets::TextOptions{};
        case WidgetType::WindowButton:
            return UIWidgets::WindowButtonOptions{};
        default:
            return UIWidgets::WidgetOptions{};
    }
}

// Visiting the variant yields the concrete record type, so the heap copy keeps the derived fields
// even though the pointer returned is to the base. Each call makes a separate copy, so entries
// filled from one record do not share it.
std::shared_ptr<UIWidgets::WidgetOptions> SharedCopy(const OptionsVariant& record) {
    return std::visit(
        [](const auto& options) -> std::shared_ptr<UIWidgets::WidgetOptions> {
            return std::make_shared<std::decay_t<decltype(options)>>(options);
        },
        record);
}

} // namespace

// Replaces the whole record, so fields set on the earlier one are lost. The record must be of the
// type that the entry's kind carries: TextOptions given to a CVarCheckbox throws, and the old
// options stay in place.
WidgetInfo& WidgetInfo::Options(OptionsVariant newOptions) {
    if (newOptions.index() != DefaultOptionsOf(type).index()) {
        throw std::bad_variant_access();
    }
    options = SharedCopy(newOptions);
    return *this;
}

// Like the other setters, this replaces what was set before and returns the entry itself, so calls
// can be chained straight onto AddWidget's result.
WidgetInfo& WidgetInfo::SetCallback(WidgetFunc newCallback) {
    callback = std::move(newCallback);
    return *this;
}

WidgetInfo& WidgetInfo::SetPreDrawFunction(WidgetFunc newPreDrawFunction) {
    preDrawFunction = std::move(newPreDrawFunction);
    return *this;
}

WidgetInfo& WidgetInfo::SetCustomFunction(WidgetFunc newCustomFunction) {
    customFunction = std::move(newCustomFunction);
    return *this;
}

namespace QuorvaneGui {

QuorvaneMenu::QuorvaneMenu(const std::string& consoleVariable, const std::string& name)
    : Corran::Menu(consoleVariable, name, 0, ThemeColorId::LightBlue) {
}

void QuorvaneMenu::AddSidebarEntry(std::string header, std::string sidebar, int32_t columnCount) {
    MenuHeader& menuHeader = headers.at(header);
    // The new entry starts without any columns; AddWidget creates them as they are needed.
    menuHeader.sidebars.try_emplace(sidebar, SidebarEntry{ static_cast<uint32_t>(columnCount), {} });
    menuHeader.sidebarOrder.push_back(sidebar);
}

WidgetInfo& QuorvaneMenu::AddWidget(WidgetPath& path, std::string widgetName, WidgetType widgetType) {
    SidebarEntry& entry = headers.at(path.header).sidebars.at(path.sidebar);
    // Grows the list until the wanted column exists. For column 1 of a fresh sidebar the loop runs
    // twice, leaving column 0 empty and the new entry in the second.
    while (entry.columnWidgets.size() < static_cast<size_t>(path.column) + 1) {
        entry.columnWidgets.emplace_back();
    }
    WidgetInfo& widget = entry.columnWidgets[path.column].emplace_back();
    widget.name = std::move(widgetName);
    widget.type = widgetType;
    // The type and the options are set from the same kind, which is what lets a later Options call
    // pass its type check.
    widget.options = SharedCopy(DefaultOptionsOf(widgetType));
    return widget;
}

void QuorvaneMenu::AddModuleEntry(ModuleEntry entry) {
    // The list is shared by the whole program and not a member of the menu, so entries can also be
    // added to it without a menu.
    ModuleEntries().push_back(std::move(entry));
}

} // namespace QuorvaneGui
