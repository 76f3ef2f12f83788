/*
 * Puts a simulated terminal on the desktop as a frameless widget shaped like the face. It owns a
 * TerminalSession, whose observer news the nested Bridge re-posts as queued calls onto the
 * window's thread, and a TriggerHold that turns space-bar events into the trigger state.
 * apply_skin loads the model's pictures at a zoom that fits the screen and builds the key, LED and
 * display children from the key list. lay_out then sizes and masks the window with the caption
 * above the face, moving the children by the change in faceTop_. Key, mouse and menu events become
 * key presses on the session, window drags, or model and zoom choices routed through virtual
 * hooks, and barcode requests open a dialog whose answer goes back to the session.
 */
#include "simulator/window/terminal_dialog.h"

#include "simulator/window/barcode_dialog.h"
#include "simulator/window/display_widget.h"
#include "simulator/window/keyboard_map.h"
#include "simulator/window/stat_button.h"
#include "simulator/window/stat_led.h"
#include "simulator/window/zoom_fit.h"

#include <QActionGroup>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace formwick {

// Carries the session's news onto the window thread as queued calls.
class CTerminalDialog::Bridge final : public SessionObserver {
public:
    // The bridge keeps a plain pointer; the dialog owns the bridge through bridge_, and the
    // session that calls the bridge is destroyed in the dialog's destructor.
    explicit Bridge(CTerminalDialog* window) : window_(window) {}
    void frame_ready() override {
        post([](CTerminalDialog& w) {
            // display_ and led_ are null between free_skin and a successful apply_skin, and a
            // queued call may run in that gap, so each is checked when the call runs.
            if (w.display_) w.display_->update();
        });
    }
    void led_changed() override {
        post([](CTerminalDialog& w) {
            if (w.led_) w.led_->show_view(w.session_->led());
        });
    }
    void tones(std::int64_t, const std::vector<ToneSegment>& sequence) override {
        // The sequence is captured by value because the posted call runs later, after the
        // session's reference may be gone.
        post([sequence](CTerminalDialog& w) { w.beeper_.play(sequence); });
    }
    void barcode_opened(int max_length) override {
        post([max_length](CTerminalDialog& w) { w.open_barcode_dialog(max_length); });
    }
    void barcode_closed() override {
        post([](CTerminalDialog& w) { w.close_barcode_dialog(); });
    }
    void run_ended(RunEnd, const std::string& failure) override {
        // An end with no failure text posts nothing; only an end with a message reaches runFailed.
        if (failure.empty()) return;
        post([failure](CTerminalDialog& w) { emit w.runFailed(QString::fromStdString(failure)); });
    }

private:
    template <class F> void post(F f) {
        CTerminalDialog* w = window_;
        // The window is the context object, so the lambda runs on the window's thread after the
        // current event, whatever thread the session called from, and Qt drops it if the window is
        // destroyed first.
        QMetaObject::invokeMethod(w, [w, f] { f(*w); }, Qt::QueuedConnection);
    }
    CTerminalDialog* window_;
};

// bridge_ must exist before session_, which takes bridge_.get() as its observer, and trigger_
// needs *session_; the members are declared in that order, so the initialisers run in it.
CTerminalDialog::CTerminalDialog(const std::filesystem::path& ramdisk, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), bridge_(std::make_unique<Bridge>(this)),
      session_(std::make_unique<TerminalSession>(ramdisk, bridge_.get())),
      trigger_(new TriggerHold(*session_, this)) {
    setObjectName("102");
    setWindowTitle("Formwick");
    setFocusPolicy(Qt::StrongFocus);
    setToolTip(keyboard_help());
    // The space bar let go: the trigger on the face comes up with it.
    connect(trigger_, &TriggerHold::releasedUp, this, [this] {
        // The face's trigger button is lifted only here, once the grace after a space-bar release
        // has run out, so the button and the held state go up together.
        for (CStatButton* key : keys_)
            if (key->code() == KEY_TRIGGER) key->set_pressed(false);
    });
}

CTerminalDialog::~CTerminalDialog() {
    // The run ends before the children it draws into go.
    delete trigger_;
    // trigger_ goes first because its grace timer writes to the session; resetting session_ in the
    // body stops the run before QWidget's destructor deletes the display and LED children.
    session_.reset();
}

// ------------------------------------------------------------------ skin
void CTerminalDialog::free_skin() {
    // Closing the barcode dialog also releases the trigger, which walks keys_, so it must happen
    // while the buttons still exist.
    close_barcode_dialog();
    for (CStatButton* key : keys_) delete key;
    keys_.clear();
    delete led_;
    led_ = nullptr;
    delete display_;
    display_ = nullptr;
    // The model is kept so set_zoom and the context menu still know it; the empty pictures make
    // valid() false. clearMask gives back the rectangular shape.
    skin_ = TerminalSkin{skin_.model, {}, {}, {}};
    clearMask();
}

QRect CTerminalDialog::available_area() const {
    const QScreen* s = screen();
    // With no screen the empty rect has an invalid size, which zoom_fits takes as room for any
    // zoom.
    return s ? s->availableGeometry() : QRect();
}

bool CTerminalDialog::fits_screen(QSize face, int zoom) const {
    // The caption's height is asked for at the zoomed face width and this zoom, and added to the
    // face's zoomed height in the check.
    return zoom_fits(face, zoom, available_area().size(), caption_.height(zoomed(face, zoom).width(), zoom));
}

bool CTerminalDialog::apply_skin(TerminalModel model) {
    free_skin();
    const QSize face = skin_size(model);
    const int caption = caption_.height(zoomed(face, wantedZoom_).width(), wantedZoom_);
    // Example: a 400x600 face, wanted 300 %, an area 1040 high and a 40-pixel caption: 300 %
    // (1800) and 200 % (1200) do not fit, 140 % gives 840 + 40 = 880, so zoom_ becomes 140. The
    // caption here is measured at the wanted zoom.
    zoom_ = fitting_zoom(face, wantedZoom_, available_area().size(), caption);
    skin_ = load_skin(model, zoom_);
    // free_skin has already run, so a failed load leaves no children, and paintEvent draws nothing
    // for an invalid skin.
    if (!skin_.valid()) {
        update();
        return false;
    }
    build_children();
    // The new children sit on the face, below the caption shown so far.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child == led_ || child == display_ || std::find(keys_.begin(), keys_.end(), child) != keys_.end())
            child->move(child->pos() + QPoint(0, faceTop_));
    // The new children were already shifted by the old faceTop_; lay_out adds top - faceTop_, so
    // they end at their skin place plus the new caption height. Example: old top 30, new 40: y
    // becomes y + 30, then y + 40.
    lay_out();
    // The new toggle key starts up, so alpha mode starts off with it.
    session_->set_alpha_mode(false);
    // A face grown at the screen's edge moves back onto the screen.
    if (const QRect area = available_area(); isVisible() && area.isValid()) {
        const QRect frame = frameGeometry();
        // std::max keeps the upper bound at or above the lower one when the frame is wider or
        // taller than the area, as std::clamp requires. Example: area 0..1919, frame 500 wide at
        // left 1600: left becomes 1420.
        move(std::clamp(frame.left(), area.left(), std::max(area.left(), area.right() + 1 - frame.width())),
             std::clamp(frame.top(), area.top(), std::max(area.top(), area.bottom() + 1 - frame.height())));
    }
    update();
    // wantedZoom_ stays as asked, so a later model or a larger screen can still show it.
    if (zoom_ != wantedZoom_) zoom_reduced(wantedZoom_, zoom_);
    return true;
}

void CTerminalDialog::lay_out() {
    // Without a skin the window keeps the plain shape free_skin left.
    if (!skin_.valid()) return;
    const int top = caption_.height(skin_.face.width(), zoom_);
    // Every child sits on the face (the keys, the display, notices): they
    // move with it.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow()) child->move(child->pos() + QPoint(0, top - faceTop_));
    faceTop_ = top;
    setFixedSize(skin_.face.width(), skin_.face.height() + top);
    QRegion shape = outline_region(skin_.face).translated(0, top);
    // The caption strip is added whole to the mask, so it is opaque and a press on it drags the
    // window like the face.
    if (top > 0) shape += QRegion(0, 0, skin_.face.width(), top);
    setMask(shape);
    update();
}

void CTerminalDialog::set_caption(const QString& title) {
    // Setting the same text again returns here, so repeated status updates cause no relayout.
    if (caption_.title == title) return;
    caption_.title = title;
    lay_out();
}

void CTerminalDialog::set_status_line(const QString& status) {
    if (caption_.status == status) return;
    caption_.status = status;
    lay_out();
}

void CTerminalDialog::build_children() {
    const auto list = key_list(skin_.model);
    // Only buttons advance index, so each button's index is its position in keys_.
    int index = 0;
    for (const KeyListEntry& entry : list) {
        switch (entry.kind) {
        case KEY_KIND_KEY:
        case KEY_KIND_ALPHA_TOGGLE:
        case KEY_KIND_MENU: {
            auto* key = new CStatButton(this);
            connect(key, &CStatButton::keyNotified, this, &CTerminalDialog::on_key);
            connect(key, &CStatButton::released, this, &CTerminalDialog::on_key_released);
            key->setup_from_skin(index++, entry, skin_);
            keys_.push_back(key);
            break;
        }
        case KEY_KIND_LED:
            // Only the first LED entry and the first display entry in the list make a widget;
            // later ones are skipped.
            if (!led_) {
                led_ = new CStatLed(this);
                led_->setup_from_skin(entry, skin_);
                // The LED shows the session's current state at once instead of waiting for the
                // next led_changed.
                led_->show_view(session_->led());
            }
            break;
        case KEY_KIND_DISPLAY:
            if (!display_) {
                display_ = new DisplayWidget(session_->display(), this);
                display_->setup_from_skin(entry, skin_);
            }
            break;
        default: break;
        }
    }
}

bool CTerminalDialog::set_zoom(int zoom) {
    if (!is_offered_zoom(zoom)) return false;
    if (skin_.valid()) {
        const QSize face = skin_size(skin_.model);
        // The check is made against the 100 % face size with the caption; before any skin is
        // shown, any offered zoom is accepted.
        if (!fits_screen(face, zoom)) return false;
    }
    wantedZoom_ = zoom;
    // Example: wanted 300 but shown 200, then set_zoom(200): it fits, wantedZoom_ becomes 200, and
    // since 200 is already shown nothing is reloaded.
    if (zoom == zoom_) return true;
    zoom_ = zoom;
    // apply_skin computes zoom_ again from wantedZoom_, so the value set just above is only final
    // if it fits.
    if (skin_.valid()) apply_skin(skin_.model);
    return true;
}

// ------------------------------------------------------------------ runs
void CTerminalDialog::start_run(const CParameters& definition) {
    // Without a face to show on, the run is not started.
    if (!skin_.valid()) return;
    session_->start(definition, run_on(skin_.model));
}

void CTerminalDialog::change_model(TerminalModel model) {
    session_->stop();
    // When the new model's pictures fail to load, the session stays stopped.
    if (apply_skin(model)) session_->restart(run_on(model));
}

// ------------------------------------------------------------------ keys
CStatButton* CTerminalDialog::key_with_code(int code) const {
    for (CStatButton* key : keys_)
        if (key->code() == code && key->isVisible()) return key;
    return nullptr;
}

void CTerminalDialog::on_key(int, int kind, int code) {
    switch (kind) {
    case KEY_KIND_KEY:
        // The trigger is marked held before the press reaches the session, so the session sees it
        // down when the key arrives.
        if (code == KEY_TRIGGER) session_->set_trigger_held(true);
        session_->key_press(code);
        break;
    case KEY_KIND_ALPHA_TOGGLE:
        // sender() is the toggle button itself; its own pressed state decides alpha mode.
        if (auto* key = qobject_cast<CStatButton*>(sender())) session_->set_alpha_mode(key->pressed());
        break;
    case KEY_KIND_MENU: show_context_menu(QCursor::pos()); break;
    default: break;
    }
}

void CTerminalDialog::on_key_released(int, int, int code) {
    // A mouse release has no auto-repeat to wait out, so the trigger goes up at once rather than
    // after the grace.
    if (code == KEY_TRIGGER) trigger_->release_now();
}

void CTerminalDialog::keyPressEvent(QKeyEvent* event) {
    // Shift+F10 opens the menu as the keyboard's Menu key does.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        // The menu opens centred across the window, a quarter of the height down from the top of
        // the face.
        const QPoint at(width() / 2, faceTop_ + height() / 4);
        QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, at, mapToGlobal(at), event->modifiers());
        contextMenuEvent(&menuEvent);
        return;
    }
    const KeyboardKey k = keyboard_key(event->key(), event->text());
    // Keys the map does not know fall through to QWidget.
    if (k.code < 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Letters go straight to the session; no button on the face is pressed for them.
    if (k.letter) {
        session_->key_press(k.code);
        return;
    }
    CStatButton* key = key_with_code(k.code);
    if (!key) return; // not on this model's keypad (F4 on the R58)
    // The trigger held is one press, however the keyboard repeats it.
    if (k.code == KEY_TRIGGER && !trigger_->press()) return;
    key->set_pressed(true);
    session_->key_press(k.code);
}

void CTerminalDialog::keyReleaseEvent(QKeyEvent* event) {
    const KeyboardKey k = keyboard_key(event->key(), event->text());
    // Auto-repeat releases, letters and unmapped keys change nothing here, so a held key stays
    // down on the face.
    if (k.code < 0 || k.letter || event->isAutoRepeat()) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    if (k.code == KEY_TRIGGER) {
        trigger_->release(); // up once no repeat follows
        return;
    }
    if (CStatButton* key = key_with_code(k.code)) key->set_pressed(false);
}

// ------------------------------------------------------------- barcode
void CTerminalDialog::open_barcode_dialog(int max_length) {
    close_barcode_dialog();
    auto* dialog = new CDlgReadBarcode(max_length, this, trigger_);
    // The dialog deletes itself when closed, and barcode_ is a QPointer, so it turns null then.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &CDlgReadBarcode::answered, this, [this](std::optional<QString> text) {
        // The trigger goes up before the answer reaches the session; an empty optional passes on
        // as no barcode.
        release_trigger();
        if (text)
            session_->answer_barcode(text->toStdString());
        else
            session_->answer_barcode(std::nullopt);
    });
    barcode_ = dialog;
    dialog->open();
    dialog->raise();
    dialog->activateWindow();
    dialog->findChild<QWidget*>(QStringLiteral("barcode-text"))->setFocus();
}

void CTerminalDialog::close_barcode_dialog() {
    if (barcode_) {
        barcode_->close_quietly();
        // Only a dialog still open releases the trigger; a QPointer already cleared skips this.
        release_trigger();
    }
    barcode_ = nullptr;
}

void CTerminalDialog::release_trigger() {
    // release_now emits no releasedUp, so the face's trigger button is lifted here directly.
    for (CStatButton* key : keys_)
        if (key->code() == KEY_TRIGGER) key->set_pressed(false);
    trigger_->release_now();
}

// ------------------------------------------------------------- the face
void CTerminalDialog::paintEvent(QPaintEvent*) {
    if (!skin_.valid()) return;
    QPainter p(this);
    caption_.paint(p, QRect(0, 0, width(), faceTop_), zoom_);
    // The face is drawn below the caption strip, at faceTop_.
    p.drawImage(0, faceTop_, skin_.face);
}

// The face drags the whole terminal: by the window system when it can,
// else by following the pointer.
void CTerminalDialog::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // startSystemMove hands the drag to the window system; when it returns false the widget
    // follows the pointer itself.
    if (windowHandle() && windowHandle()->startSystemMove()) return;
    dragging_ = true;
    // The offset keeps the pointer's place on the frame, so the window does not jump to the
    // pointer.
    dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void CTerminalDialog::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_) move(event->globalPosition().toPoint() - dragOffset_);
}

void CTerminalDialog::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) dragging_ = false;
}

// ---------------------------------------------------------- context menu
QString with_mnemonic(const QString& text, char letter) {
    // Example: with_mnemonic("Exit", 'x') gives "E&xit"; the search is case-sensitive, so 'X'
    // would leave "Exit" unchanged.
    const qsizetype at = text.indexOf(QChar::fromLatin1(letter));
    if (at < 0) return text;
    QString marked = text;
    marked.insert(at, u'&');
    return marked;
}

void CTerminalDialog::contextMenuEvent(QContextMenuEvent* event) { show_context_menu(event->globalPos()); }

void CTerminalDialog::show_context_menu(const QPoint& global) {
    // The old menu deletes itself on close; menu_ then tracks only the newest one.
    if (menu_) menu_->close();
    auto* menu = new QMenu(this);
    menu->setObjectName("context-menu");
    menu->setAttribute(Qt::WA_DeleteOnClose);
    fill_context_menu(*menu);
    menu_ = menu;
    menu->popup(global);
}

void CTerminalDialog::fill_context_menu(QMenu& menu) {
    QMenu* terminal = menu.addMenu("&Terminal");
    for (TerminalModel m : {TerminalModel::R58, TerminalModel::KTM3300}) {
        QAction* a = terminal->addAction(QString("&") + model_name(m));
        a->setObjectName(QString("model-") + model_name(m));
        a->setCheckable(true);
        // The shown model is checked and disabled, so choosing it again cannot restart the run.
        const bool current = skin_.valid() && skin_.model == m;
        a->setChecked(current);
        a->setEnabled(!current);
        connect(a, &QAction::triggered, this, [this, m] { model_chosen(m); });
    }
    QMenu* zoom = menu.addMenu("&Zoom");
    const QSize face = skin_.valid() ? skin_size(skin_.model) : QSize();
    for (const int z : offered_zooms()) {
        // Mnemonics: 1, 4, 2 and 3.
        QString label = QString("%1 %").arg(z);
        // Example: 140 gives "1&40 %", while 100 gives "&100 %".
        label.insert(z == 140 ? 1 : 0, u'&');
        QAction* a = zoom->addAction(label);
        a->setObjectName(QString("zoom-%1").arg(z));
        a->setCheckable(true);
        a->setChecked(z == zoom_);
        // Greyed out where the face would not fit this screen.
        a->setEnabled(z == kMinZoom || !face.isValid() || fits_screen(face, z));
        connect(a, &QAction::triggered, this, [this, z] { zoom_chosen(z); });
    }
    menu.addSeparator();
    QAction* exit = menu.addAction("E&xit");
    exit->setObjectName("exit");
    connect(exit, &QAction::triggered, this, &QWidget::close);
}

} // namespace formwick
