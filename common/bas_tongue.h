#pragma once
// basTONGUE: the language files of the multiviewer and the extender.  Every form and message has
// a built-in Russian text; a language file replaces them.  The module lists the language files,
// loads one into two record tables, hands translated messages to the message catalogue gMSG,
// translates forms, and writes a language template from the program's own forms and messages.
//
// Language file "<file description>_<code>.lng": key=value lines (read in mode 0: UTF-8 with the
// byte-order mark, ANSI without), keys in any case:
//     Language=English             the display name, on the second line (listing only)
//     Chapter=frmSETTINGS          a form; opens a record for the form itself
//     Caption=Settings             its caption ("|" = line break, "\|" = "|")
//     Name=labOUT 3                a control (member 3 of the array labOUT; no index: all)
//     Caption=... / Tooltip=... / Tag=...
//     Message=MSG(7)               a message of the catalogue
//     Caption=...                  its text
// File names are matched without regard to case ("..._en.lng" loads as EN).  Files in the
// per-user folder are read before those of the program folder; the template goes to the program
// folder, or to the per-user folder when the program folder is not writable.
//
// The two programs differ only through Settings (multiviewerSettings, extenderSettings).
// User-interface thread only.
#include "platform/file_failure.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace Forms {
class Form;
}

namespace basTONGUE {

struct TongueItem {
    QString FormName;
    QString ControlName;
    QString Caption;   ///< escapes decoded; empty: leave the caption
    QString Tag;       ///< as read; empty: leave the tag
    QString ToolTip;   ///< as read; empty: leave the tool tip
    qint32 Index = -1; ///< control-array index; negative: every control of the name
    bool operator==(const TongueItem &) const = default;
};

struct TongueMessage {
    QString Key;  ///< "MSG(" + number + ")", escapes decoded
    QString Text; ///< escapes decoded
    bool operator==(const TongueMessage &) const = default;
};

/// What differs between the programs.
struct Settings {
    QString fileDescription;            ///< names the language files
    QString productName;                ///< first line of the template
    QString userSubfolder;              ///< below the per-user folder, e.g. "Kestro/Multiviewer"
    qint32 messageUpperBound;           ///< gMSG holds 0..bound
    std::function<void()> initMessages; ///< the message initialiser (calls SetMessage)
    int emptyLinesBeforeChapter;
    bool emptyLineAfterChapterHead;
    /// Second group of control kinds: images and picture boxes, and (true) also combo and list
    /// boxes, written with Tooltip and Tag lines when either is set; (false) written with the
    /// Tooltip line only when it is set.
    bool listsInSecondGroup;
    /// Control-array index in the Name line of the second group and of menu items.
    bool indexForSecondGroupAndMenus;
    /// Ends the program after the template is written, without any unload handling.
    std::function<void()> endProgram;
};
Settings multiviewerSettings();
Settings extenderSettings();

struct State {
    Settings settings = multiviewerSettings();
    QStringList gTongueCodes{QString()};
    QStringList gTongueNames{QString()};
    QList<TongueItem> gTongueItems{TongueItem()};
    QList<TongueMessage> gTongueMessages{TongueMessage()};
    bool CollectMessages = false;
    qint32 TemplateFile = 0;
    QStringList gMSG; ///< the message catalogue, 0..settings.messageUpperBound
    /// The bytes of the files ListLanguages listed, by path, until the LoadLanguage that follows:
    /// a file is read once at start.
    QHash<QString, QByteArray> listedFiles;
};
State &state();
/// Starts the module afresh for a program: empty tables and lists, gMSG of empty texts.
void Configure(const Settings &settings);
/// Configure with the settings in use.
void ResetState();

/// The message text n, or an empty text outside the catalogue.
QString gMSG(qint32 n);

/// The program's words for what the file layer refused itself: the messages firstMessage to
/// firstMessage + 7, in the order of FileLayer::FailureWords's texts.
FileLayer::FailureWords FileFailureWords(qint32 firstMessage);

/// Lists the language files of both folders; keeps their bytes for the next LoadLanguage.
void ListLanguages();
/// Loads the language file of the code: from the bytes ListLanguages kept when it listed that
/// file just before, else read now (a language chosen later sees the file as it is then).
void LoadLanguage(const QString &code);
/// LoadLanguage over the bytes of a language file.
void ReadLanguageFrom(const QByteArray &fileBytes);
QString UnescapeText(const QString &text);
QString EscapeBreaks(const QString &text);
void SetMessage(qint32 n, const QString &defaultText);
void ApplyToForm(Forms::Form *form);
/// ApplyToForm for the controls inside one container of the form (a page built after the form
/// was loaded), the container among them; the form and its other controls stay as they are.
void ApplyToControlsIn(Forms::Form *form, QWidget *container);
void BeginTemplate();
void ExportForm(Forms::Form *form);
/// Writes the message section and the end line, closes the template and ends the program.
void EndTemplate();

/// The folders language files are read from, the per-user folder first.
QStringList languageFolders();

/// Start-up: removes what a template write killed part-way left behind where templates go.
void RemoveStaleTemplateTemporaries();

} // namespace basTONGUE
