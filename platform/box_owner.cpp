/*
 * Picks the window a box should open over, then reparents the box and copies the stay-on-top flag.
 */
#include "platform/box_owner.h"

#include <QApplication>
#include <QWidget>

namespace Forms {

QWidget *BoxOwner(QWidget *owner) {
    QWidget *modal = QApplication::activeModalWidget();
    const bool inside = owner && modal && (owner->window() == modal || modal->isAncestorOf(owner->window()));
    if (modal && modal->isVisible() && !inside)
        return modal;
    return owner ? owner : QApplication::activeWindow();
}

void SetBoxOwner(QWidget *box, QWidget *owner) {
    QWidget *over = BoxOwner(owner);
    if (over == box)
        return;
    // Passing the flags keeps the box a window; setParent without them would embed it in its
    // parent.
    if (box->parentWidget() != over)
        box->setParent(over, box->windowFlags());
    if (over && over->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        box->setWindowFlag(Qt::WindowStaysOnTopHint);
}

} // namespace Forms
