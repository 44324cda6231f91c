/*
 * Tells the user why a route cannot be built yet and, on an open link, requests the read that is
 * due.
 */
#include "switcher/device/unread_device_box.h"

#include "switcher/link/send_command.h"
#include "switcher/link/switcher_links.h"

#include "platform/dialogs.h"

void TellDeviceUnread(SwitcherLinks &links,
                      bool readAllRunning,
                      const UnreadDeviceTexts &texts,
                      QWidget *owner,
                      const std::function<void()> &rereading) {
    const bool open = links.isCommandLinkOpen();
    // The order matters: the request goes out only after the three state checks pass, and even
    // when no callback was given.
    if (open && !readAllRunning && !links.readAllStarting() && links.SendRequest(REQ_READ_ALL, 0) &&
        rereading)
        rereading();
    Forms::MsgBox(texts.why + u' ' + (open ? texts.reading : texts.connect),
                  Forms::MsgButtons::Ok,
                  Forms::MsgIcon::Exclamation,
                  texts.caption,
                  1,
                  owner);
}
