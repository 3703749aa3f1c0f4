// Filling the port menu's registry: sidebar entries, entries and search-only entries.
#include "QuorvaneMenu.h"

#include <utility>

namespace {

// A fresh options record with the defaults of the kind.
std::shared_ptr<UIWidgets::WidgetOptions> MakeOptions(WidgetType type) {
    switch (type) {
        case WidgetType::Checkbox:
        case WidgetType::CVarCheckbox:
            return std::make_shared<UIWidgets::CheckboxOptions>();
        case WidgetType::Combobox:
        case WidgetType::CVarCombobox:
        case WidgetType::AudioBackend:
        case WidgetType::VideoBackend:
            return std::make_shared<UIWidgets::ComboboxOptions>();
        case WidgetType::SliderInt:
        case WidgetType::CVarSliderInt:
            return std::make_shared<UIWidgets::IntSliderOptions>();
        case WidgetType::SliderFloat:
        case WidgetType::CVarSliderFloat:
            return std::make_shared<UIWidgets::FloatSliderOptions>();
        case WidgetType::Button:
            return std::make_shared<UIWidgets::ButtonOptions>();
        case WidgetType::CVarColorPicker:
        case WidgetType::ColorPicker:
            return std::make_shared<UIWidgets::ColorPickerOptions>();
        case WidgetType::SeparatorText:
        case WidgetType::Text:
            return std::make_shared<UIWidgets::TextOptions>();
        case WidgetType::WindowButton:
            return std::make_shared<UIWidgets::WindowButtonOptions>();
        default:
            return std::make_shared<UIWidgets::WidgetOptions>();
    }
}

// The index of the options type each kind carries, as OptionsVariant numbers them.
size_t OptionsIndexOf(WidgetType type) {
    switch (type) {
        case WidgetType::Button:
            return 0;
        case WidgetType::Checkbox:
        case WidgetType::CVarCheckbox:
            return 1;
        case WidgetType::Combobox:
        case WidgetType::CVarCombobox:
        case WidgetType::AudioBackend:
        case WidgetType::VideoBackend:
            return 2;
        case WidgetType::SliderFloat:
        case WidgetType::CVarSliderFloat:
            return 3;
        case WidgetType::SliderInt:
        case WidgetType::CVarSliderInt:
            return 4;
        case WidgetType::SeparatorText:
        case WidgetType::Text:
            return 5;
        case WidgetType::WindowButton:
            return 7;
        case WidgetType::CVarColorPicker:
        case WidgetType::ColorPicker:
            return 8;
        default:
            return 6;
    }
}

} // namespace

WidgetInfo& WidgetInfo::Options(OptionsVariant newOptions) {
    if (newOptions.index() != OptionsIndexOf(type)) {
        throw std::bad_variant_access();
    }
    options = std::visit(
        [](auto& record) -> std::shared_ptr<UIWidgets::WidgetOptions> {
            return std::make_shared<std::decay_t<decltype(record)>>(record);
        },
        newOptions);
    return *this;
}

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
    menuHeader.sidebars.try_emplace(sidebar, SidebarEntry{ static_cast<uint32_t>(columnCount), {} });
    menuHeader.sidebarOrder.push_back(sidebar);
}

WidgetInfo& QuorvaneMenu::AddWidget(WidgetPath& path, std::string widgetName, WidgetType widgetType) {
    SidebarEntry& entry = headers.at(path.header).sidebars.at(path.sidebar);
    while (entry.columnWidgets.size() < static_cast<size_t>(path.column) + 1) {
        entry.columnWidgets.emplace_back();
    }
    WidgetInfo& widget = entry.columnWidgets[path.column].emplace_back();
    widget.name = std::move(widgetName);
    widget.type = widgetType;
    widget.options = MakeOptions(widgetType);
    return widget;
}

void QuorvaneMenu::AddModuleEntry(ModuleEntry entry) {
    ModuleEntries().push_back(std::move(entry));
}

} // namespace QuorvaneGui
