/*
 * Builds the menu page: a working copy of every menu, shown one at a time through shared controls
 * chosen with the name list. Each control writes into menu(), the entry at shown_. showMenu
 * refills all controls from that entry, and updateEnabled derives which controls apply from the
 * check boxes' current states. The three Data rows come from a table of pointers to members, so a
 * single handler per row sets its flag and chooseVariable stores the picked variable into the
 * matching byte. loadWorkingCopy and commit copy the whole menu array in and out.
 */
#include "editors/prop_menu.h"

#include "editors/editor_page_ids.h"
#include "editors/page_controls.h"
#include "editors/text_limit_edit.h"
#include "editors/variable_dlg.h"
#include "checks/places.h"
#include "widgets/icon_button.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace formwick {

CPropMenu::CPropMenu(EditorContext& context) : CPropPage(kPageMenu, context) {
    name_ = make_list(this, kMenuName, numbered_entries("Menu %1", kMenuCount));
    font_ = make_list(this, kMenuFont, built_in_font_entries());
    clr_ = make_list(this, kMenuClr, screen_target_entries());
    QHBoxLayout* top = labelled_row(this, {{"Name:", name_}, {"Font:", font_}, {"CLR Key:", clr_}});
    fontHint_ = make_custom_font_hint(this);

    auto* headerGroup = new QGroupBox(QStringLiteral("Menu Header"), this);
    useHeader_ = new QCheckBox(QStringLiteral("Use Menu header"), headerGroup);
    useHeader_->setObjectName(QString::number(kMenuUseHeader));
    header_ = new QLineEdit(headerGroup);
    header_->setObjectName(QString::number(kMenuHeader));
    // The edit is limited to the byte size of the header's stored text type.
    limit_utf8_edit(header_, kTextBytes<decltype(CParamMenu::header)>, true);
    auto* headerLayout = new QHBoxLayout(headerGroup);
    headerLayout->addWidget(useHeader_);
    headerLayout->addWidget(header_, 1);

    auto* dataGroup = new QGroupBox(QStringLiteral("Data"), this);
    auto* dataLayout = new QGridLayout(dataGroup);
    // Each row names its check id, button id, label and two pointers to members. Copying the
    // pointers into StoreRow lets showMenu, the click handlers and chooseVariable treat all three
    // rows alike without branching.
    const struct {
        int checkId, buttonId;
        const char* label;
        std::uint8_t CParamMenu::*flag;
        std::uint8_t CParamMenu::*variable;
    } storeTable[3] = {
        {kMenuStoreHeader, kMenuHeaderVariable, "Store Header", &CParamMenu::storeHeader,
         &CParamMenu::headerVariable},
        {kMenuStoreItemName, kMenuItemNameVariable, "Store Item name", &CParamMenu::storeItemName,
         &CParamMenu::itemNameVariable},
        {kMenuStoreItemNumber, kMenuItemNumberVariable, "Store Item number", &CParamMenu::storeItemNumber,
         &CParamMenu::itemNumberVariable},
    };
    for (int k = 0; k < 3; ++k) {
        StoreRow& row = stores_[k];
        row.check = new QCheckBox(QString::fromUtf8(storeTable[k].label), dataGroup);
        row.check->setObjectName(QString::number(storeTable[k].checkId));
        row.button = make_variable_button(dataGroup, storeTable[k].buttonId);
        row.flag = storeTable[k].flag;
        row.variable = storeTable[k].variable;
        dataLayout->addWidget(row.check, k, 0);
        dataLayout->addWidget(row.button, k, 1, Qt::AlignLeft);
        connect(row.check, &QCheckBox::clicked, this, [this, k](bool checked) {
            // The flag is written through the row's member pointer into whichever menu is shown
            // when the click happens.
            menu().*(stores_[k].flag) = checked ? 1 : 0;
            updateEnabled();
        });
        connect(row.button, &QPushButton::clicked, this, [this, k] { chooseVariable(stores_[k]); });
    }
    dataLayout->setColumnStretch(2, 1);

    // The helper builds the group and hands its check box and list back through saveOnNext_ and
    // dataFile_, which the handlers below use.
    QGroupBox* storageGroup = make_storage_group(this, kMenuSaveOnNext, kMenuDataFile, saveOnNext_, dataFile_);

    auto* itemsLayout = new QGridLayout;
    itemsLayout->addWidget(make_label(this, QStringLiteral("Item name")), 0, 1);
    itemsLayout->addWidget(make_label(this, QStringLiteral("Next")), 0, 2);
    for (int i = 0; i < kMenuItemCount; ++i) {
        itemNames_[i] = new QLineEdit(this);
        itemNames_[i]->setObjectName(QString::number(menu_item_name_id(i)));
        limit_utf8_edit(itemNames_[i], kTextBytes<decltype(CMenuItem::name)>, true);
        itemNext_[i] = make_list(this, menu_item_next_id(i), screen_target_entries());
        itemsLayout->addWidget(new QLabel(QStringLiteral("#%1").arg(i + 1), this), i + 1, 0);
        itemsLayout->addWidget(itemNames_[i], i + 1, 1);
        itemsLayout->addWidget(itemNext_[i], i + 1, 2);
        // The item's text is written into the shown menu through the callback given to
        // store_as_typed.
        store_as_typed(itemNames_[i], this, [this, i] { menu().setItemName(i, to_u16(itemNames_[i]->text())); });
        connect(itemNext_[i], &QComboBox::activated, this, [this, i](int index) {
            if (index >= 0) menu().items[i].next = static_cast<std::uint8_t>(index);
        });
    }
    itemsLayout->setColumnStretch(1, 1);

    auto* side = new QVBoxLayout;
    side->addWidget(dataGroup);
    side->addWidget(storageGroup);
    side->addStretch(1);
    auto* middle = new QHBoxLayout;
    middle->addLayout(itemsLayout, 1);
    middle->addLayout(side);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(fontHint_);
    layout->addWidget(headerGroup);
    layout->addLayout(middle);
    layout->addStretch(1);

    connect(name_, &QComboBox::activated, this, &CPropMenu::showMenu);
    connect(font_, &QComboBox::activated, this, [this](int index) {
        if (index < 0) return;
        menu().font = static_cast<std::uint8_t>(index);
        // The hint and list are refreshed against the context's custom-font state after each font
        // choice.
        show_font_choice(font_, fontHint_, this->context().customFontLoaded, menu().font);
    });
    connect(clr_, &QComboBox::activated, this, [this](int index) {
        if (index >= 0) menu().clrTarget = static_cast<std::uint8_t>(index);
    });
    connect(useHeader_, &QCheckBox::clicked, this, [this](bool checked) {
        menu().useHeader = checked ? 1 : 0;
        updateEnabled();
    });
    store_as_typed(header_, this, [this] { menu().setHeaderText(to_u16(header_->text())); });
    connect(saveOnNext_, &QCheckBox::clicked, this, [this](bool checked) {
        menu().saveOnNext = checked ? 1 : 0;
        updateEnabled();
    });
    connect(dataFile_, &QComboBox::activated, this, [this](int index) {
        if (index >= 0) menu().saveDataFile = static_cast<std::uint8_t>(index);
    });
}

void CPropMenu::loadWorkingCopy(const CParameters& definition) {
    menus_ = definition.menus;
    name_->setCurrentIndex(0);
    showMenu(0);
}

void CPropMenu::commit(CParameters& definition) const { definition.menus = menus_; }

// The custom-font state in the context can change while another page is shown, because the Startup
// page publishes its font when left. The font list is therefore refreshed on each activation.
void CPropMenu::activate() {
    show_font_choice(font_, fontHint_, context().customFontLoaded, menu().font);
}

void CPropMenu::showMenu(int m) {
    if (m < 0 || m >= kMenuCount) return;
    shown_ = m; // shown again even when it already is
    CParamMenu& shown = menu();
    show_font_choice(font_, fontHint_, context().customFontLoaded, shown.font);
    clr_->setCurrentIndex(shown.clrTarget);
    useHeader_->setChecked(shown.useHeader != 0);
    header_->setText(to_qstring(shown.headerText()));
    // Each row's flag and variable are read through its member pointers.
    for (StoreRow& row : stores_) {
        row.check->setChecked(shown.*(row.flag) != 0);
        show_field_ref(row.button, shown.*(row.variable));
    }
    saveOnNext_->setChecked(shown.saveOnNext != 0);
    dataFile_->setCurrentIndex(shown.saveDataFile);
    for (int i = 0; i < kMenuItemCount; ++i) {
        itemNames_[i]->setText(to_qstring(shown.itemName(i)));
        itemNext_[i]->setCurrentIndex(shown.items[i].next);
    }
    updateEnabled();
}

// For the "empty-screen" rule, focus goes to an item's Next list rather than its name; with no
// valid item it goes to the first item's name.
QWidget* CPropMenu::showPlace(const PlaceRef& place, const std::string& rule) {
    if (place.index >= 0 && place.index < kMenuCount && place.index != shown_) {
        name_->setCurrentIndex(place.index);
        showMenu(place.index);
    }
    if (place.part == "CLR") return clr_;
    if (place.part == "header") return first_enabled({header_, useHeader_});
    if (place.part == "item" && place.item >= 0 && place.item < kMenuItemCount)
        return rule == "empty-screen" ? static_cast<QWidget*>(itemNext_[place.item]) : itemNames_[place.item];
    return rule == "empty-screen" ? static_cast<QWidget*>(itemNames_[0]) : name_;
}

// State is read from the check boxes, which showMenu has just set from the working copy. The
// header's store row follows the header check box: without a header, both its check and its button
// are disabled.
void CPropMenu::updateEnabled() {
    const bool header = useHeader_->isChecked();
    header_->setEnabled(header);
    stores_[0].check->setEnabled(header);
    stores_[0].button->setEnabled(header && stores_[0].check->isChecked());
    stores_[1].button->setEnabled(stores_[1].check->isChecked());
    stores_[2].button->setEnabled(stores_[2].check->isChecked());
    dataFile_->setEnabled(saveOnNext_->isChecked());
}

// The dialog opens on the current variable and lists variables only. No value means it was
// cancelled, and the working copy stays as it was.
void CPropMenu::chooseVariable(StoreRow& row) {
    VariableModes modes;
    modes.variablesOnly = true;
    if (const std::optional<int> chosen = CVariableDlg::choose(this, menu().*(row.variable), modes)) {
        menu().*(row.variable) = static_cast<std::uint8_t>(*chosen);
        show_field_ref(row.button, *chosen);
    }
}

} // namespace formwick
