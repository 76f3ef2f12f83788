/*
 * Edits the translations of the terminal's built-in menus, strings and messages, one CEditGrid per
 * group, together with three font choices, all kept in the working copy language_. The font lists
 * write into language_ as soon as they are chosen. The grid cells are read only by withCells,
 * which commit and the PO save both call, so a translation reaches the definition only through the
 * cells. Loading a PO file fills the cells and leaves language_ alone, so the loaded texts count
 * only once they are committed.
 */
#include "editors/prop_language.h"

#include "appfile/language_po.h"
#include "appfile/po_file.h"
#include "base/atomic_file.h"
#include "editors/editor_page_ids.h"
#include "editors/page_controls.h"
#include "editors/text_limit_edit.h"
#include "checks/places.h"
#include "model/parameters.h"
#include "runtime/ui/texts.h"
#include "widgets/dialogs.h"
#include "widgets/edit_grid.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace formwick {

namespace {

// At most this many unknown entries are named in the notice.
constexpr int kUnknownShown = 10;

// Member pointers indexed by group number 0..2, in the same order as fonts_ and the font control
// ids, so one loop can handle all three font fields.
int CParamLanguage::*const kFontFields[3] = {&CParamLanguage::menuFont, &CParamLanguage::stringFont,
                                            &CParamLanguage::messageFont};

} // namespace

CPropLanguage::CPropLanguage(EditorContext& context) : CPropPage(kPageLanguage, context) {
    const struct {
        const char* title;
        const char* original;
        const char* translated;
        int id;
        int maxLength;
    } grids[3] = {
        {"Menus", "Original menus", "Translated menus", kLanguageMenus, kMenuTextChars},
        {"Strings", "Original strings", "Translated strings", kLanguageStrings, kMenuTextChars},
        {"Messages", "Original messages", "Translated messages", kLanguageMessages, kMessageTextChars},
    };
    auto* top = new QHBoxLayout;
    auto* layout = new QVBoxLayout(this);
    for (int g = 0; g < 3; ++g) {
        auto* group = new QGroupBox(QString::fromUtf8(grids[g].title), this);
        grids_[g] = new CEditGrid(QString::fromUtf8(grids[g].original), QString::fromUtf8(grids[g].translated), group);
        grids_[g]->setObjectName(QString::number(grids[g].id));
        grids_[g]->setMaxLength(grids[g].maxLength);
        // The limits are bytes of UTF-8: a text is refused beyond them as it
        // is typed or pasted, and the room left shows while editing.
        const int bytes = grids[g].maxLength;
        grids_[g]->prepareEditor = [bytes](QLineEdit* edit) { limit_utf8_edit(edit, bytes, true); };
        // Each grid gets one row per built-in text of its group, so row i in the grid is entry i
        // of rt_builtin_groups()[g].
        grids_[g]->setRowCountTo(static_cast<int>(rt_builtin_groups()[std::size_t(g)].size()));
        auto* groupLayout = new QVBoxLayout(group);
        groupLayout->addWidget(grids_[g]);
        // Menus and strings sit side by side, with messages below them at twice the stretch.
        if (g < 2)
            top->addWidget(group, 1);
        else
            layout->addWidget(group, 2);
    }
    // top is filled only after the messages group has been added, so it is inserted at position 0
    // to stay above the messages.
    layout->insertLayout(0, top, 1);

    auto* fontGroup = new QGroupBox(QStringLiteral("Fonts"), this);
    const int fontIds[3] = {kLanguageMenuFont, kLanguageStringFont, kLanguageMessageFont};
    for (int g = 0; g < 3; ++g) {
        fonts_[g] = make_list(fontGroup, fontIds[g], built_in_font_entries());
        connect(fonts_[g], &QComboBox::activated, this, [this, g](int index) {
            // Only indexes 0 to 2 are stored; any other index leaves the field as it was.
            if (index >= 0 && index <= 2) language_.*kFontFields[g] = index;
        });
    }
    auto* fontLayout = new QVBoxLayout(fontGroup);
    fontLayout->addLayout(labelled_row(fontGroup, {{"Convert Menus:", fonts_[0]},
                                                   {"Convert Strings:", fonts_[1]},
                                                   {"Convert Messages:", fonts_[2]}}));
    QPushButton* saveButton = make_button(this, kLanguageSave, QStringLiteral("Save"));
    QPushButton* loadButton = make_button(this, kLanguageLoad, QStringLiteral("Load"));
    saveButton->setToolTip(QStringLiteral("Save the translations as a PO file for translators"));
    loadButton->setToolTip(QStringLiteral("Load the translations from a PO file"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(saveButton);
    buttons->addWidget(loadButton);
    layout->addWidget(fontGroup);
    layout->addLayout(buttons);

    connect(saveButton, &QPushButton::clicked, this, &CPropLanguage::save);
    connect(loadButton, &QPushButton::clicked, this, &CPropLanguage::load);
}

void CPropLanguage::loadWorkingCopy(const CParameters& definition) {
    language_ = definition.language;
    syncFontLists();
    // When the stored translations are not marked used, the cells start empty, next to the
    // originals.
    showTranslations(language_, language_.used != 0);
}

void CPropLanguage::activate() { syncFontLists(); }

void CPropLanguage::syncFontLists() {
    // A stored "Custom" shows as "Large" without a custom font but stays
    // stored until the user picks another entry.
    for (int g = 0; g < 3; ++g) sync_font_list(fonts_[g], context().customFontLoaded, language_.*kFontFields[g]);
}

void CPropLanguage::showTranslations(const CParamLanguage& language, bool translated) {
    for (int g = 0; g < 3; ++g) {
        const auto originals = rt_builtin_groups()[std::size_t(g)];
        for (int i = 0; i < static_cast<int>(originals.size()); ++i) {
            // The texts arrive as std::string and are read as UTF-8 by QString::fromStdString.
            const QString shown = translated ? QString::fromStdString(translation(language, g, i)) : QString();
            grids_[g]->setRow(i, QString::fromUtf8(originals[static_cast<std::size_t>(i)]), shown);
        }
    }
}

CParamLanguage CPropLanguage::withCells() const {
    // Starting from language_ keeps the font choices and anything else the cells do not hold,
    // while each row's cell text takes the place of the stored translation.
    CParamLanguage language = language_;
    for (int g = 0; g < 3; ++g) {
        for (int i = 0; i < grids_[g]->rowCount(); ++i) {
            const std::u16string text = to_u16(grids_[g]->editText(i));
            // The model's setters cut the text and mark the translations used.
            if (g == kGroupMenus) language.setMenuText(i, text);
            else if (g == kGroupStrings) language.setStringText(i, text);
            else language.setMessageText(i, text);
        }
    }
    return language;
}

void CPropLanguage::commit(CParameters& definition) const { definition.language = withCells(); }

void CPropLanguage::save() {
    // An empty path means the dialog was cancelled.
    const QString path = context().dialogs.saveFileName(this, QStringLiteral("Save translations"),
                                                        QString::fromUtf8(kPoFileFilter),
                                                        QStringLiteral("translations.po"));
    if (path.isEmpty()) return;
    // The file is written from the current cells, so edits that are not yet committed are saved
    // too.
    const std::string text = language_to_po(withCells(), rt_builtin_groups());
    if (const FileResult written = replace_file(QFile::encodeName(path).toStdString(), text); !written)
        context().dialogs.error(this, QStringLiteral("Cannot write %1: %2").arg(path, QString::fromStdString(written.why)));
}

void CPropLanguage::load() {
    const QString path = context().dialogs.openFileName(this, QStringLiteral("Load translations"),
                                                        QString::fromUtf8(kPoFileFilter));
    if (path.isEmpty()) return;
    std::string text, error;
    if (!read_po_file(QFile::encodeName(path).toStdString(), text, error)) {
        context().dialogs.error(this, QStringLiteral("Cannot read %1: %2").arg(path, QString::fromStdString(error)));
        return;
    }
    // The PO text is applied on top of the current cells, not the last committed language.
    CParamLanguage loaded = withCells();
    PoApplyReport report;
    // When apply_po fails, neither the cells nor language_ change, which is what the message
    // promises.
    if (!apply_po(text, rt_builtin_groups(), loaded, report, error)) {
        context().dialogs.error(this, QStringLiteral("%1 is not a valid PO file (%2). Nothing was loaded.")
                                          .arg(path, QString::fromStdString(error)));
        return;
    }
    showTranslations(loaded, true);
    const std::vector<std::string>& unknown = report.unknown;
    if (!unknown.empty()) {
        QString list;
        // At most kUnknownShown entries are named. For example, with 13 unknown entries the notice
        // says 13, lists the first ten and ends with "...".
        for (std::size_t i = 0; i < unknown.size() && i < kUnknownShown; ++i)
            list += QStringLiteral("\n") + QString::fromStdString(unknown[i]);
        if (unknown.size() > kUnknownShown) list += QStringLiteral("\n...");
        context().dialogs.information(
            this, QStringLiteral("Load"),
            QStringLiteral("%1 entries of the file are not texts of the terminal and were left out:%2")
                .arg(unknown.size())
                .arg(list));
    }
}

QWidget* CPropLanguage::showPlace(const PlaceRef& place, const std::string&) {
    // The part names map to grid 0, 1 or 2. Any other part points at the menus grid without
    // selecting a cell.
    const int g = place.part == "menu" ? 0 : place.part == "string" ? 1 : place.part == "message" ? 2 : -1;
    if (g < 0) return grids_[0];
    CEditGrid* grid = grids_[static_cast<std::size_t>(g)];
    // Column 1 holds the translated text, so the cell to fix is selected only for an item that
    // exists in that grid.
    if (place.item >= 0 && place.item < grid->rowCount()) grid->setCurrentCell(place.item, 1);
    return grid;
}

} // namespace formwick
