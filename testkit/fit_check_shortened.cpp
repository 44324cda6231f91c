#include "testkit/fit_check_shortened.h"

#include "platform/caption_fit.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QStyleOptionHeaderV2>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTreeView>

namespace FitCheck {

namespace {

using Report = std::function<void(const QWidget *, const QString &)>;

// A view and its header set up the drawing of an entry in functions Qt keeps for their subclasses;
// the check sets it up through them, as their paint events do.
struct ViewAccess : QAbstractItemView {
    using QAbstractItemView::initViewItemOption;
};
struct HeaderAccess : QHeaderView {
    using QHeaderView::initStyleOptionForIndex;
};

QString howShortened(Qt::TextElideMode mode) {
    return mode == Qt::ElideNone ? QStringLiteral("cut off") : QStringLiteral("drawn shortened with \"…\"");
}

void tellShortenedCaption(const QWidget *control, const Report &report) {
    const QString whole = Forms::WholeText(control);
    if (whole.isNull())
        return;
    // A button's or a frame's "&" marks its access key; a label shows it.
    const int flags = qobject_cast<const QLabel *>(control) ? 0 : int(Qt::TextShowMnemonic);
    report(control,
           QStringLiteral("text shortened with \"…\" from \"%1\", which takes %2 px, has %3 px")
               .arg(QString(whole).replace(QLatin1Char('\n'), QLatin1Char(' ')))
               .arg(QFontMetrics(control->font()).size(flags, whole).width())
               .arg(Forms::MeasureText(control).available));
}

// The entries of a table or a tree: what each needs as its delegate measures it, against its cell.
void tellShortenedEntries(const QAbstractItemView *view, const Report &report) {
    const QAbstractItemModel *model = view->model();
    QStyleOptionViewItem base;
    (view->*(&ViewAccess::initViewItemOption))(&base);
    const bool wraps = base.features.testFlag(QStyleOptionViewItem::WrapText);
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < model->rowCount(root); ++row) {
        for (int column = 0; column < model->columnCount(root); ++column) {
            const QModelIndex index = model->index(row, column, root);
            const QString text = index.data(Qt::DisplayRole).toString();
            const QRect cell = view->visualRect(index); // empty for a hidden row or column
            if (text.isEmpty() || cell.isEmpty())
                continue;
            QStyleOptionViewItem option = base;
            option.rect = cell; // a wrapping entry wraps at its cell's width
            const QSize needed = view->itemDelegateForIndex(index)->sizeHint(option, index);
            if (needed.width() > cell.width() || (wraps && needed.height() > cell.height()))
                report(view,
                       QStringLiteral("entry \"%1\" at row %2, column %3 %4: needs %5x%6 px, has %7x%8 px")
                           .arg(text)
                           .arg(row)
                           .arg(column)
                           .arg(howShortened(view->textElideMode()))
                           .arg(needed.width())
                           .arg(needed.height())
                           .arg(cell.width())
                           .arg(cell.height()));
        }
    }
}

// The entries of a drop-down list, each as the closed list shows it once chosen; the entry it shows
// now is the list's text, which the fit check measures with the other texts.
void tellCutListEntries(const QComboBox *list, const Report &report) {
    if (list->isEditable())
        return; // what its box shows is typed
    for (int i = 0; i < list->count(); ++i) {
        const Forms::TextFit fit = Forms::MeasureListEntry(list, i);
        if (i != list->currentIndex() && !fit.fits())
            report(list,
                   QStringLiteral("entry \"%1\" cut off once chosen: needs %2x%3 px, has %4x%5 px")
                       .arg(list->itemText(i))
                       .arg(fit.needed)
                       .arg(fit.neededHeight)
                       .arg(fit.available)
                       .arg(fit.availableHeight));
    }
}

void tellShortenedTitles(const QHeaderView *header, const QAbstractItemView *view, const Report &report) {
    if (header->isHidden() || header->orientation() != Qt::Horizontal)
        return;
    for (int section = 0; section < header->count(); ++section) {
        if (header->isSectionHidden(section))
            continue;
        QStyleOptionHeaderV2 option;
        option.initFrom(header);
        option.orientation = Qt::Horizontal;
        option.textElideMode = header->textElideMode();
        (header->*(&HeaderAccess::initStyleOptionForIndex))(&option, section);
        option.rect = QRect(
            header->sectionViewportPosition(section), 0, header->sectionSize(section), header->height());
        const QRect room = header->style()->subElementRect(QStyle::SE_HeaderLabel, &option, header);
        const int needed = option.fontMetrics.horizontalAdvance(option.text);
        if (!option.text.isEmpty() && needed > room.width())
            report(view,
                   QStringLiteral("column title \"%1\" %2: needs %3 px, has %4 px")
                       .arg(option.text, howShortened(header->textElideMode()))
                       .arg(needed)
                       .arg(room.width()));
    }
}

} // namespace

void CheckShortened(const QList<QWidget *> &controls, const Report &report) {
    for (const QWidget *control : controls) {
        tellShortenedCaption(control, report);
        if (const auto *table = qobject_cast<const QTableView *>(control); table && table->model()) {
            tellShortenedTitles(table->horizontalHeader(), table, report);
            tellShortenedEntries(table, report);
        } else if (const auto *tree = qobject_cast<const QTreeView *>(control); tree && tree->model()) {
            tellShortenedTitles(tree->header(), tree, report);
            tellShortenedEntries(tree, report);
        }
    }
}

void CheckDropDownEntries(const QList<QWidget *> &controls, const Report &report) {
    for (const QWidget *control : controls) {
        if (const auto *list = qobject_cast<const QComboBox *>(control))
            tellCutListEntries(list, report);
    }
}

} // namespace FitCheck
