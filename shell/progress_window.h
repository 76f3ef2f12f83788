// CProgressWnd: the small window that follows a transfer: a text of up to
// four lines (id 11), a progress bar (id 12) and " Cancel " (id 10). It
// stays on top, shows itself without taking the focus when a position is
// set, and puts its percentage in its caption ("Progress [50%]"). Once the
// transfer has ended its button says " Close ", and after a failure its
// caption and the first line of its text say "Transfer failed".
//
// Its place is remembered in the stored settings (group "Settings", keys "X"
// and "Y" of the per-user profile) when Cancel hides it or it is destroyed,
// and taken back when it is made; a place off every screen (or none)
// centres it on the owner's screen.
#pragma once

#include <QTimer>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace formwick {

class StoredSettings;

inline constexpr int kProgressHideTimer = 25;
inline constexpr int kProgressHideMs = 5000;
inline constexpr const char* kTransferFailedCaption = "Transfer failed";

class CProgressWnd : public QWidget {
    Q_OBJECT
public:
    // Without `settings` the place is not remembered.
    explicit CProgressWnd(QWidget* owner = nullptr, StoredSettings* settings = nullptr);
    ~CProgressWnd() override;

    void set_text(const QString& text);
    // Shows the window when hidden and moves the bar; returns the previous
    // position.
    int set_pos(int position);
    // Empty text, position 0, not cancelled; the caption and button of a
    // transfer under way.
    void reset();
    // The transfer ended (`failed` or not): the button closes the window.
    void show_ended(bool failed);
    // A transfer is under way (again): the caption counts, the button
    // cancels, and the window does not hide by itself.
    void show_under_way();
    bool ended() const { return ended_; }
    bool cancelled() const { return cancelled_; }
    int position() const { return position_; }
    QString text() const;
    // Timer 25: hides the window after 5 s.
    void start_hide_timer();
    bool hide_timer_active() const { return hideTimer_.isActive(); }
    const QTimer& hide_timer() const { return hideTimer_; }

    QProgressBar* bar() const { return bar_; }
    QPushButton* cancel_button() const { return cancel_; }

signals:
    // The user pressed Cancel.
    void cancelRequested();

private:
    void on_cancel();
    void remember_position() const;
    void restore_position();

    QLabel* text_;
    QProgressBar* bar_;
    QPushButton* cancel_;
    StoredSettings* settings_;
    QTimer hideTimer_;
    QString title_ = QStringLiteral("Progress");
    int lower_ = 0;
    int upper_ = 100;
    int position_ = 0;
    int lastPercent_ = -1;
    bool cancelled_ = false;
    bool ended_ = false;
};

} // namespace formwick
