// The layout-variant chooser on the shipped layouts: what it lists for a model, the pre-selection,
// its results, the wheel, and the main window's variant buttons that open it.
#include "multiviewer/frm_variant.h"

#include "multiviewer/tests/frm_main_test_support.h"

#include "common/ini_files_api.h"
#include "platform/grid.h"
#include "testkit/qstring_printer.h"
#include "testkit/screen_child.h"
#include "testkit/table_view_position.h"
#include "testkit/user_input.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

using MAIN::g;

class VariantChooser : public MainTest::MainWindow {
  protected:
    /// The main window on VMV-41 (one output: the layouts of several outputs are not offered).
    void SetUp() override {
        MainWindow::SetUp();
        writeSettings({"selectedmodel=VMV-41"});
        start();
        sent();
    }
    void TearDown() override {
        chooser.reset();
        MainWindow::TearDown();
    }

    /// Opens the chooser (not modally) with the layout to pre-select and the slot's default.
    frmVARIANT &open(int preselect, const char *defaultId = "3-3") {
        window().gDialogIndex = preselect;
        window().gDialogResult = -1;
        IniFilesAPI::state().gIniValue = QLatin1String(defaultId);
        chooser = std::make_unique<frmVARIANT>(form.get());
        chooser->Show();
        return *chooser;
    }
    /// The layout indices of the listed rows, top to bottom.
    QList<int> listed() const {
        QList<int> numbers;
        for (int row = 1; row < chooser->gridLAYOUTS->Rows(); ++row) {
            if (chooser->gridLAYOUTS->RowHeight(row) > 0)
                numbers.append(chooser->gridLAYOUTS->TextMatrix(row, 0).toInt());
        }
        return numbers;
    }
    /// Forty more layouts for the model, so that the list is longer than the grid.
    static void lengthenTable() {
        const MAIN::LayoutEntry four = g().gLayouts.at(layoutIndex("4-1"));
        for (int i = 1; i <= 40; ++i) {
            g().gLayouts.append(four);
            g().gLayouts.last().Id = QStringLiteral("4-T-%1").arg(i);
        }
    }
    static QList<int> offeredTo(int modelId) {
        QList<int> indices;
        for (int i = 1; i < g().gLayouts.size(); ++i) {
            if (!g().gLayouts.at(i).Commands[modelId].isEmpty())
                indices.append(i);
        }
        return indices;
    }

    std::unique_ptr<frmVARIANT> chooser;
};

TEST_F(VariantChooser, ListsTheLayoutsOfTheModelByTheirTableIndices) {
    frmVARIANT &v = open(layoutIndex("3-3"));
    const QList<int> offered = offeredTo(model().Id);
    ASSERT_LT(offered.size(), g().gLayouts.size() - 1); // some are for several outputs only
    EXPECT_EQ(listed(), offered);
    EXPECT_FALSE(listed().contains(layoutIndex("2-2")));
    EXPECT_EQ(v.gridLAYOUTS->Rows(), g().gLayouts.size());
    const int row = int(offered.indexOf(layoutIndex("3-3"))) + 1;
    EXPECT_EQ(v.gridLAYOUTS->TextMatrix(row, 2),
              g().gLayouts.at(layoutIndex("3-3")).LocalNames.value(g().gTongueIndex));
    EXPECT_FALSE(v.gridLAYOUTS->TextMatrix(row, 2).isEmpty());
    EXPECT_FALSE(v.gridLAYOUTS->CellPicture(row, 1).isNull());
    EXPECT_EQ(v.gridLAYOUTS->RowHeight(row), 33 * 15);
}

// The columns fill the grid up to its scroll bar, with or without one: no empty strip beside it.
TEST_F(VariantChooser, TheColumnsFillTheGridUpToItsScrollBar) {
    for (const bool longList : {false, true}) {
        if (longList)
            lengthenTable();
        frmVARIANT &v = open(layoutIndex("3-3"));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
        QCoreApplication::processEvents();
        Forms::Grid *grid = v.gridLAYOUTS;
        if (longList) {
            EXPECT_TRUE(grid->verticalScrollBar()->isVisible());
        }
        const int columns = grid->columnWidth(0) + grid->columnWidth(1) + grid->columnWidth(2);
        EXPECT_EQ(columns, grid->viewport()->width()) << (longList ? "long list" : "short list");
        chooser.reset();
    }
}

TEST_F(VariantChooser, APreselectedRowStandsFourthFromTheTop) {
    lengthenTable();
    const QList<int> offered = offeredTo(model().Id);
    ASSERT_GE(offered.size(), 14);
    frmVARIANT &tenth = open(offered.at(9));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tenth));
    EXPECT_EQ(tenth.gridLAYOUTS->TopRow(), 7);
    EXPECT_EQ(tenth.gridLAYOUTS->Row(), 10);
    EXPECT_EQ(tenth.txtSELECTED->text(), QStringLiteral("(%1)").arg(offered.at(9)));
    EXPECT_EQ(window().gDialogIndex, offered.at(9));
    chooser.reset();

    frmVARIANT &second = open(offered.at(1));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&second));
    EXPECT_EQ(second.gridLAYOUTS->TopRow(), 1); // the list from its first row
    EXPECT_EQ(second.gridLAYOUTS->Row(), 2);
}

// Two layouts more than the grid holds, the last one pre-selected: the list stands at its end and
// the row at its top shows whole under the header, not cut by it.
TEST_F(VariantChooser, AtTheEndOfTheListTheTopRowShowsWhole) {
    const MAIN::LayoutEntry four = g().gLayouts.at(layoutIndex("4-1"));
    for (const char *id : {"4-T-1", "4-T-2"}) {
        g().gLayouts.append(four);
        g().gLayouts.last().Id = QLatin1String(id);
    }
    const QList<int> offered = offeredTo(model().Id);
    frmVARIANT &v = open(offered.last());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    QCoreApplication::processEvents();
    Forms::Grid *grid = v.gridLAYOUTS;
    ASSERT_GT(grid->verticalScrollBar()->maximum(), 0); // the list is longer than the grid
    const int top = grid->rowAt(0);
    EXPECT_EQ(grid->rowViewportPosition(top), 0) << "row " << top;
    const int last = int(offered.size()) - 1;
    EXPECT_LE(grid->rowViewportPosition(last) + grid->rowHeight(last), grid->viewport()->height());
}

TEST_F(VariantChooser, WithoutAListedPreselectionTheCursorStaysOnTheLastRowItVisited) {
    const QList<int> offered = offeredTo(model().Id);
    frmVARIANT &none = open(0);
    EXPECT_EQ(window().gDialogIndex, offered.last()); // the last listed layout
    EXPECT_EQ(none.txtSELECTED->text(), QStringLiteral("(%1)").arg(offered.last()));
    chooser.reset();

    frmVARIANT &unlisted = open(layoutIndex("2-2"));
    EXPECT_EQ(unlisted.gridLAYOUTS->Row(), unlisted.gridLAYOUTS->Rows() - 1);
    EXPECT_EQ(unlisted.txtSELECTED->text(), "(0)");
    EXPECT_EQ(window().gDialogIndex, 0);
}

TEST_F(VariantChooser, TheButtonsKeysAndDoubleClickGiveTheDesignedResults) {
    const int pip = layoutIndex("2-8-M");
    const int three = layoutIndex("3-3");
    struct Case {
        const char *name;
        std::function<void(frmVARIANT &)> act;
        int result;
        int index;
    };
    const Case cases[] = {
        {"Escape cancels", [](frmVARIANT &v) { QTest::keyClick(&v, Qt::Key_Escape); }, 0, 0},
        {"the cancel button", [](frmVARIANT &v) { v.cmdCANCEL->click(); }, 0, 0},
        {"Enter selects and applies", [](frmVARIANT &v) { QTest::keyClick(&v, Qt::Key_Return); }, 2, pip},
        {"select only", [](frmVARIANT &v) { v.cmdSELECT->click(); }, 1, pip},
        {"D goes back to the slot's default",
         [](frmVARIANT &v) {
             v.cmdDEFAULT->click();
             v.cmdSELECT->click();
         },
         1,
         three},
        {"the close box", [](frmVARIANT &v) { v.close(); }, 0, pip},
        {"a double click on a row",
         [&](frmVARIANT &v) {
             const int row = int(offeredTo(1).indexOf(three));
             QWidget *cells = v.gridLAYOUTS->viewport();
             const QPoint at = v.gridLAYOUTS->visualItemRect(v.gridLAYOUTS->item(row, 2)).center();
             QTest::mouseClick(cells, Qt::LeftButton, {}, at);
             QTest::mouseDClick(cells, Qt::LeftButton, {}, at);
         },
         2,
         three},
    };
    for (const Case &c : cases) {
        frmVARIANT &v = open(pip);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
        c.act(v);
        EXPECT_FALSE(v.isVisible()) << c.name;
        EXPECT_EQ(window().gDialogResult, c.result) << c.name;
        EXPECT_EQ(window().gDialogIndex, c.index) << c.name;
        chooser.reset();
    }
}

// Moved by the keys from the number cell (as it opens) or from a name clicked, the cursor takes the
// whole row's selection along: its three cells are selected and drawn highlighted, and the
// chooser names its layout.
TEST_F(VariantChooser, TheKeysMoveTheWholeRowsSelection) {
    lengthenTable();
    const QList<int> offered = offeredTo(model().Id);
    frmVARIANT &v = open(offered.at(1));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    Forms::Grid *grid = v.gridLAYOUTS;
    ASSERT_EQ(QApplication::focusWidget(), grid);
    const auto check = [&](const char *step) {
        SCOPED_TRACE(step);
        const int row = grid->Row();
        QList<std::pair<int, int>> selected;
        for (const QModelIndex &index : grid->selectionModel()->selectedIndexes())
            selected.append({index.row() + 1, index.column()});
        std::sort(selected.begin(), selected.end());
        EXPECT_EQ(selected, (QList<std::pair<int, int>>{{row, 0}, {row, 1}, {row, 2}}));
        EXPECT_EQ(v.txtSELECTED->text(), QStringLiteral("(%1)").arg(grid->TextMatrix(row, 0)));
        EXPECT_EQ(window().gDialogIndex, grid->TextMatrix(row, 0).toInt());
        // Drawn so: each cell of the row in the highlight colour at its edge (clear of its number,
        // picture and name), the row above not.
        const QImage drawn = grid->viewport()->grab().toImage();
        const QColor highlight = grid->palette().color(QPalette::Active, QPalette::Highlight);
        const auto highlighted = [&](QPoint at) {
            const QColor c = drawn.pixelColor(at);
            return qAbs(c.red() - highlight.red()) + qAbs(c.green() - highlight.green()) +
                       qAbs(c.blue() - highlight.blue()) <=
                   6;
        };
        for (int col = 0; col <= 2; ++col) {
            const QRect cell = grid->visualRect(grid->model()->index(row - 1, col));
            EXPECT_TRUE(highlighted({cell.left() + 1, cell.center().y()})) << "column " << col;
            const QRect above = cell.translated(0, -cell.height());
            if (above.top() >= 0) {
                EXPECT_FALSE(highlighted({above.left() + 1, above.center().y()})) << "column " << col;
            }
        }
    };
    check("opened");
    TypeKey(Qt::Key_Down);
    check("Down from the number");
    const QRect name = grid->visualItemRect(grid->item(grid->Row() - 1 + 1, 2));
    ClickAt(grid->viewport(), name.center());
    check("a name clicked");
    TypeKey(Qt::Key_Down);
    check("Down from the name");
    TypeKey(Qt::Key_PageDown);
    check("Page Down");
    TypeKey(Qt::Key_Up);
    check("Up");
}

TEST_F(VariantChooser, AnUnknownDefaultOnlyRefreshesTheSelection) {
    frmVARIANT &v = open(layoutIndex("2-8-M"), "no-such-layout");
    v.cmdDEFAULT->click();
    EXPECT_EQ(window().gDialogIndex, layoutIndex("2-8-M"));
}

TEST_F(VariantChooser, OneWheelNotchScrollsTheListOneRow) {
    lengthenTable();
    const QList<int> offered = offeredTo(model().Id);
    frmVARIANT &v = open(offered.at(9));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    ASSERT_EQ(v.gridLAYOUTS->TopRow(), 7);
    const auto turn = [&](int angle) {
        QWidget *cells = v.gridLAYOUTS->viewport();
        const QPoint at(20, 20);
        QWheelEvent event(at,
                          cells->mapToGlobal(at),
                          QPoint(),
                          QPoint(0, angle),
                          Qt::NoButton,
                          Qt::NoModifier,
                          Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(cells, &event);
    };
    turn(120); // away from the user
    EXPECT_EQ(v.gridLAYOUTS->TopRow(), 6);
    turn(-120);
    turn(-120);
    EXPECT_EQ(v.gridLAYOUTS->TopRow(), 8);
}

class VariantChooserInTheProgram : public MainTest::MainWindow {};

// The four-output model with the user's four PIP layouts on, listed first: the chooser opened with
// the variant button of slot W, as a user opens it, shows the slot's layout chosen and in view, its
// scroll bar where the rows in view are, and the wheel over the list moves it a row a notch up to
// the user's layouts and down to the end, the bar following.
TEST_F(VariantChooserInTheProgram, ReachesTheUsersPIPLayoutsWithTheWheel) {
    // On a laptop's screen, where the window and the chooser show whole.
    if (!ScreenChild::On(QSize(1366, 768),
                         QStringLiteral("VariantChooserInTheProgram.ReachesTheUsersPIPLayoutsWithTheWheel")))
        return;
    writeSettings({"selectedmodel=VMV-44W",
                   "userallowalterlayouts=1",
                   "userlayoutvariants=3",
                   "pipusermode=1,1,1 1 20 20",
                   "pipusermode=2,1,80 1 20 20",
                   "pipusermode=3,1,1 80 20 20",
                   "pipusermode=4,1,80 80 20 20"});
    frmMAIN &f = start();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    readBack();
    const int chosen = f.SlotLayout[1];
    ASSERT_GT(chosen, 4);
    MainTest::OnModal<frmVARIANT> chooser([&](frmVARIANT &v) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
        QCoreApplication::processEvents();
        Forms::Grid *grid = v.gridLAYOUTS;
        QList<int> listed;
        for (int row = 1; row < grid->Rows(); ++row) {
            if (grid->RowHeight(row) > 0)
                listed.append(row);
        }
        for (int row = 1; row <= 4; ++row)
            EXPECT_EQ(grid->TextMatrix(row, 2), QStringLiteral("PIP User%1").arg(row));
        ASSERT_EQ(grid->TextMatrix(grid->Row(), 0), QString::number(chosen));
        EXPECT_TRUE(RowsShownWhole(*grid).contains(grid->Row() - 1)) << "the chosen row in view";
        QScrollBar *bar = grid->verticalScrollBar();
        ASSERT_GT(bar->maximum(), 0) << "the list is longer than the view";
        ExpectViewAgreesWithItsBar(*grid, "opened");
        const QPoint over(grid->viewport()->width() / 2, grid->viewport()->height() / 2);
        const auto notch = [&](int notches, int value, const std::string &where) {
            TurnWheel(grid->viewport(), over, notches);
            EXPECT_EQ(bar->value(), value) << where;
            EXPECT_EQ(ExpectViewAgreesWithItsBar(*grid, where), value) << where;
        };
        for (int value = bar->value() - 1; value >= 0; --value)
            notch(-1, value, "up to the top, at " + std::to_string(value));
        EXPECT_TRUE(RowsShownWhole(*grid).contains(0)) << "PIP User1 in view";
        for (int value = 1; value <= bar->maximum(); ++value)
            notch(1, value, "down to the end, at " + std::to_string(value));
        EXPECT_TRUE(RowsShownWhole(*grid).contains(int(listed.size()) - 1)) << "the last layout in view";
    });
    ClickAt(f.cmdVARIANT(1), f.cmdVARIANT(1)->rect().center());
    EXPECT_EQ(chooser.handled, 1);
}

TEST_F(VariantChooser, TheMainWindowsVariantButtonStoresAndAppliesTheChoice) {
    const int four = layoutIndex("4-1");
    QTimer::singleShot(0, [four] {
        for (Forms::Form *f : Forms::Form::LoadedForms()) {
            if (auto *v = qobject_cast<frmVARIANT *>(f)) {
                v->SelectLayout(four);
                v->gridLAYOUTS_Click();
                v->cmdSELECT_APPLY->click();
            }
        }
    });
    form->cmdVARIANT(2)->click();
    EXPECT_EQ(g().gLayVariant[3], "4-1");
    EXPECT_EQ(form->SlotLayout[2], four);
    EXPECT_EQ(sent(), QStringList{"SET MULTIVIEW 4xWIN"}); // applied at once
}

} // namespace
