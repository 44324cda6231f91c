// A message box that opens while the user still holds the keys that opened it (Alt+F4 closing a
// window, which then tells something in a box): the keys' repeat must not close the box unread,
// but once the user has let go of them, wherever the keyboard was then, or pressed them anew in the
// box, the box closes as any window does.
#include "platform/box_owner.h"
#include "platform/dialogs.h"

#include "testkit/user_input.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr int kBoxWaitMs = 5000;

// A window whose close tells something in a box, as the programs' main windows tell a failed save.
class TellingWindow : public QWidget {
  public:
    TellingWindow() { new QLineEdit(this); }
    int answered = 0;

  protected:
    void closeEvent(QCloseEvent *event) override {
        Forms::MsgBox(QStringLiteral("Failed saving the config file"),
                      Forms::MsgButtons::Ok,
                      Forms::MsgIcon::Critical,
                      QStringLiteral("Settings"),
                      1,
                      this);
        ++answered;
        event->accept();
    }
};

struct HeldKeysCase {
    const char *what;
    /// What the user does while the box shows, before the window manager closes it; `elsewhere`
    /// is a window of the program other than the box.
    std::function<void(QWindow *elsewhere)> meanwhile;
    bool closes; ///< the window manager's close closes the box
};

// The box that shows now, once it has the keyboard; the user does what the case says, the window
// manager closes the box (at the keys' repeat, or the box's close button clicked), and whether it
// closed is noted.  A box left open is answered with Enter, the keys let go first.
void WorkTheBox(const HeldKeysCase &c, QWindow *elsewhere, bool &closed) {
    QPointer<QMessageBox> box;
    ASSERT_TRUE(QTest::qWaitFor(
        [&box] {
            box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            return box && box->isVisible() && box->isAncestorOf(QApplication::focusWidget());
        },
        kBoxWaitMs))
        << "no box took the keyboard";
    ASSERT_EQ(QGuiApplication::queryKeyboardModifiers(), Qt::AltModifier) << "Alt held as the box opened";
    c.meanwhile(elsewhere);
    box->windowHandle()->close();
    QCoreApplication::processEvents();
    closed = box.isNull() || !box->isVisible();
    if (closed) {
        QTest::keyRelease(elsewhere, Qt::Key_Alt); // back at the window
        return;
    }
    ReleaseKey(Qt::Key_F4, Qt::AltModifier);
    ReleaseKey(Qt::Key_Alt);
    TypeKey(Qt::Key_Return);
}

TEST(HeldKeysBox, ItsKeysRepeatWithoutClosingItAndOnceLetGoACloseClosesIt) {
    const Forms::ShownDialogs shownForReal;
    const HeldKeysCase cases[] = {
        {"the held keys repeat", [](QWindow *) { RepeatKey(Qt::Key_F4, Qt::AltModifier); }, false},
        // Alt held again after that (for Alt+Tab, say) is not what opened the box.
        {"Alt let go in the box, then held again at another window",
         [](QWindow *elsewhere) {
             ReleaseKey(Qt::Key_F4, Qt::AltModifier);
             ReleaseKey(Qt::Key_Alt);
             QTest::keyPress(elsewhere, Qt::Key_Tab, Qt::AltModifier);
             ASSERT_EQ(QGuiApplication::queryKeyboardModifiers(), Qt::AltModifier);
         },
         true},
        // The box never sees the release: the keyboard was another window's.
        {"Alt let go while another window had the keyboard",
         [](QWindow *elsewhere) {
             QTest::keyRelease(elsewhere, Qt::Key_Alt);
             ASSERT_EQ(QGuiApplication::queryKeyboardModifiers(), Qt::NoModifier);
         },
         true},
        {"Alt+F4 pressed anew in the box",
         [](QWindow *) {
             ReleaseKey(Qt::Key_F4, Qt::AltModifier);
             PressKey(Qt::Key_F4, Qt::AltModifier);
         },
         true},
    };
    for (const HeldKeysCase &c : cases) {
        SCOPED_TRACE(c.what);
        TellingWindow window;
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        bool closed = false;
        PressKey(Qt::Key_F4, Qt::AltModifier);
        QTimer::singleShot(0, &window, [&] {
            WorkTheBox(c, window.windowHandle(), closed);
            // Whatever failed above, the box must not wait for an answer that never comes.
            if (auto *left = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                left && left->isVisible())
                left->reject();
        });
        window.windowHandle()->close(); // the window manager takes Alt+F4 for a close
        EXPECT_EQ(window.answered, 1);
        EXPECT_EQ(closed, c.closes);
        EXPECT_EQ(QGuiApplication::queryKeyboardModifiers(), Qt::NoModifier) << "every key let go";
    }
}

} // namespace
