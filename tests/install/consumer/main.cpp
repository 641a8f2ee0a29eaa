// Uses the installed component set as its README shows: spells two words
// with the checker and gives a QLineEdit live spelling. Prints what it found
// and exits 0 when everything went as expected.
#include <spell/XQZSpellChecker.h>

#include <QApplication>
#include <QLineEdit>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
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
        // Only engine functions are called here: the widgets library must
        // still be loaded, or the line edit cannot get its adapter.
        QLineEdit edit;
        TXQZSpellChecker::EnableControl(&edit, &checker);
        std::printf("line edit: spelled\n");
        return good && !bad ? 0 : 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "consumer: %s\n", e.what());
        return 2;
    }
}
