// The OSD page's digit-font buttons (1039-1044): the font text file, the built-in font, and the
// glyphs read from and written to the device (command 0xBB).
#include "switcher/osd/osd_page_model.h"

#include "switcher/files/digit_font_file.h"
#include "switcher/wall/osd_wall_commands.h"

#include "platform/file_layer.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcOsdFont, "veltaro.switcher.osdfont")

void OsdPageModel::ImportFontData() {
    // An unset chooser counts as a cancelled dialog: the path stays empty and nothing changes.
    const QString path = m_seams.ChooseFlashDataFile ? m_seams.ChooseFlashDataFile(true) : QString();
    QByteArray bytes;
    if (path.isEmpty())
        return;
    if (!FileLayer::readWholeFile(path, bytes)) {
        qCWarning(lcOsdFont) << "cannot read" << path << ":" << FileLayer::lastErrorReason();
        return;
    }
    const std::optional<DigitFont> font = DigitFontFile::Read(bytes);
    if (!font) {
        if (m_seams.WarningBox)
            m_seams.WarningBox(QStringLiteral("file format error!"), QStringLiteral("error"));
        return;
    }
    // The font is replaced only after the whole file has parsed. The cells must then be rebuilt,
    // or the next GetGlyph would pack the old drawing over the imported bytes.
    digitFont = *font;
    for (GlyphEditor &editor : m_glyphEditors)
        editor.SetGlyph();
    if (m_seams.InformationBox) {
        const QString done = text("Hint_OSD_OP_Success", "OSD operation success!");
        m_seams.InformationBox(done, done);
    }
}

void OsdPageModel::ExportFontData() {
    const QString path = m_seams.ChooseFlashDataFile ? m_seams.ChooseFlashDataFile(false) : QString();
    if (path.isEmpty())
        return;
    // Mouse edits live only in the cells until they are packed, so without this loop the file
    // would miss them.
    for (GlyphEditor &editor : m_glyphEditors)
        editor.GetGlyph();
    if (!FileLayer::writeWholeFile(path, DigitFontFile::Write(digitFont))) {
        qCWarning(lcOsdFont) << "cannot write" << path << ":" << FileLayer::lastErrorReason();
        if (m_seams.WarningBox)
            m_seams.WarningBox(text("Info_ConfigFile_SaveFail", "Save config file fail!"),
                               QStringLiteral("error"));
        return;
    }
    if (m_seams.InformationBox) {
        const QString done = text("Hint_OSD_OP_Success", "OSD operation success!");
        m_seams.InformationBox(done, done);
    }
}

void OsdPageModel::RestoreFontData(bool controlHeld) {
    if (!controlHeld) {
        for (GlyphEditor &editor : m_glyphEditors)
            editor.LoadBuiltIn();
        return;
    }
    // With Ctrl, every glyph is emptied and filled in turn.
    gb_OsdFontFillClear = !gb_OsdFontFillClear;
    for (GlyphEditor &editor : m_glyphEditors) {
        // The flag was flipped just before: if it was false, this pass writes 0x00 and the next
        // one with Ctrl writes 0xFF.
        editor.bytes().fill(gb_OsdFontFillClear ? 0x00 : 0xFF);
        editor.SetGlyph();
    }
}

void OsdPageModel::WriteFontData(int port) {
    for (GlyphEditor &editor : m_glyphEditors) {
        // Packing comes first because the command is built from the bytes, not from the cells.
        editor.GetGlyph();
        send(Commands::OsdGlyph(false, std::uint8_t(port), std::uint8_t(editor.index()), editor.bytes()));
    }
}

void OsdPageModel::ReadFontData() {
    // The glyphs are about to be emptied, so the next restore with Ctrl flips this to false and
    // fills them instead of clearing them again.
    gb_OsdFontFillClear = true;
    for (GlyphEditor &editor : m_glyphEditors) {
        editor.bytes().fill(0);
        editor.SetGlyph();
    }
    // Requests go out only after every glyph is blank, one per editor; this method itself stores
    // no answer.
    for (GlyphEditor &editor : m_glyphEditors) {
        send(
            Commands::OsdGlyph(true, std::uint8_t(gi_OsdPort), std::uint8_t(editor.index()), editor.bytes()));
    }
}
