/*
 * Splits at the space character alone; text without one is taken whole and left empty.
 */
#include "testkit/text_command.h"

QString CutCommandWord(QString &text) {
    text = text.trimmed();
    const qsizetype blank = text.indexOf(u' ');
    const QString word = blank < 0 ? text : text.left(blank);
    text = blank < 0 ? QString() : text.mid(blank + 1).trimmed();
    return word;
}
