// The Collection window's Export as CSV, Export as Excel Workbook and Save
// Report: a file asked for, then written by report/collection_exports.
#include "shell/collection_window.h"

#include "report/collection_exports.h"
#include "shell/collection_record_model.h"
#include "shell/csv_choices.h"
#include "shell/record_table_view.h"
#include "shell/stored_settings.h"
#include "model/text_codec.h"
#include "web/page/make_web_page.h"
#include "widgets/dialogs.h"

#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>

namespace formwick {

namespace {

// Each filter is made of description and pattern pairs separated by bars and ended by a double
// bar; it is converted with fromLatin1 for saveFile.
constexpr const char* kWorkbookFilter = "Excel Workbooks (*.xlsx)|*.xlsx|All Files (*.*)|*.*||";
constexpr const char* kReportFilter = "Web Pages (*.html)|*.html|All Files (*.*)|*.*||";

} // namespace

// Joins the last folder, the table name and the suffix: folder C:/data, table orders and ".csv"
// give C:/data/orders.csv. Every caller has a table by then.
QString CollectionWindow::suggested_file(const QString& suffix) const {
    return settings_.last_folder() + u'/' + QString::fromStdString(model_->table().name) + suffix;
}

void CollectionWindow::cmd_export_csv() {
    // With no table shown there are no records to export, so no dialog opens.
    if (model_->table().name.empty()) return;
    const SaveChoice choice = dialogs_.saveFile(this, QStringLiteral("Export as CSV"), QString::fromLatin1(kCsvFilter),
                                                suggested_file(QStringLiteral(".csv")));
    if (choice.path.isEmpty()) return;
    // The folder is remembered as soon as a path is chosen, even if writing then fails.
    settings_.set_last_folder_of(choice.path);
    std::string error;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    // The ids are the model's, so the file holds exactly the rows left by the current filter, in
    // the current sort order.
    const bool ok = export_rows_csv(*store_, {model_->table().name, model_->table().columns, model_->ids()},
                                    csvChoices_->options(), choice.path.toStdString(), error);
    QGuiApplication::restoreOverrideCursor();
    if (!ok) {
        dialogs_.error(this, QStringLiteral("%1: cannot be written: %2").arg(QDir::toNativeSeparators(choice.path), QString::fromStdString(error)));
        return;
    }
    status_->setText(QStringLiteral("%1 exported to %2")
                         .arg(counted_records(static_cast<long long>(model_->ids().size())), QDir::toNativeSeparators(choice.path)));
}

void CollectionWindow::cmd_export_workbook() {
    if (model_->table().name.empty()) return;
    const SaveChoice choice = dialogs_.saveFile(this, QStringLiteral("Export as Excel Workbook"),
                                                QString::fromLatin1(kWorkbookFilter), suggested_file(QStringLiteral(".xlsx")));
    if (choice.path.isEmpty()) return;
    settings_.set_last_folder_of(choice.path);
    // Asked for before writing because the counted sheet comes from it, which may make the pass
    // over the records here; a null summary, or one without a count, writes the records alone.
    const CollectionSummary* s = summary();
    std::string error;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    const bool ok = export_rows_workbook(*store_, {model_->table().name, model_->table().columns, model_->ids()},
                                         s && s->counted ? &*s->counted : nullptr, choice.path.toStdString(), error);
    QGuiApplication::restoreOverrideCursor();
    if (!ok) {
        dialogs_.error(this, QStringLiteral("%1: cannot be written: %2").arg(QDir::toNativeSeparators(choice.path), QString::fromStdString(error)));
        return;
    }
    // The tail is added only when a count went into the workbook.
    status_->setText(QStringLiteral("%1 exported to %2%3")
                         .arg(counted_records(static_cast<long long>(model_->ids().size())), QDir::toNativeSeparators(choice.path),
                              s && s->counted ? QStringLiteral(", with counted against expected") : QString()));
}

void CollectionWindow::cmd_save_report() {
    // The report is made from the summary alone, so without one (no table, or a failed pass
    // already reported in the status line) no file is asked for.
    const CollectionSummary* s = summary();
    if (!s) return;
    const SaveChoice choice = dialogs_.saveFile(this, QStringLiteral("Save Report"), QString::fromLatin1(kReportFilter),
                                                suggested_file(QStringLiteral(".html")));
    if (choice.path.isEmpty()) return;
    settings_.set_last_folder_of(choice.path);
    ReportFacts facts;
    facts.application = application_.toStdString();
    // The version is read from the definition only when the report names an application.
    if (!facts.application.empty()) facts.version = utf16_to_utf8(definition_.startup.applicationVersionText());
    facts.store = store_->description();
    facts.period = report_period({}, {});
    facts.madeAt = web::page_time_now();
    std::string error;
    if (!save_report(*s, facts, choice.path.toStdString(), error)) {
        dialogs_.error(this, QStringLiteral("%1: cannot be written: %2").arg(QDir::toNativeSeparators(choice.path), QString::fromStdString(error)));
        return;
    }
    status_->setText(QStringLiteral("The report is saved as %1").arg(QDir::toNativeSeparators(choice.path)));
}

} // namespace formwick
