#pragma once
// What a page shows a user, control by control, for tests that compare two ways of reaching the
// same page.
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QSlider>
#include <QStringList>
#include <QTreeWidget>

/// Each control shown on the page, in the order the page made them, with its text, its state and
/// its list (not the scroll bars, which follow the page's layout).
inline QStringList ShownControls(const QWidget *page) {
    QStringList shown;
    for (const QWidget *w : page->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(page) || qobject_cast<const QScrollBar *>(w))
            continue;
        QString line = QString::fromLatin1(w->metaObject()->className()) + u' ';
        if (const auto *label = qobject_cast<const QLabel *>(w)) {
            line += label->text();
        } else if (const auto *button = qobject_cast<const QAbstractButton *>(w)) {
            line += button->text() + QLatin1StringView(button->isChecked() ? " [x]" : " [ ]");
        } else if (const auto *edit = qobject_cast<const QLineEdit *>(w)) {
            line += edit->text();
        } else if (const auto *box = qobject_cast<const QComboBox *>(w)) {
            line += box->currentText();
            for (int k = 0; k < box->count(); ++k)
                line += u'|' + box->itemText(k);
        } else if (const auto *slider = qobject_cast<const QAbstractSlider *>(w)) {
            line += QString::number(slider->value());
        } else if (const auto *bar = qobject_cast<const QProgressBar *>(w)) {
            line += QString::number(bar->value());
        } else if (const auto *tree = qobject_cast<const QTreeWidget *>(w)) {
            for (int k = 0; k < tree->topLevelItemCount(); ++k)
                line += u'|' + tree->topLevelItem(k)->text(0) + u',' + tree->topLevelItem(k)->text(1) +
                        QLatin1StringView(tree->topLevelItem(k)->checkState(0) == Qt::Checked ? " [x]" : "");
        } else {
            continue;
        }
        shown << line + QLatin1StringView(w->isEnabled() ? "" : " (disabled)");
    }
    return shown;
}
