/*
 * Shows a separator list and a BOM checkbox, which start from StoredSettings and write back to it.
 * A list index maps to kSeparators by position, so the list items and that array must stay in the
 * same order. options and set_options convert between the widgets and TableOptions, and every
 * change in either widget stores the current options at once.
 */
#include "shell/csv_choices.h"

#include "shell/stored_settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

namespace formwick {

namespace {

// Index 0 is the comma, 1 the semicolon and 2 the tab, matching the list items added below.
constexpr char kSeparators[] = {',', ';', '\t'};

} // namespace

CsvChoices::CsvChoices(StoredSettings& settings, QWidget* parent)
    : QWidget(parent), settings_(settings), separator_(new QComboBox), bom_(new QCheckBox(QStringLiteral("Mark as UTF-8"))) {
    setObjectName(QStringLiteral("csv-choices"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed); // no wider than its choices beside the button
    separator_->setObjectName(QStringLiteral("csv-separator"));
    separator_->addItems({QStringLiteral("Comma"), QStringLiteral("Semicolon (decimal comma)"), QStringLiteral("Tab")});
    separator_->setToolTip(QStringLiteral("What stands between the values. Where numbers are written with a "
                                          "decimal comma, spreadsheets expect a semicolon."));
    bom_->setObjectName(QStringLiteral("csv-bom"));
    bom_->setToolTip(QStringLiteral("Begins the file with a mark that tells a spreadsheet the text is UTF-8, "
                                    "so accented letters show right (a byte order mark, BOM)."));
    auto* label = new QLabel(QStringLiteral("Separator:"));
    label->setBuddy(separator_);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(label);
    row->addWidget(separator_);
    row->addWidget(bom_);
    // The stored options are shown before the signals are connected, so loading them does not
    // write them straight back.
    set_options(settings_.csv_options());
    const auto keep = [this] { settings_.set_csv_options(options()); };
    connect(separator_, &QComboBox::currentIndexChanged, this, keep);
    connect(bom_, &QCheckBox::toggled, this, keep);
}

TableOptions CsvChoices::options() const {
    TableOptions options;
    const int index = separator_->currentIndex();
    // The elements are char, so sizeof gives the element count. Index -1, an empty selection,
    // falls back to the comma.
    options.separator = index >= 0 && index < static_cast<int>(sizeof kSeparators) ? kSeparators[index] : ',';
    options.bom = bom_->isChecked();
    return options;
}

void CsvChoices::set_options(const TableOptions& options) {
    int index = 0;
    // A separator not in the array leaves index 0, the comma.
    for (int i = 0; i < static_cast<int>(sizeof kSeparators); ++i)
        if (kSeparators[i] == options.separator) index = i;
    separator_->setCurrentIndex(index);
    bom_->setChecked(options.bom);
}

} // namespace formwick
