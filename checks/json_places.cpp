#include "checks/json_places.h"

#include <cctype>
#include <optional>
#include <utility>
#include <vector>

namespace formwick {

namespace {

// One step of a path: "lines[2]" is the key "lines" and the index 2.
struct Step {
    std::string key;
    // Empty when the part has no brackets; set to the digits between them otherwise.
    std::optional<int> index;
};

// Parts are taken between dots, so "forms[1].lines[2].minimum" gives {forms,1}, {lines,2},
// {minimum}. An empty part such as in "a..b", or a bracket with no key such as "[2]", makes the
// whole path unreadable.
std::optional<std::vector<Step>> steps_of(std::string_view path) {
    std::vector<Step> steps;
    while (!path.empty()) {
        const std::size_t dot = path.find('.');
        std::string_view part = path.substr(0, dot);
        Step step;
        const std::size_t open = part.find('[');
        step.key = std::string(part.substr(0, open));
        if (open != std::string_view::npos) {
            // The part must end in ']' and hold at least one character between the brackets:
            // "a[]", "a[1" and "a[1]x" are refused, and "a[1]]" fails in the digit loop.
            if (part.back() != ']' || part.size() < open + 3) return std::nullopt;
            int n = 0;
            for (char c : part.substr(open + 1, part.size() - open - 2)) {
                if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
                n = n * 10 + (c - '0');
            }
            step.index = n;
        }
        if (step.key.empty()) return std::nullopt;
        steps.push_back(std::move(step));
        // Without another dot the view becomes empty, which ends the loop after the last part.
        path = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
    }
    return steps;
}

// The labels the pages show for the keys; a key not listed is written out
// in words ("yearDigits": "year digits").
constexpr std::pair<std::string_view, std::string_view> kLabels[]{
    {"startTarget", "Program starts from"},
    {"useCustomSplash", "Use custom splash screen"},
    {"splashFont", "Splash screen font"},
    {"splashLines", "Splash screen line"},
    {"splashImage", "Splash screen image"},
    {"customFont", "Custom font"},
    {"dateFormat", "Date format"},
    {"menuImages", "Menu image"},
    {"brightness", "Brightness level"},
    {"backlightTime", "Backlight time"},
    {"deleteData", "Delete data"},
    {"terminalId", "Terminal ID"},
    {"lockSystemMenu", "Lock OS system menu"},
    {"lockUtilities", "Lock utilities menu by password"},
    {"password", "Password"},
    {"applicationVersion", "Application version"},
    {"constants", "Const"},
    {"protocol", "Communication protocol"},
    {"readMode", "Read mode"},
    {"readTimeout", "Read time-out"},
    {"systemSettings", "System settings"},
    {"name", "Name"},
    {"font", "Font"},
    {"clrTarget", "CLR"},
    {"nextTarget", "Next"},
    {"saveOnNext", "Save data on next"},
    {"saveDataFile", "Data file"},
    {"dataType", "Data type"},
    {"prompt", "Prompt"},
    {"inputSource", "Input"},
    {"minimum", "Min"},
    {"maximum", "Max"},
    {"variable", "Variable"},
    {"lookupSource", "Lookup"},
    {"more", "More"},
    {"header", "Menu Header"},
    {"next", "Next"},
    {"fileName", "Filename"},
    {"fixedSize", "Fixed record size"},
    {"useDelimiter", "Use field delimiter"},
    {"delimiter", "Field delimeter"},
    {"fieldCount", "Number of fields"},
    {"fieldSize", "Field size"},
    {"keyField", "Key"},
    {"messageTexts", "message"},
    {"stringTexts", "string"},
    {"menuTexts", "menu text"},
};

// The fixed table wins; otherwise each capital becomes a space and its lower case, so "yearDigits"
// reads "year digits" and a key without capitals stays as it is.
std::string label_of(const std::string& key) {
    for (const auto& [k, label] : kLabels)
        if (k == key) return std::string(label);
    std::string words;
    for (char c : key) {
        if (std::isupper(static_cast<unsigned char>(c))) {
            words += ' ';
            words += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else {
            words += c;
        }
    }
    return words;
}

std::string numbered(const char* what, int index) { return std::string(what) + " " + std::to_string(index + 1); }

// The rest of a path below a page's record: the line, item or field, then
// the control's label (with the element of a list).
std::string rest_of(const std::vector<Step>& steps, std::size_t from) {
    std::string out;
    for (std::size_t i = from; i < steps.size(); ++i) {
        const Step& s = steps[i];
        std::string part;
        if (s.key == "lines" && s.index) part = numbered("line", *s.index);
        else if (s.key == "items" && s.index) part = numbered("item", *s.index);
        else if (s.key == "fields" && s.index) part = numbered("field", *s.index);
        else if (s.index) part = numbered(label_of(s.key).c_str(), *s.index);
        else part = label_of(s.key);
        out += ", " + part;
    }
    return out;
}

} // namespace

std::string editor_place_of_json_path(std::string_view path) {
    const auto steps = steps_of(path);
    // An unparsable or empty path names no place.
    if (!steps || steps->empty()) return {};
    const Step& top = steps->front();
    struct Area {
        std::string_view key;
        const char* page;
        const char* element; // "Form" for forms[i]; null for a single record
    };
    static constexpr Area kAreas[]{
        {"startup", "Startup page", nullptr}, {"barcode", "Barcode page", nullptr},
        {"forms", "Form page", "Form"},       {"menus", "Menu page", "Menu"},
        {"lookups", "Lookup page", "Lookup"}, {"dataFiles", "Data page", "Data"},
        {"language", "Language page", nullptr},
        {"eanUpcCode39", "EAN / UPC and Code 39 page", nullptr},
        {"twoOf5MsiTelepenUk", "2Of5, MSI Plessey, Telepen and UK Plessey page", nullptr},
        {"codabar128Iata", "Codabar, Code 128 and IATA page", nullptr},
        {"code11KorGs1Pdf", "Code 11, Korean post, GS1 DataBar and PDF417 page", nullptr},
    };
    for (const Area& area : kAreas) {
        if (top.key != area.key) continue;
        std::string place = area.page;
        if (area.element) {
            // A list area named without an index, like "forms", gives just the page and drops any
            // later steps.
            if (!top.index) return place;
            place += ", " + numbered(area.element, *top.index);
        } else if (top.index) {
            return {};
        }
        return place + rest_of(*steps, 1);
    }
    // A top key outside the table, such as "format", gives an empty place.
    return {};
}

std::string in_editor_words(std::string_view message) {
    const std::size_t colon = message.find(": ");
    if (colon == std::string_view::npos) return std::string(message);
    const std::string_view path = message.substr(0, colon);
    const std::string place = editor_place_of_json_path(path);
    if (place.empty()) return std::string(message);
    return place + std::string(message.substr(colon)) + " (in the file: " + std::string(path) + ")";
}

} // namespace formwick
