/*
 * Builds the box on the heap, since it outlives the call, and opens it without waiting for an
 * answer.
 */
#include "switcher/link/link_message_box.h"

#include "platform/box_caption.h"
#include "platform/box_owner.h"

#include <QMessageBox>

void ShowLinkMessageBox(const LinkMessage &message) {
    // Indexed by int(message.icon), which must stay within 0 to 2.
    static const QMessageBox::Icon icons[] = {
        QMessageBox::Information, QMessageBox::Warning, QMessageBox::Critical};
    auto *box = new QMessageBox(icons[int(message.icon)], message.caption, message.text, QMessageBox::Ok);
    Forms::SetBoxOwner(box, nullptr);
    Forms::WidenBoxForCaption(box);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}
