// The run-time binding: loading the bridge by file name, all or nothing, and
// the typed calls the dictionaries and the spell checker use.

#include "BridgeTestData.h"
#include "spell/XQZHunspell.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

using ::testing::Contains;
using ::testing::IsEmpty;

namespace {

QByteArray Bytes(const std::string &AData)
{
    // The explicit size keeps any embedded NUL bytes. A file that ReadFile could not open gives an
    // empty string, and so an empty array.
    return QByteArray(AData.data(), static_cast<qsizetype>(AData.size()));
}

TEST(HunspellBinding, ProcessWideInstanceIsLoadedAtStart)
{
    // No Initialize call comes before these checks: the process-wide binding is already loaded at
    // start-up, and Get returns the same pointer every time.
    EXPECT_EQ(TXQZNHunspell::GetDllName(), QStringLiteral("libhunspell-bridge.so"));
    EXPECT_TRUE(TXQZNHunspell::IsSupported());
    TXQZNHunspell *binding = TXQZNHunspell::Get();
    ASSERT_NE(binding, nullptr);
    EXPECT_EQ(binding, TXQZNHunspell::Get());
    EXPECT_NE(binding->Handle(), nullptr);
    // a second Initialize changes nothing
    TXQZNHunspell::Initialize();
    EXPECT_EQ(TXQZNHunspell::Get(), binding);
}

TEST(HunspellBinding, ExceptionCarriesItsMessage)
{
    try {
        // A default-constructed EXQZNHunspell carries a fixed message, the same one the start-up
        // probe prints. Catching it as Exception shows that it is one.
        throw EXQZNHunspell();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Hunspell dll not found"));
    }
}

// FName names the case in test names and in failure output, and FFile is what Load receives.
struct TLoadCase
{
    const char *FName;
    QString FFile;
};

// This lets gtest print a failing case by its name instead of as raw bytes.
std::ostream &operator<<(std::ostream &AOut, const TLoadCase &ACase)
{
    return AOut << ACase.FName;
}

class LoadFailures : public ::testing::TestWithParam<TLoadCase>
{
};

// A library that is missing, is no library, or lacks an entry point is not
// loaded; the process-wide instance is untouched.
TEST_P(LoadFailures, GiveNoBinding)
{
    TXQZNHunspell *before = TXQZNHunspell::Get();
    EXPECT_EQ(TXQZNHunspell::Load(GetParam().FFile), nullptr);
    // A failed Load neither replaces nor disables the process-wide instance.
    EXPECT_EQ(TXQZNHunspell::Get(), before);
    EXPECT_TRUE(TXQZNHunspell::IsSupported());
}

// The generator turns each FName into the instance's name, so the names must stay unique
// identifiers. The last two libraries are built from incomplete_bridge.c with one entry point left
// out, which checks that loading is all or nothing.
INSTANTIATE_TEST_SUITE_P(
    Libraries, LoadFailures,
    ::testing::Values(
        TLoadCase{"Missing", QStringLiteral("libno-such-hunspell-bridge.so")},
        TLoadCase{"MissingPath", QStringLiteral("/nonexistent/libhunspell-bridge.so")},
        TLoadCase{"Empty", QString()},
        TLoadCase{"NotALibrary", TestPaths::DataFile(QStringLiteral("dicts/tiny_utf8.aff"))},
        TLoadCase{"WithoutGenerate",
                  QStringLiteral(XQZ_FIXTURE_LIB_DIR "/libincomplete_bridge_HunspellGenerate.so")},
        TLoadCase{"WithoutHyphenate",
                  QStringLiteral(XQZ_FIXTURE_LIB_DIR "/libincomplete_bridge_HyphenHyphenate.so")}),
    [](const auto &AInfo) { return std::string(AInfo.param.FName); });

TEST(HunspellBinding, LoadFindsTheBridgeBesideTheExecutable)
{
    // A bare file name is resolved to the bridge next to the test executable. Each Load gives an
    // instance separate from Get().
    auto own = TXQZNHunspell::Load(TXQZNHunspell::GetDllName());
    ASSERT_NE(own, nullptr);
    auto byPath = TXQZNHunspell::Load(TestPaths::BinDir() + QStringLiteral("/libhunspell-bridge.so"));
    ASSERT_NE(byPath, nullptr);
    // both work, independently of the process-wide instance
    void *handle = own->HunspellInit(Bytes(BridgeTestData::TestDict("tiny_utf8.aff")),
                                     Bytes(BridgeTestData::TestDict("tiny_utf8.dic")));
    ASSERT_NE(handle, nullptr);
    EXPECT_TRUE(byPath->HunspellSpell(handle, QStringLiteral("apples")));
    own->HunspellFree(handle);
}

// Runs a start-up probe (see hunspell_probe.cpp) and returns what it printed.
QString RunProbe(const QString &APlace, const QString &ALibraryPath)
{
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The inherited LD_LIBRARY_PATH is removed so that only the path given here, if any, is
    // searched. Otherwise the "alone" case could still find the real bridge.
    env.remove(QStringLiteral("LD_LIBRARY_PATH"));
    if (!ALibraryPath.isEmpty())
        env.insert(QStringLiteral("LD_LIBRARY_PATH"), ALibraryPath);
    probe.setProcessEnvironment(env);
    // Each place is a folder under the fixture directory: "alone" holds only the probe, and
    // "beside_incomplete" also holds an incomplete library with the bridge's name.
    probe.start(QStringLiteral(XQZ_FIXTURE_LIB_DIR "/") + APlace + QStringLiteral("/hunspell_probe"), {});
    // After 60 seconds, the returned text cannot match either expected output, so the test fails
    // instead of hanging.
    if (!probe.waitForFinished(60000))
        return QStringLiteral("probe did not finish");
    return QString::fromUtf8(probe.readAllStandardOutput());
}

// Start-up in a process of its own: the library is looked for beside the
// executable first, then on the usual library path; a missing or incomplete
// one leaves the binding unsupported and Get raises.
TEST(HunspellBinding, StartUpFindsTheLibraryAllOrNothing)
{
    // spell=0 because the probe passes a null handle, which spells nothing. In the missing case,
    // Get throws and the probe prints the exception's message.
    const QString ok = QStringLiteral("supported=1 dll=libhunspell-bridge.so\nspell=0\n");
    const QString missing =
        QStringLiteral("supported=0 dll=libhunspell-bridge.so\nerror=Hunspell dll not found\n");
    // nothing beside it, nothing on the path
    EXPECT_EQ(RunProbe(QStringLiteral("alone"), QString()), missing);
    // nothing beside it, the real bridge on the library path
    EXPECT_EQ(RunProbe(QStringLiteral("alone"), TestPaths::BinDir()), ok);
    // an incomplete library beside it wins over the real one on the path
    EXPECT_EQ(RunProbe(QStringLiteral("beside_incomplete"), TestPaths::BinDir()), missing);
}

class BindingCalls : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each test gets three handles from the process-wide binding: the system en_US dictionary,
        // the Latin-1 test dictionary and the en_US hyphenation patterns.
        FBinding = TXQZNHunspell::Get();
        FSpell = FBinding->HunspellInit(Bytes(BridgeTestData::SystemDict("en_US.aff")),
                                        Bytes(BridgeTestData::SystemDict("en_US.dic")));
        FLatin1 = FBinding->HunspellInit(Bytes(BridgeTestData::TestDict("tiny_latin1.aff")),
                                         Bytes(BridgeTestData::TestDict("tiny_latin1.dic")));
        FHyph = FBinding->HyphenInit(Bytes(BridgeTestData::SystemHyphen("hyph_en_US.dic")));
        ASSERT_NE(FSpell, nullptr);
        ASSERT_NE(FLatin1, nullptr);
        ASSERT_NE(FHyph, nullptr);
    }
    void TearDown() override
    {
        FBinding->HunspellFree(FSpell);
        FBinding->HunspellFree(FLatin1);
        FBinding->HyphenFree(FHyph);
    }

    TXQZNHunspell *FBinding = nullptr;
    void *FSpell = nullptr, *FLatin1 = nullptr, *FHyph = nullptr;
};

TEST_F(BindingCalls, WrappersCopyTheLibrarysAnswers)
{
    EXPECT_TRUE(FBinding->HunspellSpell(FSpell, QStringLiteral("hello")));
    EXPECT_FALSE(FBinding->HunspellSpell(FSpell, QStringLiteral("helo")));
    // The word is passed as UTF-16 even though the dictionary is Latin-1, so the binding or bridge
    // converts it to the dictionary's encoding.
    EXPECT_TRUE(FBinding->HunspellSpell(FLatin1, QStringLiteral("Stra\u00dfe")));

    // copies survive the next call on the same handle
    const QStringList first = FBinding->HunspellSuggest(FSpell, QStringLiteral("helo"));
    const QStringList second = FBinding->HunspellSuggest(FSpell, QStringLiteral("recieve"));
    EXPECT_THAT(first, Contains(QStringLiteral("hello")));
    EXPECT_THAT(second, Contains(QStringLiteral("receive")));
    EXPECT_THAT(FBinding->HunspellSuggest(FLatin1, QStringLiteral("Gr\u00f6sse")),
                Contains(QStringLiteral("Gr\u00f6\u00dfe")));

    EXPECT_THAT(FBinding->HunspellStem(FSpell, QStringLiteral("walked")), Contains(QStringLiteral("walk")));
    EXPECT_FALSE(FBinding->HunspellAnalyze(FSpell, QStringLiteral("walked")).isEmpty());

    EXPECT_EQ(FBinding->HyphenHyphenate(FHyph, QStringLiteral("Hyphenation")), QStringLiteral("Hy=phen=ation"));
}

TEST_F(BindingCalls, AddAndGenerateReachTheLibrary)
{
    EXPECT_FALSE(FBinding->HunspellSpell(FLatin1, QStringLiteral("Kn\u00f6del")));
    // Knödel is added with the affixes of the model word Haus from the test dictionary, so the
    // inflected form below becomes correct. 0 is the success result.
    EXPECT_EQ(FBinding->HunspellAddWithAffix(FLatin1, QStringLiteral("Kn\u00f6del"), QStringLiteral("Haus")), 0);
    EXPECT_TRUE(FBinding->HunspellSpell(FLatin1, QStringLiteral("Kn\u00f6dele")));
    EXPECT_EQ(FBinding->HunspellAdd(FSpell, QStringLiteral("qwzzy")), 0);
    EXPECT_TRUE(FBinding->HunspellSpell(FSpell, QStringLiteral("qwzzy")));
    // The inline dictionary gives suffix X, which appends s and is tagged is:plural. Generate
    // takes the form of "cats" (cat plus plural) as its model, so "dog" yields "dogs".
    void *morph = FBinding->HunspellInit(QByteArray("SET UTF-8\nSFX X Y 1\nSFX X 0 s . is:plural\n"),
                                         QByteArray("2\ncat/X po:noun\ndog/X po:noun\n"));
    ASSERT_NE(morph, nullptr);
    EXPECT_THAT(FBinding->HunspellGenerate(morph, QStringLiteral("dog"), QStringLiteral("cats")),
                Contains(QStringLiteral("dogs")));
    FBinding->HunspellFree(morph);
}

TEST_F(BindingCalls, NullHandlesAndUnusableDataAreHarmless)
{
    // An affix file with an empty word list gives a null handle, as do empty hyphenation patterns.
    EXPECT_EQ(FBinding->HunspellInit(QByteArray("SET UTF-8\n"), QByteArray()), nullptr);
    EXPECT_EQ(FBinding->HyphenInit(QByteArray()), nullptr);
    // A null handle spells false, suggests nothing and returns the word without hyphens.
    EXPECT_FALSE(FBinding->HunspellSpell(nullptr, QStringLiteral("hello")));
    EXPECT_THAT(FBinding->HunspellSuggest(nullptr, QStringLiteral("helo")), IsEmpty());
    EXPECT_EQ(FBinding->HyphenHyphenate(nullptr, QStringLiteral("hyphenation")), QStringLiteral("hyphenation"));
    // words with unpaired surrogates
    const QString broken = QStringLiteral("hel") + QChar(0xD800) + QStringLiteral("lo");
    // An unpaired high surrogate cannot be encoded, so the word is treated as unknown and returned
    // unhyphenated.
    EXPECT_FALSE(FBinding->HunspellSpell(FSpell, broken));
    EXPECT_THAT(FBinding->HunspellSuggest(FSpell, broken), IsEmpty());
    EXPECT_EQ(FBinding->HyphenHyphenate(FHyph, broken), broken);
}

} // namespace
