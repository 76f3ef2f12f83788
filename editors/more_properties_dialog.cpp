/*
 * Builds a modal dialog that edits a copy of one form line's more-properties record. The
 * constructor lays out the controls. fill() then copies the record into them, and connectStores()
 * wires each control to write its field back as the user acts. updateEnabled() greys whatever the
 * line's data type does not take, and every store reruns it, so the enabling follows the record as
 * it changes. OK stores the four texts once more before closing, so properties() read after exec
 * is complete.
 */
#include "editors/more_properties_dialog.h"

#include "editors/page_controls.h"
#include "editors/text_limit_edit.h"
#include "editors/variable_dlg.h"
#include "model/choice_names.h"
#include "model/line_rules.h"
#include "widgets/icon_button.h"
#include "widgets/ok_cancel_buttons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace formwick {

// more_ is a copy of `properties`, so the caller's record stays untouched until it reads
// properties() after OK, and Cancel simply drops the copy.
CDlgMore::CDlgMore(int form, int line, int dataType, const CMoreProperties& properties, QWidget* parent,
                   CDialogs* dialogs)
    : QDialog(parent), more_(properties), dataType_(dataType) {
    setObjectName(QStringLiteral("164"));
    setWindowTitle(QString::fromUtf8(kMoreCaption));

    // In a group box title "&&" shows as a single ampersand instead of marking a shortcut key.
    auto* fieldGroup = new QGroupBox(QStringLiteral("Field && Line"), this);
    fieldLine_ = new QLabel(QString::fromUtf8(kMoreFieldLineFormat).arg(form).arg(line), fieldGroup);
    fieldLine_->setObjectName(QString::number(kMoreFieldLine));
    fieldLine_->setTextFormat(Qt::PlainText);
    (new QVBoxLayout(fieldGroup))->addWidget(fieldLine_);

    alignment_ = make_choice_list(this, kMoreAlignment, names::alignment());

    auto* initialGroup = new QGroupBox(QStringLiteral("Initial value or text"), this);
    initialKind_ = make_choice_list(initialGroup, kMoreInitialKind, names::initial_kind());
    // The same 40 is passed to make_edit and to limit_ansi_edit, so the edit's own length cap and
    // the code-page limit agree.
    initialText_ = make_edit(initialGroup, kMoreInitialText, 40);
    limit_ansi_edit(initialText_, 40, dialogs);
    initialVariable_ = make_variable_button(initialGroup, kMoreInitialVariable);
    auto* initialLayout = new QGridLayout(initialGroup);
    initialLayout->addWidget(initialKind_, 0, 0, 1, 2);
    initialLayout->addWidget(make_label(initialGroup, QStringLiteral("Value or text")), 1, 0);
    initialLayout->addWidget(initialText_, 1, 1);
    initialLayout->addWidget(make_label(initialGroup, QStringLiteral("Variable")), 2, 0);
    initialLayout->addWidget(initialVariable_, 2, 1, Qt::AlignLeft);

    auto* decorations = new QGridLayout;
    addPrefix_ = make_check(this, kMoreAddPrefix, QStringLiteral("Add prefix"));
    addSuffix_ = make_check(this, kMoreAddSuffix, QStringLiteral("Add suffix"));
    showMark_ = make_check(this, kMoreShowInputMark, QStringLiteral("Show input mark"));
    prefix_ = make_edit(this, kMorePrefix, 10);
    suffix_ = make_edit(this, kMoreSuffix, 10);
    for (QLineEdit* edit : {prefix_, suffix_}) limit_ansi_edit(edit, 10, dialogs);
    // The mark holds one character, so its width is fixed to two wide glyphs plus 12 pixels for
    // the frame instead of stretching across the grid column.
    mark_ = make_edit(this, kMoreInputMark, 1);
    mark_->setFixedWidth(mark_->fontMetrics().horizontalAdvance(QStringLiteral("WW")) + 12);
    decorations->addWidget(addPrefix_, 0, 0);
    decorations->addWidget(prefix_, 0, 1);
    decorations->addWidget(addSuffix_, 1, 0);
    decorations->addWidget(suffix_, 1, 1);
    decorations->addWidget(showMark_, 2, 0);
    decorations->addWidget(mark_, 2, 1, Qt::AlignLeft);

    auto* numericGroup = new QGroupBox(QStringLiteral("Numeric or real"), this);
    // These two labels are kept as members and named because updateEnabled() greys them together
    // with their controls, which make_label alone would not allow.
    decimalLabel_ = make_label(numericGroup, QStringLiteral("Decimal places:"));
    decimalLabel_->setObjectName(QStringLiteral("decimalPlacesLabel"));
    decimalPlaces_ = make_choice_list(numericGroup, kMoreDecimalPlaces, names::decimal_places());
    allowNegative_ = make_check(numericGroup, kMoreAllowNegative, QStringLiteral("Allow negative"));
    auto* numericLayout = new QGridLayout(numericGroup);
    numericLayout->addWidget(decimalLabel_, 0, 0);
    numericLayout->addWidget(decimalPlaces_, 0, 1, Qt::AlignLeft);
    numericLayout->addWidget(allowNegative_, 1, 0, 1, 2);

    auto* lookupGroup = new QGroupBox(QStringLiteral("Lookup"), this);
    matchDisplay_ = make_variable_button(lookupGroup, kMoreMatchDisplay);
    auto* lookupLayout = new QHBoxLayout(lookupGroup);
    lookupLayout->addWidget(make_label(lookupGroup, QStringLiteral("On match display field")));
    lookupLayout->addWidget(matchDisplay_);

    auto* counterGroup = new QGroupBox(QStringLiteral("Counter"), this);
    counterLabel_ = make_label(counterGroup, QStringLiteral("Show:"));
    counterLabel_->setObjectName(QStringLiteral("counterLabel"));
    counterFile_ = make_list(counterGroup, kMoreCounterFile, data_file_entries());
    auto* counterLayout = new QHBoxLayout(counterGroup);
    counterLayout->addWidget(counterLabel_);
    counterLayout->addWidget(counterFile_);
    counterLayout->addStretch(1);

    auto* pauseGroup = new QGroupBox(QStringLiteral("Pause"), this);
    alwaysShowLine_ = make_check(pauseGroup, kMoreAlwaysShowLine, QStringLiteral("Show always line"));
    (new QVBoxLayout(pauseGroup))->addWidget(alwaysShowLine_);

    QDialogButtonBox* buttons = make_ok_cancel(this);

    auto* alignmentRow = new QHBoxLayout;
    alignmentRow->addWidget(make_label(this, QStringLiteral("Alignment && padding")));
    alignmentRow->addWidget(alignment_, 1);

    auto* left = new QVBoxLayout;
    left->addWidget(fieldGroup);
    left->addLayout(alignmentRow);
    left->addWidget(initialGroup);
    left->addLayout(decorations);
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(numericGroup);
    right->addWidget(lookupGroup);
    right->addWidget(counterGroup);
    right->addWidget(pauseGroup);
    right->addStretch(1);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(buttons);
    // A fixed-size constraint makes the dialog take its layout's size hint and stops the user from
    // resizing it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // fill() must run before updateEnabled(), which reads the initial kind list and the mark,
    // prefix and suffix checks; the stores react only to user actions, so filling does not write
    // back into more_.
    fill();
    connectStores();
    updateEnabled();
}

// Each control shows its field of more_: list indices and checks directly, texts through the
// record's text accessors, and variable codes through show_field_ref's display names.
void CDlgMore::fill() {
    alignment_->setCurrentIndex(more_.alignment);
    initialKind_->setCurrentIndex(more_.initialKind);
    initialText_->setText(to_qstring(more_.initialTextText()));
    show_field_ref(initialVariable_, more_.initialVariable);
    addPrefix_->setChecked(more_.addPrefix != 0);
    addSuffix_->setChecked(more_.addSuffix != 0);
    showMark_->setChecked(more_.showInputMark != 0);
    prefix_->setText(to_qstring(more_.prefixText()));
    suffix_->setText(to_qstring(more_.suffixText()));
    mark_->setText(to_qstring(more_.inputMarkText()));
    decimalPlaces_->setCurrentIndex(more_.decimalPlaces);
    show_field_ref(matchDisplay_, more_.matchDisplayField);
    allowNegative_->setChecked(more_.allowNegative != 0);
    counterFile_->setCurrentIndex(more_.counterDataFile);
    alwaysShowLine_->setChecked(more_.alwaysShowLine != 0);
}

void CDlgMore::connectStores() {
    // Each lambda holds a reference to a field of more_, which lives as long as the dialog.
    // activated fires only on a user choice, and an index outside [0, limit) leaves the field as
    // it was: with limit 3, an index of 3 or -1 is ignored. The enabling is refreshed in either
    // case.
    const auto storeIndex = [this](QComboBox* list, int& field, int limit) {
        connect(list, &QComboBox::activated, this, [this, &field, limit](int index) {
            if (index >= 0 && index < limit) field = index;
            updateEnabled();
        });
    };
    storeIndex(alignment_, more_.alignment, 5);
    storeIndex(initialKind_, more_.initialKind, 3);
    storeIndex(decimalPlaces_, more_.decimalPlaces, 2);
    storeIndex(counterFile_, more_.counterDataFile, 3);

    // clicked fires only on user clicks, not on setChecked in fill(), and the field stores 1 for
    // checked and 0 for unchecked.
    const auto storeCheck = [this](QCheckBox* box, std::uint8_t& field) {
        connect(box, &QCheckBox::clicked, this, [this, &field](bool checked) {
            field = checked ? 1 : 0;
            updateEnabled();
        });
    };
    storeCheck(addPrefix_, more_.addPrefix);
    storeCheck(addSuffix_, more_.addSuffix);
    storeCheck(showMark_, more_.showInputMark);
    storeCheck(allowNegative_, more_.allowNegative);
    storeCheck(alwaysShowLine_, more_.alwaysShowLine);

    // Initial value, prefix and suffix are code-page text; the mark is UTF-8.
    store_as_typed(initialText_, this, [this] { more_.setInitialTextText(to_u16(initialText_->text())); });
    store_as_typed(prefix_, this, [this] { more_.setPrefixText(to_u16(prefix_->text())); });
    store_as_typed(suffix_, this, [this] { more_.setSuffixText(to_u16(suffix_->text())); });
    store_as_typed(mark_, this, [this] { more_.setInputMarkText(to_u16(mark_->text())); });

    // The initial-value button opens the chooser with variablesOff false and the match-display
    // button with it true; what that mode offers is up to CVariableDlg.
    connect(initialVariable_, &QPushButton::clicked, this,
            [this] { chooseVariable(initialVariable_, more_.initialVariable, false); });
    connect(matchDisplay_, &QPushButton::clicked, this,
            [this] { chooseVariable(matchDisplay_, more_.matchDisplayField, true); });
    // OK stores the edit that still has the focus before closing.
    connect(this, &QDialog::accepted, this, [this] {
        more_.setInitialTextText(to_u16(initialText_->text()));
        more_.setPrefixText(to_u16(prefix_->text()));
        more_.setSuffixText(to_u16(suffix_->text()));
        more_.setInputMarkText(to_u16(mark_->text()));
    });
}

// A choice is written to the field and shown on the button, while an empty result leaves both as
// they were. updateEnabled() is not needed here, because no enabling depends on the variable
// fields.
void CDlgMore::chooseVariable(CIconButton* button, int& field, bool variablesOff) {
    VariableModes modes;
    modes.variablesOff = variablesOff;
    if (const std::optional<int> chosen = CVariableDlg::choose(this, field, modes)) {
        field = *chosen;
        show_field_ref(button, *chosen);
    }
}

void CDlgMore::updateEnabled() {
    // The seven flags are bound by position, so their order here must follow the order of
    // more_takes' result.
    const auto [general, decorate, negative, decimals, lookup, counter, pause] = more_takes(dataType_);
    // A type with "More..." shows the edits of unchecked choices greyed.
    const bool knownType = line_takes(dataType_).more;
    // For a type that takes More..., kind 0 greys the text edit and only kind 2 enables the
    // variable button. For example, kind 1 enables the text and greys the variable. For any other
    // type, both depend only on `general`.
    const int kind = initialKind_->currentIndex();
    alignment_->setEnabled(general);
    initialKind_->setEnabled(general);
    initialText_->setEnabled(general && (!knownType || kind != 0));
    initialVariable_->setEnabled(general && (!knownType || kind == 2));
    showMark_->setEnabled(general);
    // The mark edit follows the Show input mark check in the same way, and the prefix and suffix
    // edits follow their checks below.
    mark_->setEnabled(general && (!knownType || showMark_->isChecked()));
    addPrefix_->setEnabled(decorate);
    addSuffix_->setEnabled(decorate);
    prefix_->setEnabled(decorate && (!knownType || addPrefix_->isChecked()));
    suffix_->setEnabled(decorate && (!knownType || addSuffix_->isChecked()));
    allowNegative_->setEnabled(negative);
    decimalLabel_->setEnabled(decimals);
    decimalPlaces_->setEnabled(decimals);
    matchDisplay_->setEnabled(lookup);
    counterLabel_->setEnabled(counter);
    counterFile_->setEnabled(counter);
    alwaysShowLine_->setEnabled(pause);
}

} // namespace formwick
