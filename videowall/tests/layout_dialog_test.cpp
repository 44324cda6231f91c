// The Layout dialog of the video-wall program, offscreen in the program without a device (its
// layouts in the layout file): its number list, the name shown before and after config.ini was
// read, the name entry of load mode, a save renaming the layout in config.ini before the wall is
// saved (a name that cannot add a line or a key), and a load holding the OSD replies back.
#include "videowall/tests/videowall_test_support.h"

#include "videowall/layout_dialog.h"

#include "matrix/video_wall_page.h"

#include "switcher/tests/save_load_dialog_input.h"

#include "platform/box_owner.h"

#include "testkit/fit_check.h"
#include "testkit/user_input.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {

class LayoutDialogTest : public VideoWallProgramTest {
  protected:
    /// The messages the program showed since the test began.
    QStringList shown() const {
        QStringList texts;
        for (const Forms::DialogRequest &r : dialogs.requests())
            texts << r.prompt;
        return texts;
    }

    /// Opens the dialog as the page's button does; `use` works it while it shows.
    void run(bool save, const std::function<void(SaveLoadDialog &)> &use) {
        bool shown = false;
        QTimer::singleShot(0, [&] {
            SaveLoadDialog *dialog = SaveLoadDialog::current();
            ASSERT_NE(dialog, nullptr);
            shown = true;
            use(*dialog);
            if (dialog->isVisible())
                dialog->reject();
        });
        EXPECT_EQ(ShowLayoutDialog(*app, save, &window()), 0);
        EXPECT_TRUE(shown);
    }

    static void choose(SaveLoadDialog &dialog, int index) {
        dialog.idList()->setCurrentIndex(index);
        emit dialog.idList()->activated(index);
    }
    static QStringList items(const SaveLoadDialog &dialog) {
        QStringList texts;
        for (int i = 0; i < dialog.idList()->count(); ++i)
            texts << dialog.idList()->itemText(i);
        return texts;
    }
};

TEST(LayoutDialogRules, NumberListAndLayout) {
    struct Case {
        int count;
        bool marker;
        int items;
    } cases[] = {{0, false, 10},
                 {1, false, 1},
                 {4, false, 4},
                 {10, false, 10},
                 {11, false, 10},
                 {12, true, 12},
                 {0, true, 0},
                 {-1, false, 10}};
    for (const Case &c : cases) {
        const QStringList items = LayoutNumberItems(c.count, c.marker);
        EXPECT_EQ(items.size(), c.items) << c.count << " " << c.marker;
        if (!items.isEmpty()) {
            EXPECT_EQ(items.first(), "1");
            EXPECT_EQ(items.last(), QString::number(c.items));
        }
    }
    const SaveLoadLayout layout = LayoutSaveLoadDialog(14);
    EXPECT_EQ(layout.controls[1], QRect(65, 65, 80, 20));
    EXPECT_EQ(layout.controls[2], QRect(65, 115, 80, 30));
    EXPECT_EQ(layout.controls[3], QRect(215, 115, 80, 30));
    EXPECT_EQ(layout.controls[5], QRect(155, 63, 140, 20));
    EXPECT_EQ(layout.window, QSize(376, 205));
}

TEST_F(LayoutDialogTest, WithoutConfigTheNamesAreLayoutNAndAnEmptyNameIsSavedAsOne) {
    start();
    ASSERT_FALSE(app->store.gb_ConfigLoaded);
    run(true, [&](SaveLoadDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Save Layout");
        EXPECT_EQ(items(dialog), QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
        EXPECT_EQ(dialog.idList()->currentIndex(), 0);
        EXPECT_TRUE(dialog.nameEdit()->isEnabled());
        EXPECT_EQ(dialog.nameEdit()->text(), "Layout 1");
        choose(dialog, 2);
        EXPECT_EQ(dialog.nameEdit()->text(), "Layout 3");
        EXPECT_EQ(FitCheck::Check(&dialog, QStringLiteral("Layout dialog")), QStringList());
        FitCheck::SavePicture(&dialog, QStringLiteral("videowall"), QStringLiteral("layout_dialog_save"));
        dialog.nameEdit()->clear();
        dialog.saveLoadButton()->click();
    });
    EXPECT_EQ(shown(), QStringList({"Layout saved"}));
    // Saved under its default name, the layout is stored as one nobody named, by its key.
    EXPECT_TRUE(fileBytes(userFile(QStringLiteral("config.ini"))).contains("\r\nScenario 3=Scenario 3\r\n"));
    EXPECT_EQ(LayoutName(app->store, 2), "Layout 3");
    EXPECT_FALSE(fileBytes(programFile(QStringLiteral("Config_TVWall.ini"))).isEmpty());
    EXPECT_FALSE(QFile::exists(userFile(QStringLiteral("Config_TVWall.ini"))));
}

// The name a layout nobody named is offered by, as the dialog opens from the page's button and a
// number is chosen in its list: the language's word, whether config.ini was read (its names table
// holds the layout as "Scenario n", its key) or not.
TEST_F(LayoutDialogTest, ALayoutNobodyNamedIsOfferedInTheLanguageWhetherConfigWasReadOrNot) {
    const QString russian = QStringLiteral("Русский");
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELTARO_SOURCE_DIR "/resources/videowall/Language-Русский.ini"),
                            programFile(QStringLiteral("Language-Русский.ini"))));
    const struct {
        bool configRead;
        bool inRussian;
        const char *first;
        const char *third;
    } cases[] = {{false, false, "Layout 1", "Layout 3"},
                 {false, true, "Раскладка 1", "Раскладка 3"},
                 {true, false, "Layout 1", "Layout 3"},
                 {true, true, "Раскладка 1", "Раскладка 3"}};
    for (const auto &c : cases) {
        const QString what = QStringLiteral("config.ini %1, %2")
                                 .arg(c.configRead ? "read" : "missing", c.inRussian ? russian : "English");
        app.reset(); // the program before saved its settings at its end: none are kept
        QFile::remove(userFile(QStringLiteral("config.ini")));
        QFile::remove(programFile(QStringLiteral("config.ini")));
        if (c.configRead)
            writeConfig("CurrentLanguage=" + (c.inRussian ? russian : QStringLiteral("English")).toUtf8() +
                        "\r\n");
        make();
        app->store.systemLanguageIsRussian = c.inRussian;
        start();
        ASSERT_EQ(app->store.gb_ConfigLoaded, c.configRead) << what.toStdString();
        pressCtrlShift(Qt::Key_F2); // advanced mode: the Video Wall tab without a device
        clickTab(VideoWallTab::Wall);
        auto *page = dynamic_cast<VideoWallPage *>(app->window(VideoWallWindow::Wall));
        ASSERT_NE(page, nullptr);
        QStringList offered;
        QTimer::singleShot(0, [&] {
            SaveLoadDialog *dialog = SaveLoadDialog::current();
            ASSERT_NE(dialog, nullptr);
            offered << dialog->nameEdit()->text();
            ChooseListEntry(dialog->idList(), QStringLiteral("3"));
            offered << dialog->nameEdit()->text();
            dialog->cancelButton()->click();
        });
        QTest::mouseClick(page->control(VideoWallPage::SaveLayout), Qt::LeftButton);
        EXPECT_EQ(offered, QStringList({QString::fromUtf8(c.first), QString::fromUtf8(c.third)}))
            << what.toStdString();
    }
}

// A first day: no config.ini yet.  The name a user types for a layout goes into config.ini, and from
// then on the dialog offers it, as it would after a restart.
TEST_F(LayoutDialogTest, ANameTypedBeforeAnyConfigIsOfferedAtOnce) {
    start();
    ASSERT_FALSE(QFile::exists(userFile(QStringLiteral("config.ini"))));
    pressCtrlShift(Qt::Key_F2); // advanced mode: the Video Wall tab without a device
    clickTab(VideoWallTab::Wall);
    auto *page = dynamic_cast<VideoWallPage *>(app->window(VideoWallWindow::Wall));
    ASSERT_NE(page, nullptr);
    QWidget *save = page->control(VideoWallPage::SaveLayout);
    UseDialogOpenedBy(save, [](SaveLoadDialog &dialog) {
        SaveUnderName(dialog, QStringLiteral("2"), QStringLiteral("Lobby"));
    });
    ASSERT_TRUE(fileBytes(userFile(QStringLiteral("config.ini"))).contains("\r\nScenario 2=Lobby\r\n"));

    QString offered;
    UseDialogOpenedBy(save,
                      [&](SaveLoadDialog &dialog) { offered = OfferedName(dialog, QStringLiteral("2")); });
    EXPECT_EQ(offered, "Lobby");
}

TEST_F(LayoutDialogTest, LoadModeListsTheDevicesLayoutsWithTheNameEntryDisabled) {
    start();
    app->state.gbLayoutMarkerAF = true; // an empty list from the device: the layouts stay in the file
    app->state.giDeviceLayoutCount = 0;
    run(false, [&](SaveLoadDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Load Layout");
        EXPECT_EQ(items(dialog), QStringList());
        dialog.saveLoadButton()->click(); // nothing chosen: it closes
    });
    EXPECT_TRUE(shown().isEmpty());
    app->state.gbLayoutMarkerAF = false;
    app->state.gi_OsdReplyTicks = 0; // the OSD page's reads after the connect may have set it
    run(false, [&](SaveLoadDialog &dialog) {
        EXPECT_EQ(items(dialog).size(), 10);
        EXPECT_FALSE(dialog.nameEdit()->isEnabled());
        EXPECT_EQ(dialog.nameEdit()->palette().color(QPalette::Disabled, QPalette::Base), QColor(Qt::white));
        FitCheck::SavePicture(&dialog, QStringLiteral("videowall"), QStringLiteral("layout_dialog_load"));
        choose(dialog, 3);
        dialog.saveLoadButton()->click();
    });
    // The load holds the time sync back five ticks of the one-second clock (one may have passed).
    EXPECT_GE(app->state.gi_OsdReplyTicks, 4);
    EXPECT_LE(app->state.gi_OsdReplyTicks, 5);
    EXPECT_EQ(shown(), QStringList({"No data saved before"}));

    run(false, [](SaveLoadDialog &dialog) { dialog.cancelButton()->click(); });
    EXPECT_EQ(shown().size(), 1) << "Cancel does nothing";
}

// The dialog stays on top of the program; the box its Save or Load brings opens over it, is the
// window the keys go to, and ends with Enter or Escape, after which the dialog has ended too.  (A
// load of a saved layout would go to the device, which this program has not.)
TEST_F(LayoutDialogTest, TheResultBoxOpensOverTheDialogAndItsKeysEndBoth) {
    start();
    activate(); // the program's window has the keys, as a person's click gave them
    const Forms::ShownDialogs shownForReal;
    struct Seen {
        QString text;
        QWidget *owner = nullptr;
        bool active = false;
        bool onTop = false;
    };
    const auto workBoxWith = [](Qt::Key key, Seen &seen) {
        QTimer::singleShot(0, [key, &seen] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr) << "no box open";
            seen.active = QTest::qWaitFor([box] { return QApplication::activeWindow() == box; }, 3000);
            seen.text = box->text();
            seen.owner = box->parentWidget();
            seen.onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            QTest::keyClick(box, key);
        });
    };
    const struct {
        bool save;
        Qt::Key key;
        const char *text;
    } cases[] = {{true, Qt::Key_Return, "Layout saved"}, {false, Qt::Key_Escape, "No data saved before"}};
    for (const auto &c : cases) {
        Seen seen;
        const QWidget *open = nullptr;
        run(c.save, [&](SaveLoadDialog &dialog) {
            open = &dialog;
            EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog)) << "the dialog has the keys first";
            if (QString::fromLatin1(c.text) == "No data saved before")
                choose(dialog, 7);
            workBoxWith(c.key, seen);
            dialog.saveLoadButton()->click();
        });
        EXPECT_TRUE(seen.text.startsWith(QString::fromLatin1(c.text))) << seen.text.toStdString();
        EXPECT_EQ(seen.owner, open) << c.text << ": over the dialog";
        EXPECT_TRUE(seen.active) << c.text;
        EXPECT_TRUE(seen.onTop) << c.text << ": on top with the dialog";
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << c.text << ": the box and the dialog ended";
    }
    EXPECT_TRUE(dialogs.requests().isEmpty()) << "no script answered a box";
}

// The name goes into config.ini through the settings writer: cut, and no line of its own.
TEST_F(LayoutDialogTest, ANameCannotAddALineOrAKeyToConfigAndComesBackAfterARestart) {
    writeConfig("matrix_info.ctrl_mode=1\r\n");
    start();
    ASSERT_TRUE(app->store.gb_ConfigLoaded);
    const QString name = QStringLiteral("Lobby\r\n[USER-DATA]\r\nmatrix_info.ctrl_mode=0\r\n") +
                         QString(300, QLatin1Char('x'));
    run(true, [&](SaveLoadDialog &dialog) {
        EXPECT_EQ(dialog.nameEdit()->text(), "Layout 1") << "nobody named it: its default";
        choose(dialog, 1);
        dialog.nameEdit()->setText(name);
        dialog.saveLoadButton()->click();
    });
    const QList<QByteArray> lines = fileBytes(userFile(QStringLiteral("config.ini"))).split('\n');
    QByteArray stored;
    for (const QByteArray &line : lines)
        if (line.startsWith("Scenario 2="))
            stored = line.mid(11).chopped(1);
    EXPECT_TRUE(stored.startsWith("Lobby  [USER-DATA]  matrix_info.ctrl_mode=0  xx")) << stored.constData();
    EXPECT_EQ(stored.size(), 259);
    EXPECT_EQ(lines.count("matrix_info.ctrl_mode=0\r"), 0);

    app.reset();
    start();
    EXPECT_EQ(app->store.settings.ctrl_mode, 1);
    run(false, [&](SaveLoadDialog &dialog) {
        choose(dialog, 1);
        EXPECT_EQ(dialog.nameEdit()->text(), QString::fromUtf8(stored));
    });
}

} // namespace
