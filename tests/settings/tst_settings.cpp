// The settings window driven as a user drives it: option clicks, keys in the pass-mark box, the
// music buttons over a file dialog that answers at once, and the defaults.
#include "common/BankLocks.h"
#include "common/FixtureBank.h"
#include "common/TestPlatform.h"
#include "data/Recordset.h"
#include "data/Settings.h"
#include "data/SharedState.h"
#include "settings/MusicTesting.h"
#include "settings/frmTanzimat.h"
#include "settings/mdlMusic.h"
#include "ui/FileDialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTemporaryDir>

using namespace music;

namespace {
QLineEdit* edit(QWidget* form, const char* name) {
    return form->findChild<QLineEdit*>(QString::fromLatin1(name));
}
QRadioButton* option(QWidget* form, int minutes) {
    return form->findChild<QRadioButton*>(QStringLiteral("Opt%1").arg(minutes));
}
QCheckBox* checkBeforeGrading(QWidget* form) {
    return form->findChild<QCheckBox*>(QStringLiteral("chkBarrasiPishAzTashih"));
}
QString checkedOption(QWidget* form) {
    for (int minutes : {10, 15, 25, 45}) {
        if (option(form, minutes)->isChecked())
            return option(form, minutes)->text();
    }
    return QStringLiteral("none");
}
} // namespace

class TestSettings : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString defaultTone, chosenTone;
    std::unique_ptr<FixtureBank> bank;
    std::unique_ptr<RunningProgram> program;
    frmMain* main = nullptr;
    QStringList sent;
    QString chosen; // what the file dialog answers; empty: cancelled
    QStringList shownFilters;

    QString storedMusic() {
        Recordset rs;
        rs.open(QStringLiteral("Select Music from tblTanzimat"), bank->connectionString());
        return rs.isEOF() ? QStringLiteral("<no row>") : rs.value(QStringLiteral("Music")).toString();
    }
    bool musicIsNull() {
        Recordset rs;
        rs.open(QStringLiteral("Select Music from tblTanzimat"), bank->connectionString());
        return !rs.isEOF() && rs.value(QStringLiteral("Music")).isNull();
    }
    // The settings window, opened after the first tick started the music.
    QWidget* openSettings() {
        Tick(main);
        return program->Open("Command9");
    }
    QStringList messages() const {
        QStringList out;
        for (const auto& m : program->platform.messages.messages)
            out << m.prompt + u'|' + m.title + u'|' + QString::number(int(m.icon));
        return out;
    }

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        defaultTone = MakeTone(dir.filePath("program/Music.mp3"), 30);
        chosenTone = MakeTone(dir.filePath("my music/chosen song.mp3"), 30);
        QVERIFY2(!defaultTone.isEmpty() && !chosenTone.isEmpty(), "sox makes the test's music");
    }
    void init() {
        bank = std::make_unique<FixtureBank>();
        FixtureBank::fillStandard(*bank);
        QVERIFY2(bank->write(), qPrintable(bank->lastError));
        sent.clear();
        shownFilters.clear();
        chosen.clear();
        mdlMusic::instance().setDefaultFile(defaultTone);
        mdlMusic::instance().setCommandSender([this](const QString& command, QString* reply) {
            sent << command;
            return mciSendString(command, reply);
        });
        SetFileDialogHandler([this](QWidget*, const QString& filter) {
            shownFilters << filter;
            return chosen;
        });
        gMusicFile.clear();
        gMusicDeleted = false;
        program = std::make_unique<RunningProgram>();
        main = program->main;
        QVERIFY(main);
        bank->useAsGlobals();
    }
    void cleanup() {
        program.reset();
        QCOMPARE(Mode(), QStringLiteral("closed"));
        SetFileDialogHandler({});
        mdlMusic::instance().setCommandSender({});
        mdlMusic::instance().setDefaultFile(QCoreApplication::applicationDirPath() + "/Music.mp3");
    }

    void opensWithTheRunsSettings() {
        QWidget* form = openSettings();
        QVERIFY(qobject_cast<frmTanzimat*>(form));
        QCOMPARE(form->windowTitle(), QStringLiteral("تنظيمات"));
        QCOMPARE(checkedOption(form), QStringLiteral("25"));
        QCOMPARE(edit(form, "txtNomre")->text(), QStringLiteral("27"));
        QCOMPARE(edit(form, "txtMusic")->text(), defaultTone); // read at the first tick
        QCOMPARE(ShownText(form, "Label1"), QStringLiteral("حد نمره قبولي در آزمون بين 1 تا 30"));
        QCOMPARE(form->findChild<QPushButton*>("cmdDelete")->toolTip(), QStringLiteral("حذف آهنگ"));
        QCOMPARE(form->findChild<QPushButton*>("cmdMp3Select")->toolTip(), QStringLiteral("انتخاب آهنگ"));
        QVERIFY(messages().isEmpty());

        // The designed client area with the frame of reading aloud and the server's address under
        // it (5070 twips high), the frame centred across the main window and set high.
        QCOMPARE(form->size(), QSize(349, 338));
        const QWidget* frame = form->parentWidget();
        const QSize outer = main->frameGeometry().size();
        QCOMPARE(frame->x(), int((outer.width() - frame->width()) / 2.0));
        QCOMPARE(frame->y(), int((outer.height() - frame->height()) / 2.5));

        // Ctrl+T brings the same window to the front.
        PressKey(Qt::Key_T, Qt::ControlModifier);
        QCOMPARE(main->mdiArea()->activeSubWindow()->widget(), form);
    }

    // The school server's address, typed and left by Tab, is kept in the data folder's bank for
    // the next start; a text that is no address is refused with why, and an empty box clears it.
    void theServerAddressIsKeptForTheNextStart_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("said");
        QTest::newRow("an address") << "postgresql://ravex@10.0.0.5:5432/ravex"
                                    << "postgresql://ravex@10.0.0.5:5432/ravex"
                                    << "";
        QTest::newRow("blanks around it") << "  postgres://ana@school/ravex "
                                          << "postgres://ana@school/ravex"
                                          << "";
        QTest::newRow("with a password") << "postgresql://ana:secret@school/ravex"
                                         << "<none>"
                                         << "رمز عبور";
        QTest::newRow("no address") << "school"
                                    << "<none>"
                                    << "نشاني سرور";
        QTest::newRow("emptied") << ""
                                 << ""
                                 << "";
    }
    void theServerAddressIsKeptForTheNextStart() {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(QString, said);
        QVERIFY(
            WriteSetting(ConnectionString(), kServerAddressSetting, QStringLiteral("postgresql://old@h/db")));
        QWidget* form = openSettings();
        QLineEdit* box = edit(form, "txtServer");
        QCOMPARE(box->text(), QStringLiteral("postgresql://old@h/db"));
        box->setFocus();
        QCOMPARE(QApplication::focusWidget(), box);
        // Ctrl+A is the main window's exam: the text is selected by Home, Shift+End.
        PressKey(Qt::Key_Home);
        PressKey(Qt::Key_End, Qt::ShiftModifier);
        PressKey(Qt::Key_Delete);
        QTest::keyClicks(QApplication::focusWidget(), typed);
        PressKey(Qt::Key_Tab);
        const QString stored =
            ReadSetting(ConnectionString(), kServerAddressSetting, QStringLiteral("<none>"));
        QCOMPARE(stored, kept == QLatin1String("<none>") ? QStringLiteral("postgresql://old@h/db") : kept);
        if (said.isEmpty()) {
            QVERIFY(messages().isEmpty());
        } else {
            QCOMPARE(messages().size(), 1);
            QVERIFY2(messages()[0].contains(said), qPrintable(messages()[0]));
        }
    }

    void aDurationLastsTheRun_data() {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QTime>("examTime");
        QTest::newRow("10") << 10 << QTime(0, 11);
        QTest::newRow("15") << 15 << QTime(0, 16);
        QTest::newRow("25") << 25 << QTime(0, 26);
        QTest::newRow("45") << 45 << QTime(0, 46);
    }
    void aDurationLastsTheRun() {
        QFETCH(int, minutes);
        QFETCH(QTime, examTime);
        QWidget* form = openSettings();
        if (minutes == 25) // start from another, so that 25 is a change
            QTest::mouseClick(option(form, 45), Qt::LeftButton);
        QTest::mouseClick(option(form, minutes), Qt::LeftButton);
        QCOMPARE(gExamTime, examTime);
        ClickButton(form, "cmdClose");
        QTest::qWait(0);
        QVERIFY(!main->Child("frmTanzimat"));
        form = program->Open("mnuTanzimat");
        QCOMPARE(checkedOption(form), QString::number(minutes));
        QCOMPARE(gExamTime, examTime);
    }

    void theNextExamTakesTheDuration() {
        FixtureBank exam;
        FixtureBank::fillExam(exam);
        QVERIFY2(exam.write(), qPrintable(exam.lastError));
        exam.useAsGlobals();
        QWidget* form = program->Open("Command9");
        QTest::mouseClick(option(form, 10), Qt::LeftButton);
        QWidget* azmoon = program->Open("Command6");
        QVERIFY(azmoon);
        QMetaObject::invokeMethod(azmoon, "tmrAzmoon_Timer");
        QCOMPARE(ShownText(azmoon, "lblTime"), QStringLiteral("00:11"));
        bank->useAsGlobals();
    }

    // Keys in the pass-mark box: S selects the whole text, B is backspace, E goes to the end.
    void thePassMarkAsTyped_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QList<int>>("marks"); // the pass mark after each typed character
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("messages");
        QTest::newRow("backspace to empty") << "EBB" << QList<int>{2, 27} << "27" << 1;
        QTest::newRow("3 then 0") << "S30" << QList<int>{3, 30} << "30" << 0;
        QTest::newRow("31") << "S31" << QList<int>{3, 27} << "27" << 1;
        QTest::newRow("half rounds to even") << "S2.5" << QList<int>{2, 2, 2} << "2.5" << 0;
        QTest::newRow("29.5 rounds up") << "S29.5" << QList<int>{2, 29, 29, 30} << "29.5" << 0;
        QTest::newRow("no number") << "Sx" << QList<int>{27} << "27" << 1;
        QTest::newRow("0 after 27") << "E0" << QList<int>{27} << "27" << 1;
    }
    void thePassMarkAsTyped() {
        QFETCH(QString, keys);
        QFETCH(QList<int>, marks);
        QFETCH(QString, text);
        QFETCH(int, messages);
        QWidget* form = openSettings();
        QLineEdit* box = edit(form, "txtNomre");
        box->setFocus();
        QList<int> seen;
        for (QChar k : keys) {
            if (k == u'S') {
                PressKey(Qt::Key_Home);
                PressKey(Qt::Key_End, Qt::ShiftModifier);
                continue;
            }
            if (k == u'E') {
                PressKey(Qt::Key_End);
                continue;
            }
            const Qt::Key key = k == u'B'   ? Qt::Key_Backspace
                                : k == u'.' ? Qt::Key_Period
                                : k == u'x' ? Qt::Key_X
                                            : Qt::Key(Qt::Key_0 + k.digitValue());
            PressKey(key);
            seen << gPassMark;
        }
        QCOMPARE(seen, marks);
        QCOMPARE(box->text(), text);
        QCOMPARE(this->messages(),
                 QStringList(messages, QStringLiteral("عدد انتخابي بايد بين 1 تا 30 باشد|Ravex V4|0")));
    }

    void passMarkOf_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("mark"); // 0: refused
        QTest::newRow("1") << "1" << 1;
        QTest::newRow("30") << "30" << 30;
        QTest::newRow("29.5") << "29.5" << 30;
        QTest::newRow("2.5") << "2.5" << 2;
        QTest::newRow("3.5") << "3.5" << 4;
        QTest::newRow("leading number") << "12abc" << 12;
        QTest::newRow("30.5") << "30.5" << 0;
        QTest::newRow("0.6") << "0.6" << 0;
        QTest::newRow("0") << "0" << 0;
        QTest::newRow("31") << "31" << 0;
        QTest::newRow("negative") << "-5" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("letters") << "abc" << 0;
    }
    void passMarkOf() {
        QFETCH(QString, text);
        QFETCH(int, mark);
        QCOMPARE(int(frmTanzimat::PassMarkOf(text).value_or(0)), mark);
    }

    void aChosenFilePlaysAtOnce() {
        QWidget* form = openSettings();
        QCOMPARE(Mode(), QStringLiteral("playing"));
        // Even while the music is off, a new file switches it on.
        QTest::mouseClick(MusicButton(main), Qt::LeftButton);
        QCOMPARE(State(main), kOff);
        chosen = chosenTone;
        ClickButton(form, "cmdMp3Select");
        QCOMPARE(shownFilters, QStringList{QStringLiteral("MP3 files (*.mp3)")});
        QCOMPARE(edit(form, "txtMusic")->text(), chosenTone);
        QCOMPARE(gMusicFile, chosenTone);
        QCOMPARE(storedMusic(), chosenTone);
        QCOMPARE(Mode(), QStringLiteral("playing"));
        QCOMPARE(State(main), kOn);
        QCOMPARE(sent.last(), QStringLiteral("play MP3Play"));
        QVERIFY(messages().isEmpty());
    }

    void cancelOrTheSameFileChangesNothing_data() {
        QTest::addColumn<QString>("answer");
        QTest::newRow("cancelled") << "";
        QTest::newRow("the same file") << "same";
        QTest::newRow("the same file, box with blanks") << "blanks";
    }
    void cancelOrTheSameFileChangesNothing() {
        QFETCH(QString, answer);
        QWidget* form = openSettings();
        QLineEdit* box = edit(form, "txtMusic");
        if (answer == QLatin1String("blanks"))
            box->setText(QStringLiteral("  ") + defaultTone + u' ');
        const QString shown = box->text();
        chosen = answer.isEmpty() ? QString() : defaultTone;
        sent.clear();
        ClickButton(form, "cmdMp3Select");
        QCOMPARE(shownFilters.size(), 1);
        QCOMPARE(sent, QStringList()); // not stopped, not restarted
        QCOMPARE(box->text(), shown);
        QCOMPARE(storedMusic(), defaultTone);
        QCOMPARE(Mode(), QStringLiteral("playing"));
    }

    void deletingSwitchesOffAtTheNextTick() {
        QWidget* form = openSettings();
        QCOMPARE(State(main), kOn);
        ClickButton(form, "cmdDelete");
        QCOMPARE(edit(form, "txtMusic")->text(), QString());
        QCOMPARE(storedMusic(), QString());
        QCOMPARE(Mode(), QStringLiteral("closed"));
        QVERIFY(gMusicDeleted);
        QCOMPARE(State(main), kOn); // the button is the next tick's business
        Tick(main);
        QCOMPARE(State(main), kOff);
        Tick(main, 3);
        QCOMPARE(State(main), kOff);
        QCOMPARE(storedMusic(), QString()); // the default is not written back this run
        QVERIFY(messages().isEmpty());
    }

    // The deletion lasts the run only: the next start plays the default file again and stores
    // it, whether this program deleted the music or an older one left the setting NULL.
    void deletedMusicComesBackAfterARestart_data() {
        QTest::addColumn<bool>("byAnOlderProgram");
        QTest::newRow("deleted in the settings window") << false;
        QTest::newRow("NULL left by an older program") << true;
    }
    void deletedMusicComesBackAfterARestart() {
        QFETCH(bool, byAnOlderProgram);
        if (byAnOlderProgram) {
            QVERIFY(bank->exec(QStringLiteral("UPDATE tblTanzimat SET Music = NULL")));
        } else {
            QWidget* form = openSettings();
            ClickButton(form, "cmdDelete");
            Tick(main);
            QCOMPARE(State(main), kOff);
        }
        QCOMPARE(storedMusic(), QString());
        QCOMPARE(musicIsNull(), byAnOlderProgram); // this program stores the empty text

        // A fresh start: the run's memory is gone, the bank is read again.
        program.reset();
        gMusicFile.clear();
        gMusicDeleted = false;
        program = std::make_unique<RunningProgram>();
        main = program->main;
        QVERIFY(main);
        bank->useAsGlobals();
        QCOMPARE(State(main), kOn);
        Tick(main);
        QCOMPARE(Mode(), QStringLiteral("playing"));
        QCOMPARE(gMusicFile, defaultTone);
        QCOMPARE(storedMusic(), defaultTone);
        QCOMPARE(State(main), kOn);
        QVERIFY(messages().isEmpty());
    }

    void defaultsRestoreEverything() {
        QWidget* form = openSettings();
        QTest::mouseClick(option(form, 45), Qt::LeftButton);
        edit(form, "txtNomre")->setFocus();
        PressKey(Qt::Key_Home);
        PressKey(Qt::Key_End, Qt::ShiftModifier);
        PressKey(Qt::Key_5);
        QCOMPARE(gPassMark, quint8(5));
        ClickButton(form, "cmdDelete");
        Tick(main);
        QCOMPARE(State(main), kOff);

        ClickButton(form, "cmdPF");
        QCOMPARE(checkedOption(form), QStringLiteral("25"));
        QCOMPARE(edit(form, "txtNomre")->text(), QStringLiteral("27"));
        QCOMPARE(gExamTime, QTime(0, 26));
        QCOMPARE(gPassMark, quint8(27));
        QCOMPARE(edit(form, "txtMusic")->text(), defaultTone);
        QCOMPARE(storedMusic(), defaultTone);
        QCOMPARE(gMusicFile, defaultTone);
        QCOMPARE(Mode(), QStringLiteral("playing"));
        QCOMPARE(State(main), kOn);
        QVERIFY(messages().isEmpty());
    }

    // Whether grading asks first: the box shows the run's setting, and a click or the space key
    // changes it at once, in memory and in the bank; the defaults turn it back on.
    void theCheckBeforeGrading() {
        const QString cs = bank->connectionString();
        QVERIFY(gCheckBeforeGrading);
        QWidget* form = openSettings();
        QCheckBox* box = checkBeforeGrading(form);
        QVERIFY(box && box->isVisible());
        QCOMPARE(box->text(), QStringLiteral("پيش از تصحيح، سؤالهاي نديده و علامت دار را بپرس"));
        QCOMPARE(box->layoutDirection(), Qt::RightToLeft);
        QVERIFY(box->isChecked());

        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY(!box->isChecked());
        QVERIFY(!gCheckBeforeGrading);
        QCOMPARE(ReadFlag(cs, kCheckBeforeGradingSetting, true), false);

        // Opened again, the window shows it off; the key turns it on and off again.
        ClickButton(form, "cmdClose");
        QTest::qWait(0);
        form = program->Open("mnuTanzimat");
        box = checkBeforeGrading(form);
        QVERIFY(!box->isChecked());
        box->setFocus();
        PressKey(Qt::Key_Space);
        QVERIFY(gCheckBeforeGrading);
        QCOMPARE(ReadFlag(cs, kCheckBeforeGradingSetting, false), true);
        PressKey(Qt::Key_Space);
        QVERIFY(!gCheckBeforeGrading);
        QCOMPARE(ReadFlag(cs, kCheckBeforeGradingSetting, true), false);

        ClickButton(form, "cmdPF");
        QVERIFY(box->isChecked());
        QVERIFY(gCheckBeforeGrading);
        QCOMPARE(ReadFlag(cs, kCheckBeforeGradingSetting, false), true);
        QVERIFY(messages().isEmpty());
    }

    // A bank that refuses the setting: the choice holds for the run, and the learner is told once.
    void aRefusedCheckHoldsForTheRun() {
        QWidget* form = openSettings();
        QCheckBox* box = checkBeforeGrading(form);
        Unwritable readOnly(bank->bankPath());
        if (!readOnly.holds())
            QSKIP("this file system lets the bank be written whatever its permissions");
        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY(!box->isChecked());
        QVERIFY(!gCheckBeforeGrading);
        const QString told = kNotSavedText + u'|' + kAppTitle + u'|' + QString::number(int(MsgIcon::Warning));
        QCOMPARE(messages(), QStringList{told});
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY(!gCheckBeforeGrading);
        QCOMPARE(messages(), QStringList{told});
        QCOMPARE(ReadFlag(bank->connectionString(), kCheckBeforeGradingSetting, true), true);
    }

    void aBankWithoutItsSettingsRowStoresNothing() {
        QWidget* form = openSettings();
        QVERIFY(bank->exec(QStringLiteral("DELETE FROM tblTanzimat")));
        chosen = chosenTone;
        ClickButton(form, "cmdMp3Select");
        QCOMPARE(edit(form, "txtMusic")->text(), defaultTone);
        QCOMPARE(gMusicFile, defaultTone);
        QCOMPARE(Mode(), QStringLiteral("playing")); // the file in use, started again
    }

    void fileFilters_data() {
        QTest::addColumn<QString>("classic");
        QTest::addColumn<QString>("qt");
        QTest::newRow("mp3") << "MP3 files (*.mp3) | *.mp3"
                             << "MP3 files (*.mp3)";
        QTest::newRow("bare description") << "Pictures|*.png"
                                          << "Pictures (*.png)";
        QTest::newRow("two") << "Songs|*.mp3|All files (*.*)|*.*"
                             << "Songs (*.mp3);;All files (*.*)";
    }
    void fileFilters() {
        QFETCH(QString, classic);
        QFETCH(QString, qt);
        QCOMPARE(QtFileFilter(classic), qt);
    }
};

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
