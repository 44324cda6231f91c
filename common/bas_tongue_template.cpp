// The language template of basTONGUE: the program's forms and default messages written as a
// language file without a code, for a translator to fill in.
#include "common/bas_tongue.h"

#include "common/ini_files_api.h"
#include "platform/app_folders.h"
#include "platform/file_layer.h"
#include "platform/form.h"
#include "platform/version_info.h"

namespace basTONGUE {

namespace {

const QString kSeparator(38, QLatin1Char('_'));
// A control whose Tag holds this text is left out of the template; a form with it loses only its
// Caption line, while its controls are still written.
const QString kEmpty = QStringLiteral("empty");

// Goes to the handle in TemplateFile, so it belongs between the OpenWrite of BeginTemplate and the
// CloseFile of EndTemplate.
void writeLine(const QString &text) {
    IniFilesAPI::WriteLine(state().TemplateFile, text);
}

void writeEmptyLines(int count) {
    for (int i = 0; i < count; ++i)
        writeLine(QString());
}

// The template's folder: the program folder, or the per-user one when that cannot take it.
QString templateFolder() {
    const QString program = AppFolders::programFolder();
    if (AppFolders::isWritable(program))
        return program;
    // Relies on languageFolders putting the per-user folder first.
    const QString user = languageFolders().constFirst();
    FileLayer::createDirectories(user); // a folder that cannot be made fails the template's open
    return user;
}

// The code part stays empty, so the name ends in "_.lng". BeginTemplate and
// RemoveStaleTemplateTemporaries both take the name from here, which keeps the clean-up aimed at
// the file that was written.
QString templateName() {
    return state().settings.fileDescription + QStringLiteral("_.lng");
}

enum class Group { Texts, Pictures, Menu, None };

// Decides which lines a control can get. Kinds not named here fall to None and are left out; combo
// and list boxes join the pictures only when the program's settings say so.
Group groupOf(Forms::ControlKind kind, bool listsInSecondGroup) {
    using Forms::ControlKind;
    switch (kind) {
    case ControlKind::Label:
    case ControlKind::Frame:
    case ControlKind::CheckBox:
    case ControlKind::CommandButton:
    case ControlKind::OptionButton:
        return Group::Texts;
    case ControlKind::Image:
    case ControlKind::PictureBox:
        return Group::Pictures;
    case ControlKind::ComboBox:
    case ControlKind::ListBox:
        return listsInSecondGroup ? Group::Pictures : Group::None;
    case ControlKind::Menu:
        return Group::Menu;
    default:
        return Group::None;
    }
}

// Writes the empty line before the entry too, so callers first make sure that something will
// follow. Member 3 of the array labOUT gives "Name=labOUT 3" with withIndex, else "Name=labOUT".
void writeNameLine(const Forms::Control &control, bool withIndex) {
    writeLine(QString());
    QString line = QStringLiteral("Name=") + control.Name();
    if (withIndex && control.isArrayMember())
        line += QLatin1Char(' ') + QString::number(control.Index());
    writeLine(line);
}

void writeTexts(const Forms::Control &control) {
    const QString caption = control.Caption();
    const QString toolTip = control.ToolTipText();
    const QString tag = control.Tag();
    if (tag == kEmpty || (caption.isEmpty() && toolTip.isEmpty() && tag.isEmpty()))
        return;
    writeNameLine(control, true);
    // A line break in the caption would split the key=value line, so it is escaped. Tool tip and
    // tag go out unchanged because the loader takes them as read.
    if (!caption.isEmpty())
        writeLine(QStringLiteral("Caption=") + EscapeBreaks(caption));
    if (!toolTip.isEmpty())
        writeLine(QStringLiteral("Tooltip=") + toolTip);
    if (!tag.isEmpty())
        writeLine(QStringLiteral("Tag=") + tag);
}

void writePictures(const Forms::Control &control) {
    const Settings &settings = state().settings;
    const QString toolTip = control.ToolTipText();
    // Without lists in the group the tag counts as empty, so a tag alone neither causes an entry
    // nor gets a line. The marker test below still looks at the control's real Tag.
    const QString tag = settings.listsInSecondGroup ? control.Tag() : QString();
    if (control.Tag() == kEmpty || (toolTip.isEmpty() && tag.isEmpty()))
        return;
    writeNameLine(control, settings.indexForSecondGroupAndMenus);
    if (!toolTip.isEmpty())
        writeLine(QStringLiteral("Tooltip=") + toolTip);
    if (!tag.isEmpty())
        writeLine(QStringLiteral("Tag=") + tag);
}

void writeMenu(const Forms::Control &control) {
    const QString caption = control.Caption();
    // A menu item with the caption "-" is a separator bar and has no text to translate.
    if (caption.isEmpty() || caption == QLatin1String("-"))
        return;
    writeNameLine(control, state().settings.indexForSecondGroupAndMenus);
    writeLine(QStringLiteral("Caption=") + EscapeBreaks(caption));
}

void writeControl(const Forms::Control &control) {
    switch (groupOf(control.Kind(), state().settings.listsInSecondGroup)) {
    case Group::Texts:
        return writeTexts(control);
    case Group::Pictures:
        return writePictures(control);
    case Group::Menu:
        return writeMenu(control);
    case Group::None:
        return;
    }
}

} // namespace

void BeginTemplate() {
    State &s = state();
    const QString path = templateFolder() + QLatin1Char('/') + templateName();
    IniFilesAPI::OpenWrite(path, s.TemplateFile, 1);
    // Each arg call fills the lowest place marker left, so the product name must come first and
    // the version numbers in this order.
    writeLine(QStringLiteral(";%1 v%2.%3.%4 language file")
                  .arg(s.settings.productName)
                  .arg(VersionInfo::kMajor)
                  .arg(VersionInfo::kMinor)
                  .arg(VersionInfo::kBuild));
    writeLine(QStringLiteral("Language="));
}

void ExportForm(Forms::Form *form) {
    if (!form)
        return;
    form->Load(); // a form not loaded yet runs its Load event (and translates itself) first
    const Settings &settings = state().settings;
    writeEmptyLines(settings.emptyLinesBeforeChapter);
    writeLine(kSeparator);
    // Chapter comes before Caption and the controls, since it opens the record they belong to.
    writeLine(QStringLiteral("Chapter=") + form->Name());
    if (form->Tag() != kEmpty)
        writeLine(QStringLiteral("Caption=") + form->Caption());
    if (settings.emptyLineAfterChapterHead)
        writeLine(QString());
    for (const Forms::Control &control : form->Controls())
        writeControl(control);
}

void EndTemplate() {
    State &s = state();
    s.CollectMessages = true;
    // The table is emptied before the initialiser runs, so messages of a loaded language file do
    // not get into the section. The new list stays in place afterwards.
    s.gTongueMessages = QList<TongueMessage>{TongueMessage()};
    if (s.settings.initMessages)
        s.settings.initMessages();
    s.CollectMessages = false;

    writeLine(QString());
    writeLine(kSeparator);
    writeLine(QStringLiteral(";Miscellaneous"));
    writeLine(QString());
    // Element 0 is the empty entry the list was started with, so the messages begin at 1.
    for (qsizetype i = 1; i < s.gTongueMessages.size(); ++i) {
        writeLine(QStringLiteral("Message=") + s.gTongueMessages[i].Key);
        writeLine(QStringLiteral("Caption=") + EscapeBreaks(s.gTongueMessages[i].Text));
    }
    writeLine(QString());
    writeLine(QStringLiteral(";EOF"));
    // The file is closed before endProgram, which ends the program without unload handling;
    // nothing after that call could be counted on to close it.
    IniFilesAPI::CloseFile(s.TemplateFile);
    if (s.settings.endProgram)
        s.settings.endProgram();
}

void RemoveStaleTemplateTemporaries() {
    // Both folders are searched, as an earlier template may have gone to either, depending on
    // whether the program folder was writable then.
    for (const QString &folder : languageFolders())
        FileLayer::removeStaleTemporaries(folder, {templateName()});
}

} // namespace basTONGUE
