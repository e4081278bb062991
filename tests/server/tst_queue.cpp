// Exams and practice answers kept while a real PostgreSQL server is busy, killed or down: each is
// on the server exactly once, in the order kept, whatever happens to the server in between; and a
// program started with the server down works on its local copy and sends the queue up later.
#include "app/frmMain.h"
#include "common/SchoolServer.h"
#include "common/TestPlatform.h"
#include "data/Connection.h"
#include "data/ExamHistory.h"
#include "data/LocalCopy.h"
#include "data/Recordset.h"
#include "data/SchoolLink.h"
#include "data/SharedState.h"
#include "data/Sql.h"
#include "data/UploadQueue.h"
#include "exam/frmAzmoon.h"
#include "rules/ExamAssembly.h"
#include "rules/ExamDraw.h"
#include "tools/bank/BankWriter.h"
#include "ui/Modal.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <thread>

namespace {
QString connectionTo(const QString& source) {
    return QStringLiteral("Provider=Microsoft.jet.OLEDB.4.0;Data Source=") + source + u';';
}

// The values of a one-column query on the server, as text, in the query's order.
QStringList column(const QString& url, const QString& text) {
    Connection c(connectionTo(url));
    QSqlQuery q(c.database());
    QStringList out;
    if (!c.isOpen() || !q.exec(text))
        return {QStringLiteral("<failed>")};
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// An exam in the session's dealt order, every answer the first option; told apart by its seconds.
GradedExam examOf(const QString& bank, qint64 seconds) {
    GradedExam exam;
    exam.takenAt = QDateTime(QDate(2026, 3, 1), QTime(9, 0)).addSecs(seconds);
    exam.durationSeconds = seconds;
    exam.passMark = 27;
    Recordset rs;
    if (!rs.open(sql::ExamQuestions(), bank))
        return exam;
    for (bool more = rs.moveFirst(); more && !rs.isEOF(); more = rs.moveNext()) {
        exam.ids << rs.value(QStringLiteral("ID")).toInt();
        exam.shownCorrect << rs.value(QStringLiteral("G_Sahih"));
        exam.shownChosen << 1;
        (rs.value(QStringLiteral("G_Sahih")).toInt() == 1 ? exam.correct : exam.wrong) += 1;
    }
    exam.passed = exam.correct >= exam.passMark;
    return exam;
}

ExamRecord recordOf(qint64 seconds) {
    ExamRecord r;
    r.clientKey = NewClientKey();
    r.takenAt = QDateTime(QDate(2026, 4, 1), QTime(8, 0)).addSecs(seconds).toString(Qt::ISODate);
    r.seconds = seconds;
    r.passMark = 27;
    for (int i = 1; i <= 30; ++i)
        r.answers.append({i, QVariant(i % 4 + 1), QVariant(1)});
    r.correct = 8;
    r.wrong = 22;
    return r;
}
} // namespace

class TestQueue : public QObject {
    Q_OBJECT
    std::unique_ptr<SchoolServer> server;
    QTemporaryDir data;
    QString bank;

    void needServer() {
        if (server->missing())
            QSKIP(qPrintable(server->error()));
        QVERIFY2(!server->url().isEmpty(), qPrintable(server->error()));
    }
    // Exams on the server of the given seconds, in the order the server numbered them.
    QStringList keptSeconds(qint64 from, qint64 to) {
        return column(server->url(),
                      QStringLiteral("SELECT Seconds FROM tblExamHistory WHERE Seconds BETWEEN "
                                     "%1 AND %2 ORDER BY ExamID")
                          .arg(from)
                          .arg(to));
    }

private slots:
    void initTestCase() {
        server = std::make_unique<SchoolServer>();
        gDataDir = data.path() + u'/';
        InitExamRanges();
        if (server->missing() || server->url().isEmpty())
            return;
        QString message;
        QCOMPARE(
            WriteServerBank(server->url(), ReadBankSource(qEnvironmentVariable("RAVEX_BANK_DIR")), &message),
            ServerLoad::Made);
        bank = connectionTo(server->url());
    }
    void init() {
        gDataDir = data.path() + u'/';
        QFile::remove(QueueFile());
        SetLinkedServer(QString());
        SetServerLostHandler({});
    }
    void cleanupTestCase() { server.reset(); }

    // Fifty learners, each on a connection of their own, keep an exam at the same moment: every
    // exam is there once with its thirty answers, and the answer summaries count every answer.
    void fiftyLearnersKeepAtOnce() {
        needServer();
        QVERIFY(AssembleExam(bank).ok);
        QVector<GradedExam> exams;
        for (int i = 0; i < 50; ++i)
            exams << examOf(bank, 1000 + i);
        QCOMPARE(exams[0].ids.size(), 30);
        std::vector<std::thread> learners;
        std::atomic<int> ready{0};
        std::atomic<int> kept{0};
        for (int i = 0; i < 50; ++i)
            learners.emplace_back([&, i] {
                ++ready;
                while (ready < 50)
                    std::this_thread::yield();
                kept += KeepExam(bank, exams[i]).kept ? 1 : 0;
            });
        for (std::thread& t : learners)
            t.join();
        QCOMPARE(kept.load(), 50);
        QCOMPARE(WaitingCount(server->url()), 0); // none needed the queue
        QStringList expected;
        for (int i = 0; i < 50; ++i)
            expected << QString::number(1000 + i);
        QStringList seconds = keptSeconds(1000, 1049);
        seconds.sort();
        QCOMPARE(seconds, expected);
        QCOMPARE(column(server->url(),
                        QStringLiteral("SELECT count(*) FROM tblExamAnswers a JOIN tblExamHistory h "
                                       "USING (ExamID) WHERE h.Seconds BETWEEN 1000 AND 1049")),
                 QStringList{QStringLiteral("1500")});
        // Summed one keep at a time: none overwrote another's sum.
        QCOMPARE(column(server->url(), QStringLiteral("SELECT (SELECT sum(Answered) FROM tblAnswerSummary) = "
                                                      "(SELECT count(*) FROM tblExamAnswers) + "
                                                      "(SELECT count(*) FROM tblPractice)")),
                 QStringList{QStringLiteral("true")});
    }

    // The server goes away between the exam's deal and its keep, and between two practice answers:
    // both wait in the queue (the exam through the shuffle this run dealt), the learner is told
    // once, and the server back takes each once.
    void aWriteThatMeetsTheServerGoneIsQueued() {
        needServer();
        SetLinkedServer(server->url());
        int told = 0;
        SetServerLostHandler([&told] { ++told; });
        QVERIFY(AssembleExam(bank).ok);
        const GradedExam exam = examOf(bank, 40000);
        QCOMPARE(exam.ids.size(), 30);
        const QString practiceBefore =
            column(server->url(), QStringLiteral("SELECT count(*) FROM tblPractice")).value(0);
        QVERIFY2(server->stop(true), qPrintable(server->error()));
        {
            const auto restart = qScopeGuard([&] { server->start(); });
            const KeepResult kept = KeepExam(bank, exam);
            QVERIFY2(kept.kept, qPrintable(kept.reason));
            LeitnerWrite write;
            write.practice.append({exam.ids[0], QDate(2026, 3, 1), true});
            QVERIFY(WriteLeitner(bank, write));
            QCoreApplication::processEvents();
            QCOMPARE(told, 1);
            const QVector<QueuedItem> queued = QueuedItems(server->url());
            QCOMPARE(queued.size(), 2);
            QCOMPARE(queued[0].kind, QStringLiteral("exam"));
            QCOMPARE(queued[1].kind, QStringLiteral("leitner"));
        }
        QCOMPARE(UploadQueue(server->url()).uploaded, 2);
        QCOMPARE(keptSeconds(40000, 40000), QStringList{QStringLiteral("40000")});
        QCOMPARE(column(server->url(), QStringLiteral("SELECT count(*) FROM tblPractice")).value(0).toInt(),
                 practiceBefore.toInt() + 1);
        // The answers went up in the source's numbering, as a keep on the server would have written them.
        QCOMPARE(column(server->url(),
                        QStringLiteral("SELECT count(*) FROM tblExamAnswers a JOIN tblExamHistory h "
                                       "USING (ExamID) JOIN tblSoal s ON s.ID = a.QuestionID "
                                       "WHERE h.Seconds = 40000 AND a.Correct = s.G_Sahih")),
                 QStringList{QStringLiteral("30")});
    }

    // A queue of many exams sent up while the server is killed: the server started again takes the
    // rest, and every exam is there once, in the order queued.
    void aQueueOutlivesTheServerKilledMidUpload() {
        needServer();
        const int n = 300;
        for (int i = 0; i < n; ++i)
            QVERIFY(EnqueueExam(server->url(), recordOf(20000 + i)));
        QCOMPARE(WaitingCount(server->url()), n);
        UploadOutcome first;
        std::thread uploader([&] { first = UploadQueue(server->url()); });
        // Killed once some, not all, are up.
        QTRY_VERIFY_WITH_TIMEOUT(keptSeconds(20000, 20000 + n).size() >= 20, 20000);
        QVERIFY2(server->stop(true), qPrintable(server->error()));
        uploader.join();
        QVERIFY2(first.uploaded < n, "the upload ended before the server was killed");
        QVERIFY(first.waiting > 0);
        QCOMPARE(WaitingCount(server->url()), first.waiting);
        QVERIFY(ServerLost());

        QVERIFY2(server->start(), qPrintable(server->error()));
        const UploadOutcome second = UploadQueue(server->url());
        QVERIFY(second.reached);
        QCOMPARE(second.waiting, 0);
        QVERIFY(!ServerLost());
        QStringList expected;
        for (int i = 0; i < n; ++i)
            expected << QString::number(20000 + i);
        QCOMPARE(keptSeconds(20000, 20000 + n), expected);
        QCOMPARE(column(server->url(),
                        QStringLiteral("SELECT count(*) FROM tblExamAnswers a JOIN tblExamHistory h "
                                       "USING (ExamID) WHERE h.Seconds BETWEEN 20000 AND 20299")),
                 QStringList{QString::number(30 * n)});
    }

    // The server committed but its answer was lost: the item is still queued, and sending it again
    // adds nothing. The same for a step of the Leitner box, whose practice answers count once.
    void aLostAcknowledgementAddsNothing() {
        needServer();
        const ExamRecord exam = recordOf(30000);
        LeitnerWrite write;
        write.put.append({5, 2, QDate(2026, 4, 3), QStringLiteral("print")});
        write.practice.append({5, QDate(2026, 4, 1), true});
        write.practice.append({6, QDate(2026, 4, 1), false});
        const LeitnerRecord box = KeyedLeitner(write);
        const QString practiceBefore =
            column(server->url(), QStringLiteral("SELECT count(*) FROM tblPractice")).value(0);
        {
            Connection c(bank);
            QCOMPARE(DeliverExam(c.database(), exam), Delivery::Done);
            QCOMPARE(DeliverLeitner(c.database(), box), Delivery::Done);
        }
        QVERIFY(EnqueueExam(server->url(), exam));
        QVERIFY(EnqueueLeitner(server->url(), box));
        const UploadOutcome out = UploadQueue(server->url());
        QCOMPARE(out.uploaded, 2);
        QCOMPARE(out.waiting, 0);
        QCOMPARE(keptSeconds(30000, 30000), QStringList{QStringLiteral("30000")});
        QCOMPARE(column(server->url(), QStringLiteral("SELECT count(*) FROM tblPractice")).value(0).toInt(),
                 practiceBefore.toInt() + 2);
        QCOMPARE(column(server->url(), QStringLiteral("SELECT Box FROM tblLeitner WHERE ID = 5")),
                 QStringList{QStringLiteral("2")});
    }

    // A queued exam and step of the box go up under the learner they were kept for, though
    // another learner practises on the PC when the server is back.
    void anItemGoesUpUnderItsOwnLearner() {
        needServer();
        const auto restore = qScopeGuard([] { SetServerLearner(QString()); });
        SetServerLearner(QStringLiteral("مريم"));
        ExamRecord exam = recordOf(48123);
        exam.learner = ServerLearner();
        LeitnerWrite write;
        write.put.append({9, 4, QDate(2026, 4, 5), QStringLiteral("print")});
        write.practice.append({9, QDate(2026, 4, 5), true});
        QVERIFY(EnqueueExam(server->url(), exam));
        QVERIFY(EnqueueLeitner(server->url(), KeyedLeitner(write)));
        SetServerLearner(QStringLiteral("علي"));
        QCOMPARE(UploadQueue(server->url()).uploaded, 2);
        const auto learnerOf = [&](const QString& text) {
            QStringList out;
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("whose"));
            {
                db.setHostName(QStringLiteral("127.0.0.1"));
                db.setPort(QUrl(server->url()).port());
                db.setDatabaseName(QStringLiteral("ravex"));
                db.setUserName(QStringLiteral("postgres"));
                QSqlQuery q(db);
                if (db.open() && q.exec(text))
                    while (q.next())
                        out << q.value(0).toString();
            }
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("whose"));
            return out;
        };
        QCOMPARE(learnerOf(QStringLiteral("SELECT Learner FROM tblExamHistory WHERE Seconds = 48123")),
                 QStringList{QStringLiteral("مريم")});
        QCOMPARE(
            learnerOf(QStringLiteral("SELECT DISTINCT a.Learner FROM tblExamAnswers a JOIN tblExamHistory "
                                     "h USING (ExamID) WHERE h.Seconds = 48123")),
            QStringList{QStringLiteral("مريم")});
        QCOMPARE(learnerOf(QStringLiteral("SELECT Learner || ':' || Box FROM tblLeitner WHERE ID = 9")),
                 QStringList{QStringLiteral("مريم:4")});
    }

    // An item the server refuses (an answer out of range) is set aside, not lost, and the items
    // after it still go up.
    void aRefusedItemIsSetAsideAndTheRestGoUp() {
        needServer();
        ExamRecord bad = recordOf(31000);
        bad.answers[3].chosen = 9; // the server's check refuses it
        QVERIFY(EnqueueExam(server->url(), bad));
        QVERIFY(EnqueueExam(server->url(), recordOf(31001)));
        const UploadOutcome out = UploadQueue(server->url());
        QCOMPARE(out.uploaded, 1);
        QCOMPARE(out.waiting, 0);
        QCOMPARE(keptSeconds(31000, 31001), QStringList{QStringLiteral("31001")});
        const QVector<QueuedItem> left = QueuedItems(server->url());
        QCOMPARE(left.size(), 1);
        QCOMPARE(left[0].clientKey, bad.clientKey);
        QVERIFY(!left[0].held.isEmpty());
    }

    // The local copy holds the server's bank; it is written again only when the bank changed, and
    // a change of the box alone rewrites the box alone.
    void theLocalCopyFollowsTheServer() {
        needServer();
        const QString file = data.filePath(QStringLiteral("copy"));
        QString why;
        QCOMPARE(RefreshLocalCopy(server->url(), file, nullptr, &why), CopyOutcome::Made);
        QCOMPARE(RefreshLocalCopy(server->url(), file), CopyOutcome::Unchanged);
        const auto rows = [](const QString& cs, const QString& text) {
            Recordset rs;
            QStringList out;
            if (!rs.open(text, cs))
                return QStringList{QStringLiteral("<failed>")};
            for (bool more = rs.moveFirst(); more && !rs.isEOF(); more = rs.moveNext())
                out << rs.value(QStringLiteral("ID")).toString() + u'|' +
                           rs.value(QStringLiteral("SoorateSoal")).toString() + u'|' +
                           rs.value(QStringLiteral("G_Sahih")).toString();
            return out;
        };
        for (const Collection c : {Collection::General, Collection::Signs, Collection::Old})
            QCOMPARE(rows(connectionTo(file), sql::Questions(c)), rows(bank, sql::Questions(c)));

        QVERIFY(server->superuser(QStringLiteral("ravex"),
                                  {QStringLiteral("UPDATE tblSoal SET SoorateSoal = 'تازه' "
                                                  "WHERE ID = 1")}));
        QCOMPARE(RefreshLocalCopy(server->url(), file), CopyOutcome::Made);
        QCOMPARE(rows(connectionTo(file), QStringLiteral("Select * from tblSoal WHERE ID = 1"))
                     .value(0)
                     .section(u'|', 1, 1),
                 QStringLiteral("تازه"));
        QVERIFY(
            server->superuser(QStringLiteral("ravex"),
                              {QStringLiteral("INSERT INTO tblLeitner (ID, Box, Due, Fingerprint, Learner) "
                                              "VALUES (7, 3, '2026-05-01', '', '') "
                                              "ON CONFLICT (Learner, ID) DO UPDATE SET Box = 3")}));
        QCOMPARE(RefreshLocalCopy(server->url(), file), CopyOutcome::Made);
        Connection copy(connectionTo(file));
        QSqlQuery q(copy.database());
        QVERIFY(q.exec(QStringLiteral("SELECT Box FROM tblLeitner WHERE ID = 7")) && q.next());
        QCOMPARE(q.value(0).toInt(), 3);
        QCOMPARE(RefreshLocalCopy(server->url(), file), CopyOutcome::Unchanged);
    }

    // Started with the server down: one message; the windows read the local copy; an exam taken
    // there waits in the queue with no second message; the editor says edits wait; the server
    // back, opening a window sends the exam up, once.
    // A server that refuses the program (an unknown user, a missing database, an address with a
    // password in it) is said once, and the program works on: on the last copy of the server's
    // bank where there is one, else on the data folder's own bank.
    void anUnusableServerLeavesTheProgramUsable_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("withCopy");
        QTest::addColumn<QString>("after");
        QTest::newRow("unknown user, copy")
            << QStringLiteral("postgresql://nobody@127.0.0.1:%1/ravex") << true << kOnLocalCopyText;
        QTest::newRow("missing database, copy")
            << QStringLiteral("postgresql://ravex@127.0.0.1:%1/none") << true << kOnLocalCopyText;
        QTest::newRow("unknown user, no copy")
            << QStringLiteral("postgresql://nobody@127.0.0.1:%1/ravex") << false << kOnOwnBankText;
        QTest::newRow("password in the address")
            << QStringLiteral("postgresql://ravex:secret@127.0.0.1:%1/ravex") << false << kOnOwnBankText;
    }
    void anUnusableServerLeavesTheProgramUsable() {
        QFETCH(QString, address);
        QFETCH(bool, withCopy);
        QFETCH(QString, after);
        needServer();
        const auto unset = qScopeGuard([] {
            qunsetenv("RAVEX_SERVER");
            SetModalHandler({});
        });
        qputenv("RAVEX_SERVER", address.arg(QUrl(server->url()).port()).toUtf8());
        QString copyError;
        RunningProgram program([&](const QString& dataDir) {
            gDataDir = dataDir;
            // The copy of the server's bank, or else the PC's own bank (made the same way).
            RefreshLocalCopy(server->url(), withCopy ? LocalCopyFile() : dataDir + QStringLiteral("515"),
                             nullptr, &copyError);
        });
        QVERIFY2(copyError.isEmpty(), qPrintable(copyError));
        QVERIFY(program.main);
        QCOMPARE(program.platform.messages.messages.size(), 1);
        QVERIFY2(program.platform.messages.messages[0].prompt.endsWith(after),
                 qPrintable(program.platform.messages.messages[0].prompt));
        QCOMPARE(DataSourceOf(ConnectionString()),
                 withCopy ? LocalCopyFile() : gDataDir + QStringLiteral("515"));
        SetModalHandler([](QDialog* dialog) {
            ClickButton(dialog, "Command1");
            return dialog->result();
        });
        QWidget* form = program.Open("Command6");
        QVERIFY(qobject_cast<frmAzmoon*>(form));
        QCOMPARE(ShownText(form, "lblCount"), QStringLiteral("30"));
        QCOMPARE(program.platform.messages.messages.size(), 1);
    }

    void startingWithTheServerDown() {
        needServer();
        const auto unset = qScopeGuard([] {
            qunsetenv("RAVEX_SERVER");
            SetModalHandler({});
        });
        qputenv("RAVEX_SERVER", server->url().toUtf8());
        const QStringList before =
            column(server->url(), QStringLiteral("SELECT count(*) FROM tblExamHistory"));
        QString copyError;
        RunningProgram program([&](const QString& dataDir) {
            gDataDir = dataDir;
            if (RefreshLocalCopy(server->url(), LocalCopyFile(), nullptr, &copyError) != CopyOutcome::Made)
                return;
            server->stop(false);
        });
        const auto restart = qScopeGuard([&] { server->start(); });
        QVERIFY2(copyError.isEmpty(), qPrintable(copyError));
        QVERIFY(program.main);
        QCOMPARE(program.platform.messages.messages.size(), 1);
        QCOMPARE(program.platform.messages.messages[0].prompt, kServerLostText);
        QCOMPARE(DataSourceOf(ConnectionString()), LocalCopyFile());

        QStringList verdicts;
        SetModalHandler([&](QDialog* dialog) {
            verdicts << ShownText(dialog, "lblDorost");
            ClickButton(dialog, "Command1");
            return dialog->result();
        });
        QWidget* form = program.Open("Command6");
        QVERIFY(qobject_cast<frmAzmoon*>(form));
        QCOMPARE(ShownText(form, "lblCount"), QStringLiteral("30"));
        for (int i = 0; i < 30; ++i) {
            PressKey(Qt::Key_1);
            PressKey(Qt::Key_Right);
        }
        ClickButton(form, "cmdTashih");
        QCOMPARE(verdicts.size(), 1);
        QTest::qWait(50);
        const QVector<QueuedItem> queued = QueuedItems(server->url());
        QVERIFY(!queued.isEmpty());
        QCOMPARE(queued[0].kind, QStringLiteral("exam"));
        QCOMPARE(program.platform.messages.messages.size(), 1);

        QWidget* editor = program.Open("mnuViraiesh");
        QVERIFY(editor);
        auto* combo = editor->findChild<QComboBox*>(QStringLiteral("cboNoeSoal"));
        QVERIFY(combo && combo->count() > 0);
        combo->setCurrentIndex(0);
        emit combo->activated(0);
        auto* text = editor->findChild<QLineEdit*>(QStringLiteral("txtSoorateSoal"));
        QTest::mouseClick(text, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), text);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("abc"));
        ClickButton(editor, "cmdUpdate");
        QCOMPARE(program.platform.messages.messages.size(), 2);
        QCOMPARE(program.platform.messages.messages[1].prompt, kEditsWaitText);

        QVERIFY2(server->start(), qPrintable(server->error()));
        program.Open("mnuPishraft");
        QTRY_COMPARE_WITH_TIMEOUT(WaitingCount(server->url()), 0, 15000);
        QCOMPARE(
            column(server->url(), QStringLiteral("SELECT count(*) FROM tblExamHistory")).value(0).toInt(),
            before.value(0).toInt() + 1);
        QCOMPARE(program.platform.messages.messages.size(), 2);
    }
};

QTEST_MAIN(TestQueue)
#include "tst_queue.moc"
