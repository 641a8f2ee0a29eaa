// Right-to-left and mixed lines in the memo: every misspelled word's mark
// lies under its own glyphs.

#include "BidiLines.h"
#include "MemoFixture.h"

#include <gtest/gtest.h>

using namespace biditest;

namespace {

TEST(BidiMarks, MemoMarksEveryWordUnderItsGlyphs)
{
    for (const Line &line : LINES) {
        spelledit::DrawingChecker checker;
        for (const QString &w : line.Wrong)
            checker.Wrong.insert(w);
        auto memo = memotest::MakeMemo(line.Text, 400, 3);
        memo->SetSpellChecker(&checker);
        memo->SetCurrentChar(memo->GetLength() + 1);
        checker.Draws.clear();
        memo->grab();
        const int origin = memo->DisplayText()->GetRowOffset(0) + memo->TextRect().Left
                         - memo->DisplayText()->ScrollOffset();
        ExpectMarksUnderWords(line, memo->font(), origin, checker.Spans());
        memo->SetSpellChecker(nullptr);
    }
}

} // namespace
