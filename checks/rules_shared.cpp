/*
 * Helpers the rules share: how many lines a form shows with its font, whether a form has any line
 * with data, how many menu items are filled in, and which targets a definition can reach. Targets
 * 1 to 8 stand for forms 0 to 7 and targets 9 to 16 for menus 0 to 7. reachable_targets walks from
 * the startup target along next_targets with an explicit stack. It marks each target in a 17-entry
 * array, so each target is expanded once even when screens lead back to each other.
 */
#include "checks/rules.h"

#include "checks/screen_fit.h"
#include "model/choice_names.h"
#include "model/screen_rows.h"

#include <algorithm>
#include <vector>

namespace formwick::rules {

int visible_lines(const CParameters& p, int form) {
    // Rows the form's font gives on the screen; lines beyond this count are never looked at by
    // form_runs or next_targets.
    return form_rows(font_cells(p, p.forms[form].font).height);
}

bool form_runs(const CParameters& p, int form) {
    const CParamForm& f = p.forms[form];
    for (int i = 0; i < visible_lines(p, form); ++i)
        if (f.lines[i].dataType != kLineNil) return true;
    return false;
}

int menu_item_count(const CParamMenu& m) {
    int n = 0;
    while (n < kMenuItemCount && m.items[n].name[0] != '\0') ++n;
    return n;
}

std::string target_name(int target) { return names::target().label(target); }

namespace {

// Where a screen can lead: its CLR key, its end, its items, and the Goto of
// a lookup it searches when nothing matches.
std::vector<int> next_targets(const CParameters& p, int target) {
    std::vector<int> next;
    if (target >= 1 && target <= 8) {
        const int f = target - 1;
        // A form with no data line leads only to target 0, whatever its CLR and next targets say.
        if (!form_runs(p, f)) return {0};
        const CParamForm& form = p.forms[f];
        next = {form.clrTarget, form.nextTarget};
        for (int i = 0; i < visible_lines(p, f); ++i) {
            const CFormLine& l = form.lines[i];
            if (l.lookupSource >= 1 && l.lookupSource <= 3) {
                const CParamLookup& lookup = p.lookups[l.lookupSource - 1];
                // lookupSource 1 to 3 picks lookups 0 to 2, and only a noMatchAction of 2 or more
                // adds that lookup's noMatchTarget.
                if (lookup.noMatchAction >= 2) next.push_back(lookup.noMatchTarget);
            }
        }
    } else if (target >= 9 && target <= 16) {
        const CParamMenu& menu = p.menus[target - 9];
        int items = menu_item_count(menu);
        if (items == 0) return {0};
        next.push_back(menu.clrTarget);
        for (int i = 0; i < items; ++i) next.push_back(menu.items[i].next);
    }
    return next;
}

} // namespace

std::array<bool, 17> reachable_targets(const CParameters& p) {
    std::array<bool, 17> seen{};
    // A startTarget of 1 starts the walk at target 9, menu 0; any other value starts it at target
    // 1, form 0.
    std::vector<int> todo{p.startup.startTarget == 1 ? 9 : 1};
    while (!todo.empty()) {
        int t = todo.back();
        todo.pop_back();
        // Out-of-range targets taken from the definition are dropped here, and the seen check
        // stops cycles; target 0 is marked but falls in neither range of next_targets, so it leads
        // nowhere.
        if (t < 0 || t > 16 || seen[t]) continue;
        seen[t] = true;
        for (int n : next_targets(p, t)) todo.push_back(n);
    }
    return seen;
}

} // namespace formwick::rules
