// mkoxt: packs Hunspell and hyphenation dictionaries into an .oxt package.
//
//   mkoxt OUT.oxt --id ID --version V --publisher NAME
//         [--name LANG TEXT]... [--spell NODE LOCALES AFF DIC]...
//         [--hyph NODE LOCALES PATTERNS]... [--fast]
//
// LOCALES is a comma-separated list of tags (en-US,en-GB). Data files are
// stored under their own file names. --fast deflates at the quickest level:
// packages made at build time for tests only need not be small.

#include "OxtPackageBuilder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>
#include <stdexcept>

namespace {

int Usage()
{
    std::fputs("usage: mkoxt OUT.oxt --id ID --version V --publisher NAME\n"
               "             [--name LANG TEXT]... [--spell NODE LOCALES AFF DIC]...\n"
               "             [--hyph NODE LOCALES PATTERNS]... [--fast]\n", stderr);
    return 2;
}

void AddDictionary(OxtPackageBuilder &APackage, const QString &AFormat, const QString &ANode,
                   const QString &ALocales, const QStringList &APaths)
{
    OxtDictionaryNode dictionary{ANode, AFormat, ALocales.split(QLatin1Char(','), Qt::SkipEmptyParts), {}};
    for (const QString &path : APaths) {
        const QString entry = QFileInfo(path).fileName();
        APackage.AddFileFromDisk(entry, path);
        dictionary.Files << entry;
    }
    APackage.Dictionaries << dictionary;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.first().startsWith(QLatin1String("--")))
        return Usage();
    OxtPackageBuilder package;
    try {
        for (int i = 1; i < args.size(); ++i) {
            const QString &opt = args[i];
            auto need = [&](int n) {
                if (i + n >= args.size())
                    throw std::runtime_error(QStringLiteral("%1 needs %2 arguments").arg(opt).arg(n).toStdString());
            };
            if (opt == QLatin1String("--id")) { need(1); package.Identifier = args[++i]; }
            else if (opt == QLatin1String("--version")) { need(1); package.Version = args[++i]; }
            else if (opt == QLatin1String("--publisher")) { need(1); package.Publisher = args[++i]; }
            else if (opt == QLatin1String("--name")) { need(2); package.DisplayNames.append({args[i + 1], args[i + 2]}); i += 2; }
            else if (opt == QLatin1String("--fast")) { package.CompressionLevel = 1; }
            else if (opt == QLatin1String("--spell")) {
                need(4);
                AddDictionary(package, QStringLiteral("DICT_SPELL"), args[i + 1], args[i + 2], {args[i + 3], args[i + 4]});
                i += 4;
            } else if (opt == QLatin1String("--hyph")) {
                need(3);
                AddDictionary(package, QStringLiteral("DICT_HYPH"), args[i + 1], args[i + 2], {args[i + 3]});
                i += 3;
            } else {
                std::fprintf(stderr, "mkoxt: unknown option %s\n", qPrintable(opt));
                return Usage();
            }
        }
        package.WriteTo(args.first());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "mkoxt: %s\n", e.what());
        return 1;
    }
    return 0;
}
