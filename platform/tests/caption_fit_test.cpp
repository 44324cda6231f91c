// The fit check and FitCaptions on small windows built for the test.
#include "platform/caption_fit.h"
#include "platform/designed_fonts.h"

#include "testkit/fit_check.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTableWidget>
#include <QTreeWidget>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

const QString kLong = QStringLiteral("Настройка параметров прибора");

struct Window {
    Window() {
        window.setObjectName(QStringLiteral("frmSAMPLE"));
        window.setFont(Forms::DefaultFormFont());
        window.setFixedSize(300, 200);
    }
    template <class W>
    W *add(const char *name, const QString &text, const QRect &place, QWidget *container = nullptr) {
        return placed(new W(text, container ? container : &window), name, place);
    }
    /// A control made without a text (a table, a list).
    template <class W> W *add(const char *name, const QRect &place) {
        return placed(new W(&window), name, place);
    }
    template <class W> static W *placed(W *control, const char *name, const QRect &place) {
        control->setObjectName(QLatin1String(name));
        control->setGeometry(place);
        return control;
    }
    int textWidth(const QString &text) const { return QFontMetrics(window.font()).horizontalAdvance(text); }

    QWidget window;
};

bool anyContains(const QStringList &defects, const QString &part) {
    return std::any_of(defects.begin(), defects.end(), [&](const QString &d) { return d.contains(part); });
}

// The defects of the window that tell a text shown shortened.
QStringList shortened(Window &w) {
    static const QRegularExpression told(QStringLiteral(" shortened with \"…\"| cut off: "));
    return FitCheck::Check(&w.window, QStringLiteral("frmSAMPLE")).filter(told);
}

TEST(FitCheck, namesEachControlThatIsTooNarrowOutsideOrOverlapping) {
    Window w;
    w.add<QLabel>("labFITS", QStringLiteral("OK"), {10, 10, 60, 16});
    auto *narrow = w.add<QLabel>("labNARROW", kLong, {10, 40, 40, 16});
    w.add<QPushButton>("cmdOUTSIDE", QStringLiteral("Go"), {270, 150, 60, 24});
    w.add<QLabel>("labFIRST", QStringLiteral("Port"), {10, 100, 60, 16});
    w.add<QLabel>("labSECOND", QStringLiteral("Network"), {20, 102, 60, 16});
    auto *hidden = w.add<QLabel>("labHIDDEN", kLong, {10, 130, 20, 16});
    hidden->hide();
    // A label wide enough for its text, but a list without text stands over its end.
    const QString count = QStringLiteral("TCP Server connect count");
    w.add<QLabel>("labCOUNT", count, {10, 160, w.textWidth(count) + 4, 16});
    auto *list = new QComboBox(&w.window);
    list->setObjectName(QStringLiteral("cboCOUNT"));
    list->setGeometry(100, 158, 80, 20);
    // A frame drawn around a label, as its sibling, is no overlap.
    w.add<QGroupBox>("FrameAROUND", QStringLiteral("Around"), {200, 5, 90, 60});
    w.add<QLabel>("labINSIDE", QStringLiteral("Inside"), {210, 30, 60, 16});
    // Buttons stacked without a gap, one whose corner meets the corner of the one above, and one
    // a single pixel under another.
    w.add<QPushButton>("cmdTOP", QStringLiteral("A"), {100, 10, 60, 24});
    w.add<QPushButton>("cmdBELOW", QStringLiteral("B"), {100, 34, 60, 24});
    w.add<QPushButton>("cmdCORNER", QStringLiteral("C"), {160, 58, 30, 24});
    w.add<QPushButton>("cmdNEAR", QStringLiteral("N"), {100, 59, 50, 24}); // one pixel under cmdBELOW

    const QStringList defects = FitCheck::Check(&w.window, QStringLiteral("frmSAMPLE"));

    const int needed = Forms::MeasureText(narrow).needed;
    EXPECT_EQ(needed, w.textWidth(kLong));
    EXPECT_TRUE(anyContains(
        defects,
        QStringLiteral("frmSAMPLE: labNARROW \"%1\": text needs %2 px, has 40 px").arg(kLong).arg(needed)))
        << defects.join('\n').toStdString();
    EXPECT_TRUE(anyContains(
        defects,
        QStringLiteral(
            "frmSAMPLE: cmdOUTSIDE \"Go\": lies outside the window: 270,150 60x24 in 0,0 300x200")))
        << defects.join('\n').toStdString();
    EXPECT_TRUE(anyContains(
        defects, QStringLiteral("labFIRST \"Port\": text overlaps the text of labSECOND \"Network\"")))
        << defects.join('\n').toStdString();
    EXPECT_TRUE(
        anyContains(defects,
                    QStringLiteral("labCOUNT \"%1\": text at 10..%2 runs into cboCOUNT at 100,158 80x20")
                        .arg(count)
                        .arg(10 + w.textWidth(count))))
        << defects.join('\n').toStdString();
    EXPECT_TRUE(anyContains(defects, QStringLiteral("cmdTOP \"A\": touches cmdBELOW \"B\" at 100,34 60x24")))
        << defects.join('\n').toStdString();
    EXPECT_TRUE(
        anyContains(defects, QStringLiteral("cmdBELOW \"B\": touches cmdCORNER \"C\" at 160,58 30x24")))
        << defects.join('\n').toStdString();
    EXPECT_TRUE(
        anyContains(defects, QStringLiteral("cmdBELOW \"B\": stands close to cmdNEAR \"N\" at 100,59 50x24")))
        << defects.join('\n').toStdString();
    // The boxes of the two pairs whose texts meet overlap as well.
    EXPECT_TRUE(anyContains(
        defects, QStringLiteral("labFIRST \"Port\": box overlaps labSECOND \"Network\" at 20,102 50x14")))
        << defects.join('\n').toStdString();
    EXPECT_TRUE(anyContains(defects, QStringLiteral("labCOUNT \"%1\": box overlaps cboCOUNT").arg(count)))
        << defects.join('\n').toStdString();
    EXPECT_EQ(defects.size(), 9) << defects.join('\n').toStdString();
    EXPECT_FALSE(anyContains(defects, QStringLiteral("labFITS")));
    EXPECT_FALSE(anyContains(defects, QStringLiteral("labHIDDEN")));
}

TEST(FitCheck, leavesOutTheExceptionsAndLooksIntoFrames) {
    Window w;
    auto *frame = w.add<QGroupBox>("FrameA", QStringLiteral("Frame"), {10, 10, 200, 100});
    w.add<QLabel>("labIN", kLong, {10, 20, 30, 16}, frame);
    w.add<QPushButton>("cmdAWAY", QStringLiteral("T"), {400, 10, 20, 20});
    const FitCheck::Exception exceptions[] = {{"frmSAMPLE", "cmdAWAY", "placed outside on purpose"}};

    const QStringList defects = FitCheck::Check(&w.window, QStringLiteral("frmSAMPLE"), exceptions);

    ASSERT_EQ(defects.size(), 1) << defects.join('\n').toStdString();
    EXPECT_TRUE(defects.first().startsWith(QStringLiteral("frmSAMPLE: labIN")));
}

// A click on a part of a control's box that another's box covers reaches the one on top: no box
// lies over another's, unless one holds the other (a frame around it, a band it stands on, its
// container).  Where two frames overlap, the controls they hold are not named again; a scroll
// area's contents are looked into, and weighed against each other only.
TEST(FitCheck, namesEachControlWhoseBoxLiesOverAnothers) {
    Window w;
    // The box of the first option button reaches over the mark of the second.
    w.add<QRadioButton>("optNETWORK", QStringLiteral("Network"), {10, 10, 98, 20});
    w.add<QRadioButton>("optSERIAL", QStringLiteral("RS-232"), {100, 10, 88, 20});
    auto *frame = w.add<QGroupBox>("FrameA", QStringLiteral("A"), {10, 60, 120, 80});
    w.add<QCheckBox>("chkIN", QStringLiteral("In"), {10, 45, 100, 20}, frame);
    // A second frame over the first one's edge; its button meets the first one's check box.
    auto *second = w.add<QGroupBox>("FrameB", QStringLiteral("B"), {100, 100, 60, 60});
    w.add<QPushButton>("cmdB", QStringLiteral("B"), {0, 0, 40, 24}, second);
    // A band with a label on it, and a label whose box its container cuts off at the edge.
    w.add<QLabel>("labBAND", QString(), {180, 60, 110, 40})->setAutoFillBackground(true);
    w.add<QLabel>("labON", QStringLiteral("On"), {190, 70, 40, 16});
    auto *third = w.add<QGroupBox>("FrameC", QString(), {180, 110, 110, 50});
    w.add<QLabel>("labCUT", QStringLiteral("Cut"), {80, 10, 60, 16}, third);
    w.add<QLabel>("labBESIDE", QStringLiteral("Beside"), {292, 120, 8, 16});
    // Contents larger than their scroll area, which reach past a label beside it; two of their
    // option buttons overlap.
    auto *scroll = new QScrollArea(&w.window);
    scroll->setGeometry(10, 160, 150, 36);
    auto *contents = new QWidget;
    contents->resize(300, 100);
    w.add<QRadioButton>("optIN1", QStringLiteral("In 1"), {0, 0, 98, 20}, contents);
    w.add<QRadioButton>("optIN2", QStringLiteral("In 2"), {90, 0, 88, 20}, contents);
    scroll->setWidget(contents);
    w.add<QLabel>("labAFTER", QStringLiteral("After"), {170, 165, 100, 16});

    const QStringList defects = FitCheck::Check(&w.window, QStringLiteral("frmSAMPLE"));

    const QStringList overlaps = defects.filter(QStringLiteral(": box overlaps "));
    ASSERT_EQ(overlaps.size(), 3) << defects.join('\n').toStdString();
    EXPECT_EQ(overlaps.at(0),
              QStringLiteral("frmSAMPLE: optNETWORK \"Network\": box overlaps optSERIAL \"RS-232\" at "
                             "100,10 8x20"));
    EXPECT_EQ(overlaps.at(1),
              QStringLiteral("frmSAMPLE: FrameA \"A\": box overlaps FrameB \"B\" at 100,100 30x40"));
    EXPECT_TRUE(overlaps.at(2).startsWith(
        QStringLiteral("frmSAMPLE: optIN1 \"In 1\": box overlaps optIN2 \"In 2\" at ")))
        << overlaps.at(2).toStdString();
}

// A control drawn below another whose box covers the whole of its own takes no click at all: it
// lies wholly under it.  A frame drawn below what it holds, and a mark that lets the clicks through,
// cover nothing; where a frame lies under a band, the controls it holds are not named again.
TEST(FitCheck, namesEachControlLyingWhollyUnderAnothersBox) {
    Window w;
    // A frame made after the button is drawn over it; one made before is drawn around it.
    auto *under = w.add<QPushButton>("cmdUNDER", QStringLiteral("Apply"), {15, 25, 80, 24});
    w.add<QGroupBox>("FrameOVER", QStringLiteral("Over"), {5, 5, 110, 55});
    w.add<QGroupBox>("FrameAROUND", QStringLiteral("Around"), {150, 5, 110, 50});
    w.add<QPushButton>("cmdAROUND", QStringLiteral("Go"), {160, 20, 80, 24});
    w.add<QPushButton>("cmdMARKED", QStringLiteral("Marked"), {10, 70, 80, 24});
    w.add<QLabel>("labMARK", QString(), {5, 65, 90, 34})->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *page = w.add<QGroupBox>("FramePAGE", QString(), {150, 70, 110, 50});
    w.add<QPushButton>("cmdPAGE", QStringLiteral("Go"), {10, 15, 80, 24}, page);
    w.add<QLabel>("labBAND", QString(), {140, 65, 150, 60})->setAutoFillBackground(true);
    // Two buttons in the same place: the one below is covered whole.
    w.add<QPushButton>("cmdFIRST", QStringLiteral("1"), {10, 150, 60, 24});
    w.add<QPushButton>("cmdSECOND", QStringLiteral("2"), {10, 150, 60, 24});

    const QStringList covered = FitCheck::Check(&w.window, QStringLiteral("frmSAMPLE"))
                                    .filter(QStringLiteral(": lies wholly under "));

    EXPECT_EQ(
        covered,
        QStringList({QStringLiteral("frmSAMPLE: cmdUNDER \"Apply\": lies wholly under FrameOVER \"Over\" "
                                    "at 15,25 80x24"),
                     QStringLiteral("frmSAMPLE: FramePAGE: lies wholly under labBAND at 150,70 110x50"),
                     QStringLiteral("frmSAMPLE: cmdFIRST \"1\": lies wholly under cmdSECOND \"2\" at "
                                    "10,150 60x24")}));

    // Raised over the frame, the button takes its clicks again.
    under->raise();
    EXPECT_EQ(FitCheck::Check(&w.window, QStringLiteral("frmSAMPLE"))
                  .filter(QStringLiteral(": lies wholly under "))
                  .filter(QStringLiteral("cmdUNDER")),
              QStringList());
}

// A label, a button, a check box and a frame, each `width` wide with a neighbour right after it:
// where the fitting finds no room it shortens the text, and the check tells each of them once.
TEST(FitCheck, namesEachCaptionTheFittingShortened) {
    for (const bool room : {false, true}) {
        Window w;
        w.window.setFixedSize(400, 300);
        const int width = room ? 300 : 60;
        w.add<QLabel>("labNAME", kLong, {10, 10, width, 18});
        w.add<QPushButton>("cmdNAME", kLong, {10, 40, width, 24});
        w.add<QCheckBox>("chkNAME", kLong, {10, 80, width, 18});
        w.add<QGroupBox>("FrameNAME", kLong, {10, 110, width, 60});
        for (const auto &[name, y] : {std::pair{"cmdNEXT1", 10},
                                      std::pair{"cmdNEXT2", 40},
                                      std::pair{"cmdNEXT3", 77},
                                      std::pair{"cmdNEXT4", 110}})
            w.add<QPushButton>(name, QStringLiteral("Go"), {10 + width + 4, y, 60, 24});

        Forms::FitCaptions(&w.window);

        const QStringList told = shortened(w);
        EXPECT_EQ(told.size(), room ? 0 : 4) << told.join('\n').toStdString();
        for (const char *name : {"labNAME", "cmdNAME", "chkNAME", "FrameNAME"}) {
            const QStringList lines =
                told.filter(QStringLiteral("frmSAMPLE: %1 \"").arg(QLatin1String(name)));
            EXPECT_EQ(lines.size(), room ? 0 : 1) << name << "\n" << told.join('\n').toStdString();
            if (!lines.isEmpty()) {
                EXPECT_TRUE(lines.first().contains(
                    QStringLiteral("…\": text shortened with \"…\" from \"%1\", which takes ").arg(kLong)))
                    << lines.first().toStdString();
            }
        }
    }
}

// A table whose cells wrap their text, a tree with column titles and a list, each column `width`
// wide: an entry or a title wider than its column is told, drawn shortened with "…" where the
// view elides and cut off where it does not (a header elides nothing).  A list's entries take the
// width they need, and the list scrolls sideways.
TEST(FitCheck, namesEachViewEntryAndColumnTitleDrawnShortened) {
    for (const int width : {60, 260}) {
        Window w;
        w.window.setFixedSize(600, 300);
        auto *table = w.add<QTableWidget>("gridNAMES", {10, 10, width + 30, 60});
        table->setRowCount(1);
        table->setColumnCount(1);
        table->horizontalHeader()->hide();
        table->verticalHeader()->hide();
        table->setColumnWidth(0, width);
        table->setRowHeight(0, table->fontMetrics().height() + 4);
        table->setItem(0, 0, new QTableWidgetItem(kLong));
        auto *tree = w.add<QTreeWidget>("treeNAMES", {10, 80, 2 * width + 30, 100});
        tree->setRootIsDecorated(false);
        tree->header()->setStretchLastSection(false);
        tree->setHeaderLabels({QStringLiteral("Имя"), kLong});
        tree->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("1"), kLong}));
        tree->setColumnWidth(0, width);
        tree->setColumnWidth(1, width);
        auto *list = w.add<QListWidget>("lstNAMES", {10, 190, width + 30, 60});
        list->addItems({QStringLiteral("OK"), kLong});

        const QStringList told = shortened(w);

        const QStringList expected =
            width == 60
                ? QStringList{QStringLiteral("gridNAMES: entry \"%1\" at row 0, column 0 drawn "
                                             "shortened with \"…\": needs ")
                                  .arg(kLong),
                              QStringLiteral("treeNAMES: column title \"%1\" cut off: needs ").arg(kLong),
                              QStringLiteral("treeNAMES: entry \"%1\" at row 0, column 1 drawn "
                                             "shortened with \"…\": needs ")
                                  .arg(kLong)}
                : QStringList();
        ASSERT_EQ(told.size(), expected.size()) << width << "\n" << told.join('\n').toStdString();
        for (qsizetype i = 0; i < expected.size(); ++i)
            EXPECT_TRUE(told.at(i).startsWith(QStringLiteral("frmSAMPLE: ") + expected.at(i)))
                << told.at(i).toStdString();
    }
}

// Each entry of a drop-down list counts, as the list's box would show it once
// chosen, also where the list shows a short one, or none yet.  A list the user types into is left
// out.
TEST(FitCheck, namesEachListEntryCutOffOnceChosen) {
    for (const int width : {80, 300}) {
        Window w;
        w.window.setFixedSize(400, 200);
        const auto list = [&](const char *name, int y, int shown, bool editable) {
            auto *box = w.add<QComboBox>(name, {10, y, width, 22});
            box->setEditable(editable);
            box->addItems({QStringLiteral("Да"), kLong});
            box->setCurrentIndex(shown);
        };
        list("lstSHORT", 10, 0, false);
        list("lstNONE", 40, -1, false);
        list("lstTYPED", 70, 0, true);

        const QStringList told = FitCheck::Check(&w.window, QStringLiteral("frmSAMPLE"));

        const QStringList expected =
            width == 80
                ? QStringList{QStringLiteral("frmSAMPLE: lstSHORT \"Да\": entry \"%1\" cut off once chosen: "
                                             "needs ")
                                  .arg(kLong),
                              QStringLiteral("frmSAMPLE: lstNONE: entry \"%1\" cut off once chosen: needs ")
                                  .arg(kLong)}
                : QStringList();
        ASSERT_EQ(told.size(), expected.size()) << width << "\n" << told.join('\n').toStdString();
        for (qsizetype i = 0; i < expected.size(); ++i)
            EXPECT_TRUE(told.at(i).startsWith(expected.at(i))) << told.at(i).toStdString();
    }
}

// ListWidthForEntries is the narrowest width at which the list's longest entry shows whole once
// chosen, whatever the entry shown and the list's width now; a list without entries needs none.
TEST(FitCheck, aListAsWideAsItsEntriesNeedShowsEachOfThemWhole) {
    Window w;
    w.window.setFixedSize(400, 100);
    auto *list = w.add<QComboBox>("lstENTRIES", {10, 10, 300, 22});
    EXPECT_EQ(Forms::ListWidthForEntries(list), 0);
    list->addItems({QStringLiteral("Да"), kLong, QStringLiteral("1")});
    const int needed = Forms::ListWidthForEntries(list);
    ASSERT_GT(needed, w.textWidth(kLong));
    for (const int start : {40, 300}) {
        list->resize(start, 22);
        EXPECT_EQ(Forms::ListWidthForEntries(list), needed) << start;
    }
    for (const int width : {needed, needed - 1}) {
        list->resize(width, 22);
        const QStringList told = FitCheck::Check(&w.window, QStringLiteral("frmSAMPLE"));
        EXPECT_EQ(told.size(), width == needed ? 0 : 1) << width << "\n" << told.join('\n').toStdString();
    }
}

// A caption that fills its button edge to edge, or a list entry that runs up to the drop-down
// arrow, touches the control's frame: it needs the style's button margin besides its width.
TEST(FitCheck, aButtonOrListTextTouchingItsEdgesLacksRoomUntilFitted) {
    Window w;
    const QString caption = QStringLiteral("Загрузить и применить");
    auto *button = w.add<QPushButton>("cmdFULL", caption, {10, 10, 200, 24});
    auto *list = new QComboBox(&w.window);
    list->setObjectName(QStringLiteral("lstFULL"));
    list->addItem(QStringLiteral("Эмбедированный  *"));
    list->setGeometry(10, 50, 200, 20);
    // Each control just as wide as its bare text needs.
    for (QWidget *control : {static_cast<QWidget *>(button), static_cast<QWidget *>(list)}) {
        const Forms::TextFit fit = Forms::MeasureText(control);
        const int text = fit.textRect.width();
        control->resize(control->width() - fit.available + text, control->height());
        EXPECT_GT(Forms::MeasureText(control).needed, Forms::MeasureText(control).available)
            << FitCheck::ControlName(control).toStdString();
    }
    const QStringList defects = FitCheck::Check(&w.window, QStringLiteral("frmSAMPLE"));
    EXPECT_TRUE(anyContains(defects, QStringLiteral("cmdFULL \"%1\": text needs").arg(caption)))
        << defects.join('\n').toStdString();
    EXPECT_TRUE(anyContains(defects, QStringLiteral("lstFULL \"Эмбедированный  *\": text needs")))
        << defects.join('\n').toStdString();

    const int buttonWidth = button->width();
    Forms::FitCaptions(&w.window);
    EXPECT_GT(button->width(), buttonWidth);
    EXPECT_EQ(button->text(), caption) << "room to grow: nothing elided";
    EXPECT_TRUE(FitCheck::Check(&w.window, QStringLiteral("frmSAMPLE")).isEmpty())
        << FitCheck::Check(&w.window, QStringLiteral("frmSAMPLE")).join('\n').toStdString();
}

// A button grown for its caption keeps room on either side of what the caption draws, and stops
// short of its frame's border; a symbol's blank advance counts as room.
TEST(FitCaptions, aGrownButtonKeepsRoomBesideItsCaptionAndClearOfItsFrame) {
    Window w;
    w.window.setFixedSize(400, 200);
    const QString caption = QStringLiteral("Настроить параметры связи в приборе...");
    const int text = w.textWidth(caption);
    auto *frame = w.add<QGroupBox>("FrameHEAD", QStringLiteral("Head"), {10, 10, 80 + text, 80});
    // As wide as the caption with the style's margin (four pixels a side), its outline three
    // pixels clear of the frame's right border.
    auto *button =
        w.add<QPushButton>("cmdLINK", caption, {frame->width() - 5 - (text + 8), 30, text + 8, 40}, frame);
    auto *symbol = w.add<QPushButton>("cmdUP", QStringLiteral("▲"), {10, 30, 20, 20}, frame);
    const QStringList before = FitCheck::Check(&w.window, QStringLiteral("frmSAMPLE"));
    EXPECT_TRUE(anyContains(before, QStringLiteral("cmdLINK \"%1\": text needs").arg(caption)))
        << before.join('\n').toStdString();

    Forms::FitCaptions(&w.window);

    EXPECT_EQ(button->text(), caption);
    const int room = (button->width() - QFontMetrics(button->font()).tightBoundingRect(caption).width()) / 2;
    EXPECT_GE(room, Forms::kButtonTextRoom);
    EXPECT_GE(frame->width() - 1 - (button->geometry().right() + 1), Forms::kFrameGap)
        << "clear pixels between the button and the frame's right border";
    EXPECT_EQ(symbol->width(), 20);
    EXPECT_TRUE(FitCheck::Check(&w.window, QStringLiteral("frmSAMPLE")).isEmpty())
        << FitCheck::Check(&w.window, QStringLiteral("frmSAMPLE")).join('\n').toStdString();
}

// A label's text keeps a gap from the field it names beside it: the check names one whose text
// ends closer, and FitCaptions grows a label towards its field only up to that gap.
TEST(FitCheck, aLabelsTextKeepsItsGapFromTheFieldItNames) {
    Window w;
    const QString baud = QStringLiteral("Скорость обмена");
    const int text = w.textWidth(baud);
    const struct {
        const char *name;
        int gap; ///< between the text's end and the field
        bool rightAligned;
        bool told;
    } cases[] = {
        {"labTOUCH", 0, false, true},
        {"labONE", 1, true, true},
        {"labCLOSE", Forms::kLabelGap - 1, false, true},
        {"labGAP", Forms::kLabelGap, true, false},
    };
    int y = 10;
    for (const auto &c : cases) {
        auto *label = w.add<QLabel>(c.name, baud, {10, y, text + (c.rightAligned ? 20 : 0), 16});
        if (c.rightAligned)
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto *field = new QComboBox(&w.window);
        field->setObjectName(QStringLiteral("lst") + QLatin1String(c.name).mid(3));
        field->setGeometry(label->geometry().right() + 1 + c.gap, y - 2, 60, 20);
        y += 30;
    }
    // A label that names no field: the next control to its right is a button.
    w.add<QLabel>("labBUTTON", baud, {10, y, text, 16});
    w.add<QPushButton>("cmdNEXT", QStringLiteral("Go"), {10 + text, y - 2, 40, 20});

    const QStringList defects = FitCheck::Check(&w.window, QStringLiteral("frmSAMPLE"));
    for (const auto &c : cases)
        EXPECT_EQ(anyContains(defects,
                              QStringLiteral("%1 \"%2\": text ends %3 px before lst%4")
                                  .arg(QLatin1String(c.name), baud)
                                  .arg(c.gap)
                                  .arg(QLatin1String(c.name).mid(3))),
                  c.told)
            << c.name << "\n"
            << defects.join('\n').toStdString();
    EXPECT_EQ(defects.size(), 3) << defects.join('\n').toStdString();

    // Grown into room on its right, a label stops the gap short of its field.
    Window grown;
    auto *label = grown.add<QLabel>("labBAUD", baud, {10, 10, text / 2, 16});
    auto *field = new QComboBox(&grown.window);
    field->setGeometry(10 + text + 1, 8, 60, 20);
    Forms::FitCaptions(&grown.window);
    EXPECT_TRUE(Forms::MeasureText(label).fits());
    EXPECT_EQ(label->geometry().right() + 1 + Forms::kLabelGap, field->x());
    EXPECT_TRUE(FitCheck::Check(&grown.window, QStringLiteral("frmSAMPLE")).isEmpty())
        << FitCheck::Check(&grown.window, QStringLiteral("frmSAMPLE")).join('\n').toStdString();
}

TEST(FitCaptions, growsIntoFreeRoomTheWindowWhereItMustAndElidesOnlyWithoutRoom) {
    Window w;
    auto *intoRoom = w.add<QLabel>("labROOM", kLong, {10, 10, 40, 16});
    auto *rightAligned = w.add<QLabel>("labRIGHT", kLong, {200, 40, 40, 16});
    rightAligned->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    w.add<QPushButton>("cmdNEXT", QStringLiteral("..."), {240, 40, 50, 20});
    // Between two captioned buttons, each as wide as its caption needs: no room either way.
    auto *boxed = w.add<QLabel>("labBOXED", kLong, {30, 80, 40, 16});
    auto *left = w.add<QPushButton>("cmdLEFT", QStringLiteral("<"), {0, 76, 30, 24});
    auto *right = w.add<QPushButton>("cmdRIGHT", QStringLiteral(">"), {70, 76, 30, 24});
    boxed->setToolTip(QStringLiteral("Design tip"));
    auto *frame = w.add<QGroupBox>("FrameEDGE", QStringLiteral("Frame"), {100, 120, 190, 60});
    auto *atEdge = w.add<QPushButton>("cmdEDGE", kLong + kLong, {10, 26, 170, 24}, frame);

    Forms::FitCaptions(&w.window);

    for (QWidget *control : {static_cast<QWidget *>(intoRoom),
                             static_cast<QWidget *>(rightAligned),
                             static_cast<QWidget *>(atEdge)})
        EXPECT_TRUE(Forms::MeasureText(control).fits()) << FitCheck::ControlName(control).toStdString();
    EXPECT_EQ(intoRoom->x(), 10);
    EXPECT_EQ(rightAligned->geometry().right(), 239) << "grows to the left, staying beside its control";
    EXPECT_GT(w.window.width(), 300) << "the frame and the window grew for the button at their edge";
    EXPECT_EQ(frame->geometry().right(), w.window.width() - 11);
    EXPECT_EQ(boxed->geometry(), QRect(30, 80, 40, 16)) << "its neighbours stop it on both sides";
    EXPECT_TRUE(boxed->text().endsWith(QChar(0x2026))) << boxed->text().toStdString();
    for (QPushButton *neighbour : {left, right}) {
        EXPECT_EQ(neighbour->width(), 30) << "room for its own caption";
        EXPECT_FALSE(neighbour->text().endsWith(QChar(0x2026))) << neighbour->text().toStdString();
    }
    EXPECT_EQ(boxed->toolTip(), kLong + QStringLiteral("\nDesign tip"));
    // The fit check names the one text shortened.
    const QStringList defects = FitCheck::Check(&w.window, QStringLiteral("frmSAMPLE"));
    ASSERT_EQ(defects.size(), 1) << defects.join('\n').toStdString();
    EXPECT_TRUE(defects.first().startsWith(
        QStringLiteral("frmSAMPLE: labBOXED \"%1\": text shortened with \"…\" from \"%2\"")
            .arg(boxed->text(), kLong)))
        << defects.first().toStdString();

    // Room that comes free later gives an elided text back whole, with its own tool tip.
    right->move(260, 76);
    Forms::FitCaptions(&w.window);
    EXPECT_EQ(boxed->text(), kLong);
    EXPECT_TRUE(Forms::MeasureText(boxed).fits());
    EXPECT_EQ(boxed->toolTip(), QStringLiteral("Design tip"));
    EXPECT_TRUE(Forms::WholeText(boxed).isNull());
}

// Controls in a column, each box reaching a row into the next: one below at the same column is
// no neighbour on the right, and each grows into the room beside it.
TEST(FitCaptions, aControlBelowAtTheSameColumnLeavesTheRoomToTheRight) {
    Window w;
    auto *title = w.add<QLabel>("labTITLE", kLong, {10, 10, 40, 18});
    auto *below = w.add<QCheckBox>("chkBELOW", kLong, {10, 27, 40, 18});

    Forms::FitCaptions(&w.window);

    for (QWidget *control : {static_cast<QWidget *>(title), static_cast<QWidget *>(below)}) {
        EXPECT_EQ(Forms::WholeText(control), QString()) << FitCheck::ControlName(control).toStdString();
        EXPECT_TRUE(Forms::MeasureText(control).fits()) << FitCheck::ControlName(control).toStdString();
        EXPECT_EQ(control->x(), 10) << FitCheck::ControlName(control).toStdString();
    }
    EXPECT_EQ(w.window.width(), 300);
}

// A right-aligned label at the left edge of a frame, a button right after it: the frame grows to
// the left, and what it holds stays where it showed on the screen while the label takes the room.
TEST(FitCaptions, aFrameGrowingLeftKeepsWhatItHoldsWhereItShowed) {
    Window w;
    const int missing = 30;
    auto *frame = w.add<QGroupBox>("FrameRIGHT", QString(), {100, 20, 190, 60});
    auto *label =
        w.add<QLabel>("labRIGHT", kLong, {1 + Forms::kFrameGap, 20, w.textWidth(kLong) - missing, 16}, frame);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *button = w.add<QPushButton>(
        "cmdAFTER", QStringLiteral("Go"), {label->geometry().right() + 4, 16, 40, 24}, frame);
    const auto onScreen = [&w](const QWidget *control) {
        return QRect(control->mapTo(&w.window, QPoint(0, 0)), control->size());
    };
    const QRect labelBefore = onScreen(label);
    const QRect buttonBefore = onScreen(button);

    Forms::FitCaptions(&w.window);

    EXPECT_TRUE(Forms::MeasureText(label).fits());
    EXPECT_EQ(label->text(), kLong);
    EXPECT_EQ(onScreen(label), labelBefore.adjusted(-missing, 0, 0, 0)) << "grown to the left only";
    EXPECT_EQ(onScreen(button), buttonBefore);
    EXPECT_EQ(frame->geometry(), QRect(100 - missing, 20, 190 + missing, 60));
    EXPECT_TRUE(FitCheck::Check(&w.window, QStringLiteral("frmSAMPLE")).isEmpty())
        << FitCheck::Check(&w.window, QStringLiteral("frmSAMPLE")).join('\n').toStdString();
}

// Without room, a text is cut so that it fits with what the control shows besides it: a frame
// title keeps its margins, a button's caption its icon.
TEST(FitCaptions, anElidedTextKeepsRoomForAFrameTitlesMarginsAndAnIcon) {
    Window w;
    // Each between two labels that fill their places: no room either way.
    auto *frame = w.add<QGroupBox>("FrameBOXED", kLong + kLong, {30, 10, 150, 60});
    w.add<QLabel>("labFRAMELEFT", QStringLiteral("<"), {0, 30, 30, 24});
    w.add<QLabel>("labFRAMERIGHT", QStringLiteral(">"), {180, 30, 30, 24});
    auto *iconed = w.add<QPushButton>("cmdICON", kLong, {30, 100, 150, 24});
    QPixmap picture(16, 16);
    picture.fill(Qt::darkGreen);
    iconed->setIcon(QIcon(picture));
    w.add<QLabel>("labICONLEFT", QStringLiteral("<"), {0, 100, 30, 24});
    w.add<QLabel>("labICONRIGHT", QStringLiteral(">"), {180, 100, 30, 24});

    Forms::FitCaptions(&w.window);

    EXPECT_TRUE(frame->title().endsWith(QChar(0x2026))) << frame->title().toStdString();
    EXPECT_TRUE(iconed->text().endsWith(QChar(0x2026))) << iconed->text().toStdString();
    for (QWidget *control : {static_cast<QWidget *>(frame), static_cast<QWidget *>(iconed)}) {
        EXPECT_EQ(control->geometry().width(), 150) << FitCheck::ControlName(control).toStdString();
        EXPECT_TRUE(Forms::MeasureText(control).fits()) << FitCheck::ControlName(control).toStdString();
    }
    // The fit check names the two texts shortened, and nothing else.
    const QStringList defects = FitCheck::Check(&w.window, QStringLiteral("frmSAMPLE"));
    EXPECT_EQ(defects.size(), 2) << defects.join('\n').toStdString();
    EXPECT_EQ(defects.filter(QStringLiteral(": text shortened with \"…\" from ")).size(), 2)
        << defects.join('\n').toStdString();
}

// Hidden controls are left as they are: nothing grows for them, and their texts stay whole.
TEST(FitCaptions, hiddenControlsWidenNothingAndKeepTheirTexts) {
    Window w;
    auto *label = w.add<QLabel>("labHIDDEN", kLong, {250, 150, 40, 16});
    auto *frame = w.add<QGroupBox>("FrameHIDDEN", QString(), {150, 10, 140, 60});
    auto *inside = w.add<QPushButton>("cmdINSIDE", kLong + kLong, {10, 20, 120, 24}, frame);
    label->hide();
    frame->hide();

    Forms::FitCaptions(&w.window);

    EXPECT_EQ(w.window.width(), 300);
    EXPECT_EQ(label->geometry(), QRect(250, 150, 40, 16));
    EXPECT_EQ(label->text(), kLong);
    EXPECT_EQ(frame->geometry(), QRect(150, 10, 140, 60));
    EXPECT_EQ(inside->text(), kLong + kLong);
}

// A page built hidden after its window was shown is fitted as FitCaptions fits it built before:
// its controls grow into room, the page and the window grow for a control at their edge, and a
// text without room is elided.
TEST(FitCaptions, aPageBuiltAfterTheWindowShowedFitsAsIfBuiltBefore) {
    const auto buildPage = [](Window &w) {
        auto *page = w.add<QGroupBox>("FramePAGE", QString(), {10, 10, 280, 180});
        w.add<QLabel>("labROOM", kLong, {10, 20, 40, 16}, page);
        w.add<QLabel>("labBOXED", kLong, {10, 50, 40, 16}, page);
        w.add<QPushButton>("cmdRIGHT", QStringLiteral(">"), {50, 46, 30, 24}, page);
        w.add<QPushButton>("cmdEDGE", kLong + kLong, {100, 100, 170, 24}, page);
        return page;
    };
    const auto seen = [](const Window &w) {
        QStringList lines{QStringLiteral("window %1").arg(w.window.width())};
        for (const QWidget *c : w.window.findChildren<QWidget *>()) {
            const QAbstractButton *button = qobject_cast<const QAbstractButton *>(c);
            const QLabel *label = qobject_cast<const QLabel *>(c);
            const QRect r = c->geometry();
            lines << QStringLiteral("%1 %2,%3 %4x%5 %6")
                         .arg(c->objectName())
                         .arg(r.x())
                         .arg(r.y())
                         .arg(r.width())
                         .arg(r.height())
                         .arg(label    ? label->text()
                              : button ? button->text()
                                       : QString());
        }
        return lines;
    };
    Window before;
    buildPage(before);
    Forms::FitCaptions(&before.window);

    Window after;
    after.window.show();
    QWidget *page = buildPage(after);
    ASSERT_TRUE(page->isHidden());
    Forms::FitCaptionsIn(page, &after.window);

    EXPECT_GT(before.window.width(), 300);
    EXPECT_EQ(seen(after), seen(before));
}

} // namespace
