/*
 * Checks that window classes are named after the page titles in the language table, that a page is
 * made only from its own class, and how failed registrations are reported. Registration writes the
 * class names into the descriptors, and creating a page depends on them, so each test registers
 * before it creates.
 */
#include "switcher/toolkit/window_classes.h"

#include "switcher/files/language_table.h"

#include "platform/dialogs.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

const LanguageText kTexts[] = {
    {u"String_Main", u"Matrix Switcher"},
    {u"String_Page", u"Page"},
    {u"String_Other", u"Other"},
};
const LanguageDefinition kDefinition{{{"[Test]", kTexts}}};

// The skip drops leading characters of the title, so two pages with the title "Page" can have
// different class names: with skip 1 the second becomes "age".
PageDescriptor Titled(const char *key, int skip = 0) {
    PageDescriptor d;
    d.rect = {5, 6, 70, 80};
    d.titleKey = QString::fromLatin1(key);
    d.titleSkip = skip;
    return d;
}

WindowFactory Plain() {
    return [](QWidget *parent) { return new QWidget(parent); };
}

class WindowClassesTest : public ::testing::Test {
  protected:
    bool registerAll() {
        return table.RegisterWindowClasses(descriptors, classes, {Qt::red, Qt::green}, language, "Caption");
    }

    LanguageTable language{kDefinition};
    WindowClassTable table;
    std::vector<PageDescriptor> descriptors{
        Titled("String_Main"), Titled("String_Page"), Titled("String_Page", 1)};
    // The first number is the descriptor's index, the second picks one of the two colours passed
    // at registration, so page 1 is painted green. The main class, entry 0, has no factory.
    std::vector<WindowClass> classes{{0, 0, {}}, {1, 1, Plain()}, {2, 0, Plain()}};
    // Records the message boxes, so a test can count them and read their text.
    Forms::ScriptedDialogs dialogs;
    // Declared last and so destroyed first, taking the pages created under it along while the
    // other members still exist.
    QWidget parent;
};

TEST_F(WindowClassesTest, ClassesTakeTheirNamesFromTheTitlesAndMakeTheirPages) {
    ASSERT_TRUE(registerAll());
    EXPECT_EQ(descriptors[1].className, "Page");
    EXPECT_EQ(descriptors[2].className, "age");
    EXPECT_TRUE(table.isRegistered("PAGE")) << "names compare without regard to case";

    QWidget *page = table.CreatePageWindow(descriptors, 1, &parent, language);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(descriptors[1].window, page);
    EXPECT_EQ(page->geometry(), QRect(5, 6, 70, 80));
    EXPECT_EQ(page->windowTitle(), "Page");
    EXPECT_EQ(page->palette().color(QPalette::Window), QColor(Qt::green));
    EXPECT_TRUE(dialogs.requests().isEmpty());
}

TEST_F(WindowClassesTest, OnlyTheMainClassDecidesWhetherTheProgramStarts) {
    descriptors[2] = Titled("String_Page"); // the same name twice: the second registration fails
    // Still true: the failure is reported in a box, but the class that failed is not the main one.
    EXPECT_TRUE(registerAll());
    ASSERT_EQ(dialogs.requests().size(), 1);
    EXPECT_EQ(dialogs.requests()[0].prompt, kClassRegistrationError);
    EXPECT_EQ(dialogs.requests()[0].title, "Caption");
    // The page whose class failed is not made as another page's class.
    EXPECT_EQ(table.CreatePageWindow(descriptors, 2, &parent, language), nullptr);
    EXPECT_NE(table.CreatePageWindow(descriptors, 1, &parent, language), nullptr);

    // Taking the main window's name beforehand makes the main class itself the duplicate, and this
    // time the result is false.
    WindowClassTable second;
    EXPECT_TRUE(second.RegisterOneClass("Matrix Switcher", 0, Qt::red, {}, "Caption"));
    EXPECT_FALSE(
        second.RegisterWindowClasses(descriptors, classes, {Qt::red, Qt::green}, language, "Caption"));
}

TEST_F(WindowClassesTest, NamesMustBeNonEmptyAndAtMost255Characters) {
    EXPECT_TRUE(table.RegisterOneClass(QString(255, u'x'), 0, Qt::red, {}, "C"));
    EXPECT_FALSE(table.RegisterOneClass(QString(256, u'y'), 0, Qt::red, {}, "C"));
    EXPECT_FALSE(table.RegisterOneClass(QString(), 0, Qt::red, {}, "C"));
    // One box for the 256 character name and one for the empty name; the accepted one raises none.
    EXPECT_EQ(dialogs.requests().size(), 2);
}

} // namespace
