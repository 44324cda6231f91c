/*
 * Shows the OSD pages' message boxes without blocking the caller, and finds open waiting boxes
 * again among the application's top-level windows, so no pointer to them is kept.
 */
#include "switcher/osd/osd_page_boxes.h"

#include "platform/box_caption.h"
#include "platform/box_owner.h"

#include <QApplication>
#include <QWidget>

namespace {

constexpr const char *kWaitingBoxName = "OsdWaitingBox";

} // namespace

void ShowOsdPageBox(QMessageBox::Icon icon,
                    const QString &text,
                    const QString &caption,
                    QWidget *owner,
                    const QString &name) {
    auto *box = new QMessageBox(icon, caption, text, QMessageBox::Ok);
    Forms::SetBoxOwner(box, owner);
    Forms::WidenBoxForCaption(box);
    box->setObjectName(name);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

void ShowOsdWaitingBox(const QString &text, QWidget *owner) {
    ShowOsdPageBox(QMessageBox::Information, text, text, owner, QLatin1String(kWaitingBoxName));
}

void CloseOsdWaitingBoxes() {
    for (QWidget *window : QApplication::topLevelWidgets()) {
        // The title test also catches a box with the English caption but another object name.
        // Closing only schedules the deletion, so the list being walked stays valid.
        if (window->isVisible() && (window->objectName() == QLatin1String(kWaitingBoxName) ||
                                    window->windowTitle() == QLatin1String(kOsdWaitingBoxTitle)))
            window->close();
    }
}
