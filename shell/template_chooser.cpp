/*
 * Shows a dialog that lists the templates, each as an item with its name and description and, when
 * a picture is given, an icon drawn from rows of '#' and '.'. The constructor fills the list in
 * template order and connects Open, Cancel and item activation to accept and reject. After the
 * dialog ends, chosen() turns its result and the current row into an index of the templates given.
 */
#include "shell/template_chooser.h"

#include <QDialogButtonBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <sstream>

namespace formwick {

namespace {

// The screen's rows of '#' and '.' as a picture, dark on the display's
// light background, framed.
QPixmap screen_picture(const std::string& pixels) {
    // Blank lines are skipped, so a leading or trailing newline adds no row; input with no rows
    // gives a null pixmap, and the item then shows no picture.
    std::vector<std::string> rows;
    std::istringstream in(pixels);
    for (std::string row; std::getline(in, row);)
        if (!row.empty()) rows.push_back(row);
    if (rows.empty()) return {};
    // The width comes from the first row only: a shorter row is filled light past its end by the
    // bounds check below, and a longer one is cut at w. For example, rows "##." and "#" give w=3
    // and h=2, a 5x4 image, and light pixels at x=1 and x=2 of the second row.
    const int w = static_cast<int>(rows[0].size()), h = static_cast<int>(rows.size());
    // Each side gets one extra pixel, left grey by the fill, because the loop writes only inside
    // it.
    QImage image(w + 2, h + 2, QImage::Format_RGB32);
    image.fill(QColor(0x60, 0x60, 0x60));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x + 1, y + 1,
                           x < static_cast<int>(rows[y].size()) && rows[y][x] == '#' ? qRgb(0x20, 0x28, 0x20)
                                                                                      : qRgb(0xC8, 0xD8, 0xC0));
    return QPixmap::fromImage(image);
}

} // namespace

TemplateChooser::TemplateChooser(const std::vector<AppTemplate>& templates, const std::vector<std::string>& pictures,
                                 QWidget* parent)
    : QDialog(parent), list_(new QListWidget(this)) {
    setObjectName(QStringLiteral("template-chooser"));
    setWindowTitle(QStringLiteral("New from Template"));
    auto* intro = new QLabel(QStringLiteral("Start a new application from one of these. It opens unsaved; "
                                            "its lookup file can go onto the terminal."),
                             this);
    intro->setWordWrap(true);
    list_->setObjectName(QStringLiteral("templates"));
    list_->setIconSize(QSize(130, 130));
    list_->setSpacing(4);
    list_->setWordWrap(true); // a long description wraps rather than scrolls
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setResizeMode(QListView::Adjust);
    // Pictures are matched by index, so a template at or past pictures.size() gets no icon and
    // extra pictures are ignored.
    for (std::size_t i = 0; i < templates.size(); ++i) {
        auto* item = new QListWidgetItem(QStringLiteral("%1\n%2").arg(QString::fromStdString(templates[i].name),
                                                                     QString::fromStdString(templates[i].description)),
                                         list_);
        if (i < pictures.size()) item->setIcon(QIcon(screen_picture(pictures[i])));
    }
    // Row 0 is current so Open works without a click; with no templates nothing becomes current
    // and currentRow() stays -1.
    list_->setCurrentRow(0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Open"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Activating an item (double-click or Enter) accepts just as Open does.
    connect(list_, &QListWidget::itemActivated, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(list_, 1);
    layout->addWidget(buttons);
    resize(640, 660);
}

// Cancel or close gives -1. Items are added in template order and never sorted, so the current row
// is the template's index; an accepted empty list also gives -1.
int TemplateChooser::chosen() const { return result() == QDialog::Accepted ? list_->currentRow() : -1; }

} // namespace formwick
