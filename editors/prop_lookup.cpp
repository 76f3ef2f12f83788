/*
 * Builds the lookup page: a working copy of every lookup entry, shown one at a time through one
 * shared set of controls chosen with the file list. Each control's handler writes straight into
 * lookup(), the entry at shown_. Where a change affects the record size or which controls apply,
 * the handler then calls updateCsvSize and updateEnabled. showLookup refills every control from
 * the shown entry without writing anything back. loadWorkingCopy copies the definition's lookups
 * in and shows the first one, and commit copies the whole array back out. rowEdited checks field
 * offsets and lengths against two ranges before it keeps them.
 */
#include "editors/prop_lookup.h"

#include "editors/editor_page_ids.h"
#include "editors/file_page_controls.h"
#include "checks/lookup_file_report.h"
#include "editors/page_controls.h"
#include "checks/places.h"
#include "model/choice_names.h"
#include "model/record_layout.h"
#include "model/value_ranges.h"
#include "widgets/dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace formwick {

CPropLookup::CPropLookup(EditorContext& context) : CPropPage(kPageLookup, context) {
    file_ = make_list(this, kLookupPageFile, numbered_entries("Lookup %1", kLookupCount));
    use_ = new QCheckBox(QStringLiteral("Use lookup file"), this);
    use_->setObjectName(QString::number(kLookupPageUse));
    fileName_ = new QLineEdit(this);
    fileName_->setObjectName(QString::number(kLookupPageFileName));
    // Typing stops at twelve characters; what the name finally becomes is decided by
    // take_file_name when editing ends.
    fileName_->setMaxLength(12);
    testFile_ = new QPushButton(QStringLiteral("Test with file..."), this);
    testFile_->setObjectName(QString::number(kLookupPageTestFile));
    testFile_->setToolTip(QStringLiteral("Reads a lookup file you have and says whether its lines fit these settings. "
                                         "Nothing is changed."));
    auto* top = new QHBoxLayout;
    top->addWidget(make_label(this, QStringLiteral("Lookup file:")));
    top->addWidget(file_);
    top->addSpacing(12);
    top->addWidget(use_);
    top->addSpacing(12);
    top->addWidget(make_label(this, QStringLiteral("Filename:")));
    top->addWidget(fileName_);
    top->addWidget(testFile_);
    top->addStretch(1);

    auto* options = new QGroupBox(QStringLiteral("Record options"), this);
    fileType_ = make_choice_list(options, kLookupPageFileType, names::file_type());
    recordSize_ = new QSpinBox(options);
    recordSize_->setObjectName(QString::number(kLookupPageRecordSize));
    // This range bounds what can be typed; showRecordSize may later raise the maximum so that a
    // larger stored size can still be shown.
    recordSize_->setRange(int(range::kTypedRecordSize.lo), int(range::kTypedRecordSize.hi));
    QStringList counts;
    // Entry n sits at index n - 1, so list index and stored field count differ by one (see the
    // activated handler and showLookup).
    for (int n = 1; n <= kLookupFieldCount; ++n) counts << QString::number(n);
    fieldCount_ = make_list(options, kLookupPageFieldCount, counts);
    delimiter_ = make_list(options, kLookupPageDelimiter, delimiter_entries());
    // Shown when the fields of a CSV lookup add up to more than the page
    // takes: the size is shown as it is, never as the largest allowed.
    tooLarge_ = new QLabel(options);
    tooLarge_->setObjectName(QStringLiteral("recordTooLarge"));
    tooLarge_->setStyleSheet(QStringLiteral("color: #b00000;"));
    // The limit is put into the message once, here; the label is only shown or hidden after this.
    tooLarge_->setText(QStringLiteral("Too large: at most %1 bytes. Shorten the fields' maximum lengths.")
                           .arg(range::kTypedRecordSize.hi));
    tooLarge_->setWordWrap(true);
    tooLarge_->hide();
    auto* optionsLayout = new QGridLayout(options);
    const std::pair<const char*, QWidget*> optionRows[] = {{"File type:", fileType_},
                                                           {"Record size including <CR><LF>:", recordSize_},
                                                           {"Number of fields:", fieldCount_},
                                                           {"Field delimiter:", delimiter_}};
    // Four label/control rows; the too-large message goes on row 4 across both columns, and row 5
    // takes the spare height.
    for (int r = 0; r < 4; ++r) {
        optionsLayout->addWidget(make_label(options, QString::fromUtf8(optionRows[r].first)), r, 0);
        optionsLayout->addWidget(optionRows[r].second, r, 1);
    }
    optionsLayout->addWidget(tooLarge_, 4, 0, 1, 2);
    optionsLayout->setRowStretch(5, 1);

    auto* actions = new QGroupBox(QStringLiteral("Specific actions when"), this);
    badFormat_ = make_choice_list(actions, kLookupPageBadFormat, names::bad_format_action());
    noMatch_ = make_choice_list(actions, kLookupPageNoMatch, names::no_match_action());
    noMatchTarget_ = make_list(actions, kLookupPageNoMatchTarget, screen_target_entries());
    missing_ = make_choice_list(actions, kLookupPageMissing, names::missing_action());
    auto* actionsLayout = new QGridLayout(actions);
    actionsLayout->addWidget(make_label(actions, QStringLiteral("Format of record is wrong:")), 0, 0);
    actionsLayout->addWidget(badFormat_, 0, 1, 1, 2);
    actionsLayout->addWidget(make_label(actions, QStringLiteral("Input data has no match:")), 1, 0);
    actionsLayout->addWidget(noMatch_, 1, 1);
    actionsLayout->addWidget(noMatchTarget_, 1, 2);
    actionsLayout->addWidget(make_label(actions, QStringLiteral("Lookup file not available:")), 2, 0);
    actionsLayout->addWidget(missing_, 2, 1, 1, 2);
    actionsLayout->setRowStretch(3, 1);

    auto* groups = new QHBoxLayout;
    groups->addWidget(options);
    groups->addWidget(actions, 1);

    auto* fieldsBox = new QGroupBox(QStringLiteral("Record fields"), this);
    auto* grid = new QGridLayout(fieldsBox);
    grid->addWidget(make_label(fieldsBox, QStringLiteral("Offset")), 0, 1);
    grid->addWidget(make_label(fieldsBox, QStringLiteral("Max length")), 0, 2);
    grid->addWidget(make_label(fieldsBox, QStringLiteral("Key field")), 0, 3);
    // The group makes the key radio buttons exclusive and gives each button its row index as its
    // id.
    auto* keys = new QButtonGroup(this);
    for (int i = 0; i < kLookupFieldCount; ++i) {
        Row& r = rows_[i];
        r.offset = new QLineEdit(fieldsBox);
        r.offset->setObjectName(QString::number(lookup_offset_id(i)));
        r.maxLength = new QLineEdit(fieldsBox);
        r.maxLength->setObjectName(QString::number(lookup_max_length_id(i)));
        // Wide enough for five digits plus a margin for the frame.
        for (QLineEdit* edit : {r.offset, r.maxLength}) edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 24);
        r.key = new QRadioButton(fieldsBox);
        r.key->setObjectName(QString::number(lookup_key_id(i)));
        keys->addButton(r.key, i);
        grid->addWidget(new QLabel(QStringLiteral("#%1").arg(i + 1), fieldsBox), i + 1, 0);
        grid->addWidget(r.offset, i + 1, 1);
        grid->addWidget(r.maxLength, i + 1, 2);
        grid->addWidget(r.key, i + 1, 3, Qt::AlignCenter);
        // Each lambda captures its row, and rowEdited tells an offset from a length by comparing
        // the edit pointer with the row's offset edit.
        connect(r.offset, &QLineEdit::editingFinished, this, [this, i] { rowEdited(i, rows_[i].offset); });
        connect(r.maxLength, &QLineEdit::editingFinished, this, [this, i] { rowEdited(i, rows_[i].maxLength); });
    }
    grid->setColumnStretch(4, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(groups);
    layout->addWidget(fieldsBox);
    layout->addStretch(1);

    connect(file_, &QComboBox::activated, this, &CPropLookup::showLookup);
    // Turning a lookup on or off changes which controls apply; updateCsvSize acts only on CSV
    // entries and does nothing for fixed records.
    connect(use_, &QCheckBox::clicked, this, [this](bool checked) {
        lookup().used = checked ? 1 : 0;
        updateCsvSize();
        updateEnabled();
    });
    connect(fileName_, &QLineEdit::editingFinished, this,
            [this] { take_file_name(fileName_, lookup().fileName, lookup().indexName, this->context().dialogs); });
    // Switching to CSV (index 1) makes updateCsvSize compute the size from the fields, and
    // updateEnabled swaps the record-size edit for the delimiter list.
    connect(fileType_, &QComboBox::activated, this, [this](int index) {
        if (index < 0) return;
        lookup().fileType = index;
        updateCsvSize();
        updateEnabled();
    });
    connect(recordSize_, &QSpinBox::editingFinished, this, [this] {
        // A record size is typed only for fixed records (type 0), and an unchanged value is
        // ignored. If showRecordSize widened the maximum for a larger stored size, std::min cuts a
        // typed value back to the typed limit.
        if (lookup().fileType != 0 || recordSize_->value() == lookup().recordSize) return;
        lookup().recordSize = std::min(recordSize_->value(), int(range::kTypedRecordSize.hi));
        showRecordSize();
    });
    connect(fieldCount_, &QComboBox::activated, this, [this](int index) {
        if (index < 0) return;
        // Index 0 means one field. If the key lies past the new count, it moves to the first
        // field. For example, with the key on field 5 (index 4) and the count set to 3 (index 2),
        // 4 > 2 resets the key to 0. setChecked emits no clicked signal, so keyField is set
        // directly here.
        lookup().fieldCount = index + 1;
        if (lookup().keyField > index) {
            lookup().keyField = 0;
            rows_[0].key->setChecked(true);
        }
        updateCsvSize();
        updateEnabled();
    });
    connect(delimiter_, &QComboBox::activated, this, [this](int index) {
        if (index >= 0) lookup().delimiter = index;
    });
    connect(badFormat_, &QComboBox::activated, this, [this](int index) {
        if (index >= 0) lookup().badFormatAction = index;
    });
    connect(noMatch_, &QComboBox::activated, this, [this](int index) {
        if (index < 0) return;
        lookup().noMatchAction = index;
        updateEnabled();
    });
    connect(noMatchTarget_, &QComboBox::activated, this, [this](int index) {
        if (index >= 0) lookup().noMatchTarget = index;
    });
    connect(missing_, &QComboBox::activated, this, [this](int index) {
        if (index >= 0) lookup().missingAction = index;
    });
    // The clicked id is not used; the loop instead stores the first checked row, and the group's
    // exclusivity leaves at most one checked.
    connect(keys, &QButtonGroup::idClicked, this, [this](int) {
        for (int i = 0; i < kLookupFieldCount; ++i)
            if (rows_[i].key->isChecked()) {
                lookup().keyField = i;
                break;
            }
    });
    connect(testFile_, &QPushButton::clicked, this, &CPropLookup::testWithFile);
}

// Every lookup is replaced at once, and the view goes back to the first one.
void CPropLookup::loadWorkingCopy(const CParameters& definition) {
    lookups_ = definition.lookups;
    file_->setCurrentIndex(0);
    showLookup(0);
}

// The whole array is copied back, including entries that were never shown.
void CPropLookup::commit(CParameters& definition) const { definition.lookups = lookups_; }

// The shown lookup changes only when the place names a different valid one. use_ comes last in
// each candidate list because updateEnabled never disables it.
QWidget* CPropLookup::showPlace(const PlaceRef& place, const std::string&) {
    if (place.index >= 0 && place.index < kLookupCount && place.index != shown_) {
        file_->setCurrentIndex(place.index);
        showLookup(place.index);
    }
    if (place.part == "file") return first_enabled({testFile_, use_});
    if (place.part == "field" && place.item >= 0 && place.item < kLookupFieldCount)
        return first_enabled({rows_[place.item].maxLength, fieldCount_, use_});
    return first_enabled({fileType_, use_});
}

// shown_ is set before anything is read, so lookup() already refers to the new entry.
// setCurrentIndex, setChecked and setText fire none of the activated, clicked or editingFinished
// handlers, so filling the controls writes nothing back.
void CPropLookup::showLookup(int k) {
    if (k < 0 || k >= kLookupCount) return;
    shown_ = k;
    const CParamLookup& l = lookup();
    use_->setChecked(l.used != 0);
    fileName_->setText(to_qstring(l.fileNameText()));
    fileType_->setCurrentIndex(l.fileType);
    showRecordSize();
    // The stored count is 1-based and the list index is 0-based.
    fieldCount_->setCurrentIndex(l.fieldCount - 1);
    delimiter_->setCurrentIndex(l.delimiter);
    badFormat_->setCurrentIndex(l.badFormatAction);
    noMatch_->setCurrentIndex(l.noMatchAction);
    noMatchTarget_->setCurrentIndex(l.noMatchTarget);
    missing_->setCurrentIndex(l.missingAction);
    for (int i = 0; i < kLookupFieldCount; ++i) {
        rows_[i].offset->setText(QString::number(l.fields[i].offset));
        rows_[i].maxLength->setText(QString::number(l.fields[i].maxLength));
        rows_[i].key->setChecked(i == l.keyField);
    }
    updateEnabled();
}

// Fixed records (type 0) use typed offsets and a typed record size, while CSV records (type 1) use
// a delimiter and a computed size. The no-match target applies only to no-match actions 2 and 3.
// Rows at or beyond fieldCount are disabled.
void CPropLookup::updateEnabled() {
    const CParamLookup& l = lookup();
    const bool used = l.used != 0;
    const bool csv = l.fileType == 1;
    for (QWidget* w : std::initializer_list<QWidget*>{fileName_, fileType_, fieldCount_, badFormat_, noMatch_, missing_, testFile_})
        w->setEnabled(used);
    recordSize_->setEnabled(used && !csv);
    delimiter_->setEnabled(used && csv);
    noMatchTarget_->setEnabled(used && (l.noMatchAction == 2 || l.noMatchAction == 3));
    for (int i = 0; i < kLookupFieldCount; ++i) {
        const bool inUse = used && i < l.fieldCount;
        rows_[i].offset->setEnabled(inUse && !csv);
        rows_[i].maxLength->setEnabled(inUse);
        rows_[i].key->setEnabled(inUse);
    }
}

// CSV sizes follow from the fields through csv_lookup_record_size, so this runs after any change
// to type, use, count or field length. Fixed records keep their typed size untouched.
void CPropLookup::updateCsvSize() {
    if (lookup().fileType != 1) return;
    lookup().recordSize = csv_lookup_record_size(lookup());
    showRecordSize();
}

void CPropLookup::showRecordSize() {
    // A stored size above what the edit takes widens the edit, so the real
    // size shows; typing stays within the range.
    const int size = lookup().recordSize;
    // QSpinBox clamps setValue to its range, so the maximum is raised first; otherwise a stored
    // size above the typed limit would be shown as that limit.
    recordSize_->setMaximum(std::max(size, int(range::kTypedRecordSize.hi)));
    recordSize_->setValue(size);
    tooLarge_->setVisible(lookup_record_too_large(lookup()));
}

// checked_number checks the text against the typed range and gives no value when that check fails.
// Each path that does not keep a new value ends by restoring the stored number in the edit.
void CPropLookup::rowEdited(int i, QLineEdit* edit) {
    CLookupFields& field = lookup().fields[i];
    const bool isOffset = edit == rows_[i].offset;
    const int stored = isOffset ? field.offset : field.maxLength;
    const ValueRange typed = isOffset ? range::kTypedLookupOffset : range::kTypedLookupMaxLength;
    const std::optional<int> value = checked_number(edit, int(typed.lo), int(typed.hi), context().dialogs);
    if (value && *value != stored) {
        // The terminal's records keep offsets up to 450 and lengths up to
        // 80; a larger value is refused here with a word, not dropped
        // without one.
        const int limit = int(isOffset ? range::kLookupOffset.hi : range::kLookupMaxLength.hi);
        // The length is narrowed to a byte only after this limit check.
        if (*value <= limit) {
            if (isOffset)
                field.offset = *value;
            else
                field.maxLength = static_cast<std::uint8_t>(*value);
            // A new maximum length changes a CSV record's size, so the size is recomputed right
            // away.
            updateCsvSize();
            return;
        }
        context().dialogs.error(this, (isOffset ? QStringLiteral("An offset can be at most %1.")
                                                : QStringLiteral("A maximum length can be at most %1."))
                                          .arg(limit));
    }
    // Reached on bad input, on an unchanged value or after the limit message; the edit shows the
    // stored value again.
    edit->setText(QString::number(stored));
}

// An empty path means the dialog was closed without a choice. The shown entry and its index go to
// test_lookup_file. An unreadable file is reported as an error, and anything else is reported as
// information with the report text.
void CPropLookup::testWithFile() {
    const QString path = context().dialogs.openFileName(this, QStringLiteral("Test with file"),
                                                        QStringLiteral("Lookup files (*.txt;*.csv)|*.txt;*.csv|All files (*.*)|*.*||"));
    if (path.isEmpty()) return;
    const LookupFileReport report = test_lookup_file(lookup(), shown_, path.toStdString());
    if (!report.readable)
        context().dialogs.error(this, QString::fromStdString(report.text));
    else
        context().dialogs.information(this, QStringLiteral("Test with file"), QString::fromStdString(report.text));
}

} // namespace formwick
