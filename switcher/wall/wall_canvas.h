#pragma once
// The canvas of a video-wall page: draws the wall's panels, moves the cursor with a click or the
// arrow keys, selects a rectangle of panels with a rubber band, and zooms with Ctrl and the wheel.
// The wall belongs to the program; the canvas only shows and edits it, and tells its page about
// right clicks and hovering.
#include <QColor>
#include <QRect>
#include <QWidget>

#include <functional>

class VideoWall;

class WallCanvas : public QWidget {
  public:
    /// `freeLabel`: the colour of a screen's label on its own cell, neither spliced nor marked by
    /// the rubber band, or cut out of its spliced screen (the others are black).
    WallCanvas(VideoWall &wall, const QColor &freeLabel, QWidget *parent = nullptr);

    /// Called after the cursor moved (the side panel shows the cursor panel).
    std::function<void()> cursorMoved;
    /// A right click on panel index (0-based) at a global point.
    std::function<void(int index, QPoint global)> contextRequested;
    /// The mouse moved over the canvas without a button held (hover tracking).
    std::function<void(QPoint at)> hovering;
    /// A spliced panel belongs to no screen: reported once, after the paint that met it.
    std::function<void()> orphanFound;
    /// The cells were zoomed: the wall reaches elsewhere.
    std::function<void()> zoomed;

    bool dragging() const { return m_dragging; }

    /// Moves the cursor for an arrow key; false for any other key (the canvas does not use it).
    bool pressKey(int qtKey);

    /// The rubber band while a drag is under way (empty otherwise).
    QRect rubberBand() const { return m_band; }

  protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

  private:
    void select(int index);

    VideoWall &m_wall;
    QPoint m_dragStart;
    QRect m_band;
    bool m_dragging = false;
    bool m_reportedOrphans = false;
    QColor m_freeLabel;
};
