#pragma once
// basMAIN: what the extender program remembers between runs (window position, language, serial
// port) in its settings file, its command line, and the default texts of its messages.
//
// Settings file "QLXx-3000HB.ini" in "Kestro/QLXx-3000HB" under the per-user folder (the program
// folder when there is none), UTF-8 with byte-order mark, CR LF:
//     ;<stamp line> user data
//
//     MainX=500
//     MainY=500
//     Tongue=RU
//     ComPort=1
//
// Keys are read in any letter case; numbers are limited to their ranges; a language code is taken
// only when a language file of that code is listed.  The serial port number lives in IO (gComPort).
//
// Command line: "/l:<code>" chooses the language (the code given there wins over the stored one).
#include "platform/unread_files.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace basMAIN {

inline constexpr const char *kSettingsFileName = "QLXx-3000HB.ini";
inline constexpr const char *kSettingsFolder = "Kestro/QLXx-3000HB";

inline constexpr qint32 kMaxWindowPosition = 265535; // twips
inline constexpr qint32 kMaxComPort = 63;
/// Messages the program fills (1..40); the catalogue holds 0..400.
inline constexpr qint32 kLastMessage = 40;
/// The settings file could not be read and is left as it is; the settings could not be saved.
inline constexpr qint32 kMsgSettingsUnread = 31;
inline constexpr qint32 kMsgSettingsUnsaved = 32;
/// Why a file could not be read or written, where the program itself found it: 33 to 40
/// ("%1" the folder and "%2" the system's reason in 33, "%1" a size in MiB in 40).
inline constexpr qint32 kMsgFileFailureWords = 33;

struct State {
    qint32 gMainX = 500;        // window Left, twips
    qint32 gMainY = 500;        // window Top, twips
    QString gTongue = "RU";     // code of the current language
    QString gCmdLanguage;       // language code given on the command line
    qint32 gTongueIndex = 0;    // position of gTongue in basTONGUE's gTongueCodes; 0: not listed
    UnreadFiles unreadSettings; // a settings file there that could not be read, left as it is
};

State &state();
void ResetState();

/// Full path of the settings file.
QString SettingsPath();
/// Start-up: removes what a save of the settings file or of a language template left behind when
/// the program was killed during it.
void RemoveStaleTemporaries();
/// Sets the defaults (port 1 included), then reads the settings file.  A file there that cannot be
/// read whole is noted in unreadSettings and left as it is for the rest of the run.
void LoadUserSettings();
/// LoadUserSettings over the bytes of a settings file.
void LoadUserSettingsFrom(const QByteArray &fileBytes);
/// Writes the settings file (replacing the old one whole, or leaving it when the write fails), in
/// its folder made first where it is missing; false, with the reason in the log and in the file
/// layer's last error (naming a folder that could not be made), when it cannot be written.  A file
/// that could not be read at start is left as it is (true).
bool SaveUserSettings();

/// The box texts: the settings file that could not be read (once, at start: its "<path>: <reason>"
/// lines, empty when there is nothing to tell), the settings that could not be saved (the
/// failed save's path and reason).
QString TakeUnreadSettingsText();
QString UnsavedSettingsText(const QString &path);

/// Reads the program's command line into gCmdLanguage.
void ParseCommandLine();
/// The same for the given arguments (without the program name).  A switch is an argument that
/// begins with "/"; arguments that follow it without "/" belong to its value, as on a command
/// line read as one text; anything before the first switch is ignored.
void ParseCommandLine(const QStringList &arguments);

/// Fills messages 1..30 with the loaded language's texts, else the defaults, then turns every "|"
/// of the catalogue into a line break (CR LF).  While the language template collects the
/// defaults, it hands them over instead.
void InitMessages();
/// The default (Russian) text of message n; empty for numbers without one.
QString DefaultMessage(qint32 n);

/// Sets gTongueIndex to the position of gTongue among the listed language codes (exact), or 0.
void FindLanguageIndex();

/// Makes the shared modules serve the extender program: selects its version resource (product
/// name and file description, which name the stamp line and the language files) and points the
/// language module at the extender's settings and message initialiser.  main() calls it first.
void InitProgram();

} // namespace basMAIN
