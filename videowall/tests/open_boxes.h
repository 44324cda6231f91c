#pragma once
// The message boxes a program has open (among them the OSD setup page's, which never hold up the
// replies that follow), for tests that check what the program told the user.
#include <QApplication>
#include <QMessageBox>
#include <QStringList>

/// The open boxes as "caption|text".
inline QStringList OpenBoxes() {
    QStringList shown;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible())
            shown << box->windowTitle() + u'|' + box->text();
    return shown;
}

inline void CloseBoxes() {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<QMessageBox *>(w))
            w->close();
}
