/*
 * Builds the modal About box: the program's window icon beside the product name in a larger bold
 * font, and an OK button that accepts the dialog. The layout is built first so that the size can
 * be fixed from its preferred size.
 */
#include "ui/about_box.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "ui/language_applier.h"

namespace trimora {

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName("TAboutBox");
    setWindowTitle(BuiltInCaption(kFormMain, "About1"));
    // Kept above the other windows, and the title bar shows no context help button.
    setWindowFlags((windowFlags() | Qt::WindowStaysOnTopHint) & ~Qt::WindowContextHelpButtonHint);
    setModal(true);

    auto* icon = new QLabel(this);
    icon->setObjectName("ProgramIcon");
    QIcon programIcon = QApplication::windowIcon();
    // A null window icon means the application set none; the style's computer icon is shown
    // instead, so the label is never empty.
    if (programIcon.isNull()) programIcon = style()->standardIcon(QStyle::SP_ComputerIcon);
    icon->setPixmap(programIcon.pixmap(48, 48));

    auto* product = new QLabel("Trimora v1.3.2.7", this);
    product->setObjectName("ProductName");
    QFont font = product->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.4);
    product->setFont(font);

    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("OKButton");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addSpacing(12);
    top->addWidget(product, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 14);
    layout->addLayout(top);
    layout->addSpacing(16);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    // Fixed at the layout's preferred size, but never smaller than 300 by 140 pixels; the user
    // cannot resize it.
    setFixedSize(sizeHint().expandedTo(QSize(300, 140)));
}

}  // namespace trimora
