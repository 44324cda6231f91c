#pragma once
// Small text and geometry helpers that every switcher page shares.  Pure functions, any thread.
#include <QRect>
#include <QStringView>

#include <cstdint>

/// '0'-'9', 'a'-'f' and 'A'-'F' give 0 to 15; any other character gives 0.
std::uint8_t HexCharToValue(char c);
/// The same mapping for a UTF-16 character.
std::uint32_t HexWCharToValue(char16_t c);

/// Index of the n-th further occurrence of pattern after the first (n = 0: the first, n = 1: the
/// second, matches do not overlap; case-sensitive); -1 when there are fewer occurrences or when
/// text or pattern is null.  An empty pattern gives text.size() whatever n is.
qsizetype FindNthSubstring(QStringView text, QStringView pattern, int n);

/// A rectangle as the layouts keep it: left, top, width, height.
struct PageRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend bool operator==(const PageRect &, const PageRect &) = default;
};

/// Centres the rectangle on a screen of the given size: left = (screen width - width) / 2 and
/// top = (screen height - height) / 2, truncating; negative on a smaller screen.
void CentreRectOnScreen(PageRect &rect, int screenWidth, int screenHeight);

/// Where a window of the given size goes beside its owner's frame, inside the available area:
/// to the right of the owner, else to its left, else as far right as the area lets it; its top
/// is the owner's, moved up as far as needed to keep its bottom inside the area.
QRect BesideRect(const QRect &owner, const QSize &size, const QRect &available);

/// The version text shown in the Switch page's title: the major number and the fourth number of
/// the product version, "%u.%u" (1.0.0.7 reads "1.7").
QString FormatVersionText(unsigned major, unsigned fourth);
