/*
 * Keeps one glyph in two forms, packed bytes and a grid of booleans, and converts between them on
 * request. Mouse input changes only the grid, so GetGlyph has to run before the bytes are saved or
 * sent, and SetGlyph after the bytes are changed from outside. Press fixes the value that Drag
 * then spreads until Release. Painting reads the grid through cell and never touches the bytes.
 */
#include "switcher/osd/glyph_editor.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>

GlyphEditor::GlyphEditor(int index, DigitGlyph &bytes) : m_index(index), m_bytes(&bytes) {
    LoadBuiltIn();
}

QString GlyphEditor::text() const {
    return QStringLiteral("%1%2")
        .arg(m_index % 10)
        .arg(m_index < 10 ? QStringLiteral("-Normal") : QStringLiteral("-Start"));
}

QRect GlyphEditor::geometry() const {
    // Ten editors per row: index 13 lands at x = 3 * 136 + 5 = 413, y = 136 + 400 = 536.
    return {(m_index % 10) * kPitch + 5, (m_index / 10) * kPitch + 400, kSize, kSize};
}

QRect GlyphEditor::CellRect(int row, int column) {
    return {column * kCellPixels, row * kCellPixels, kCellPixels, kCellPixels};
}

void GlyphEditor::LoadBuiltIn() {
    static const DigitFont builtIn = BuiltInDigitFont(); // made once, not once per glyph
    *m_bytes = builtIn.at(std::size_t(m_index));
    SetGlyph();
}

void GlyphEditor::GetGlyph() {
    for (int row = 0; row < kCells; ++row) {
        int value = 0;
        // With columns 0 and 9 set, value becomes 0x0201 and is stored as 0x01, 0x02.
        for (int column = 0; column < kCells; ++column)
            value |= m_cells[std::size_t(row * kCells + column)] ? 1 << column : 0;
        (*m_bytes)[std::size_t(2 * row)] = std::uint8_t(value & 0xFF);
        (*m_bytes)[std::size_t(2 * row + 1)] = std::uint8_t(value >> 8);
    }
}

void GlyphEditor::SetGlyph() {
    // The inverse of GetGlyph: each row is two bytes, low byte first, bit n for column n.
    for (int row = 0; row < kCells; ++row) {
        const int value = (*m_bytes)[std::size_t(2 * row)] | ((*m_bytes)[std::size_t(2 * row + 1)] << 8);
        for (int column = 0; column < kCells; ++column)
            m_cells[std::size_t(row * kCells + column)] = (value >> column) & 1;
    }
    ++repaints;
}

bool GlyphEditor::cell(int row, int column) const {
    if (row < 0 || row >= kCells || column < 0 || column >= kCells)
        return false;
    return m_cells[std::size_t(row * kCells + column)];
}

int GlyphEditor::cellAt(QPoint point) {
    // Integer division truncates towards zero, so without this test x = -3 would count as column
    // 0.
    if (point.x() < 0 || point.y() < 0)
        return -1;
    const int row = point.y() / kCellPixels, column = point.x() / kCellPixels;
    return row < kCells && column < kCells ? row * kCells + column : -1;
}

void GlyphEditor::Press(QPoint point) {
    const int at = cellAt(point);
    if (at < 0)
        return;
    m_drawValue = !m_cells[std::size_t(at)];
    m_cells[std::size_t(at)] = m_drawValue;
    m_capturing = true;
    m_lastPoint = point;
    ++repaints;
}

void GlyphEditor::Drag(QPoint point) {
    if (!m_capturing)
        return;
    // Mouse moves arrive in steps: every cell on the way from the last point counts as passed.
    const QPoint from = m_lastPoint, step = point - from;
    // One step per pixel of the longer axis, so no cell on the path is jumped over. An unmoved
    // mouse gives 0 steps, and the loop with its division by steps is not entered.
    const int steps = std::max(std::abs(step.x()), std::abs(step.y()));
    for (int i = 1; i <= steps; ++i) {
        const int at = cellAt(from + step * i / steps);
        if (at >= 0 && m_cells[std::size_t(at)] != m_drawValue) {
            m_cells[std::size_t(at)] = m_drawValue;
            ++repaints;
        }
    }
    m_lastPoint = point;
}

void GlyphEditor::Release() {
    m_capturing = false;
}

void PaintGlyphEditor(QPainter &painter, const GlyphEditor &editor) {
    constexpr int cells = GlyphEditor::kCells, pitch = GlyphEditor::kCellPixels, side = cells * pitch;
    for (int row = 0; row < cells; ++row)
        for (int column = 0; column < cells; ++column)
            painter.fillRect(GlyphEditor::CellRect(row, column),
                             editor.cell(row, column) ? kGlyphSetColour : Qt::white);
    // Seventeen lines each way close the grid: the last lies at pixel 128, just inside the
    // 129-pixel editor.
    for (int i = 0; i <= cells; ++i) {
        painter.setPen(i == cells / 2 ? Qt::red : Qt::black);
        painter.drawLine(i * pitch, 0, i * pitch, side);
        painter.drawLine(0, i * pitch, side, i * pitch);
    }
}
