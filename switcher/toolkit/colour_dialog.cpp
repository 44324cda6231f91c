/*
 * Wraps the platform's colour chooser for callers that hold a colour as 0x00BBGGRR, converting to
 * QRgb before the dialog and back after it.
 */
#include "switcher/toolkit/colour_dialog.h"

#include "platform/dialogs.h"

#include <QColor>

namespace {

Forms::CustomColours &CustomColours() {
    // Filled once, on the first call; the dialog gets a reference and so changes this one set.
    static Forms::CustomColours colours = [] {
        Forms::CustomColours white;
        white.fill(qRgb(255, 255, 255));
        return white;
    }();
    return colours;
}

QRgb FromColourRef(std::uint32_t colour) {
    // Red is the lowest byte: 0x00FF8000 is red 0, green 128, blue 255.
    return qRgb(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

std::uint32_t ToColourRef(QRgb rgb) {
    // Alpha is dropped, so the top byte of the result is zero.
    return std::uint32_t(qRed(rgb)) | std::uint32_t(qGreen(rgb)) << 8 | std::uint32_t(qBlue(rgb)) << 16;
}

} // namespace

bool ChooseColourDialog(std::uint32_t &colour, QWidget *owner) {
    const std::optional<QRgb> chosen = Forms::ChooseColour(FromColourRef(colour), CustomColours(), owner);
    if (!chosen)
        return false;
    colour = ToColourRef(*chosen);
    return true;
}
