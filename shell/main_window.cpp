/*
 * Builds the main window around the simulated terminal. The constructor wires the owned
 * controllers and the document together through signals, and gives each key-bearing entry of the
 * static command table a window-wide action. The same table feeds the right-click menu, where
 * menu_item makes per-menu copies whose keys are only displayed. Every change of definition or
 * model passes through a stop and a restart of the run. Closing asks about a running transfer,
 * then the recording, then unsaved changes, and any refusal ignores the close event.
 */
#include "shell/main_window.h"

#include "simulator/window/keyboard_map.h"
#include "widgets/dialogs.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QTimer>

#include <cstdio>
#include <cstring>

// The package's icon, compiled in so the window has it wherever it runs.
static QIcon program_icon() {
    // Registers the compiled-in shell_icon resource before its ":/" paths are read; the second
    // file adds another size to the same icon.
    Q_INIT_RESOURCE(shell_icon);
    QIcon icon(QStringLiteral(":/formwick/org.formwick.Formwick.png"));
    icon.addFile(QStringLiteral(":/formwick/org.formwick.Formwick-48.png"));
    return icon;
}

namespace formwick {

namespace {
// How long a notice stays before the single-shot timer hides it, in milliseconds: ten seconds.
constexpr int kNoticeMs = 10000;
constexpr const char* kTransferQuestion = "A transfer to the terminal is under way.\nStop it and close Formwick?";
} // namespace

// The commands that carry a shortcut or take part in the menu's table; the
// shortcuts work anywhere in the window and are shown in the menu.
const std::vector<CFormwickDlg::Command>& CFormwickDlg::commands() {
    // A function-local static, built on the first call and shared by the constructor's shortcut
    // loop and every menu_item lookup. menu_item takes the first entry whose id matches, so ids
    // must differ. Entries holding member pointers such as &CFormwickDlg::cmd_edit become
    // callables taking the window; the lambdas reach commands on the owned controllers.
    static const std::vector<Command> table{
        {"edit", "Edit", QKeySequence(Qt::CTRL | Qt::Key_E), &CFormwickDlg::cmd_edit, 'E'},
        {"new", "New Application", QKeySequence(Qt::CTRL | Qt::Key_N), &CFormwickDlg::cmd_new, 'N'},
        {"new-template", "New from Template...", QKeySequence(), &CFormwickDlg::cmd_new_from_template, 'm'},
        {"load", "Load Build Application", QKeySequence(Qt::CTRL | Qt::Key_O), &CFormwickDlg::cmd_load, 'L'},
        {"save", "Save", QKeySequence(Qt::CTRL | Qt::Key_S), &CFormwickDlg::cmd_save, 'S'},
        {"save-as", "Save As...", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), &CFormwickDlg::cmd_save_as, 'v'},
        {"build", "Build Application", QKeySequence(Qt::CTRL | Qt::Key_B), [](CFormwickDlg& w) { w.cmd_build(); }, 'B'},
        {"share-web", "Share as Web Page...", QKeySequence(), [](CFormwickDlg& w) { w.webPage_.cmd_share_web(); }, 'W'},
        {"terminal-files", "Terminal Files...", QKeySequence(Qt::CTRL | Qt::Key_F),
         [](CFormwickDlg& w) { w.files_.cmd_terminal_files(); }, 'F'},
        {"com-port", "COM port", QKeySequence(), [](CFormwickDlg& w) { w.transfers_.cmd_com_port(); }, 'C'},
        {"transmit", "Transmit Build Application", QKeySequence(Qt::CTRL | Qt::Key_T),
         [](CFormwickDlg& w) { w.transfers_.cmd_transmit(); }, 'T'},
        {"receive", "Receive Data Files...", QKeySequence(),
         [](CFormwickDlg& w) { w.transfers_.cmd_receive_data_files(); }, 'R'},
        {"open-collection", "Open Collection...", QKeySequence(),
         [](CFormwickDlg& w) { w.collections_.cmd_open_collection(); }, 'O'},
        {"help", "Help", QKeySequence(), [](CFormwickDlg& w) { w.help_.cmd_help(); }, 'H'},
        {"about", "About", QKeySequence(), [](CFormwickDlg& w) { w.help_.cmd_about(); }, 'A'},
    };
    return table;
}

// Members are built in the header's declaration order, so document_ exists before the controllers
// given a reference to it, and files_ exists before templates_, which takes it. notice_ and
// noticeTimer_ are parented to the window, which deletes them.
CFormwickDlg::CFormwickDlg(CParameters& definition, StoredSettings& settings, CDialogs& dialogs,
                           const std::filesystem::path& ramdisk, QWidget* parent)
    : CTerminalDialog(ramdisk, parent), definition_(definition), settings_(settings), dialogs_(dialogs),
      document_(definition, settings), recorder_({*this, document_, settings, dialogs}),
      transfers_(*this, document_, settings, dialogs), files_({*this, document_, settings, dialogs}),
      templates_({*this, document_, settings, dialogs}, files_), webPage_({*this, document_, settings, dialogs}),
      collections_({*this, document_, settings, dialogs}),
      help_(*this, dialogs), liveReload_(*this, document_, dialogs), pcFolder_(*this, settings, definition),
      notice_(new QLabel(this)), noticeTimer_(new QTimer(this)) {
    setWindowTitle(QString::fromLatin1(kMainWindowTitle));
    setWindowIcon(program_icon());
    setAcceptDrops(true);
    set_zoom(settings_.zoom());

    // The commands' shortcuts work anywhere in the window.
    for (const Command& c : commands()) {
        // Entries without a key get no window action and are reached only through the menu.
        if (c.shortcut.isEmpty()) continue;
        auto* a = new QAction(QString::fromUtf8(c.text), this);
        a->setObjectName(QStringLiteral("shortcut-") + QString::fromLatin1(c.id));
        a->setShortcut(c.shortcut);
        connect(a, &QAction::triggered, this, [this, run = c.run] { run(*this); });
        addAction(a);
    }
    // Added before the tooltip loop below, so the recorder's keys appear in its Commands section.
    recorder_.install_shortcuts(*this);
    // Exit is not in the table; Ctrl+Q calls close(), so it passes through closeEvent and its
    // questions like any other close.
    auto* exit = new QAction(QStringLiteral("Exit"), this);
    exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(exit, &QAction::triggered, this, &QWidget::close);
    addAction(exit);
    // The tooltip: the PC keys that drive the terminal, then every shortcut.
    HelpSection shortcuts{QStringLiteral("Commands"), {}};
    // Lists every action on the window that has a key, in the order they were added, with the key
    // in the platform's native spelling.
    for (const QAction* a : actions())
        if (!a->shortcut().isEmpty())
            shortcuts.rows.emplace_back(a->shortcut().toString(QKeySequence::NativeText), a->text());
    setToolTip(help_tooltip({keyboard_help_section(), shortcuts}));

    notice_->setObjectName(QStringLiteral("notice"));
    notice_->setWordWrap(true);
    notice_->setTextFormat(Qt::PlainText);
    notice_->setStyleSheet(QStringLiteral("QLabel { background: #fff8c4; color: black; border: 1px solid #8a7a2a;"
                                          " border-radius: 4px; padding: 6px; }"));
    // Clicks reach the keys below: the notice never stands in the way.
    notice_->setAttribute(Qt::WA_TransparentForMouseEvents);
    notice_->hide();
    // Each show_notice restarts the countdown. For example, a second notice shown 6 s after the
    // first stays a full 10 s from its own start.
    noticeTimer_->setSingleShot(true);
    noticeTimer_->setInterval(kNoticeMs);
    connect(noticeTimer_, &QTimer::timeout, notice_, &QWidget::hide);

    // A failed run's message goes both to stderr and to the notice on the face.
    connect(this, &CTerminalDialog::runFailed, this, [this](const QString& message) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
        show_notice(QStringLiteral("The terminal stopped on an error:\n%1").arg(message));
    });
    // The run stops before the document replaces the definition it runs on.
    connect(&document_, &DefinitionDocument::aboutToReplace, this, [this] { session().stop(); });
    // Paired with the stop above: the run restarts only after the document has replaced the
    // definition.
    connect(&document_, &DefinitionDocument::replaced, this, &CFormwickDlg::restart_run);
    connect(&document_, &DefinitionDocument::stateChanged, this, &CFormwickDlg::update_title);
    connect(&liveReload_, &LiveReload::notice, this, &CFormwickDlg::show_notice);
    connect(&recorder_, &RecordingController::restartRun, this, &CFormwickDlg::restart_run);
    connect(&recorder_, &RecordingController::saveWanted, this, &CFormwickDlg::cmd_save);
    connect(&recorder_, &RecordingController::recordingChanged, this, &CFormwickDlg::update_title);
    connect(&transfers_, &TransferController::receiveFolderChosen, &pcFolder_, &PcFolderLink::connect_folder);
    connect(&templates_, &NewFromTemplateCommand::restartRun, this, &CFormwickDlg::restart_run);
    connect(&webPage_, &WebPageCommand::written, this, &CFormwickDlg::show_notice);
    connect(&pcFolder_, &PcFolderLink::delivered, this, &CFormwickDlg::show_notice);
    // Sets the title once for the starting state; later changes come through stateChanged and
    // recordingChanged.
    update_title();
}

CFormwickDlg::~CFormwickDlg() = default;

bool CFormwickDlg::open(TerminalModel model) {
    // When the skin cannot be applied, the run is not started.
    if (!apply_skin(model)) return false;
    restart_run();
    return true;
}

void CFormwickDlg::bring_to_front() {
    // A minimised window is restored first, so that raise and activateWindow act on a visible
    // window.
    if (isMinimized()) showNormal();
    show();
    raise();
    activateWindow();
}

void CFormwickDlg::restart_run() {
    set_status_line(QString()); // said for the run before
    // The folder link is made before start_run, because the run's PC side uses the receive folder
    // when one was chosen.
    pcFolder_.connect_folder();
    start_run(definition_);
    // Its data files may have other names or layouts now.
    files_.definition_changed();
    transfers_.definition_changed();
}

void CFormwickDlg::cmd_select_model(TerminalModel model) {
    // If the user declines to end the recording, neither the stored model nor the shown one
    // changes.
    if (!recorder_.end_with_question()) return;
    settings_.set_terminal_model(model);
    set_status_line(QString()); // said for the run before
    change_model(model);
}

void CFormwickDlg::zoom_chosen(int zoom) {
    // The zoom is stored only when set_zoom reports success, so a refused zoom is not kept for the
    // next start.
    if (set_zoom(zoom)) settings_.set_zoom(zoom);
}

// The stored zoom stays: on a larger screen the window opens at it again.
void CFormwickDlg::zoom_reduced(int wanted, int shown) {
    // For example, wanted 150 and shown 125 give "At 150 % the terminal would not fit this screen,
    // so it is shown at 125 %."
    show_notice(QStringLiteral("At %1 % the terminal would not fit this screen, so it is shown at %2 %.")
                    .arg(wanted)
                    .arg(shown));
}

void CFormwickDlg::show_notice(const QString& text) {
    notice_->setText(text);
    // The margin scales with the zoom using integer division: 8 px at 100, 12 at 150, and 10 at
    // 130 (1040 / 100). With a 400 px window at zoom 150, the notice is 376 px wide. adjustSize
    // then sets the height of the wrapped text, and move centres the notice vertically.
    const int margin = 8 * zoom() / 100;
    notice_->setFixedWidth(width() - 2 * margin);
    notice_->adjustSize();
    notice_->move(margin, height() / 2 - notice_->height() / 2);
    notice_->show();
    // Raised above the terminal's other child widgets; starting the timer again restarts the
    // ten-second countdown.
    notice_->raise();
    noticeTimer_->start();
}

// Returns nullptr when the id is not in the table. The new action is parented to the given menu,
// so it dies with that menu.
QAction* CFormwickDlg::menu_item(QMenu& menu, const char* id) {
    for (const Command& c : commands()) {
        if (std::strcmp(c.id, id) != 0) continue;
        auto* a = new QAction(with_mnemonic(QString::fromUtf8(c.text), c.mnemonic), &menu);
        a->setObjectName(QString::fromLatin1(c.id));
        // Shown in the menu; the window's own action takes the key.
        a->setShortcut(c.shortcut);
        // WidgetShortcut confines this copy's key to its menu, so the window-wide action from the
        // constructor stays the only one that binds the key.
        a->setShortcutContext(Qt::WidgetShortcut);
        connect(a, &QAction::triggered, this, [this, run = c.run] { run(*this); });
        return a;
    }
    return nullptr;
}

// The base menu holds Terminal, Zoom, a separator and Exit; the generator's
// commands go around them.
void CFormwickDlg::fill_context_menu(QMenu& menu) {
    // The base actions are snapshotted before anything is inserted, so `base` and its indices
    // describe the base layout alone.
    CTerminalDialog::fill_context_menu(menu);
    const QList<QAction*> base = menu.actions();
    QAction* first = base.value(0);
    // Exit shows the same Ctrl+Q as the window action, confined to the menu like the table's
    // items.
    QAction* exit = menu.findChild<QAction*>(QStringLiteral("exit"));
    exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    exit->setShortcutContext(Qt::WidgetShortcut);
    // Each call makes a fresh separator owned by the menu, since one action can sit at only one
    // place.
    const auto separator = [&menu] {
        auto* a = new QAction(&menu);
        a->setSeparator(true);
        return a;
    };

    // Each insert lands just before the base's first item. Edit, New and Load therefore come
    // first, Open Recent after them, then Save through Terminal Files, and the recorder's items
    // last of all.
    menu.insertActions(first, {menu_item(menu, "edit"), separator(), menu_item(menu, "new"), menu_item(menu, "new-template"),
                               menu_item(menu, "load")});
    add_recent_menu(menu, first);
    menu.insertActions(first, {menu_item(menu, "save"), menu_item(menu, "save-as"), menu_item(menu, "build"),
                               menu_item(menu, "share-web"), separator(), menu_item(menu, "terminal-files"), separator()});
    recorder_.add_to_menu(menu, first);

    // Owned by the menu, so it is deleted with it.
    auto* communication = new QMenu(QStringLiteral("Communicat&ion"), &menu);
    communication->setObjectName(QStringLiteral("communication"));
    communication->addAction(menu_item(*communication, "com-port"));
    QAction* transmit = menu_item(*communication, "transmit");
    // Read when the menu is built, so Transmit is greyed out for the whole time the menu is open
    // if a transfer was running when it opened.
    transmit->setEnabled(!transfers_.driver().running());
    communication->addAction(transmit);
    communication->addAction(menu_item(*communication, "receive"));
    communication->addAction(menu_item(*communication, "open-collection"));
    // Communication follows the base's submenus, before the separator above Exit.
    const qsizetype exitAt = base.indexOf(exit);
    // For example, with base [Terminal, Zoom, separator, Exit], exitAt is 3 and base[2] is a
    // separator, so Communication goes just after Zoom. When Exit has no separator before it,
    // Communication goes before Exit and a new separator is added between them.
    QAction* afterSubmenus = exitAt > 0 && base[exitAt - 1]->isSeparator() ? base[exitAt - 1] : exit;
    menu.insertMenu(afterSubmenus, communication);
    if (afterSubmenus == exit) menu.insertAction(exit, separator());
    // Help, About and a separator land directly above Exit in both layouts.
    menu.insertActions(exit, {menu_item(menu, "help"), menu_item(menu, "about"), separator()});
}

void CFormwickDlg::closeEvent(QCloseEvent* event) {
    // A transfer is asked about first; any answer but Yes leaves the window open with no further
    // questions.
    if (transfers_.driver().running()) {
        if (dialogs_.question(this, QString::fromLatin1(kMainWindowTitle), QString::fromLatin1(kTransferQuestion)) !=
            DialogAnswer::Yes) {
            event->ignore();
            return;
        }
    }
    // Short-circuit: ask_save is not reached when the user keeps recording.
    if (!recorder_.end_with_question() || !ask_save()) {
        event->ignore();
        return;
    }
    // The owned windows are closed only after every question has been answered in favour of
    // closing.
    transfers_.close();
    help_.close();
    files_.close();
    event->accept();
}

void CFormwickDlg::dragEnterEvent(QDragEnterEvent* event) {
    // One local file is enough to accept the drag; a drag holding only non-local URLs is never
    // accepted, so it cannot be dropped.
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) {
            event->acceptProposedAction();
            return;
        }
}

void CFormwickDlg::dropEvent(QDropEvent* event) {
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) paths << url.toLocalFile();
    event->acceptProposedAction();
    // After the drop has ended: loading may ask questions.
    QTimer::singleShot(0, this, [this, paths] { take_files(paths); });
}

} // namespace formwick
