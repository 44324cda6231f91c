/*
 * Converts EDID data between raw bytes and hexadecimal text, and carries it to and from files.
 * Saving parses the text before asking for a path, so an empty view never opens the file dialog.
 * Loading reads the head of the file and hands it to EdidViewOfBytes, which cuts it to whole lines
 * before bytesToViewText pads it. Outcomes travel as a Result, which messageKey maps to a language
 * key; no state is kept between calls.
 */
#include "switcher/files/edid_file.h"
#include "switcher/toolkit/gui_utils.h"

#include "platform/file_layer.h"
#include "switcher/toolkit/file_dialogs.h"

#include <QStringList>

namespace {

// A full view from bytesToViewText fits: 16 lines of 47 characters and 15 CR LF pairs make 782.
constexpr int kMaxViewCharacters = 784;
constexpr int kLineBytes = 16;

} // namespace

namespace EdidFile {

QString messageKey(Result result) {
    switch (result) {
    case Result::ContentEmpty:
        return QStringLiteral("Info_EDID_ContentEmpty");
    case Result::OpenFailed:
        return QStringLiteral("Info_EDID_OpenFailed");
    case Result::SaveFailed:
        return QStringLiteral("Info_EDID_SaveFailed");
    case Result::Ok:
    case Result::Cancelled:
    case Result::TooShort:
        break;
    }
    return QString();
}

QByteArray ParseEdidText(const QString &viewText) {
    if (viewText.isEmpty())
        return QByteArray();
    QByteArray bytes(kEdidSize, '\0');
    int count = 0;
    // Holds the high digit until its partner arrives, -1 when none waits; a lone last digit is
    // dropped.
    int pending = -1;
    for (const QChar c : QStringView(viewText).left(kMaxViewCharacters)) {
        if (c == u' ' || c == u'\r' || c == u'\n')
            continue;
        if (pending < 0) {
            pending = HexCharToValue(char(c.unicode() & 0xFF));
            continue;
        }
        // "4" then "F" gives 4 << 4 | 15, which is 0x4F.
        bytes[count++] = static_cast<char>(pending << 4 | HexCharToValue(char(c.unicode() & 0xFF)));
        pending = -1;
        if (count == kEdidSize)
            break;
    }
    return bytes;
}

QString bytesToViewText(const QByteArray &bytes) {
    QByteArray padded = bytes.left(kEdidSize);
    padded.append(QByteArray(kEdidSize - padded.size(), '\0'));
    QStringList lines;
    for (int line = 0; line < kEdidSize / kLineBytes; ++line)
        lines.append(QString::fromLatin1(padded.mid(line * kLineBytes, kLineBytes).toHex(' ').toUpper()));
    return lines.join(QStringLiteral("\r\n"));
}

QString savePath(const QString &chosenPath) {
    return chosenPath.contains(u'.') ? chosenPath : chosenPath + QStringLiteral(".bin");
}

Result SaveEdidFile(const LanguageTable &language, const QString &viewText) {
    const QByteArray bytes = ParseEdidText(viewText);
    // A view of blanks alone passes this check and is saved as 256 zero bytes.
    if (bytes.isEmpty())
        return Result::ContentEmpty;
    const QString chosen = ChooseEdidFile(language, false);
    if (chosen.isEmpty())
        return Result::Cancelled;
    return FileLayer::writeWholeFile(savePath(chosen), bytes) ? Result::Ok : Result::SaveFailed;
}

LoadResult LoadEdidFile(const QString &path) {
    if (path.isEmpty())
        return {Result::Cancelled, QString()};
    const FileLayer::Handle file = FileLayer::openForRead(path);
    if (file == FileLayer::kInvalidHandle)
        return {Result::OpenFailed, QString()};
    QByteArray head(kEdidSize, '\0');
    qint64 done = 0;
    const bool read = FileLayer::readFile(file, head.data(), head.size(), done);
    // Closed before the result is checked, so a failed read also releases the handle.
    FileLayer::flushAndClose(file);
    if (!read)
        return {Result::OpenFailed, QString()};
    head.truncate(qsizetype(done));
    return EdidViewOfBytes(head);
}

LoadResult EdidViewOfBytes(const QByteArray &fileBytes) {
    const QByteArray head = fileBytes.left(kEdidSize);
    // 40 bytes make two whole lines: 32 are shown and the last 8 give way to zeros.
    const qsizetype wholeLines = head.size() / kLineBytes;
    const QString view = bytesToViewText(head.left(wholeLines * kLineBytes));
    return {wholeLines > 0 ? Result::Ok : Result::TooShort, view};
}

} // namespace EdidFile
