// The video-wall Settings page, offscreen, on a serial link over a pseudo-terminal: paging, the row
// labels, the frames each row change and button sends, the refusals that send nothing, the layouts
// and the input format lists.
#include "received_frames.h"
#include "videowall_test_support.h"

#include "videowall/settings_page.h"
#include "videowall/videowall_dispatcher.h"

#include "switcher/link/frame_codec.h"

#include "testkit/fake_chain_ports.h"
#include "testkit/fake_matrix.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

using S = SettingsPage;

class SettingsPageTest : public VideoWallProgramTest {
  protected:
    void SetUp() override {
        writeConfig("matrix_info.ctrl_mode=0\r\n");
        start();
        SerialLinkSettings serial = app->links.serialSettings();
        serial.port = fake.startPty();
        app->links.setSerialSettings(serial);
        ASSERT_TRUE(app->links.OpenSerialLink());
        // The device's first reply would build the pages still waiting, the program's own Settings
        // page among them, and take the page hooks from the test's page: they are built first.
        window().BuildWaitingPages();
        chain({2, 2, 2, 2, 2, 2, 2, 2, 2}); // 9 units: 18 inputs, 18 outputs
    }
    void TearDown() override {
        page.reset();
        app->links.CloseSerialLink();
    }

    VideoWallDispatcher &dispatcher() { return app->dispatcher; }

    /// The page for a chain of units with these output counts.
    void chain(std::vector<int> outputs) {
        page.reset();
        ports = std::make_shared<FakeChainPorts>(outputs);
        fake.setAnswerer([p = ports](const QByteArray &frame) {
            return p->answer(frame).value_or(QList<QByteArray>{frame});
        });
        chainFound(outputs, 0);
        app->state.ports.AllocPortTables(app->state.chain.inputCount(), app->state.chain.outputCount());
        page = std::make_unique<SettingsPage>(*app, dispatcher(), nullptr);
        page->resize(1100, 900);
        page->ApplyAdvancedMode(true);
        frames(); // nothing left over
    }

    QComboBox *combo(int id) { return page->combo(id); }

    /// A person chooses entry of list id.
    void choose(int id, int entry) {
        QComboBox *c = combo(id);
        ASSERT_NE(c, nullptr) << id;
        c->setCurrentIndex(entry);
        emit c->activated(entry);
    }
    void click(int id) {
        auto *b = qobject_cast<QAbstractButton *>(page->control(id));
        ASSERT_NE(b, nullptr) << id;
        b->click();
    }

    /// The next count frames; without a count, all the page sent once the link caught up.
    QStringList frames(int count = 0) { return count > 0 ? m_frames.next(count) : m_frames.rest(app->links); }

    FakeMatrix fake;
    ReceivedFrames m_frames{fake};
    std::shared_ptr<FakeChainPorts> ports;
    std::unique_ptr<SettingsPage> page;
};

TEST_F(SettingsPageTest, PagingWrapsBothWaysAndRowsCountFromThePageStart) {
    const auto firstInputLabel = [this] {
        return page->control(S::InputLabelId(0))->property("text").toString();
    };
    EXPECT_TRUE(page->control(S::NextInputPage)->isVisibleTo(page.get()));
    EXPECT_EQ(firstInputLabel(), "(1) HD A");
    EXPECT_EQ(page->control(S::InputLabelId(1))->property("text").toString(), "(2) HD B");
    page->Command(S::PreviousInputPage, 255); // back from page 0: the last page
    EXPECT_EQ(page->inputPage(), 1);
    EXPECT_EQ(firstInputLabel(), "(1) HD A");
    EXPECT_TRUE(page->control(S::InputTypeId(1))->isVisibleTo(page.get()));
    EXPECT_FALSE(page->control(S::InputTypeId(2))->isVisibleTo(page.get()))
        << "18 inputs: two rows on page 2";
    page->Command(S::NextInputPage, 255); // forward from the last page: page 0
    EXPECT_EQ(page->inputPage(), 0);
    page->Command(S::NextOutputPage, 255);
    EXPECT_EQ(page->outputPage(), 1);
    EXPECT_EQ(page->control(S::OutputLabelId(0))->property("text").toString(), "17");

    chain({4, 8, 4}); // 6 inputs, 16 outputs: no paging
    for (int id : {S::PreviousInputPage, S::NextInputPage, S::PreviousOutputPage, S::NextOutputPage})
        EXPECT_FALSE(page->control(id)->isVisibleTo(page.get())) << id;
}

TEST_F(SettingsPageTest, RowChangesAndButtonsSendTheirFrames) {
    chain({4, 8, 4});
    VideoWallProgram::PortTables &tables = app->state.ports;
    for (int p : {0, 1})
        tables.SetPortBoardType(p, 5, true, true); // YPbPr inputs
    tables.SetPortBoardType(4, 9, true, true);     // a 4K input: its type is fixed
    tables.SetPortBoardType(2, 3, false, false);   // outputs: DVI, VGA, 4K, HDMI-Direct, HDBST
    tables.SetPortBoardType(5, 6, false, false);
    tables.SetPortBoardType(6, 10, false, false);
    tables.SetPortBoardType(7, 8, false, false);
    tables.SetPortBoardType(8, 2, false, false);
    tables.SetOutputTerminalType(7, 1); // HDCP-OFF
    page->InitSettingsPage(true);
    frames();

    const struct {
        const char *what;
        std::function<void()> act;
        QStringList sent;
    } cases[] = {
        {"4K input type: nothing", [&] { choose(S::InputTypeId(4), 0); }, {}},
        {"output type HDMI on unit 1",
         [&] { choose(S::OutputTypeId(5), 4); },
         {"b0 01010007", "b1 01018000"}},
        {"4K output type", [&] { choose(S::OutputTypeId(6), 1); }, {"b0 0102000a", "b1 01028000"}},
        {"HDMI-Direct output: terminal type", [&] { choose(S::OutputTypeId(7), 1); }, {"b9 070002"}},
        {"output format", [&] { choose(S::OutputFormatId(2), 6); }, {"b1 00020006"}},
        {"input format: the record takes it", [&] { choose(S::InputFormatId(0), 5); }, {"b1 00004005"}},
        {"row read, input 3 on unit 1", [&] { click(S::InputReadId(3)); }, {"b7 0101c00000000000"}},
        {"row read, output 9 on unit 1", [&] { click(S::OutputReadId(9)); }, {"b7 0105800000000000"}},
        {"no-signal mode of ID 2",
         [&] {
             choose(S::UnitList, 1);
             choose(S::NoSignalList, 2);
             click(S::SetNoSignalMode);
         },
         {"d7 0102"}},
        {"test pattern ON",
         [&] {
             choose(S::TestPatternList, 1);
             click(S::SetTestPattern);
         },
         {"d8 0101"}},
        {"HDMI-BYPASS-HDCP-ON to every output",
         [&] {
             choose(S::AllOutputsSideList, 1);
             choose(S::AllOutputsTypeList, 5);
             click(S::AllOutputsToType);
         },
         {"b9 fe0001"}},
        {"All Outputs to HDBST-DVI",
         [&] {
             choose(S::AllOutputsTypeList, 8);
             click(S::AllOutputsToType);
         },
         {"b0 fffe0001", "b1 fffe8000"}},
        {"version of the main board", [&] { choose(S::BoardKindList, 0); }, {"96 000000000000000000"}},
    };
    for (const auto &c : cases) {
        c.act();
        EXPECT_EQ(frames(int(c.sent.size())), c.sent) << c.what;
    }
    EXPECT_EQ(tables.input(0)->formatCode, 5);
    EXPECT_TRUE(dialogs.requests().isEmpty());

    // "All DVI" on the outputs writes HDMI (7) to every output of board type 3 to 7, then reads
    // every output again; on the inputs it writes DVI (3).
    click(S::AllOutputsDvi);
    QStringList expected;
    for (int p = 0; p < 16; ++p) {
        if (p == 6 || p == 7 || p == 8)
            continue; // 4K, HDMI-Direct and HDBST boards
        const int unit = p < 4 ? 0 : p < 12 ? 1 : 2;
        const int local = p - (unit == 0 ? 0 : unit == 1 ? 4 : 12);
        expected << QStringLiteral("b0 %1%2%3")
                        .arg(unit, 2, 16, QChar(u'0'))
                        .arg(local, 2, 16, QChar(u'0'))
                        .arg("0007");
    }
    const QStringList all = frames(13 + 16);
    EXPECT_EQ(all.mid(0, 13), expected);
    EXPECT_EQ(all.size(), 13 + 16);
    EXPECT_EQ(all.value(13), "b7 0000800000000000");
    click(S::AllInputsDvi);
    EXPECT_EQ(frames(5 + 6).mid(0, 5),
              QStringList({"b0 00006003", "b0 00016003", "b0 01006003", "b0 01016003", "b0 02016003"}));

    // An input's new type is read back.
    choose(S::InputTypeId(1), 3);
    EXPECT_EQ(frames(2), QStringList({"b0 00016006", "b0 0001e000"}));
}

TEST_F(SettingsPageTest, RowsOfferingOneListShareItAndKeepTheirOwnChoices) {
    chain({4, 8, 4});
    VideoWallProgram::PortTables &tables = app->state.ports;
    for (int p : {0, 1, 2})
        tables.SetPortBoardType(p, BoardType::kDvi, false, false);
    page->InitSettingsPage(true);
    frames();
    const auto items = [this](int row) {
        QStringList texts;
        for (int k = 0; k < combo(S::OutputFormatId(row))->count(); ++k)
            texts << combo(S::OutputFormatId(row))->itemText(k);
        return texts;
    };
    const QStringList formats = items(0);
    ASSERT_GT(formats.size(), 6);
    EXPECT_EQ(combo(S::OutputFormatId(1))->model(), combo(S::OutputFormatId(0))->model())
        << "the rows hold their one list once";
    const int untouched = combo(S::OutputFormatId(2))->currentIndex();
    ASSERT_NE(untouched, 6);

    choose(S::OutputFormatId(1), 6);
    EXPECT_EQ(frames(1), QStringList{"b1 00010006"});
    // Output 1 becomes an HDMI-Direct board: its row offers the one signal, the others their lists
    // still.
    tables.SetPortBoardType(0, BoardType::kHdmiDirect, false, false);
    page->ShowOutputInterfaceRow(0);
    frames();
    EXPECT_EQ(items(0).size(), 1);
    for (int row : {1, 2})
        EXPECT_EQ(items(row), formats) << row;
    EXPECT_EQ(combo(S::OutputFormatId(1))->currentText(), formats.at(6));
    EXPECT_EQ(combo(S::OutputFormatId(2))->currentIndex(), untouched);
    EXPECT_TRUE(dialogs.requests().isEmpty());
}

TEST_F(SettingsPageTest, RefusalsSendNothing) {
    chain({4, 8, 4});
    page->InitSettingsPage(true);
    frames();
    // No type read yet: the output row's type list shows nothing.
    choose(S::OutputFormatId(0), 2);
    choose(S::AllOutputsSideList, 0);
    click(S::AllOutputsToType);
    click(S::AllOutputsToFormat);
    EXPECT_TRUE(frames().isEmpty());
    QStringList texts;
    for (const Forms::DialogRequest &r : dialogs.requests())
        texts << r.title + ": " + r.prompt;
    EXPECT_EQ(texts,
              QStringList({"Settings: Please select or read output type first",
                           "ERROR: No type is selected!",
                           "ERROR: No resolution is selected!"}));
}

TEST_F(SettingsPageTest, LayoutsAndInputFormatLists) {
    const auto shown = [this](int id) { return page->control(id)->isVisibleTo(page.get()); };
    EXPECT_TRUE(shown(S::InputFormatId(0)));
    EXPECT_TRUE(shown(S::OutputSignalBase));
    EXPECT_TRUE(shown(S::AllOutputsToType));
    const int advancedRead = page->control(S::InputReadId(0))->x();
    page->ApplyAdvancedMode(false);
    EXPECT_FALSE(shown(S::InputFormatId(0)));
    EXPECT_FALSE(shown(S::InputOutputTypeHeader));
    EXPECT_FALSE(shown(S::OutputSignalBase));
    EXPECT_FALSE(shown(S::AllOutputsToType));
    EXPECT_TRUE(shown(S::SetNoSignalMode));
    EXPECT_EQ(page->control(S::InputReadId(0))->x(), page->control(S::InputHdmiBase)->x())
        << "in the room the format left";
    EXPECT_LT(page->control(S::InputReadId(0))->x(), advancedRead);

    page->ApplyAdvancedMode(true);
    // The block below the input rows stays left of the output rows beside it (Factory Reset covered
    // an output row's label).
    for (int id :
         {int(S::AllInputOsdOn), int(S::AllOutputImport), int(S::SaveFactoryData), int(S::FactoryReset)})
        EXPECT_LT(page->control(id)->geometry().right(), page->control(S::OutputLabelId(0))->x()) << id;
    EXPECT_FALSE(combo(S::InputFormatId(0))->isEnabled());
    app->pageHooks.EnableInputFormatCombos(true);
    EXPECT_TRUE(combo(S::InputFormatId(0))->isEnabled());
    page->RefreshTexts(); // a language switch
    EXPECT_FALSE(app->state.gbInputFormatEdit);
    EXPECT_FALSE(combo(S::InputFormatId(0))->isEnabled());
}

} // namespace
