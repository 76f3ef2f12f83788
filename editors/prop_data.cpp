/*
 * Builds the Data page for the data files and keeps their settings as a working copy in files_.
 * One set of controls shows the file chosen in the list, whose index showFile records in shown_.
 * Each control's signal writes into data(). Where the record layout changes, the handler also
 * calls recomputeLength, which stores the new record length and refreshes the format titles and
 * the sample record. showFile fills every control with showing_ set, so that value-changed signals
 * do not write back while it loads, and then updates which controls are enabled.
 */
#include "editors/prop_data.h"

#include "editors/editor_page_ids.h"
#include "editors/file_page_controls.h"
#include "editors/page_controls.h"
#include "checks/places.h"
#include "model/choice_names.h"
#include "runtime/app/record_sample.h"
#include "editors/variable_dlg.h"
#include "model/record_layout.h"
#include "model/value_ranges.h"
#include "widgets/icon_button.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace formwick {

namespace {

// count_entries(0, 3) gives "0", "1", "2", "3". Both ends are included, so the index in the field
// count list equals the count.
QStringList count_entries(int from, int to) {
    QStringList entries;
    for (int n = from; n <= to; ++n) entries << QString::number(n);
    return entries;
}

} // namespace

QString data_date_format(const CParamData& data) {
    return QString::fromStdString(record_date_format(record_layout(data)));
}

QString data_time_format(const CParamData& data) {
    return QString::fromStdString(record_time_format(record_layout(data)));
}

CPropData::CPropData(EditorContext& context) : CPropPage(kPageData, context) {
    file_ = make_list(this, kDataPageFile, data_file_entries());
    fileName_ = new QLineEdit(this);
    fileName_->setObjectName(QString::number(kDataPageFileName));
    fileName_->setMaxLength(12);
    auto* top = new QHBoxLayout;
    top->addWidget(make_label(this, QStringLiteral("Data file:")));
    top->addWidget(file_);
    top->addSpacing(12);
    top->addWidget(make_label(this, QStringLiteral("Filename:")));
    top->addWidget(fileName_);
    top->addStretch(1);

    auto* options = new QGroupBox(QStringLiteral("Record Options"), this);
    fixedSize_ = make_check(options, kDataPageFixedSize, QStringLiteral("Fixed record size"));
    useDelimiter_ = make_check(options, kDataPageUseDelimiter, QStringLiteral("Use field delimiter"));
    delimiter_ = make_list(options, kDataPageDelimiter, delimiter_entries());
    // Index n of this list means n fields, from 0 up to kDataFieldCount.
    fieldCount_ = make_list(options, kDataPageFieldCount, count_entries(0, kDataFieldCount));
    auto* optionsLayout = new QGridLayout(options);
    optionsLayout->addWidget(fixedSize_, 0, 0, 1, 2);
    optionsLayout->addWidget(useDelimiter_, 1, 0, 1, 2);
    optionsLayout->addWidget(make_label(options, QStringLiteral("Field delimeter:")), 2, 0);
    optionsLayout->addWidget(delimiter_, 2, 1);
    optionsLayout->addWidget(make_label(options, QStringLiteral("Number of fields:")), 3, 0);
    optionsLayout->addWidget(fieldCount_, 3, 1);

    dateBox_ = new QGroupBox(this);
    dateBox_->setObjectName(QString::number(kDataPageDateBox));
    year_ = make_check(dateBox_, kDataPageYear, QStringLiteral("Year"));
    month_ = make_check(dateBox_, kDataPageMonth, QStringLiteral("Month"));
    day_ = make_check(dateBox_, kDataPageDay, QStringLiteral("Day"));
    yearDigits_ = make_choice_list(dateBox_, kDataPageYearDigits, names::year_digits());
    dateOrder_ = make_choice_list(dateBox_, kDataPageDateOrder, names::date_order());
    auto* dateLayout = new QGridLayout(dateBox_);
    dateLayout->addWidget(year_, 0, 0);
    dateLayout->addWidget(yearDigits_, 0, 1);
    dateLayout->addWidget(month_, 1, 0);
    dateLayout->addWidget(day_, 2, 0);
    dateLayout->addWidget(make_label(dateBox_, QStringLiteral("Format:")), 3, 0);
    dateLayout->addWidget(dateOrder_, 3, 1);

    timeBox_ = new QGroupBox(this);
    timeBox_->setObjectName(QString::number(kDataPageTimeBox));
    hour_ = make_check(timeBox_, kDataPageHour, QStringLiteral("Hour"));
    minute_ = make_check(timeBox_, kDataPageMinute, QStringLiteral("Minute"));
    second_ = make_check(timeBox_, kDataPageSecond, QStringLiteral("Second"));
    auto* timeLayout = new QVBoxLayout(timeBox_);
    for (QCheckBox* box : {hour_, minute_, second_}) timeLayout->addWidget(box);
    timeLayout->addStretch(1);

    auto* storageBox = new QGroupBox(QStringLiteral("Data storage"), this);
    storage_ = make_choice_list(storageBox, kDataPageStorage, names::storage_mode());
    auto* storageLayout = new QVBoxLayout(storageBox);
    storageLayout->addWidget(storage_);
    storageLayout->addStretch(1);

    auto* groups = new QHBoxLayout;
    groups->addWidget(options);
    groups->addWidget(dateBox_);
    groups->addWidget(timeBox_);
    groups->addWidget(storageBox);

    auto* record = new QGroupBox(QStringLiteral("Data record"), this);
    auto* grid = new QGridLayout(record);
    // One header for each of the eight grid columns that buildRow fills. Column 0 holds the row
    // number and column 2 the "+".
    const char* headers[] = {"", "Variable 1", "", "Variable2", "String", "Field size", "Key", "Alignment and padding"};
    for (int c = 0; c < 8; ++c) grid->addWidget(make_label(record, QString::fromUtf8(headers[c])), 0, c);
    // The key radio buttons share one exclusive group, so at most one field is the key. The button
    // ids are the row indices.
    auto* keys = new QButtonGroup(this);
    for (int i = 0; i < kDataFieldCount; ++i) {
        buildRow(i, grid);
        // buildRow must run first, because it creates rows_[i].key.
        keys->addButton(rows_[i].key, i);
    }
    grid->setColumnStretch(7, 1);
    addDate_ = make_check(record, kDataPageAddDate, QStringLiteral("Add date"));
    addTime_ = make_check(record, kDataPageAddTime, QStringLiteral("Add time"));
    auto* ends = new QHBoxLayout;
    ends->addWidget(addDate_);
    ends->addWidget(addTime_);
    ends->addStretch(1);
    ends->addWidget(make_label(record, QStringLiteral("<CR><LF>")));
    // This row sits below the last field row, since the fields take grid rows 1 to
    // kDataFieldCount.
    grid->addLayout(ends, kDataFieldCount + 1, 0, 1, 8);

    sample_ = new QLabel(this);
    // The sample label is named by kDataSampleName, not by a numeric id like the other controls.
    sample_->setObjectName(QString::fromUtf8(kDataSampleName));
    sample_->setTextFormat(Qt::PlainText);
    sample_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    sample_->setWordWrap(true);
    // A fixed-width font makes each character of the sample take one column.
    sample_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(groups);
    layout->addWidget(record);
    layout->addWidget(make_label(this, QStringLiteral("Each record will be written like this:")));
    layout->addWidget(sample_);
    layout->addStretch(1);

    // Choosing a file only switches which file the controls show; nothing is stored.
    connect(file_, &QComboBox::activated, this, &CPropData::showFile);
    // take_file_name is given the dialogs, so the name is stored only on leaving the field, not on
    // each keystroke. It receives both the file name and the index name of the shown file.
    connect(fileName_, &QLineEdit::editingFinished, this,
            [this] { take_file_name(fileName_, data().fileName, data().indexName, this->context().dialogs); });
    connect(fixedSize_, &QCheckBox::clicked, this, [this](bool checked) {
        data().fixedSize = checked ? 1 : 0;
        // A record without a fixed size always has a delimiter.
        if (!checked) {
            // Both the flag and the box are set, because setChecked emits no clicked signal that
            // would store it.
            data().useDelimiter = 1;
            useDelimiter_->setChecked(true);
        }
        // updateEnabled runs after the flags change, so unchecking the fixed size disables the
        // delimiter box while it stays checked.
        updateEnabled();
        recomputeLength();
    });
    connect(useDelimiter_, &QCheckBox::clicked, this, [this](bool checked) {
        data().useDelimiter = checked ? 1 : 0;
        updateEnabled();
        recomputeLength();
    });
    // activated(-1) leaves the delimiter as it is. Any change alters the sample and can alter the
    // length.
    connect(delimiter_, &QComboBox::activated, this, [this](int index) {
        if (index >= 0) data().delimiter = index;
        recomputeLength();
    });
    connect(fieldCount_, &QComboBox::activated, this, [this](int index) {
        // Choosing 2 fields while keyField is 3 moves the key to field 0. The radio button is
        // checked by hand, since setChecked sends no idClicked. With 0 fields the key is still
        // field 0.
        if (index < 0) return;
        data().fieldCount = index;
        if (data().keyField >= index) {
            data().keyField = 0;
            rows_[0].key->setChecked(true);
        }
        updateEnabled();
        recomputeLength();
    });
    // The clicked id is ignored and the checked button is looked up instead, which the exclusive
    // group makes the same row.
    connect(keys, &QButtonGroup::idClicked, this, [this](int) {
        for (int i = 0; i < kDataFieldCount; ++i)
            if (rows_[i].key->isChecked()) {
                data().keyField = i;
                break;
            }
    });
    // Each pair links a check box to the CParamData flag it sets, so one loop connects all eight
    // with the same store-and-recompute code.
    const struct {
        QCheckBox* box;
        std::uint8_t CParamData::*flag;
    } flags[] = {{year_, &CParamData::dateYear},    {month_, &CParamData::dateMonth},   {day_, &CParamData::dateDay},
                 {hour_, &CParamData::timeHour},    {minute_, &CParamData::timeMinute}, {second_, &CParamData::timeSecond},
                 {addDate_, &CParamData::addDate}, {addTime_, &CParamData::addTime}};
    for (auto [box, flag] : flags)
        connect(box, &QCheckBox::clicked, this, [this, flag = flag](bool checked) {
            data().*flag = checked ? 1 : 0;
            recomputeLength();
        });
    connect(yearDigits_, &QComboBox::activated, this, [this](int index) {
        // Only index 1 stores 1; any other index, -1 included, stores 0.
        data().yearDigits = index == 1 ? 1 : 0;
        recomputeLength();
    });
    connect(dateOrder_, &QComboBox::activated, this, [this](int index) {
        if (index >= 0) data().dateOrder = index;
        recomputeLength();
    });
    connect(storage_, &QComboBox::activated, this, [this](int index) {
        // The storage mode does not touch the record layout, so there is no recompute here.
        if (index >= 0) data().storageMode = index;
    });
}

void CPropData::buildRow(int i, QGridLayout* grid) {
    Row& r = rows_[i];
    QWidget* parent = grid->parentWidget();
    // Control ids come from data_row_id(row, column), so each cell of each row gets its own
    // objectName.
    r.variable1 = make_variable_button(parent, data_row_id(i, kDataColVariable1));
    r.variable2 = make_variable_button(parent, data_row_id(i, kDataColVariable2));
    r.isString = make_check(parent, data_row_id(i, kDataColString), QString());
    r.size = new QSpinBox(parent);
    r.size->setObjectName(QString::number(data_row_id(i, kDataColSize)));
    // The spin box accepts only values within range::kFieldSize.
    r.size->setRange(int(range::kFieldSize.lo), int(range::kFieldSize.hi));
    r.key = new QRadioButton(parent);
    r.key->setObjectName(QString::number(data_row_id(i, kDataColKey)));
    r.alignment = make_choice_list(parent, data_alignment_id(i), names::field_alignment());
    // Row 0 of the grid holds the headers, so field i sits in grid row i + 1 and is labelled from
    // "#1".
    const int gridRow = i + 1;
    grid->addWidget(new QLabel(QStringLiteral("#%1").arg(i + 1), parent), gridRow, 0);
    grid->addWidget(r.variable1, gridRow, 1);
    grid->addWidget(new QLabel(QStringLiteral("+"), parent), gridRow, 2);
    grid->addWidget(r.variable2, gridRow, 3);
    grid->addWidget(r.isString, gridRow, 4, Qt::AlignCenter);
    grid->addWidget(r.size, gridRow, 5);
    grid->addWidget(r.key, gridRow, 6, Qt::AlignCenter);
    grid->addWidget(r.alignment, gridRow, 7);

    connect(r.variable1, &QPushButton::clicked, this, [this, i] { chooseVariable(i, &CDataRecord::variable1, rows_[i].variable1); });
    connect(r.variable2, &QPushButton::clicked, this, [this, i] { chooseVariable(i, &CDataRecord::variable2, rows_[i].variable2); });
    connect(r.isString, &QCheckBox::clicked, this, [this, i](bool checked) {
        data().fields[i].isString = checked ? 1 : 0;
        recomputeLength();
    });
    // Unlike clicked and activated, valueChanged and currentIndexChanged also fire when showFile
    // sets values. showing_ blocks those writes; without it, loading a file would write its fields
    // back and recompute its length.
    connect(r.size, &QSpinBox::valueChanged, this, [this, i](int value) {
        if (showing_) return;
        data().fields[i].fieldSize = value;
        recomputeLength();
    });
    connect(r.alignment, &QComboBox::currentIndexChanged, this, [this, i](int index) {
        if (showing_ || index < 0) return;
        data().fields[i].alignment = index;
        recomputeLength();
    });
}

void CPropData::loadWorkingCopy(const CParameters& definition) {
    files_ = definition.dataFiles;
    // Loading always shows the first data file, whatever was shown before.
    file_->setCurrentIndex(0);
    showFile(0);
}

void CPropData::commit(CParameters& definition) const { definition.dataFiles = files_; }

// The page switches to the place's data file only when it differs from the one shown. An index out
// of range keeps the shown file.
QWidget* CPropData::showPlace(const PlaceRef& place, const std::string& rule) {
    if (place.index >= 0 && place.index < kDataFileCount && place.index != shown_) {
        file_->setCurrentIndex(place.index);
        showFile(place.index);
    }
    if (place.part == "field" && place.item >= 0 && place.item < kDataFieldCount) {
        const Row& r = rows_[place.item];
        // For a record-length finding the field's size box is chosen, otherwise its first
        // variable. If the row is disabled because it lies beyond the field count, the field count
        // list is returned instead, as the control that enables the row.
        return first_enabled({rule == "record-length" ? static_cast<QWidget*>(r.size) : r.variable1, fieldCount_});
    }
    // Any other place on this page lands on the field count list.
    return fieldCount_;
}

void CPropData::showFile(int k) {
    // An out-of-range k is ignored and leaves shown_ as it is.
    if (k < 0 || k >= kDataFileCount) return;
    shown_ = k;
    // showing_ is set before any value changes, so the guarded handlers ignore these loads. It is
    // cleared before updateEnabled and updateFormats, which only read.
    showing_ = true;
    const CParamData& d = data();
    fileName_->setText(to_qstring(d.fileNameText()));
    fixedSize_->setChecked(d.fixedSize != 0);
    useDelimiter_->setChecked(d.useDelimiter != 0);
    delimiter_->setCurrentIndex(d.delimiter);
    fieldCount_->setCurrentIndex(d.fieldCount);
    year_->setChecked(d.dateYear != 0);
    month_->setChecked(d.dateMonth != 0);
    day_->setChecked(d.dateDay != 0);
    yearDigits_->setCurrentIndex(d.yearDigits == 1 ? 1 : 0);
    dateOrder_->setCurrentIndex(d.dateOrder);
    hour_->setChecked(d.timeHour != 0);
    minute_->setChecked(d.timeMinute != 0);
    second_->setChecked(d.timeSecond != 0);
    addDate_->setChecked(d.addDate != 0);
    addTime_->setChecked(d.addTime != 0);
    storage_->setCurrentIndex(d.storageMode);
    for (int i = 0; i < kDataFieldCount; ++i) {
        const CDataRecord& field = d.fields[i];
        Row& r = rows_[i];
        show_field_ref(r.variable1, field.variable1);
        show_field_ref(r.variable2, field.variable2);
        r.isString->setChecked(field.isString != 0);
        r.key->setChecked(i == d.keyField);
        r.alignment->setCurrentIndex(field.alignment);
        r.size->setValue(field.fieldSize);
    }
    showing_ = false;
    updateEnabled();
    // The formats and sample are refreshed without a recompute, so a stored record length that
    // differs from the layout is shown, not overwritten.
    updateFormats();
}

void CPropData::updateEnabled() {
    const bool fixed = fixedSize_->isChecked();
    // The choice of using a delimiter is offered only with a fixed size; without one, the
    // fixed-size handler has already forced the delimiter on.
    useDelimiter_->setEnabled(fixed);
    delimiter_->setEnabled(useDelimiter_->isChecked());
    // Rows at or past fieldCount are disabled: with 3 fields, rows 0 to 2 stay enabled and the
    // rest are greyed.
    const int count = data().fieldCount;
    for (int i = 0; i < kDataFieldCount; ++i) {
        const Row& r = rows_[i];
        for (QWidget* w : std::initializer_list<QWidget*>{r.variable1, r.variable2, r.isString, r.size, r.key, r.alignment})
            w->setEnabled(i < count);
    }
}

void CPropData::updateFormats() {
    dateBox_->setTitle(QStringLiteral("Date format: ") + data_date_format(data()));
    timeBox_->setTitle(QStringLiteral("Time format: ") + data_time_format(data()));
    // record_sample gives both the example text and its length; the line shown states that the
    // length includes <CR><LF>.
    const RecordSample sample = record_sample(data());
    QString text = QString::fromUtf8(sample.text) +
                   QStringLiteral("\n%1 characters per record, <CR><LF> included.").arg(sample.length);
    // The mismatch note appears only for fixed-size records. It can show right after loading a
    // file, since showFile does not recompute the stored length.
    if (data().fixedSize && data().recordLength != sample.length)
        text += QStringLiteral("\nThe stored record size is %1: the terminal will refuse these records until a "
                               "field is changed here.")
                    .arg(data().recordLength);
    sample_->setText(text);
}

void CPropData::recomputeLength() {
    // Every change of the layout recomputes the stored length, so it never
    // goes stale: the terminal refuses records whose length differs.
    data().recordLength = data_record_length(data());
    updateFormats();
}

void CPropData::chooseVariable(int i, int CDataRecord::*member, CIconButton* button) {
    // Cancelling the dialog gives no value and leaves both the field and the button as they are.
    const std::optional<int> chosen = CVariableDlg::choose(this, data().fields[i].*member, VariableModes{});
    if (!chosen) return;
    data().fields[i].*member = *chosen;
    // The button's text is refreshed here, since nothing else re-reads the field after a choice.
    show_field_ref(button, *chosen);
}

} // namespace formwick
