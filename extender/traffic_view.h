#pragma once
// The traffic box of the extender's window: a few lines of text (the last commands sent and the
// replies received), wrapped at the box's width, read-only: as in a read-only text box, the mouse
// selects (a word with a double click, a line with a third), the keys or the context menu copy, the
// wheel and the keys scroll, Ctrl with the wheel sizes the text.
//
// The poll changes the text every tick, to lines it showed before (the poll asks the same things
// in turn): each distinct line is laid out once and kept with its picture, and a new text repaints
// only the lines that differ from what is shown, by copying their pictures.  A text equal to the
// shown one changes nothing.
#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QTextLayout>
#include <QWidget>

#include <memory>

class TrafficView : public QWidget {
    Q_OBJECT
  public:
    /// The space around the text, px.
    static constexpr int kMargin = 4;
    /// How many laid-out lines are kept for reuse; more than the poll's distinct lines.
    static constexpr qsizetype kKeptLayouts = 160;
    /// The memory their pictures may take, bytes; more than the poll's distinct lines take.
    static constexpr qsizetype kPictureBytes = 512 * 1024;

    explicit TrafficView(QWidget *parent = nullptr);
    ~TrafficView() override;

    /// The lines shown, separated by '\n'.
    QString text() const { return m_text; }
    /// Shows text, lines separated by '\n'.
    void setText(const QString &text);
    QString selectedText() const;
    void selectAll();
    /// Puts the selected text on the clipboard.
    void copy() const;

  protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

  private:
    /// A line laid out, and the picture of it drawn (without a selection) in the colours noted.
    struct Shaped {
        QTextLayout layout;
        int inkWidth = 0; ///< from the left edge, px
        QImage picture;
        QRgb text = 0;
        QRgb base = 0;
    };
    struct Line {
        QString text;
        std::shared_ptr<Shaped> shaped;
        qsizetype start = 0; ///< its first character's place in the whole text
        int top = 0;         ///< from the top of the text, px
        int height = 0;
    };

    std::shared_ptr<Shaped> layoutOf(const QString &line);
    void dropPictures();
    const QImage &pictureOf(const Line &line, const QColor &text, const QColor &base);
    /// Lays the lines out again, as for a new font or width.
    void relayout();
    void placeLines();
    QRect lineRect(const Line &line) const;
    int contentHeight() const;
    void scrollTo(int offset);
    /// The place in the whole text nearest to a point of the widget.
    qsizetype placeAt(const QPoint &point) const;
    void select(qsizetype anchor, qsizetype position);
    void repaintSelection(qsizetype from, qsizetype to);

    QString m_text;
    QList<Line> m_lines;
    QHash<QString, std::shared_ptr<Shaped>> m_layouts;
    qsizetype m_pictureBytes = 0; ///< of the pictures drawn since the last dropPictures()
    int m_scroll = 0;             ///< px of text above the top
    qsizetype m_anchor = 0;
    qsizetype m_position = 0;
    bool m_selecting = false;
    QElapsedTimer m_doubleClicked; ///< since the last double click, for a third click
    QPoint m_doubleClickPoint;
};
