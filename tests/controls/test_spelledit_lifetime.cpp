// Attaching and removing the adapter, and the widget's destruction while
// the adapter exists: the widget gets its own behaviour back, nothing is
// left behind and nothing reaches a dead adapter.

#include "SpellEditFixture.h"

#include "framework/XQZExceptions.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace spelledit;

namespace {

class LifetimeOfEachKind : public ::testing::TestWithParam<Kind>
{
};

std::string KindParamName(const ::testing::TestParamInfo<Kind> &AInfo)
{
    return KindName(AInfo.param);
}

int ListCount()
{
    return TXQZSpellEdit::List()->Count();
}

} // namespace

// Destroying the widget (alone, or with its parent) while requests are
// waiting removes its adapter and its link from the checker.
TEST_P(LifetimeOfEachKind, DestroyingTheWidgetRemovesTheAdapter)
{
    for (const bool withParent : {false, true}) {
        SCOPED_TRACE(withParent ? "destroyed with its parent" : "destroyed alone");
        const int before = ListCount();
        DrawingChecker checker;
        checker.Wrong = {"zzwrong"};
        auto window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        std::unique_ptr<QWidget> owned = MakeEdit(GetParam(), "some zzwrong text");
        QWidget *edit = owned.get();
        if (withParent)
            layout->addWidget(owned.release());
        window->show();
        TXQZSpellEdit *adapter = TXQZSpellEdit::Add(edit);
        ASSERT_NE(adapter, nullptr);
        adapter->Link()->SetSpellChecker(&checker);
        Render(window.get());
        TypeText(edit, "x"); // a hidden caret error and a running timer
        adapter->RedrawAsync();
        adapter->CheckCaretAsync();
        ASSERT_EQ(ListCount(), before + 1);
        ASSERT_EQ(checker.AttachedLinks().size(), 1);

        if (withParent)
            window.reset();
        else
            owned.reset();
        EXPECT_EQ(ListCount(), before);
        EXPECT_TRUE(checker.AttachedLinks().isEmpty());
        EXPECT_EQ(TXQZSpellEdit::Find(edit), nullptr);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
}

// Removing the adapter gives the widget its own behaviour back: no link, no
// filter (a request event now reaches the widget untouched), no marks.
TEST_P(LifetimeOfEachKind, RemovingRestoresTheWidget)
{
    DrawingChecker checker;
    checker.Wrong = {"zzwrong"};
    auto edit = MakeEdit(GetParam(), "some zzwrong text");
    // Installed before the adapter: it sees what the adapter lets through.
    EventCounter behind(edit.get());
    TXQZSpellEdit *adapter = TXQZSpellEdit::Add(edit.get());
    adapter->Link()->SetSpellChecker(&checker);
    ASSERT_FALSE(RedColumns(Render(edit.get())).empty());

    TXQZSpellEditEvent probe(CM_CARETASYNC);
    QCoreApplication::sendEvent(edit.get(), &probe);
    EXPECT_EQ(behind.Count(CM_CARETASYNC), 0); // taken by the adapter

    adapter->RedrawAsync();
    adapter->CheckCaretAsync();
    TXQZSpellEdit::Remove(edit.get());
    EXPECT_EQ(TXQZSpellEdit::Find(edit.get()), nullptr);
    EXPECT_EQ(TXQZSpellLink::GetFrom(edit.get()), nullptr);
    EXPECT_TRUE(checker.AttachedLinks().isEmpty());

    behind.Clear();
    QCoreApplication::processEvents(); // the waiting requests were dropped
    EXPECT_EQ(behind.Count(CM_CARETASYNC), 0);
    EXPECT_EQ(behind.Count(CM_REDRAWASYNC), 0);
    QCoreApplication::sendEvent(edit.get(), &probe);
    EXPECT_EQ(behind.Count(CM_CARETASYNC), 1); // nobody takes it any more
    // Events the adapter reacted to now do nothing of the kind.
    edit->resize(edit->width() + 10, edit->height());
    TypeText(edit.get(), "zzwrong ");
    checker.Draws.clear();
    EXPECT_TRUE(RedColumns(Render(edit.get())).empty());
    EXPECT_TRUE(checker.Draws.isEmpty());
}

// A checker destroyed before the widget detaches the link; the widget keeps
// working without marks.
TEST_P(LifetimeOfEachKind, CheckerDestroyedFirst)
{
    auto edit = MakeEdit(GetParam(), "some zzwrong text");
    TXQZSpellEdit *adapter = TXQZSpellEdit::Add(edit.get());
    {
        DrawingChecker checker;
        checker.Wrong = {"zzwrong"};
        adapter->Link()->SetSpellChecker(&checker);
        ASSERT_FALSE(RedColumns(Render(edit.get())).empty());
    }
    EXPECT_EQ(adapter->Link()->SpellChecker(), nullptr);
    EXPECT_FALSE(adapter->Link()->Active());
    EXPECT_TRUE(RedColumns(Render(edit.get())).empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, LifetimeOfEachKind, ::testing::Values(Kind::Line, Kind::Plain, Kind::Rich),
                         KindParamName);

// Only the standard edit widgets get an adapter.
TEST(SpellEditList, OnlyStandardEditsAreAdapted)
{
    QLabel label("zzwrong");
    EXPECT_EQ(TXQZSpellEdit::Add(&label), nullptr);
    EXPECT_EQ(TXQZSpellEdit::Add(nullptr), nullptr);
    EXPECT_EQ(TXQZSpellLink::GetFrom(&label), nullptr);
    EXPECT_THROW(TXQZSpellEdit adapter(&label), EAssertionFailed);
    TXQZSpellEdit::Remove(&label); // nothing to remove: nothing happens
}
