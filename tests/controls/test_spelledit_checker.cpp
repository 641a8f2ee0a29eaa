// The spell checker enables and disables spelling on standard edit widgets
// through the adapter.

#include "SpellEditFixture.h"

#include "spell/XQZSpellChecker.h"
#include "support/TestPaths.h"

#include <QLabel>

using namespace spelledit;

namespace {

class CheckerOnEachKind : public ::testing::TestWithParam<Kind>
{
};

std::string KindParamName(const ::testing::TestParamInfo<Kind> &AInfo)
{
    return KindName(AInfo.param);
}

} // namespace

// EnableControl attaches an adapter (once) and the checker; DisableControl
// detaches both and the widget is itself again.
TEST_P(CheckerOnEachKind, EnableAndDisableControl)
{
    TXQZSpellChecker checker;
    auto edit = MakeEdit(GetParam(), "some text");
    EventCounter behind(edit.get()); // installed before the adapter
    const int before = TXQZSpellEdit::List()->Count();

    TXQZSpellObject *settings = TXQZSpellChecker::EnableControl(edit.get(), &checker);
    ASSERT_NE(settings, nullptr);
    TXQZSpellEdit *adapter = TXQZSpellEdit::Find(edit.get());
    ASSERT_NE(adapter, nullptr);
    EXPECT_EQ(settings, adapter->Link()->SpellObject());
    EXPECT_EQ(adapter->Link()->SpellChecker(), &checker);
    EXPECT_EQ(TXQZSpellLink::GetFrom(edit.get(), &checker), adapter->Link());
    TXQZSpellObject *found = nullptr;
    EXPECT_TRUE(TXQZSpellChecker::TryGetSettings(edit.get(), found));
    EXPECT_EQ(found, settings);

    // A second enable keeps the adapter.
    EXPECT_EQ(TXQZSpellChecker::EnableControl(edit.get(), &checker), settings);
    EXPECT_EQ(TXQZSpellEdit::List()->Count(), before + 1);

    TXQZSpellChecker::DisableControl(edit.get());
    EXPECT_EQ(TXQZSpellEdit::Find(edit.get()), nullptr);
    EXPECT_EQ(TXQZSpellEdit::List()->Count(), before);
    EXPECT_EQ(TXQZSpellLink::GetFrom(edit.get()), nullptr);
    EXPECT_FALSE(TXQZSpellChecker::TryGetSettings(edit.get(), found));
    EXPECT_EQ(found, nullptr);
    EXPECT_TRUE(checker.Links().isEmpty());
    // No filter is left: the adapter's request event now reaches the widget.
    behind.Clear();
    TXQZSpellEditEvent probe(CM_REDRAWASYNC);
    QCoreApplication::sendEvent(edit.get(), &probe);
    EXPECT_EQ(behind.Count(CM_REDRAWASYNC), 1);
    // Disabling again leaves the widget alone.
    TXQZSpellChecker::DisableControl(edit.get());
}

// With the real dictionary the widget's misspelled words are marked.
TEST_P(CheckerOnEachKind, RealDictionaryMarksTheMisspelledWord)
{
    TXQZSpellChecker checker;
    TXQZDictFile *file = checker.Files()->Add();
    file->SetFileName(TestPaths::Package(QStringLiteral("en_US.oxt")));
    file->SetActive(true);
    checker.OpenAll(false, TXQZDictKinds{dkSpell});
    ASSERT_TRUE(checker.LinksActive());
    auto edit = MakeEdit(GetParam(), "correct words and one mispeled word here");
    TXQZSpellChecker::EnableControl(edit.get(), &checker);
    TXQZSpellEdit *adapter = TXQZSpellEdit::Find(edit.get());
    ASSERT_NE(adapter, nullptr);
    const QImage image = Render(edit.get());
    PSpellError e = adapter->Link()->Data()->GetErrors(0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Start, 22);
    EXPECT_EQ(e->Count, 8);
    EXPECT_EQ(e->Next, nullptr);
    const std::set<int> red = RedColumns(image);
    ASSERT_FALSE(red.empty());
    QPoint p1;
    QPoint p2;
    ASSERT_TRUE(adapter->PosFromChar(22, p1));
    ASSERT_TRUE(adapter->PosFromChar(30, p2));
    const int dx = adapter->PaintTarget()->mapTo(edit.get(), QPoint(0, 0)).x();
    EXPECT_GE(*red.begin(), p1.x() + dx);
    EXPECT_LE(*red.rbegin(), p2.x() + dx);
    TXQZSpellChecker::DisableControl(edit.get());
}

INSTANTIATE_TEST_SUITE_P(Kinds, CheckerOnEachKind, ::testing::Values(Kind::Line, Kind::Plain, Kind::Rich),
                         KindParamName);

// Anything that is neither a standard edit nor a control with a link is refused.
TEST(CheckerOnOtherWidgets, EnableControlRefusesThem)
{
    TXQZSpellChecker checker;
    QLabel label("text");
    try {
        TXQZSpellChecker::EnableControl(&label, &checker);
        FAIL() << "no exception";
    } catch (const EXQZSpellChecker &e) {
        EXPECT_EQ(e.Message(), "Spell checking is not supported");
    }
    EXPECT_EQ(TXQZSpellEdit::Find(&label), nullptr);
    TXQZSpellChecker::DisableControl(&label);
}
