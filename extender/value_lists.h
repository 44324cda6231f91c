#pragma once
// The value lists of the extender's setting controls: what each drop-down list offers and which
// device token stands behind each item.
//
// An item is either the token itself ("FOLLOW-INPUT") or a visible text, 100 blanks and the token
// ("Из памяти" + 100 blanks + "MANUAL"), so the token of an item is its last 30 characters with
// the blanks at both ends removed.  The visible texts are messages of the catalogue, in the
// language current when the lists are filled.
#include <QString>

#include <vector>

namespace ValueLists {

/// Blanks between an item's visible text and its token.
inline constexpr qsizetype kTokenBlanks = 100;
/// Characters at the end of an item that hold its token.
inline constexpr qsizetype kTokenWidth = 30;

/// One item: the message that gives its visible text (0: the token is shown) and its token.
struct Entry {
    qint32 message;
    const char *token;
};

/// One list control and its items, in order.
struct List {
    const char *control;
    std::vector<Entry> entries;
};

/// The lists in the order they are filled.
const std::vector<List> &Lists();

/// The item text: the token alone, or the visible text, 100 blanks and the token.
QString ItemText(const QString &visible, const QString &token);
/// The token of an item: its last 30 characters without blanks at either end.
QString TokenOf(const QString &itemText);
/// What a person sees of an item: the text before the blanks that hide the token.
QString VisibleText(const QString &itemText);

} // namespace ValueLists
