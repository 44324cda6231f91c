/*
 * Checks the message catalogue that MAIN::InitMessages builds from the default texts and the
 * loaded language, and the lookups behind the lists of the windows. The catalogue cases write a
 * language file, list and load it, and then call InitMessages, which merges the two; loading alone
 * is not enough. The list cases need no program folder and call the lookups directly. Those of
 * them that use the global state reset it first, since no fixture does it for them.
 */
#include "multiviewer/main_messages.h"

#include "multiviewer/main_globals.h"
#include "multiviewer/main_lookups.h"
#include "multiviewer/main_models.h"
#include "multiviewer/tests/main_test_support.h"

#include "common/bas_tongue.h"

#include <QComboBox>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using MAIN::g;

class Catalogue : public MainTest::FreshMain {
  protected:
    /// Writes a language file of the program with the given message entries and loads it.
    void loadLanguage(const char *code, const QList<QPair<int, QString>> &messages) {
        // Each entry becomes two lines: {2, "Link OK"} gives "Message=MSG(2)" and "Caption=Link
        // OK".
        QStringList lines{"; language file", "Language=Test " + QString(code)};
        for (const auto &[n, text] : messages)
            lines << QStringLiteral("Message=MSG(%1)").arg(n) << "Caption=" + text;
        writeProgramFile(qPrintable(QStringLiteral("Veltaro Multiviewer_%1.lng").arg(code)),
                         MainTest::utf8File(lines));
        // The list is read again after the file is written, so that the new language is known when
        // it is loaded by its code.
        basTONGUE::ListLanguages();
        basTONGUE::LoadLanguage(QLatin1String(code));
    }
    static QString msg(int n) { return basTONGUE::gMSG(n); }
};

TEST_F(Catalogue, DefaultsAreRussianWithLineBreaks) {
    MAIN::InitMessages();
    EXPECT_EQ(msg(2), u"Связь с прибором в норме");
    EXPECT_EQ(
        msg(13),
        u"Ошибка чтения параметров, проверьте настройки связи\r\nи правильность выбора модели устройства");
    EXPECT_EQ(msg(31),
              u"Стоп-кадр выбранного окна (ПРОБЕЛ). Поставьте галочку справа, чтобы  работать сразу со всеми "
              u"окнами");
    EXPECT_EQ(msg(73),
              u"Изменение модели прибора приведёт к сбросу всех переметров связи в значения по умолчанию. Вы "
              u"уверены?");
    EXPECT_EQ(msg(88), u"Подождите...");
    EXPECT_EQ(msg(92), u"Настройки не удалось сохранить");
    EXPECT_EQ(msg(93), u"Неизвестно");
    // The %1 is still in the stored text; whoever shows the message fills it in.
    EXPECT_EQ(msg(94),
              u"Не удалось прочитать отчёт прибора о раскладке: «%1».\r\nОкна показаны в раскладке, заданной "
              u"программой.");
    for (int n : {0, 69, 89, 90, 95, 100})
        EXPECT_EQ(msg(n), u"") << n;
}

// 69 and 95 are not numbers of the catalogue, so a file cannot add them. 89 in the next test
// differs: it belongs to the catalogue with an empty default, and a file may fill it.
TEST_F(Catalogue, ALanguageFileReplacesOnlyWhatItNames) {
    loadLanguage("EN", {{2, "Link OK"}, {69, "not in the catalogue"}, {95, "nor this"}});
    MAIN::InitMessages();
    EXPECT_EQ(msg(2), u"Link OK");
    EXPECT_EQ(msg(3), u"Нет связи с прибором");
    EXPECT_EQ(msg(69), u"");
    EXPECT_EQ(msg(95), u"");
}

TEST_F(Catalogue, LanguageTextsBreakLinesAtBars) {
    loadLanguage("EN", {{14, "Restore all user layouts?|All changes will be lost."}, {89, "a\\|b\\|"}});
    MAIN::InitMessages();
    // The backslash goes together with its bar: a\|b\| has two breaks and no backslash left.
    EXPECT_EQ(msg(14), u"Restore all user layouts?\r\nAll changes will be lost.");
    EXPECT_EQ(msg(89), u"a\r\nb\r\n"); // an escaped bar breaks the line too
}

// InitMessages has to start from the defaults each time. If it only wrote the new entries over the
// old ones, "Link OK" and "extra" would survive the change to DE.
TEST_F(Catalogue, ANewLanguageLeavesNothingOfTheOldOne) {
    loadLanguage("EN", {{2, "Link OK"}, {89, "extra"}});
    MAIN::InitMessages();
    loadLanguage("DE", {{3, "Keine Verbindung"}});
    MAIN::InitMessages();
    EXPECT_EQ(msg(2), u"Связь с прибором в норме");
    EXPECT_EQ(msg(3), u"Keine Verbindung");
    EXPECT_EQ(msg(89), u"");
}

TEST_F(Catalogue, TheTemplateCollectsEveryDefaultInOrder) {
    // Has to be set before InitMessages, which then fills the list for the template instead of the
    // messages.
    basTONGUE::state().CollectMessages = true;
    MAIN::InitMessages();
    const QList<basTONGUE::TongueMessage> &collected = basTONGUE::state().gTongueMessages;
    // Element 0, then 1..68, 70..88, 91 to 94 and 101 to 108; 89 and 90 are empty.
    ASSERT_EQ(collected.size(), 1 + 99);
    // Index and number agree up to 68. With 69 left out, 70 stands at index 69; with 89 and 90
    // left out as well, 94 stands at 91; and 101 follows at 92.
    EXPECT_EQ(collected.at(1).Key, u"MSG(1)");
    EXPECT_EQ(collected.at(68).Key, u"MSG(68)");
    EXPECT_EQ(collected.at(69).Key, u"MSG(70)");
    EXPECT_EQ(collected.at(87).Key, u"MSG(88)");
    EXPECT_EQ(collected.at(91).Key, u"MSG(94)");
    EXPECT_EQ(collected.at(92).Key, u"MSG(101)");
    EXPECT_EQ(collected.last().Key, u"MSG(108)");
    // The collected text keeps the bar as its line break, the form in which a language file writes
    // it.
    EXPECT_EQ(collected.at(13).Text,
              u"Ошибка чтения параметров, проверьте настройки связи|и правильность выбора модели устройства");
    EXPECT_EQ(msg(2), u""); // collecting sets nothing
}

// The value is looked for in the last 50 characters: leading blanks are dropped and the text up to
// the next blank is taken. With 100 blanks in between, the visible text lies outside those 50.
// "two words" gives "two", so a value cannot hold a blank.
TEST(ListValues, ItemValue) {
    const QString blanks(100, ' ');
    const struct {
        QString item;
        QString value;
    } cases[] = {
        {"Все варианты" + blanks + "3", "3"},
        {"Без переключения раскладок" + blanks + "-1", "-1"},
        {"Поворот" + QString(200, ' ') + "270", "270"},
        {"Окно 1" + blanks + "WIN1  ", "WIN1"},
        {QString(60, 'x'), QString(50, 'x')}, // no blanks: the last 50 characters
        {"short", "short"},
        {"Visible" + blanks + "two words", "two"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MAIN::ItemValue(c.item), c.value) << c.item.toStdString();
}

TEST(ListValues, HiddenValuesReadBackAndSelect) {
    QComboBox combo;
    const QStringList values{"3", "2", "1", "0", "-1"};
    for (int i = 0; i < values.size(); ++i)
        MAIN::AddHiddenValueItem(combo, QStringLiteral("Level %1").arg(i), values[i]);
    MAIN::AddHiddenValueItem(combo, "Rotated", "90", MAIN::kHiddenValueBlanksWide);
    EXPECT_EQ(combo.itemText(5), "Rotated") << "the list shows only the visible text";
    EXPECT_EQ(MAIN::ItemText(combo, 5), MAIN::HiddenValueItem("Rotated", "90", MAIN::kHiddenValueBlanksWide));
    // Created after the filling, because a combo box selects its first item when that is added,
    // and this change would be counted too.
    QSignalSpy changes(&combo, &QComboBox::currentIndexChanged);

    for (int i = 0; i < values.size(); ++i) {
        MAIN::SelectComboByValue(combo, values[i]);
        EXPECT_EQ(combo.currentIndex(), i);
        EXPECT_EQ(MAIN::ComboValue(combo), values[i]);
    }
    MAIN::SelectComboByValue(combo, "90");
    EXPECT_EQ(combo.currentIndex(), 5);
    EXPECT_EQ(changes.size(), 5); // item 0 was already selected

    // An unknown value clears the selection instead of keeping the previous one, and the value
    // then reads as empty.
    MAIN::SelectComboByValue(combo, "4");
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(MAIN::ComboValue(combo), u"");
    MAIN::SelectComboByValue(combo, "level"); // the value is compared exactly
    EXPECT_EQ(combo.currentIndex(), -1);
}

TEST(ListValues, PortNames) {
    MAIN::ResetGlobals();
    g().gModels.append(MAIN::DeviceModel{});
    MAIN::DeviceModel &m = g().gModels.last();
    MAIN::DefaultModel(m, 0);
    m.DefaultInputNames = QStringList{"", "HDMI 1", "HDMI 2"};
    // Index 1 counts on entry 0 being in the table after ResetGlobals.
    g().gCurModel = 1;

    // With 0 the lookup gives the user's own name or nothing; with 1 it falls back to the model's
    // default name. An empty user name counts as none, as input 1 shows further down.
    EXPECT_EQ(MAIN::GetInputName(2, 0), u"");
    EXPECT_EQ(MAIN::GetInputName(2, 1), u"HDMI 2");
    g().gUserInputName = QStringList{"", "", "Camera"};
    EXPECT_EQ(MAIN::GetInputName(2, 0), u"Camera");
    EXPECT_EQ(MAIN::GetInputName(2, 1), u"Camera");
    EXPECT_EQ(MAIN::GetInputName(1, 1), u"HDMI 1");
    for (int n : {-1, 0, 3, 99}) // inputs the model does not have
        EXPECT_EQ(MAIN::GetInputName(n, 1), u"") << n;

    g().gUserOutputName = QStringList{"", "Left", "Middle", "Right"};
    // Names are found by their place in the user's list, not by the outputs of the model:
    // DefaultModel gives one output, and 3 is still found.
    EXPECT_EQ(MAIN::GetOutputName(3), u"Right");
    EXPECT_EQ(MAIN::GetOutputName(5), u"");
    EXPECT_EQ(MAIN::GetOutputName(-1), u"");
    EXPECT_EQ(MAIN::SafeItem(QStringList{}, 0), u"");
}

TEST(ListValues, FindLanguageIndex) {
    MAIN::ResetGlobals();
    MainTest::listTwoLanguages();
    MAIN::FindLanguageIndex();
    EXPECT_EQ(g().gTongueIndex, 2);
    g().gTongue = "ru"; // exact comparison
    MAIN::FindLanguageIndex();
    // No match sets the index to 0, so the 2 found before does not linger.
    EXPECT_EQ(g().gTongueIndex, 0);
    g().gTongue = "";
    MAIN::FindLanguageIndex(); // element 0 is no language
    EXPECT_EQ(g().gTongueIndex, 0);
    // The language list is not part of what ResetGlobals clears and would reach the next test.
    basTONGUE::ResetState();
}

} // namespace
