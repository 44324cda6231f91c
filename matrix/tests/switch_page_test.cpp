// The Switch page in the running program against the fake matrix: connecting over TCP and over a
// pseudo-terminal, the crosspoint view lit from the device's report, a cell click's route frame on
// the wire, the answer lighting the new cell, and a picture of the page for a person to look at.
#include "matrix/tests/switching_test_support.h"

#include "switcher/frame_codec.h"

#include <QLabel>
#include <QPlainTextEdit>

namespace {

TEST_F(SwitchingTest, ASixteenBySixteenDeviceIsReadAndPictured) {
    startOnTcp(16, 16);
    ASSERT_TRUE(connectAndRead());
    EXPECT_EQ(fake.receivedCommands().first(), 0x95) << "the read starts with the matrix size";
    // The fake reports output k on input k.
    QList<QPair<int, int>> diagonal;
    for (int k = 0; k < 16; ++k)
        diagonal << qMakePair(k, k);
    ASSERT_TRUE(QTest::qWaitFor([&] { return litCells() == diagonal; }, 5000));
    EXPECT_EQ(qobject_cast<QAbstractButton *>(page().control(SwitchPage::Connect))->text(), "Connected");
    EXPECT_TRUE(page().statusBox()->toPlainText().contains("Reading: Matrix Route Succeeded"));

    // The page as the user sees it: the main window, sized for the page, with the Switch tab current.
    EXPECT_EQ(window().width(), 1070);
    const QString path = picturePath(QStringLiteral("switch_page_16x16.png"));
    ASSERT_TRUE(window().grab().save(path)) << path.toStdString();
}

} // namespace
