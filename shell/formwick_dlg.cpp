/*
 * The main window wraps the simulated terminal around one definition and its settings. Opening
 * applies the model's skin before the run starts. The right-click menu starts as the base class's
 * menu, and the generator's commands are inserted around it. Closing the window, like switching
 * model, first settles any test recording, and closing also asks whether to save. The
 * transmitter's progress reaches the progress window through a signal, and the window's cancel
 * goes back to this class.
 */
#include "shell/formwick_dlg.h"

#include "shell/help_window.h"
#include "shell/test_commands.h"
#include "simulator/core/keys/key_list.h"
#include "widgets/dialogs.h"

#include <QCloseEvent>
#include <QMenu>

namespace formwick {

// The progress window is created with this window as its parent, so it is destroyed with it.
CFormwickDlg::CFormwickDlg(CParameters& definition, CFormwickConfig& config, CDialogs& dialogs,
                           const std::filesystem::path& ramdisk, QWidget* parent)
    : CTerminalDialog(ramdisk, parent), definition_(definition), config_(config), dialogs_(dialogs),
      progress_(new CProgressWnd(this)), transmitter_(this) {
    setWindowTitle(QString::fromLatin1(kMainWindowTitle));
    connect(&transmitter_, &Transmitter::progress, this, &CFormwickDlg::on_progress);
    connect(progress_, &CProgressWnd::cancelRequested, this, &CFormwickDlg::on_progress_cancelled);
    install_test_shortcuts();
}

CFormwickDlg::~CFormwickDlg() = default;

bool CFormwickDlg::open(TerminalModel model) {
    // A skin that cannot be applied returns before start_run, so no run starts on a model that is
    // not shown.
    if (!apply_skin(model)) return false;
    start_run(definition_);
    return true;
}

void CFormwickDlg::bring_to_front() {
    // A minimized window is restored first, since show and raise alone leave it minimized.
    if (isMinimized()) showNormal();
    show();
    raise();
    activateWindow();
}

void CFormwickDlg::restart_run() { start_run(definition_); }

void CFormwickDlg::cmd_select_model(TerminalModel model) {
    // A cancelled recording question leaves both the setting and the model as they were.
    if (!end_recording_with_question()) return;
    // R58 is stored as 0 and any other model as 1, which model_of_setting reads back as the same
    // model.
    config_.set_terminal(model == TerminalModel::R58 ? 0 : 1);
    change_model(model);
}

// The base menu holds Terminal, Zoom, a separator and Exit; the generator's
// commands go around them.
void CFormwickDlg::fill_context_menu(QMenu& menu) {
    // The base menu is filled first, so its model actions exist and can be found here by their
    // object names.
    CTerminalDialog::fill_context_menu(menu);
    for (TerminalModel m : {TerminalModel::R58, TerminalModel::KTM3300}) {
        QAction* a = menu.findChild<QAction*>(QString("model-") + model_name(m));
        if (!a) continue;
        // The settings are written with the switch.
        disconnect(a, &QAction::triggered, this, nullptr);
        connect(a, &QAction::triggered, this, [this, m] { cmd_select_model(m); });
    }

    // This snapshot is taken before anything is inserted, so the indexes below are positions among
    // the base's own items.
    const QList<QAction*> base = menu.actions();
    QAction* first = base.value(0);
    QAction* exit = menu.findChild<QAction*>(QStringLiteral("exit"));
    // Each new action belongs to the menu and goes with it; its object name lets a test find it.
    const auto item = [this, &menu](const char* id, const char* text, void (CFormwickDlg::*command)()) {
        auto* a = new QAction(QString::fromLatin1(text), &menu);
        a->setObjectName(QString::fromLatin1(id));
        connect(a, &QAction::triggered, this, command);
        return a;
    };
    const auto separator = [&menu] {
        auto* a = new QAction(&menu);
        a->setSeparator(true);
        return a;
    };

    // Inserted before the first base item, the Edit group heads the menu, above Terminal.
    menu.insertActions(first, {item("edit", "Edit", &CFormwickDlg::cmd_edit), separator(),
                               item("new", "New Application", &CFormwickDlg::cmd_new),
                               item("load", "Load Build Application", &CFormwickDlg::cmd_load),
                               item("build", "Build Application", &CFormwickDlg::cmd_build), separator()});
    // Inserted before the same item, the test commands land between the group above and Terminal.
    add_test_commands(menu, first);

    auto* communication = new QMenu(QStringLiteral("Communication"), &menu);
    communication->setObjectName(QStringLiteral("communication"));
    communication->addAction(item("com-port", "COM port", &CFormwickDlg::cmd_com_port));
    QAction* transmit = item("transmit", "Transmit Build Application", &CFormwickDlg::cmd_transmit);
    // Transmit is greyed out while a transmission is running, as judged when the menu is filled.
    transmit->setEnabled(!transmitter_.running());
    communication->addAction(transmit);
    communication->addAction(item("receive", "Receive Data Files...", &CFormwickDlg::cmd_receive_data_files));
    // Communication follows the base's submenus, before the separator above Exit.
    const qsizetype exitAt = base.indexOf(exit);
    // For a base of Terminal, Zoom, separator, Exit: exitAt is 3 and base[2] is a separator, so
    // Communication goes before that separator. Without a separator there, it goes right before
    // Exit and gets a separator of its own.
    QAction* afterSubmenus = exitAt > 0 && base[exitAt - 1]->isSeparator() ? base[exitAt - 1] : exit;
    menu.insertMenu(afterSubmenus, communication);
    if (afterSubmenus == exit) menu.insertAction(exit, separator());
    // Help, About and a separator go right above Exit, so the menu ends with Exit.
    menu.insertActions(exit, {item("help", "Help", &CFormwickDlg::cmd_help),
                              item("about", "About", &CFormwickDlg::cmd_about), separator()});
}

void CFormwickDlg::closeEvent(QCloseEvent* event) {
    // Either question's cancel ignores the event and the window stays open. The recording is asked
    // about before saving.
    if (!end_recording_with_question() || !ask_save()) {
        event->ignore();
        return;
    }
    // help_ is a QPointer, so a help window that is already destroyed is skipped.
    if (help_) help_->close();
    progress_->hide();
    event->accept();
}

} // namespace formwick
