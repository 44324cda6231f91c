/*
 * Keeps a text and signals only a real change, storing it first so that slots read the new text.
 */
#include "extender/traffic_box.h"

void TrafficBox::setText(const QString &text) {
    if (text == m_text)
        return;
    m_text = text;
    emit changed(m_text);
}

void TrafficBox::appendLine(const QString &line) {
    setText(m_text.right(kKeptCharacters) + QStringLiteral("\r\n") + line);
}
