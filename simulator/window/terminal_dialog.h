// CTerminalDialog: the terminal on the desktop. A frameless window shaped
// like the chosen model's face (magenta in the skin is see-through), with
// the display, the LED and the keys as children where the mask puts them,
// dragged by its face, zoomed as a whole (100, 140, 200 or 300 %) and never
// larger than the screen's available area. A window that sets a caption
// shows it above the face (TerminalCaption): the face and its children move
// down to make room, and a press on the caption drags the terminal too.
//
// It owns the simulator session that runs the application; it starts, stops
// and restarts runs only through it. News from the run arrives posted from
// the session's event thread. The right button (or the menu key) opens the
// context menu; a main window built on this adds its commands through
// fill_context_menu, and hears the user's choices of model and zoom through
// model_chosen and zoom_chosen (to remember them, say).
#pragma once

#include "model/parameters.h"
#include "simulator/core/session/terminal_session.h"
#include "simulator/window/barcode_dialog.h"
#include "simulator/window/beeper_audio.h"
#include "simulator/window/terminal_caption.h"
#include "simulator/window/terminal_skin.h"
#include "simulator/window/trigger_hold.h"

#include <QPointer>
#include <QWidget>

#include <filesystem>
#include <memory>
#include <vector>

#include <QMenu>

namespace formwick {

class CStatButton;
class CStatLed;
class DisplayWidget;

// `text` with `letter` (its first occurrence) marked as the menu item's
// mnemonic; `text` unchanged when it does not hold the letter.
QString with_mnemonic(const QString& text, char letter);

class CTerminalDialog : public QWidget {
    Q_OBJECT
public:
    explicit CTerminalDialog(const std::filesystem::path& ramdisk, QWidget* parent = nullptr);
    ~CTerminalDialog() override;

    // Makes the window the given model at the current zoom; false (and no
    // skin, no children) when a picture cannot be loaded. Leaves the run alone.
    bool apply_skin(TerminalModel model);
    void free_skin();
    // Runs `definition` (copied) on the current face, from its start-up screen.
    void start_run(const CParameters& definition);
    // Stops the run, shows the other model and starts the run again on it.
    void change_model(TerminalModel model);
    // In percent, one of offered_zooms(); a zoom at which the face does not
    // fit the screen is refused (false). Before a skin is shown any offered
    // zoom is taken; the face then shows at the largest zoom up to it that
    // fits, on every model.
    bool set_zoom(int zoom);
    // The caption above the face and its status line (empty: none).
    void set_caption(const QString& title);
    void set_status_line(const QString& status);
    const TerminalCaption& caption() const { return caption_; }
    // Where the face starts: the caption's height.
    int face_top() const { return faceTop_; }

    int zoom() const { return zoom_; }
    TerminalModel model() const { return skin_.model; }
    bool has_skin() const { return skin_.valid(); }
    TerminalSession& session() { return *session_; }
    CStatButton* key_with_code(int code) const;
    const std::vector<CStatButton*>& keys() const { return keys_; }
    CStatLed* led_widget() const { return led_; }
    DisplayWidget* display_widget() const { return display_; }
    CDlgReadBarcode* barcode_dialog() const { return barcode_; }
    QMenu* context_menu() const { return menu_; }
    // Opens the context menu at a global position (not blocking).
    void show_context_menu(const QPoint& global);

signals:
    // The runtime ended on an error; the text says which.
    void runFailed(const QString& message);

protected:
    // The commands of the context menu; the base offers the terminal model,
    // the zoom and Exit.
    virtual void fill_context_menu(QMenu& menu);
    // The user chose a model in the menu; by default the window changes to it.
    virtual void model_chosen(TerminalModel model) { change_model(model); }
    // The user chose a zoom in the menu; by default the window takes it.
    virtual void zoom_chosen(int zoom) { set_zoom(zoom); }
    // The face did not fit the screen at `wanted` and shows at `shown`.
    virtual void zoom_reduced(int /*wanted*/, int /*shown*/) {}
    // Where the window may lie: the available area of its screen.
    QRect available_area() const;
    // Whether the face, zoomed to `zoom` with its caption, fits the screen.
    bool fits_screen(QSize face, int zoom) const;

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    class Bridge;
    void on_key(int index, int kind, int code);
    void on_key_released(int index, int kind, int code);
    void open_barcode_dialog(int max_length);
    void close_barcode_dialog();
    // The scan has ended: the trigger is up again, on the face too (its
    // release went to the dialog).
    void release_trigger();
    void build_children();
    // Sizes the window for the face and the caption, shapes it and moves
    // the children down with the face.
    void lay_out();

    std::unique_ptr<Bridge> bridge_;
    std::unique_ptr<TerminalSession> session_;
    TriggerHold* trigger_;
    BeeperAudio beeper_;
    TerminalSkin skin_;
    int zoom_ = 100;       // shown, in percent
    int wantedZoom_ = 100; // asked for; shown where the face fits the screen
    TerminalCaption caption_;
    int faceTop_ = 0;
    std::vector<CStatButton*> keys_;
    CStatLed* led_ = nullptr;
    DisplayWidget* display_ = nullptr;
    QPointer<CDlgReadBarcode> barcode_;
    QPointer<QMenu> menu_;
    bool dragging_ = false;
    QPoint dragOffset_;
};

} // namespace formwick
