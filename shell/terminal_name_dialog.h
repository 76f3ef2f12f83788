// TerminalNameDialog: asks which terminal the data files being added to a
// collection came from. The terminals the store already knows are offered,
// the one last used on the port is suggested, and a new name can be typed.
// Two terminals in one cradle arrive over the same port into the same
// folder, so neither names the terminal; only the user can.
#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;
class QPushButton;

namespace formwick {

class TerminalNameDialog : public QDialog {
    Q_OBJECT
public:
    TerminalNameDialog(const QStringList& known, const QString& suggested, const QString& files,
                       QWidget* parent = nullptr);

    QString terminal() const;
    QComboBox* names() const { return names_; }

    // Shows the dialog; the name chosen, or empty when cancelled.
    static QString ask(QWidget* parent, const QStringList& known, const QString& suggested, const QString& files);

private:
    QComboBox* names_;
    QPushButton* ok_;
};

} // namespace formwick
