// Pasting into a spelled document editor while the clipboard offers nothing:
// the adapter drops the request before Qt's editor reaches
// insertFromMimeData (which crashes on an X clipboard without owner), and
// lets every paste with data through.

#include "SpellEditFixture.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>

#include <memory>

using namespace spelledit;

namespace {

// The two document editors, counting what reaches their paste primitive.
template <typename TEdit>
class CountingEdit : public TEdit
{
public:
    // Counts the calls that get through to insertFromMimeData. A paste the adapter drops leaves
    // this at 0.
    int Inserts = 0;

protected:
    // Counts the call first, then forwards it to the base editor, so a paste that gets through
    // still changes the text.
    void insertFromMimeData(const QMimeData *ASource) override
    {
        ++Inserts;
        TEdit::insertFromMimeData(ASource);
    }
};

// Builds one editor of the given Kind, shows and focuses it, then attaches the adapter. The
// destructor detaches the adapter and clears the clipboard, so the next test starts empty.
struct PasteSetup
{
    std::unique_ptr<QWidget> Edit;
    // Reaches the counter through the typed pointer each lambda captures, because Edit only holds
    // a QWidget. It stays valid as long as Edit owns the widget.
    std::function<int()> Inserts;
    TXQZSpellEdit *Adapter = nullptr;

    // The two branches cannot share code because CountingEdit<QPlainTextEdit> and
    // CountingEdit<QTextEdit> are unrelated types.
    explicit PasteSetup(Kind AKind)
    {
        if (AKind == Kind::Plain) {
            auto *e = new CountingEdit<QPlainTextEdit>;
            e->setPlainText(QStringLiteral("Some text"));
            Inserts = [e] { return e->Inserts; };
            Edit.reset(e);
        } else {
            auto *e = new CountingEdit<QTextEdit>;
            e->setPlainText(QStringLiteral("Some text"));
            Inserts = [e] { return e->Inserts; };
            Edit.reset(e);
        }
        Edit->setFont(TestFont());
        Edit->resize(300, 100);
        Edit->show();
        Edit->setFocus();
        Adapter = TXQZSpellEdit::Add(Edit.get());
        // Runs the pending show and focus events before the first key is sent.
        QCoreApplication::processEvents();
    }
    ~PasteSetup()
    {
        // Runs in the destructor body, so it happens before the Edit member destroys the widget.
        TXQZSpellEdit::Remove(Edit.get());
        QGuiApplication::clipboard()->clear();
    }

    // Sends the press and then the release synchronously through sendEvent.
    void Key(int AKey, Qt::KeyboardModifiers AModifiers)
    {
        QKeyEvent press(QEvent::KeyPress, AKey, AModifiers);
        QApplication::sendEvent(Edit.get(), &press);
        QKeyEvent release(QEvent::KeyRelease, AKey, AModifiers);
        QApplication::sendEvent(Edit.get(), &release);
    }

    QAction *MenuPaste()
    {
        // The menu event goes to the widget PaintTarget returns. The point (5, 5) is in that
        // widget's coordinates and is mapped to global for the event.
        QWidget *target = PaintTarget(Edit.get());
        const QPoint at(5, 5);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
        QApplication::sendEvent(target, &event);
        QMenu *menu = Adapter->LastMenu();
        // Returns nullptr when no menu was built or none of its actions is named "edit-paste", so
        // callers assert before using the result.
        if (!menu)
            return nullptr;
        for (QAction *action : menu->actions())
            if (action->objectName() == QLatin1String("edit-paste"))
                return action;
        return nullptr;
    }
};

class EachDocumentPaste : public ::testing::TestWithParam<Kind>
{
};

} // namespace

TEST_P(EachDocumentPaste, PasteKeysWithAnEmptyClipboardAreDroppedAndWithTextGoThrough)
{
    PasteSetup s(GetParam());
    ASSERT_NE(s.Adapter, nullptr);
    struct Case { int Key; Qt::KeyboardModifiers Modifiers; const char *Name; };
    const Case cases[] = {
        {Qt::Key_V, Qt::ControlModifier, "Ctrl+V"},
        {Qt::Key_Insert, Qt::ShiftModifier, "Shift+Insert"},
    };
    // No data at all, and a data object without a single format (what an X
    // clipboard without owner hands out).
    for (const bool withObject : {false, true})
        for (const Case &c : cases) {
            // A fresh empty QMimeData is set on each pass. clear() leaves no data at all.
            if (withObject)
                QGuiApplication::clipboard()->setMimeData(new QMimeData);
            else
                QGuiApplication::clipboard()->clear();
            s.Key(c.Key, c.Modifiers);
            // Covers four combinations, two clipboard states by two keys, and every one must reach
            // zero inserts.
            EXPECT_EQ(s.Inserts(), 0) << c.Name << (withObject ? " (empty data object)" : " (no data)");
            EXPECT_EQ(Text(s.Edit.get()), QStringLiteral("Some text")) << c.Name;
        }

    // The same keys paste once the clipboard holds text.
    int expected = 0;
    for (const Case &c : cases) {
        QGuiApplication::clipboard()->setText(QStringLiteral("X"));
        // The caret goes to 0 before each paste, so "Some text" becomes "XSome text" and then
        // "XXSome text", while the count goes to 1 and then 2.
        SetCaret(s.Edit.get(), 0);
        s.Key(c.Key, c.Modifiers);
        EXPECT_EQ(s.Inserts(), ++expected) << c.Name;
    }
    EXPECT_EQ(Text(s.Edit.get()), QStringLiteral("XXSome text"));
}

TEST_P(EachDocumentPaste, MenuPasteIsOffWhileTheClipboardIsEmpty)
{
    PasteSetup s(GetParam());
    QGuiApplication::clipboard()->setText(QStringLiteral("X"));
    QAction *paste = s.MenuPaste();
    ASSERT_NE(paste, nullptr);
    EXPECT_TRUE(paste->isEnabled());
    // The clipboard's owner goes away while the menu is open.
    QGuiApplication::clipboard()->clear();
    // The action must follow the clipboard while the menu is open, not only when the menu is
    // built.
    EXPECT_FALSE(paste->isEnabled());
    s.Adapter->LastMenu()->close();
    QCoreApplication::processEvents();

    // A menu opened again over an empty clipboard must build its paste action disabled.
    paste = s.MenuPaste();
    ASSERT_NE(paste, nullptr);
    EXPECT_FALSE(paste->isEnabled());
    s.Adapter->LastMenu()->close();
}

// Runs every test once for Plain and once for Rich, naming each run with KindName.
INSTANTIATE_TEST_SUITE_P(Kinds, EachDocumentPaste, ::testing::Values(Kind::Plain, Kind::Rich),
                         [](const ::testing::TestParamInfo<Kind> &AInfo) {
                             return std::string(KindName(AInfo.param));
                         });
