#include "simulator/window/barcode_dialog.h"

#include "simulator/window/trigger_hold.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace formwick {

CDlgReadBarcode::CDlgReadBarcode(int max_length, QWidget* parent, TriggerHold* trigger)
    : QDialog(parent), trigger_(trigger) {
    setObjectName("barcode");
    setWindowTitle("Read barcode dialog");
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel("Enter barcode", this);
    edit_ = new QLineEdit(this);
    edit_->setObjectName("barcode-text");
    edit_->setMaxLength(max_length + 1);
    edit_->setMinimumWidth(edit_->fontMetrics().horizontalAdvance(QString(std::min(max_length + 1, 24), 'W')));
    label->setBuddy(edit_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(label);
    layout->addWidget(edit_);
    layout->addWidget(buttons);
    // Typed digits go into the field at once, without a click first.
    edit_->setFocus();
    edit_->installEventFilter(this);
    for (QWidget* button : buttons->findChildren<QWidget*>()) button->installEventFilter(this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // OK, Cancel, Escape and the close button all end here.
    connect(this, &QDialog::finished, this, [this](int result) {
        if (result == QDialog::Accepted)
            emit answered(edit_->text());
        else
            emit answered(std::nullopt);
    });
}

// The space bar that opened the dialog may still be held: while the
// terminal holds its trigger, the key's presses and release are the
// trigger's, whatever their repeat mark says (an X server may repeat a held
// key as unmarked release and press pairs), so no space reaches the field
// or clicks a button. A space typed once the trigger is up goes in.
bool CDlgReadBarcode::eventFilter(QObject* watched, QEvent* event) {
    const bool keyEvent = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    if (keyEvent && trigger_ && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space && trigger_->held()) {
        if (event->type() == QEvent::KeyPress)
            trigger_->press();
        else if (!static_cast<QKeyEvent*>(event)->isAutoRepeat())
            trigger_->release();
        return true;
    }
    // Without a terminal's trigger to ask, only the repeats marked as such are dropped.
    if (!trigger_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Space && key->isAutoRepeat()) return true;
    }
    return QDialog::eventFilter(watched, event);
}

void CDlgReadBarcode::close_quietly() {
    blockSignals(true);
    reject();
}

QString CDlgReadBarcode::text() const { return edit_->text(); }

} // namespace formwick
