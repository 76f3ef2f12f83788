// PcFolderLink: the PC's side of the simulated terminal's Communicate
// (network). Once the user has chosen a receive folder, Transmit on the
// simulated terminal delivers its data files there and Receive takes the
// definition's files from there, as a real terminal and "Receive Data
// Files..." would. Without a chosen folder the PC waits until the user
// cancels. Xaplink, the serial protocol, still only waits; the first time
// it does with a folder chosen, the terminal's status line says why
// nothing arrives there.
#pragma once

#include <QObject>
#include <QString>

namespace formwick {

class CTerminalDialog;
class StoredSettings;
struct CParameters;

// Said once, when the simulated terminal's Communicate runs Xaplink while a
// receive folder is chosen.
inline constexpr const char* kXaplinkStatus =
    "The simulated terminal delivers into the receive folder over Ryvo only; Xaplink waits for a real terminal. "
    "Choose \"Ryvo\" as the communication protocol on the Startup page.";

class PcFolderLink : public QObject {
    Q_OBJECT
public:
    // For the runs of `definition` on `terminal`; all of them outlive it.
    PcFolderLink(CTerminalDialog& terminal, StoredSettings& settings, const CParameters& definition);

    // The terminal's Communicate from now on: into the receive folder when
    // one was chosen, else the PC waits.
    void connect_folder();

signals:
    // What arrived where, for the notice on the face (the terminal's own
    // screen has no room for a folder).
    void delivered(const QString& text);

private:
    void tell_xaplink_delivers_nothing();

    CTerminalDialog& terminal_;
    StoredSettings& settings_;
    const CParameters& definition_;
    bool xaplinkTold_ = false;
};

} // namespace formwick
