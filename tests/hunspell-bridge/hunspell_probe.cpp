// A program that reports what the binding found when it started. Built into
// folders of its own (with or without a library named like the bridge beside
// it) and run by the binding tests; its main() runs no QCoreApplication, so
// what it reports was settled during static initialisation.

#include "spell/XQZHunspell.h"

#include <cstdio>

int main()
{
    std::printf("supported=%d dll=%s\n", TXQZNHunspell::IsSupported() ? 1 : 0,
                TXQZNHunspell::GetDllName().toUtf8().constData());
    try {
        TXQZNHunspell *binding = TXQZNHunspell::Get();
        std::printf("spell=%d\n", binding->HunspellSpell(nullptr, QStringLiteral("word")) ? 1 : 0);
    } catch (const Exception &e) {
        std::printf("error=%s\n", e.Message().toUtf8().constData());
    }
    return 0;
}
