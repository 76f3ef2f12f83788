/*
 * Stores the page's dialog id and editor context, names the widget after that id, and by default
 * finds no place.
 */
#include "editors/prop_page.h"

namespace formwick {

CPropPage::CPropPage(int dialogId, EditorContext& context, QWidget* parent)
    : QWidget(parent), dialogId_(dialogId), context_(context) {
    setObjectName(QString::number(dialogId));
}

QWidget* CPropPage::showPlace(const PlaceRef&, const std::string&) { return nullptr; }

} // namespace formwick
