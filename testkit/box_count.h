#pragma once
// How many of the message boxes a test's script answered had a text that begins so (and, told of
// a file, ends so): a box told once, or not at all, whatever else was shown around it.
#include "platform/dialogs.h"

#include <QString>
#include <QStringList>

#include <algorithm>

inline qsizetype boxesStartingWith(const Forms::ScriptedDialogs &dialogs, const QString &start) {
    const QList<Forms::DialogRequest> &requests = dialogs.requests();
    return std::count_if(requests.begin(), requests.end(), [&start](const Forms::DialogRequest &r) {
        return r.kind == Forms::DialogRequest::Kind::MessageBox && r.prompt.startsWith(start);
    });
}

/// How many of those boxes tell one file as the programs tell a file they could not read: the
/// text begins so, the rest of that line gives the reason, and a last line follows (that the
/// program leaves the file as it is).
inline qsizetype
boxesTellingOneFile(const Forms::ScriptedDialogs &dialogs, const QString &start, const QString &last) {
    const QList<Forms::DialogRequest> &requests = dialogs.requests();
    return std::count_if(requests.begin(), requests.end(), [&](const Forms::DialogRequest &r) {
        const QString &text = r.prompt;
        const QString ending = u'\n' + last;
        if (r.kind != Forms::DialogRequest::Kind::MessageBox || !text.startsWith(start) ||
            !text.endsWith(ending))
            return false;
        const QString reason = text.mid(start.size(), text.size() - start.size() - ending.size());
        return !reason.isEmpty() && !reason.contains(u'\n');
    });
}

/// The texts of the boxes the script was asked for from the first-th on, oldest first.
inline QStringList boxTextsSince(const Forms::ScriptedDialogs &dialogs, qsizetype first) {
    QStringList texts;
    for (const Forms::DialogRequest &r : dialogs.requests().mid(first))
        texts << r.prompt;
    return texts;
}
