// CsvChoices: how a CSV export is written, shown beside its "Export as
// CSV..." button in Terminal Files and Receive Data Files alike: the
// separator (a comma; a semicolon where the comma is the decimal mark; a
// tab) and whether the file begins with a BOM, so a spreadsheet reads its
// texts as UTF-8. The choices come from the settings and go back to them
// as soon as they change, for the next export in either window.
#pragma once

#include "collect/table_writer.h"

#include <QWidget>

class QCheckBox;
class QComboBox;

namespace formwick {

class StoredSettings;

// The file dialog's filter of a CSV export.
inline constexpr const char* kCsvFilter = "CSV Files (*.csv)|*.csv|All Files (*.*)|*.*||";

class CsvChoices : public QWidget {
    Q_OBJECT
public:
    explicit CsvChoices(StoredSettings& settings, QWidget* parent = nullptr);

    // The options chosen now.
    TableOptions options() const;
    // Shows `options` (a separator the list does not offer shows as the comma).
    void set_options(const TableOptions& options);

    QComboBox* separator_box() const { return separator_; }
    QCheckBox* bom_box() const { return bom_; }

private:
    StoredSettings& settings_;
    QComboBox* separator_;
    QCheckBox* bom_;
};

} // namespace formwick
