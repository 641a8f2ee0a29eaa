// A randomised script of edits on the base edit: typing (letters, line
// breaks, surrogate pairs), Backspace, Delete, Enter, overwrite toggles,
// pastes with lone CR and LF, caret moves and selections that may cut a pair
// in half, replacements and cuts. After every step the text model holds its
// invariants; at the end, undoing every step restores each earlier text and
// finally the original exactly, and redoing every step gives the final text.
//
// The seed and the number of steps are fixed for CI; XQZ_FUZZ_SEED and
// XQZ_FUZZ_STEPS choose others for longer runs.

#include "RowEdit.h"

#include <QHash>

#include <gtest/gtest.h>

#include <algorithm>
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
        const int pick = Below(tooLong ? 40 : 100);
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
        AEdit.ClearSelection();
        return "clear selection";
    }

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

    // Text before each recorded step: its hash and length (the whole texts
    // would take too much memory on long runs).
    struct Snapshot { size_t Hash; int Length; };
    std::vector<Snapshot> before;
    EditScript script(seed);
    for (long i = 0; i < steps; ++i) {
        const QString previous = edit.Text();
        const int depth = edit.UndoDepth();
        const std::string step = script.Step(edit);
        const std::string broken = CheckInvariants(edit, step.rfind("select", 0) != 0);
        ASSERT_EQ(broken, "") << "after step " << i << " (" << step << ")";
        ASSERT_LE(edit.UndoDepth(), depth + 1) << "after step " << i << " (" << step << ")";
        if (edit.UndoDepth() == depth + 1)
            before.push_back({qHash(previous), int(previous.size())});
        else
            ASSERT_EQ(edit.Text(), previous) << "a change without an undo step at step " << i << " (" << step << ")";
    }
    XQZApplication().SetEditMode(savedMode);
    const QString final = edit.Text();
    ASSERT_EQ(edit.UndoDepth(), int(before.size()));

    for (int k = int(before.size()) - 1; k >= 0; --k) {
        edit.Undo();
        ASSERT_EQ(int(edit.Text().size()), before[std::size_t(k)].Length) << "undo back to step " << k;
        ASSERT_EQ(qHash(edit.Text()), before[std::size_t(k)].Hash) << "undo back to step " << k;
        ASSERT_EQ(CheckInvariants(edit), "") << "undo back to step " << k;
    }
    EXPECT_FALSE(edit.CanUndo());
    EXPECT_EQ(edit.Text(), original);

    for (std::size_t k = 1; k < before.size(); ++k) {
        edit.Redo();
        ASSERT_EQ(qHash(edit.Text()), before[k].Hash) << "redo up to step " << k;
        ASSERT_EQ(CheckInvariants(edit), "") << "redo up to step " << k;
    }
    if (!before.empty())
        edit.Redo();
    EXPECT_FALSE(edit.CanRedo());
    EXPECT_EQ(edit.Text(), final);
}

} // namespace
