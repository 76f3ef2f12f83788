// "New from Template": the applications a user starts from, each with the
// picture of its first screen, its name and what it does.
#pragma once

#include "appfile/app_templates.h"

#include <QDialog>

class QListWidget;

namespace formwick {

class TemplateChooser : public QDialog {
    Q_OBJECT
public:
    // `pictures` holds each template's first screen as '#' and '.' rows
    // (empty: no picture).
    TemplateChooser(const std::vector<AppTemplate>& templates, const std::vector<std::string>& pictures,
                    QWidget* parent);
    // The template chosen, as an index of the list given; -1 for none.
    int chosen() const;

private:
    QListWidget* list_;
};

} // namespace formwick
