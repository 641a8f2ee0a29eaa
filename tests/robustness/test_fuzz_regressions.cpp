// Every input a fuzz target found a fault with is kept in
// tests/data/regressions/<target>/ and replayed here through the target's own
// code: its property checks must hold, and under the sanitizer build nothing
// may be reported.

#include "FuzzCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int XqzFuzz_scan(const uint8_t *AData, size_t ASize);
extern "C" int XqzFuzz_bridge(const uint8_t *AData, size_t ASize);
extern "C" int XqzFuzz_config(const uint8_t *AData, size_t ASize);

namespace {

using TEntry = int (*)(const uint8_t *, size_t);

struct Target
{
    const char *Name;
    TEntry Entry;
};

const Target TARGETS[] = {
    {"fuzz_scan", XqzFuzz_scan},
    {"fuzz_bridge", XqzFuzz_bridge},
    {"fuzz_config", XqzFuzz_config},
};

struct Reproducer
{
    std::string Target;
    std::string Path;
    std::string Name; // for the test's name: target_file, letters and digits only
};

void PrintTo(const Reproducer &R, std::ostream *AOut)
{
    *AOut << R.Target << "/" << QFileInfo(QString::fromStdString(R.Path)).fileName().toStdString();
}

std::vector<Reproducer> AllReproducers()
{
    std::vector<Reproducer> all;
    for (const Target &t : TARGETS) {
        const QDir dir(QStringLiteral(XQZ_REGRESSIONS_DIR "/") + QLatin1String(t.Name));
        for (const QFileInfo &file : dir.entryInfoList(QDir::Files, QDir::Name)) {
            std::string name = std::string(t.Name) + "_" + file.completeBaseName().toStdString();
            for (char &c : name)
                if (!std::isalnum(static_cast<unsigned char>(c)))
                    c = '_';
            all.push_back({t.Name, file.absoluteFilePath().toStdString(), name});
        }
    }
    return all;
}

class FuzzRegression : public ::testing::TestWithParam<Reproducer>
{
};

TEST_P(FuzzRegression, ReplaysCleanly)
{
    const Reproducer &r = GetParam();
    QFile file(QString::fromStdString(r.Path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << r.Path;
    const QByteArray bytes = file.readAll();
    TEntry entry = nullptr;
    for (const Target &t : TARGETS)
        if (r.Target == t.Name)
            entry = t.Entry;
    ASSERT_NE(entry, nullptr);
    try {
        EXPECT_EQ(entry(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size())), 0);
    } catch (const TFuzzCheckFailure &failure) {
        ADD_FAILURE() << failure.Message;
    }
}

INSTANTIATE_TEST_SUITE_P(Replay, FuzzRegression, ::testing::ValuesIn(AllReproducers()),
                         [](const ::testing::TestParamInfo<Reproducer> &AInfo) { return AInfo.param.Name; });

// The folder exists and holds what the targets found: an empty list would
// silently test nothing.
TEST(FuzzRegressionFolder, HoldsReproducers)
{
    EXPECT_FALSE(AllReproducers().empty());
}

} // namespace
