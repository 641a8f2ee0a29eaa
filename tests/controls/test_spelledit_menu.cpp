// The widget's own context menu with the spelling entries on top.

#include "SpellEditFixture.h"

#include <QContextMenuEvent>
#include <QMenu>

using namespace spelledit;

namespace {

class MenuOfEachKind : public ::testing::TestWithParam<Kind>
{
};

std::string KindParamName(const ::testing::TestParamInfo<Kind> &AInfo)
{
    return KindName(AInfo.param);
}

// Right-clicks the middle of the character at APos.
QMenu *RightClick(Spelled &S, int APos)
{
    QPoint at;
    EXPECT_TRUE(S.Adapter->PosFromChar(APos, at));
    at += QPoint(2, 5);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, S.Target()->mapToGlobal(at));
    QApplication::sendEvent(S.Target(), &event);
    return S.Adapter->LastMenu();
}

QStringList SpellEntries(QMenu *AMenu)
{
    QStringList entries;
    for (QAction *a : AMenu->actions())
        if (auto *item = qobject_cast<TSpellMenuItem *>(a))
            entries.append(item->isSeparator() ? QStringLiteral("-") : item->text());
    return entries;
}

void CloseMenu(QMenu *AMenu)
{
    if (AMenu)
        AMenu->close();
    QCoreApplication::processEvents();
}

} // namespace

// A right click on a misspelled word moves the caret there and puts the
// suggestions and a separator on top of the widget's own entries; choosing
// one replaces the word.
TEST_P(MenuOfEachKind, SuggestionsOnTopAndChoosingOneReplacesTheWord)
{
    Spelled s(GetParam(), "This is wrng text", {"wrng"});
    s.Checker.Suggestions["wrng"] = {"wrong", "wring"};
    SetCaret(s.Edit.get(), 0);
    QMenu *menu = RightClick(s, 10);
    ASSERT_NE(menu, nullptr);
    EXPECT_GE(s.Adapter->SelStart(), 8);
    EXPECT_LE(s.Adapter->SelStart(), 12);

    const QList<QAction *> actions = menu->actions();
    ASSERT_GT(actions.size(), 4);
    EXPECT_EQ(actions[0]->text(), "wrong");
    EXPECT_EQ(actions[1]->text(), "wring");
    EXPECT_TRUE(actions[2]->isSeparator());
    EXPECT_EQ(SpellEntries(menu), (QStringList{"wrong", "wring", "-"}));
    // The widget's own entries follow.
    EXPECT_EQ(qobject_cast<TSpellMenuItem *>(actions[3]), nullptr);

    actions[0]->trigger();
    EXPECT_EQ(Text(s.Edit.get()), "This is wrong text");
    CloseMenu(menu);
}

// A right click on a correct word leaves the widget's menu as it is.
TEST_P(MenuOfEachKind, CorrectWordGetsNoEntries)
{
    Spelled s(GetParam(), "This is wrng text", {"wrng"});
    QMenu *menu = RightClick(s, 1);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(SpellEntries(menu).isEmpty());
    EXPECT_FALSE(menu->actions().isEmpty());
    CloseMenu(menu);
}

// A misspelled word without suggestions offers the disabled entry.
TEST_P(MenuOfEachKind, NoSuggestionsEntryIsDisabled)
{
    Spelled s(GetParam(), "This is wrng text", {"wrng"});
    QMenu *menu = RightClick(s, 9);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(SpellEntries(menu), (QStringList{"No suggestions", "-"}));
    EXPECT_FALSE(menu->actions()[0]->isEnabled());
    CloseMenu(menu);
}

// The menu from the keyboard serves the word at the caret.
TEST_P(MenuOfEachKind, KeyboardMenuUsesTheCaret)
{
    Spelled s(GetParam(), "This is wrng text", {"wrng"});
    s.Checker.Suggestions["wrng"] = {"wrong"};
    SetCaret(s.Edit.get(), 9);
    QCoreApplication::processEvents();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5), s.Edit->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(s.Edit.get(), &event);
    QMenu *menu = s.Adapter->LastMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(SpellEntries(menu), (QStringList{"wrong", "-"}));
    EXPECT_EQ(s.Adapter->SelStart(), 9);
    CloseMenu(menu);
}

// A read-only text takes no correction; a widget with its own menu policy
// keeps its way.
TEST_P(MenuOfEachKind, ReadOnlyAndCustomMenusAreLeftAlone)
{
    Spelled s(GetParam(), "This is wrng text", {"wrng"});
    s.Checker.Suggestions["wrng"] = {"wrong"};
    s.Edit->setProperty("readOnly", true);
    QMenu *menu = RightClick(s, 9);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(SpellEntries(menu).isEmpty());
    CloseMenu(menu);

    s.Edit->setProperty("readOnly", false);
    s.Edit->setContextMenuPolicy(Qt::CustomContextMenu);
    int requests = 0;
    QObject::connect(s.Edit.get(), &QWidget::customContextMenuRequested, [&](const QPoint &) { ++requests; });
    RightClick(s, 9);
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(s.Adapter->LastMenu(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Kinds, MenuOfEachKind, ::testing::Values(Kind::Line, Kind::Plain, Kind::Rich),
                         KindParamName);
