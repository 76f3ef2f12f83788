/*
 * Keeps a working copy of every form, loaded as a whole from the definition and copied back as a
 * whole by commit, while the controls show one form at a time through shown_. Every user edit
 * writes straight into form(), so switching forms just refills the controls from the array.
 * Whether a row's controls are enabled depends on two things: how many rows the chosen font leaves
 * usable, and what the row's data type takes. Minimum and maximum edits are checked as they are
 * left. The page, and the form on show, cannot be left while an enabled limit is invalid.
 */
#include "editors/prop_form.h"

#include "editors/more_properties_dialog.h"
#include "editors/editor_page_ids.h"
#include "editors/page_controls.h"
#include "editors/text_limit_edit.h"
#include "editors/variable_dlg.h"
#include "checks/places.h"
#include "model/choice_names.h"
#include "model/field_refs.h"
#include "model/line_rules.h"
#include "model/value_ranges.h"
#include "widgets/dialogs.h"
#include "widgets/icon_button.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace formwick {

// For example, row 2 with kColMin (3) gives 1107 + 14 + 3 = 1124.
int form_row_id(int row, FormRowColumn column) { return kFormRowFirstId + kFormRowStride * row + column; }

int form_more_id(int row) { return row == 0 ? 1177 : row == 1 ? 1178 : 1021 + row; }

CPropForm::CPropForm(EditorContext& context) : CPropPage(kPageForm, context) {
    name_ = make_list(this, kFormName, numbered_entries("Form %1", kFormCount));
    font_ = make_list(this, kFormFont, built_in_font_entries());
    clr_ = make_list(this, kFormClr, screen_target_entries());
    next_ = make_list(this, kFormNext, screen_target_entries());

    QHBoxLayout* top = labelled_row(this, {{"Name:", name_}, {"Font:", font_}, {"CLR:", clr_}, {"Next:", next_}});
    fontHint_ = make_custom_font_hint(this);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    const char* headers[] = {"Data type", "Prompt", "Input", "Min", "Max", "Variable", "Lookup"};
    // The headers start at grid column 1 because column 0 of each row holds the "#n" label.
    for (int c = 0; c < 7; ++c) grid->addWidget(make_label(this, QString::fromUtf8(headers[c])), 0, c + 1);
    // Grid row 0 holds the headers, so line i goes on grid row i + 1.
    for (int i = 0; i < kFormLineCount; ++i) buildRow(i, grid, i + 1);
    // Column 2 is the prompt column, so only the prompt edits widen with the page.
    grid->setColumnStretch(2, 1);

    QGroupBox* storage = make_storage_group(this, kFormSaveOnNext, kFormDataFile, saveOnNext_, dataFile_);

    warning_ = new QLabel(this);
    warning_->setObjectName(QStringLiteral("minMaxWarning"));
    warning_->setStyleSheet(QStringLiteral("color: #b00000;"));
    warning_->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(fontHint_);
    layout->addLayout(grid);
    layout->addWidget(storage);
    layout->addWidget(warning_);
    layout->addStretch(1);

    connect(name_, &QComboBox::activated, this, [this](int f) {
        // A limit out of range keeps its form shown, as leaving the page
        // does: it is stored as typed and must not reach another form's
        // shadow unnoticed.
        if (f != shown_ && !limitsAcceptable()) {
            // activated fires after the list has already moved to f, so the list is set back to
            // the form that stays shown.
            name_->setCurrentIndex(shown_);
            return;
        }
        showForm(f);
    });
    connect(font_, &QComboBox::activated, this, &CPropForm::fontChosen);
    connect(clr_, &QComboBox::activated, this, [this](int index) {
        // A negative index leaves the stored target unchanged; the same guard is used by the other
        // lists.
        if (index >= 0) form().clrTarget = index;
    });
    connect(next_, &QComboBox::activated, this, [this](int index) {
        if (index >= 0) form().nextTarget = index;
    });
    connect(saveOnNext_, &QCheckBox::clicked, this, [this](bool checked) {
        form().saveOnNext = checked ? 1 : 0;
        // The data file list is usable only while saving on next is on, as applyRowRules also
        // enforces.
        dataFile_->setEnabled(checked);
    });
    connect(dataFile_, &QComboBox::activated, this, [this](int index) {
        if (index >= 0) form().saveDataFile = index;
    });
}

void CPropForm::buildRow(int i, QGridLayout* grid, int gridRow) {
    Row& r = rows_[i];
    r.type = make_choice_list(this, form_row_id(i, kColType), names::line_type());
    r.prompt = new QLineEdit(this);
    r.prompt->setObjectName(QString::number(form_row_id(i, kColPrompt)));
    // The prompt is limited by the byte size of CFormLine::prompt, counted in UTF-8.
    limit_utf8_edit(r.prompt, kTextBytes<decltype(CFormLine::prompt)>, true);
    r.prompt->setMinimumWidth(r.prompt->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 12);
    r.input = make_choice_list(this, form_row_id(i, kColInput), names::input_source());
    r.minimum = new QLineEdit(this);
    r.minimum->setObjectName(QString::number(form_row_id(i, kColMin)));
    r.maximum = new QLineEdit(this);
    r.maximum->setObjectName(QString::number(form_row_id(i, kColMax)));
    for (QLineEdit* limit : {r.minimum, r.maximum}) {
        // Six characters still allows values outside range::kInputLength; limitValid does the
        // range check.
        limit->setMaxLength(6);
        limit->setFixedWidth(limit->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 14);
    }
    r.variable = make_variable_button(this, form_row_id(i, kColVariable));
    r.lookup = make_choice_list(this, form_row_id(i, kColLookup), names::lookup_source());
    r.more = new QPushButton(QStringLiteral("More..."), this);
    r.more->setObjectName(QString::number(form_more_id(i)));

    grid->addWidget(new QLabel(QStringLiteral("#%1").arg(i + 1), this), gridRow, 0);
    QWidget* cells[] = {r.type, r.prompt, r.input, r.minimum, r.maximum, r.variable, r.lookup, r.more};
    for (int c = 0; c < 8; ++c) grid->addWidget(cells[c], gridRow, c + 1);

    // The lambdas capture only the row index and look up form() when they run, so they always act
    // on the form shown at that moment.
    for (QComboBox* list : {r.type, r.input, r.lookup})
        connect(list, &QComboBox::activated, this, [this, i] { rowChanged(i); });
    // The prompt as typed; leaving it applies the row's rules as well.
    connect(r.prompt, &QLineEdit::textEdited, this,
            [this, i] { form().lines[i].setPromptText(to_u16(rows_[i].prompt->text())); });
    connect(r.prompt, &QLineEdit::editingFinished, this, [this, i] { rowChanged(i); });
    connect(r.minimum, &QLineEdit::editingFinished, this,
            [this, i] { limitEdited(i, rows_[i].minimum, form().lines[i].minimum); });
    connect(r.maximum, &QLineEdit::editingFinished, this,
            [this, i] { limitEdited(i, rows_[i].maximum, form().lines[i].maximum); });
    connect(r.variable, &QPushButton::clicked, this, [this, i] { chooseVariable(i); });
    connect(r.more, &QPushButton::clicked, this, [this, i] { openMore(i); });
}

// shown_ is reset to -1 so that showForm(0) does not take its early return, which would leave the
// controls showing stale data when form 0 was already shown.
void CPropForm::loadWorkingCopy(const CParameters& definition) {
    forms_ = definition.forms;
    shown_ = -1;
    name_->setCurrentIndex(0);
    showForm(0);
}

// Only the working copy is copied, not the controls; those already wrote every edit into forms_.
void CPropForm::commit(CParameters& definition) const { definition.forms = forms_; }

// Before the first load nothing is shown. Otherwise the font choice and row rules are refreshed,
// because they depend on the context's customFontLoaded and formRows.
void CPropForm::activate() {
    if (shown_ < 0) return;
    show_font_choice(font_, fontHint_, context().customFontLoaded, form().font);
    applyRowRules();
}

void CPropForm::fontChosen(int index) {
    if (index < 0) return;
    form().font = index;
    show_font_choice(font_, fontHint_, context().customFontLoaded, form().font);
    applyRowRules();
}

void CPropForm::showForm(int f) {
    // Filling the controls with setCurrentIndex and setText emits neither activated, textEdited
    // nor editingFinished, so refilling writes nothing back into the form.
    if (f == shown_ || f < 0 || f >= kFormCount) return;
    shown_ = f;
    CParamForm& shown = form();
    show_font_choice(font_, fontHint_, context().customFontLoaded, shown.font);
    clr_->setCurrentIndex(shown.clrTarget);
    next_->setCurrentIndex(shown.nextTarget);
    for (int i = 0; i < kFormLineCount; ++i) {
        const CFormLine& line = shown.lines[i];
        Row& r = rows_[i];
        r.type->setCurrentIndex(line.dataType);
        r.prompt->setText(to_qstring(line.promptText()));
        r.input->setCurrentIndex(line.inputSource);
        r.minimum->setText(QString::number(line.minimum));
        r.maximum->setText(QString::number(line.maximum));
        // cachedVariable mirrors the row's variable, and rowChanged uses it to decide whether the
        // variable survives a type change.
        r.cachedVariable = line.variable;
        show_field_ref(r.variable, line.variable);
        r.lookup->setCurrentIndex(line.lookupSource);
    }
    saveOnNext_->setChecked(shown.saveOnNext != 0);
    dataFile_->setCurrentIndex(shown.saveDataFile);
    applyRowRules();
}

// Rereads every control of the row, not only the one that changed. A list showing index -1 keeps
// the stored value.
void CPropForm::rowChanged(int i) {
    CFormLine& line = form().lines[i];
    Row& r = rows_[i];
    if (r.type->currentIndex() >= 0) line.dataType = r.type->currentIndex();
    line.setPromptText(to_u16(r.prompt->text()));
    if (r.input->currentIndex() >= 0) line.inputSource = r.input->currentIndex();
    if (r.lookup->currentIndex() >= 0) line.lookupSource = r.lookup->currentIndex();
    // When the new data type cannot keep the variable, the variable is cleared in the line, in the
    // cache and on the button together.
    if (!line_keeps_variable(line.dataType, r.cachedVariable)) {
        line.variable = kFieldRefNil;
        r.cachedVariable = kFieldRefNil;
        show_field_ref(r.variable, kFieldRefNil);
    }
    applyRowRule(i, i < context().formRows(form().font));
    updateMinMaxWarning();
}

QString CPropForm::limitMessage() {
    return QString::fromUtf8(kMinMaxMessage).arg(range::kInputLength.lo).arg(range::kInputLength.hi);
}

bool CPropForm::limitValid(QLineEdit* edit) const {
    bool ok = false;
    // Accepts the text only when, once trimmed, it parses as an integer inside
    // range::kInputLength. For example, " 12 " passes if 12 is in range, while "1x" fails.
    const int value = edit->text().trimmed().toInt(&ok);
    return ok && range::kInputLength.contains(value);
}

void CPropForm::limitEdited(int i, QLineEdit* edit, int& field) {
    // The number is stored even when it is out of range (the sheet then
    // refuses to be left until it is mended); a negative number is not, and
    // text that is not a number reads as 0.
    bool ok = false;
    const int value = edit->text().trimmed().toInt(&ok);
    // The error dialog takes the focus, which can make the same edit emit editingFinished again;
    // messageShown_ keeps that nested call from opening a second message.
    if (!limitValid(edit) && !messageShown_) {
        messageShown_ = true;
        context().dialogs.error(this, limitMessage());
        messageShown_ = false;
    }
    const int number = ok ? value : 0;
    if (number >= 0) field = number;
    // rowChanged also refreshes the min-above-max warning for the new value.
    rowChanged(i);
}

void CPropForm::applyRowRules() {
    // Rows at or beyond the font's usable count are switched off whatever their type.
    const int usable = context().formRows(form().font);
    for (int i = 0; i < kFormLineCount; ++i) applyRowRule(i, i < usable);
    dataFile_->setEnabled(saveOnNext_->isChecked());
    updateMinMaxWarning();
}

void CPropForm::applyRowRule(int i, bool usable) {
    Row& r = rows_[i];
    // An unusable row gets a default LineTakes, so its other controls follow the same flags as a
    // usable row's; only the type list is switched off directly.
    const LineTakes on = usable ? line_takes(form().lines[i].dataType) : LineTakes{};
    r.type->setEnabled(usable);
    r.prompt->setEnabled(on.prompt);
    r.input->setEnabled(on.source);
    r.minimum->setEnabled(on.limits);
    r.maximum->setEnabled(on.limits);
    r.variable->setEnabled(on.variable);
    r.lookup->setEnabled(on.lookup);
    r.more->setEnabled(on.more);
}

void CPropForm::updateMinMaxWarning() {
    // A minimum above the maximum is kept (the terminal reads both), but
    // such a line can never be completed: say so while it is on screen.
    QStringList lines;
    const int usable = context().formRows(form().font);
    for (int i = 0; i < usable; ++i)
        if (limits_exclude_every_input(form().lines[i])) lines << QString::number(i + 1);
    warning_->setText(lines.isEmpty()
                          ? QString()
                          : QStringLiteral("Line %1: the minimum is larger than the maximum, so the "
                                           "line can never be completed.")
                                .arg(lines.join(QStringLiteral(", "))));
    warning_->setVisible(!lines.isEmpty());
}

// Leaving is always allowed before any form has been loaded.
bool CPropForm::deactivate() { return shown_ < 0 || limitsAcceptable(); }

bool CPropForm::limitsAcceptable() {
    for (Row& r : rows_) {
        for (QLineEdit* edit : {r.minimum, r.maximum}) {
            // Disabled edits are skipped, so limits of rows that the font or type switches off are
            // never checked. The loop stops at the first bad edit and gives it the focus.
            if (!edit->isEnabled() || limitValid(edit)) continue;
            context().dialogs.error(this, limitMessage());
            edit->setFocus();
            edit->selectAll();
            return false;
        }
    }
    return true;
}

QWidget* CPropForm::showPlace(const PlaceRef& place, const std::string& rule) {
    // Moving to another form goes through the same limit check as choosing it in the list. A
    // refusal returns nullptr and leaves the current form shown.
    if (place.index >= 0 && place.index < kFormCount && place.index != shown_) {
        if (!limitsAcceptable()) return nullptr;
        name_->setCurrentIndex(place.index);
        showForm(place.index);
    }
    if (place.part == "CLR") return clr_;
    if (place.part == "next") return next_;
    // A place that is not a valid line points at the form's name list.
    if (place.part != "line" || place.item < 0 || place.item >= kFormLineCount) return name_;
    const Row& r = rows_[place.item];
    QWidget* named = r.type;
    if (rule == "min-above-max") named = r.minimum;
    else if (rule == "text-cut" || rule == "glyph-missing") named = r.prompt;
    else if (rule == "search-unusable" || rule == "key-never-matches") named = r.lookup;
    else if (rule == "ignored-setting" || rule == "read-before-write") named = r.variable;
    // The widget picked for the rule comes first, then the row's type list and then the font list,
    // as fallbacks handed to first_enabled.
    return first_enabled({named, r.type, font_});
}

void CPropForm::chooseVariable(int i) {
    Row& r = rows_[i];
    VariableModes modes;
    // Constants are offered only when the line's data type takes them.
    modes.constantsOff = !line_takes(form().lines[i].dataType).constant;
    const std::optional<int> chosen = CVariableDlg::choose(this, form().lines[i].variable, modes);
    if (!chosen) return;
    r.cachedVariable = *chosen;
    // An empty optional means the choice was cancelled. A negative choice is cached and shown on
    // the button, but the line keeps its variable.
    if (*chosen >= 0) form().lines[i].variable = *chosen;
    show_field_ref(r.variable, *chosen);
}

void CPropForm::openMore(int i) {
    CFormLine& line = form().lines[i];
    // The dialog receives one-based form and line numbers; the line's properties are replaced only
    // when it is accepted.
    CDlgMore dialog(shown_ + 1, i + 1, line.dataType, line.more, this, &context().dialogs);
    if (dialog.exec() == QDialog::Accepted) line.more = dialog.properties();
}

} // namespace formwick
