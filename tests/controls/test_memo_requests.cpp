// The memo's standard requests agree with one another under word wrap: all
// of them go by rows, also when asked through the base edit; the text's
// lines are reached through GetLineText and Lines().

#include "MemoFixture.h"

#include "controls/XQZMemoStrings.h"

using namespace memotest;

namespace {

struct WrapCase
{
    const char *Name;
    QString Text;
    QString Width; // the text area is as wide as this text
};

class MemoRequestsAgree : public ::testing::TestWithParam<WrapCase>
{
};

} // namespace

TEST_P(MemoRequestsAgree, GetLineLineFromCharLineIndexAndLineLength)
{
    const WrapCase &c = GetParam();
    auto memo = MakeMemo(c.Text, TextWidth(c.Width), 12);
    TXQZBaseEdit &edit = *memo; // the requests as any caller of an edit sees them
    const int rows = edit.GetLineCount();
    ASSERT_GT(rows, memo->Lines()->Count()) << "the text wraps";

    QString joined;
    for (int row = 0; row < rows; ++row) {
        const int start = edit.LineIndex(row);
        const int length = edit.LineLength(row);
        ASSERT_GE(start, 0) << "row " << row;
        EXPECT_EQ(edit.GetLine(row), c.Text.mid(start, length)) << "row " << row;
        EXPECT_EQ(edit.GetLine(row), memo->GetRowText(row)) << "row " << row;
        EXPECT_EQ(edit.LineFromChar(start), row) << "row " << row;
        for (int pos = start; pos < start + length; ++pos)
            EXPECT_EQ(edit.LineFromChar(pos), row) << "row " << row << ", position " << pos;
        joined += edit.GetLine(row);
    }
    // Beyond the rows there is nothing.
    EXPECT_EQ(edit.GetLine(rows), QString());
    EXPECT_EQ(edit.LineIndex(rows), -1);
    EXPECT_EQ(edit.LineLength(rows), 0);
    // The rows hold every character but the line breaks, in order.
    EXPECT_EQ(joined, QString(c.Text).remove(QStringLiteral("\r\n")));

    // The text's lines, by their own names.
    for (int line = 0; line < memo->Lines()->Count(); ++line)
        EXPECT_EQ(memo->GetLineText(line), memo->Lines()->GetLine(line)) << "line " << line;
    EXPECT_EQ(memo->GetLineText(memo->Lines()->Count()), QString());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, MemoRequestsAgree,
    ::testing::Values(
        WrapCase{"OneParagraphOfManyRows", QStringLiteral("one two three four five six seven eight nine ten"),
                 QStringLiteral("three four")},
        WrapCase{"ParagraphsAndAnEmptyLine",
                 QStringLiteral("alpha beta gamma\r\n\r\ndelta epsilon zeta eta\r\nend"), QStringLiteral("gamma delta")},
        WrapCase{"AWordLongerThanTheRow", QStringLiteral("a supercalifragilistic word\r\nnext line here"),
                 QStringLiteral("califrag")},
        WrapCase{"TrailingBreak", QStringLiteral("wrapped words in a row\r\n"), QStringLiteral("words in")}),
    [](const ::testing::TestParamInfo<WrapCase> &AInfo) { return std::string(AInfo.param.Name); });
