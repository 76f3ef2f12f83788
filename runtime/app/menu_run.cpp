/*
 * Shows one menu as a list and drives the application's flow. run_flow hands each returned state
 * to run_form or run_menu until one of them returns 0. A menu's items end at the first item with
 * an empty name.
 */
#include "runtime/app/menu_run.h"

#include "runtime/app/app_state.h"
#include "runtime/app/form_run.h"
#include "runtime/app/store_record.h"
#include "runtime/app/values.h"
#include "runtime/run/terminal_calls.h"
#include "runtime/text/font.h"
#include "runtime/ui/list.h"

#include <array>
#include <string>

namespace formwick {

int run_menu(int m) {
    const CParamMenu menu = app_parameters().menus[m];
    std::array<std::string, kMenuItemCount> names;
    std::array<RtMenuItem, kMenuItemCount> items;
    int count = 0;
    // Each item points into `names`, which must outlive the rt_list call.
    while (count < kMenuItemCount && menu.items[count].name[0] != '\0') {
        names[count] = std::string(text_bytes(menu.items[count].name));
        items[count].text = names[count].c_str();
        ++count;
    }
    if (count == 0) return 0;

    rt_select_font(menu.font);
    term_clear();
    std::string header(text_bytes(menu.header));
    int chosen = rt_list(header.c_str(), items.data(), count);
    // A negative choice leaves with clrTarget before any variable is stored or record saved.
    if (chosen < 0) return menu.clrTarget;

    if (menu.storeHeader) value_set(menu.headerVariable, header);
    if (menu.storeItemName) value_set(menu.itemNameVariable, names[chosen]);
    // The stored item number is 1-based, so the first item stores "1".
    if (menu.storeItemNumber) value_set(menu.itemNumberVariable, std::to_string(chosen + 1));
    if (menu.saveOnNext) store_record(menu.saveDataFile);
    return menu.items[chosen].next;
}

void run_flow(int state) {
    while (state != 0) {
        // States 1 to 8 are forms 0 to 7, and 9 to 16 are menus 0 to 7; for example, state 10 runs
        // menu 1. Any other state ends the flow.
        if (state >= 1 && state <= 8) state = run_form(state - 1);
        else if (state >= 9 && state <= 16) state = run_menu(state - 9);
        else state = 0;
    }
    term_clear();
}

} // namespace formwick
