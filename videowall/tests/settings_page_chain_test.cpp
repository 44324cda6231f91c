// The Settings and Picture Settings pages as a user meets them: the program connects over a
// pseudo-terminal to a fake chain of units with 4, 8 and 4 outputs, the Settings page reads every
// port by itself and shows what the units answer, a changed type comes back on "Read", and the
// pictures of both pages are saved for a person to look at.
#include "videowall/tests/videowall_test_support.h"

#include "videowall/settings_page.h"

#include "platform/serial_port_list.h"

#include "switcher/frame_codec.h"

#include "testkit/fake_chain.h"
#include "testkit/fake_matrix.h"
#include "testkit/fit_check.h"

#include <QComboBox>
#include <QAbstractButton>
#include <QLineEdit>

namespace {

using S = SettingsPage;

class SettingsPageChainTest : public VideoWallProgramTest {
  protected:
    ~SettingsPageChainTest() override {
        app.reset();
        qunsetenv(SerialPortList::kPinsVariable);
    }

    /// Connected at start-up over the serial line, the chain detected and every port read.
    void connectAndRead() {
        fake.setAnswerer(chain.answerer());
        const QString path = fake.startPty();
        ASSERT_FALSE(path.isEmpty());
        qputenv(SerialPortList::kPinsVariable, "COM1=" + path.toUtf8());
        writeConfig("matrix_info.ctrl_mode=0\r\ng_iIndex_BaudRate=2\r\ng_wcsCOMPort_Last=COM1\r\n");
        start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return statusReads().size() == 22; }, 15000)) << statusReads().size();
        ASSERT_TRUE(QTest::qWaitFor([&] { return text(S::OutputSignalBase + 15) == "1024x768p60"; }, 5000));
    }

    /// The status reads the fake received, as "unit local flags".
    QStringList statusReads() const {
        QStringList reads;
        for (const QByteArray &f : fake.received())
            if (FrameCommand(f) == 0xB7)
                reads << QString::fromLatin1(FrameData(f).left(3).toHex(' '));
        return reads;
    }

    SettingsPage *page() { return dynamic_cast<SettingsPage *>(app->page(VideoWallWindow::Settings)); }
    QString text(int id) {
        QWidget *w = page() ? page()->control(id) : nullptr;
        if (auto *e = qobject_cast<QLineEdit *>(w))
            return e->text();
        if (auto *c = qobject_cast<QComboBox *>(w))
            return c->currentText();
        return w ? w->property("text").toString() : QString();
    }

    FakeChain chain{{4, 8, 4}};
    FakeMatrix fake;
};

TEST_F(SettingsPageChainTest, TheSettingsTabFillsByItselfAndReadsBackAChangedType) {
    connectAndRead();
    QStringList expected;
    for (int i = 0; i < 6; ++i)
        expected << QStringLiteral("%1 %2 c0").arg(i / 2, 2, 10, QChar(u'0')).arg(i % 2, 2, 10, QChar(u'0'));
    for (int o = 0; o < 16; ++o) {
        const int unit = o < 4 ? 0 : o < 12 ? 1 : 2;
        expected << QStringLiteral("%1 %2 80").arg(unit, 2, 10, QChar(u'0')).arg(o - (unit == 0 ? 0 : unit == 1 ? 4 : 12), 2, 10, QChar(u'0'));
    }
    EXPECT_EQ(statusReads(), expected);

    ASSERT_TRUE(window().selectPage(VideoWallTab::Settings));
    for (int r = 0; r < 6; ++r) {
        EXPECT_EQ(text(S::InputTypeId(r)), "DVI") << r;
        EXPECT_EQ(text(S::InputSignalBase + r), "1920x1080p60") << r;
        EXPECT_EQ(text(S::InputFormatId(r)), "1920x1080p60") << r;
    }
    for (int r = 0; r < 16; ++r) {
        EXPECT_EQ(text(S::OutputTypeId(r)), "HDMI") << r;
        EXPECT_EQ(text(S::OutputSignalBase + r), "1024x768p60") << r;
        EXPECT_EQ(text(S::OutputFormatId(r)), "1920x1080p60") << r;
    }
    EXPECT_EQ(FitCheck::Check(page(), QStringLiteral("Settings")), QStringList());
    FitCheck::SavePicture(&window(), QStringLiteral("videowall"), QStringLiteral("settings_4_8_4"));

    // Output 6 (unit 1, local 2) becomes VGA; its Read brings the unit's answer back.
    QComboBox *type = page()->combo(S::OutputTypeId(6));
    type->setCurrentIndex(3);
    emit type->activated(3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return chain.ports().output(1, 2).boardType == BoardType::kVga; }, 3000));
    qobject_cast<QAbstractButton *>(page()->control(S::OutputReadId(6)))->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return text(S::OutputTypeId(6)) == "VGA"; }, 3000));
    EXPECT_EQ(app->state.ports.output(6)->boardType, BoardType::kVga);
    EXPECT_EQ(text(S::OutputTypeId(5)), "HDMI");
}

} // namespace
