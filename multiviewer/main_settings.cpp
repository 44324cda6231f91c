// The settings file's path and writing it (MAIN::SettingsPath, MAIN::SaveUserSettings).
#include "multiviewer/main_settings.h"

#include "common/key_value_file.h"
#include "multiviewer/main_globals.h"

#include "common/bas_tongue.h"
#include "common/qvo_add.h"

#include "platform/app_folders.h"
#include "platform/file_layer.h"

#include <algorithm>

namespace MAIN {

namespace {

constexpr int kMsgFileUnread = 53; // "Ошибка чтения файла"
constexpr int kMsgLeftAsFound = 91; // "Программа оставит этот файл как есть ..."
constexpr int kMsgSettingsUnsaved = 92; // "Настройки не удалось сохранить"
constexpr int kMsgFileFailureWords = 101; // "не удалось создать папку %1: %2" and the seven after it

/// The key=value lines of the settings file in their order, every text without control characters.
class SettingsLines {
  public:
    // Moves the lines out, so call it once, after the last line has been added.
    QStringList take() { return std::move(m_lines); }

    void text(const char *key, const QString &value) {
        const QLatin1String name(key);
        // A line break inside a value would split it into two lines of the file, and its second
        // half could be read as a key.
        const QString clean = StripControlCharacters(value);
        QString line;
        line.reserve(name.size() + 1 + clean.size());
        line += name;
        line += u'=';
        line += clean;
        m_lines.append(std::move(line));
    }
    void number(const char *key, int value) { text(key, QString::number(value)); }

  private:
    QStringList m_lines;
};

// Any number other than 0 and 1 is written as UDP.
QString communicationTypeText(int type) {
    if (type == 0)
        return QStringLiteral("COM");
    if (type == 1)
        return QStringLiteral("TCP");
    return QStringLiteral("UDP");
}

void writeLinkAndNames(const Globals &s, SettingsLines &out) {
    out.number("MainX", s.gMainX);
    out.number("MainY", s.gMainY);
    out.text("Tongue", s.gTongue);
    // Record 0 is the "Unknown" model and is no selection, so the line is left out for it. The
    // name is written, not the index, which depends on the order of the models file.
    if (s.gCurModel >= 1 && s.gCurModel < s.gModels.size())
        out.text("SelectedModel", s.gModels.at(s.gCurModel).Name);
    // These lines carry no number, so their order alone tells which input a name belongs to; empty
    // names must be written too, or the later ones would move up.
    for (qsizetype k = 1; k < s.gUserInputName.size(); ++k)
        out.text("UserInputName", s.gUserInputName.at(k));
    for (qsizetype k = 1; k < s.gUserOutputName.size(); ++k)
        out.text("UserOutputName", s.gUserOutputName.at(k));
    out.text("CommunicationType", communicationTypeText(s.gCommunicationType));
    out.number("ComPort", s.gComPort);
    out.text("ComBaud", s.gComBaud);
    out.text("IPAddr", s.gIPAddr);
    out.number("IPPort", s.gIPPort);
    out.number("PollConnection", s.gPollConnection);
}

void writeLayouts(const Globals &s, SettingsLines &out) {
    out.text("Lay2Variant", s.gLayVariant[2]);
    out.text("Lay3Variant", s.gLayVariant[3]);
    out.text("Lay4Variant", s.gLayVariant[4]);
    out.text("LastSelectedVariant", s.gLastSelectedVariant);
    out.number("CurrentLineInput", s.gCurrentLineInput);
    out.text("UserResH", s.gUserResH);
    out.text("UserResV", s.gUserResV);
    // Each line carries its number, as in "3,text", so empty modes can be left out without
    // shifting the others.
    for (int i = 1; i <= kPIPUserModes; ++i) {
        if (!s.gPIPUserMode[i].isEmpty())
            out.text("PIPUserMode", QString::number(i) + QLatin1Char(',') + s.gPIPUserMode[i]);
    }
}

void writeRightsAndWalls(const Globals &s, SettingsLines &out) {
    out.number("USERAllowAlterLayouts", s.gUserAllowAlterLayouts);
    out.number("USERLayoutVariants", s.gUserLayoutVariants);
    out.number("USERShowPresets", s.gUserShowPresets);
    out.number("USERAllowAlterPresets", s.gUserAllowAlterPresets);
    out.number("USERAllowFNPresets", s.gUserAllowFNPresets);
    out.number("USERShowKVM", s.gUserShowKVM);
    out.text("USERForceKVMMode", s.gUserForceKVMMode);
    out.number("USERShowLOG", s.gUserShowLog);
    // Numbered like the PIP modes, so empty names are skipped here as well.
    for (int i = 1; i <= kPresetNames; ++i) {
        if (!s.gPresetName[i].isEmpty())
            out.text("PresetName", QString::number(i) + QLatin1Char(',') + s.gPresetName[i]);
    }
    // Every wall gets both lines, even with an empty name, since its rotation is a number that is
    // always written.
    for (int w = 1; w <= kVideoWalls; ++w) {
        out.text("VWName", QString::number(w) + QLatin1Char(',') + s.gVWName[w]);
        out.text("VWVirtRot", QString::number(w) + QLatin1Char(',') + QString::number(s.gVWVirtRot[w]));
    }
    out.text("LastFileEDID", s.gLastFileEDID);
}

/// The per-user settings folder "Kestro/Multiviewer"; "" without a per-user folder.
QString userSettingsFolder() {
    const QString base = AppFolders::userFolder();
    if (base.isEmpty())
        return {};
    return base + QStringLiteral("/Kestro/Multiviewer");
}

} // namespace

QString StripControlCharacters(const QString &text) {
    // The control characters (category Cc) are U+0000 to U+001F and U+007F to U+009F.
    const auto isControl = [](QChar c) {
        // Tabs and line breaks fall in the first range. The characters are removed and not
        // replaced by blanks: "A", a tab and "B" become "AB".
        return c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F);
    };
    // The usual case: text without such characters is returned as it is, with no new string built.
    if (std::none_of(text.cbegin(), text.cend(), isControl))
        return text; // shared, not copied
    QString clean;
    clean.reserve(text.size());
    for (const QChar c : text) {
        if (!isControl(c))
            clean.append(c);
    }
    return clean;
}

// A name with a folder, given on the command line, is used as it stands. A bare name, or the
// standard name when none was given, goes into the per-user folder, or beside the program when
// there is no such folder.
QString SettingsPath() {
    const QString name = g().gCmdIniPath.isEmpty() ? QLatin1String(kSettingsFileName) : g().gCmdIniPath;
    if (!Qvo_add::FolderOf(name).isEmpty())
        return name;
    QString folder = userSettingsFolder();
    if (folder.isEmpty())
        folder = AppFolders::programFolder();
    return folder + QLatin1Char('/') + name;
}

// The three writers run in a fixed order, so the same settings give the same lines each time.
QStringList UserSettingsLines() {
    const Globals &s = g();
    SettingsLines out;
    writeLinkAndNames(s, out);
    writeLayouts(s, out);
    writeRightsAndWalls(s, out);
    return out.take();
}

bool SaveUserSettings() {
    const QString path = SettingsPath();
    // A new account may have no per-user folder yet (not even the base folder): the first save
    // makes it.  A folder named on the command line is the user's to make.
    const QString folder = userSettingsFolder();
    // The folder is made only when the settings file really lies in it. If that fails, nothing is
    // written and the caller gets false.
    if (!folder.isEmpty() && Qvo_add::FolderOf(path) == folder && !FileLayer::createDirectories(folder))
        return false;
    // The record of settings files that could not be read goes along, so the writing can take it
    // into account.
    return KeyValueFile::WriteSettingsFile(
        path, g().unreadSettings, QStringLiteral("user data"), UserSettingsLines());
}

void RemoveStaleTemporaries() {
    const QString path = SettingsPath();
    // Takes the bare file name after the last slash; without a slash lastIndexOf gives -1, and
    // mid(0) is the whole path.
    FileLayer::removeStaleTemporaries(Qvo_add::FolderOf(path), {path.mid(path.lastIndexOf(u'/') + 1)});
    basTONGUE::RemoveStaleTemplateTemporaries();
}

// An empty result means there is nothing to tell. Otherwise the text is a heading, one line for
// each failure, and the closing note that the file is left as found.
QString TakeUnreadSettingsText() {
    const QList<FileFailure> files = g().unreadSettings.takeUntold();
    if (files.isEmpty())
        return QString();
    return basTONGUE::gMSG(kMsgFileUnread) + u'\n' +
           fileFailureLines(files, basTONGUE::FileFailureWords(kMsgFileFailureWords)).join(u'\n') + u'\n' +
           basTONGUE::gMSG(kMsgLeftAsFound);
}

// SaveUserSettings returns only true or false, so the reason is fetched here by path; call this
// directly after the failed save, with the path that was used for it.
QString UnsavedSettingsText(const QString &path) {
    return basTONGUE::gMSG(kMsgSettingsUnsaved) + u'\n' +
           fileFailureLines({lastFileFailure(path)}, basTONGUE::FileFailureWords(kMsgFileFailureWords))
               .join(u'\n');
}

} // namespace MAIN
