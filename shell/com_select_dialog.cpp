/*
 * Builds the serial port dialog: an optional note, the port list in its group, and OK and Cancel,
 * laid out at a fixed size. port_ starts at the current port and then follows the list's
 * selection. A positive current port missing from the list is inserted at its head so that it
 * stays selected.
 */
#include "shell/com_select_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace formwick {

CDlgComSelect::CDlgComSelect(std::vector<SerialPortEntry> ports, int current, QWidget* parent)
    : QDialog(parent), ports_(std::move(ports)), port_(current), list_(new QComboBox), note_(new QLabel) {
    setObjectName(QStringLiteral("174"));
    setWindowTitle(QString::fromLatin1(kComSelectCaption));

    auto* group = new QGroupBox(QStringLiteral("COM port"));
    auto* groupLayout = new QVBoxLayout(group);
    list_->setObjectName(QStringLiteral("1294"));
    list_->setMinimumContentsLength(24);
    list_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    groupLayout->addWidget(list_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    note_->setObjectName(QStringLiteral("note"));
    note_->setTextFormat(Qt::PlainText);
    note_->setWordWrap(true);
    note_->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note_);
    layout->addWidget(group);
    layout->addWidget(buttons);
    // The fixed size lets the dialog grow and shrink as set_note shows or hides the note.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // By number, so port 10 is not taken for port 1's entry, and a port
    // listed under its adapter's name is found too.
    auto match = std::find_if(ports_.begin(), ports_.end(),
                              [current](const SerialPortEntry& e) { return e.number == current; });
    // Only a positive current port gets a placeholder; otherwise, with no match, nothing is
    // selected and port_ keeps that value.
    if (match == ports_.end() && current > 0)
        match = ports_.insert(ports_.begin(), {current, QStringLiteral("COM%1 (not found now)").arg(current)});
    for (const SerialPortEntry& entry : ports_) list_->addItem(port_entry_text(entry));
    // This is computed after the insert, so the placeholder's index is 0.
    const int selected = match == ports_.end() ? -1 : static_cast<int>(match - ports_.begin());
    list_->setCurrentIndex(selected);
    // Connected after the initial selection, so only the user's changes update port_; the range
    // check skips -1 when nothing is selected.
    connect(list_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0 && index < static_cast<int>(ports_.size())) port_ = ports_[static_cast<std::size_t>(index)].number;
    });
}

void CDlgComSelect::set_note(const QString& note) {
    note_->setText(note);
    note_->setVisible(!note.isEmpty());
}

} // namespace formwick
