/*
 * Turns trigger-key events into the session's trigger-held state. press raises it unless a release
 * is in its grace, which the press cancels as a repeat; release starts a single-shot timer whose
 * timeout lowers it and emits releasedUp; release_now lowers it at once.
 */
#include "simulator/window/trigger_hold.h"

#include "simulator/core/session/terminal_session.h"

namespace formwick {

TriggerHold::TriggerHold(TerminalSession& session, QObject* parent) : QObject(parent), session_(session) {
    grace_.setSingleShot(true);
    grace_.setInterval(kTriggerReleaseGraceMs);
    connect(&grace_, &QTimer::timeout, this, [this] {
        session_.set_trigger_held(false);
        emit releasedUp();
    });
}

bool TriggerHold::held() const { return session_.host().trigger_held(); }

bool TriggerHold::press() {
    if (grace_.isActive()) {
        grace_.stop();
        return false;
    }
    if (held()) return false;
    session_.set_trigger_held(true);
    return true;
}

void TriggerHold::release() {
    // A release while the trigger is already up starts no timer, so no releasedUp follows.
    if (held()) grace_.start();
}

void TriggerHold::release_now() {
    grace_.stop();
    session_.set_trigger_held(false);
}

} // namespace formwick
