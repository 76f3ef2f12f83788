/*
 * Finds the user guide and shows it in a window with Back and Contents buttons. The window's
 * browser turns every Markdown heading into a named anchor each time a page loads. This lets links
 * to a heading, on the same page or another, scroll there. Table cells lose the backslash the
 * markdown reader leaves before a pipe.
 */
#include "shell/help_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QUrl>
#include <QVBoxLayout>

namespace formwick {

QString find_user_guide() {
    const QString program = QCoreApplication::applicationDirPath();
    // The first folder that holds the guide wins: beside the installed program, then the source
    // docs when the build defines them, then the system folder.
    const QStringList folders{
        program + QStringLiteral("/../share/doc/formwick"),
#ifdef FORMWICK_SOURCE_DOCS
        QStringLiteral(FORMWICK_SOURCE_DOCS),
#endif
        QStringLiteral("/usr/share/doc/formwick"),
    };
    for (const QString& folder : folders) {
        const QFileInfo guide(QDir(folder).filePath(QString::fromLatin1(kGuideFile)));
        // The canonical path resolves the "/../" of the first folder and any symbolic links.
        if (guide.isFile()) return guide.canonicalFilePath();
    }
    return {};
}

// Letters, digits, "-" and "_" are kept and each space becomes "-"; all else is dropped. For
// example, " Save & Build" trims, lowers and gives "save--build". Trimming first keeps outer
// spaces from becoming dashes.
QString heading_anchor(const QString& heading) {
    QString anchor;
    for (const QChar c : heading.trimmed().toLower()) {
        if (c.isLetterOrNumber() || c == u'-' || c == u'_')
            anchor += c;
        else if (c == u' ')
            anchor += u'-';
    }
    return anchor;
}

// A table cell writes a "|" inside code as "\|", so the table keeps its
// columns; the markdown reader leaves the backslash in the code. It goes here.
void GuideBrowser::unescape_table_pipes() {
    // Each search continues from the cursor left after the replacement, so "a\|b\|c" becomes
    // "a|b|c" in one pass.
    QTextDocument* doc = document();
    for (QTextCursor found = doc->find(QStringLiteral("\\|")); !found.isNull();
         found = doc->find(QStringLiteral("\\|"), found))
        found.insertText(QStringLiteral("|"));
}

void GuideBrowser::doSetSource(const QUrl& name, QTextDocument::ResourceType type) {
    // A bare "#fragment" link has no scheme and no path. It only scrolls, so the page is not
    // loaded again and its anchors stay.
    const bool samePage = name.scheme().isEmpty() && name.path().isEmpty() && !name.fragment().isEmpty();
    if (!samePage) {
        QTextBrowser::doSetSource(name, type);
        unescape_table_pipes();
        for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
            // Only heading blocks (level above zero) get an anchor.
            if (block.blockFormat().headingLevel() == 0) continue;
            QTextCursor cursor(block);
            // The whole heading is selected, and merging adds the anchor name while keeping the
            // heading's own formats.
            cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            QTextCharFormat format;
            format.setAnchor(true);
            format.setAnchorNames({heading_anchor(block.text())});
            cursor.mergeCharFormat(format);
        }
        // The edits above are not left counted as changes to the page as loaded.
        document()->setModified(false);
    }
    // This runs for both "#x" and "page.md#x", after the anchors exist.
    if (!name.fragment().isEmpty()) scrollToAnchor(name.fragment());
}

HelpWindow::HelpWindow(const QString& guide, QWidget* parent)
    : QWidget(parent, Qt::Window), browser_(new GuideBrowser) {
    setObjectName(QStringLiteral("help"));
    setWindowTitle(QStringLiteral("Formwick Help"));
    browser_->setObjectName(QStringLiteral("guide"));
    browser_->setOpenExternalLinks(true);
    browser_->setSource(QUrl::fromLocalFile(guide), QTextDocument::MarkdownResource);

    auto* back = new QPushButton(QStringLiteral("Back"));
    back->setObjectName(QStringLiteral("back"));
    // Back starts disabled, and backwardAvailable turns it on once there is a page to go back to.
    back->setEnabled(false);
    auto* home = new QPushButton(QStringLiteral("Contents"));
    home->setObjectName(QStringLiteral("contents"));
    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    // Contents returns to the first page set, the guide itself.
    connect(home, &QPushButton::clicked, browser_, &QTextBrowser::home);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back);
    buttons->addWidget(home);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(browser_, 1);
    resize(760, 640);
}

} // namespace formwick
