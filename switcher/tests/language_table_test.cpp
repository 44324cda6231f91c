/*
 * Checks the built-in English texts and the language files that are laid over them. A table starts
 * with its English texts, and its sections hand out pointers to them, so reading a file through
 * the sections changes what a lookup by key returns. The file tests use two temporary folders, one
 * for the program and one for the user, to show which folder's copy counts. They also show that
 * completing an older English file adds to it without changing what it held.
 */
#include "switcher/files/language_table.h"

#include "switcher/files/language_files.h"

#include "switcher/files/language_keys.h"
#include "switcher/tests/test_support.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(LanguageTable, HoldsEveryKeyOfBothSectionsWithItsEnglishText) {
    LanguageTable table(matrixLanguageDefinition());
    const std::vector<IniSection> sections = table.sections();
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0].name, "[Matrix-Ctrl]");
    EXPECT_EQ(sections[0].integerKeys.size(), 1u);
    EXPECT_EQ(sections[0].integerKeys[0].name, "SystemLocationID");
    EXPECT_EQ(sections[0].textKeys.size(), 396u);
    EXPECT_EQ(sections[1].name, "[SettingPage]");
    EXPECT_EQ(sections[1].textKeys.size(), 161u);

    // One set serves both sections, so a name listed once in each would be reported as well. The
    // repeats come out in table order: 396 + 161 = 557 text entries with four repeats leave 553
    // different names.
    QStringList twice;
    QSet<QString> seen;
    for (const IniSection &section : sections) {
        for (const IniKey &key : section.textKeys) {
            EXPECT_FALSE(key.text->isEmpty()) << key.name.toStdString();
            EXPECT_EQ(*key.text, key.text->trimmed()) << key.name.toStdString(); // would not survive a file
            if (seen.contains(key.name))
                twice.append(key.name);
            seen.insert(key.name);
        }
    }
    EXPECT_EQ(twice,
              (QStringList{
                  "Hint_LineValueError", "Hint_ColumnValueError", "String_Mirror_Off", "String_Mirror_ON"}));

    EXPECT_EQ(table.text(u"String_AppNameMatrix"), "Matrix Switcher");
    EXPECT_EQ(table.text(u"Info_ConfigFile_SaveFail"), "Save config file fail!");
    EXPECT_EQ(table.text(u"Notification_ScrollMouse"), "Tip: Use \"Ctrl+ Mouse Wheel\"to zoom in/out");
    // A key the table does not have comes back as its own name.
    EXPECT_EQ(table.text(u"No_Such_Key"), "No_Such_Key");
}

TEST(LanguageTable, AFileValueOfATwiceListedKeyReachesTheFirstEntryOnly) {
    LanguageTable table(matrixLanguageDefinition());
    // The vector is a copy, but its entries point at the table's own strings. The parse therefore
    // writes into the table, and the lookup at the end of the test sees the new text.
    std::vector<IniSection> sections = table.sections();
    IniStore::parseIni("[Matrix-Ctrl]\r\nHint_LineValueError=Zeilenfehler\r\n", sections);
    QStringList values;
    for (const IniKey &key : sections[0].textKeys) {
        if (key.name == "Hint_LineValueError")
            values.append(*key.text);
    }
    EXPECT_EQ(values, (QStringList{"Zeilenfehler", "Line value error, it ranges from 1 to OSD height"}));
    EXPECT_EQ(table.text(u"Hint_LineValueError"), "Zeilenfehler");
}

TEST(LanguageFiles, ListsTheLanguageFilesOfBothFoldersByTheirNames) {
    QTemporaryDir program, user;
    ASSERT_TRUE(program.isValid() && user.isValid());
    // The files stay empty, as the listing goes by names alone. A failed ASSERT_TRUE in here
    // leaves only the lambda; the test itself runs on.
    const auto touch = [](const QTemporaryDir &dir, const QString &name) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    };
    // Names begin "Language-" and end in "ini" in any case; anything else in the folders is not one.
    for (const char *name : {"Language-German.ini",
                             "language-French.INI",
                             "Language-Dutchini",
                             "Language-ini",
                             "Language-Old.ini.bak",
                             "Language-Spanish.txt",
                             "Languages.ini",
                             "Notes.ini"})
        touch(program, QString::fromLatin1(name));
    QDir(program.path()).mkdir(QStringLiteral("Language-Folder.ini"));
    for (const char *name : {"Language-English.ini", "Language-German.ini"})
        touch(user, QString::fromLatin1(name));

    // The user folder is the first member, yet the program folder's languages are listed first.
    // German is in both folders and appears once. Capitals sort before small letters, which puts
    // "ini" after "German" and the file beginning with a small "language-" behind the others. Only
    // a full ".ini" is cut off, so "Language-Dutchini" gives "Dutchini".
    const SettingsFolders folders{user.path(), program.path()};
    EXPECT_EQ(LanguageFiles::listLanguages(folders),
              (QStringList{"Dutchini", "German", "ini", "French", "English"}));
}

// An English file an earlier version wrote lacks the texts added since.  The copy the program reads
// gains them with their English texts and keeps what it held; no English file is made where there
// is none.
TEST(LanguageFiles, TheEnglishFileReadGainsTheTextsItLacksAndKeepsItsOwn) {
    QTemporaryDir program, user;
    ASSERT_TRUE(program.isValid() && user.isValid());
    const SettingsFolders folders{user.path(), program.path()};
    const LanguageDefinition &definition = matrixLanguageDefinition();
    // With no English file in either folder there is nothing to complete; that counts as success
    // and creates nothing.
    EXPECT_TRUE(LanguageFiles::completeEnglish(folders, definition));
    EXPECT_TRUE(QDir(user.path()).isEmpty());
    EXPECT_TRUE(QDir(program.path()).isEmpty());

    const QByteArray older = "\xEF\xBB\xBF[Matrix-Ctrl]\r\nString_Status=Link state\r\n";
    const QString programCopy = program.filePath("Language-English.ini");
    const QString userCopy = user.filePath("Language-English.ini");
    writeFile(programCopy, older);
    writeFile(userCopy, older);
    // With a copy in both folders, the user's is the one that is read, so it alone is completed.
    EXPECT_TRUE(LanguageFiles::completeEnglish(folders, definition));
    EXPECT_EQ(fileBytes(programCopy), older) << "the copy not read";
    const QByteArray completed = fileBytes(userCopy);
    // The one key line is the file's last line, so all additions come after the old bytes and
    // those remain as an unbroken beginning.
    EXPECT_TRUE(completed.startsWith(older));

    // A new table already holds the English texts, so the lookups of the added keys would succeed
    // without the file. That the file itself now has them is shown by the last check:
    // withMissingKeys finds nothing to add and returns the same bytes.
    LanguageTable table(definition);
    ASSERT_TRUE(LanguageFiles::read(userCopy, table));
    EXPECT_EQ(table.text(u"String_Status"), "Link state");
    EXPECT_EQ(table.text(u"String_Recall_Preset"), "Recall preset");
    EXPECT_EQ(table.text(u"String_TCP_Style_No_Broadcast"), "As ID (No ID Broadcast)");
    EXPECT_EQ(IniStore::withMissingKeys(completed, table.sections()), completed) << "it lacks no text";
}
