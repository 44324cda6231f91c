#include "platform/caption_fit.h"

#include "platform/screen_fit.h"
#include "platform/text_box_trim.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <climits>

namespace Forms {

namespace {

// The text a button or a frame title shows: "&" marks the access key, "&&" is one "&".
QString withoutAccessKeys(const QString &text) {
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        shown.append(text.at(i));
    }
    return shown;
}

// A push button's caption and a list's shown entry keep the style's button margin from the
// control's edges (half on each side), so that no text touches a frame or a drop-down arrow.
int textMargin(const QWidget *control) {
    return control->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, control);
}

struct Lines {
    int width = 0;
    int height = 0;
    int blankAbove = 0; ///< height of the blank lines before the first one that draws something
    int blankBelow = 0; ///< and after the last one
};

Lines measureLines(const QFontMetrics &fm, const QString &text) {
    const QStringList lines = text.split(QLatin1Char('\n'));
    Lines m;
    for (const QString &line : lines)
        m.width = std::max(m.width, fm.horizontalAdvance(line));
    m.height = int(lines.size()) * fm.height();
    const auto blank = [](const QString &line) { return line.trimmed().isEmpty(); };
    const auto first = std::find_if_not(lines.begin(), lines.end(), blank);
    const auto last = std::find_if_not(lines.rbegin(), lines.rend(), blank);
    if (first != lines.end()) {
        m.blankAbove = int(first - lines.begin()) * fm.height();
        m.blankBelow = int(last - lines.rbegin()) * fm.height();
    }
    return m;
}

// The width the widest line's letters cover.
int inkWidth(const QFontMetrics &fm, const QString &text) {
    int width = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        width = std::max(width, fm.tightBoundingRect(line).width());
    return width;
}

TextFit fitIn(const QRect &room, const Lines &text, Qt::Alignment alignment) {
    TextFit fit;
    fit.hasText = true;
    fit.needed = text.width;
    fit.available = room.width();
    fit.neededHeight = text.height;
    fit.availableHeight = room.height();
    const QSize size(std::min(text.width, room.width()), std::min(text.height, room.height()));
    // Blank lines take room but draw nothing.
    fit.textRect = QStyle::alignedRect(Qt::LeftToRight, alignment, size, room)
                       .adjusted(0, text.blankAbove, 0, -text.blankBelow) &
                   room;
    return fit;
}

TextFit measureLabel(const QLabel *label) {
    const QString text = label->text();
    if (text.isEmpty() || label->textFormat() == Qt::RichText ||
        (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
        return {};
    const QFontMetrics fm(label->font());
    QRect room =
        label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    // A label with a frame keeps half an "x" from the frame on its aligned side.
    const int indent = label->indent() >= 0      ? label->indent()
                       : label->frameWidth() > 0 ? fm.horizontalAdvance(QLatin1Char('x')) / 2
                                                 : 0;
    const Qt::Alignment alignment = label->alignment();
    if (alignment & Qt::AlignRight)
        room.setRight(room.right() - indent);
    else if (!(alignment & Qt::AlignHCenter))
        room.setLeft(room.left() + indent);
    Lines lines = measureLines(fm, text);
    if (label->wordWrap()) {
        const QRect wrapped =
            fm.boundingRect(QRect(0, 0, room.width(), INT_MAX / 2), int(alignment) | Qt::TextWordWrap, text);
        lines = {wrapped.width(), wrapped.height()};
    }
    return fitIn(room, lines, alignment);
}

TextFit measureButton(const QAbstractButton *button) {
    const QString text = withoutAccessKeys(button->text());
    if (text.isEmpty())
        return {};
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    Qt::Alignment alignment = Qt::AlignCenter;
    if (qobject_cast<const QCheckBox *>(button)) {
        contents = QStyle::SE_CheckBoxContents;
        alignment = Qt::AlignLeft | Qt::AlignVCenter;
    } else if (qobject_cast<const QRadioButton *>(button)) {
        contents = QStyle::SE_RadioButtonContents;
        alignment = Qt::AlignLeft | Qt::AlignVCenter;
    }
    const QRect room = button->style()->subElementRect(contents, &option, button);
    Lines lines = measureLines(QFontMetrics(button->font()), text);
    if (!button->icon().isNull())
        lines.width += button->iconSize().width() + 4;
    TextFit fit = fitIn(room, lines, alignment);
    if (contents == QStyle::SE_PushButtonContents) {
        fit.needed += textMargin(button);
        // What the caption draws (its letters, without the blank their advance leaves around a
        // symbol) keeps kButtonTextRoom pixels of the button on either side.
        if (const auto *push = qobject_cast<const QPushButton *>(button); push && !push->isFlat()) {
            const int drawn =
                button->icon().isNull() ? inkWidth(QFontMetrics(button->font()), text) : lines.width;
            fit.needed = std::max(fit.needed, drawn + 2 * kButtonTextRoom - (button->width() - room.width()));
        }
    }
    return fit;
}

TextFit measureGroupBox(const QGroupBox *box) {
    const QString text = withoutAccessKeys(box->title());
    if (text.isEmpty())
        return {};
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.textAlignment = box->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (box->isCheckable())
        option.subControls |= QStyle::SC_GroupBoxCheckBox;
    if (box->isFlat())
        option.features |= QStyleOptionFrame::Flat;
    const QRect label =
        box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    const QFontMetrics fm(box->font());
    // The title starts where the style puts it and keeps the same distance from the right edge.
    TextFit fit;
    fit.hasText = true;
    fit.needed = fm.horizontalAdvance(text) + 2 * std::max(0, label.left());
    fit.available = box->width();
    fit.neededHeight = fm.height();
    fit.availableHeight = box->height();
    fit.textRect =
        QRect(label.left(), label.top(), std::min(fm.horizontalAdvance(text), box->width()), label.height());
    return fit;
}

/// A text shown in the list's box, with the icon beside it when it has one.
TextFit measureComboBox(const QComboBox *combo, const QString &text, bool withIcon) {
    if (text.isEmpty())
        return {};
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.frame = combo->hasFrame();
    option.currentText = text;
    const QRect field =
        combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    Lines lines = measureLines(QFontMetrics(combo->font()), text);
    if (withIcon)
        lines.width += combo->iconSize().width() + 4;
    TextFit fit = fitIn(field, lines, Qt::AlignLeft | Qt::AlignVCenter);
    fit.needed += textMargin(combo);
    return fit;
}

} // namespace

TextFit MeasureText(const QWidget *control) {
    if (const auto *label = qobject_cast<const QLabel *>(control))
        return measureLabel(label);
    if (const auto *button = qobject_cast<const QAbstractButton *>(control))
        return measureButton(button);
    if (const auto *box = qobject_cast<const QGroupBox *>(control))
        return measureGroupBox(box);
    if (const auto *combo = qobject_cast<const QComboBox *>(control))
        return measureComboBox(combo, combo->currentText(), !combo->itemIcon(combo->currentIndex()).isNull());
    return {};
}

TextFit MeasureListEntry(const QComboBox *list, int index) {
    return measureComboBox(list, list->itemText(index), !list->itemIcon(index).isNull());
}

int ListWidthForEntries(const QComboBox *list) {
    int width = 0;
    for (int i = 0; i < list->count(); ++i) {
        // The room the box gives its text grows with the box, pixel for pixel.
        const TextFit fit = MeasureListEntry(list, i);
        if (fit.hasText)
            width = std::max(width, list->width() + fit.needed - fit.available);
    }
    return width;
}

bool IsField(const QWidget *control) {
    if (qobject_cast<const QAbstractButton *>(control) || qobject_cast<const QLabel *>(control))
        return false;
    return qobject_cast<const QLineEdit *>(control) || qobject_cast<const QComboBox *>(control) ||
           qobject_cast<const QAbstractSpinBox *>(control) ||
           qobject_cast<const QAbstractSlider *>(control) ||
           qobject_cast<const QAbstractItemView *>(control) ||
           qobject_cast<const QPlainTextEdit *>(control) || qobject_cast<const QTextEdit *>(control) ||
           control->focusProxy() != nullptr;
}

QWidget *FieldBeside(const QWidget *label) {
    const TextFit fit = MeasureText(label);
    const QWidget *parent = label->parentWidget();
    // A label inside a field (the dots of an address edit) is a part of it.
    if (!fit.hasText || parent == nullptr || IsField(parent))
        return nullptr;
    const QRect text = fit.textRect.translated(label->pos());
    QWidget *nearest = nullptr;
    for (QWidget *sibling : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        const QRect place = sibling->geometry();
        if (sibling == label || sibling->isWindow() || sibling->isHidden() || !IsField(sibling) ||
            place.left() <= text.left() || place.bottom() < text.top() || place.top() > text.bottom())
            continue;
        if (nearest == nullptr || place.left() < nearest->x())
            nearest = sibling;
    }
    return nearest;
}

bool IsInnerPart(const QWidget *widget) {
    if (widget->objectName().startsWith(QLatin1String("qt_")))
        return true;
    const QWidget *parent = widget->parentWidget();
    return parent &&
           (qobject_cast<const QComboBox *>(parent) || qobject_cast<const QAbstractSpinBox *>(parent) ||
            qobject_cast<const QAbstractScrollArea *>(parent) || qobject_cast<const QLineEdit *>(parent) ||
            qobject_cast<const QAbstractButton *>(parent) || qobject_cast<const QTabBar *>(parent) ||
            qobject_cast<const QAbstractSlider *>(parent) || qobject_cast<const QProgressBar *>(parent));
}

namespace {

QList<QWidget *> siblingsOf(const QWidget *control) {
    return control->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
}

// A sibling stops a control from growing over it when it shows, unless it lies under the whole
// control (a band or a background picture).
bool blocks(const QWidget *sibling, const QWidget *control) {
    return sibling != control && !sibling->isWindow() && !sibling->isHidden() && !IsInnerPart(sibling) &&
           !sibling->geometry().contains(control->geometry());
}

bool sharesRows(const QRect &a, const QRect &b) {
    return a.top() <= b.bottom() && b.top() <= a.bottom();
}

// The room of the container: a frame keeps its border, and a frame that draws one its gap from it.
QRect roomOf(const QWidget *container) {
    if (const auto *frame = qobject_cast<const QGroupBox *>(container)) {
        const int gap = frame->isFlat() ? 0 : kFrameGap;
        return container->rect().adjusted(1 + gap, 0, -1 - gap, -1 - gap);
    }
    return container->rect();
}

// x one past the last column the control may take, and the first one.  A label keeps its gap
// from a field beside it.
int rightLimit(const QWidget *control) {
    const QRect place = control->geometry();
    const bool label = qobject_cast<const QLabel *>(control) != nullptr;
    int limit = roomOf(control->parentWidget()).right() + 1;
    for (const QWidget *sibling : siblingsOf(control)) {
        const QRect other = sibling->geometry();
        if (blocks(sibling, control) && sharesRows(other, place) && other.left() > place.left())
            limit = std::min(limit, other.left() - (label && IsField(sibling) ? kLabelGap : 0));
    }
    return limit;
}

int leftLimit(const QWidget *control) {
    const QRect place = control->geometry();
    int limit = roomOf(control->parentWidget()).left();
    for (const QWidget *sibling : siblingsOf(control)) {
        const QRect other = sibling->geometry();
        if (blocks(sibling, control) && sharesRows(other, place) && other.right() < place.right())
            limit = std::max(limit, other.right() + 1);
    }
    return limit;
}

bool isContainer(const QWidget *widget, const QWidget *root) {
    return widget != root && !IsInnerPart(widget) && widget->parentWidget();
}

void widenWindow(QWidget *window, int extra) {
    const int width = window->width() + extra;
    if (window->minimumWidth() == window->maximumWidth())
        window->setFixedWidth(width);
    else
        window->resize(width, window->height());
}

// Widens the control to the right by up to `extra` pixels; when the container's edge stops it,
// the container grows first, by the whole amount, so that the control keeps its margin.  Returns
// how much the control grew.
int widenRight(QWidget *control, int extra, QWidget *root) {
    QWidget *parent = control->parentWidget();
    int room = rightLimit(control) - (control->geometry().right() + 1);
    if (room < extra && rightLimit(control) == roomOf(parent).right() + 1) {
        if (parent == root && root->isWindow())
            widenWindow(root, extra);
        else if (isContainer(parent, root))
            widenRight(parent, extra, root);
        room = rightLimit(control) - (control->geometry().right() + 1);
    }
    const int grow = std::clamp(room, 0, extra);
    control->resize(control->width() + grow, control->height());
    return grow;
}

int widenLeft(QWidget *control, int extra, QWidget *root) {
    QWidget *parent = control->parentWidget();
    int room = control->geometry().left() - leftLimit(control);
    if (room < extra && leftLimit(control) == roomOf(parent).left() && isContainer(parent, root)) {
        const int grown = widenLeft(parent, extra, root);
        // The container grew to the left: its children keep their places on the screen.
        for (QWidget *child : siblingsOf(control))
            child->move(child->x() + grown, child->y());
        room = control->geometry().left() - leftLimit(control);
    }
    const int grow = std::clamp(room, 0, extra);
    control->setGeometry(control->geometry().adjusted(-grow, 0, 0, 0));
    return grow;
}

// An elided control keeps what it was given, for the language machinery and for a later refit.
constexpr char kWholeText[] = "veltaroWholeText";
constexpr char kOwnToolTip[] = "veltaroOwnToolTip";
constexpr char kElidedText[] = "veltaroElidedText";

QString shownText(const QWidget *control) {
    if (const auto *label = qobject_cast<const QLabel *>(control))
        return label->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(control))
        return button->text();
    if (const auto *box = qobject_cast<const QGroupBox *>(control))
        return box->title();
    return {};
}

void setShownText(QWidget *control, const QString &text) {
    if (auto *label = qobject_cast<QLabel *>(control))
        label->setText(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(control))
        button->setText(text);
    else if (auto *box = qobject_cast<QGroupBox *>(control))
        box->setTitle(text);
}

// Where no room was found: the text is cut with "…" and the tool tip shows it whole.
void elide(QWidget *control, const TextFit &fit) {
    const QFontMetrics fm(control->font());
    const auto shorten = [&](const QString &text) {
        QString whole = text;
        if (!qobject_cast<QLabel *>(control))
            whole = withoutAccessKeys(text);
        if (whole.contains(QLatin1Char('\n')))
            return;
        // What the control takes besides the text (a frame title's margins, an icon) stays.
        const int room = fit.available - (fit.needed - fm.horizontalAdvance(whole));
        const QString shown = fm.elidedText(whole, Qt::ElideRight, std::max(0, room));
        if (WholeText(control).isNull()) {
            const QString tip = control->toolTip();
            control->setProperty(kWholeText, text);
            control->setProperty(kOwnToolTip, tip);
            control->setToolTip(tip.isEmpty() ? whole : whole + QLatin1Char('\n') + tip);
        }
        setShownText(control,
                     qobject_cast<QLabel *>(control)
                         ? shown
                         : QString(shown).replace(QLatin1Char('&'), QLatin1String("&&")));
        control->setProperty(kElidedText, shownText(control));
    };
    const QString text = shownText(control);
    if (!text.isNull()) // a label, a button or a frame title
        shorten(text);
}

// An elided control is fitted again from its whole text, since room may have come free since;
// a text the program has put there meanwhile stays.
void restoreWholeText(QWidget *control) {
    const QString whole = WholeText(control);
    if (whole.isNull())
        return;
    const bool stillElided = shownText(control) == control->property(kElidedText).toString();
    ForgetElision(control);
    if (stillElided)
        setShownText(control, whole);
}

void fitControl(QWidget *control, QWidget *root) {
    restoreWholeText(control);
    const TextFit fit = MeasureText(control);
    if (!fit.hasText || fit.needed <= fit.available)
        return;
    const int extra = fit.needed - fit.available;
    const auto *label = qobject_cast<QLabel *>(control);
    const bool towardsLeft = label && (label->alignment() & Qt::AlignRight);
    int grown = towardsLeft ? widenLeft(control, extra, root) : widenRight(control, extra, root);
    if (grown < extra)
        grown +=
            towardsLeft ? widenRight(control, extra - grown, root) : widenLeft(control, extra - grown, root);
    const TextFit now = MeasureText(control);
    if (now.needed > now.available)
        elide(control, now);
}

void collect(QWidget *container, QList<QWidget *> &controls) {
    for (QWidget *child : container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow() || child->isHidden() || IsInnerPart(child))
            continue;
        controls.append(child);
        collect(child, controls);
    }
}

} // namespace

void FitCaptions(QWidget *window) {
    // A window that scrolls (screen_fit.h) keeps its controls in its scrolled area.
    QWidget *root = ClientArea(window);
    QList<QWidget *> controls;
    collect(root, controls);
    for (QWidget *control : controls)
        fitControl(control, root);
    for (QWidget *control : controls)
        TrimUnderNeighbours(control);
}

void FitCaptionsIn(QWidget *container, QWidget *window) {
    QList<QWidget *> controls{container};
    collect(container, controls);
    for (QWidget *control : controls)
        fitControl(control, window);
    for (QWidget *control : controls)
        TrimUnderNeighbours(control);
}

void WidenForCaption(QWidget *control, int maxWidth) {
    restoreWholeText(control);
    const TextFit fit = MeasureText(control);
    if (fit.hasText && fit.needed > fit.available)
        control->resize(
            std::max(control->width(), std::min(maxWidth, control->width() + fit.needed - fit.available)),
            control->height());
}

QString WholeText(const QWidget *control) {
    const QVariant whole = control->property(kWholeText);
    return whole.isValid() ? whole.toString() : QString();
}

QString OwnToolTip(const QWidget *control) {
    const QVariant own = control->property(kOwnToolTip);
    return own.isValid() ? own.toString() : control->toolTip();
}

void SetOwnToolTip(QWidget *control, const QString &tip) {
    const QString whole = WholeText(control);
    if (whole.isNull()) {
        control->setToolTip(tip);
        return;
    }
    control->setProperty(kOwnToolTip, tip);
    const QString shown = qobject_cast<QLabel *>(control) ? whole : withoutAccessKeys(whole);
    control->setToolTip(tip.isEmpty() ? shown : shown + QLatin1Char('\n') + tip);
}

void ForgetElision(QWidget *control) {
    if (WholeText(control).isNull())
        return;
    control->setToolTip(OwnToolTip(control));
    control->setProperty(kWholeText, QVariant());
    control->setProperty(kOwnToolTip, QVariant());
    control->setProperty(kElidedText, QVariant());
}

} // namespace Forms
