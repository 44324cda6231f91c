#pragma once
// OSD configuration files (".osd"): one port's OSD settings and text lines, so that the same OSD
// can be put on other outputs or another device.  A settings-store file with the one section
// [OSD-CONFIG]: 27 integer keys, `CurrentLanguage`, then `Line_001`, `Line_002` … one per text
// line (OSD_CONTENT_LINES of them).
#include "switcher/osd/osd_settings.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace OsdConfigFile {

/// In the text modes 3x3 and 3x4 (OSD_Mode not 0) the OSD has eight line edits.
inline constexpr int kModeLineCount = 8;
/// The Normal mode's multi-line text holds at most this many characters.
inline constexpr int kNormalTextLimit = 67600;

/// The key of text line k (1-based): "Line_001" … "Line_999", "Line_1000" ….
QString lineKey(int k);

/// The file for the settings, the language name and the page's text lines.  OSD_CONTENT_LINES
/// becomes 8 in the text modes (missing lines are written empty, further ones dropped), else the
/// number of lines.
QByteArray serialize(OsdSettings &osd, const QString &currentLanguage, const QStringList &lines);

/// Reads a file's settings into `osd` and returns its text lines: eight in the text modes,
/// OSD_CONTENT_LINES in Normal mode (as many as the Normal text can hold).  Missing lines are
/// empty; keys the file does not hold keep their values.  The file's language name replaces
/// `currentLanguage` only when it can name a language file.
QStringList parse(const QByteArray &fileBytes, OsdSettings &osd, QString &currentLanguage);

/// ExportOsdConfigFile without the dialog: writes the file atomically; false when it cannot be
/// written.
bool ExportOsdConfigFile(const QString &path,
                         OsdSettings &osd,
                         const QString &currentLanguage,
                         const QStringList &lines);

/// ImportOsdConfigFile without the dialog: nullopt, and nothing changed, when the file cannot be
/// read; else the text lines, with the settings read into `osd`.
std::optional<QStringList>
ImportOsdConfigFile(const QString &path, OsdSettings &osd, QString &currentLanguage);

/// The Normal mode's text: the lines joined with CR LF, without the lines that would make it
/// longer than kNormalTextLimit.
QString normalModeText(const QStringList &lines);

} // namespace OsdConfigFile
