// CDlgComSelect: "Serial port selection dialog", a drop-down list of the
// serial ports (id 1294, in the group "COM port") with OK and Cancel.
#pragma once

#include "shell/serial_ports.h"

#include <QDialog>

#include <vector>

class QComboBox;
class QLabel;

namespace formwick {

inline constexpr const char* kComSelectCaption = "Serial port selection dialog";

class CDlgComSelect : public QDialog {
    Q_OBJECT
public:
    // Lists `ports` and selects the entry of port `current`. A current port
    // that is not listed (its adapter unplugged, say) is kept: it heads the
    // list as "COM<n> (not found now)" and stays chosen until the user
    // picks another.
    CDlgComSelect(std::vector<SerialPortEntry> ports, int current, QWidget* parent = nullptr);

    // A line above the list saying why the dialog came up ("Cannot open
    // the serial port ..."); none when empty.
    void set_note(const QString& note);

    // The chosen port number.
    int port() const { return port_; }
    QComboBox* list() const { return list_; }

private:
    std::vector<SerialPortEntry> ports_;
    int port_;
    QComboBox* list_;
    QLabel* note_;
};

} // namespace formwick
