/*
 * Reads the place strings written by the place:: helpers back into a PlaceRef. take and
 * take_number consume the front of a string view, so parse_place works left to right. It first
 * tries the fixed openings "Main menu", "Start-up" and "Language, ", then the numbered areas Form,
 * Menu, Lookup and Data. take_part reads an optional trailing part, trying numbered names before
 * plain ones. Numbers in the text are 1-based and stored 0-based.
 */
#include "checks/places.h"

#include <charconv>
#include <utility>

namespace formwick {

namespace {

// Takes `word` from the front of `text`.
bool take(std::string_view& text, std::string_view word) {
    if (text.substr(0, word.size()) != word) return false;
    text.remove_prefix(word.size());
    return true;
}

// Takes a number from 1 up from the front of `text`; 0-based, -1 if none.
int take_number(std::string_view& text) {
    int n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || n < 1) return -1;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return n - 1;
}

// ", <part> <number>" or ", <part>" after a numbered place.
void take_part(std::string_view rest, PlaceRef& ref, std::initializer_list<std::string_view> numbered,
               std::initializer_list<std::string_view> plain) {
    // The part may follow either ", " or a single space; with neither, the reference keeps no
    // part.
    if (!take(rest, ", ") && !take(rest, " ")) return;
    for (std::string_view part : numbered) {
        std::string_view r = rest;
        if (take(r, part) && take(r, " ")) {
            const int item = take_number(r);
            // A numbered name without a valid number moves on to the next name, and then to the
            // plain list.
            if (item < 0) continue;
            ref.part = std::string(part);
            ref.item = item;
            return;
        }
    }
    for (std::string_view part : plain)
        if (rest.substr(0, part.size()) == part) {
            ref.part = std::string(part);
            return;
        }
}

} // namespace

PlaceRef parse_place(std::string_view place) {
    PlaceRef ref;
    std::string_view rest = place;
    if (rest == "Main menu") {
        ref.area = PlaceRef::Startup;
        ref.part = "program starts from";
        return ref;
    }
    if (take(rest, "Start-up")) {
        ref.area = PlaceRef::Startup;
        take_part(rest, ref, {"splash line", "Const"}, {"program starts from"});
        return ref;
    }
    if (take(rest, "Language, ")) {
        ref.area = PlaceRef::Language;
        // The ", " already taken is put back so that take_part's separator check passes:
        // "Language, message 25" gives part "message", item 24.
        take_part(std::string(", ").append(rest), ref, {"menu", "string", "message"}, {});
        return ref;
    }
    const std::pair<std::string_view, PlaceRef::Area> numbered[] = {
        {"Form ", PlaceRef::Form}, {"Menu ", PlaceRef::Menu}, {"Lookup ", PlaceRef::Lookup}, {"Data ", PlaceRef::Data}};
    for (const auto& [word, area] : numbered) {
        if (!take(rest, word)) continue;
        const int index = take_number(rest);
        // A numbered area without its number gives an empty reference (area None), not a partial
        // one.
        if (index < 0) return {};
        ref.area = area;
        ref.index = index;
        if (take(rest, " file")) {
            ref.part = "file";
            std::string_view r = rest;
            if (take(r, ", line ")) ref.item = take_number(r);
            return ref;
        }
        take_part(rest, ref, {"line", "item", "field"}, {"CLR", "next", "header"});
        return ref;
    }
    return {};
}

} // namespace formwick
