// The overheating page of frmMAIN: the overheat protection of each unit, its three temperatures
// (re-power below warning below shutdown) and the factory temperatures.
#include "extender/frm_main.h"

#include "extender/form_look.h"
#include "extender/frm_main_rows.h"
#include "extender/io.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

namespace {

// Builds one protection block for each unit and keeps the three temperatures of a block in order
// while the user moves them. Constant tables hold what differs between units and between
// temperatures, and pointers to members let one routine fill the fields of either unit. A bar's
// change goes through ThresholdBar_Change, which writes the number beside the bar and, unless the
// poll is copying values in, reports the edit and calls applyOrderingRule. The unit is carried as
// the text TX or RX, which is also the end of the control names and of the command Tags, so those
// names are part of the logic. The page must be built before thresholdBars is used, because it
// reads the pointers stored here.
constexpr int kTransmitterTop = 1035;
constexpr int kReceiverTop = 2835;
constexpr int kRowStep = 360;
constexpr frmMAIN::Column kColumn{120, 2880, 3120, 2520, 5880};
constexpr int kButtonWidth = 1455;

// The members of one unit's block.
struct Block {
    // Pointers to members, not to controls: the tables can be constant and exist before the form,
    // and each is applied to the form with this->* when needed.
    QComboBox *frmMAIN::*list;
    QScrollBar *frmMAIN::*bars[3]; // warning, shutdown, re-power
    // Runs parallel to bars: thresholdLabel returns values[i] for bars[i], so a different order in
    // one array would put numbers beside the wrong bars.
    QLabel *frmMAIN::*values[3];
    QPushButton *frmMAIN::*defaults;
    const char *protectionCaption;
    const char *protectionToolTip;
    // Indexes of the two Apply buttons. cmdAPPLY_Click finds its button by index, so these must
    // not repeat a number used by a row of another page.
    int modeApply;
    int temperaturesApply;
};

const Block kTransmitter{
    &frmMAIN::lstPROTECT_TX,
    {&frmMAIN::scrPROTECT_WARN_TX, &frmMAIN::scrPROTECT_SHUTDOWN_TX, &frmMAIN::scrPROTECT_REPOWER_TX},
    {&frmMAIN::txtPROTECT_WARN_TX, &frmMAIN::txtPROTECT_SHUTDOWN_TX, &frmMAIN::txtPROTECT_REPOWER_TX},
    &frmMAIN::cmdPROTECT_TEMP_DEFAULT_TX,
    "Защита передатчика:",
    "При перегреве на передатчике может срабатывать интеллектуальная система защиты",
    11,
    12};
const Block kReceiver{
    &frmMAIN::lstPROTECT_RX,
    {&frmMAIN::scrPROTECT_WARN_RX, &frmMAIN::scrPROTECT_SHUTDOWN_RX, &frmMAIN::scrPROTECT_REPOWER_RX},
    {&frmMAIN::txtPROTECT_WARN_RX, &frmMAIN::txtPROTECT_SHUTDOWN_RX, &frmMAIN::txtPROTECT_REPOWER_RX},
    &frmMAIN::cmdPROTECT_TEMP_DEFAULT_RX,
    "Защита приёмника:",
    "При перегреве на приёмнике может срабатывать интеллектуальная система защиты",
    13,
    14};

// The three temperatures, in the order of Block::bars.
struct Threshold {
    const char *part; // of the names: labPROTECT_<part>_TX, scrPROTECT_<part>_TX ...
    const char *caption;
    const char *toolTip;
    int minimum;
    int maximum;
    int value;
};
// Each range is shifted by one degree from its neighbour's: re-power 55 to 98, warning 56 to 99,
// shutdown 57 to 100. A neighbour one degree away is therefore always reachable, for example
// shutdown 100 for a warning of 99, or re-power 55 for a warning of 56. The poll clamps received
// temperatures to the same limits with its own constants, so both places must change together.
const Threshold kThresholds[3] = {
    {"WARN",
     "Температура предупреждения:",
     "Температура, при которой прибор начинает медленно мигать индикатором PWR",
     56,
     99,
     57},
    {"SHUTDOWN",
     "Температура отключения:",
     "Температура, при которой прибор аварийно отключается и мигает индикатором PWR",
     57,
     100,
     57},
    {"REPOWER",
     "Температура включения:",
     "Температура, после остывания до которой прибор включается вновь",
     55,
     98,
     55},
};

// Factory temperatures of the default buttons.
struct FactoryTemperatures {
    int warning;
    int shutdown;
    int repower;
};
// Both sets already satisfy re-power < warning < shutdown (65 < 70 < 75 here). The default buttons
// rely on this: a set out of order would be altered by applyOrderingRule while it is being
// written.
constexpr FactoryTemperatures kTransmitterFactory{70, 75, 65};
constexpr FactoryTemperatures kReceiverFactory{75, 80, 70};

QString sideName(const char *prefix, const QString &side) {
    return QString::fromLatin1(prefix) + side;
}

} // namespace

// The texts TX and RX are passed on into control names and Tags, so they must be exactly these two
// words.
void frmMAIN::createOverheatingPage() {
    page_OVERHEATING = createPage(QStringLiteral("page_OVERHEATING"), QStringLiteral("Label5"));
    addTitle(
        QStringLiteral("labOVERHEATING"),
        QStringLiteral("Интеллектуальная защита от перегрева"),
        QStringLiteral("Защита предотвращает перегрев приборов и выход их из строя. При перегреве следует "
                       "изменить условия эксплуатации приборов"),
        600,
        page_OVERHEATING);
    createOverheatBlock(QStringLiteral("TX"), kTransmitterTop);
    createOverheatBlock(QStringLiteral("RX"), kReceiverTop);
}

// Creates the controls of one unit and stores them in the members named by its Block. A side other
// than TX selects the receiver's table, with no check for an unknown word. The mode row stands at
// top and the temperatures at one, two and three steps below it; for the transmitter that is 1035,
// then 1395, 1755 and 2115.
void frmMAIN::createOverheatBlock(const QString &side, int top) {
    const Block &block = side == QLatin1String("TX") ? kTransmitter : kReceiver;
    // The space matters: cmdAPPLY_Click cuts the Tag there into the command word and the unit, and
    // IO::FindRow looks the row up by both.
    const QString modeTag = QStringLiteral("SAFE-TEMP-ONOFF ") + side;
    const QString temperaturesTag = QStringLiteral("SAFE-TEMP-VALUE ") + side;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;

    QLabel *protection = addLabel(sideName("labPROTECT_", side),
                                  QString::fromUtf8(block.protectionCaption),
                                  QString::fromUtf8(block.protectionToolTip),
                                  kColumn.labelPlace(top),
                                  page_OVERHEATING,
                                  right);
    FormLook::makeBold(protection);
    this->*block.list = addList(
        sideName("lstPROTECT_", side), modeTag, {kColumn.control, top - 35, 1740, 315}, page_OVERHEATING);
    // The two Apply buttons of neighbouring rows are taller than a row: each stands a little
    // off its row, so that a gap stays between them.
    addApplyButton(block.modeApply,
                   modeTag,
                   QStringLiteral("Применить выбранный режим защиты"),
                   {kColumn.apply, top - 90, kButtonWidth, Column::kButtonHeight},
                   page_OVERHEATING);

    for (int i = 0; i < 3; ++i) {
        const Threshold &t = kThresholds[i];
        const int rowTop = top + kRowStep * (i + 1);
        // Gives names such as scrPROTECT_WARN_TX. The unit must stay the last two characters,
        // because ThresholdBar_Change and the poll read it with right(2).
        const QString part = QString::fromLatin1(t.part) + u'_' + side;
        addLabel(QStringLiteral("labPROTECT_") + part,
                 QString::fromUtf8(t.caption),
                 QString::fromUtf8(t.toolTip),
                 kColumn.labelPlace(rowTop),
                 page_OVERHEATING,
                 right);
        // Only the warning bar names the row; the other two use its Tag.
        this->*block.bars[i] = addScrollBar(QStringLiteral("scrPROTECT_") + part,
                                            i == 0 ? temperaturesTag : QString(),
                                            t.minimum,
                                            t.maximum,
                                            t.value,
                                            kColumn.barPlace(rowTop),
                                            page_OVERHEATING);
        this->*block.values[i] = addValueLabel(QStringLiteral("txtPROTECT_") + part,
                                               QStringLiteral("Температура, °С"),
                                               kColumn.valuePlace(rowTop),
                                               page_OVERHEATING);
    }
    // One button sends all three temperatures, since applyValue joins them for the warning bar's
    // row as shutdown, warning, re-power. With the transmitter's factory values that gives "SET TX
    // SAFE-TEMP-VALUE 75 70 65".
    addApplyButton(block.temperaturesApply,
                   temperaturesTag,
                   QStringLiteral("Применить температуры предупреждения, отключения и включения"),
                   {kColumn.apply, top + kRowStep - 30, kButtonWidth, Column::kButtonHeight},
                   page_OVERHEATING);
    this->*block.defaults =
        addButton(sideName("cmdPROTECT_TEMP_DEFAULT_", side),
                  QStringLiteral("По умолчанию"),
                  QStringLiteral("Вернуть заводские настройки температур"),
                  {kColumn.apply, top + 3 * kRowStep - 60, kButtonWidth, Column::kButtonHeight},
                  page_OVERHEATING);
}

// The braces fill the result by position, so they must follow the order of the fields in
// ThresholdBars as well as that of Block::bars.
frmMAIN::ThresholdBars frmMAIN::thresholdBars(const QString &side) const {
    const Block &block = side == QLatin1String("TX") ? kTransmitter : kReceiver;
    return {this->*block.bars[0], this->*block.bars[1], this->*block.bars[2]};
}

// Compares addresses, not names, over both units. A bar that belongs to neither block gives
// nullptr.
QLabel *frmMAIN::thresholdLabel(const QScrollBar *bar) const {
    for (const Block *block : {&kTransmitter, &kReceiver}) {
        for (int i = 0; i < 3; ++i) {
            if (this->*block->bars[i] == bar)
                return this->*block->values[i];
        }
    }
    return nullptr;
}

// Must be called only for the six bars of this page, because the label found for the bar is used
// without a null test.
void frmMAIN::ThresholdBar_Change(QScrollBar *bar) {
    thresholdLabel(bar)->setText(QString::number(bar->value()));
    // The number is written before this test, so polled values are shown too. The return then
    // keeps a polled value from counting as a user's edit and lets showThresholds set the bars one
    // by one without the ordering rule shifting those already set.
    if (UpdatingDisplay)
        return;
    const QString side = bar->objectName().right(2);
    // The edit is reported under the warning bar's Tag whichever bar moved, as the other two bars
    // are created with an empty one.
    userEdited(Forms::Tag(thresholdBars(side).warning));
    applyOrderingRule(bar);
}

// Re-power < warning < shutdown.  A bar moved here raises its own Change in turn, which applies
// its own rule; with the bars' ranges every chain ends inside them.
void frmMAIN::applyOrderingRule(QScrollBar *changed) {
    // Say the bars stand at re-power 65, warning 70, shutdown 75 and re-power is dragged to 80.
    // Warning becomes 81, its own Change finds 81 >= 75 and sets shutdown to 82, and the Change of
    // shutdown finds nothing left to correct. Dragging works downwards in the same way: shutdown
    // at 60 gives warning 59 and then re-power 58.
    const ThresholdBars bars = thresholdBars(changed->objectName().right(2));
    if (changed == bars.warning) {
        // Warning is the middle value, so it is checked on both sides; the outer bars check only
        // against warning and leave the far side to warning's own Change.
        if (bars.repower->value() >= bars.warning->value())
            bars.repower->setValue(bars.warning->value() - 1);
        if (bars.warning->value() >= bars.shutdown->value())
            bars.shutdown->setValue(bars.warning->value() + 1);
    } else if (changed == bars.shutdown) {
        if (bars.warning->value() >= bars.shutdown->value())
            bars.warning->setValue(bars.shutdown->value() - 1);
    } else if (bars.repower->value() >= bars.warning->value()) {
        bars.warning->setValue(bars.repower->value() + 1);
    }
}

// Warning goes first: its Change pushes re-power to 69 or below and shutdown to 71 or above where
// needed, so the two values set next already fit and leave 70 untouched. The handler itself only
// moves the bars; sending them is left to the Apply button.
void frmMAIN::cmdPROTECT_TEMP_DEFAULT_TX_Click() {
    const ThresholdBars bars = thresholdBars(QStringLiteral("TX"));
    bars.warning->setValue(kTransmitterFactory.warning);
    bars.shutdown->setValue(kTransmitterFactory.shutdown);
    bars.repower->setValue(kTransmitterFactory.repower);
}

// The order of the three calls matters here as it does for the transmitter, and ends at 75, 80 and
// 70.
void frmMAIN::cmdPROTECT_TEMP_DEFAULT_RX_Click() {
    const ThresholdBars bars = thresholdBars(QStringLiteral("RX"));
    bars.warning->setValue(kReceiverFactory.warning);
    bars.shutdown->setValue(kReceiverFactory.shutdown);
    bars.repower->setValue(kReceiverFactory.repower);
}
