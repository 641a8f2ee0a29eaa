// Debian's dictionaries of many scripts and letters, checked end to end
// through xqzspell: every sampled word must get the verdict libhunspell
// itself gives it, the dictionary's own entries joined by apostrophes,
// hyphens and periods must come through as libhunspell accepts them, and
// real sentences with the punctuation of their language must come through
// without a single report.

#include "HunspellReference.h"
#include "WordSample.h"

#include "support/TestPaths.h"

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

namespace {

// Stems sampled from each word list; each goes in as itself and reversed.
constexpr int SAMPLE_STEMS = 300;
// Entries with an inner apostrophe, hyphen or period sampled from each word
// list, and the share of those libhunspell accepts that may be reported.
constexpr int SAMPLE_JOINED = 400;
constexpr int JOINED_REPORTED_PER_MILLE = 5;
// Differences shown in a failure message.
constexpr int SHOWN_DIFFERENCES = 12;

struct TLanguage
{
    const char *Code; // names the package in build/languages and the .aff/.dic pair
    // Text with the language's own quotes, dashes, ellipses, question marks
    // and no-break spaces, made only of words libhunspell accepts.
    std::vector<const char16_t *> Sentences;
};

// Printed by GoogleTest when a case fails.
void PrintTo(const TLanguage &ALanguage, std::ostream *AOut)
{
    *AOut << ALanguage.Code;
}

const TLanguage LANGUAGES[] = {
    {"ru_RU",
     {u"«Привет, мир!»\u00A0— сказал он… Ты придёшь завтра?",
      u"Москва\u00A0— столица России, а\u00A0„Война и\u00A0мир“\u00A0— роман Толстого.",
      u"Правда?! Нет… Может быть."}},
    {"uk_UA",
     {u"«Добрий день!»\u00A0— сказала вона… Як справи?",
      u"Ми живемо в\u00A0Києві\u00A0— столиці України.",
      u"„Так“,\u00A0— відповів він. Чому?",
      // The apostrophe of Ukrainian is a letter (U+02BC) inside the word.
      u"У\u00A0сімʼї пʼять дітей."}},
    {"bg_BG",
     {u"„Добър ден!“\u00A0— каза тя… Как си?",
      u"Живеем в\u00A0София\u00A0– столицата на България."}},
    {"cs_CZ",
     {u"„Dobrý den!“ řekla… Jak se máte?",
      u"Bydlíme v\u00A0Praze – hlavním městě České republiky.",
      u"‚Ano‘, odpověděl a\u00A0odešel. »Kde jsi?« zeptala se."}},
    {"sk_SK",
     {u"„Dobrý deň!“ povedala… Ako sa máte?",
      u"Bývame v\u00A0Bratislave – hlavnom meste Slovenska."}},
    {"sl_SI",
     {u"»Dober dan!« je rekla… Kako ste?",
      u"Živimo v\u00A0Ljubljani – glavnem mestu Slovenije.",
      u"„Da“, je odgovoril."}},
    {"hr_HR",
     {u"„Dobar dan!” rekla je… Kako ste?",
      u"Živimo u\u00A0Zagrebu – glavnom gradu Hrvatske.",
      u"»Zašto?« upitao je."}},
    {"pl_PL",
     {u"„Dzień dobry!” – powiedziała… Jak się masz?",
      u"Mieszkamy w\u00A0Warszawie – stolicy Polski.",
      u"«Tak» – odpowiedział. Dlaczego?"}},
    {"lt_LT",
     {u"„Laba diena!“ – pasakė ji… Kaip sekasi?",
      u"Gyvename Vilniuje – Lietuvos sostinėje."}},
    {"lv_LV",
     {u"„Labdien!“ – viņa teica… Kā jums klājas?",
      u"Mēs dzīvojam Rīgā – Latvijas galvaspilsētā.",
      u"«Jā», viņš atbildēja."}},
    {"ro_RO",
     {u"„Bună ziua!” – a spus ea… Ce mai faci?",
      u"Locuim în\u00A0București – capitala României.",
      u"«Da», a răspuns el."}},
    {"vi_VN",
     {u"“Xin chào!” – cô ấy nói… Bạn có khoẻ không?",
      u"Chúng tôi sống ở Hà Nội – thủ đô của Việt Nam."}},
    {"el_GR",
     {u"«Καλημέρα!» — είπε εκείνη… Τι κάνεις;",
      u"Ζούμε στην Αθήνα – την πρωτεύουσα της Ελλάδας."}},
    {"he_IL",
     {u"„שלום!” — אמרה… מה שלומך?",
      u"אנחנו גרים בירושלים – בירת ישראל."}},
    {"hi_IN",
     {u"“नमस्कार!” — उसने कहा… आप कैसे हैं?",
      u"हम दिल्ली में रहते हैं."}},
    {"es_ES",
     {u"¿Qué tal? ¡Muy bien! —dijo ella…",
      u"«Hola», respondió él – y se fue.",
      u"Vivimos en\u00A0Madrid, la capital de España.",
      u"“¿De verdad?”, preguntó."}},
    // Languages that join words with apostrophes, hyphens and periods.
    {"fr_FR",
     {u"«\u00A0Aujourd’hui, l’homme est venu\u00A0», a-t-il dit… Qu’est-ce que c’est\u00A0?",
      u"aujourd'hui",
      u"Il habite en Bosnie-Herzégovine, c.-à-d. loin d’ici."}},
    {"it_IT",
     {u"«Anch’egli è venuto», disse… C’è qualcuno?",
      u"L'uomo dell'anno è arrivato – perché?"}},
    {"ca_ES",
     {u"«L’home d’aquí és molt amable», va dir… Què passa?",
      u"Un enllaç paral·lel, l'any vint-i-u."}},
    {"pt_PT",
     {u"«Olá!» — disse ela… Onde está o guarda-chuva?",
      u"Trouxe-o ontem, não é?"}},
    {"nl_NL",
     {u"„Zo’n mooie auto’s!” zei hij… Waarom?",
      u"Dat is, d.w.z., een e-mail."}},
    {"sv_SE",
     {u"”Hej!” sa hon… Hur mår du?",
      u"Det är t.ex. ett A3-format."}},
    {"da_DK",
     {u"»Hej!« sagde hun… Hvordan går det?",
      u"Det er f.eks. et A3-format."}},
    {"hu_HU",
     {u"„Jó napot!” – mondta… Hogy van?",
      u"Az e-mail-cím, stb."}},
    {"br_FR",
     {u"«\u00A0C’hoant am eus\u00A0!\u00A0» emezañ… Kenavo\u00A0!",
      u"Ur c'hi, ur c'hazh hag ur c'hoant."}},
};

// Every packaged language: those above and the two of the programs.
std::vector<const char *> PackagedLanguages()
{
    std::vector<const char *> codes{"en_US", "de_DE"};
    for (const TLanguage &l : LANGUAGES)
        codes.push_back(l.Code);
    return codes;
}

QString LanguagePackage(const char *ACode)
{
    const QString code = QLatin1String(ACode);
    // The programs' own packages live with the programs.
    if (code == QLatin1String("en_US") || code == QLatin1String("de_DE"))
        return TestPaths::Package(code + QStringLiteral(".oxt"));
    return QStringLiteral(XQZ_LANGUAGE_PACKAGES_DIR "/%1.oxt").arg(code);
}

// AWord with its apostrophes in the other form: dictionaries differ in which
// they list, and the checker takes either.
QString OtherApostrophes(const QString &AWord)
{
    QString other = AWord;
    if (other.contains(QChar(0x2019)))
        return other.replace(QChar(0x2019), QLatin1Char('\''));
    return other.replace(QLatin1Char('\''), QChar(0x2019));
}

// Whether libhunspell accepts a word of a test sentence as the checker asks
// it: as written, with the other apostrophe, or as an abbreviation with the
// period that follows it in the sentence.
bool AcceptsSentenceWord(const THunspellReference &AReference, const QString &AWord, const QString &ASentence)
{
    if (AReference.Spell(AWord) || AReference.Spell(OtherApostrophes(AWord)))
        return true;
    const QString withPeriod = AWord + QLatin1Char('.');
    return ASentence.contains(withPeriod) && AReference.Spell(withPeriod);
}

QString SystemDictionary(const char *ACode, const char *AExtension)
{
    return QStringLiteral(XQZ_SYSTEM_HUNSPELL_DIR "/%1.%2").arg(QLatin1String(ACode), QLatin1String(AExtension));
}

std::unique_ptr<THunspellReference> Reference(const char *ACode)
{
    return std::make_unique<THunspellReference>(SystemDictionary(ACode, "aff"), SystemDictionary(ACode, "dic"));
}

// One word xqzspell reported.
struct TReport
{
    int Column;
    QString Word;
};

struct TCheck
{
    int Status = -1;
    QString Out;
    QString Err;
};

// Runs `xqzspell --no-suggest --oxt P... check FILE` on ALines, written one
// per line into FILE.
TCheck RunCheck(const QStringList &APackages, const QStringList &ALines)
{
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("input.txt"));
    QFile file(input);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << input.toStdString();
    file.write((ALines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    file.close();

    QStringList args{QStringLiteral("--no-suggest")};
    for (const QString &p : APackages)
        args << QStringLiteral("--oxt") << p;
    args << QStringLiteral("check") << input;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QLatin1String(name));
    p.setProcessEnvironment(env);
    const QString tool = TestPaths::BinDir() + QStringLiteral("/xqzspell");
    p.start(tool, args);
    EXPECT_TRUE(p.waitForStarted()) << tool.toStdString();
    EXPECT_TRUE(p.waitForFinished(240000));
    TCheck r;
    r.Status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.Out = QString::fromUtf8(p.readAllStandardOutput());
    r.Err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// The reports of `check` by line number ("LINE:COLUMN<TAB>WORD").
QHash<int, QList<TReport>> ReportsByLine(const QString &AOut)
{
    QHash<int, QList<TReport>> reports;
    for (const QString &line : AOut.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        const QStringList where = fields.value(0).split(QLatin1Char(':'));
        EXPECT_EQ(fields.size(), 2) << "unexpected output line: " << line.toStdString();
        EXPECT_EQ(where.size(), 2) << "unexpected output line: " << line.toStdString();
        reports[where.value(0).toInt()].append({where.value(1).toInt(), fields.value(1)});
    }
    return reports;
}

QString Describe(const QList<TReport> &AReports)
{
    if (AReports.isEmpty())
        return QStringLiteral("nothing reported");
    QStringList parts;
    for (const TReport &r : AReports)
        parts << QStringLiteral("\"%1\" at %2").arg(r.Word).arg(r.Column);
    return QStringLiteral("reported ") + parts.join(QStringLiteral(", "));
}

// How the reports of xqzspell on a list of words, one per line, compare with
// libhunspell's verdicts on them.
struct TComparison
{
    int Accepted = 0;         // words libhunspell accepts
    int AcceptedReported = 0; // of these, the ones with any report on their line
    int RejectedMissed = 0;   // words it rejects that were not reported whole
    QStringList Differences;  // the first few, described
};

TComparison Compare(const QStringList &AWords, const QHash<int, QList<TReport>> &AReports,
                    const THunspellReference &AReference)
{
    TComparison c;
    for (int i = 0; i < AWords.size(); ++i) {
        const QString &word = AWords.at(i);
        const QList<TReport> got = AReports.value(i + 1);
        const bool correct = AReference.Spell(word);
        c.Accepted += correct ? 1 : 0;
        const bool reportedWhole = got.size() == 1 && got.first().Column == 1 && got.first().Word == word;
        if (correct ? got.isEmpty() : reportedWhole)
            continue;
        (correct ? c.AcceptedReported : c.RejectedMissed) += 1;
        if (c.Differences.size() < SHOWN_DIFFERENCES)
            c.Differences << QStringLiteral("  line %1 \"%2\" (libhunspell: %3): %4")
                                 .arg(i + 1)
                                 .arg(word, correct ? QStringLiteral("correct") : QStringLiteral("misspelled"),
                                      Describe(got));
    }
    return c;
}

class LanguageTest : public ::testing::TestWithParam<TLanguage>
{
};

// The letter-only stems sampled from the language's word list.
QStringList SampledStems(const char *ACode, const THunspellReference &AReference)
{
    QFile dic(SystemDictionary(ACode, "dic"));
    EXPECT_TRUE(dic.open(QIODevice::ReadOnly)) << dic.fileName().toStdString();
    return SampleStems(dic.readAll(), SAMPLE_STEMS,
                       [&](QByteArrayView AStem) { return AReference.Decode(AStem); });
}

// Every stem goes in as it stands, which libhunspell mostly accepts, and
// reversed, which it mostly rejects: both verdicts are put to the test.
TEST_P(LanguageTest, EverySampledWordGetsLibhunspellsVerdict)
{
    const char *code = GetParam().Code;
    const std::unique_ptr<THunspellReference> reference = Reference(code);
    const QStringList stems = SampledStems(code, *reference);
    // A thin sample means the word list was misread (its encoding).
    ASSERT_GE(stems.size(), SAMPLE_STEMS * 9 / 10)
        << "only " << stems.size() << " letter-only stems in " << SystemDictionary(code, "dic").toStdString()
        << " (" << reference->Encoding().toStdString() << ")";
    QStringList words = stems;
    for (const QString &s : stems)
        words << Reversed(s);

    const TCheck run = RunCheck({LanguagePackage(code)}, words);
    ASSERT_TRUE(run.Status == 0 || run.Status == 1) << run.Err.toStdString();
    const QHash<int, QList<TReport>> reports = ReportsByLine(run.Out);

    const TComparison c = Compare(words, reports, *reference);
    // Most stems are correct, or the reference misread the dictionary.
    ASSERT_GE(c.Accepted * 2, stems.size()) << "libhunspell accepts only " << c.Accepted << " of "
                                            << words.size() << " sampled words";
    const int rejected = int(words.size()) - c.Accepted;
    EXPECT_TRUE(c.Differences.isEmpty())
        << code << ": " << c.AcceptedReported << " of " << c.Accepted << " correct words reported ("
        << (100 * c.AcceptedReported + c.Accepted / 2) / c.Accepted << " %), " << c.RejectedMissed << " of "
        << rejected << " misspelled words not reported whole; first differences:\n"
        << c.Differences.join(QLatin1Char('\n')).toStdString();
}

TEST_P(LanguageTest, SentencesWithRealPunctuationReportNothing)
{
    const TLanguage &language = GetParam();
    const std::unique_ptr<THunspellReference> reference = Reference(language.Code);
    QStringList sentences;
    for (const char16_t *s : language.Sentences) {
        const QString sentence = QString::fromUtf16(s);
        // The sentences are this test's data: a word libhunspell rejects is
        // a mistake in them, not in the checker.
        for (const QString &word : JoinedWords(sentence))
            ASSERT_TRUE(AcceptsSentenceWord(*reference, word, sentence))
                << "libhunspell rejects \"" << word.toStdString() << "\" of the sentence " << sentence.toStdString();
        sentences << sentence;
    }
    const TCheck run = RunCheck({LanguagePackage(language.Code)}, sentences);
    EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Out.isEmpty()) << "reported:\n" << run.Out.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Debian, LanguageTest, ::testing::ValuesIn(LANGUAGES),
                         [](const ::testing::TestParamInfo<TLanguage> &AInfo) { return AInfo.param.Code; });

class JoinedEntries : public ::testing::TestWithParam<const char *>
{
};

// The dictionary's own entries with an inner apostrophe, hyphen or period
// ("aujourd'hui", "e-mail-cím", "c'hwec'h", "bl.a"), as libhunspell accepts
// them whole: almost none may be reported.
TEST_P(JoinedEntries, AcceptedEntriesAreAlmostNeverReported)
{
    const char *code = GetParam();
    const std::unique_ptr<THunspellReference> reference = Reference(code);
    QFile dic(SystemDictionary(code, "dic"));
    ASSERT_TRUE(dic.open(QIODevice::ReadOnly)) << dic.fileName().toStdString();
    QStringList words;
    for (const QString &stem : SampleStems(dic.readAll(), SAMPLE_JOINED,
                                           [&](QByteArrayView AStem) { return reference->Decode(AStem); },
                                           HasInnerJoiner))
        if (reference->Spell(stem))
            words << stem;
    if (words.isEmpty())
        GTEST_SKIP() << code << " lists no word with an inner apostrophe, hyphen or period";

    const TCheck run = RunCheck({LanguagePackage(code)}, words);
    ASSERT_TRUE(run.Status == 0 || run.Status == 1) << run.Err.toStdString();
    const QHash<int, QList<TReport>> reports = ReportsByLine(run.Out);
    QStringList shown;
    for (auto it = reports.cbegin(); it != reports.cend() && shown.size() < SHOWN_DIFFERENCES; ++it)
        shown << QStringLiteral("  \"%1\": %2").arg(words.value(it.key() - 1), Describe(it.value()));
    EXPECT_LE(reports.size() * 1000, JOINED_REPORTED_PER_MILLE * words.size())
        << code << ": " << reports.size() << " of " << words.size() << " accepted entries reported; first:\n"
        << shown.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Debian, JoinedEntries, ::testing::ValuesIn(PackagedLanguages()),
                         [](const ::testing::TestParamInfo<const char *> &AInfo) { return std::string(AInfo.param); });

// English contractions, names, typographic quotes and emoji;
// a hyphenated run the dictionary does not know is reported whole.
TEST(English, ContractionsNamesAndEmojiReportNothing)
{
    const QStringList sentences{
        QString::fromUtf16(u"I can't meet O'Neill's friends today \U0001F600"),
        QString::fromUtf16(u"“Don’t worry — it’s fine,” she said… Isn’t it? \U0001F44D\U0001F3FD"),
        QString::fromUtf16(u"They’re well-known, aren’t they? \U0001F468\u200D\U0001F469\u200D\U0001F467 \u2764\uFE0F 1\uFE0F\u20E3"),
        QStringLiteral("I can't meet O'Neill's avant-garde friends today"),
    };
    const std::unique_ptr<THunspellReference> english = Reference("en_US");
    // Debian's en_US lists neither "avant-garde" nor its pieces.
    ASSERT_FALSE(english->Spell(QStringLiteral("avant-garde")));
    for (int i = 0; i < 3; ++i)
        for (const QString &word : JoinedWords(sentences.at(i)))
            ASSERT_TRUE(AcceptsSentenceWord(*english, word, sentences.at(i)))
                << "libhunspell rejects \"" << word.toStdString() << "\" of " << sentences.at(i).toStdString();

    const TCheck run = RunCheck({LanguagePackage("en_US")}, sentences);
    EXPECT_EQ(run.Status, 1) << run.Err.toStdString();
    const QHash<int, QList<TReport>> reports = ReportsByLine(run.Out);
    EXPECT_EQ(reports.size(), 1) << run.Out.toStdString();
    EXPECT_EQ(Describe(reports.value(4)), QStringLiteral("reported \"avant-garde\" at 24"));
}

// Text typed in one language quoting another, with two dictionaries loaded
// together: English and Spanish questions, quotes, dashes, ellipses and the
// thin and narrow no-break spaces of typeset text.
TEST(LanguageMix, EnglishAndSpanishTogetherReportNothing)
{
    const QStringList sentences{
        QString::fromUtf16(u"Is it the end? “Yes” — she said… ¡Hola! ¿Qué tal?"),
        QString::fromUtf16(u"‘Fine’, he wrote – «gracias» and „adiós“…\u2009Really\u202F?"),
    };
    const std::unique_ptr<THunspellReference> english = Reference("en_US");
    const std::unique_ptr<THunspellReference> spanish = Reference("es_ES");
    for (const QString &sentence : sentences)
        for (const QString &word : LetterWords(sentence))
            ASSERT_TRUE(english->Spell(word) || spanish->Spell(word))
                << "libhunspell rejects \"" << word.toStdString() << "\" of the sentence " << sentence.toStdString();

    const TCheck run = RunCheck({TestPaths::Package(QStringLiteral("en_US.oxt")), LanguagePackage("es_ES")},
                                sentences);
    EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Out.isEmpty()) << "reported:\n" << run.Out.toStdString();
}

} // namespace
