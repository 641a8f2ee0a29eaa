#pragma once
// A small text host and spell checker for tests of the spelling core.
//
// FakeHost keeps its text as lines (one fragment per line, ids 0, 1, ...),
// numbers positions from a base (1 like the maker's controls, or 0) with a
// two-unit line break between lines, and lays out every character as 10
// pixels, CharsPerRow characters per display row (tag = row of the line).
// FakeChecker calls a word wrong when it is in its Wrong set (or, with
// AcceptAll, never), suggests from a map and records what it is asked to draw.

#include "spell/XQZLinkData_p.h"
#include "spell/XQZSpellBase.h"
#include "spell/XQZWordScanner.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

namespace fakes {

class FakeHost : public TXQZSpellHost
{
public:
    explicit FakeHost(QStringList ALines = {}, int ABase = 1) : Lines(std::move(ALines)), Base(ABase) {}

    // Text
    QStringList Lines;
    int Base = 1;
    int CharsPerRow = 1000;
    // Caret: fragment (-1: none) and position inside the fragment (0-based).
    int CaretLine = -1;
    int CaretCol = 0;
    // When set, GetFragment returns no fragment at all.
    bool NoFragments = false;
    // When >= 0, GetText of that fragment throws.
    int ThrowOnText = -1;

    // What the link asked for.
    int GetTextCalls = 0;
    int SpanCalls = 0;
    // GetFragmentSpan answers through GetText, as a host without its own does.
    bool SpanFromText = false;
    int GetCaretCalls = 0;
    int LayoutCalls = 0;
    int BadTextRequests = 0; // GetText for a fragment that does not exist
    QList<TXQZSpellChange> Changes;
    struct Selection { int Fragment, Start, Count; };
    QList<Selection> Selections;
    struct Replacement { int Fragment, Start, Count; QString Text; };
    QList<Replacement> Replacements;
    // Called at the end of Changed (tests use it to do nasty things).
    std::function<void(TXQZSpellChange)> OnChanged;
    // Set by the destructor, so tests can see that the link freed the host.
    bool *DestroyedFlag = nullptr;

    ~FakeHost() override
    {
        if (DestroyedFlag)
            *DestroyedFlag = true;
    }

    int LineStart(int ALine) const
    {
        int pos = Base;
        for (int i = 0; i < ALine; ++i)
            pos += int(Lines[i].size()) + 2;
        return pos;
    }

    void SetCaret(int ALine, int ACol)
    {
        CaretLine = ALine;
        CaretCol = ACol;
    }

    // A user edit: changes the text, invalidates the link's errors and
    // re-evaluates the caret as a real control does.
    bool Edit(int ALine, int ACol, int ACount, const QString &S)
    {
        Lines[ALine].replace(ACol, ACount, S);
        CaretLine = ALine;
        CaretCol = ACol + int(S.size());
        Link()->Invalidate(liErrors);
        bool redraw = false;
        Link()->InvalidateCaret(true, redraw);
        return redraw;
    }

    // A user edit that replaces lines [AFirst, AFirst + ARemoved) by ANew and
    // tells the link exactly which fragments it touched.
    bool EditLines(int AFirst, int ARemoved, const QStringList &ANew, int ACaretLine, int ACaretCol)
    {
        for (int i = 0; i < ARemoved; ++i)
            Lines.removeAt(AFirst);
        for (int i = 0; i < ANew.size(); ++i)
            Lines.insert(AFirst + i, ANew[i]);
        SetCaret(ACaretLine, ACaretCol);
        Link()->InvalidateFragments(AFirst, ARemoved, int(ANew.size()));
        bool redraw = false;
        Link()->InvalidateCaret(true, redraw);
        return redraw;
    }

    // A caret move without an edit.
    bool MoveCaret(int ALine, int ACol)
    {
        SetCaret(ALine, ACol);
        bool redraw = false;
        Link()->InvalidateCaret(false, redraw);
        return redraw;
    }

    void Changed(TXQZSpellChange AChange) override
    {
        Changes.append(AChange);
        // A copy: the handler may destroy the link and with it this host.
        if (const auto handler = OnChanged)
            handler(AChange);
    }

    bool GetFragment(const int *APrev, int &AFragmentId) override
    {
        if (NoFragments)
            return false;
        const int next = APrev ? *APrev + 1 : 0;
        if (next >= Lines.size())
            return false;
        AFragmentId = next;
        return true;
    }

    void GetCaret(int &AFragmentId, int &ACaret) override
    {
        ++GetCaretCalls;
        AFragmentId = CaretLine;
        ACaret = CaretLine < 0 ? -1 : LineStart(CaretLine) + CaretCol;
    }

    void GetText(int AFragmentId, const QChar *&AText, int &ALength, int &APosOffset) override
    {
        ++GetTextCalls;
        if (AFragmentId == ThrowOnText)
            throw std::runtime_error("host failure");
        if (AFragmentId < 0 || AFragmentId >= Lines.size()) {
            ++BadTextRequests;
            AText = nullptr;
            ALength = 0;
            APosOffset = 0;
            return;
        }
        const QString &line = Lines.at(AFragmentId);
        AText = line.constData();
        ALength = int(line.size());
        APosOffset = LineStart(AFragmentId);
    }

    void GetFragmentSpan(int AFragmentId, int &APosOffset, int &ALength) override
    {
        if (SpanFromText) {
            TXQZSpellHost::GetFragmentSpan(AFragmentId, APosOffset, ALength);
            return;
        }
        ++SpanCalls;
        const bool exists = AFragmentId >= 0 && AFragmentId < Lines.size();
        APosOffset = exists ? LineStart(AFragmentId) : 0;
        ALength = exists ? int(Lines.at(AFragmentId).size()) : 0;
    }

    void ReplaceText(int AFragmentId, int AStart, int ACount, const QString &S) override
    {
        Replacements.append({AFragmentId, AStart, ACount, S});
        Edit(AFragmentId, AStart - LineStart(AFragmentId), ACount, S);
    }

    void GetLayout(int AFragmentId, int ATag, TXQZAreaAdder *AErrors) override
    {
        ++LayoutCalls;
        const int offset = LineStart(AFragmentId);
        const int rowFirst = ATag * CharsPerRow;
        const int rowEnd = rowFirst + CharsPerRow;
        int start = 0;
        int count = 0;
        while (AErrors->Next(start, count)) {
            const int a = std::max(start - offset, rowFirst);
            const int b = std::min(start - offset + count, rowEnd);
            if (a < b)
                AErrors->AddArea((b - rowFirst) * 10, (a - rowFirst) * 10); // reversed on purpose
        }
    }

    void SelectError(int AFragmentId, int AStart, int ACount) override
    {
        Selections.append({AFragmentId, AStart, ACount});
        CaretLine = AFragmentId;
        CaretCol = AStart - LineStart(AFragmentId);
        bool redraw = false;
        Link()->InvalidateCaret(false, redraw);
    }
};

class FakeChecker : public TXQZSpellBase
{
public:
    explicit FakeChecker(QObject *AOwner = nullptr) : TXQZSpellBase(AOwner) {}

    bool Active = true;
    bool AcceptAll = false;
    // The separators of the real checker (note the apostrophe and hyphen).
    QString Separators = TXQZWordScanner::DefaultSeparators();
    QSet<QString> Wrong;
    QHash<QString, QStringList> Suggestions;

    int SpellCalls = 0;
    QStringList SpelledWords;
    bool RecordWords = false;
    // DoSpell throws for this word (an engine failure).
    QString ThrowOnWord;
    struct DrawCall { int X, Y; bool HasRect; TRect R; QList<QPair<int, int>> Areas; };
    QList<DrawCall> Draws;

    using TXQZSpellBase::Changed; // let tests report a change
    QList<TXQZSpellLink *> AttachedLinks() const { return FLinks; }

    bool LinksActive() override { return Active; }
    QString GetWordSeparators() override { return Separators; }

    bool DoSpell(const QChar *AWord) override
    {
        ++SpellCalls;
        if (AcceptAll)
            return true;
        const QString word = QString(AWord); // stops at the NUL
        if (RecordWords)
            SpelledWords.append(word);
        if (!ThrowOnWord.isEmpty() && word == ThrowOnWord)
            throw std::runtime_error("checker failure");
        return !Wrong.contains(word);
    }

    void DoDraw(QPainter *, int X, int Y, const TRect *R, TXQZSpellAreas *AAreas) override
    {
        DrawCall call{X, Y, R != nullptr, R ? *R : TRect{}, {}};
        int x1 = 0;
        int x2 = 0;
        while (AAreas->Next(x1, x2))
            call.Areas.append({x1, x2});
        Draws.append(call);
    }

    void DoSuggest(const QChar *AWord, QStringList &AResult) override
    {
        AResult += Suggestions.value(QString(AWord));
    }
};

// Collects what a scan reports.
class CollectingAdder : public TXQZErrorAdder
{
public:
    struct Error { int Start, Count; };
    QList<Error> Errors;
    void AddError(int AStart, int ACount) override { Errors.append({AStart, ACount}); }
};

} // namespace fakes
