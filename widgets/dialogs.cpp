/*
 * Turns pipe-separated filter strings ("name|patterns|name|patterns") into Qt file dialog filters
 * and default extensions. Two dialog sets share the same methods: CQtDialogs shows real Qt
 * dialogs, while CScriptedDialogs records each request in shown and answers from the queued
 * answers and fileNames. Save dialogs use the chosen filter's extension, falling back to the first
 * filter's when the chosen one takes any file. An empty queue answers Cancel or an empty name.
 */
#include "widgets/dialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>

#include <algorithm>

namespace formwick {

QString qt_file_filter(const QString& pipes) {
    QStringList parts = pipes.split(u'|');
    while (!parts.isEmpty() && parts.back().isEmpty()) parts.removeLast();
    QStringList filters;
    // Parts come in name and pattern pairs; a final name without patterns is ignored.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        // The name already shows the patterns; Qt reads them from the
        // parentheses, so they are rewritten there from the pattern part.
        QString name = parts[i];
        // Strips a trailing parenthesised pattern list from the name, so "Definitions (*.fwk)"
        // becomes "Definitions".
        name.remove(QRegularExpression(QStringLiteral("\\s*\\([^)]*\\)\\s*$")));
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(u';', Qt::SkipEmptyParts)) {
            const QString pattern = p.trimmed();
            // "*.*" becomes "*" and gets no case variants.
            if (pattern == QStringLiteral("*.*")) {
                patterns << QStringLiteral("*");
                continue;
            }
            // Each pattern is offered as written, in lower case and in upper case, without
            // duplicates: "*.Txt" gives "*.Txt *.txt *.TXT".
            for (const QString& variant : {pattern, pattern.toLower(), pattern.toUpper()})
                if (!patterns.contains(variant)) patterns << variant;
        }
        // A pattern another one takes in ("*.fwk.json" by "*.json") is not shown.
        const QStringList all = patterns;
        // With "*.fwk.json" and "*.json" in the list, "*.fwk.json" ends with ".json" and is
        // removed, so only "*.json" stays.
        patterns.removeIf([&all](const QString& p) {
            return std::any_of(all.begin(), all.end(), [&p](const QString& other) {
                return other != p && other.startsWith(QStringLiteral("*.")) && p.endsWith(other.mid(1));
            });
        });
        // Gives, for example, "Definitions (*.fwk *.FWK)"; filters are joined with ";;" as Qt
        // expects.
        filters << name + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    return filters.join(QStringLiteral(";;"));
}

QStringList filter_suffixes(const QString& pipes) {
    QStringList parts = pipes.split(u'|');
    while (!parts.isEmpty() && parts.back().isEmpty()) parts.removeLast();
    QStringList suffixes;
    // Odd-indexed parts are pattern lists, giving one suffix per filter in filter order, so index
    // i matches filter i.
    for (int i = 1; i < parts.size(); i += 2) {
        const QString first = parts[i].section(u';', 0, 0).trimmed();
        // Only the first pattern counts: "*.fwk;*.txt" gives "fwk", while "*.*" or a pattern not
        // starting with "*." gives an empty string.
        suffixes << (first.startsWith(QStringLiteral("*.")) && first != QStringLiteral("*.*") ? first.mid(2) : QString());
    }
    return suffixes;
}

namespace {

// The filter's extension, or the first filter's for one that takes any.
QString suffix_for(const QStringList& suffixes, int filter) {
    // value() returns an empty string for an index out of range, such as -1 from indexOf, so that
    // case also falls back to the first filter's suffix.
    const QString own = suffixes.value(filter);
    return own.isEmpty() ? suffixes.value(0) : own;
}

// A save dialog with `filter`'s names, the first one's extension for a name
// without one, starting at `suggested` (a folder or a file); its filter names.
QStringList prepare_save_dialog(QFileDialog& dialog, const QString& filter, const QString& suggested) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    const QStringList names = qt_file_filter(filter).split(QStringLiteral(";;"));
    dialog.setNameFilters(names);
    // The first filter's extension applies until the user picks another filter.
    dialog.setDefaultSuffix(suffix_for(filter_suffixes(filter), 0));
    // A folder only sets the starting directory; anything else is selected as the file name.
    if (QFileInfo(suggested).isDir())
        dialog.setDirectory(suggested);
    else
        dialog.selectFile(suggested);
    return names;
}

} // namespace

void CQtDialogs::error(QWidget* parent, const QString& text) {
    QMessageBox::critical(parent, QStringLiteral("Error"), text);
}

void CQtDialogs::information(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox::information(parent, title, text);
}

DialogAnswer CQtDialogs::question(QWidget* parent, const QString& title, const QString& text) {
    switch (QMessageBox::question(parent, title, text,
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes: return DialogAnswer::Yes;
    case QMessageBox::No: return DialogAnswer::No;
    // Any answer other than Yes or No, such as closing the box, counts as Cancel.
    default: return DialogAnswer::Cancel;
    }
}

QString CQtDialogs::openFileName(QWidget* parent, const QString& title, const QString& filter,
                                 const QString& folder) {
    return QFileDialog::getOpenFileName(parent, title, folder, qt_file_filter(filter));
}

QString CQtDialogs::saveFileName(QWidget* parent, const QString& title, const QString& filter,
                                 const QString& suggested) {
    // With the filter's extension added before the overwrite question.
    return saveFile(parent, title, filter, suggested).path;
}

SaveChoice CQtDialogs::saveFile(QWidget* parent, const QString& title, const QString& filter,
                                const QString& suggested) {
    QFileDialog dialog(parent, title);
    const QStringList names = prepare_save_dialog(dialog, filter, suggested);
    const QStringList suffixes = filter_suffixes(filter);
    // Follows the filter the user switches to, so the added extension matches it; names and
    // suffixes are captured by reference and outlive the dialog's exec.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& chosen) {
        dialog.setDefaultSuffix(suffix_for(suffixes, static_cast<int>(names.indexOf(chosen))));
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    // The chosen filter's index in names, or 0 when the selected filter is not among them.
    return {dialog.selectedFiles().constFirst(), std::max(0, static_cast<int>(names.indexOf(dialog.selectedNameFilter())))};
}

QString CQtDialogs::fileToAddTo(QWidget* parent, const QString& title, const QString& filter,
                                const QString& suggested) {
    QFileDialog dialog(parent, title);
    prepare_save_dialog(dialog, filter, suggested);
    // The file is meant to be added to, so it may already exist and no overwrite question is
    // asked.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

QString CQtDialogs::existingFolder(QWidget* parent, const QString& title, const QString& folder) {
    return QFileDialog::getExistingDirectory(parent, title, folder);
}

void CScriptedDialogs::error(QWidget*, const QString& text) {
    // Each entry records the kind, title, text, filter and folder; texts() returns the text fields
    // in call order.
    shown.push_back({QStringLiteral("error"), QStringLiteral("Error"), text, QString(), QString()});
}

void CScriptedDialogs::information(QWidget*, const QString& title, const QString& text) {
    shown.push_back({QStringLiteral("information"), title, text, QString(), QString()});
}

DialogAnswer CScriptedDialogs::question(QWidget*, const QString& title, const QString& text) {
    shown.push_back({QStringLiteral("question"), title, text, QString(), QString()});
    // With no queued answer, the question is cancelled.
    if (answers.empty()) return DialogAnswer::Cancel;
    const DialogAnswer a = answers.front();
    answers.pop_front();
    return a;
}

QString CScriptedDialogs::openFileName(QWidget*, const QString& title, const QString& filter,
                                       const QString& folder) {
    shown.push_back({QStringLiteral("open"), title, QString(), filter, folder});
    if (fileNames.empty()) return QString();
    const QString name = fileNames.front();
    fileNames.pop_front();
    return name;
}

QString CScriptedDialogs::saveFileName(QWidget*, const QString& title, const QString&,
                                       const QString& suggested) {
    // Unlike saveFile, this adds no extension to the name.
    shown.push_back({QStringLiteral("save"), title, suggested, QString(), QString()});
    if (fileNames.empty()) return QString();
    const QString name = fileNames.front();
    fileNames.pop_front();
    return name;
}

QString CScriptedDialogs::existingFolder(QWidget*, const QString& title, const QString& folder) {
    shown.push_back({QStringLiteral("folder"), title, folder, QString(), QString()});
    if (fileNames.empty()) return QString();
    const QString name = fileNames.front();
    fileNames.pop_front();
    return name;
}

SaveChoice CScriptedDialogs::saveFile(QWidget*, const QString& title, const QString& filter,
                                     const QString& suggested) {
    shown.push_back({QStringLiteral("save"), title, suggested, filter, QString()});
    if (fileNames.empty()) return {};
    QString name = fileNames.front();
    fileNames.pop_front();
    const QStringList suffixes = filter_suffixes(filter);
    // The chosen filter is the first whose suffix ends the name, ignoring case, or 0 if none does:
    // "out.CSV" against "fwk" and "csv" gives 1.
    int chosen = 0;
    for (int i = 0; i < suffixes.size(); ++i)
        if (!suffixes[i].isEmpty() && name.endsWith(u'.' + suffixes[i], Qt::CaseInsensitive)) {
            chosen = i;
            break;
        }
    // A name without an extension gets the chosen filter's, or the first filter's when the chosen
    // one takes any file.
    if (QFileInfo(name).suffix().isEmpty()) name += u'.' + suffix_for(suffixes, chosen);
    return {name, chosen};
}

QString CScriptedDialogs::fileToAddTo(QWidget*, const QString& title, const QString& filter,
                                     const QString& suggested) {
    shown.push_back({QStringLiteral("add-to"), title, suggested, filter, QString()});
    if (fileNames.empty()) return QString();
    QString name = fileNames.front();
    fileNames.pop_front();
    // Always the first filter's extension, the same default suffix the real dialog starts with.
    if (QFileInfo(name).suffix().isEmpty()) name += u'.' + suffix_for(filter_suffixes(filter), 0);
    return name;
}

QStringList CScriptedDialogs::texts() const {
    QStringList t;
    for (const Shown& s : shown) t << s.text;
    return t;
}

} // namespace formwick
