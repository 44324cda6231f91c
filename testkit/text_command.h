#pragma once

#include <QString>

/// The first blank-separated word of a text command; text keeps what follows, without leading
/// blanks.  The fake text-protocol devices read "GET OUT1 WORD value" with it.
QString CutCommandWord(QString &text);
