#include "shell/receive_data_files.h"

#include "comm/loader_event.h"
#include "shell/data_files_receiver.h"
#include "shell/main_window.h"
#include "shell/stored_settings.h"
#include "widgets/dialogs.h"

#include <QDir>
#include <QTimer>

namespace formwick {

namespace {
constexpr const char* kReceiverName = "data-files-receiver";
} // namespace

QString receive_folder(const StoredSettings& settings) {
    const QString folder = settings.value(QStringLiteral("ReceiveFolder")).toString();
    return folder.isEmpty() ? QDir::homePath() : folder;
}

void remember_receive_folder(StoredSettings& settings, const QString& folder) {
    settings.set_value(QStringLiteral("ReceiveFolder"), folder);
}

QString received_files_message(const QStringList& results, const QString& final_text) {
    // A batch that broke off says why once: the file under way already does.
    if (!results.isEmpty() && results.back().endsWith(QStringLiteral(": ") + final_text)) return results.join(u'\n');
    QString text = results.join(u'\n');
    if (!text.isEmpty()) text += QStringLiteral("\n\n");
    return text + final_text;
}

void CFormwickDlg::cmd_receive_data_files() {
    auto* receiver = findChild<DataFilesReceiver*>(QString::fromLatin1(kReceiverName));
    if (!receiver) {
        receiver = new DataFilesReceiver(this);
        receiver->setObjectName(QString::fromLatin1(kReceiverName));
        connect(receiver, &DataFilesReceiver::progress, this, &CFormwickDlg::on_progress);
        connect(progress_, &CProgressWnd::cancelRequested, receiver, &DataFilesReceiver::abort);
        connect(receiver, &DataFilesReceiver::progress, this, [this, receiver](int, int status, const QString& text) {
            const auto s = static_cast<LoaderStatus>(status);
            // The list is shown when a batch ended, or broke off after a file
            // had begun; a batch that never began has said why in the
            // progress window. After Cancel it is shown only when some file
            // arrived whole before.
            if (is_under_way(s)) return;
            if (s == LoaderStatus::Aborted ? receiver->arrived() == 0
                                           : receiver->results().isEmpty() && s != LoaderStatus::Complete)
                return;
            const QString message = received_files_message(receiver->results(), text);
            const bool whole = receiver->all_arrived();
            // After the event has been handled: a message box runs its own loop.
            QTimer::singleShot(0, this, [this, message, whole] {
                if (whole)
                    dialogs_.information(this, QString::fromLatin1(kReceiveDataFilesTitle), message);
                else
                    dialogs_.error(this, message);
            });
        });
    }
    if (receiver->running() || transmitter_.running()) return;
    const QString folder =
        dialogs_.existingFolder(this, QString::fromLatin1(kReceiveDataFilesTitle), receive_folder(settings_));
    if (folder.isEmpty()) return;
    remember_receive_folder(settings_, folder);
    receiver->receive(settings_.port(), folder);
}

} // namespace formwick
