// The trigger as the PC keyboard holds it (the space bar). Whether the
// trigger is held is the terminal's own state; this decides when a key
// event changes it.
//
// An X server may repeat a held key as pairs of release and press that
// carry no repeat mark. So a release takes effect only when no press of the
// key follows it within a short grace: a press in the grace continues the
// hold, and is no new press of the trigger.
#pragma once

#include <QObject>
#include <QTimer>

namespace formwick {

class TerminalSession;

// How long a released trigger key waits for a press that shows the release
// was one half of a repeat.
inline constexpr int kTriggerReleaseGraceMs = 100;

class TriggerHold final : public QObject {
    Q_OBJECT
public:
    TriggerHold(TerminalSession& session, QObject* parent);

    // Whether the terminal holds its trigger down (by the keyboard or a click).
    bool held() const;
    // The trigger key went down: true when this starts a hold (the trigger
    // was up), false when it continues the hold (a repeat).
    bool press();
    // The trigger key came up: the trigger goes up after the grace unless
    // the key is pressed again.
    void release();
    // Up at once (the scan ended); a release still pending is dropped.
    void release_now();

signals:
    // The trigger went up after a release of the key.
    void releasedUp();

private:
    TerminalSession& session_;
    QTimer grace_;
};

} // namespace formwick
