// edit-examples: four of the maker's single-line edits in one window.
//
//   SpellEdit     live spelling with the en_US package beside the program
//                 (dictionaries/en_US.oxt); the sentence holds two misspelled
//                 words, marked with a red wavy underline; its menu offers
//                 "Add to dictionary" and "Ignore all" too
//   PasswordEdit  a password field: the text shows as dots and is never spelled
//   CueEdit       a grey "Search" hint while empty and unfocused, and two
//                 buttons inside the frame (clear, upper case)
//   CompleteEdit  auto-complete over about fifty country names: the typed
//                 text is completed inline, a drop-down lists the matches,
//                 and Enter records a new name
//
// The window opens with the focus in SpellEdit; Tab moves down the edits.
// The status line (StatusLabel) tells what the auto-complete did last.
//
//   edit-examples [--dictionary FILE] [--personal FILE] [--screenshot FILE] [--state-file FILE]
//
// --personal names the personal word list that "Add to dictionary" appends
// to (by default the user's own).
//
// --screenshot renders the window to a PNG once it has been painted the
// first time and exits. --state-file lets a script read the window back (see
// ExampleSupport.h).

#include "ExampleSupport.h"
#include "controls/XQZEdit.h"
#include "controls/XQZEditAutoComplete.h"
#include "framework/XQZStringList.h"
#include "spell/XQZSpellChecker.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QFont>
#include <QFormLayout>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>
#include <functional>

namespace {

const char SPELL_TEXT[] = "This sentense has two mistaks in it";
const char PASSWORD_TEXT[] = "pasword";

const char *const COUNTRIES[] = {
    "Argentina", "Australia", "Austria", "Belgium", "Brazil", "Bulgaria", "Canada", "Chile", "China",
    "Colombia", "Croatia", "Czechia", "Denmark", "Egypt", "Estonia", "Finland", "France", "Georgia",
    "Germany", "Ghana", "Greece", "Hungary", "Iceland", "India", "Indonesia", "Ireland", "Israel", "Italy",
    "Japan", "Kenya", "Latvia", "Lithuania", "Mexico", "Morocco", "Netherlands", "New Zealand", "Nigeria",
    "Norway", "Peru", "Poland", "Portugal", "Romania", "Slovakia", "Slovenia", "South Africa", "Spain",
    "Sweden", "Switzerland", "Turkey", "Ukraine", "United Kingdom", "United States", "Uruguay", "Vietnam",
};

// A one-line label that never asks for more width than the window has: a
// long text is cut with an ellipsis (and shown whole in the tooltip), so a
// long recorded name cannot widen the window past the screen.
class TElidedLabel : public QLabel
{
public:
    explicit TElidedLabel(const QString &AText) : QLabel(AText)
    {
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }

    QSize minimumSizeHint() const override { return QSize(0, QLabel::minimumSizeHint().height()); }
    QSize sizeHint() const override { return QSize(0, QLabel::sizeHint().height()); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QRect area = contentsRect();
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
        setToolTip(shown == text() ? QString() : text());
        style()->drawItemText(&painter, area, int(alignment()), palette(), isEnabled(), shown, foregroundRole());
    }
};

TXQZEdit *NewEdit(const char *AName)
{
    auto *edit = new TXQZEdit;
    edit->setObjectName(QString::fromLatin1(AName));
    edit->setMinimumWidth(320);
    return edit;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("edit-examples"));
    // One explicit font: the window looks the same on every machine.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    QApplication::setFont(font);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The single-line edit: spelling, password, cue banner, "
                                                    "buttons and auto-complete."));
    parser.addHelpOption();
    const QCommandLineOption dictionaryOption(QStringLiteral("dictionary"),
                                              QStringLiteral("The dictionary package (.oxt) to spell with."),
                                              QStringLiteral("FILE"));
    const QCommandLineOption screenshotOption(QStringLiteral("screenshot"),
                                              QStringLiteral("Render the window to a PNG file and exit."),
                                              QStringLiteral("FILE"));
    const QCommandLineOption personalOption(QStringLiteral("personal"),
                                            QStringLiteral("The personal word list (words taught with \"Add to dictionary\")."),
                                            QStringLiteral("FILE"));
    parser.addOption(dictionaryOption);
    parser.addOption(personalOption);
    parser.addOption(screenshotOption);
    parser.addOption(StateFileOption());
    parser.process(app);

    const QString package = parser.isSet(dictionaryOption)
                                ? parser.value(dictionaryOption)
                                : DefaultExamplePackage();
    TXQZSpellChecker checker;
    try {
        OpenExamplePackage(checker, package, parser.value(personalOption));
    } catch (const std::exception &e) {
        Err() << "edit-examples: " << e.what() << '\n';
        return 1;
    }

    QWidget window;
    window.setObjectName(QStringLiteral("EditExamples"));
    window.setWindowTitle(QStringLiteral("Single-line edits"));
    auto *outer = new QVBoxLayout(&window);
    auto *form = new QFormLayout;
    outer->addLayout(form);

    TXQZEdit *spellEdit = NewEdit("SpellEdit");
    spellEdit->SetText(QString::fromUtf8(SPELL_TEXT));
    spellEdit->SetSpellChecker(&checker);
    TXQZSpellObject *spellSettings = nullptr;
    if (TXQZSpellChecker::TryGetSettings(spellEdit, spellSettings))
        spellSettings->SetPopupMenu(FULL_POPUPMENU);
    form->addRow(QStringLiteral("Live spelling:"), spellEdit);

    TXQZEdit *passwordEdit = NewEdit("PasswordEdit");
    passwordEdit->SetPasswordChar(QChar(0x25CF));
    passwordEdit->SetText(QString::fromUtf8(PASSWORD_TEXT));
    // Spelled like the others: the mask keeps the password from the checker.
    passwordEdit->SetSpellChecker(&checker);
    form->addRow(QStringLiteral("Password:"), passwordEdit);

    TXQZEdit *cueEdit = NewEdit("CueEdit");
    cueEdit->SetCueBanner(QStringLiteral("Search"));
    TXQZSpecialButton *clearButton = cueEdit->CustomButtons()->Add();
    clearButton->SetCaption(QStringLiteral("\u00D7"));
    clearButton->SetHint(QStringLiteral("Clear"));
    clearButton->Button()->setObjectName(QStringLiteral("ClearButton"));
    TXQZSpecialButton *upperButton = cueEdit->CustomButtons()->Add();
    upperButton->SetCaption(QStringLiteral("A"));
    upperButton->SetHint(QStringLiteral("Upper case"));
    upperButton->Button()->setObjectName(QStringLiteral("UpperButton"));
    cueEdit->SetCustomButtonWidth(20);
    cueEdit->SetOnBtnClick([cueEdit](QObject *, TXQZSpecialButton *, int index) {
        if (index == 0)
            cueEdit->Clear();
        else
            cueEdit->Upper(1, cueEdit->GetLength());
    });
    form->addRow(QStringLiteral("Cue banner:"), cueEdit);

    TXQZStringList countries;
    QStringList names;
    for (const char *name : COUNTRIES)
        names << QString::fromLatin1(name);
    countries.Add()->SetStrings(names);
    TXQZEditAutoComplete complete;
    complete.setObjectName(QStringLiteral("AutoComplete"));
    complete.SetStringList(&countries);
    complete.SetStrListIndex(0);
    complete.SetMode({amText, amPopup});
    complete.SetAddUnknownOn({aaControlReturn});
    complete.SetCaseSensitive(false);
    auto *status = new TElidedLabel(QStringLiteral("%1 countries known").arg(names.size()));
    status->setObjectName(QStringLiteral("StatusLabel"));
    complete.SetOnAdd([status, &countries](QObject *, TXQZBaseEdit *, QString &text, bool &, TXQZAutoCompleteSource &) {
        status->setText(QStringLiteral("Recorded \"%1\" (%2 countries known)")
                            .arg(text)
                            .arg(countries.Items(0)->Strings().size() + 1));
    });
    complete.SetOnSelect([status](QObject *, TXQZBaseEdit *, const QString &text) {
        status->setText(QStringLiteral("Chose \"%1\"").arg(text));
    });
    TXQZEdit *completeEdit = NewEdit("CompleteEdit");
    completeEdit->SetAutoComplete(&complete);
    form->addRow(QStringLiteral("Country:"), completeEdit);
    outer->addWidget(status);
    outer->addStretch();

    QWidget::setTabOrder(spellEdit, passwordEdit);
    QWidget::setTabOrder(passwordEdit, cueEdit);
    QWidget::setTabOrder(cueEdit, completeEdit);

    window.resize(460, 190);
    if (parser.isSet(screenshotOption)) {
        const QString shot = parser.value(screenshotOption);
        new AfterFirstPaint(&window, [&window, shot] {
            int status = 0;
            if (!window.grab().save(shot, "PNG")) {
                Err() << "edit-examples: cannot write " << shot << '\n';
                status = 1;
            }
            QCoreApplication::exit(status);
        });
    }
    EnableStateFile(&window, parser.value(StateFileOption()));
    window.show();
    window.activateWindow();
    spellEdit->setFocus();
    return QApplication::exec();
}
