/*
 * Builds the dialog that asks where the collection store is, with its fields prefilled from the
 * last server location. On OK it either takes the server fields or opens a file dialog, then
 * remembers the choice and accepts. update_controls runs on every radio toggle and field edit to
 * enable the server fields, Test and OK. ask_store_location runs the dialog modally and returns
 * location(), which is set only by choose().
 */
#include "shell/store_location_dialog.h"

#include "collect/server_address.h"
#include "collect/store_check.h"
#include "shell/stored_settings.h"
#include "widgets/dialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGuiApplication>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace formwick {

namespace {

constexpr const char* kStoreFilter = "Collections (*.sqlite)|*.sqlite|All Files (*.*)|*.*||";
constexpr const char* kStoreName = "Collection.sqlite";

// Each field gets an object name, so it can be found by name.
QLineEdit* field(const char* name, const QString& text, const QString& placeholder = QString()) {
    auto* edit = new QLineEdit(text);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setPlaceholderText(placeholder);
    return edit;
}

QString title_of(StorePurpose purpose) {
    return purpose == StorePurpose::addTo ? QStringLiteral("Add to Collection") : QStringLiteral("Open Collection");
}

} // namespace

std::optional<StoreLocation> ask_store_location(QWidget* parent, StorePurpose purpose, CDialogs& dialogs,
                                                StoredSettings& settings, const QString& folder) {
    // The result of exec is not used. A cancelled dialog never reached choose(), so location() is
    // empty.
    StoreLocationDialog dialog(purpose, dialogs, settings, folder, parent);
    dialog.exec();
    return dialog.location();
}

StoreLocationDialog::StoreLocationDialog(StorePurpose purpose, CDialogs& dialogs, StoredSettings& settings,
                                         const QString& folder, QWidget* parent)
    : QDialog(parent), purpose_(purpose), dialogs_(dialogs), settings_(settings),
      folder_(folder.isEmpty() ? settings.receive_folder() : folder),
      file_(new QRadioButton(QStringLiteral("A &file on this PC"))),
      server_(new QRadioButton(QStringLiteral("A &server shared by several PCs (PostgreSQL)"))),
      serverFields_(new QWidget), answer_(new QLabel) {
    setObjectName(QStringLiteral("store-location-dialog"));
    setWindowTitle(title_of(purpose));
    file_->setObjectName(QStringLiteral("store-file"));
    server_->setObjectName(QStringLiteral("store-server"));

    const std::optional<StoreLocation> last = last_store_location(settings);
    // If the last store was a file, the server fields start empty. A server's password comes from
    // session memory through last_store_location.
    const StoreLocation shownServer = last && last->is_server() ? *last : StoreLocation{};
    host_ = field("host", QString::fromStdString(shownServer.server.host), QStringLiteral("for example db.example.com"));
    port_ = field("port", QString::fromStdString(shownServer.server.port), QStringLiteral("5432"));
    // The validator is parented to the field, so it is deleted with it.
    port_->setValidator(new QIntValidator(1, 65535, port_));
    database_ = field("database", QString::fromStdString(shownServer.server.database));
    user_ = field("user", QString::fromStdString(shownServer.server.user));
    password_ = field("password", shownServer.password);
    password_->setEchoMode(QLineEdit::Password);
    // An empty stored schema shows the default schema instead.
    schema_ = field("schema", shownServer.schema.isEmpty() ? QString::fromLatin1(kDefaultStoreSchema) : shownServer.schema);

    auto* question = new QLabel(purpose == StorePurpose::addTo ? QStringLiteral("Where is the collection to add the records to?")
                                                               : QStringLiteral("Where is the collection?"));
    auto* fileNote = new QLabel(QStringLiteral("One PC's collection, kept in a file such as Collection.sqlite."));
    fileNote->setWordWrap(true);
    fileNote->setIndent(24);
    auto* serverNote = new QLabel(QStringLiteral("One collection that several receiving PCs add to at once, on a "
                                                 "database server. Ask its administrator for these details."));
    serverNote->setWordWrap(true);
    serverNote->setIndent(24);

    auto* passwordNote = new QLabel(QStringLiteral("Kept only until Formwick closes; never saved."));
    passwordNote->setObjectName(QStringLiteral("password-note"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Host:"), host_);
    form->addRow(QStringLiteral("P&ort:"), port_);
    form->addRow(QStringLiteral("&Database:"), database_);
    form->addRow(QStringLiteral("&User:"), user_);
    form->addRow(QStringLiteral("Pass&word:"), password_);
    form->addRow(QString(), passwordNote);
    form->addRow(QStringLiteral("S&chema:"), schema_);
    test_ = new QPushButton(QStringLiteral("&Test connection"));
    test_->setObjectName(QStringLiteral("test-connection"));
    answer_->setObjectName(QStringLiteral("connection-answer"));
    answer_->setWordWrap(true);
    answer_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* testRow = new QHBoxLayout;
    testRow->addWidget(test_, 0, Qt::AlignTop);
    testRow->addWidget(answer_, 1);
    // The field widgets are created without parents. This layout on serverFields_ reparents them,
    // so the dialog owns them, and disabling serverFields_ disables them all.
    auto* serverLayout = new QVBoxLayout(serverFields_);
    serverLayout->setContentsMargins(24, 0, 0, 0);
    serverLayout->addLayout(form);
    serverLayout->addLayout(testRow);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    ok_->setObjectName(QStringLiteral("choose-store"));
    // OK goes to choose(), not straight to accept, so a cancelled file dialog leaves this dialog
    // open.
    connect(buttons, &QDialogButtonBox::accepted, this, &StoreLocationDialog::choose);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(test_, &QPushButton::clicked, this, [this] { test_connection(); });
    // Checking one radio button unchecks the other, so one click calls update_controls twice,
    // which does no harm.
    for (QRadioButton* r : {file_, server_}) connect(r, &QRadioButton::toggled, this, &StoreLocationDialog::update_controls);
    for (QLineEdit* e : {host_, port_, database_, user_, password_, schema_}) {
        connect(e, &QLineEdit::textChanged, this, &StoreLocationDialog::update_controls);
        // textEdited fires only on user edits, so an earlier test answer is cleared once the
        // fields it was about change.
        connect(e, &QLineEdit::textEdited, answer_, &QLabel::clear);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(question);
    layout->addWidget(file_);
    layout->addWidget(fileNote);
    layout->addWidget(server_);
    layout->addWidget(serverNote);
    layout->addWidget(serverFields_);
    layout->addStretch(1);
    layout->addWidget(buttons);
    (last && last->is_server() ? server_ : file_)->setChecked(true);
    // This is called once directly so the buttons' state and OK's label are right before any
    // signal fires.
    update_controls();
    setMinimumWidth(fontMetrics().averageCharWidth() * 72);
}

StoreLocation StoreLocationDialog::server_location() const {
    StoreLocation location;
    // The fields are trimmed, but the password is taken as typed, so its spaces are kept.
    location.server = {host_->text().trimmed().toStdString(), port_->text().trimmed().toStdString(),
                       database_->text().trimmed().toStdString(), user_->text().trimmed().toStdString()};
    location.schema = schema_->text().trimmed();
    location.password = password_->text();
    return location;
}

void StoreLocationDialog::update_controls() {
    const bool server = server_->isChecked();
    serverFields_->setEnabled(server);
    // Port and user may stay empty. For example, host "db" with no database disables both Test and
    // OK in server mode.
    const bool complete = !host_->text().trimmed().isEmpty() && !database_->text().trimmed().isEmpty() &&
                          !schema_->text().trimmed().isEmpty();
    test_->setEnabled(server && complete);
    // In file mode OK is always enabled and leads to the file dialog.
    ok_->setEnabled(!server || complete);
    ok_->setText(!server ? QStringLiteral("Choose File...")
                         : purpose_ == StorePurpose::addTo ? QStringLiteral("Add") : QStringLiteral("Open"));
}

bool StoreLocationDialog::test_connection() {
    const StoreLocation location = server_location();
    const StoreAddress address = location.address();
    // The check runs on the window thread and blocks. The wait cursor and an immediate repaint
    // make "Connecting..." visible first.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    answer_->setText(QStringLiteral("Connecting..."));
    answer_->repaint();
    // The last argument tells the check whether the store is to be added to.
    const StoreCheck check = check_server_store(address.into, address.schema, purpose_ == StorePurpose::addTo);
    QGuiApplication::restoreOverrideCursor();
    // The check's message is shown whether or not the store is usable. choose() does not run this,
    // so OK also takes a server that was never tested.
    answer_->setText(QString::fromStdString(check.message));
    return check.usable;
}

void StoreLocationDialog::choose() {
    StoreLocation chosen;
    if (server_->isChecked()) {
        chosen = server_location();
    } else {
        const std::optional<StoreLocation> last = last_store_location(settings_);
        // The last file is used only when the last store was a file, not a server.
        const QString lastFile = last && !last->is_server() ? last->file : QString();
        if (purpose_ == StorePurpose::addTo) {
            chosen.file = dialogs_.fileToAddTo(this, windowTitle(), QString::fromLatin1(kStoreFilter),
                                               lastFile.isEmpty() ? folder_ + u'/' + QString::fromLatin1(kStoreName) : lastFile);
        } else {
            chosen.file = dialogs_.openFileName(this, windowTitle(), QString::fromLatin1(kStoreFilter),
                                                lastFile.isEmpty() ? folder_ : QFileInfo(lastFile).absolutePath());
        }
        if (chosen.file.isEmpty()) return; // the file dialog was cancelled: the question stays
    }
    // The location is remembered before accepting, which also puts a server's password into
    // session memory.
    remember_store_location(settings_, chosen);
    location_ = chosen;
    accept();
}

} // namespace formwick
