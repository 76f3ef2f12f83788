/*
 * Adds transferred data files to a collection store. arrived records a fresh delivery id and
 * arrival time for each full path. add then opens the store and has the chooser name a terminal,
 * suggesting the one last named for the port and saving the choice. Each file goes to
 * collect_data_file in arrival order, with its recorded id when there is one. A file the collector
 * only asks about is tried again as new on a Yes, and every outcome becomes a result line.
 */
#include "shell/collection_adder.h"
#include "shell/std_text.h"

#include "collect/collector.h"
#include "collect/store_opener.h"
#include "shell/stored_settings.h"
#include "widgets/dialogs.h"

#include <QDir>

namespace formwick {

namespace {

// The terminal last named for a port, kept in the profile.
QString port_key(const QString& port) { return QStringLiteral("Collection/TerminalOn/") + QString(port).replace(u'/', u'_'); }

} // namespace

CollectionAdder::CollectionAdder(CDialogs& dialogs, StoredSettings& settings, TerminalChooser chooser)
    : dialogs_(dialogs), settings_(settings), chooser_(std::move(chooser)) {}

void CollectionAdder::arrived(const QString& folder, const std::string& kept) {
    const std::string path = (std::filesystem::path(folder.toStdString()) / kept).string();
    // A second arrival at the same path replaces the earlier id and time.
    deliveries_[path] = {new_delivery_id(), utc_timestamp()};
}

CollectionAdder::Result CollectionAdder::add(QWidget* parent, const StoreLocation& store, const CParameters& definition,
                                             const QString& folder, const std::vector<File>& files, const QString& port) {
    Result result;
    std::string error;
    const auto opened = open_collection_store(store.address(), error);
    // When the store cannot be opened, the reason becomes both a line and a failure, and no
    // terminal is asked for.
    if (!opened) {
        const QString why = QStringLiteral("%1: %2; nothing was added.").arg(store.shown(), from_std(error));
        result.lines << why;
        result.failures << why;
        return result;
    }
    std::vector<std::string> known;
    opened->terminals(known);
    QStringList offered;
    for (const std::string& k : known) offered << from_std(k);
    QStringList names;
    for (const File& f : files) names << from_std(f.kept);
    // The suggestion is the terminal saved for this port, and the kept file names are joined with
    // commas for the chooser to show.
    const QString terminal =
        chooser_(parent, offered, settings_.value(port_key(port)).toString(), names.join(QStringLiteral(", ")));
    // An empty answer counts as a cancel: nothing is added and the terminal saved for the port
    // stays unchanged.
    if (terminal.isEmpty()) {
        result.cancelled = true;
        result.lines << QStringLiteral("Nothing was added: no terminal was named.");
        return result;
    }
    settings_.set_value(port_key(port), terminal);

    // In the order the files arrived.
    const std::filesystem::path dir(folder.toStdString());
    std::vector<std::filesystem::path> kept;
    for (const File& f : files) kept.push_back(dir / f.kept);
    CollectingSink misfits;
    // arrival_order_of yields indexes into kept, so files[n] is the same file whose path was
    // ordered.
    for (const std::size_t n : arrival_order_of(kept)) {
        const File& f = files[n];
        Delivery delivery;
        delivery.path = dir / f.kept;
        delivery.keptName = f.kept;
        delivery.terminal = terminal.toStdString();
        delivery.terminalKnown = TerminalKnown::chosen;
        // Files that never passed through arrived keep the Delivery's default id and time.
        if (const auto d = deliveries_.find(delivery.path.string()); d != deliveries_.end()) {
            delivery.deliveryId = d->second.first;
            delivery.receivedAt = d->second.second;
        }
        CollectResult r = collect_data_file(*opened, definition, f.data, delivery, misfits);
        if (r.outcome == CollectResult::Outcome::asked) {
            const DialogAnswer answer = dialogs_.question(
                parent, QStringLiteral("Add to Collection"),
                QStringLiteral("%1\n\nAdd all its records to the collection as new records of %2?")
                    .arg(from_std(r.message), terminal));
            if (answer == DialogAnswer::Yes) {
                delivery.asNew = true;
                // The retry uses the same misfits sink, so records left out on either attempt are
                // gathered together.
                r = collect_data_file(*opened, definition, f.data, delivery, misfits);
            }
        }
        result.lines << from_std(r.message);
        if (r.outcome == CollectResult::Outcome::failed || r.outcome == CollectResult::Outcome::refused)
            result.failures << from_std(r.message);
    }
    // The first line left out, so the user can look at it.
    if (!misfits.messages.empty())
        result.lines << QStringLiteral("Left out, not fitting the Data page: %1%2")
                            .arg(from_std(misfits.messages.front()),
                                 misfits.messages.size() > 1 ? QStringLiteral(" ...") : QString());
    // Failed and refused files appear in both lists, while an asked file that was declined stays
    // only in lines.
    return result;
}

} // namespace formwick
