/*
 * Runs a SettingsStore against two temporary folders, one for the user and one for the program,
 * and checks what it reads, writes and reports. A test usually lays out INI files, calls started()
 * to load language and config, then looks at the store, the files or the collected messages.
 * Calling started() again acts as a restart, because the folders live as long as the test. Where
 * the file format itself matters, Python's configparser reads the files, and sectionsAsJson turns
 * the store's own sections into the same shape for comparison.
 */
#include "switcher/files/settings_store.h"

#include "switcher/files/language_files.h"
#include "switcher/files/language_keys.h"
#include "switcher/tests/python_oracle.h"
#include "switcher/tests/test_support.h"

#include "platform/app_folders.h"
#include "testkit/started_processes.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Reads an INI file the way python's configparser does (non-strict, keys kept as written) and
// prints {section: {key: value}}.
const char *kConfigparserScript = R"(
import configparser, json, sys
parser = configparser.ConfigParser(strict=False, interpolation=None)
parser.optionxform = str
with open(sys.argv[1], encoding='utf-8-sig') as f:
    parser.read_file(f)
print(json.dumps({s: dict(parser.items(s)) for s in parser.sections()}))
)";

// A key points at either an integer or a text. Without an integer the text pointer is followed
// unchecked, so it has to be set, and the values pointed at must still be alive.
QString valueOf(const IniKey &key) {
    return key.integer != nullptr ? QString::number(*key.integer) : *key.text;
}

// Every key of the sections, with its value, as configparser would see it.
QJsonObject sectionsAsJson(const std::vector<IniSection> &sections) {
    QJsonObject all;
    for (const IniSection &section : sections) {
        QJsonObject keys;
        for (const auto *list : {&section.integerKeys, &section.textKeys}) {
            for (const IniKey &key : *list) {
                // A repeated key keeps its first value here, while a non-strict configparser keeps
                // the last. The two sides agree as long as both places of a key carry the same
                // value.
                if (!keys.contains(key.name))
                    keys.insert(key.name, valueOf(key));
            }
        }
        // Section names are stored with their brackets, so "[USER-DATA]" becomes "USER-DATA", as
        // configparser reports it.
        all.insert(section.name.mid(1, section.name.size() - 2), keys);
    }
    return all;
}

class SettingsStoreTest : public ::testing::Test {
  protected:
    SettingsFolders folders() const { return {m_user.path(), m_program.path()}; }
    QString userFile(const QString &name) const { return m_user.filePath(name); }
    QString programFile(const QString &name) const { return m_program.filePath(name); }

    // Loads a store the way a program start does. The language flag is fixed so that the result
    // does not depend on the machine, and the message hook is set before loading so that warnings
    // raised while loading are caught. The hook holds a pointer to the fixture, so the store must
    // not outlive the test. Messages add up over several starts until a test clears them.
    SettingsStore started(int outputs = 8, int inputs = 8) {
        SettingsStore store(folders());
        store.systemLanguageIsRussian = false;
        store.hooks.showMessage = [this](const StoreMessage &message) { messages.push_back(message); };
        store.LoadLanguageAndConfig(outputs, inputs);
        return store;
    }

    QTemporaryDir m_user;
    QTemporaryDir m_program;
    std::vector<StoreMessage> messages;
};

} // namespace

TEST_F(SettingsStoreTest, FirstStartWritesConfigAndEnglishFileThatConfigparserReadsWhole) {
    SKIP_WHERE_NO_PROCESS_CAN_START();
    SettingsStore first = started();
    ASSERT_TRUE(QFile::exists(userFile("config.ini")));
    ASSERT_TRUE(QFile::exists(programFile("Language-English.ini")));
    EXPECT_FALSE(QFile::exists(programFile("config.ini"))); // the program folder's copy is never written
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(first.userData.CurrentLanguage, "English");

    // config.ini is written before the language is chosen; the second start
    // chooses English again.
    std::vector<IniSection> config{first.configSection()};
    // The memory already says "English" while the file still has an empty language, so the
    // expectation is adjusted in that one key. QJsonObject is a value type: the section is taken
    // out, changed and put back.
    QJsonObject expectedConfig = sectionsAsJson(config);
    QJsonObject userData = expectedConfig["USER-DATA"].toObject();
    userData["CurrentLanguage"] = "";
    expectedConfig["USER-DATA"] = userData;
    EXPECT_EQ(runPython(kConfigparserScript, {userFile("config.ini")}).object(), expectedConfig);
    // The two eights are the output and input names for the default size of started(), so this sum
    // depends on those arguments.
    EXPECT_EQ(userData.size(), 28 + 6 + 8 + 8 + 75); // g_iIndex_DataBit is one key twice

    const QJsonObject expectedLanguage = sectionsAsJson(first.language.sections());
    EXPECT_EQ(runPython(kConfigparserScript, {programFile("Language-English.ini")}).object(),
              expectedLanguage);
    // One SystemLocationID and 396 texts, less the four repeats that an object cannot hold: 393
    // keys. The line count below includes the repeats, because there each one is a line.
    EXPECT_EQ(expectedLanguage["Matrix-Ctrl"].toObject().size(), 1 + 396 - 4); // four keys occur twice
    EXPECT_EQ(expectedLanguage["SettingPage"].toObject().size(), 161);
    // Two headers, SystemLocationID, 396 + 161 texts (none empty) and the empty line between.
    const QByteArray englishFile = fileBytes(programFile("Language-English.ini"));
    EXPECT_EQ(englishFile.count("\r\n"), 2 + 1 + 396 + 161 + 1);
    EXPECT_EQ(englishFile.count("=\r\n"), 0);

    // The second start finds the files of the first and must arrive at the same values, which
    // shows that what was written can be read back without loss.
    SettingsStore second = started();
    EXPECT_TRUE(second.gb_ConfigLoaded);
    EXPECT_EQ(sectionsAsJson({second.configSection()}), sectionsAsJson({first.configSection()}));
    EXPECT_EQ(sectionsAsJson(second.language.sections()), expectedLanguage);
}

TEST_F(SettingsStoreTest, WrittenConfigListsTheDataBitKeyTwiceInItsPlaces) {
    SettingsStore store = started();
    ASSERT_TRUE(store.WriteConfigFile());
    const QList<QByteArray> lines = fileBytes(userFile("config.ini")).split('\n');
    // Returns the index of the first line from the given one on that begins with the text, or -1.
    // The searches include the equals sign, so a longer key with the same beginning does not
    // match.
    auto lineOf = [&](const char *start, qsizetype from = 0) {
        for (qsizetype i = from; i < lines.size(); ++i) {
            if (lines[i].startsWith(start))
                return i;
        }
        return qsizetype(-1);
    };
    const qsizetype baud = lineOf("g_iIndex_BaudRate=");
    const qsizetype stop = lineOf("g_iIndex_StopBit=");
    EXPECT_EQ(lineOf("g_iIndex_DataBit="), baud + 1);
    // Starts behind the first DataBit line at baud + 1, which would otherwise be found again.
    EXPECT_EQ(lineOf("g_iIndex_DataBit=", baud + 2), stop + 1);
    // The inputs follow directly after the last output. Splitting at '\n' leaves the '\r' on the
    // line, hence trimmed().
    EXPECT_EQ(lines[lineOf("Output 8=") + 1].trimmed(), "Input 1=Input 1");
}

TEST_F(SettingsStoreTest, AnUnwritableProgramFolderSendsTheEnglishFileToTheUserFolder) {
    // A program folder that cannot take a file (here: one that does not exist).
    SettingsStore store({m_user.path(), m_program.filePath("installed")});
    store.systemLanguageIsRussian = false;
    EXPECT_TRUE(store.LoadLanguageAndConfig(8, 8));
    EXPECT_TRUE(QFile::exists(userFile("Language-English.ini")));
    EXPECT_EQ(store.FillLanguageList().names, QStringList{"English"});
    EXPECT_EQ(store.FillLanguageList().selected, 0);
}

TEST_F(SettingsStoreTest, LanguagesAreListedFromBothFoldersAndTheUserCopyIsRead) {
    writeFile(programFile("Language-Deutsch.ini"), "[Matrix-Ctrl]\r\nString_Output=Ausgang\r\n");
    writeFile(programFile("Language-English.ini"), "[Matrix-Ctrl]\r\nString_Output=Program copy\r\n");
    writeFile(userFile("Language-English.ini"), "[Matrix-Ctrl]\r\nString_Output=User copy\r\n");
    writeFile(userFile("Language-Cymraeg.ini"), "[Matrix-Ctrl]\r\n");
    SettingsStore store = started();
    EXPECT_EQ(store.language.text(u"String_Output"), "User copy");
    const SettingsStore::LanguageList list = store.FillLanguageList();
    // Program folder names come first, then the user folder's names that are not listed yet.
    // English exists in both: it is listed once, at its place among the program's names, though
    // its text came from the user's copy.
    EXPECT_EQ(list.names, (QStringList{"Deutsch", "English", "Cymraeg"}));
    EXPECT_EQ(list.selected, 1);
    EXPECT_EQ(store.LoadLanguageBySelection("Deutsch"), 1);
    EXPECT_EQ(store.language.text(u"String_Output"), "Ausgang");
}

TEST_F(SettingsStoreTest, LanguageChoiceFollowsTheFilesPresent) {
    writeFile(programFile("Language-English.ini"), "[Matrix-Ctrl]\r\n");
    // The file starts with a UTF-8 byte order mark, which must not hide the first section header.
    writeFile(programFile("Language-Русский.ini"),
              "\xEF\xBB\xBF[Matrix-Ctrl]\r\nString_AppNameMatrix=Матричный коммутатор\r\n");
    writeFile(programFile("Language-Pt.BR.ini"), "[Matrix-Ctrl]\r\n");
    writeFile(userFile("config.ini"), "[USER-DATA]\r\nCurrentLanguage=Русский\r\n");

    SettingsStore store = started();
    EXPECT_EQ(store.userData.CurrentLanguage, "Русский");
    EXPECT_EQ(store.language.text(u"String_AppNameMatrix"), "Матричный коммутатор");
    EXPECT_EQ(store.language.text(u"String_Output"), "Output"); // not in the file: kept

    const SettingsStore::LanguageList list = store.FillLanguageList();
    EXPECT_EQ(list.names, (QStringList{"English", "Pt.BR", "Русский"})); // cut at the last dot
    EXPECT_EQ(list.selected, 2);

    // The three results in turn: 2 for the language already in force, 0 for a name without a file,
    // 1 for a language that was loaded.
    EXPECT_EQ(store.LoadLanguageBySelection("Русский"), 2);
    EXPECT_EQ(store.LoadLanguageBySelection("Klingon"), 0);
    EXPECT_EQ(store.LoadLanguageBySelection("English"), 1);
    EXPECT_EQ(store.userData.CurrentLanguage, "English");
    // Texts the English file does not hold keep the previous language's text.
    EXPECT_EQ(store.language.text(u"String_AppNameMatrix"), "Матричный коммутатор");
}

TEST_F(SettingsStoreTest, ALanguageNameThatLeadsElsewhereIsRefused) {
    // "Language-.." is an ordinary folder name, so "Language-" + "../x/y" + ".ini" leads to a file
    // that really exists. The name itself must therefore cause the refusal, not a missing file.
    ASSERT_TRUE(QDir(m_program.path()).mkpath("Language-../x"));
    writeFile(programFile("Language-../x/y.ini"), "[Matrix-Ctrl]\r\nString_AppNameMatrix=EVIL\r\n");
    writeFile(programFile("Language-English.ini"), "[Matrix-Ctrl]\r\n");
    writeFile(userFile("config.ini"), "[USER-DATA]\r\nCurrentLanguage=../x/y\r\n");

    SettingsStore store = started();
    // The refused name from config.ini is replaced by English, and the text stays at its built-in
    // wording, which shows that the other file was not read.
    EXPECT_EQ(store.userData.CurrentLanguage, "English");
    EXPECT_EQ(store.language.text(u"String_AppNameMatrix"), "Matrix Switcher");
    EXPECT_EQ(store.LoadLanguageBySelection("../x/y"), 0);
    EXPECT_EQ(store.LoadLanguageBySelection("a\\b"), 0);
}

TEST_F(SettingsStoreTest, DefaultDigestsAreSha1OfTheDefaultPasswords) {
    SKIP_WHERE_NO_PROCESS_CAN_START();
    SettingsStore store = started();
    // The digest is taken over the UTF-16LE bytes of the password, without byte order mark or
    // terminator, and written as 40 uppercase hex digits. Hashing the UTF-8 bytes would give other
    // digests.
    const QJsonObject digests = runPython(R"(
import hashlib, json
d = lambda p: hashlib.sha1(p.encode('utf-16-le')).hexdigest().upper()
print(json.dumps({'user': d('582417'), 'admin': d('730926')}))
)",
                                          {})
                                    .object();
    EXPECT_EQ(store.passwords.CryptInfo_User, digests["user"].toString());
    EXPECT_EQ(store.passwords.CryptInfo_Admin, digests["admin"].toString());

    // Without a config.ini holding digests, the setting's passwords give the defaults.
    QFile::remove(userFile("config.ini"));
    // Names the user password alone, so the admin digest must stay at the built-in default.
    writeFile(programFile("DefaultPasswords.ini"), "[DEFAULT-PASSWORDS]\r\nUser=1234\r\n");
    SettingsStore changed = started();
    EXPECT_EQ(changed.passwords.CryptInfo_User, passwordDigest("1234"));
    EXPECT_EQ(changed.passwords.CryptInfo_Admin, digests["admin"].toString());
    // A digest that is simply absent is not damage and raises no warning.
    EXPECT_TRUE(messages.empty());
}

TEST_F(SettingsStoreTest, DamagedPasswordDataFallsBackToTheProgramFolderThenWarnsOnce) {
    const QByteArray fortyOthers = QByteArray(40, 'z');
    writeFile(programFile("Language-English.ini"), "[Matrix-Ctrl]\r\n");
    // One character short of the 40 that a SHA-1 digest has in hex. The program folder holds no
    // config.ini yet, so there is nothing to repair it from.
    writeFile(userFile("config.ini"), "[USER-DATA]\r\nCryptInfo_User=" + QByteArray(39, 'A') + "\r\n");

    SettingsStore damaged = started();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Password file damaged");
    EXPECT_EQ(messages[0].icon, StoreMessage::Icon::Warning);
    ASSERT_TRUE(damaged.SaveConfig());
    // Saving keeps the damaged value as it was read; it is not quietly replaced by a default
    // digest.
    EXPECT_TRUE(fileBytes(userFile("config.ini")).contains("CryptInfo_User=" + QByteArray(39, 'A') + "\r\n"));

    // The program folder's copy repairs it, and any 40 characters pass.
    messages.clear();
    // Written anew because the save above replaced the file with a full one.
    writeFile(userFile("config.ini"), "[USER-DATA]\r\nCryptInfo_User=" + QByteArray(39, 'A') + "\r\n");
    writeFile(programFile("config.ini"), "[USER-DATA]\r\nCryptInfo_User=" + fortyOthers + "\r\n");
    SettingsStore repaired = started();
    EXPECT_TRUE(messages.empty());
    // 'z' is no hex digit, so the length is what decides whether a digest is accepted.
    EXPECT_EQ(repaired.passwords.CryptInfo_User, QString::fromLatin1(fortyOthers));
}

TEST_F(SettingsStoreTest, NamesOfASmallerMatrixFillTheFirstPortsAndSavesCoverTheNewSize) {
    writeFile(programFile("Language-English.ini"), "[Matrix-Ctrl]\r\n");
    writeFile(userFile("config.ini"),
              "[USER-DATA]\r\nOutput 8=Stage\r\nInput 8=Camera\r\nScenario 30=Last\r\n");

    SettingsStore store = started(16, 16);
    // Keys count from 1 and the accessors from 0, so "Output 8" is index 7. Ports from index 8 on
    // are not in the file and get their default names.
    EXPECT_EQ(store.names.outputName(7), "Stage");
    EXPECT_EQ(store.names.outputName(8), "Output 9");
    EXPECT_EQ(store.names.inputName(7), "Camera");
    EXPECT_EQ(store.names.inputName(15), "Input 16");
    EXPECT_EQ(store.names.GetScenarioName(29), "Last");
    // The scenario table ends at index 29; an index past it gives an empty text.
    EXPECT_EQ(store.names.GetScenarioName(30), "");

    ASSERT_TRUE(store.SaveConfig());
    const QByteArray saved = fileBytes(userFile("config.ini"));
    EXPECT_TRUE(saved.contains("\r\nOutput 16=Output 16\r\n"));
    EXPECT_TRUE(saved.contains("\r\nInput 16=Input 16\r\n"));
}

TEST_F(SettingsStoreTest, RenamesSaveOnlyInsideTheTableAndCleanTheName) {
    SettingsStore store = started();
    int reports = 0;
    // Counts the reports. The two accepted renames below bring one each, and the two refused ones
    // bring none.
    store.hooks.recordPowerOnReport = [&] { ++reports; };
    // Saving asks this hook for the port names. Here it knows the first output and returns an
    // empty name for the other ports.
    store.hooks.GetPortName = [](bool isOutput, int index) {
        return isOutput && index == 0 ? QStringLiteral("Projector") : QString();
    };

    // Written as it stands, the line break would start a new line "OSDMode 1=x" and rename the
    // first mode on the next read. It is turned into a space, and index 0 still reads "Preset 1"
    // below. Index 9 is the last mode; 10 is refused.
    EXPECT_TRUE(store.RenameOsdMode("Evening\nOSDMode 1=x", 9));
    EXPECT_FALSE(store.RenameOsdMode("Ignored", 10));
    EXPECT_FALSE(store.RenameScenario("Ignored", -1));
    EXPECT_TRUE(store.RenameRoutePreset("Show", 34));
    EXPECT_EQ(reports, 2);

    SettingsStore reread = started();
    EXPECT_EQ(reread.names.GetOsdModeName(9), "Evening OSDMode 1=x");
    EXPECT_EQ(reread.names.GetOsdModeName(0), "Preset 1");
    EXPECT_EQ(reread.names.GetRoutePresetName(34), "Show");
    EXPECT_EQ(reread.names.outputName(0), "Projector");
    // A port without a button is saved with an empty name, which a read leaves at its default.
    EXPECT_TRUE(fileBytes(userFile("config.ini")).contains("\r\nOutput 2=\r\n"));
}

TEST_F(SettingsStoreTest, ResizeKeepsNamesInMemoryAndTakesNewPortsFromConfig) {
    writeFile(programFile("Language-English.ini"), "[Matrix-Ctrl]\r\n");
    writeFile(userFile("config.ini"), "[USER-DATA]\r\nOutput 1=Old\r\nOutput 10=Wall\r\n");
    SettingsStore store = started(8, 8);
    // This name exists in memory alone. If the resize reloaded everything from config.ini, it
    // would be lost.
    ASSERT_TRUE(store.names.setScenarioName(0, "Changed since start"));
    // Output 10 was in config.ini from the start but had no place in a table of 8. The larger
    // table picks it up now, and Output 11, which the file does not name, gets its default.
    store.ResizeNamesTable(16, 4);
    EXPECT_EQ(store.names.outputName(0), "Old");
    EXPECT_EQ(store.names.outputName(9), "Wall");
    EXPECT_EQ(store.names.outputName(10), "Output 11");
    EXPECT_EQ(store.names.inputCount(), 4);
    EXPECT_EQ(store.names.GetScenarioName(0), "Changed since start");
}

// The table is made before config.ini names the language; the names config.ini does not give
// are worded in the language read after it, also when the device's size rebuilds the table.
TEST_F(SettingsStoreTest, RussianLanguageGivesRussianDefaultNames) {
    writeFile(programFile("Language-Русский.ini"),
              "[Matrix-Ctrl]\r\nString_Output=Выход\r\nString_Scene=Сценарий\r\nString_Mode=Пресет\r\n");
    // Output 2 has a name of its own. Output 4 holds the English default of exactly its place, so
    // it counts as unnamed and is shown in Russian.
    writeFile(userFile("config.ini"), "[USER-DATA]\r\nOutput 2=Stage\r\nOutput 4=Output 4\r\n");
    SettingsStore store(folders());
    store.systemLanguageIsRussian = true;
    store.LoadLanguageAndConfig(4, 4);
    EXPECT_EQ(store.userData.CurrentLanguage, "Русский");
    EXPECT_EQ(store.names.outputName(1), "Stage");
    EXPECT_EQ(store.names.outputName(2), "Выход 3");
    EXPECT_EQ(store.names.outputName(3), "Выход 4") << "the English default name, as a save wrote it";
    EXPECT_EQ(store.names.GetScenarioName(0), "Сценарий 1");
    EXPECT_EQ(store.names.GetOsdModeName(1), "Пресет 2");
    // Rebuilds the table long after the language was loaded; the new port 7 must still get the
    // Russian word.
    store.ResizeNamesTable(8, 4);
    EXPECT_EQ(store.names.outputName(2), "Выход 3");
    EXPECT_EQ(store.names.outputName(6), "Выход 7");
}

// A config.ini of an older version holds the names it made as text in the language its session
// ended in.  A stored name that is exactly its place's default in a language the program offers is
// a default name: shown, and saved, in the language in force, there and back, also when a larger
// device's ports are read later; any other name is the user's, a default of another place or a near
// miss among them.
TEST_F(SettingsStoreTest, StoredDefaultsOfAnyOfferedLanguageFollowTheLanguageInForce) {
    ASSERT_TRUE(LanguageFiles::writeEnglish(programFile("Language-English.ini"), matrixLanguageDefinition()));
    // Uses the Russian file from the resources, since a stored name is recognised by comparing it
    // with the wording of the offered languages.
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELTARO_SOURCE_DIR "/resources/matrix/Language-Русский.ini"),
                            programFile("Language-Русский.ini")));
    // Output 3 holds the default of place 4, and Input 2 has two blanks before its number. Both
    // count as the user's names and must stay as they are. Output 6 lies outside the first table
    // of 4 ports.
    writeFile(userFile("config.ini"),
              QStringLiteral(
                  "[USER-DATA]\r\nCurrentLanguage=English\r\nOutput 1=Выход 1\r\nOutput 2=Stage\r\n"
                  "Output 3=Выход 4\r\nInput 1=Input 1\r\nInput 2=Вход  2\r\nScenario 1=Сценарий 1\r\n"
                  "RouteMode 1=Пресет 1\r\nRouteMode 2=Утро\r\nOSDMode 3=Пресет 3\r\nOutput 6=Выход 6\r\n")
                  .toUtf8());
    // Each row reads one name through a function, so the same table serves for a store in any
    // state. Rows with equal texts in both columns are names that must not change with the
    // language.
    const struct {
        const char *what;
        std::function<QString(const NamesTable &)> name;
        const char *english;
        const char *russian;
    } cases[] = {
        {"output 1", [](const NamesTable &t) { return t.outputName(0); }, "Output 1", "Выход 1"},
        {"output 2", [](const NamesTable &t) { return t.outputName(1); }, "Stage", "Stage"},
        {"output 3", [](const NamesTable &t) { return t.outputName(2); }, "Выход 4", "Выход 4"},
        {"input 1", [](const NamesTable &t) { return t.inputName(0); }, "Input 1", "Вход 1"},
        {"input 2", [](const NamesTable &t) { return t.inputName(1); }, "Вход  2", "Вход  2"},
        {"scenario 1", [](const NamesTable &t) { return t.GetScenarioName(0); }, "Scenario 1", "Сценарий 1"},
        {"preset 1", [](const NamesTable &t) { return t.GetRoutePresetName(0); }, "Preset 1", "Пресет 1"},
        {"preset 2", [](const NamesTable &t) { return t.GetRoutePresetName(1); }, "Утро", "Утро"},
        {"OSD mode 3", [](const NamesTable &t) { return t.GetOsdModeName(2); }, "Preset 3", "Пресет 3"},
    };
    const auto expectNames = [&cases](const NamesTable &names, bool russian, const char *when) {
        for (const auto &c : cases)
            EXPECT_EQ(c.name(names), QString::fromUtf8(russian ? c.russian : c.english))
                << c.what << ", " << when;
    };

    SettingsStore store = started(4, 4);
    ASSERT_EQ(store.userData.CurrentLanguage, "English");
    expectNames(store.names, false, "read in English");
    store.ResizeNamesTable(8, 4); // a larger device: its new ports' names are read then
    // The stored "Выход 6" is recognised as a default even though it is read after the language
    // was loaded.
    EXPECT_EQ(store.names.outputName(5), "Output 6");
    ASSERT_EQ(store.LoadLanguageBySelection("Русский"), 1);
    expectNames(store.names, true, "in Russian");
    ASSERT_TRUE(store.SaveConfig());
    const QByteArray saved = fileBytes(userFile("config.ini"));
    // The save writes the names in the language in force: Input 1, stored in English before, is
    // now in Russian.
    EXPECT_TRUE(saved.contains(QStringLiteral("\r\nRouteMode 1=Пресет 1\r\n").toUtf8()));
    EXPECT_TRUE(saved.contains(QStringLiteral("\r\nInput 1=Вход 1\r\n").toUtf8()));
    ASSERT_EQ(store.LoadLanguageBySelection("English"), 1);
    expectNames(store.names, false, "back in English");
    // The file was last saved in Russian, and going back to English changed the memory alone, so a
    // new start is in Russian again. The temporary store lives until the call has returned, which
    // keeps the reference to its names valid.
    expectNames(started(4, 4).names, true, "saved in Russian, read again");
}

TEST_F(SettingsStoreTest, AConfigThatCannotBeWrittenIsReportedAndKeepsTheValues) {
    SettingsStore store = started();
    messages.clear();
    const QByteArray before = fileBytes(userFile("config.ini"));
    store.userData.LocalNetworkPort = 4000;
    {
        // Half of the old size is too little for the new file, so the write must fail.
        const FileSizeLimit diskFull(before.size() / 2);
        EXPECT_FALSE(store.SaveConfig());
    }
    ASSERT_EQ(messages.size(), 1u);
    // The message joins the path with the system's own text for exceeding a file size limit.
    EXPECT_EQ(messages[0].text, "Save config file fail!\n" + userFile("config.ini") + ": File too large");
    EXPECT_EQ(messages[0].caption, "Matrix Switcher");
    EXPECT_EQ(messages[0].icon, StoreMessage::Icon::Error);
    EXPECT_EQ(store.userData.LocalNetworkPort, 4000);
    // The failed save must leave the old file whole, while the changed port stays in memory.
    EXPECT_EQ(fileBytes(userFile("config.ini")), before);

    SettingsStore noUserFolder({QString(), m_program.path()});
    EXPECT_FALSE(noUserFolder.WriteConfigFile());
}

TEST(SettingsFolders, ProgramFoldersComeFromThePlatformAndTheUserFolderIsMade) {
    QTemporaryDir base;
    AppFolders::setUserFolder(base.path());
    AppFolders::setProgramFolder(base.filePath("bin"));
    const SettingsFolders folders = SettingsFolders::forProgram("Kestro/Matrix");
    // Both settings are static and would carry over into later tests, so they are reset as soon as
    // the folders have been taken. The checks below work on the copy in folders.
    AppFolders::setUserFolder(QString());
    AppFolders::setProgramFolder(QString());
    EXPECT_EQ(folders.user, base.filePath("Kestro/Matrix"));
    // forProgram makes the user folder, including the parent that did not exist before.
    EXPECT_TRUE(QDir(folders.user).exists());
    EXPECT_EQ(folders.programFile("config.ini"), base.filePath("bin/config.ini"));
}
