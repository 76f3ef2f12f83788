/*
 * Installs validators on line edits that cut typed or pasted text down to what the model field can
 * hold, instead of refusing the keystroke. CUtf8Limit trims the text to a byte budget with
 * fit_utf8_before and can keep a small label that shows the bytes left. CAnsiLimit strips the
 * characters the current ANSI code page lacks and reports them through CDialogs once the edit has
 * taken the change. Both validators always answer Acceptable, because they have already repaired
 * the input.
 */
#include "editors/text_limit_edit.h"

#include "editors/page_controls.h"
#include "model/text_limits.h"
#include "widgets/dialogs.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QValidator>

namespace formwick {

namespace {

class CUtf8Limit final : public QValidator {
public:
    // The validator is parented to the edit, so it goes with it; without withRoom there is no
    // label, filter or connection, and showRoom returns at once.
    CUtf8Limit(QLineEdit* edit, int maxBytes, bool withRoom) : QValidator(edit), edit_(edit), maxBytes_(maxBytes) {
        if (!withRoom) return;
        room_ = new QLabel(edit);
        room_->setObjectName(QStringLiteral("roomLeft"));
        QFont small = room_->font();
        small.setPointSizeF(small.pointSizeF() * 0.85);
        room_->setFont(small);
        room_->hide();
        // Focus and resize events show, hide or reposition the label, and textChanged keeps its
        // count current.
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textChanged, this, [this] { showRoom(); });
    }

    State validate(QString& input, int& pos) const override {
        std::u16string text = to_u16(input);
        std::size_t cursor = static_cast<std::size_t>(std::max(pos, 0));
        // fit_utf8_before edits the text and cursor in place; only when it reports a change are
        // they written back.
        if (fit_utf8_before(text, cursor, static_cast<std::size_t>(maxBytes_))) {
            input = to_qstring(text);
            pos = static_cast<int>(cursor);
        }
        return Acceptable;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == edit_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut ||
                                 event->type() == QEvent::Resize))
            showRoom();
        // Returning false lets the edit still handle its own focus and resize events.
        return false;
    }

private:
    void showRoom() {
        if (!room_) return;
        const bool shown = edit_->hasFocus() && edit_->isEnabled();
        // Example: with maxBytes 20 and text "Ωab", Ω takes two UTF-8 bytes, so 4 are used and 16
        // are left.
        const int left = maxBytes_ - static_cast<int>(utf8_size(to_u16(edit_->text())));
        // Clamped at zero so the label never shows a negative count.
        room_->setText(QStringLiteral("%1 left").arg(std::max(left, 0)));
        room_->setStyleSheet(left <= 0 ? QStringLiteral("color: #b00000;") : QStringLiteral("color: #707070;"));
        room_->adjustSize();
        // Placed 6 pixels from the right edge, centred vertically.
        room_->move(edit_->width() - room_->width() - 6, (edit_->height() - room_->height()) / 2);
        room_->setVisible(shown);
        // The right text margin reserves the label's width plus 8 so typed text never runs under
        // it, and drops to zero while it is hidden.
        edit_->setTextMargins(0, 0, shown ? room_->width() + 8 : 0, 0);
    }

    QLineEdit* edit_;
    int maxBytes_;
    QLabel* room_ = nullptr;
};

class CAnsiLimit final : public QValidator {
public:
    CAnsiLimit(QLineEdit* edit, CDialogs* dialogs) : QValidator(edit), edit_(edit), dialogs_(dialogs) {}

    State validate(QString& input, int& pos) const override {
        std::u16string text = to_u16(input);
        std::size_t cursor = static_cast<std::size_t>(std::max(pos, 0));
        // remove_unholdable takes the refused characters out of text, moves the cursor, and
        // returns what it removed.
        const std::u16string refused = remove_unholdable(text, cursor, AnsiCodePage::current());
        if (refused.empty()) return Acceptable;
        input = to_qstring(text);
        pos = static_cast<int>(cursor);
        // Said once the edit has taken the refusal, not in the middle of it.
        QPointer<QLineEdit> edit = edit_;
        CDialogs* dialogs = dialogs_;
        if (!dialogs) return Acceptable;
        const QString message = unholdable_message(to_qstring(refused));
        // A zero timer runs after validate returns, so the dialog never opens inside the edit's
        // own input handling.
        QTimer::singleShot(0, edit_, [edit, dialogs, message] {
            if (edit) dialogs->error(edit->window(), message);
        });
        return Acceptable;
    }

private:
    QLineEdit* edit_;
    CDialogs* dialogs_;
};

} // namespace

void limit_utf8_edit(QLineEdit* edit, int maxBytes, bool showRoom) {
    edit->setMaxLength(maxBytes); // never more characters than bytes
    edit->setValidator(new CUtf8Limit(edit, maxBytes, showRoom));
}

void limit_ansi_edit(QLineEdit* edit, int maxChars, CDialogs* dialogs) {
    edit->setMaxLength(maxChars); // one byte a character
    edit->setValidator(new CAnsiLimit(edit, dialogs));
}

QString unholdable_message(const QString& refused) {
    if (refused.isEmpty()) return {};
    QStringList quoted;
    for (qsizetype i = 0; i < refused.size(); ++i) {
        // A surrogate pair is quoted as one character: "€😀" gives "€" and "😀", two entries, so the
        // plural message is used.
        const qsizetype n = refused.at(i).isHighSurrogate() && i + 1 < refused.size() ? 2 : 1;
        quoted << QStringLiteral("\"%1\"").arg(refused.mid(i, n));
        i += n - 1;
    }
    const QString codePage = QString::fromStdString(AnsiCodePage::current().name());
    // The count of quoted characters picks the singular or the plural sentence.
    return quoted.size() == 1
               ? QStringLiteral("The character %1 cannot be stored here: the terminal's code page (%2) does not "
                                "hold it.")
                     .arg(quoted.first(), codePage)
               : QStringLiteral("The characters %1 cannot be stored here: the terminal's code page (%2) does not "
                                "hold them.")
                     .arg(quoted.join(QStringLiteral(", ")), codePage);
}

} // namespace formwick
