#include "multiviewer/main_messages.h"

#include "multiviewer/main_globals.h"
#include "multiviewer/main_lookups.h"
#include "multiviewer/main_models.h"

#include <QComboBox>
#include <QHash>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using MAIN::g;

/// What a loaded language file's messages do to the catalogue: a number the file names takes the
/// file's text, every other number its default.
MAIN::MessageSetter languageFile(const QHash<int, QString>& messages)
{
    return [messages](int n, const QString& defaultText) {
        if (n < 0 || n > MAIN::kLastMessage)
            return;
        g().gMSG[n] = messages.value(n, defaultText);
    };
}

class Catalogue : public ::testing::Test {
protected:
    void SetUp() override { MAIN::ResetGlobals(); }
};

TEST_F(Catalogue, DefaultsAreRussianWithLineBreaks)
{
    MAIN::InitMessages(languageFile({}));
    EXPECT_EQ(g().gMSG[2], u"Связь с прибором в норме");
    EXPECT_EQ(
        g().gMSG[13],
        u"Ошибка чтения параметров, проверьте настройки связи\r\nи правильность выбора модели устройства");
    EXPECT_EQ(g().gMSG[31],
              u"Стоп-кадр выбранного окна (ПРОБЕЛ). Поставьте галочку справа, чтобы  работать сразу со всеми "
              u"окнами");
    EXPECT_EQ(g().gMSG[88], u"Подождите...");
    for (int n : {0, 69, 89, 90, 91, 100})
        EXPECT_EQ(g().gMSG[n], u"") << n;
    EXPECT_EQ(MAIN::MessageDefaults().size(), 89u);
}

TEST_F(Catalogue, ALanguageFileReplacesOnlyWhatItNames)
{
    MAIN::InitMessages(languageFile({{2, "Link OK"}, {69, "not in the catalogue"}, {95, "nor this"}}));
    EXPECT_EQ(g().gMSG[2], u"Link OK");
    EXPECT_EQ(g().gMSG[3], u"Нет связи с прибором");
    EXPECT_EQ(g().gMSG[69], u"");
    EXPECT_EQ(g().gMSG[95], u"");
}

TEST_F(Catalogue, LanguageTextsBreakLinesAtBars)
{
    MAIN::InitMessages(
        languageFile({{14, "Restore all user layouts?|All changes will be lost."}, {89, "a|b|"}}));
    EXPECT_EQ(g().gMSG[14], u"Restore all user layouts?\r\nAll changes will be lost.");
    EXPECT_EQ(g().gMSG[89], u"a\r\nb\r\n");
}

TEST_F(Catalogue, ANewLanguageLeavesNothingOfTheOldOne)
{
    MAIN::InitMessages(languageFile({{2, "Link OK"}, {89, "extra"}}));
    MAIN::InitMessages(languageFile({{3, "No link"}}));
    EXPECT_EQ(g().gMSG[2], u"Связь с прибором в норме");
    EXPECT_EQ(g().gMSG[3], u"No link");
    EXPECT_EQ(g().gMSG[89], u"");
}

TEST_F(Catalogue, TheTemplateCollectsEveryDefaultInOrder)
{
    QList<int> numbers;
    MAIN::InitMessages([&numbers](int n, const QString&) { numbers.append(n); });
    ASSERT_EQ(numbers.size(), 89);
    EXPECT_EQ(numbers.first(), 1);
    EXPECT_EQ(numbers.at(67), 68);
    EXPECT_EQ(numbers.at(68), 70);
    EXPECT_EQ(numbers.last(), 90);
}

TEST(ListValues, ItemValue)
{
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
    for (const auto& c : cases)
        EXPECT_EQ(MAIN::ItemValue(c.item), c.value) << c.item.toStdString();
}

TEST(ListValues, HiddenValuesReadBackAndSelect)
{
    QComboBox combo;
    const QStringList values{"3", "2", "1", "0", "-1"};
    for (int i = 0; i < values.size(); ++i)
        combo.addItem(MAIN::HiddenValueItem(QStringLiteral("Level %1").arg(i), values[i]));
    combo.addItem(MAIN::HiddenValueItem("Rotated", "90", MAIN::kHiddenValueBlanksWide));
    QSignalSpy changes(&combo, &QComboBox::currentIndexChanged);

    for (int i = 0; i < values.size(); ++i) {
        MAIN::SelectComboByValue(combo, values[i]);
        EXPECT_EQ(combo.currentIndex(), i);
        EXPECT_EQ(MAIN::ComboValue(combo), values[i]);
    }
    MAIN::SelectComboByValue(combo, "90");
    EXPECT_EQ(combo.currentIndex(), 5);
    EXPECT_EQ(changes.size(), 5); // item 0 was already selected

    MAIN::SelectComboByValue(combo, "4");
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(MAIN::ComboValue(combo), u"");
    MAIN::SelectComboByValue(combo, "level"); // the value is compared exactly
    EXPECT_EQ(combo.currentIndex(), -1);
}

TEST(ListValues, PortNames)
{
    MAIN::ResetGlobals();
    g().gModels.append(MAIN::DeviceModel{});
    MAIN::DeviceModel& m = g().gModels.last();
    MAIN::DefaultModel(m, 0);
    m.DefaultInputNames = QStringList{"", "HDMI 1", "HDMI 2"};
    g().gCurModel = 1;

    EXPECT_EQ(MAIN::GetInputName(2, 0), u"");
    EXPECT_EQ(MAIN::GetInputName(2, 1), u"HDMI 2");
    g().gUserInputName = QStringList{"", "", "Camera"};
    EXPECT_EQ(MAIN::GetInputName(2, 0), u"Camera");
    EXPECT_EQ(MAIN::GetInputName(2, 1), u"Camera");
    EXPECT_EQ(MAIN::GetInputName(1, 1), u"HDMI 1");
    for (int n : {-1, 0, 3, 99}) // inputs the model does not have
        EXPECT_EQ(MAIN::GetInputName(n, 1), u"") << n;

    g().gUserOutputName = QStringList{"", "Left", "Middle", "Right"};
    EXPECT_EQ(MAIN::GetOutputName(3), u"Right");
    EXPECT_EQ(MAIN::GetOutputName(5), u"");
    EXPECT_EQ(MAIN::GetOutputName(-1), u"");
    EXPECT_EQ(MAIN::SafeItem(QStringList{}, 0), u"");
}

TEST(ListValues, FindLanguageIndex)
{
    MAIN::ResetGlobals();
    const QStringList codes{"", "EN", "RU"};
    MAIN::FindLanguageIndex(codes);
    EXPECT_EQ(g().gTongueIndex, 2);
    g().gTongue = "ru"; // exact comparison
    MAIN::FindLanguageIndex(codes);
    EXPECT_EQ(g().gTongueIndex, 0);
    g().gTongue = "";
    MAIN::FindLanguageIndex(codes); // element 0 is no language
    EXPECT_EQ(g().gTongueIndex, 0);
}

} // namespace
