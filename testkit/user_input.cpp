#include "testkit/user_input.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QList>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSpontaneKeyEvent>
#include <QStringList>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

constexpr int kPopupWaitMs = 5000;

// The widget the window system gives the keys to: that of an open pop-up (a drop-down list, a
// menu), else the focus widget.
QWidget *KeyboardWidget() {
    if (QWidget *popup = QApplication::activePopupWidget())
        return popup->focusWidget() != nullptr ? popup->focusWidget() : popup;
    return QApplication::focusWidget();
}

// The pointer can reach that point of the control: the control shows, on a window on the screen.
::testing::AssertionResult Reachable(const QWidget *control, QPoint at) {
    if (control == nullptr)
        return ::testing::AssertionFailure() << "no control";
    if (!control->isVisible())
        return ::testing::AssertionFailure() << "a user cannot reach a hidden control";
    if (!control->rect().contains(at))
        return ::testing::AssertionFailure() << "the point lies outside the control";
    if (control->window()->windowHandle() == nullptr)
        return ::testing::AssertionFailure() << "the control's window is not on the screen";
    return ::testing::AssertionSuccess();
}

} // namespace

void ClickTab(QTabBar *bar, int index) {
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->isVisible()) << "a user cannot click a hidden tab strip";
    ASSERT_TRUE(index >= 0 && index < bar->count()) << "no tab " << index;
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
}

void ClickAt(QWidget *control, QPoint at) {
    ASSERT_TRUE(Reachable(control, at));
    QWidget *window = control->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, control->mapTo(window, at));
}

void ChooseListEntry(QComboBox *box, const QString &text) {
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isVisible()) << "a user cannot reach a hidden list";
    QTest::mouseClick(box, Qt::LeftButton);
    QAbstractItemView *view = box->view();
    ASSERT_TRUE(QTest::qWaitFor([view] { return view->isVisible(); }, kPopupWaitMs))
        << "the list did not drop down";
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << "not in the list: " << text.toStdString();
    const QRect entry =
        view->visualRect(box->model()->index(index, box->modelColumn(), box->rootModelIndex()));
    ASSERT_TRUE(entry.isValid()) << "the entry is not laid out in the list";
    // The list ignores a click that comes within a double-click time of the one that opened it
    // (it takes it for the end of the opening click), as it would a person's: click again until
    // it takes the choice and closes.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            if (view->isVisible())
                QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, entry.center());
            return !view->isVisible();
        },
        kPopupWaitMs))
        << "the list did not take the choice";
}

namespace {

// A right click on the widget at `at`, given to its window, which opens its context menu; then
// `choose` on the menu (it returns what went wrong, empty when nothing did).  The menu may wait
// for its choice in an event loop of its own, which the right click opens: the choice is made
// from there.
void ChooseInContextMenu(QWidget *widget,
                         const QPoint &at,
                         const std::function<QString(QMenu *menu)> &choose) {
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(widget->isVisible()) << "a user cannot reach a hidden control";
    QWindow *window = widget->window()->windowHandle();
    ASSERT_NE(window, nullptr);
    QString fault;
    bool chosen = false;
    QTimer::singleShot(0, widget, [&] {
        QMenu *menu = nullptr;
        const auto opened = [&] { return (menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())); };
        if (!QTest::qWaitFor(opened, kPopupWaitMs))
            menu = nullptr;
        fault = menu == nullptr ? QStringLiteral("no context menu opened") : choose(menu);
        if (menu != nullptr && menu->isVisible())
            menu->close();
        chosen = true;
    });
    QTest::mouseClick(window, Qt::RightButton, Qt::NoModifier, widget->mapTo(widget->window(), at));
    ASSERT_TRUE(QTest::qWaitFor([&] { return chosen; }, 2 * kPopupWaitMs)) << "the menu never closed";
    ASSERT_TRUE(fault.isEmpty()) << fault.toStdString();
    // A desktop's window stays active under its menu; the offscreen platform activates the menu
    // and leaves it so once it has closed.
    if (QApplication::activeWindow() != widget->window()) {
        widget->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([widget] { return QApplication::activeWindow() == widget->window(); },
                                    kPopupWaitMs));
    }
}

// A click on the menu's action, where the menu shows it.
QString ClickMenuAction(QMenu *menu, QAction *action, const QString &name) {
    if (action == nullptr)
        return QStringLiteral("the menu has no entry ") + name;
    if (!action->isEnabled())
        return QStringLiteral("the menu's entry is disabled: ") + name;
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
    return {};
}

} // namespace

void ChooseContextMenuAction(QWidget *widget, const QPoint &at, const QString &actionName) {
    ChooseInContextMenu(widget, at, [&](QMenu *menu) {
        return ClickMenuAction(menu, menu->findChild<QAction *>(actionName), actionName);
    });
}

void ChooseContextMenuEntry(QWidget *widget, const QPoint &at, const QStringList &path) {
    ChooseInContextMenu(widget, at, [&](QMenu *menu) -> QString {
        for (qsizetype k = 0; k < path.size(); ++k) {
            const QString &text = path[k];
            QAction *action = nullptr;
            for (QAction *a : menu->actions())
                if (a->text() == text && a->isVisible())
                    action = a;
            if (const QString fault = ClickMenuAction(menu, action, text); !fault.isEmpty())
                return fault;
            if (k == path.size() - 1)
                return {};
            if (action->menu() == nullptr)
                return QStringLiteral("the menu's entry opens no sub-menu: ") + text;
            // The click opens the sub-menu, which then takes the pointer's clicks.
            menu = action->menu();
            if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, kPopupWaitMs))
                return QStringLiteral("the sub-menu did not open: ") + text;
        }
        return QStringLiteral("no entry to choose");
    });
}

void ClickBoxOk(const QString &boxText) {
    const auto shownBox = [&boxText]() -> QMessageBox * {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible() && box->text() == boxText)
                return box;
        return nullptr;
    };
    QMessageBox *box = shownBox();
    ASSERT_NE(box, nullptr) << "no box shows: " << boxText.toStdString();
    QAbstractButton *ok = box->button(QMessageBox::Ok);
    ASSERT_NE(ok, nullptr) << "the box has no OK";
    ASSERT_NO_FATAL_FAILURE(ClickAt(ok, ok->rect().center()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownBox() == nullptr; }, kPopupWaitMs)) << "the box stayed";
}

void TypeKey(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QWidget *focus = KeyboardWidget();
    ASSERT_NE(focus, nullptr) << "no widget has the keyboard";
    QTest::keyClick(focus, key, modifiers);
}

void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QWidget *focus = KeyboardWidget();
    ASSERT_NE(focus, nullptr) << "no widget has the keyboard";
    QTest::keyPress(focus, key, modifiers);
}

void RepeatKey(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QWidget *focus = KeyboardWidget();
    ASSERT_NE(focus, nullptr) << "no widget has the keyboard";
    QTest::simulateEvent(focus, true, key, modifiers, QString(), true);
}

void ReleaseKey(Qt::Key key, Qt::KeyboardModifiers stillHeld) {
    QWidget *focus = KeyboardWidget();
    ASSERT_NE(focus, nullptr) << "no widget has the keyboard";
    // One release, of this key alone: the modifiers held on are not let go with it.
    QTest::simulateEvent(focus, false, key, stillHeld, QString(), false);
}

void HoldKey(Qt::Key key, int heldMs, int perSecond) {
    ASSERT_GT(perSecond, 0);
    ASSERT_NO_FATAL_FAILURE(PressKey(key));
    QElapsedTimer held;
    held.start();
    for (qint64 repeats = 1;; ++repeats) {
        const qint64 due = repeats * 1000 / perSecond;
        if (due >= heldMs)
            break;
        if (held.elapsed() < due)
            QTest::qWait(int(due - held.elapsed()));
        ASSERT_NO_FATAL_FAILURE(RepeatKey(key));
    }
    if (held.elapsed() < heldMs)
        QTest::qWait(int(heldMs - held.elapsed()));
    ReleaseKey(key);
}

void TabTo(QWidget *control) {
    ASSERT_NE(control, nullptr);
    QList<QWidget *> passed; // each stop of the round once
    while (QApplication::focusWidget() != control) {
        QWidget *at = QApplication::focusWidget();
        ASSERT_NE(at, nullptr) << "no widget has the keyboard";
        ASSERT_FALSE(passed.contains(at)) << "Tab went round without reaching the control";
        passed.append(at);
        ASSERT_NO_FATAL_FAILURE(TypeKey(Qt::Key_Tab));
    }
}

void TypeText(const QString &text) {
    QWidget *focus = KeyboardWidget();
    ASSERT_NE(focus, nullptr) << "no widget has the keyboard";
    QTest::keyClicks(focus, text);
}

void ReplaceText(QWidget *field, const QString &text) {
    ASSERT_NO_FATAL_FAILURE(ClickAt(field, field->rect().center()));
    ASSERT_EQ(QApplication::focusWidget(), field) << "the click gave the field the keyboard";
    TypeKey(Qt::Key_A, Qt::ControlModifier);
    TypeText(text);
}

void ExpectTypingChangesNothing(QWidget *box) {
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isVisible() && box->isEnabled());
    const auto held = [box] {
        if (const auto *plain = qobject_cast<const QPlainTextEdit *>(box))
            return plain->toPlainText();
        const auto *line = qobject_cast<const QLineEdit *>(box);
        return line ? line->text() : QString();
    };
    const QString shown = held();
    EXPECT_FALSE(shown.isEmpty()) << "the box shows a value";
    ASSERT_NO_FATAL_FAILURE(ReplaceText(box, QStringLiteral("x7")));
    TypeKey(Qt::Key_Home);
    TypeKey(Qt::Key_Delete);
    TypeKey(Qt::Key_End);
    TypeKey(Qt::Key_Backspace);
    EXPECT_EQ(QApplication::focusWidget(), box) << "the keys went to the box";
    EXPECT_EQ(held(), shown);
}

void TurnWheel(QWidget *control, QPoint at, int notches) {
    ASSERT_TRUE(Reachable(control, at));
    QWidget *window = control->window();
    QWindow *handle = window->windowHandle();
    const QPointF local = control->mapTo(window, QPointF(at));
    constexpr int kNotch = 120; // eighths of a degree
    for (int n = 0; n < std::abs(notches); ++n) {
        QWheelEvent notch(local,
                          window->mapToGlobal(local),
                          QPoint(),
                          QPoint(0, notches > 0 ? -kNotch : kNotch),
                          Qt::NoButton,
                          Qt::NoModifier,
                          Qt::NoScrollPhase,
                          false);
        // From the window system, as a person's notch comes: Qt gives the keyboard to what takes
        // it by wheel, and hands a notch the widget under the pointer leaves on to its parents.
        QSpontaneKeyEvent::setSpontaneous(&notch);
        QApplication::instance()->notify(handle, &notch);
    }
}
