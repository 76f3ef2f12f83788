/*
 * Works out column labels and layout wording that both stores share. view_labels compares names
 * without regard to case through lower. It keeps a column's stored label only when no other column
 * shares it and it is not already taken, and otherwise falls back to the column's name, numbered
 * while that is still taken. columns_difference reports which names appear on one side only or
 * differ in type.
 */
#include "collect/store_layout.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace formwick {

namespace {

std::string lower(std::string s) {
    // The cast to unsigned char keeps std::tolower defined for bytes above 127.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

std::string quoted_list(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "\"" : ", \"") + n + "\"";
    return out;
}

} // namespace

const std::string& stored_label(const TableColumn& column) { return column.label.empty() ? column.name : column.label; }

std::vector<std::string> view_labels(const std::vector<TableColumn>& columns, const std::vector<std::string>& rowColumns) {
    std::set<std::string> taken;
    for (const std::string& name : rowColumns) taken.insert(lower(name));
    std::map<std::string, int> uses;
    for (const TableColumn& c : columns) ++uses[lower(stored_label(c))];
    std::vector<std::string> out;
    for (const TableColumn& c : columns) {
        std::string label = stored_label(c);
        // Two columns a and b both labelled "Weight" show as "a" and "b", because a shared label
        // is never used.
        if (uses[lower(label)] > 1 || taken.count(lower(label))) label = c.name;
        // A column named "batch" with no label, beside a row column "batch", falls back to its
        // name, finds it still taken and shows as "batch (2)".
        for (int n = 2; taken.count(lower(label)); ++n) label = c.name + " (" + std::to_string(n) + ")";
        taken.insert(lower(label));
        out.push_back(label);
    }
    return out;
}

std::string columns_difference(const StoredColumns& present, const StoredColumns& wanted) {
    // The comparison includes order, so the same pairs in another order get past it and end with
    // the "another order" text.
    if (present == wanted) return "";
    const std::map<std::string, std::string> have(present.begin(), present.end()), want(wanted.begin(), wanted.end());
    std::vector<std::string> onlyStore, onlyWanted, otherType;
    for (const auto& [name, type] : present)
        if (!want.count(name)) onlyStore.push_back(name);
    for (const auto& [name, type] : wanted) {
        const auto h = have.find(name);
        if (h == have.end()) onlyWanted.push_back(name);
        else if (h->second != type) otherType.push_back("\"" + name + "\" (" + h->second + ", not " + type + ")");
    }
    std::string why;
    if (!onlyStore.empty()) why += "; only in the store: " + quoted_list(onlyStore);
    if (!onlyWanted.empty()) why += "; only in the definition: " + quoted_list(onlyWanted);
    for (std::size_t i = 0; i < otherType.size(); ++i) why += (i ? ", " : "; of another type: ") + otherType[i];
    if (why.empty()) why = ": the same columns in another order";
    return why;
}

} // namespace formwick
