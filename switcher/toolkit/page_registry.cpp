/*
 * Builds page descriptors, resolves their titles and selects the pages to show as tabs.
 */
#include "switcher/toolkit/page_registry.h"

#include "switcher/files/language_table.h"

QString PageDescriptor::title(const LanguageTable &language) const {
    const QString text = titleKey.isEmpty() ? fixedTitle : language.text(titleKey);
    // The skip applies to fixed and translated titles alike; one longer than the title leaves an
    // empty text.
    return text.mid(titleSkip);
}

std::vector<int> TabsShown(const std::vector<TabPage> &tabPages, bool advancedMode) {
    std::vector<int> pages;
    for (int page = 0; page < int(tabPages.size()); ++page) {
        // An empty rule is tested first, because calling an empty std::function throws; a page
        // without a rule is therefore left out.
        if (tabPages[std::size_t(page)].shown && tabPages[std::size_t(page)].shown(advancedMode))
            pages.push_back(page);
    }
    return pages;
}

PageDescriptor TitledPage(const char *key, int width, int height, int skip) {
    PageDescriptor d;
    d.rect = {0, 0, width, height};
    d.titleKey = QString::fromLatin1(key);
    d.titleSkip = skip;
    return d;
}

PageDescriptor FixedPage(const char *title, int width, int height) {
    PageDescriptor d;
    d.rect = {0, 0, width, height};
    d.fixedTitle = QString::fromLatin1(title);
    return d;
}
