/*
 * Each setter stores and signals a value only when it differs from the one held, so showing the
 * same traffic line or lamp state again emits nothing.
 */
#include "multiviewer/link_controls.h"

void LinkControls::setLabX(const QString &text) {
    if (text == m_labX)
        return;
    m_labX = text;
    emit labXChanged(m_labX);
}

void LinkControls::echoLine(const QString &line) {
    setLabX(m_labX.right(kKeptCharacters) + QStringLiteral(" \u00B7 ") + line);
}

void LinkControls::showLamp(Lamp lamp, const QString &text) {
    if (lamp == m_lamp && text == m_lampText)
        return;
    m_lamp = lamp;
    m_lampText = text;
    emit lampChanged(m_lamp, m_lampText);
}
