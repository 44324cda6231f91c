/*
 * Fills in missing icons on paging buttons from the widget style, with a map local to the call so
 * that buttons with the same arrow share one icon.
 */
#include "matrix/paging_arrows.h"

#include <QAbstractButton>
#include <QIcon>

#include <map>

void ShowPagingArrows(std::initializer_list<PagingArrow> arrows) {
    std::map<QStyle::StandardPixmap, QIcon> read;
    for (const auto &[widget, arrow] : arrows) {
        auto *button = qobject_cast<QAbstractButton *>(widget);
        if (button == nullptr || button->isHidden() || !button->icon().isNull())
            continue;
        auto at = read.find(arrow);
        // The picture comes from the style of the first button that needs it.
        if (at == read.end())
            at = read.emplace(arrow, button->style()->standardIcon(arrow)).first;
        button->setIcon(at->second);
    }
}
