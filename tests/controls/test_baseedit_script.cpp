// A randomised script of edits on the base edit: typing (letters, line
// breaks, surrogate pairs), Backspace, Delete, Enter, overwrite toggles,
// pastes with lone CR and LF, caret moves and selections that may cut a pair
// in half, replacements and cuts, and the commands as the user reaches them:
// keys (steps, word moves, Home and End with and without Shift, Backspace,
// Delete, the clipboard keys, typed text), input-method commits, word
// selection, search and replace, and dragging a selection to move it. After
// every step the text model holds its invariants; at the end, undoing every
// step restores each earlier text and finally the original exactly, and
// redoing every step gives the final text. A command may record several
// steps (a drag two, a replace-all one per hit): the texts are compared at
// the boundaries of the commands.
//
// The seed and the number of steps are fixed for CI; XQZ_FUZZ_SEED and
// XQZ_FUZZ_STEPS choose others for longer runs.

#include "RowEdit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHash>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using rowedit::TRowEdit;

namespace {

constexpr unsigned DEFAULT_SEED = 20261212;
constexpr long DEFAULT_STEPS = 3000;
constexpr int MAX_TEXT = 400; // deletions win above this length

long EnvNumber(const char *AName, long ADefault)
{
    const char *value = std::getenv(AName);
    if (!value || !*value)
        return ADefault;
    char *end = nullptr;
    const long number = std::strtol(value, &end, 10);
    return end && *end == '\0' && number >= 0 ? number : ADefault;
}

// The text model's invariants; an empty string when they hold. ASelection:
// also check that nothing selected means SelStart on the caret (not right
// after a selection was set by hand, which may cut a pair in half).
std::string CheckInvariants(const TRowEdit &AEdit, bool ASelection = true)
{
    const QString &t = AEdit.Text();
    const int n = int(t.size());
    std::ostringstream out;
    if (AEdit.CurrentChar() < 1 || AEdit.CurrentChar() > n + 1)
        out << "caret " << AEdit.CurrentChar() << " outside 1.." << n + 1 << "; ";
    if (ASelection && AEdit.SelLength() == 0 && AEdit.SelStart() != AEdit.CurrentChar())
        out << "nothing selected but SelStart " << AEdit.SelStart() << " != caret " << AEdit.CurrentChar() << "; ";
    if ((AEdit.SelLength() < 0 || AEdit.SelStart() < 1 || AEdit.SelStart() + AEdit.SelLength() > n + 1))
        out << "selection (" << AEdit.SelStart() << ", " << AEdit.SelLength() << ") outside the text; ";
    for (int i = 0; i < n; ++i) {
        const QChar c = t.at(i);
        const bool prevCR = i > 0 && t.at(i - 1) == QChar('\r');
        const bool nextLF = i + 1 < n && t.at(i + 1) == QChar('\n');
        if (c == QChar('\r') && !nextLF)
            out << "lone CR at " << i + 1 << "; ";
        if (c == QChar('\n') && !prevCR)
            out << "lone LF at " << i + 1 << "; ";
        if (c.isHighSurrogate() && !(i + 1 < n && t.at(i + 1).isLowSurrogate()))
            out << "lone high surrogate at " << i + 1 << "; ";
        if (c.isLowSurrogate() && !(i > 0 && t.at(i - 1).isHighSurrogate()))
            out << "lone low surrogate at " << i + 1 << "; ";
    }
    const int caret = AEdit.CurrentChar();
    if (caret >= 2 && caret <= n) {
        const QChar before = t.at(caret - 2);
        const QChar at = t.at(caret - 1);
        if ((before == QChar('\r') && at == QChar('\n')) || (before.isHighSurrogate() && at.isLowSurrogate()))
            out << "caret " << caret << " inside a pair; ";
    }
    return out.str();
}

class EditScript
{
public:
    explicit EditScript(unsigned ASeed) : FRandom(ASeed) {}

    // One random step; returns its name for the failure message.
    std::string Step(TRowEdit &AEdit)
    {
        const bool tooLong = AEdit.GetLength() > MAX_TEXT;
        const int pick = Below(tooLong ? 40 : 110);
        if (tooLong && pick < 20) {
            AEdit.Select(1 + Below(AEdit.GetLength()), 1 + Below(60));
            AEdit.ClearSelection();
            return "cut a long range";
        }
        if (pick < 30) {
            const QString s = Piece(1);
            AEdit.Type(s);
            return "type " + Describe(s);
        }
        if (pick < 40) {
            AEdit.Backspace();
            return "backspace";
        }
        if (pick < 48) {
            AEdit.Delete();
            return "delete";
        }
        if (pick < 52) {
            AEdit.Enter();
            return "enter";
        }
        if (pick < 56) {
            TXQZEditModes mode = XQZApplication().EditMode();
            if (mode.Contains(emInsert))
                mode.Exclude(emInsert);
            else
                mode.Include(emInsert);
            XQZApplication().SetEditMode(mode);
            return "toggle overwrite";
        }
        if (pick < 64) {
            const QString s = Piece(1 + Below(6));
            AEdit.Paste(s);
            return "paste " + Describe(s);
        }
        if (pick < 74) {
            const int to = 1 + Below(AEdit.GetLength() + 2);
            AEdit.SetCurrentChar(to);
            return "caret to " + std::to_string(to);
        }
        if (pick < 78) {
            Below(2) ? AEdit.Right() : AEdit.Left();
            return "caret step";
        }
        if (pick < 86) {
            const int start = 1 + Below(AEdit.GetLength() + 1);
            const int length = std::min(1 + Below(8), AEdit.GetLength() + 1 - start);
            if (length == 0)
                AEdit.SetCurrentChar(start);
            else
                AEdit.Select(start, length);
            return "select " + std::to_string(start) + "," + std::to_string(length);
        }
        if (pick < 92) {
            const int start = 1 + Below(AEdit.GetLength() + 1);
            const int count = Below(5);
            const QString s = Piece(Below(3));
            AEdit.Replace(start, count, s);
            return "replace " + std::to_string(start) + "," + std::to_string(count) + " by " + Describe(s);
        }
        if (pick < 96) {
            const int start = 1 + Below(AEdit.GetLength() + 1);
            const int count = Below(4);
            AEdit.Cut(start, count);
            return "cut " + std::to_string(start) + "," + std::to_string(count);
        }
        if (pick < 98) {
            AEdit.ClearSelection();
            return "clear selection";
        }
        return Command(AEdit);
    }

private:
    // The commands as the user reaches them.
    std::string Command(TRowEdit &AEdit)
    {
        const int pick = Below(100);
        if (pick < 30) {
            static const Qt::Key moves[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End};
            const Qt::Key key = moves[Below(4)];
            const Qt::KeyboardModifiers mods = (Below(2) ? Qt::ShiftModifier : Qt::NoModifier)
                                             | (Below(2) ? Qt::ControlModifier : Qt::NoModifier);
            SendKey(AEdit, key, mods);
            return "move key " + std::to_string(key) + " mods " + std::to_string(int(mods));
        }
        if (pick < 45) {
            static const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
                {Qt::Key_Backspace, Qt::NoModifier}, {Qt::Key_Delete, Qt::NoModifier},
                {Qt::Key_X, Qt::ControlModifier},    {Qt::Key_C, Qt::ControlModifier},
                {Qt::Key_V, Qt::ControlModifier},    {Qt::Key_Insert, Qt::ShiftModifier},
                {Qt::Key_Delete, Qt::ShiftModifier}, {Qt::Key_Insert, Qt::ControlModifier}};
            const auto &k = keys[Below(8)];
            SendKey(AEdit, k.first, k.second);
            return "edit key " + std::to_string(k.first) + " mods " + std::to_string(int(k.second));
        }
        if (pick < 55) {
            const QString s = Piece(1);
            SendKey(AEdit, Qt::Key_unknown, Qt::NoModifier, s);
            return "typed key " + Describe(s);
        }
        if (pick < 60) {
            QInputMethodEvent commit;
            const QString s = Piece(1 + Below(3));
            commit.setCommitString(s);
            QCoreApplication::sendEvent(&AEdit, &commit);
            return "input method " + Describe(s);
        }
        if (pick < 70) {
            switch (Below(4)) {
            case 0: AEdit.SelectCurrentWord(); return "select current word";
            case 1: AEdit.SelectLeftWord(); return "select left word";
            case 2: AEdit.SelectRightWord(); return "select right word";
            default: AEdit.GotoNextWord(); return "next word";
            }
        }
        if (pick < 85) {
            const int length = AEdit.GetLength();
            const QString s = AEdit.Copy(1 + Below(length + 1), 1 + Below(2));
            const QString r = Piece(Below(3));
            const TXQZSearchStart from = TXQZSearchStart(Below(3));
            const TXQZSearchDirection direction = Below(2) ? sdDown : sdUp;
            AEdit.SetAskForLoop(false);
            AEdit.SearchAndReplace(s, r, from, Below(2) == 0, Below(4) == 0, direction, false, Below(3) != 0);
            return "replace " + Describe(s) + " by " + Describe(r) + " from " + std::to_string(from) + " going "
                 + (direction == sdDown ? "down" : "up");
        }
        // Drag a selection somewhere else.
        const int length = AEdit.GetLength();
        if (length < 3)
            return "no drag";
        const int start = 1 + Below(length - 1);
        const int count = 2 + Below(std::min(6, length + 1 - start - 1));
        const int drop = 1 + Below(length + 1);
        AEdit.Select(start, count);
        SendMouse(AEdit, QEvent::MouseButtonPress, start + 1);
        SendMouse(AEdit, QEvent::MouseMove, drop);
        SendMouse(AEdit, QEvent::MouseButtonRelease, drop);
        return "drag " + std::to_string(start) + "," + std::to_string(count) + " to " + std::to_string(drop);
    }

    static void SendKey(TRowEdit &AEdit, Qt::Key AKey, Qt::KeyboardModifiers AMods, const QString &AText = {})
    {
        QKeyEvent press(QEvent::KeyPress, AKey, AMods, AText);
        QCoreApplication::sendEvent(&AEdit, &press);
        QKeyEvent release(QEvent::KeyRelease, AKey, AMods, AText);
        QCoreApplication::sendEvent(&AEdit, &release);
        XQZApplication().SetModifiers(Qt::NoModifier);  // the modifiers are let go
    }

    void SendMouse(TRowEdit &AEdit, QEvent::Type AType, int APos)
    {
        const QPoint at = AEdit.CharPoint(APos) + QPoint(0, 3);
        FTime += 1000;  // never a click series
        QMouseEvent event(AType, at, AEdit.mapToGlobal(at), AType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          AType == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        event.setTimestamp(FTime);
        QCoreApplication::sendEvent(&AEdit, &event);
    }

    quint64 FTime = 0;

public:

private:
    int Below(int ALimit) { return ALimit <= 1 ? 0 : int(FRandom() % unsigned(ALimit)); }

    // AUnits units of text: letters, spaces, line breaks of every kind and
    // surrogate pairs.
    QString Piece(int AUnits)
    {
        QString s;
        for (int i = 0; i < AUnits; ++i) {
            const int kind = Below(20);
            if (kind < 11)
                s += QChar(u'a' + Below(26));
            else if (kind < 13)
                s += QChar(u' ');
            else if (kind < 15)
                s += QString::fromUtf8("\xF0\x9F\x98\x80"); // a pair
            else if (kind < 16)
                s += QString::fromUtf8("\xF0\x90\x90\xB7"); // another pair
            else if (kind < 17)
                s += QStringLiteral("\r\n");
            else if (kind < 18)
                s += QChar(u'\n');
            else if (kind < 19)
                s += QChar(u'\r');
            else
                s += QChar(0x00E9);
        }
        return s;
    }

    static std::string Describe(const QString &S)
    {
        std::string out = "\"";
        for (QChar c : S) {
            if (c == QChar('\r'))
                out += "\\r";
            else if (c == QChar('\n'))
                out += "\\n";
            else if (c.isSurrogate())
                out += c.isHighSurrogate() ? "<H>" : "<L>";
            else
                out += QString(c).toStdString();
        }
        return out + "\"";
    }

    std::mt19937 FRandom;
};

TEST(BaseEditScript, InvariantsHoldAndUndoRedoRestoreEveryText)
{
    const unsigned seed = unsigned(EnvNumber("XQZ_FUZZ_SEED", DEFAULT_SEED));
    const long steps = EnvNumber("XQZ_FUZZ_STEPS", DEFAULT_STEPS);
    SCOPED_TRACE("seed " + std::to_string(seed) + ", " + std::to_string(steps) + " steps");
    const TXQZEditModes savedMode = XQZApplication().EditMode();

    TRowEdit edit;
    edit.LogInvalidations = false;
    edit.SetText(QString::fromUtf8("Start\nof the \xF0\x9F\x98\x80 text\r\rend"));
    const QString original = edit.Text();
    ASSERT_EQ(CheckInvariants(edit), "");

    // The text before each command that recorded steps: the undo depth then,
    // its hash and its length (the whole texts would take too much memory
    // on long runs).
    struct Snapshot { int Depth; size_t Hash; int Length; };
    std::vector<Snapshot> before;
    EditScript script(seed);
    QGuiApplication::clipboard()->setText(QStringLiteral("clip\nboard"));
    for (long i = 0; i < steps; ++i) {
        const QString previous = edit.Text();
        const int depth = edit.UndoDepth();
        const std::string step = script.Step(edit);
        // A selection set by hand may cut a pair in half and leave the caret.
        const bool setByHand = step.rfind("select ", 0) == 0 && std::isdigit(static_cast<unsigned char>(step[7]));
        const std::string broken = CheckInvariants(edit, !setByHand);
        ASSERT_EQ(broken, "") << "after step " << i << " (" << step << ")";
        const bool multiStep = step.rfind("replace ", 0) == 0 || step.rfind("drag", 0) == 0;
        if (!multiStep)
            ASSERT_LE(edit.UndoDepth(), depth + 1) << "after step " << i << " (" << step << ")";
        if (step.rfind("drag", 0) == 0)
            ASSERT_TRUE(edit.UndoDepth() == depth || edit.UndoDepth() == depth + 2) << "after step " << i << " (" << step << ")";
        if (edit.UndoDepth() > depth)
            before.push_back({depth, qHash(previous), int(previous.size())});
        else
            ASSERT_EQ(edit.Text(), previous) << "a change without an undo step at step " << i << " (" << step << ")";
    }
    XQZApplication().SetEditMode(savedMode);
    const QString final = edit.Text();

    for (int k = int(before.size()) - 1; k >= 0; --k) {
        while (edit.UndoDepth() > before[std::size_t(k)].Depth)
            edit.Undo();
        ASSERT_EQ(int(edit.Text().size()), before[std::size_t(k)].Length) << "undo back to command " << k;
        ASSERT_EQ(qHash(edit.Text()), before[std::size_t(k)].Hash) << "undo back to command " << k;
        ASSERT_EQ(CheckInvariants(edit), "") << "undo back to command " << k;
    }
    EXPECT_FALSE(edit.CanUndo());
    EXPECT_EQ(edit.Text(), original);

    for (std::size_t k = 1; k < before.size(); ++k) {
        while (edit.UndoDepth() < before[k].Depth && edit.CanRedo())
            edit.Redo();
        ASSERT_EQ(qHash(edit.Text()), before[k].Hash) << "redo up to command " << k;
        ASSERT_EQ(CheckInvariants(edit), "") << "redo up to command " << k;
    }
    while (edit.CanRedo())
        edit.Redo();
    EXPECT_EQ(edit.Text(), final);
}

} // namespace
