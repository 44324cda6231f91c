#pragma once
// The pictures of the switcher programs, drawn by the program itself: the icon table of the pages
// (port kinds, crosspoint cells and bars, page icons), the program icon, the caption's logo and
// its button icons.  Each picture keeps the resource id the pages ask for it by.
//
// User-interface thread only (pixmaps).
#include <QIcon>
#include <QPixmap>

#include <array>

/// The program icon (the class icon of every window).
inline constexpr int kProgramIconId = 102;

class IconTable {
  public:
    /// The resource id of each table index.
    static constexpr std::array<int, 29> kResourceIds{105, 112, 111, 110, 107, 106, 109, 108, 113, 126,
                                                      127, 128, 129, 130, 131, 132, 133, 134, 135, 136,
                                                      137, 138, 139, 140, 141, 166, 165, 164, 167};

    /// Makes the table's icons available (LoadIconTable); each is drawn when first asked for.
    void LoadIconTable();

    /// The icon at a table index; a null icon outside the table or before LoadIconTable.
    QIcon icon(int tableIndex) const;
    /// The icon of a resource id of the table; a null icon for another id.
    QIcon resource(int resourceId) const;

  private:
    bool m_loaded = false;
    mutable std::array<QIcon, kResourceIds.size()> m_icons;
    mutable std::array<bool, kResourceIds.size()> m_drawn{};
};

/// The picture of one resource id: the table's icons and the program icon; null for other ids.
QPixmap DrawIconResource(int resourceId);

/// The caption's logo (135 × 32 pixels) and its three buttons' pictures.
struct FrameImages {
    static constexpr int kLogoWidth = 135;
    static constexpr int kLogoHeight = 32;
    static constexpr int kButtonSize = 16;
    enum Button { Close = 0, Maximise = 1, Minimise = 2 };
    enum State { Normal = 0, Hot = 1, Third = 2 };

    QPixmap logo;
    /// [button][state]
    std::array<std::array<QPixmap, 3>, 3> buttons;

    /// LoadFrameImages: draws the logo and the nine button pictures.
    void LoadFrameImages();
};
