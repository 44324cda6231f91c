#pragma once
// The pictures of the extender's window, drawn rather than loaded: the link lights, the About
// picture, the speaker pictures of the volume and mute buttons and the wiring picture of the link
// page.
#include <QColor>
#include <QPixmap>
#include <QSize>

namespace WindowPictures {

/// Side of a link light, pixels.
inline constexpr int kLedSize = 13;

/// A round light of the colour on a transparent ground.
QPixmap Led(const QColor &colour);
/// An "i" on a round plate.
QPixmap About(const QSize &size);

enum class Speaker { Louder, Quieter, Muted, Unmuted };
/// A speaker with a plus, a minus, a cross or sound waves.
QPixmap SpeakerPicture(Speaker kind, const QSize &size);

/// The serial terminals of the device and the pins of a 9-pin D-sub socket, wired.
QPixmap Wiring(const QSize &size);

} // namespace WindowPictures
