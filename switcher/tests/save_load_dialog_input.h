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

/// A click on the button that opens the dialog; once the dialog has the keyboard, `use` works it,
/// and Cancel ends it where `use` left it open.
inline void UseDialogOpenedBy(QWidget *button, const std::function<void(SaveLoadDialog &)> &use) {
    ASSERT_NE(button, nullptr);
    bool used = false;
    QTimer::singleShot(0, [&] {
        SaveLoadDialog *dialog = SaveLoadDialog::current();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog)) << "the dialog takes the keys as it opens";
        use(*dialog);
        used = true;
        if (dialog->isVisible())
            dialog->cancelButton()->click();
    });
    ClickAt(button, button->rect().center());
    EXPECT_TRUE(used);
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
