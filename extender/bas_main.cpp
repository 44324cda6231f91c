/*
 * Keeps the window position, language and serial port between runs, reads the command line and
 * supplies the default message texts. Loading first sets the defaults, then applySetting
 * overwrites them line by line, so a key missing from the file keeps its default. The port number
 * goes to IO's state, the rest to gState. A failed read is noted in unreadSettings, which
 * SaveUserSettings passes on so that the unread file is left alone. InitProgram hands InitMessages
 * to the language module and so has to run before a language is loaded.
 */
#include "extender/bas_main.h"

#include "common/bas_tongue.h"
#include "common/key_value_file.h"
#include "common/qvo_add.h"
#include "extender/io.h"
#include "platform/app_folders.h"
#include "platform/file_layer.h"
#include "platform/version_info.h"

#include <QCoreApplication>

namespace basMAIN {
namespace {

State gState;

// Default texts of messages 1..40 (28 to 30 have none).
const char *const kDefaultMessages[kLastMessage + 1] = {
    "",
    "Ошибка открытия сокета TCP (возможно, ресурс занят)",
    "Связь в норме",
    "Нет связи с прибором",
    "Ошибка связи, проверьте настройки",
    "Включено",
    "Выключено",
    "Выдавать тест",
    "Автоматически",
    "Отключение сигнала",
    "Режим iPOC",
    "Черное поле",
    "Красное поле",
    "Зелёное поле",
    "Синее поле",
    "Белое поле",
    "Красный клин",
    "Зелёный клин",
    "Синий клин",
    "Ползучая хмурь",
    "Серый клин",
    "Полосы",
    "Шахматка",
    "Есть",
    "Нет",
    "Из памяти",
    "На проходе",
    "Сведения о программе",
    "",
    "",
    "",
    "Файл настроек не удалось прочитать. Программа оставит его как есть и не сохранит в него настройки.",
    "Настройки не удалось сохранить",
    "не удалось создать папку %1: %2",
    "только для чтения",
    "папка, а не обычный файл",
    "именованный канал, а не обычный файл",
    "сокет, а не обычный файл",
    "устройство, а не обычный файл",
    "особый файл, а не обычный файл",
    "больше %1 МиБ",
};

// One key=value line of the settings file; unknown keys are ignored.
void applySetting(const QString &key, const QString &value) {
    // The key is lowered here, so the names compared below have to be written in lower case.
    const QString name = key.toLower();
    if (name == QLatin1String("tongue")) {
        // The codes must be listed before the settings are read: with an empty list a stored "EN"
        // is dropped and the default stays. The listed spelling is stored, not the file's, because
        // FindLanguageIndex compares exactly: "en" in the file becomes "EN" when that is the
        // listed code.
        const QStringList &codes = basTONGUE::state().gTongueCodes;
        for (qsizetype i = 1; i < codes.size(); ++i) {
            if (codes[i].compare(value, Qt::CaseInsensitive) == 0) {
                gState.gTongue = codes[i];
                break;
            }
        }
    } else if (name == QLatin1String("comport")) {
        // Out-of-range numbers are moved to the nearest limit rather than refused: 99 becomes 63.
        IO::state().gComPort = Qvo_add::Clamp(1, kMaxComPort, Qvo_add::ValLong(value));
    } else if (name == QLatin1String("mainx")) {
        gState.gMainX = Qvo_add::Clamp(0, kMaxWindowPosition, Qvo_add::ValLong(value));
    } else if (name == QLatin1String("mainy")) {
        gState.gMainY = Qvo_add::Clamp(0, kMaxWindowPosition, Qvo_add::ValLong(value));
    }
}

// The switch texts of the command line, each without its leading "/".
QStringList switchesOf(const QStringList &arguments) {
    // Joins what follows a switch to it with a space: "x", "/l:", "EN" gives the one switch "/l:
    // EN", and "x" is dropped because no switch came before it.
    QStringList switches;
    for (const QString &argument : arguments) {
        if (argument.startsWith(u'/'))
            switches.append(argument);
        else if (!switches.isEmpty())
            switches.last() += u' ' + argument;
    }
    for (QString &text : switches) {
        // All leading slashes go, so "//l:EN" reads like "/l:EN"; a lone "/" becomes an empty
        // text, which ParseCommandLine skips.
        qsizetype start = 0;
        while (start < text.size() && text[start] == u'/')
            ++start;
        text.remove(0, start);
    }
    return switches;
}

// The settings file's folder: "Kestro/QLXx-3000HB" under the per-user folder, or the program
// folder when there is no per-user folder.
QString settingsFolder() {
    // In the program folder the file lies directly, without the subfolder.
    const QString base = AppFolders::userFolder();
    if (base.isEmpty())
        return AppFolders::programFolder();
    return base + u'/' + QString::fromLatin1(kSettingsFolder);
}

} // namespace

State &state() {
    return gState;
}

void ResetState() {
    // Leaves the serial port number as it is, since that lives in IO's state.
    gState = State();
}

QString SettingsPath() {
    return settingsFolder() + u'/' + QString::fromLatin1(kSettingsFileName);
}

void RemoveStaleTemporaries() {
    FileLayer::removeStaleTemporaries(Qvo_add::FolderOf(SettingsPath()),
                                      {QString::fromLatin1(kSettingsFileName)});
    basTONGUE::RemoveStaleTemplateTemporaries();
}

namespace {

// The settings a file without them leaves.
void resetUserSettings() {
    // Sets the fields one by one instead of assigning a new State, so that gCmdLanguage and
    // unreadSettings survive a load.
    gState.gMainX = 500;
    gState.gMainY = 500;
    gState.gTongue = QStringLiteral("RU");
    gState.gTongueIndex = 0;
    IO::state().gComPort = 1;
}

} // namespace

void LoadUserSettingsFrom(const QByteArray &fileBytes) {
    resetUserSettings();
    KeyValueFile::ForEachKeyValueIn(fileBytes, applySetting);
}

void LoadUserSettings() {
    resetUserSettings();
    KeyValueFile::ReadSettingsFile(SettingsPath(), gState.unreadSettings, applySetting);
}

bool SaveUserSettings() {
    // The key names must match those applySetting knows, apart from letter case, or a saved value
    // is ignored at the next start.
    const QStringList lines = {
        QStringLiteral("MainX=%1").arg(gState.gMainX),
        QStringLiteral("MainY=%1").arg(gState.gMainY),
        QStringLiteral("Tongue=") + gState.gTongue,
        QStringLiteral("ComPort=%1").arg(IO::state().gComPort),
    };
    // A new account may have no per-user folder yet (not even the base folder): the first save
    // makes it.
    if (!FileLayer::createDirectories(settingsFolder()))
        return false;
    return KeyValueFile::WriteSettingsFile(
        SettingsPath(), gState.unreadSettings, QStringLiteral("user data"), lines);
}

QString TakeUnreadSettingsText() {
    const QList<FileFailure> files = gState.unreadSettings.takeUntold();
    if (files.isEmpty())
        return QString();
    return basTONGUE::gMSG(kMsgSettingsUnread) + u'\n' +
           fileFailureLines(files, basTONGUE::FileFailureWords(kMsgFileFailureWords)).join(u'\n');
}

QString UnsavedSettingsText(const QString &path) {
    return basTONGUE::gMSG(kMsgSettingsUnsaved) + u'\n' +
           fileFailureLines({lastFileFailure(path)}, basTONGUE::FileFailureWords(kMsgFileFailureWords))
               .join(u'\n');
}

void ParseCommandLine() {
    ParseCommandLine(QCoreApplication::arguments().mid(1));
}

void ParseCommandLine(const QStringList &arguments) {
    // Cleared first, so that a command line without "/l" leaves no code from an earlier call.
    gState.gCmdLanguage.clear();
    for (const QString &text : switchesOf(arguments)) {
        if (Qvo_add::Trim(text).isEmpty())
            continue;
        // Splits at the first colon: "l:EN" gives the name "l" and the value "EN". Without a colon
        // the whole text is the name and the value is empty. When "/l" is given twice, the last
        // one wins.
        const qsizetype colon = text.indexOf(u':');
        const QString name = Qvo_add::Trim(QStringView(text).left(colon < 0 ? text.size() : colon)).toLower();
        const QString value =
            colon < 0 ? QString()
                      : Qvo_add::Unquote(Qvo_add::Trim(QStringView(text).mid(colon + 1)), false, u"\"");
        if (name == QLatin1String("l"))
            gState.gCmdLanguage = value;
    }
}

QString DefaultMessage(qint32 n) {
    // The table has kLastMessage + 1 entries, so 0 to 40 are valid indexes, and entry 0 is empty.
    if (n < 0 || n > kLastMessage)
        return QString();
    return QString::fromUtf8(kDefaultMessages[n]);
}

void InitMessages() {
    for (qint32 n = 1; n <= kLastMessage; ++n)
        basTONGUE::SetMessage(n, DefaultMessage(n));
    // Runs over the whole catalogue, not just the messages set above, and after them, so that a
    // "|" in a default text is turned as well.
    QStringList &messages = basTONGUE::state().gMSG;
    for (qsizetype n = 1; n < messages.size(); ++n)
        messages[n].replace(u'|', QStringLiteral("\r\n"));
}

void FindLanguageIndex() {
    const QStringList &codes = basTONGUE::state().gTongueCodes;
    // Stays 0 when the loop finds nothing; the loop starts at 1 because 0 means "not listed".
    gState.gTongueIndex = 0;
    for (qsizetype i = 1; i < codes.size(); ++i) {
        if (codes[i] == gState.gTongue) {
            gState.gTongueIndex = qint32(i);
            return;
        }
    }
}

void InitProgram() {
    VersionInfo::setCurrent(VersionInfo::kExtender);
    // A copy is completed and handed over; extenderSettings() itself knows nothing of
    // InitMessages.
    basTONGUE::Settings settings = basTONGUE::extenderSettings();
    settings.initMessages = InitMessages;
    basTONGUE::Configure(settings);
}

} // namespace basMAIN
