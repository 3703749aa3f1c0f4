#pragma once
// The port's menu: its headers (Settings, Enhancements, Network, Dev Tools, Rando),
// the entries feature modules register before main runs, and the table of
// disabled reasons. Exactly one exists, reached through QuorvaneGui::portMenu.
// Main thread only.
#include "port/UI/Menu.h"

#include <functional>
#include <string>
#include <vector>

namespace QuorvaneGui {

class QuorvaneMenu : public Corran::Menu {
  public:
    QuorvaneMenu(const std::string& consoleVariable, const std::string& name);

    // Adds a sidebar entry to a header; an unknown header throws std::out_of_range.
    // A second entry of the same name keeps the first record but is listed again.
    void AddSidebarEntry(std::string header, std::string sidebar, int32_t columnCount);
    // Appends a new entry with the defaults of its kind and returns it for the
    // caller to fill. An unknown header or sidebar throws std::out_of_range. The
    // reference holds until the next entry is added to the same column.
    WidgetInfo& AddWidget(WidgetPath& path, std::string widgetName, WidgetType widgetType);
    // Makes a widget drawn elsewhere findable by the search.
    void AddModuleEntry(ModuleEntry entry);

    // The header builders, one header each, run by InitElement in this order.
    void AddMenuSettings();
    void AddMenuEnhancements();
    void AddMenuNetwork();
    void AddMenuDevTools();
    void AddMenuRando();

  protected:
    void InitElement() override;
    void UpdateElement() override;
};

} // namespace QuorvaneGui

// Functions feature modules register before main runs; the menu calls them in
// registration order after its own builders.
std::vector<std::function<void()>>& MenuInitFunctions();
// Per-sidebar functions the menu calls every frame before it draws that sidebar
// entry's columns: header name -> sidebar name -> functions.
std::unordered_map<std::string, std::unordered_map<std::string, std::vector<std::function<void()>>>>&
MenuUpdateFunctions();
// Search-only entries in registration order.
std::vector<ModuleEntry>& ModuleEntries();

void RegisterMenuUpdateFunction(std::function<void()> updateFunction, std::string header, std::string sidebar);

// Constructed at namespace scope, appends its function to MenuInitFunctions.
struct RegisterMenuInitFunction {
    explicit RegisterMenuInitFunction(std::function<void()> initFunction);
};
// Constructed at namespace scope, registers a menu update function.
struct RegisterMenuUpdateFunc {
    RegisterMenuUpdateFunc(std::function<void()> updateFunction, std::string header, std::string sidebar);
};
