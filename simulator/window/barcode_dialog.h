// The "Read barcode dialog": how the user scans on the desktop. One edit
// field under "Enter barcode", OK and Cancel; it opens empty, on top. OK
// gives the text (at most the field's length plus one characters, so a too
// long entry is still refused by the scanner), Cancel gives nothing. The
// field has the keyboard at once. While the terminal holds its trigger, the
// space bar is the trigger's: its presses (repeats, marked or not) never
// reach the field and its release lets the trigger up; a space typed while
// the trigger is up goes into the field.
#pragma once

#include <QDialog>

#include <optional>

class QLineEdit;

namespace formwick {

class TriggerHold;

class CDlgReadBarcode final : public QDialog {
    Q_OBJECT
public:
    // `trigger` (when given) outlives the dialog.
    CDlgReadBarcode(int max_length, QWidget* parent, TriggerHold* trigger = nullptr);
    QString text() const;
    // Closes without an answer: the run that asked has ended.
    void close_quietly();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // Once, when the dialog closes by OK or Cancel (not when the run closes it).
    void answered(std::optional<QString> text);

private:
    QLineEdit* edit_;
    TriggerHold* trigger_;
};

} // namespace formwick
