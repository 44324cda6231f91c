// The settings page of frmMAIN: the operating modes of the pair, each with its Apply button.
#include "extender/frm_main.h"

#include "extender/frm_main_rows.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

namespace {

// Lays out the settings of the pair in two columns, each walked from top to bottom by a running
// row position. The texts, the list members, the command words and the Apply indexes come from
// constant tables, so most changes to a setting are made in a table and not in the layout code.
// After that the poll fills the controls through showValue, and cmdAPPLY_Click sends a chosen
// value back using the button's Tag. The command words therefore have to agree with the rows that
// IO::FindRow searches.
constexpr int kFirstRowTop = 1035;
constexpr int kRowStep = 420;

// The two columns differ in widths as well as in position, so a control's place has to be taken
// from the column it belongs to.
constexpr frmMAIN::Column kLeftColumn{120, 1560, 1740, 1980, 3780};
constexpr frmMAIN::Column kRightColumn{5040, 1800, 6900, 2220, 9180};

// The Apply index 0 is a real button; -1 is the value for a row without one. With no unit word in
// the Tag, cmdAPPLY_Click addresses TX.
const frmMAIN::ListRow kEdidRow{"labEDID",
                                "Режим EDID:",
                                "Какой EDID использовать на входе передатчика",
                                &frmMAIN::lstEDID,
                                "lstEDID",
                                "PREDEFINE-EDID",
                                0,
                                "Применить выбранный режим EDID"};

// The order here is the order on the screen, and the loop in createSettingsLeftColumn gives each
// entry one row.
const frmMAIN::ListRow kHdcpAnd4kRows[] = {
    {"labHDCP_IN",
     "HDCP на входе:",
     "Режим HDCP на входе передатчика",
     &frmMAIN::lstHDCP_IN,
     "lstHDCP_IN",
     "INPUT-HDCP-CONFIG",
     1,
     "Применить выбранный режим HDCP"},
    {"labHDCP_OUT",
     "HDCP на выходе:",
     "Режим HDCP на выходе приёмника",
     &frmMAIN::lstHDCP_OUT,
     "lstHDCP_OUT",
     "HDCP-OPTION",
     2,
     "Применить выбранный режим HDCP"},
    {"lab4K",
     "Авто 4K:",
     "Автоопределение поддержки 4K дисплеем",
     &frmMAIN::lst4K,
     "lst4K",
     "4K-HANDLE",
     3,
     "Применить выбранный режим 4K"},
};

const frmMAIN::ListRow kNoSignalRow{"labVKA",
                                    "Нет сигнала:",
                                    "Что показывает выход передатчика  при отсутствии сигнала на входе",
                                    &frmMAIN::lstVKA,
                                    "lstVKA",
                                    "NO-SIGNAL-HANDLE",
                                    4,
                                    "Применить выбранный режим без сигнала"};

// The bar covers 0 to 240 minutes and starts at 1 until the poll copies in a received value.
const frmMAIN::ScrollRow kTestTimeoutRow{
    "labTEST",
    "Таймаут теста:",
    "При пропадании сигнала тест будет выдаваться до истечения заданного времени "
    "(если режим включён)",
    &frmMAIN::scrTEST,
    "scrTEST",
    "VKA-TIMEOUT",
    0,
    240,
    1,
    &frmMAIN::txtTEST,
    "txtTEST",
    "Таймаут, в минутах",
    5,
    "Применить выбранный таймаут"};

// The two lists of the test pattern share one Apply button, placed between their rows.
const frmMAIN::ListRow kTestPatternRows[] = {
    {"labTEST_TYPE",
     "Тип теста:",
     "Тип тестовой картинки, поступающей от передатчика при отсутствии сигнала или при ручном включении "
     "теста",
     &frmMAIN::lstTEST_TYPE,
     "lstTEST_TYPE",
     "TEST-PATTERN",
     -1,
     ""},
    {"labTEST_RESOLUTION",
     "Разрешение теста:",
     "Графическое разрешение тестовой картинки",
     &frmMAIN::lstTEST_RESOLUTION,
     "lstTEST_RESOLUTION",
     "TEST-PATTERN",
     -1,
     ""},
};

// These Tags name their unit, unlike the others on this page. "HDBTPOC RX" is split into the word
// HDBTPOC and the unit RX, so the command starts "SET RX HDBTPOC"; without the unit both rows
// would go to TX.
const frmMAIN::ListRow kPowerOverCableRows[] = {
    {"labPOC_TX",
     "PoC передатчика:",
     "Выдача передатчиком питания по кабелю HDBT на совместимый прибор",
     &frmMAIN::lstPOC_TX,
     "lstPOC_TX",
     "HDBTPOC TX",
     7,
     "Применить выбранный режим PoC"},
    {"labPOC_RX",
     "PoC приёмника:",
     "Выдача приёмником питания по кабелю HDBT на совместимый прибор",
     &frmMAIN::lstPOC_RX,
     "lstPOC_RX",
     "HDBTPOC RX",
     8,
     "Применить выбранный режим PoC"},
};

} // namespace

// The page is created first because both column routines pass page_SETTINGS as the parent of their
// controls.
void frmMAIN::createSettingsPage() {
    page_SETTINGS = createPage(QStringLiteral("page_SETTINGS"), QStringLiteral("Label3"));
    addTitle(
        QStringLiteral("labSETUP"),
        QStringLiteral("Настройка параметров"),
        QStringLiteral("При нажатии \"Применить\" настройка сразу загружается в прибор - задайте правильные "
                       "параметры связи"),
        600,
        page_SETTINGS);
    createSettingsLeftColumn();
    createSettingsRightColumn();
}

void frmMAIN::createSettingsLeftColumn() {
    int top = kFirstRowTop;
    addListRow(kEdidRow, kLeftColumn, top, page_SETTINGS);
    // This step gives the button a row of its own at 1455. The button starts 60 higher and reaches
    // from the left edge of the lists to the right edge of the Apply buttons, so its width follows
    // the column's values.
    top += kRowStep;
    // The receiver reads the display's EDID by itself; the button has no command behind it.
    cmdEDID_READ =
        addButton(QStringLiteral("cmdEDID_READ"),
                  QStringLiteral("Считать EDID из дисплея"),
                  QStringLiteral("Считать и запомнить EDID из подключённого сейчас к выходу приёмника "
                                 "дисплея (для режима \"Из памяти\")"),
                  {kLeftColumn.control,
                   top - 60,
                   kLeftColumn.apply + frmMAIN::Column::kApplyWidth - kLeftColumn.control,
                   frmMAIN::Column::kButtonHeight},
                  page_SETTINGS);
    // The step comes before each row, as top still points at the button's row when the loop
    // starts. The three rows land at 1875, 2295 and 2715.
    for (const ListRow &row : kHdcpAnd4kRows) {
        top += kRowStep;
        addListRow(row, kLeftColumn, top, page_SETTINGS);
    }
}

void frmMAIN::createSettingsRightColumn() {
    int top = kFirstRowTop;
    addListRow(kNoSignalRow, kRightColumn, top, page_SETTINGS);
    top += kRowStep;
    addScrollRow(kTestTimeoutRow, kRightColumn, top, page_SETTINGS);
    top += kRowStep;
    // The two test rows are placed one by one and not in a loop because the shared button goes
    // between them: with rows at 1875 and 2295 it is placed from 1875 + 210 = 2085.
    addListRow(kTestPatternRows[0], kRightColumn, top, page_SETTINGS);
    // The Tag must be the command word of the two rows. applyValue answers for lstTEST_TYPE with
    // both selections joined by a space, and with an empty value if either list has no selection,
    // in which case nothing is sent.
    addApplyButton(6,
                   QStringLiteral("TEST-PATTERN"),
                   QStringLiteral("Применить выбранный тип тестового сигнала"),
                   kRightColumn.applyPlace(top + kRowStep / 2),
                   page_SETTINGS);
    top += kRowStep;
    addListRow(kTestPatternRows[1], kRightColumn, top, page_SETTINGS);
    top += kRowStep;
    // Here top already points at a free row, so the step follows each row, the reverse of the left
    // column. The rows stand at 2715 and 3135.
    for (const ListRow &row : kPowerOverCableRows) {
        addListRow(row, kRightColumn, top, page_SETTINGS);
        top += kRowStep;
    }
}
