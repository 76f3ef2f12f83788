// The problems list under the editor sheet's pages: the findings of the
// checks on the working copy, each with its place, what the terminal will
// do and how to mend it, and a line above them counting the errors.
// Choosing a finding asks the sheet to show its place.
#pragma once

#include "checks/finding.h"

#include <QWidget>

class QLabel;
class QListWidget;

namespace formwick {

class CProblemsList final : public QWidget {
    Q_OBJECT
public:
    explicit CProblemsList(QWidget* parent = nullptr);

    void setFindings(Findings findings);
    const Findings& findings() const { return findings_; }
    QListWidget* list() const { return list_; }
    QLabel* summary() const { return summary_; }

signals:
    // The finding at `index` of findings().list was chosen.
    void chosen(int index);

private:
    Findings findings_;
    QLabel* summary_;
    QListWidget* list_;
};

// "Problems: 2 errors, 1 warning - ..." or "No problems found.", as the
// summary shows it (rich text: the errors in red).
QString problems_summary(const Findings& findings);

} // namespace formwick
