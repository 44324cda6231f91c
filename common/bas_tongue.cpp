#include "common/bas_tongue.h"

#include "common/ini_files_api.h"
#include "common/key_value_file.h"
#include "common/qvo_add.h"
#include "common/tree_file.h"
#include "platform/app_folders.h"
#include "platform/caption_fit.h"
#include "platform/file_layer.h"
#include "platform/form.h"
#include "platform/system_texts.h"
#include "platform/version_info.h"

#include <cstdlib>
#include <utility>

namespace basTONGUE {

namespace {

const QChar kHeldBar(u'\x01');

QString messageKey(qint32 n) {
    return QStringLiteral("MSG(%1)").arg(n);
}

// A language code reaches a file name: one that could lead out of the folder, or that the
// folder search would take as a wildcard, is refused.
bool isSafeCode(const QString &code) {
    for (const char *bad : {"/", "\\", "..", "*", "?"}) {
        if (code.contains(QLatin1String(bad)))
            return false;
    }
    return true;
}

// The files of the folder (not its subfolders) whose names match the mask, case ignored, in the
// walker's order (by name).
QStringList matchingFiles(const QString &folder, const QString &mask) {
    TreeFile::state().gTreeMask = mask;
    TreeFile::Scan(folder, true, false);
    QStringList files;
    const QList<TreeFile::TreeFileEntry> &found = TreeFile::state().gTreeFiles;
    for (qsizetype i = 1; i < found.size(); ++i)
        files.append(found[i].FullPath);
    return files;
}

// The path of the language file of a code: the first folder that has one, else "".
QString languageFile(const QString &code) {
    const QString name = state().settings.fileDescription + QLatin1Char('_') + code + QStringLiteral(".lng");
    for (const QString &folder : languageFolders()) {
        const QStringList found = matchingFiles(folder, name);
        if (!found.isEmpty())
            return found.constFirst();
    }
    return {};
}

// Where the line after the one that starts at from begins: past its CR, CR LF or lone LF.
qsizetype startOfNextLine(const QByteArray &bytes, qsizetype from) {
    for (qsizetype i = from; i < bytes.size(); ++i) {
        if (bytes[i] == '\n')
            return i + 1;
        if (bytes[i] == '\r')
            return i + 1 < bytes.size() && bytes[i + 1] == '\n' ? i + 2 : i + 1;
    }
    return bytes.size();
}

// The display name in a language file's bytes: the value of its second line when that line's key
// is "Language".  The lines are read as the files are (mode 0: UTF-8 with the mark, else ANSI).
bool languageNameIn(const QByteArray &bytes, QString &name) {
    const qsizetype second = startOfNextLine(bytes, 0);
    const qsizetype third = startOfNextLine(bytes, second);
    const std::vector<IniFilesAPI::KeyValue> before = IniFilesAPI::ParseKeyValues(bytes.first(second), 0);
    const std::vector<IniFilesAPI::KeyValue> through = IniFilesAPI::ParseKeyValues(bytes.first(third), 0);
    if (through.size() == before.size())
        return false; // the second line carries no key
    name = through.back().value;
    return through.back().key.compare(QLatin1String("language"), Qt::CaseInsensitive) == 0;
}

// Opens a record for a control: "labOUT 3" gives member 3, "labOUT" every member.
void openItem(const QString &formName, const QString &value) {
    const qsizetype blank = value.indexOf(QLatin1Char(' '));
    TongueItem item;
    item.FormName = formName;
    item.ControlName = blank < 0 ? value : value.left(blank);
    const QString rest = blank < 0 ? QString() : value.mid(blank + 1);
    item.Index = rest.isEmpty() ? -1 : Qvo_add::ValLong(rest);
    state().gTongueItems.append(item);
}

// One line of a language file, by its key.
class LineReader {
  public:
    void read(const QString &key, const QString &value) {
        State &s = state();
        if (is(key, "chapter")) {
            m_chapter = value;
            m_messageMode = false;
            openItem(m_chapter, value);
        } else if (is(key, "name")) {
            m_messageMode = false;
            openItem(m_chapter, value);
        } else if (is(key, "caption")) {
            if (m_messageMode)
                s.gTongueMessages.last().Text = UnescapeText(value);
            else
                s.gTongueItems.last().Caption = UnescapeText(value);
        } else if (is(key, "tooltip")) {
            s.gTongueItems.last().ToolTip = value;
        } else if (is(key, "tag")) {
            s.gTongueItems.last().Tag = value;
        } else if (is(key, "message")) {
            s.gTongueMessages.append({UnescapeText(value), QString()});
            m_messageMode = true;
        }
    }

  private:
    static bool is(const QString &key, const char *name) {
        return key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
    }

    QString m_chapter;
    bool m_messageMode = false;
};

// Sets one text property of a control or the form; a property it lacks is skipped.
void applyItem(const TongueItem &item, Forms::Form *form, const Forms::Control *control) {
    if (!control) {
        if (!item.Caption.isEmpty())
            form->setCaption(item.Caption);
        if (!item.Tag.isEmpty())
            form->setTag(item.Tag);
        return;
    }
    Forms::Control target = *control;
    if (!item.Caption.isEmpty())
        target.setCaption(item.Caption);
    if (!item.ToolTip.isEmpty())
        target.setToolTipText(item.ToolTip);
    if (!item.Tag.isEmpty())
        target.setTag(item.Tag);
}

const TongueItem *findItem(const QString &formName, const QString &name, qint32 index) {
    const QList<TongueItem> &items = state().gTongueItems;
    for (qsizetype i = 1; i < items.size(); ++i) {
        const TongueItem &item = items[i];
        if (item.FormName == formName && item.ControlName == name && (item.Index < 0 || item.Index == index))
            return &item;
    }
    return nullptr;
}

} // namespace

Settings multiviewerSettings() {
    Settings s;
    s.fileDescription = QStringLiteral("Veltaro Multiviewer");
    s.productName = QString::fromUtf8(VersionInfo::kMultiviewer.productName);
    s.userSubfolder = QStringLiteral("Kestro/Multiviewer");
    s.messageUpperBound = 108;
    s.emptyLinesBeforeChapter = 2;
    s.emptyLineAfterChapterHead = false;
    s.listsInSecondGroup = true;
    s.indexForSecondGroupAndMenus = true;
    s.endProgram = [] { std::_Exit(0); };
    return s;
}

Settings extenderSettings() {
    Settings s = multiviewerSettings();
    s.fileDescription = QStringLiteral("Veltaro_QLXx-300HB");
    s.productName = QString::fromUtf8(VersionInfo::kExtender.productName);
    s.userSubfolder = QStringLiteral("Kestro/QLXx-3000HB");
    s.messageUpperBound = 400;
    s.emptyLinesBeforeChapter = 1;
    s.emptyLineAfterChapterHead = true;
    s.listsInSecondGroup = false;
    s.indexForSecondGroupAndMenus = false;
    return s;
}

State &state() {
    static State s;
    return s;
}

void Configure(const Settings &settings) {
    State &s = state();
    s = State();
    s.settings = settings;
    s.gMSG = QStringList(qMax(0, settings.messageUpperBound) + 1, QString());
}

void ResetState() {
    Configure(state().settings);
}

QString gMSG(qint32 n) {
    const QStringList &messages = state().gMSG;
    return n >= 0 && n < messages.size() ? messages[n] : QString();
}

FileLayer::FailureWords FileFailureWords(qint32 firstMessage) {
    FileLayer::FailureWords words;
    QString *const texts[] = {&words.folderNotMade,
                              &words.readOnly,
                              &words.folder,
                              &words.namedPipe,
                              &words.socket,
                              &words.device,
                              &words.specialFile,
                              &words.tooLarge};
    for (QString *text : texts)
        *text = gMSG(firstMessage++);
    return words;
}

QStringList languageFolders() {
    const QString user = AppFolders::userFolder() + QLatin1Char('/') + state().settings.userSubfolder;
    return {user, AppFolders::programFolder()};
}

void ListLanguages() {
    State &s = state();
    s.gTongueCodes = QStringList{QString()};
    s.gTongueNames = QStringList{QString()};
    s.listedFiles.clear();
    const QString prefix = s.settings.fileDescription + QLatin1Char('_');
    for (const QString &folder : languageFolders()) {
        for (const QString &path : matchingFiles(folder, prefix + QStringLiteral("*.lng"))) {
            QByteArray bytes;
            QString name;
            if (!FileLayer::readWholeFile(path, bytes) || !languageNameIn(bytes, name))
                continue;
            QString code = Qvo_add::FileNameOf(path);
            code = code.left(code.lastIndexOf(QLatin1Char('.'))).mid(prefix.size());
            code = Qvo_add::Trim(code).toUpper();
            // The same code in both folders: the per-user file, read first, is the one listed.
            if (!code.isEmpty() && !s.gTongueCodes.contains(code)) {
                s.gTongueCodes.append(code);
                s.gTongueNames.append(name);
                s.listedFiles.insert(path, bytes);
            }
        }
    }
}

namespace {

// Empties the tables of the language in use; the handler that reads a line of a language file.
KeyValueFile::KeyValueHandler startLanguage() {
    State &s = state();
    s.CollectMessages = false;
    s.gTongueItems = QList<TongueItem>{TongueItem()};
    s.gTongueMessages = QList<TongueMessage>{TongueMessage()};
    return [reader = LineReader()](const QString &key, const QString &value) mutable {
        reader.read(key, value);
    };
}

} // namespace

void LoadLanguage(const QString &code) {
    SystemTexts::Use(code); // Qt's own buttons and dialogs speak the same language
    const QString path = isSafeCode(code) ? languageFile(code) : QString();
    const KeyValueFile::KeyValueHandler read = startLanguage();
    const QHash<QString, QByteArray> listed = std::exchange(state().listedFiles, {});
    if (path.isEmpty())
        return;
    if (const auto kept = listed.constFind(path); kept != listed.constEnd())
        KeyValueFile::ForEachKeyValueIn(*kept, read);
    else
        KeyValueFile::ForEachKeyValueInFile(path, read);
}

void ReadLanguageFrom(const QByteArray &fileBytes) {
    IniFilesAPI::ForEachKeyValue(fileBytes, 0, startLanguage());
}

QString UnescapeText(const QString &text) {
    QString result = text;
    result.replace(QStringLiteral("\\|"), kHeldBar);
    result.replace(QLatin1Char('|'), QStringLiteral("\r\n"));
    result.replace(kHeldBar, QLatin1Char('|'));
    return result;
}

QString EscapeBreaks(const QString &text) {
    QString result = text;
    result.replace(QStringLiteral("\r\n"), QStringLiteral("|"));
    return result;
}

void SetMessage(qint32 n, const QString &defaultText) {
    State &s = state();
    if (s.CollectMessages) {
        if (!defaultText.isEmpty())
            s.gTongueMessages.append({messageKey(n), defaultText});
        return;
    }
    if (n < 0 || n > s.settings.messageUpperBound)
        return;
    // A catalogue never sized for the program still takes its built-in texts.
    if (s.gMSG.size() <= n)
        s.gMSG.resize(s.settings.messageUpperBound + 1);
    const QString key = messageKey(n);
    for (qsizetype i = 1; i < s.gTongueMessages.size(); ++i) {
        if (s.gTongueMessages[i].Key == key) {
            s.gMSG[n] = s.gTongueMessages[i].Text;
            return;
        }
    }
    s.gMSG[n] = defaultText;
}

void ApplyToForm(Forms::Form *form) {
    if (!form)
        return;
    if (const TongueItem *item = findItem(form->Name(), form->Name(), Forms::kNoIndex))
        applyItem(*item, form, nullptr);
    for (const Forms::Control &control : form->Controls()) {
        if (const TongueItem *item = findItem(form->Name(), control.Name(), control.Index()))
            applyItem(*item, form, &control);
    }
    // A language chosen while the form shows: its texts get the room they need at once.
    Forms::FitCaptions(form);
}

void ApplyToControlsIn(Forms::Form *form, QWidget *container) {
    if (!form || !container)
        return;
    for (const Forms::Control &control : form->Controls()) {
        const QWidget *widget = control.widget();
        if (!widget || (widget != container && !container->isAncestorOf(widget)))
            continue;
        if (const TongueItem *item = findItem(form->Name(), control.Name(), control.Index()))
            applyItem(*item, form, &control);
    }
    Forms::FitCaptionsIn(container, form);
}

} // namespace basTONGUE
