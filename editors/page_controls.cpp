/*
 * Shared builders for the editor pages. They provide converters between QString and UTF-16
 * strings, and makers for lists, checks, edits, buttons and labels named by their dialog ids. They
 * also build choice-list entries, the variable button with its drawn icon, and the font-list
 * helpers that add or remove the custom-font entry as the published font state changes.
 */
#include "editors/page_controls.h"

#include "model/choice_names.h"
#include "model/field_refs.h"
#include "model/screen_rows.h"
#include "widgets/icon_button.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPainter>
#include <QPixmap>

namespace formwick {

// Both sides hold UTF-16 code units, so the text is copied unit for unit, surrogate pairs
// included, in both directions.
QString to_qstring(const std::u16string& text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

std::u16string to_u16(const QString& text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                          static_cast<std::size_t>(text.size()));
}

// Every maker names its control by the decimal text of its dialog id, so id 1182 becomes the
// object name "1182".
QComboBox* make_list(QWidget* parent, int id, const QStringList& entries) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::number(id));
    list->addItems(entries);
    return list;
}

QCheckBox* make_check(QWidget* parent, int id, const QString& text) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QString::number(id));
    return box;
}

QLineEdit* make_edit(QWidget* parent, int id, int maxLength) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::number(id));
    edit->setMaxLength(maxLength);
    return edit;
}

QPushButton* make_button(QWidget* parent, int id, const QString& text) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::number(id));
    return button;
}

// Numbers run from 1: a pattern "Item %1" with count 3 gives "Item 1", "Item 2" and "Item 3".
QStringList numbered_entries(const char* pattern, int count) {
    QStringList entries;
    for (int i = 1; i <= count; ++i) entries << QString::fromUtf8(pattern).arg(i);
    return entries;
}

QStringList choice_entries(const ChoiceNames& names) {
    QStringList entries;
    for (const std::string& name : names.shown()) entries << QString::fromStdString(name);
    return entries;
}

QComboBox* make_choice_list(QWidget* parent, int id, const ChoiceNames& names) {
    return make_list(parent, id, choice_entries(names));
}

QStringList screen_target_entries() { return choice_entries(names::target()); }

QStringList data_file_entries() { return choice_entries(names::data_file()); }

// Only the entries before the custom one are kept; the font helpers below add the custom entry
// when it should be offered.
QStringList built_in_font_entries() { return choice_entries(names::font()).mid(0, kFontChoiceCustom); }

namespace {
// value() returns an empty string when the names have no entry at kFontChoiceCustom.
QString custom_font_entry() { return choice_entries(names::font()).value(kFontChoiceCustom); }
} // namespace

// Each pair adds its label, its control and an 8-pixel gap. The final stretch keeps the row packed
// to the left, and labels go through make_label, so "&&" shows as "&".
QHBoxLayout* labelled_row(QWidget* parent, std::initializer_list<std::pair<const char*, QWidget*>> controls) {
    auto* row = new QHBoxLayout;
    for (auto [label, control] : controls) {
        row->addWidget(make_label(parent, QString::fromUtf8(label)));
        row->addWidget(control);
        row->addSpacing(8);
    }
    row->addStretch(1);
    return row;
}

// The check and list are handed back through the reference parameters so the page can wire them;
// all three widgets are owned through Qt parenting.
QGroupBox* make_storage_group(QWidget* parent, int checkId, int listId, QCheckBox*& check, QComboBox*& list) {
    auto* group = new QGroupBox(QStringLiteral("Storage"), parent);
    check = new QCheckBox(QStringLiteral("Save on Next"), group);
    check->setObjectName(QString::number(checkId));
    list = make_list(group, listId, data_file_entries());
    auto* layout = new QHBoxLayout(group);
    layout->addWidget(check);
    layout->addWidget(list);
    layout->addStretch(1);
    return group;
}

// Null and disabled controls are skipped: {null, a disabled edit, an enabled list} gives the list,
// and null comes back when none is enabled.
QWidget* first_enabled(std::initializer_list<QWidget*> controls) {
    for (QWidget* control : controls)
        if (control && control->isEnabled()) return control;
    return nullptr;
}

// A plain-text label shows ampersands literally, so doubled ones written for mnemonic-style
// captions are collapsed: "Alignment && padding" shows "Alignment & padding".
QLabel* make_label(QWidget* parent, const QString& text) {
    QString shown = text;
    shown.replace(QStringLiteral("&&"), QStringLiteral("&"));
    auto* label = new QLabel(shown, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Two pixmaps of 16 and 32 pixels are drawn on a 16-unit grid scaled by u (1 and 2), and QIcon
// picks the nearer size when the icon is drawn.
QIcon variable_icon() {
    // A small tag with an "x": drawn here so it scales with the screen.
    QIcon icon;
    for (int size : {16, 32}) {
        QPixmap picture(size, size);
        picture.fill(Qt::transparent);
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal u = size / 16.0;
        p.setPen(QPen(QColor(16, 118, 179), u));
        p.setBrush(QColor(220, 236, 248));
        p.drawRoundedRect(QRectF(1.5 * u, 2.5 * u, 13 * u, 11 * u), 2 * u, 2 * u);
        p.setPen(QPen(QColor(16, 118, 179), 1.6 * u, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(5.5 * u, 5.5 * u), QPointF(10.5 * u, 10.5 * u));
        p.drawLine(QPointF(10.5 * u, 5.5 * u), QPointF(5.5 * u, 10.5 * u));
        p.end();
        icon.addPixmap(picture);
    }
    return icon;
}

CIconButton* make_variable_button(QWidget* parent, int id) {
    auto* button = new CIconButton(variable_icon(), QStringLiteral("Nil"), parent);
    button->setObjectName(QString::number(id));
    // Wide enough for the longest display name ("Look 1-10").
    button->setMinimumWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("Look 1-10")) + 40);
    return button;
}

// The code is turned into its display name by field_ref_name, and that name becomes the button
// text.
void show_field_ref(CIconButton* button, int code) {
    button->setText(to_qstring(std::u16string(field_ref_name(code))));
}

QLabel* make_custom_font_hint(QWidget* parent) {
    auto* hint = new QLabel(QStringLiteral("No custom font is loaded (Startup page): the terminal shows this in the "
                                           "Large font until one is."),
                            parent);
    hint->setObjectName(QStringLiteral("customFontHint"));
    hint->setStyleSheet(QStringLiteral("color: #8a5a00;"));
    hint->setWordWrap(true);
    hint->hide();
    return hint;
}

// The custom entry (index 2) is offered when a font is loaded or the stored choice already is
// custom. For example, no font with a stored 2 still shows entry 2 and reveals the hint. An
// out-of-range choice shows entry 0. Signals are blocked so these changes do not fire the page's
// stores, and the earlier blocking state is restored afterwards.
void show_font_choice(QComboBox* fonts, QLabel* hint, bool customFontLoaded, int storedFont) {
    constexpr int kCustom = 2;
    const bool offerCustom = customFontLoaded || storedFont == kCustom;
    const bool blocked = fonts->blockSignals(true);
    if (offerCustom && fonts->count() < 3) fonts->addItem(custom_font_entry());
    if (!offerCustom && fonts->count() > 2) fonts->removeItem(2);
    fonts->setCurrentIndex(storedFont >= 0 && storedFont < fonts->count() ? storedFont : 0);
    fonts->blockSignals(blocked);
    hint->setVisible(storedFont == kCustom && !customFontLoaded);
}

// Unlike show_font_choice, the custom entry depends only on the loaded font, and the index
// actually shown is returned. For example, a stored 2 with no font removes the entry and returns
// 0.
int sync_font_list(QComboBox* fonts, bool customFontLoaded, int storedFont) {
    const bool blocked = fonts->blockSignals(true);
    if (customFontLoaded && fonts->count() < 3) fonts->addItem(custom_font_entry());
    if (!customFontLoaded && fonts->count() > 2) fonts->removeItem(2);
    const int shown = storedFont >= 0 && storedFont < fonts->count() ? storedFont : 0;
    fonts->setCurrentIndex(shown);
    fonts->blockSignals(blocked);
    return shown;
}

} // namespace formwick
