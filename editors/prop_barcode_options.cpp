/*
 * Provides the grid helpers for the "Default" column and the table-driven option page. The page
 * copies the masks from the definition through the table's mask accessors, each check box flips
 * one bit of one mask, and commit writes the masks back through the same accessors. After every
 * load and every click, option_box_enabled decides from the table and the masks which boxes stay
 * enabled.
 */
#include "editors/prop_barcode_options.h"

#include "editors/page_controls.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>


namespace formwick {

QGridLayout* make_default_grid(QWidget* group) {
    auto* grid = new QGridLayout(group);
    grid->addWidget(make_label(group, QStringLiteral("Default")), 0, 1, Qt::AlignHCenter);
    grid->setColumnStretch(0, 1);
    grid->setHorizontalSpacing(24);
    return grid;
}

void add_default_row(QGridLayout* grid, QCheckBox* box, bool defaultOn) {
    // After the heading in row 0, rowCount() is at least 1, so the first box lands in row 1, under
    // "Default".
    const int row = grid->rowCount();
    grid->addWidget(box, row, 0);
    grid->addWidget(new QLabel(defaultOn ? QStringLiteral("ON") : QStringLiteral("OFF"), box->parentWidget()), row, 1,
                    Qt::AlignHCenter);
}

CPropBarcodeOptions::CPropBarcodeOptions(int dialogId, const OptionPageTable& table, EditorContext& context)
    : CPropPage(dialogId, context), table_(table) {
    auto* layout = new QVBoxLayout(this);
    for (const OptionGroup& group : table.groups) {
        auto* box = new QGroupBox(QString::fromUtf8(group.title), this);
        QGridLayout* grid = make_default_grid(box);
        for (const OptionBox& option : group.boxes) {
            QCheckBox* check = make_check(box, option.id, QString::fromUtf8(option.label));
            add_default_row(grid, check, option.defaultOn);
            rows_.push_back({&option, check});
            // Clearing uses the bit's complement: with mask 0b0110 and bit 0b0100, unchecking
            // gives 0b0010. The capture refers to the table's own OptionBox, which table_ refers
            // to as well.
            connect(check, &QCheckBox::clicked, this, [this, &option](bool checked) {
                int& m = masks_[static_cast<std::size_t>(option.mask)];
                m = checked ? (m | option.bit) : (m & ~option.bit);
                applyExclusiveGroups();
            });
        }
        layout->addWidget(box);
    }
    layout->addStretch(1);
}

void CPropBarcodeOptions::loadWorkingCopy(const CParameters& definition) {
    // Only as many masks as the table lists are loaded; any other entries of masks_ keep the zero
    // they start with.
    for (std::size_t i = 0; i < table_.masks.size(); ++i) masks_[i] = table_.masks[i].get(definition);
    for (const Row& row : rows_)
        row.check->setChecked(option_set(table_, masks_, row.box->id));
    applyExclusiveGroups();
}

void CPropBarcodeOptions::commit(CParameters& definition) const {
    for (std::size_t i = 0; i < table_.masks.size(); ++i) table_.masks[i].ref(definition) = masks_[i];
}

void CPropBarcodeOptions::applyExclusiveGroups() {
    for (const Row& row : rows_) row.check->setEnabled(option_box_enabled(table_, masks_, row.box->id));
}

} // namespace formwick
