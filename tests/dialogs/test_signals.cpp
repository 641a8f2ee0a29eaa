// The Qt signals of the full spell check and of the spell checker: each
// follows its handler, with the same arguments, and none comes from an
// object on its way out.

#include "ScanFixture.h"

#include "spell/XQZSpellChecker.h"

#include <QSignalSpy>

namespace scan {
namespace {

using ScanSignals = ScanFixture;

// Each Qt signal follows its handler in the same tick. finished carries the same canceled flag: 1
// after Cancel, 0 when Skip runs out of errors.
TEST_F(ScanSignals, ChangedAndFinishedFollowTheirHandlers)
{
    QLineEdit *line = AddLine(QStringLiteral("good baad text"));
    Show();
    QStringList log;
    Dialog->OnChange = [&](QObject *) { log << QStringLiteral("OnChange"); };
    Dialog->OnFinished = [&](QObject *, bool ACanceled) { log << QStringLiteral("OnFinished(%1)").arg(ACanceled); };
    QObject::connect(Dialog.get(), &TXQZSpellScanDialog::changed, [&] { log << QStringLiteral("changed"); });
    QObject::connect(Dialog.get(), &TXQZSpellScanDialog::finished,
                     [&](bool ACanceled) { log << QStringLiteral("finished(%1)").arg(ACanceled); });

    ASSERT_TRUE(Dialog->Execute(line));
    Fire();
    EXPECT_EQ(log, (QStringList{"OnChange", "changed"}));
    log.clear();
    Dialog->Cancel();
    Fire();
    EXPECT_EQ(log, (QStringList{"OnFinished(1)", "finished(1)"}));
    log.clear();

    // A walk that runs out of errors ends without a cancel.
    ASSERT_TRUE(Dialog->Execute(line));
    Fire();
    log.clear();
    EXPECT_FALSE(Dialog->Skip());
    Fire();
    EXPECT_EQ(log, (QStringList{"OnFinished(0)", "finished(0)"}));
}

// When OnFinished destroys the dialog, the finished signal that would follow is not emitted. The
// tick is sent by hand so the deletion happens inside the timer's delivery.
TEST_F(ScanSignals, AHandlerThatFreesTheDialogStopsItsSignal)
{
    QLineEdit *line = AddLine(QStringLiteral("baad"));
    Show();
    int emitted = 0;
    QObject::connect(Dialog.get(), &TXQZSpellScanDialog::finished, [&] { ++emitted; });
    ASSERT_TRUE(Dialog->Execute(line));
    Fire();
    Dialog->OnFinished = [this](QObject *, bool) { Dialog.reset(); };
    QTimer *timer = Timer();
    Dialog->Cancel();
    QTimerEvent tick(timer->timerId());
    QCoreApplication::sendEvent(timer, &tick);
    EXPECT_EQ(Dialog, nullptr);
    EXPECT_EQ(emitted, 0);
}

// changed fires for each real change (a new ignored word, a colour change) but not for a word
// already ignored. Opening dictionaries emits it too, but destroying the checker must emit
// nothing.
TEST(CheckerSignals, ChangedFollowsTheLinksAndNotTheDestruction)
{
    auto checker = std::make_unique<TXQZSpellChecker>();
    checker->SetPersonalFileName(QString());
    QSignalSpy changed(checker.get(), &TXQZSpellBase::changed);
    checker->IgnoreAll(QStringLiteral("qwzx"));
    EXPECT_EQ(changed.count(), 1);
    checker->IgnoreAll(QStringLiteral("qwzx")); // known already: no change
    EXPECT_EQ(changed.count(), 1);
    checker->SetLiveSpellColor(0x00FF00);
    EXPECT_EQ(changed.count(), 2);

    int afterDestruction = 0;
    QObject::connect(checker.get(), &TXQZSpellBase::changed, [&] { ++afterDestruction; });
    TXQZDictFile *file = checker->Files()->Add();
    file->SetFileName(QStringLiteral(XQZ_BIN_DIR "/dictionaries/en_US.oxt"));
    file->SetActive(true);
    checker->OpenAll(false, TXQZDictKinds{dkSpell});
    ASSERT_GT(afterDestruction, 0);
    afterDestruction = 0;
    // The counter was zeroed just before, so any count now could only come from the destructor.
    checker.reset();
    EXPECT_EQ(afterDestruction, 0);
}

} // namespace
} // namespace scan
