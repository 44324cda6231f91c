#pragma once
// The message boxes of the OSD pages.  They never hold up the replies that follow: each is shown
// without a modal loop and deletes itself when closed.  The box that waits for the device after a
// background-transparency command is found again by its name when the device's answer closes it.
//
// User-interface thread only.
#include <QMessageBox>
#include <QString>

class QWidget;

inline constexpr const char *kOsdWaitingBoxTitle = "Please patiently waiting for device response!";

/// A box over owner without a modal loop; name: its object name (empty: none).
void ShowOsdPageBox(QMessageBox::Icon icon,
                    const QString &text,
                    const QString &caption,
                    QWidget *owner,
                    const QString &name = {});
/// The waiting box, with the same text as caption.
void ShowOsdWaitingBox(const QString &text, QWidget *owner);
/// Closes every waiting box still open.
void CloseOsdWaitingBoxes();
