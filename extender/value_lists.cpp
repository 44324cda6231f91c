/*
 * Holds the fixed table of drop-down lists and converts between an item's text and the device
 * token inside it. Lists builds the table on its first call and hands out the same one afterwards.
 * ItemText joins a visible text and a token with a long run of blanks; TokenOf and VisibleText
 * take the two ends apart again, so the three must agree on the widths of the run and of the
 * token.
 */
#include "extender/value_lists.h"

#include "common/qvo_add.h"

namespace ValueLists {

namespace {

// Messages of the visible texts (their default texts in the comments).
constexpr qint32 kOn = 5;           // "Включено"
constexpr qint32 kOff = 6;          // "Выключено"
constexpr qint32 kTestPattern = 7;  // "Выдавать тест"
constexpr qint32 kAutomatic = 8;    // "Автоматически"
constexpr qint32 kNoTiming = 9;     // "Отключение сигнала"
constexpr qint32 kIPoc = 10;        // "Режим iPOC"
constexpr qint32 kFromMemory = 25;  // "Из памяти"
constexpr qint32 kPassThrough = 26; // "На проходе"

std::vector<Entry> onOff() {
    return {{kOn, "ON"}, {kOff, "OFF"}};
}

std::vector<Entry> powerOverCable() {
    return {{kOn, "ON"}, {kOff, "OFF"}, {kAutomatic, "AUTO"}, {kIPoc, "iPOC"}};
}

std::vector<List> buildLists() {
    return {
        {"lstEDID", {{0, "4K60-2.0"},         {0, "4K60-5.1"},       {0, "4K60-7.1"},    {0, "4K30-2.0"},
                     {0, "4K30-5.1"},         {0, "4K30-7.1"},       {0, "1080P60-2.0"}, {0, "1080P60-5.1"},
                     {0, "1080P60-7.1"},      {0, "1080P60-3D-7.1"}, {0, "1080P60-DVI"}, {0, "1920x1200"},
                     {0, "1680x1050"},        {0, "1600x1200"},      {0, "1440x900"},    {0, "1400x1050"},
                     {0, "1360x768"},         {0, "1280x1024"},      {0, "1024x768P60"}, {0, "720P60-2.0"},
                     {kFromMemory, "MANUAL"}, {kPassThrough, "PASS"}}},
        {"lstHDCP_IN", {{0, "AUTO"}, {0, "1.4"}, {0, "2.2"}, {kOff, "OFF"}}},
        {"lstHDCP_OUT", {{0, "FOLLOW-INPUT"}, {0, "FORCE-OFF"}, {0, "FORCE-1.4"}, {0, "FORCE-2.2"}}},
        {"lst4K", {{0, "1080P"}, {0, "4K60-420"}, {0, "AUTO"}}},
        {"lstVKA", {{kTestPattern, "TEST-PATTERN"}, {kNoTiming, "NO-TIMING"}}},
        {"lstTEST_TYPE",
         {{11, "BLACK"},
          {12, "RED"},
          {13, "GREEN"},
          {14, "BLUE"},
          {15, "WHITE"},
          {16, "RED_RAMP"},
          {17, "GREEN_RAMP"},
          {18, "BLUE_RAMP"},
          {19, "PRBS"},
          {20, "RAMP"},
          {21, "STRIPE"},
          {22, "CHECKER-BOARD"}}},
        {"lstTEST_RESOLUTION", {{0, "4K30"}, {0, "4K25"}, {0, "4K24"}, {0, "1080P60"}, {0, "720P60"}}},
        {"lstPOC_TX", powerOverCable()},
        {"lstPOC_RX", powerOverCable()},
        {"lstCEC_AUTOONOFF", onOff()},
        {"lstPROTECT_TX", onOff()},
        {"lstPROTECT_RX", onOff()},
    };
}

} // namespace

const std::vector<List> &Lists() {
    static const std::vector<List> lists = buildLists();
    return lists;
}

QString ItemText(const QString &visible, const QString &token) {
    if (visible.isEmpty())
        return token;
    // The run is wider than the window TokenOf reads, so no visible text can slip into a token.
    // "Из памяти" with MANUAL makes 9 + 100 + 6 = 115 characters.
    return visible + QString(kTokenBlanks, u' ') + token;
}

QString TokenOf(const QString &itemText) {
    // For that item the last 30 characters are 24 blanks and MANUAL, and the trim leaves MANUAL.
    // An item shorter than 30 is taken whole; a token longer than 30 would lose its beginning.
    return Qvo_add::Trim(QStringView(itemText).right(kTokenWidth));
}

QString VisibleText(const QString &itemText) {
    // Only a full run of 100 blanks counts, so the single blank in "Отключение сигнала" does not
    // cut the text. An item that is just a token has no run and is returned whole.
    const qsizetype hidden = itemText.indexOf(QString(kTokenBlanks, u' '));
    return hidden < 0 ? itemText : itemText.left(hidden);
}

} // namespace ValueLists
