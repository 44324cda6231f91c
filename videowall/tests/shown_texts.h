#pragma once
// The texts a page shows a user in its labels, buttons and group boxes, for tests of its wording.
#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QStringList>

/// Every label, button and group box of the page, shown or not.
inline QStringList ShownTexts(const QWidget *page) {
    QStringList texts;
    for (const QLabel *label : page->findChildren<QLabel *>())
        texts << label->text();
    for (const QAbstractButton *button : page->findChildren<QAbstractButton *>())
        texts << button->text();
    for (const QGroupBox *box : page->findChildren<QGroupBox *>())
        texts << box->title();
    return texts;
}
