#pragma once
// One glyph of the OSD digit font as the page edits it: a 16 x 16 grid of cells over the glyph's 32
// bytes.  The bytes live in the page's DigitFont; the editor packs its cells into them and unpacks
// them again on request.  A press on a cell inverts it and makes its new value the drawing value;
// dragging with the button held sets every cell passed to that value.  The editor has no window:
// `repaints` counts the cells and whole grids that would be drawn again.
//
// User-interface thread only.
#include "switcher/osd/digit_font.h"

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>

class QPainter;

class GlyphEditor {
  public:
    static constexpr int kCells = 16;
    static constexpr int kCellPixels = 8;
    static constexpr int kSize = 129;
    static constexpr int kPitch = 136;

    /// Editor `index` (0-19) over its glyph's bytes; loads the built-in glyph (as at creation).
    GlyphEditor(int index, DigitGlyph &bytes);

    int index() const { return m_index; }
    /// "%d%s" of the digit and "-Normal" or "-Start".
    QString text() const;
    /// The editor's place on the page.
    QRect geometry() const;
    static QRect CellRect(int row, int column);

    /// At creation and to restore: the built-in glyph into the bytes, then the cells from them.
    void LoadBuiltIn();
    /// UM_GET_GLYPH: the cells packed into the glyph's bytes (row values low byte first).
    void GetGlyph();
    /// UM_SET_GLYPH: the cells rebuilt from the glyph's bytes.
    void SetGlyph();

    bool cell(int row, int column) const;
    const DigitGlyph &bytes() const { return *m_bytes; }
    DigitGlyph &bytes() { return *m_bytes; }

    // Mouse, in the editor's pixels.  Points outside the cells are ignored.
    void Press(QPoint point);
    void Drag(QPoint point);
    void Release();
    bool capturing() const { return m_capturing; }

    int repaints = 0;

  private:
    /// The cell under a point as row * 16 + column, or -1.
    static int cellAt(QPoint point);

    int m_index;
    DigitGlyph *m_bytes;
    std::array<bool, kCells * kCells> m_cells{};
    bool m_capturing = false;
    bool m_drawValue = false;
    QPoint m_lastPoint;
};

/// Draws an editor at the painter's origin: set cells in kGlyphSetColour, clear ones white, the
/// grid in black one-pixel lines with the two middle lines red.
inline const QColor kGlyphSetColour{0x38, 0x47, 0x5E};
void PaintGlyphEditor(QPainter &painter, const GlyphEditor &editor);
