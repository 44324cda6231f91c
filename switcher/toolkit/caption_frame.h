#pragma once
// The custom frame of a switcher program's main window: a grey caption strip 34 pixels high with
// the maker's logo, the title with the identified model and the matrix size, three small caption
// buttons (close, maximise or restore, minimise), and grey borders of 2 pixels.  The window has no
// frame of the system's; these functions say where everything is, what the title reads and how
// it is painted.
#include <QColor>
#include <QRect>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>

class QPainter;
class QFont;
struct FrameImages;

namespace CaptionFrame {
inline constexpr int kBorder = 2;
inline constexpr int kCaptionHeight = 34;
inline constexpr int kButtonTop = 10;
inline constexpr int kButtonSize = 16;
inline const QColor kFrameColour{186, 186, 186};
} // namespace CaptionFrame

/// What the caption's buttons are: 0 none, else the button under a point.
enum class CaptionButton { None = 0, Close = 1, Maximise = 2, Minimise = 3 };

/// The client rectangle of a window rectangle (CalcFrameBorders): left + 2, top + 34, right - 2,
/// bottom - 2.
QRect CalcFrameBorders(const QRect &window);

/// The rectangle of a caption button (index 0 close, 1 maximise, 2 minimise) in window
/// coordinates: left = window width - 24 - 16 × index, top 10, 16 × 16.
QRect CaptionButtonRect(int windowWidth, int index);

/// The button under a point in window coordinates (CaptionButtonAt); only the caption strip holds
/// buttons.
CaptionButton CaptionButtonAt(int windowWidth, int x, int y);

/// Remembers the button last hit so the buttons are redrawn only when that changes.
class CaptionHitTracker {
  public:
    /// Records a hit-test result; true when the buttons must be redrawn.
    bool update(CaptionButton hit);
    /// 0 normal, 1 hot, per button index.
    int state(int index) const { return m_states[std::size_t(index)]; }
    CaptionButton last() const { return m_last; }

  private:
    std::array<int, 3> m_states{};
    CaptionButton m_last = CaptionButton::None;
};

/// A model record as the caption shows it.
struct CaptionModel {
    QString name;
    bool supported = false;
    bool hideSize = false; ///< the matrix size is left out of the title
};

/// The language key of the words the title adds for a device the program does not support
/// ("Device is not supported").
inline constexpr char16_t kDeviceNotSupportedKey[] = u"String_Overall0";

/// The title text: the program name; for model index -2 " - " and notSupported; for a model of the
/// table " - ", the brand, " ", its name, then " - " and notSupported when it is not supported,
/// else " %d x %d" (inputs, outputs) unless its size is hidden.  Any other index (-1: no device
/// identified yet) adds nothing.  appName and notSupported are the texts of the program's language.
QString FormatCaptionTitle(const QString &appName,
                           int modelIndex,
                           const std::optional<CaptionModel> &model,
                           const QString &brand,
                           int inputs,
                           int outputs,
                           const QString &notSupported);

/// Turns a stored scrambled text into its readable text with the key; none when the text has
/// 260 characters or more (the 260-character buffer) or the key is empty.
std::optional<QString> DescrambleString(QStringView scrambled, QStringView key);

/// The brand prefix shown before every model name, as it is stored, and its key.
inline constexpr char16_t kStoredBrandPrefix[] = u"FFT@bt~";
inline constexpr char16_t kScrambleKey[] = u"Vx7";

/// Paints the caption strip and the borders of a window of the given size (PaintCaption): grey
/// fill and frame lines, the logo at (0, 0), the title in the large font from logo width + 8,
/// and the caption buttons in their states.
void PaintCaption(QPainter &painter,
                  const QSize &window,
                  const FrameImages &images,
                  const QString &title,
                  const QFont &largeFont,
                  const CaptionHitTracker &buttons);
