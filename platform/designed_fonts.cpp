#include "platform/designed_fonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QStringList>

#include <array>
#include <cmath>

namespace Forms {

namespace {

// Where a face's stand-in comes from.  stretch narrows a font whose glyphs are wider than the
// face's (percent of the normal width); files: fonts that fontconfig does not index, registered
// with the application at first use.
struct Substitute {
    const char *face;
    const char *family;
    QFont::StyleHint hint;
    int stretch;
    std::array<const char *, 2> files;
};

// Liberation (fonts-liberation2) has the widths of Arial, Times New Roman and Courier New.  MS Sans
// Serif, Microsoft Sans Serif and the system font take Liberation Sans: at the forms' 11 pixels its captions
// are as wide as theirs to within a pixel, and it has a real bold.  Consolas has no metric twin in Debian:
// Liberation Mono narrowed to 92 % gives its advance (0.55 em).  Tahoma comes with fonts-wine.
constexpr Substitute kSubstitutes[] = {
    {"MS Sans Serif", "Liberation Sans", QFont::SansSerif, QFont::Unstretched, {}},
    {"Microsoft Sans Serif", "Liberation Sans", QFont::SansSerif, QFont::Unstretched, {}},
    {"System", "Liberation Sans", QFont::SansSerif, QFont::Unstretched, {}},
    {"Arial", "Liberation Sans", QFont::SansSerif, QFont::Unstretched, {}},
    {"Arial Narrow", "Liberation Sans Narrow", QFont::SansSerif, QFont::Unstretched, {}},
    {"Times New Roman", "Liberation Serif", QFont::Serif, QFont::Unstretched, {}},
    {"Courier New", "Liberation Mono", QFont::TypeWriter, QFont::Unstretched, {}},
    {"Consolas", "Liberation Mono", QFont::TypeWriter, 92, {}},
    {"Tahoma",
     "Tahoma",
     QFont::SansSerif,
     QFont::Unstretched,
     {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"}},
};

const Substitute *substituteFor(const QString &face) {
    for (const Substitute &s : kSubstitutes) {
        if (face.compare(QLatin1String(s.face), Qt::CaseInsensitive) == 0)
            return &s;
    }
    return nullptr;
}

// Registers a font file once; false when it is missing (the family then falls back like any
// unknown one).
bool registerFile(const char *file) {
    static QStringList registered;
    const QString path = QLatin1String(file);
    if (registered.contains(path))
        return true;
    if (!QFile::exists(path) || QFontDatabase::addApplicationFont(path) < 0)
        return false;
    registered.append(path);
    return true;
}

QFont resolved(const QString &face, bool bold) {
    const Substitute *s = substituteFor(face);
    if (s) {
        for (const char *file : s->files) {
            if (file)
                registerFile(file);
        }
    }
    QFont font(s ? QString::fromLatin1(s->family) : face);
    if (s && s->stretch != QFont::Unstretched)
        font.setStretch(s->stretch);
    font.setStyleHint(s ? s->hint : QFont::AnyStyle);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    return font;
}

} // namespace

QString InstalledFamily(const QString &face) {
    const Substitute *s = substituteFor(face);
    return s ? QString::fromLatin1(s->family) : face;
}

QFont DesignedFont(const QString &face, double points, bool bold) {
    // A point is 96 / 72 pixels on the designed desktop; the character height is rounded to whole
    // pixels there too (8.25 pt: 11 px).
    return DesignedPixelFont(face, int(std::lround(points * 96.0 / 72.0)), bold);
}

QFont DesignedPixelFont(const QString &face, int pixels, bool bold) {
    QFont font = resolved(face, bold);
    font.setPixelSize(pixels);
    return font;
}

QFont DefaultFormFont() {
    return DesignedFont(QStringLiteral("MS Sans Serif"), 8.25);
}

QFont SystemFont() {
    return DesignedPixelFont(QStringLiteral("System"), 13, true);
}

} // namespace Forms
