/*
 * Drives the transfer progress window. set_pos shows the window, moves the bar and writes the
 * percentage into the caption. reset and show_under_way prepare the window for a new transfer, and
 * show_ended turns the button into Close. Cancel hides the window, returns focus to the owner and
 * emits cancelRequested. The window's place is saved through the settings on Cancel and on
 * destruction, and restored at construction.
 */
#include "shell/progress_window.h"

#include "shell/stored_settings.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace formwick {

namespace {
constexpr int kTextLines = 4;
constexpr int kTextWidth = 390;
} // namespace

CProgressWnd::CProgressWnd(QWidget* owner, StoredSettings* settings)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      text_(new QLabel), bar_(new QProgressBar), cancel_(new QPushButton(QStringLiteral(" Cancel "))),
      settings_(settings) {
    setObjectName(QStringLiteral("progress"));
    setWindowTitle(title_);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setCursor(Qt::BusyCursor);

    text_->setObjectName(QStringLiteral("11"));
    text_->setTextFormat(Qt::PlainText);
    text_->setWordWrap(true);
    text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text_->setMinimumWidth(kTextWidth);
    // The label is always at least four lines of its font tall, so a short text does not shrink
    // the window.
    text_->setMinimumHeight(QFontMetrics(text_->font()).lineSpacing() * kTextLines);
    bar_->setObjectName(QStringLiteral("12"));
    bar_->setRange(lower_, upper_);
    bar_->setTextVisible(false); // the caption shows the percentage
    bar_->setValue(0);
    cancel_->setObjectName(QStringLiteral("10"));
    cancel_->setCursor(Qt::ArrowCursor);
    connect(cancel_, &QPushButton::clicked, this, &CProgressWnd::on_cancel);

    auto* row = new QHBoxLayout;
    row->addWidget(bar_, 1);
    row->addSpacing(10);
    row->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 20, 20);
    layout->addWidget(text_);
    layout->addSpacing(10);
    layout->addLayout(row);
    // SetFixedSize pins the window to its layout's size hint, so it follows the label and cannot
    // be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    hideTimer_.setObjectName(QString::number(kProgressHideTimer));
    hideTimer_.setSingleShot(true);
    hideTimer_.setInterval(kProgressHideMs);
    connect(&hideTimer_, &QTimer::timeout, this, &QWidget::hide);

    // The final size must be known before restore_position, which tests the title bar's right
    // corner and centres using width and height.
    adjustSize();
    restore_position();
}

CProgressWnd::~CProgressWnd() { remember_position(); }

// Only the first 511 characters of a text are shown.
void CProgressWnd::set_text(const QString& text) { text_->setText(text.left(511)); }

QString CProgressWnd::text() const { return text_->text(); }

int CProgressWnd::set_pos(int position) {
    if (isHidden()) {
        show();
        raise();
    }
    const int previous = position_;
    position_ = position;
    int percent = 0;
    // The percentage is rounded by doubling. Since lower_ and upper_ stay 0 and 100 here, it
    // equals the position. Position 150 shows "Progress [150%]" while the bar below stops at 100.
    if (upper_ > lower_) percent = ((position - lower_) * 200 / (upper_ - lower_) + 1) / 2;
    // The caption is rewritten only when the percentage changes. lastPercent_ at -1 forces the
    // next write.
    if (percent != lastPercent_) {
        lastPercent_ = percent;
        setWindowTitle(QStringLiteral("%1 [%2%]").arg(title_).arg(percent));
    }
    bar_->setValue(std::clamp(position, lower_, upper_));
    return previous;
}

void CProgressWnd::reset() {
    text_->clear();
    position_ = 0;
    bar_->setValue(0);
    // ended_ is left to show_under_way, which reset calls next.
    cancelled_ = false;
    show_under_way();
    update();
}

void CProgressWnd::show_ended(bool failed) {
    ended_ = true;
    cancel_->setText(QStringLiteral(" Close "));
    unsetCursor();
    if (failed) {
        // Said in the text too: not every window manager shows a tool
        // window's caption.
        text_->setText(QString::fromLatin1(kTransferFailedCaption) + QStringLiteral(".\n") + text_->text());
        setWindowTitle(QString::fromLatin1(kTransferFailedCaption));
        lastPercent_ = -1; // the next position shows the percentage again
    }
}

void CProgressWnd::show_under_way() {
    // The timer is stopped even when the transfer had not ended, so a window due to hide stays up
    // for the new transfer.
    hideTimer_.stop();
    if (!ended_) return;
    ended_ = false;
    cancel_->setText(QStringLiteral(" Cancel "));
    setCursor(Qt::BusyCursor);
    lastPercent_ = -1; // the next position puts the percentage back
    setWindowTitle(title_);
}

void CProgressWnd::start_hide_timer() { hideTimer_.start(); }

void CProgressWnd::on_cancel() {
    // The place is saved while the window is still shown, before hide.
    remember_position();
    cancelled_ = true;
    hideTimer_.stop();
    hide();
    // The window never takes focus when shown, so the owner is raised and activated again here.
    if (QWidget* owner = parentWidget()) {
        owner->raise();
        owner->activateWindow();
    }
    emit cancelRequested();
}

void CProgressWnd::remember_position() const {
    if (settings_) settings_->set_progress_position(pos());
}

void CProgressWnd::restore_position() {
    const std::optional<QPoint> remembered = settings_ ? settings_->progress_position() : std::nullopt;
    // The whole title bar's corner must lie on a screen to be reachable.
    if (remembered && QGuiApplication::screenAt(*remembered) &&
        QGuiApplication::screenAt(*remembered + QPoint(width() - 1, 0))) {
        move(*remembered);
        return;
    }
    // Without a usable place, the window is centred on the owner's screen or the primary screen.
    // With no screen at all it stays where Qt put it.
    QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
}

} // namespace formwick
