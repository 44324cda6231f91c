#pragma once

#include <QString>

/// Devices end their reply lines with CR or with CR LF.  Drops the LF of every CR LF in a chunk of
/// received text, also when the CR came at the end of the previous chunk; lastWasCR carries that
/// from one chunk to the next (false for a fresh link).  A CR-only device sees no change.
QString DropLineFeedsAfterCR(const QString &received, bool &lastWasCR);
