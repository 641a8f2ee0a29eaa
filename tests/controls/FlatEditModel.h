#pragma once
// The edit controls' text model kept the simple way, as a reference for the
// random differential tests: the whole text in one QString, the caret and
// the selection (1-based), and undo and redo stacks of the steps as carried
// out. Every operation follows the rules the base edit documents (line
// breaks widened to CR LF, pairs edited whole, the selection after each kind
// of edit); nothing here is read from the control, except the caret and
// selection after moves that depend on the layout (SyncSelection).

#include "controls/XQZBaseEdit.h"
#include "framework/XQZEditMode.h"

#include <QString>

#include <algorithm>
#include <vector>

namespace flatmodel {

class FlatEditModel
{
public:
    QString Text;
    int Caret = 1;
    int SelStart = 1;
    int SelLength = 0;

    int Length() const { return int(Text.size()); }

    // Replaces the whole text: caret to 1, nothing selected, no steps.
    void SetText(const QString &AText)
    {
        Text = TXQZBaseEdit::NormalizeLineBreaks(AText);
        FUndo.clear();
        FRedo.clear();
        SetCaret(1);
        SetSelRange(Caret, 0, true);
    }

    // Caret and selection as the control has them after a move the model
    // does not follow (rows, pages).
    void SyncSelection(const TXQZBaseEdit &AEdit)
    {
        Caret = AEdit.CurrentChar();
        SelStart = AEdit.SelStart();
        SelLength = AEdit.SelLength();
    }

    // --- Lines (split at CR LF, CR or LF) ------------------------------------

    std::vector<int> LineStarts() const
    {
        std::vector<int> starts{0};
        for (int i = 0; i < Length(); ++i) {
            const char16_t c = Text.at(i).unicode();
            if (c == u'\n' || (c == u'\r' && (i + 1 >= Length() || Text.at(i + 1).unicode() != u'\n')))
                starts.push_back(i + 1);
        }
        return starts;
    }
    QString Line(int AIndex) const
    {
        const std::vector<int> starts = LineStarts();
        int start = starts[std::size_t(AIndex)];
        int end = start;
        while (end < Length() && Text.at(end) != u'\r' && Text.at(end) != u'\n')
            ++end;
        return Text.mid(start, end - start);
    }

    // --- Caret and selection ------------------------------------------------

    void SetCaret(int AValue)
    {
        const int previous = Caret;
        int value = std::clamp(AValue, 1, Length() + 1);
        if (InsidePair(value))
            value = value > Caret ? value + 1 : value - 1;
        Caret = value;
        Anchor(previous);
    }
    void SetSelStart(int AValue)
    {
        AValue = std::clamp(AValue, 1, Length() + 1);
        SelLength = std::min(SelLength, Length() + 1 - AValue);
        SelStart = AValue;
    }
    void SetSelLength(int AValue)
    {
        AValue = std::clamp(AValue, 0, std::max(0, Length() + 1 - SelStart));
        if (AValue == SelLength)
            return;
        SelLength = AValue;
        if (AValue == 0)
            SelStart = Caret;
    }

    // --- Edits ----------------------------------------------------------------

    void Type(const QString &AText) { SetSelText(AText, true); }
    void Enter() { SetSelText(QStringLiteral("\r\n")); }

    void Backspace()
    {
        if (Caret == 1 && SelStart == 1 && SelLength == 0)
            return;
        if (SelLength == 0) {
            const int from = PrevCharPos(Caret);
            SetSelRange(from, SelLength + (Caret - from), false);
        }
        SetSelText(QString());
    }

    void Delete()
    {
        if (Text.isEmpty())
            return;
        if (SelLength == 0)
            SetSelLength(1);
        SetSelText(QString());
    }

    // True when a step was carried out.
    bool SetSelText(const QString &AValue, bool ATyped = false)
    {
        Q_UNUSED(ATyped);  // typing inserts: the tests never switch to overwriting
        FApplied = false;
        QString value = AValue;
        const int length = Length();
        int start = std::clamp(SelStart, 1, length + 1);
        int count = std::clamp(SelLength, 0, length + 1 - start);
        const bool deletion = value.isEmpty() && count > 0;
        if (!FReplaying) {
            if (count > 0) {
                if (IsPairAt(start + count - 2))
                    ++count;
                if (InsidePair(start)) {
                    --start;
                    ++count;
                }
            } else if (InsidePair(start)) {
                --start;
            }
            value = TXQZBaseEdit::NormalizeLineBreaks(value);
        }
        if (count == 0 && value.isEmpty()) {
            SetSelRange(Caret, 0, true);
            return false;
        }
        TStep step{value, Text.mid(start - 1, count), start, count, int(value.size()), Caret};
        Text.replace(start - 1, count, value);
        FApplied = true;
        FLastStart = start;
        FLastRemoved = count;
        FLastInserted = int(value.size());
        if (FUndoing) {
            FRedo.push_back(step);
        } else {
            FUndo.push_back(step);
            if (!FRedoing)
                FRedo.clear();
        }
        const int caret = deletion || value.isEmpty() ? start : start + int(value.size());
        // Moving the caret after an edit never selects.
        const int previous = Caret;
        Caret = std::clamp(caret, 1, Length() + 1);
        if (InsidePair(Caret))
            Caret = Caret > previous ? Caret + 1 : Caret - 1;
        SetSelRange(Caret, 0, true);
        return true;
    }

    void Replace(int AStart, int ACount, const QString &S)
    {
        const int oldStart = SelStart;
        const int oldLength = SelLength;
        SetSelRange(AStart, ACount, false);
        SetSelText(S);
        if (!FApplied) {
            SetSelRange(oldStart, oldLength, true);
            return;
        }
        const int first = FLastStart;
        const int end = first + FLastRemoved;
        if (oldLength > 0 && oldStart + oldLength <= first)
            SetSelRange(oldStart, oldLength, true);
        else if (oldLength > 0 && oldStart >= end)
            SetSelRange(oldStart + FLastInserted - FLastRemoved, oldLength, true);
    }

    // Line AIndex's characters (its break kept) replaced by S.
    void SetLine(int AIndex, const QString &S)
    {
        const std::vector<int> starts = LineStarts();
        const int start = starts[std::size_t(AIndex)];
        int end = start;
        while (end < Length() && Text.at(end) != u'\r' && Text.at(end) != u'\n')
            ++end;
        Replace(start + 1, end - start, S);
    }

    void Undo() { ApplyStep(FUndo, FUndoing); }
    void Redo() { ApplyStep(FRedo, FRedoing); }

private:
    struct TStep
    {
        QString NewText;
        QString OldText;
        int SelStart;
        int SelLength;
        int NewLength;
        int Current;
    };

    void ApplyStep(std::vector<TStep> &AFrom, bool &AFlag)
    {
        if (AFrom.empty())
            return;
        const TStep step = AFrom.back();
        AFrom.pop_back();
        SetSelRange(step.SelStart, step.NewLength, false);
        FReplaying = true;
        AFlag = true;
        SetSelText(step.OldText.left(step.SelLength));
        AFlag = false;
        FReplaying = false;
        SetCaret(step.Current);
        SetSelRange(step.SelStart, step.SelLength, true);
    }

    // The selection after a caret move from APrevious: anchored while Shift
    // is held (the process-wide mode the last key left behind).
    void Anchor(int APrevious)
    {
        const int s = SelStart;
        const int l = SelLength;
        const int c = Caret;
        int start = c;
        int length = 0;
        if (!XQZApplication().EditMode().Contains(emShift)) {
            start = c;
        } else if (l == 0) {
            length = std::abs(APrevious - c);
            start = std::min(APrevious, c);
        } else if (c <= s) {
            start = c;
            length = APrevious == s ? s + l - c : s - c;
        } else if (c >= s + l) {
            start = s >= APrevious ? s + l : s;
            length = c - start;
        } else if (APrevious < c) {
            start = c;
            length = s + l - c;
        } else {
            start = s;
            length = c - s;
        }
        SelStart = start;
        SelLength = length;
    }

    void SetSelRange(int AStart, int ALength, bool ACollapse)
    {
        ALength = std::max(ALength, 0);
        if (ACollapse && ALength == 0)
            AStart = Caret;
        SelStart = AStart;
        SelLength = ALength;
    }

    // CR LF or a surrogate pair at the 0-based A.
    bool IsPairAt(int A) const
    {
        if (A < 0 || A + 1 >= Length())
            return false;
        const QChar first = Text.at(A);
        const QChar second = Text.at(A + 1);
        return (first == u'\r' && second == u'\n') || (first.isHighSurrogate() && second.isLowSurrogate());
    }
    bool InsidePair(int APos) const { return IsPairAt(APos - 2); }
    int PrevCharPos(int APos) const
    {
        const int pos = std::clamp(APos, 1, Length() + 1);
        if (pos <= 1)
            return 1;
        return InsidePair(pos - 1) ? pos - 2 : pos - 1;
    }

    std::vector<TStep> FUndo;
    std::vector<TStep> FRedo;
    bool FUndoing = false;
    bool FRedoing = false;
    bool FReplaying = false;
    bool FApplied = false;
    int FLastStart = 0;
    int FLastRemoved = 0;
    int FLastInserted = 0;
};

} // namespace flatmodel
