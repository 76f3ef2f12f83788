/*
 * Fills the problems widget from a Findings value. problems_summary builds the rich-text count
 * line, and setFindings rebuilds one list row per finding, with an error or warning icon and the
 * same text as its tooltip. The widget keeps its own copy of the findings so that the row index
 * sent by chosen matches findings().list. Both a click and an activation emit that signal.
 * setFindings may be called again at any time and keeps the selected row while it still exists.
 */
#include "editors/problems_list.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QStyle>
#include <QVBoxLayout>

namespace formwick {

namespace {

// Picks the singular word only for exactly one: counted(1, "error", "errors") gives "1 error", and
// counted(0, ...) gives "0 errors".
QString counted(int n, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n == 1 ? one : many));
}

// Capitalizes only the first character of the terminal text and of the fix. An empty text stays
// empty, so index 0 is never touched on it. Example: place "Form 1", terminal "shows nothing" and
// fix "add a field" give "Form 1: Shows nothing" and an indented second line "To mend: Add a
// field".
QString item_text(const Finding& f) {
    QString what = QString::fromStdString(f.terminal);
    if (!what.isEmpty()) what[0] = what[0].toUpper();
    QString fix = QString::fromStdString(f.fix);
    if (!fix.isEmpty()) fix[0] = fix[0].toUpper();
    return QStringLiteral("%1: %2\n    To mend: %3").arg(QString::fromStdString(f.place), what, fix);
}

} // namespace

QString problems_summary(const Findings& findings) {
    const int errors = findings.errors(), warnings = findings.warnings();
    // When a count is nonzero, its part is built; the comma goes in only when both parts are
    // present.
    if (errors == 0 && warnings == 0) return QStringLiteral("No problems found.");
    QString count;
    if (errors > 0)
        count = QStringLiteral("<span style=\"color:#b00000; font-weight:bold;\">%1</span>")
                    .arg(counted(errors, "error", "errors"));
    if (errors > 0 && warnings > 0) count += QStringLiteral(", ");
    if (warnings > 0) count += QStringLiteral("<b>%1</b>").arg(counted(warnings, "warning", "warnings"));
    // Any error at all picks the stronger wording, however many warnings there are.
    const QString meaning = errors > 0 ? QStringLiteral("the application will not work as meant until the errors are "
                                                        "mended. OK keeps your changes all the same.")
                                       : QStringLiteral("the application works, perhaps not as you meant.");
    return QStringLiteral("Problems: %1 \u2014 %2 Click a problem to go to it.").arg(count, meaning);
}

CProblemsList::CProblemsList(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("problems"));
    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("problemsSummary"));
    summary_->setWordWrap(true);
    summary_->setTextFormat(Qt::RichText);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("problemsList"));
    list_->setWordWrap(true);
    list_->setAlternatingRowColors(true);
    list_->setIconSize(QSize(16, 16));
    // About four findings high: the pages keep most of the room. The list and
    // the summary keep their size whatever they show, so the sheet never
    // changes its size under the user's hands.
    list_->setFixedHeight(list_->fontMetrics().lineSpacing() * 8 + 8);
    summary_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    summary_->setFixedHeight(summary_->fontMetrics().lineSpacing() * 2 + 4);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(summary_);
    layout->addWidget(list_);

    // A null item is ignored. The row is the index into findings_.list because setFindings adds
    // the rows in list order.
    auto choose = [this](QListWidgetItem* item) {
        if (item) emit chosen(list_->row(item));
    };
    connect(list_, &QListWidget::itemClicked, this, choose);
    connect(list_, &QListWidget::itemActivated, this, choose);
    // Starts empty, so the summary reads "No problems found." and the list is disabled before the
    // first checks run.
    setFindings({});
}

void CProblemsList::setFindings(Findings findings) {
    findings_ = std::move(findings);
    // The current row is read before clear() and is restored only if the new list still has that
    // many rows. A shorter list therefore leaves no selection, and a kept row may now hold a
    // different finding.
    const int current = list_->currentRow();
    list_->clear();
    const QIcon errorIcon = style()->standardIcon(QStyle::SP_MessageBoxCritical);
    const QIcon warningIcon = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    for (const Finding& f : findings_.list) {
        auto* item = new QListWidgetItem(f.severity == Severity::Error ? errorIcon : warningIcon, item_text(f), list_);
        item->setToolTip(item_text(f));
    }
    if (current >= 0 && current < list_->count()) list_->setCurrentRow(current);
    // Without findings the summary line says so above the empty list.
    list_->setEnabled(!findings_.list.empty());
    summary_->setText(problems_summary(findings_));
}

} // namespace formwick
