#pragma once
// How many of the message boxes a test's script answered had a text that begins so: a box told
// once, or not at all, whatever else was shown around it.
#include "platform/dialogs.h"

#include <QString>

#include <algorithm>

inline qsizetype boxesStartingWith(const Forms::ScriptedDialogs &dialogs, const QString &start) {
    const QList<Forms::DialogRequest> &requests = dialogs.requests();
    return std::count_if(requests.begin(), requests.end(), [&start](const Forms::DialogRequest &r) {
        return r.kind == Forms::DialogRequest::Kind::MessageBox && r.prompt.startsWith(start);
    });
}
