#pragma once
// The Save/Load dialog worked as a user works it: opened by a click on the page's button, a slot
// chosen in its list and a name typed for it.
#include "switcher/wall/save_load_dialog.h"

#include "testkit/user_input.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

/// What the user does to open the dialog (a click, a key); once the dialog has the keyboard, `use`
/// works it, and Cancel ends it where `use` left it open.  A failure where the dialog did not open.
inline void UseDialogOpenedBy(const std::function<void()> &open,
                              const std::function<void(SaveLoadDialog &)> &use) {
    bool used = false;
    QTimer opened; // in the dialog's own loop, or after `open` where no dialog opened
    opened.setSingleShot(true);
    QObject::connect(&opened, &QTimer::timeout, [&] {
        SaveLoadDialog *dialog = SaveLoadDialog::current();
        ASSERT_NE(dialog, nullptr) << "no dialog opened";
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog)) << "the dialog takes the keys as it opens";
        use(*dialog);
        used = true;
        if (dialog->isVisible())
            dialog->cancelButton()->click();
    });
    opened.start(0);
    open();
    EXPECT_TRUE(QTest::qWaitFor([&opened] { return !opened.isActive(); })); // no dialog: it runs now
    EXPECT_TRUE(used);
}

/// A click on the button that opens the dialog, then as above.
inline void UseDialogOpenedBy(QWidget *button, const std::function<void(SaveLoadDialog &)> &use) {
    ASSERT_NE(button, nullptr);
    UseDialogOpenedBy([button] { ClickAt(button, button->rect().center()); }, use);
}

/// The slot of that list entry chosen, the name typed into the name field in place of what it held,
/// then Save.
inline void SaveUnderName(SaveLoadDialog &dialog, const QString &entry, const QString &name) {
    ChooseListEntry(dialog.idList(), entry);
    // A desktop leaves the dialog active under the list it dropped down; offscreen, it is given
    // back.
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    ReplaceText(dialog.nameEdit(), name);
    ClickAt(dialog.saveLoadButton(), dialog.saveLoadButton()->rect().center());
}

/// The name the dialog offers for the slot of that list entry.
inline QString OfferedName(SaveLoadDialog &dialog, const QString &entry) {
    ChooseListEntry(dialog.idList(), entry);
    return dialog.nameEdit()->text();
}
