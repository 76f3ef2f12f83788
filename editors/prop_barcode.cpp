/*
 * Builds the Barcode page and keeps a CParamBarcode working copy. loadWorkingCopy copies it from
 * the definition and fills the controls, each control's signal writes straight into the copy, and
 * commit writes the whole copy back. The symbology check boxes are created from kSymbologies in
 * table order, so types_[i] stays paired with kSymbologies[i] for showTypes. The boxes hold no
 * state of their own: after each click they are redrawn from the mask.
 */
#include "editors/prop_barcode.h"

#include "editors/editor_page_ids.h"
#include "editors/page_controls.h"
#include "editors/text_limit_edit.h"
#include "editors/prop_barcode_options.h"
#include "model/barcode_options.h"
#include "model/choice_names.h"
#include "model/parameters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace formwick {

CPropBarcode::CPropBarcode(EditorContext& context) : CPropPage(kPageBarcode, context) {
    auto* reader = new QGroupBox(QStringLiteral("Reader settings"), this);
    readMode_ = make_choice_list(reader, kBarcodeReadMode, names::read_mode());
    timeout_ = make_choice_list(reader, kBarcodeTimeout, names::read_timeout());
    auto* readerLayout = new QVBoxLayout(reader);
    readerLayout->addLayout(labelled_row(reader, {{"Read mode:", readMode_}, {"Timeout:", timeout_}}));

    auto* system = new QGroupBox(QStringLiteral("System settings"), this);
    systemSettings_ = make_edit(system, kBarcodeSystemSettings, 80);
    limit_ansi_edit(systemSettings_, 80, &context.dialogs);
    auto* systemLayout = new QVBoxLayout(system);
    systemLayout->addWidget(systemSettings_);

    auto* barcodes = new QGroupBox(QStringLiteral("Barcodes"), this);
    auto* typesGroup = new QGroupBox(QStringLiteral("Types"), barcodes);
    auto* columns = new QHBoxLayout(typesGroup);
    // Two columns: the thirteen classic symbologies, then the others.
    QGridLayout* grid = nullptr;
    // A new column widget and grid start at indices 0 and 10. grid is set at index 0, the first
    // pass, so it is never null when a box is added.
    for (std::size_t i = 0; i < std::size(kSymbologies); ++i) {
        if (i == 0 || i == 10) {
            auto* column = new QWidget(typesGroup);
            grid = make_default_grid(column);
            grid->setContentsMargins(0, 0, 0, 0);
            columns->addWidget(column, 0, Qt::AlignTop);
        }
        const Symbology& type = kSymbologies[i];
        QCheckBox* check = make_check(grid->parentWidget(), type.id, QString::fromUtf8(type.label));
        add_default_row(grid, check, type.defaultOn);
        types_.push_back(check);
        // The lambda refers to the table entry itself, not a copy, and rewrites the whole mask
        // through switch_symbology rather than flipping the clicked box alone.
        connect(check, &QCheckBox::clicked, this, [this, &type](bool checked) {
            barcode_.enabledTypes = switch_symbology(barcode_.enabledTypes, type, checked);
            // Korean post shares its bits with PDF417 and Code 11: every box
            // shows what the mask now holds.
            showTypes();
        });
    }
    auto* barcodesLayout = new QVBoxLayout(barcodes);
    barcodesLayout->addWidget(typesGroup);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(reader);
    layout->addWidget(barcodes);
    layout->addWidget(system);
    layout->addStretch(1);

    // Indices outside the codes a field takes are ignored, so activated(-1) leaves readMode as it
    // is. Read mode takes 0 to 2 and timeout takes 0 to 4.
    connect(readMode_, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index <= 2) barcode_.readMode = static_cast<std::uint8_t>(index);
    });
    connect(timeout_, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index <= 4) barcode_.readTimeout = static_cast<std::uint8_t>(index);
    });
    // Every keystroke converts the whole field to wide text and stores it, so the checks see the
    // new system settings text at once.
    store_as_typed(systemSettings_, this, [this] { barcode_.setSystemSettingsText(to_u16(systemSettings_->text())); });
}

void CPropBarcode::loadWorkingCopy(const CParameters& definition) {
    barcode_ = definition.barcode;
    // Combo indices equal the stored codes because choice lists are in code order: read mode 0
    // shows the first entry.
    readMode_->setCurrentIndex(barcode_.readMode);
    timeout_->setCurrentIndex(barcode_.readTimeout);
    systemSettings_->setText(to_qstring(barcode_.systemSettingsText()));
    // The boxes are set last, from the loaded mask alone.
    showTypes();
}

void CPropBarcode::commit(CParameters& definition) const { definition.barcode = barcode_; }

void CPropBarcode::showTypes() {
    // A box shows checked when any of its bits is set.
    for (std::size_t i = 0; i < types_.size(); ++i)
        types_[i]->setChecked(symbology_on(barcode_.enabledTypes, kSymbologies[i]));
}

} // namespace formwick
