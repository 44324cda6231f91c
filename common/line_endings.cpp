/*
 * Reduces CR LF to CR across chunk borders.
 */
#include "common/line_endings.h"

QString DropLineFeedsAfterCR(const QString &received, bool &lastWasCR) {
    QString text = received;
    if (lastWasCR && text.startsWith(u'\n'))
        text.remove(0, 1);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    // An empty chunk keeps the flag; a lone dropped LF clears it.
    if (!received.isEmpty())
        lastWasCR = received.endsWith(u'\r');
    return text;
}
