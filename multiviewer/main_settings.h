#pragma once
// The user settings file "Veltaro_Multi.ini": window position, language, selected model, link, the
// user's port names, layout variants, user resolution, PIP user layouts, end-user rights, preset
// names, video-wall names and rotations, last EDID file.  Read once at start-up over the defaults of
// UserSettings, written anew once at the end of the run (UTF-8 with byte-order mark, CR LF, the stamp
// line first).  The file is replaced atomically: a failed write leaves the previous file whole.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace MAIN {

inline constexpr char kSettingsFileName[] = "Veltaro_Multi.ini";

/// The settings file: the name given by the switch i ("Veltaro_Multi.ini" without it), used as it
/// stands when it has a folder part, else placed in "Kestro/Multiviewer" under the per-user folder
/// (made by the first save), or in the program folder when there is no per-user folder.
QString SettingsPath();

/// Start-up: removes what a save of the settings file or of a language template left behind when
/// the program was killed during it.
void RemoveStaleTemporaries();

/// Sets every default, then reads the file over them.  The stored model name is looked up in gModels,
/// the stored language among the listed language files (basTONGUE's gTongueCodes).  A file there
/// that cannot be read whole is noted in unreadSettings and left as it is for the rest of the run.
void LoadUserSettings();

/// LoadUserSettings over the bytes of a settings file.
void LoadUserSettingsFrom(const QByteArray &fileBytes);

/// The key=value lines SaveUserSettings writes after the stamp line, from the globals.
QStringList UserSettingsLines();

/// Writes the file anew from the globals, in the per-user folder made first where it is missing;
/// false (the previous file kept, the file layer's last error saying why, naming a folder that
/// could not be made) when it cannot be written.  A file that could not be read at start is left
/// as it is (true).
bool SaveUserSettings();

/// The box texts: the settings file that could not be read (once, at start: its "<path>: <reason>"
/// line, empty when there is nothing to tell), the settings that could not be saved (the failed
/// save's path and reason).
QString TakeUnreadSettingsText();
QString UnsavedSettingsText(const QString &path);

/// The text without CR, LF or any other control character, as every text of a line-based file must
/// be stored: a pasted name then cannot add lines or keys.
QString StripControlCharacters(const QString &text);

} // namespace MAIN
