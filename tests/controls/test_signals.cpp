// The Qt surface of the own controls: the signals beside the events (the
// handler first, then the signal, each once; nothing inside an update), the
// single-line edit's returnPressed, editingFinished and buttonClicked, and
// the properties a form designer sets, read and written through the
// meta-object system under the component set's names.

#include "EditFixture.h"

#include "controls/XQZEdit.h"
#include "controls/XQZMemo.h"
#include "framework/XQZValidationEntity.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QSignalSpy>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Events and signals of one control written into one log, so that their
// order shows: a handler's entry is the event's name, a signal's entry its
// Qt name.
class EventLog
{
public:
    // Puts each event's handler and its signal into the same log, so that the order in which they
    // come is recorded.
    explicit EventLog(TXQZBaseEdit *AEdit)
    {
        AEdit->SetOnChange([this](QObject *) { Log << QStringLiteral("OnChange"); });
        AEdit->SetOnTextChangedAt([this](QObject *, int At) { Log << QStringLiteral("OnTextChangedAt(%1)").arg(At); });
        AEdit->SetOnModified([this](QObject *) { Log << QStringLiteral("OnModified"); });
        AEdit->SetOnCursorPosChanged([this](QObject *) { Log << QStringLiteral("OnCursorPosChanged"); });
        QObject::connect(AEdit, &TXQZBaseEdit::textChanged, [this] { Log << QStringLiteral("textChanged"); });
        QObject::connect(AEdit, &TXQZBaseEdit::textChangedAt,
                         [this](int At) { Log << QStringLiteral("textChangedAt(%1)").arg(At); });
        QObject::connect(AEdit, &TXQZBaseEdit::modificationChanged,
                         [this](bool M) { Log << QStringLiteral("modificationChanged(%1)").arg(M); });
        QObject::connect(AEdit, &TXQZBaseEdit::cursorPositionChanged,
                         [this] { Log << QStringLiteral("cursorPositionChanged"); });
        QObject::connect(AEdit, &TXQZBaseEdit::selectionChanged, [this] { Log << QStringLiteral("selectionChanged"); });
    }

    // Hands over the entries so far and empties the log, so each step is checked on its own.
    QStringList Take()
    {
        QStringList taken = Log;
        Log.clear();
        return taken;
    }

    QStringList Log;
};

// The memo and the single-line edit share the base's events.
std::unique_ptr<TXQZBaseEdit> MakeControl(bool AMemo)
{
    // true gives the memo and false the single-line edit; both are used through the base edit.
    if (AMemo)
        return std::make_unique<TXQZMemo>();
    return std::make_unique<TXQZEdit>();
}

class ControlSignals : public ::testing::TestWithParam<bool>
{
protected:
    // Edit is declared before Events, so it exists when Events connects to it; swapping the two
    // members would hand Events an empty pointer.
    ControlSignals() : Edit(MakeControl(GetParam())), Events(Edit.get())
    {
        Edit->resize(200, 80);
        Edit->show();
    }

    std::unique_ptr<TXQZBaseEdit> Edit;
    EventLog Events;
};

TEST_P(ControlSignals, TypingRaisesEachHandlerOnceAndThenItsSignalOnce)
{
    // Typing at the start changes the text at position 1: for each event the handler comes first
    // and its signal right after, once each.
    editfixture::Type(Edit.get(), QStringLiteral("a"));
    EXPECT_EQ(Events.Take(), (QStringList{"OnTextChangedAt(1)", "textChangedAt(1)", "OnChange", "textChanged",
                                          "OnModified", "modificationChanged(1)", "OnCursorPosChanged",
                                          "cursorPositionChanged"}));
    // Modified stays set: the second character changes the text and the caret only.
    editfixture::Type(Edit.get(), QStringLiteral("b"));
    EXPECT_EQ(Events.Take(), (QStringList{"OnTextChangedAt(2)", "textChangedAt(2)", "OnChange", "textChanged",
                                          "OnCursorPosChanged", "cursorPositionChanged"}));
    // Clearing the flag reports only the change of Modified, with 0 for false.
    Edit->SetModified(false);
    EXPECT_EQ(Events.Take(), (QStringList{"OnModified", "modificationChanged(0)"}));
}

TEST_P(ControlSignals, NothingIsEmittedInsideAnUpdateAndOneBatchAtItsEnd)
{
    QSignalSpy text(Edit.get(), &TXQZBaseEdit::textChanged);
    QSignalSpy modified(Edit.get(), &TXQZBaseEdit::modificationChanged);
    QSignalSpy cursor(Edit.get(), &TXQZBaseEdit::cursorPositionChanged);
    QSignalSpy selection(Edit.get(), &TXQZBaseEdit::selectionChanged);
    Edit->BeginUpdate();
    Edit->SetText(QStringLiteral("one two"));
    Edit->Insert(1, QStringLiteral("zero "));
    Edit->SetModified(true);
    Edit->SelectAll();
    // Nothing, neither handler nor signal, may come while the update is open.
    EXPECT_TRUE(Events.Log.isEmpty()) << Events.Log.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(text.count() + modified.count() + cursor.count() + selection.count(), 0);
    Edit->EndUpdate();
    // EndUpdate sends each change once, however many steps made it; the cursor signal's count is
    // not checked here.
    EXPECT_EQ(text.count(), 1);
    EXPECT_EQ(modified.count(), 1);
    EXPECT_EQ(selection.count(), 1);
    EXPECT_EQ(Events.Log.count(QStringLiteral("OnChange")), 1);
}

TEST_P(ControlSignals, SelectionChangedOnlyWhenTheSelectionItselfChanges)
{
    Edit->SetText(QStringLiteral("alpha beta"));
    QSignalSpy selection(Edit.get(), &TXQZBaseEdit::selectionChanged);
    const struct
    {
        const char *What;
        std::function<void()> Do;
        int Emitted;
    } steps[] = {
        {"caret moves, nothing selected", [&] { Edit->SetCurrentChar(4); }, 0},
        {"select all", [&] { Edit->SelectAll(); }, 1},
        {"the same selection again", [&] { Edit->SelectAll(); }, 0},
        {"shorter selection", [&] { Edit->SetSelLength(3); }, 1},
        {"selection removed", [&] { Edit->SetSelLength(0); }, 1},
        {"caret moves again", [&] { Edit->SetCurrentChar(2); }, 0},
    };
    // The spy is emptied before each step, so each expected count belongs to that step alone.
    for (const auto &step : steps) {
        selection.clear();
        step.Do();
        EXPECT_EQ(selection.count(), step.Emitted) << step.What;
    }
}

TEST_P(ControlSignals, ValidationErrorFollowsItsHandler)
{
    // A validator that reports an error of level 2 on every check, so changing the text raises the
    // error.
    struct Failing : TXQZValidationEntity
    {
        void Validate(IXQZValidatedControl *AControl) override { AControl->RespondToError(2); }
    } validator;
    Edit->SetValidator(&validator);
    QStringList log;
    Edit->SetOnValidationError([&](QObject *, int ALevel) { log << QStringLiteral("On(%1)").arg(ALevel); });
    QObject::connect(Edit.get(), &TXQZBaseEdit::validationError,
                     [&](int ALevel) { log << QStringLiteral("signal(%1)").arg(ALevel); });
    Edit->SetText(QStringLiteral("x"));
    EXPECT_EQ(log, (QStringList{"On(2)", "signal(2)"}));
    // The validator is a local that goes away before the fixture's control, so the control is
    // detached from it first.
    Edit->SetValidator(nullptr);
}

// Runs each ControlSignals test twice, named Memo for true and Edit for false.
INSTANTIATE_TEST_SUITE_P(MemoAndEdit, ControlSignals, ::testing::Values(true, false),
                         [](const auto &AInfo) { return AInfo.param ? "Memo" : "Edit"; });

// --- The single-line edit's own signals ---------------------------------------

class EditSignals : public ::testing::Test
{
protected:
    // Two edits in one active window, so the focus can really move from one to the other; both are
    // children of Window and go away with it.
    EditSignals()
    {
        Window.resize(300, 100);
        Edit = new TXQZEdit(&Window);
        Other = new TXQZEdit(&Window);
        Other->move(0, 40);
        Window.show();
        QApplication::setActiveWindow(&Window);
        Edit->setFocus();
        QCoreApplication::processEvents();
    }

    QWidget Window;
    TXQZEdit *Edit = nullptr;
    TXQZEdit *Other = nullptr;
};

TEST_F(EditSignals, EnterGivesReturnPressedAndEditingFinished)
{
    QStringList log;
    QObject::connect(Edit, &TXQZCustomEdit::returnPressed, [&] { log << QStringLiteral("returnPressed"); });
    QObject::connect(Edit, &TXQZCustomEdit::editingFinished, [&] { log << QStringLiteral("editingFinished"); });
    editfixture::Type(Edit, QStringLiteral("hi"));
    // Return and the keypad's Enter each give returnPressed and then editingFinished.
    editfixture::Key(Edit, Qt::Key_Return);
    editfixture::Key(Edit, Qt::Key_Enter);
    EXPECT_EQ(log, (QStringList{"returnPressed", "editingFinished", "returnPressed", "editingFinished"}));
    // Enter finished the editing: leaving without a change since then says nothing more.
    log.clear();
    Other->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(EditSignals, LeavingAfterAChangeFinishesTheEditingOnce)
{
    QSignalSpy finished(Edit, &TXQZCustomEdit::editingFinished);
    const struct
    {
        const char *What;
        bool Typed;
        Qt::FocusReason Reason;
        int Emitted;
    } cases[] = {
        {"left after typing", true, Qt::TabFocusReason, 1},
        {"left without a change", false, Qt::TabFocusReason, 0},
        {"a popup took the focus", true, Qt::PopupFocusReason, 0},
    };
    // Each case starts with the focus on the edit, and the spy is cleared so only that case's
    // focus-out is counted.
    for (const auto &c : cases) {
        Edit->setFocus();
        finished.clear();
        if (c.Typed)
            editfixture::Type(Edit, QStringLiteral("x"));
        QFocusEvent out(QEvent::FocusOut, c.Reason);
        QApplication::sendEvent(Edit, &out);
        EXPECT_EQ(finished.count(), c.Emitted) << c.What;
        // What a popup left unfinished is finished by the next real exit.
        QFocusEvent tab(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(Edit, &tab);
    }
}

TEST_F(EditSignals, ButtonClickedFollowsOnBtnClickWithTheIndex)
{
    Edit->CustomButtons()->Add();
    Edit->CustomButtons()->Add();
    QStringList log;
    Edit->SetOnBtnClick([&](QObject *, TXQZSpecialButton *, int AIndex) { log << QStringLiteral("On(%1)").arg(AIndex); });
    QObject::connect(Edit, &TXQZCustomEdit::buttonClicked,
                     [&](int AIndex) { log << QStringLiteral("signal(%1)").arg(AIndex); });
    // Button indexes count from 0, so 1 is the second of the two buttons; index 5 has no button
    // and gives neither the handler nor the signal.
    Edit->BtnClick(1);
    Edit->BtnClick(5); // no such button
    EXPECT_EQ(log, (QStringList{"On(1)", "signal(1)"}));
}

// --- Properties through the meta-object system ---------------------------------

// Writes AValue to the property and reads it back through the meta-object.
void ExpectRoundTrip(QObject *AObject, const char *AName, const QVariant &AValue)
{
    // The property must exist by this name, be designable, accept the write and give back an equal
    // value.
    const QMetaObject *meta = AObject->metaObject();
    const int index = meta->indexOfProperty(AName);
    ASSERT_GE(index, 0) << AName;
    EXPECT_TRUE(meta->property(index).isDesignable()) << AName;
    EXPECT_TRUE(AObject->setProperty(AName, AValue)) << AName;
    EXPECT_EQ(AObject->property(AName), AValue) << AName;
}

TEST(ControlProperties, EditPropertiesRoundTripUnderTheirNames)
{
    TXQZEdit edit;
    ExpectRoundTrip(&edit, "Text", QStringLiteral("word"));
    ExpectRoundTrip(&edit, "ReadOnly", true);
    ExpectRoundTrip(&edit, "MaxLength", 12);
    ExpectRoundTrip(&edit, "PasswordChar", QVariant::fromValue(QChar(u'*')));
    ExpectRoundTrip(&edit, "CueBanner", QStringLiteral("Search"));
    ExpectRoundTrip(&edit, "TabOnEnter", true);
    ExpectRoundTrip(&edit, "HideSelection", false);
    ExpectRoundTrip(&edit, "HighlightBack", QColor(Qt::yellow));
    ExpectRoundTrip(&edit, "CaretWidth", 3);
    ExpectRoundTrip(&edit, "CaretBlinkRate", 400);
    // Setting a password character makes the edit masked.
    EXPECT_TRUE(edit.IsMasked());
    EXPECT_EQ(edit.MaxLength(), 12);
}

TEST(ControlProperties, MemoPropertiesRoundTripUnderTheirNames)
{
    TXQZMemo memo;
    ExpectRoundTrip(&memo, "WordWrap", false);
    ExpectRoundTrip(&memo, "WantTabs", true);
    ExpectRoundTrip(&memo, "WantReturns", false);
    ExpectRoundTrip(&memo, "Lined", true);
    ExpectRoundTrip(&memo, "LineGap", 5);
    ExpectRoundTrip(&memo, "TabChars", 4);
    EXPECT_EQ(memo.LineGap(), 5);
    EXPECT_TRUE(memo.Lined());
}

// Enumerations are registered, so a designer offers their names, and a
// form's stored name sets the value.
TEST(ControlProperties, EnumerationsAreChoicesByName)
{
    TXQZMemo memo;
    TXQZEdit edit;
    const struct
    {
        QObject *Object;
        const char *Property;
        const char *Key;
        int Value;
    } cases[] = {
        {&memo, "ScrollBars", "skBoth", skBoth},
        {&memo, "CharCase", "ecUpperCase", ecUpperCase},
        {&edit, "CustomButtonsStyle", "ubsFlat", ubsFlat},
        {&edit, "CaretStyle", "csBlock", csBlock},
    };
    for (const auto &c : cases) {
        // Looks up each enum property by its name on that object's meta-object.
        const QMetaProperty p = c.Object->metaObject()->property(c.Object->metaObject()->indexOfProperty(c.Property));
        ASSERT_TRUE(p.isValid()) << c.Property;
        ASSERT_TRUE(p.isEnumType()) << c.Property;
        // The enum is registered, so its key names map to values.
        EXPECT_EQ(p.enumerator().keyToValue(c.Key), c.Value) << c.Property;
        // A string holding the key name is accepted as the enum's value.
        EXPECT_TRUE(p.write(c.Object, QString::fromLatin1(c.Key))) << c.Property;
        EXPECT_EQ(p.read(c.Object).toInt(), c.Value) << c.Property;
    }
    EXPECT_EQ(memo.ScrollBars(), skBoth);
    EXPECT_EQ(edit.CustomButtonsStyle(), ubsFlat);
}

TEST(ControlProperties, TextNotifiesThroughTextChanged)
{
    TXQZMemo memo;
    // The Text property names textChanged as its notify signal, so bindings hear of changes.
    const QMetaProperty text = memo.metaObject()->property(memo.metaObject()->indexOfProperty("Text"));
    ASSERT_TRUE(text.hasNotifySignal());
    EXPECT_EQ(text.notifySignal().name(), QByteArray("textChanged"));
    QSignalSpy spy(&memo, &TXQZBaseEdit::textChanged);
    memo.setProperty("Text", QStringLiteral("line one\r\nline two"));
    // Setting the text through the property system emits textChanged once.
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(memo.Text(), QStringLiteral("line one\r\nline two"));
}

} // namespace
