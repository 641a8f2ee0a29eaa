// Spells two words with the installed component set: prints one line per
// word and exits 0 when the checker judged both as expected.
#include <spell/XQZSpellChecker.h>

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: consumer PACKAGE.oxt\n");
        return 2;
    }
    try {
        TXQZSpellChecker checker;
        TXQZDictFile *file = checker.Files()->Add();
        file->SetFileName(QString::fromLocal8Bit(argv[1]));
        file->SetActive(true);
        checker.OpenAll(false, TXQZDictKinds{dkSpell});
        const bool good = checker.Spell(QStringLiteral("hello"));
        const bool bad = checker.Spell(QStringLiteral("helo"));
        std::printf("hello: %s\nhelo: %s\n", good ? "correct" : "misspelled", bad ? "correct" : "misspelled");
        return good && !bad ? 0 : 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "consumer: %s\n", e.what());
        return 2;
    }
}
