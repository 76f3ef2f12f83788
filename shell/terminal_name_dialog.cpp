/*
 * Asks which terminal the files came from, with an editable combo box that lists the known names
 * and starts on the suggested one. The Add button is enabled only while the trimmed text is not
 * empty. ask() runs the dialog modally and returns the trimmed name, or an empty string when the
 * user cancels.
 */
#include "shell/terminal_name_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace formwick {

TerminalNameDialog::TerminalNameDialog(const QStringList& known, const QString& suggested, const QString& files,
                                       QWidget* parent)
    : QDialog(parent), names_(new QComboBox) {
    setObjectName(QStringLiteral("terminal-name-dialog"));
    setWindowTitle(QStringLiteral("Add to Collection"));
    auto* question = new QLabel(QStringLiteral("Which terminal did %1 come from?").arg(files));
    question->setWordWrap(true);
    auto* why = new QLabel(QStringLiteral(
        "The collection keeps the records of each terminal apart, so that a delivery adds only what that "
        "terminal has not delivered before. Choose a terminal the collection knows, or type a new name."));
    why->setWordWrap(true);
    why->setObjectName(QStringLiteral("why"));
    names_->setObjectName(QStringLiteral("terminal-name"));
    names_->setEditable(true);
    // With NoInsert, a new name typed in does not join the list; it is read back from the current
    // text instead.
    names_->setInsertPolicy(QComboBox::NoInsert);
    names_->addItems(known);
    // On an editable box this puts `suggested` in the edit field even when it is not one of
    // `known`.
    names_->setCurrentText(suggested);
    names_->setMinimumContentsLength(24);
    auto* label = new QLabel(QStringLiteral("&Terminal:"));
    label->setBuddy(names_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    ok_->setText(QStringLiteral("Add"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Blank or whitespace-only text disables Add. It runs once below, so an empty suggestion opens
    // with Add already disabled.
    auto update = [this] { ok_->setEnabled(!terminal().isEmpty()); };
    connect(names_, &QComboBox::currentTextChanged, this, update);
    update();

    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(names_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(question);
    layout->addWidget(why);
    layout->addLayout(row);
    layout->addWidget(buttons);
    // The dialog is at least 60 average characters wide, so the wrapped explanation does not make
    // it tall and narrow.
    setMinimumWidth(fontMetrics().averageCharWidth() * 60);
}

// Trimmed, so "  North 2 " gives "North 2".
QString TerminalNameDialog::terminal() const { return names_->currentText().trimmed(); }

QString TerminalNameDialog::ask(QWidget* parent, const QStringList& known, const QString& suggested,
                                const QString& files) {
    TerminalNameDialog dialog(known, suggested, files, parent);
    // The dialog lives on the stack, so its name is read before it is destroyed.
    return dialog.exec() == QDialog::Accepted ? dialog.terminal() : QString();
}

} // namespace formwick
