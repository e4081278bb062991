// The bank on a real PostgreSQL server: made and loaded from the shipped sources, read through the
// same texts as the SQLite bank made from them, an exam taken in the exam window and kept there,
// two PCs' exams apart, and every way a server can fail said in Persian.
#include "app/frmMain.h"
#include "common/SchoolServer.h"
#include "common/TestPlatform.h"
#include "data/BoundSource.h"
#include "data/Connection.h"
#include "data/ExamHistory.h"
#include "data/JetSql.h"
#include "data/Recordset.h"
#include "data/SharedState.h"
#include "data/Sql.h"
#include "exam/frmAzmoon.h"
#include "rules/ExamAssembly.h"
#include "tools/bank/BankWriter.h"
#include "ui/Modal.h"

#include <QDialog>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

namespace {
QString connectionTo(const QString& source) {
    return QStringLiteral("Provider=Microsoft.jet.OLEDB.4.0;Data Source=") + source + u';';
}

// Every row of a text, each as its values joined, as the data layer reads them.
QStringList rowsOf(const QString& connectionString, const QString& text) {
    Recordset rs;
    QStringList out;
    if (!rs.open(text, connectionString))
        return {QStringLiteral("<failed>")};
    for (bool more = rs.moveFirst(); more && !rs.isEOF(); more = rs.moveNext()) {
        QStringList values;
        for (const char* column :
             {"ID", "NoeSoal", "Farsi", "SoorateSoal", "G1", "G2", "G3", "G4", "G_Sahih", "Shekl"})
            values << rs.value(QString::fromLatin1(column)).toString();
        out << values.join(u'|');
    }
    return out;
}

// The IDs a bound source gives, read a page at a time from the first row on.
QStringList pagedIds(const QString& connectionString, const QString& text) {
    BoundSource s;
    s.setConnectionString(connectionString);
    s.setRecordSource(text);
    s.refresh();
    QStringList out;
    for (s.moveFirst(); !s.isEOF(); s.moveNext())
        out << s.value(QStringLiteral("ID")).toString();
    out << QString::number(s.recordCount());
    return out;
}

int examRows(const QString& connectionString) {
    Recordset rs;
    return rs.open(sql::ExamQuestions(), connectionString) ? rs.recordCount() : -1;
}

bool persian(const QString& text) {
    static const QRegularExpression arabicLetters(QStringLiteral("[\\x{0600}-\\x{06FF}]{3}"));
    return arabicLetters.match(text).hasMatch();
}
} // namespace

class TestServer : public QObject {
    Q_OBJECT
    std::unique_ptr<SchoolServer> server;
    BankSource source;
    QTemporaryDir local;
    QString serverBank;
    QString fileBank;

    void needServer() {
        if (server->missing())
            QSKIP(qPrintable(server->error()));
        QVERIFY2(!server->url().isEmpty(), qPrintable(server->error()));
    }

private slots:
    void initTestCase() {
        server = std::make_unique<SchoolServer>();
        source = ReadBankSource(qEnvironmentVariable("RAVEX_BANK_DIR"));
        QVERIFY2(source.errors.isEmpty(), qPrintable(source.errors.join(u'\n')));
        QString error;
        QVERIFY2(WriteBankDatabase(local.filePath(QStringLiteral("515")), source, &error), qPrintable(error));
        fileBank = connectionTo(local.filePath(QStringLiteral("515")));
        if (server->missing() || server->url().isEmpty())
            return;
        QString message;
        QCOMPARE(WriteServerBank(server->url(), source, &message), ServerLoad::Made);
        serverBank = connectionTo(server->url());
        // A login by password alone; a bank of an older version; a database with no bank.
        QVERIFY2(server->addPasswordUser(QStringLiteral("ravex_secret"), QStringLiteral("right")),
                 qPrintable(server->error()));
        QVERIFY2(server->superuser(QStringLiteral("postgres"),
                                   {QStringLiteral("CREATE DATABASE ravex_old OWNER ravex"),
                                    QStringLiteral("CREATE DATABASE ravex_empty OWNER ravex")}),
                 qPrintable(server->error()));
        QCOMPARE(WriteServerBank(server->urlOf(QStringLiteral("ravex_old")), source, &message),
                 ServerLoad::Made);
        QVERIFY(server->superuser(QStringLiteral("ravex_old"),
                                  {QStringLiteral("UPDATE tblSchemaVersion SET Version = 4")}));
    }
    void cleanupTestCase() { server.reset(); }

    // Loaded again, the bank is left as it is: the same rows, nothing added.
    void loadingAgainChangesNothing() {
        needServer();
        const QStringList before = rowsOf(serverBank, QStringLiteral("Select * from tblSoal"));
        QString message;
        QCOMPARE(WriteServerBank(server->url(), source, &message), ServerLoad::Unchanged);
        QCOMPARE(rowsOf(serverBank, QStringLiteral("Select * from tblSoal")), before);
        QCOMPARE(rowsOf(serverBank, QStringLiteral("Select * from tblNoeSoal")).size(),
                 source.categories.size());
        QCOMPARE(before.size(), source.questions.size());
    }

    // Every saved query and every text the windows send gives the same rows, in the same order, on
    // the server as on the file made from the same sources; paged reads too.
    void theWindowsTextsReadTheSameRows_data() {
        QTest::addColumn<QString>("text");
        for (const char* view : {"qrySoalat", "qryTabloha", "qrySoalatOLD", "qrySoalateAzmoon", "qryNoeSoal",
                                 "qryNoeSoaleTabloha", "qryNoeSoalatOLD", "qryNoeSoaleAzmoon"})
            QTest::newRow(view) << QStringLiteral("Select * from ") + QLatin1String(view);
        for (const Collection c :
             {Collection::General, Collection::Signs, Collection::Old, Collection::ExamPool}) {
            const QByteArray n = QByteArray::number(int(c));
            QTest::newRow("categories " + n) << sql::CategoryList(c);
            if (c != Collection::ExamPool)
                QTest::newRow("questions " + n) << sql::Questions(c);
        }
        QTest::newRow("exam pool range") << sql::ExamPoolNumbers(40, 90);
        QTest::newRow("exam pool where") << sql::ExamPoolWhere(QStringLiteral("ID=3 Or ID=120"));
        QTest::newRow("a category") << sql::CategoryFilterPrefix(Collection::Signs) +
                                           source.categories[0].code + u'\'';
        QTest::newRow("in order") << SqliteEngine().QuestionsInOrder({300, 5, 120, 77});
        QTest::newRow("dealt") << SqliteEngine().DealtQuestion(120, {3, 1, 4, 2});
    }
    void theWindowsTextsReadTheSameRows() {
        needServer();
        QFETCH(QString, text);
        // The dialect's own texts are asked of each engine; the windows' texts are the same for both.
        QString onServer = text;
        if (text == SqliteEngine().QuestionsInOrder({300, 5, 120, 77}))
            onServer = PostgresEngine().QuestionsInOrder({300, 5, 120, 77});
        if (text == SqliteEngine().DealtQuestion(120, {3, 1, 4, 2}))
            onServer = PostgresEngine().DealtQuestion(120, {3, 1, 4, 2});
        const QStringList expected = rowsOf(fileBank, text);
        QVERIFY(!expected.isEmpty());
        QCOMPARE(rowsOf(serverBank, onServer), expected);
        if (rowsOf(fileBank, text).first().section(u'|', 0, 0).isEmpty())
            return; // no ID: not read in pages
        QCOMPARE(pagedIds(serverBank, onServer), pagedIds(fileBank, text));
    }

    // An exam drawn in the exam window on the server, answered by keys and graded, is kept there.
    void anExamIsTakenAndKeptOnTheServer() {
        needServer();
        RunningProgram program;
        QVERIFY(program.main);
        gDataDir = local.path() + u'/';
        gConnProvider = QStringLiteral("Provider=Microsoft.jet.OLEDB.4.0;");
        gConnSource = QStringLiteral("Data Source=") + server->url() + u';';
        QStringList verdicts;
        SetModalHandler([&](QDialog* dialog) {
            verdicts << ShownText(dialog, "lblDorost");
            ClickButton(dialog, "Command1");
            return dialog->result();
        });
        const auto unset = qScopeGuard([] { SetModalHandler({}); });
        const int keptBefore = int(KeptExams(ConnectionString()).size());

        QWidget* form = program.Open("Command6");
        QVERIFY(qobject_cast<frmAzmoon*>(form));
        QCOMPARE(ShownText(form, "lblCount"), QStringLiteral("30"));
        QList<int> correct;
        for (const QString& row : rowsOf(ConnectionString(), sql::ExamQuestions()))
            correct << row.section(u'|', 8, 8).toInt();
        QCOMPARE(correct.size(), 30);
        for (int i = 0; i < 30; ++i) {
            PressKey(Qt::Key(Qt::Key_0 + (i < 26 ? correct[i] : correct[i] % 4 + 1))); // four wrong
            PressKey(Qt::Key_Right);
        }
        ClickButton(form, "cmdTashih");
        QCOMPARE(verdicts, QStringList{QStringLiteral("26")});

        const QVector<KeptExamRow> kept = KeptExams(ConnectionString());
        QCOMPARE(int(kept.size()), keptBefore + 1);
        QCOMPARE(kept.first().correct, 26);
        QCOMPARE(kept.first().wrong, 4);
        const PastExam past = ReadPastExam(ConnectionString(), kept.first().examId);
        QVERIFY2(past.problem.isEmpty(), qPrintable(past.problem));
        QCOMPARE(past.answers, 30);
        QVERIFY(!past.categories.isEmpty());
        QVERIFY(!Mistakes(ConnectionString()).isEmpty());
    }

    // Two PCs on one server each have their exam: drawing, reading and emptying it touch their own.
    void twoSessionsKeepTheirExamsApart() {
        needServer();
        const QString before = ServerSession();
        const auto restore = qScopeGuard([&] { SetServerSession(before); });
        SetServerSession(QStringLiteral("pc-one"));
        QVERIFY(AssembleExam(serverBank).ok);
        QCOMPARE(examRows(serverBank), 30);
        const QStringList first = rowsOf(serverBank, sql::ExamQuestions());

        SetServerSession(QStringLiteral("pc-two"));
        QCOMPARE(examRows(serverBank), 0);
        QVERIFY(AssembleExam(serverBank).ok);
        QCOMPARE(examRows(serverBank), 30);
        {
            Connection c(serverBank);
            QVERIFY(QSqlQuery(c.database()).exec(jetsql::Adapt(sql::ClearExam(), Engine(c.database()))));
            QCOMPARE(QSqlQuery(c.database()).exec(PostgresEngine().ClearExamOrder()), true);
        }
        QCOMPARE(examRows(serverBank), 0);

        SetServerSession(QStringLiteral("pc-one"));
        QCOMPARE(rowsOf(serverBank, sql::ExamQuestions()), first);
        Recordset order;
        QVERIFY(order.open(QStringLiteral("tblAzmoonTartib"), serverBank));
        QCOMPARE(order.recordCount(), 30);
    }

    // A server that cannot be used is refused with a Persian sentence, and nothing breaks.
    void aServerThatCannotBeUsedIsSaidSo_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("words");
        QTest::newRow("no user") << "postgresql://127.0.0.1:%1/ravex" << int(BankError::BadAddress)
                                 << "نشاني";
        QTest::newRow("no database") << "postgres://ravex@127.0.0.1:%1" << int(BankError::BadAddress)
                                     << "نشاني";
        QTest::newRow("a password in it")
            << "postgresql://ravex:secret@127.0.0.1:%1/ravex" << int(BankError::BadAddress) << "رمز عبور";
        QTest::newRow("an empty password")
            << "postgresql://ravex:@127.0.0.1:%1/ravex" << int(BankError::BadAddress) << "رمز عبور";
        QTest::newRow("a port nothing answers")
            << "postgresql://ravex@127.0.0.1:1/ravex" << int(BankError::Unreachable) << "در دسترس نيست";
        QTest::newRow("an unknown user")
            << "postgresql://nobody@127.0.0.1:%1/ravex" << int(BankError::Denied) << "نپذيرفت";
        QTest::newRow("a wrong password")
            << "postgresql://ravex_secret@127.0.0.1:%1/ravex" << int(BankError::Denied) << "نپذيرفت";
        QTest::newRow("no such database")
            << "postgresql://ravex@127.0.0.1:%1/elsewhere" << int(BankError::Missing) << "پيدا نشد";
        QTest::newRow("another version")
            << "postgresql://ravex@127.0.0.1:%1/ravex_old" << int(BankError::Version) << "نسخه";
        QTest::newRow("no bank at all")
            << "postgresql://ravex@127.0.0.1:%1/ravex_empty" << int(BankError::Version) << "نسخه";
    }
    void aServerThatCannotBeUsedIsSaidSo() {
        needServer();
        QFETCH(QString, address);
        QFETCH(int, kind);
        QFETCH(QString, words);
        qputenv("PGPASSWORD", "wrong");
        const auto unset = qScopeGuard([] { qunsetenv("PGPASSWORD"); });
        const QString url = address.contains(QLatin1String("%1")) ? address.arg(server->port()) : address;
        Connection c(connectionTo(url));
        QVERIFY(!c.isOpen());
        QCOMPARE(int(c.error()), kind);
        QVERIFY2(c.problem().contains(words), qPrintable(c.problem()));
        QVERIFY(persian(c.problem()));
        // The windows' reads on it come back empty, and say why.
        BoundSource s;
        s.setConnectionString(connectionTo(url));
        s.setRecordSource(sql::Questions(Collection::General));
        s.refresh();
        QCOMPARE(s.recordCount(), 0);
        QCOMPARE(int(s.error()), kind);
    }

    // Started on a server, the program says at once when it cannot use it, and still opens.
    void theProgramSaysWhyItCannotUseTheServer() {
        needServer();
        const auto unset = qScopeGuard([] { qunsetenv("RAVEX_SERVER"); });
        qputenv("RAVEX_SERVER", server->urlOf(QStringLiteral("ravex_old")).toUtf8());
        {
            RunningProgram program;
            QVERIFY(program.main);
            QCOMPARE(program.platform.messages.messages.size(), 1);
            QVERIFY(program.platform.messages.messages[0].prompt.contains(QStringLiteral("نسخه بانك ۴")));
            QCOMPARE(gConnSource,
                     QStringLiteral("Data Source=") + server->urlOf(QStringLiteral("ravex_old")) + u';');
        }
        qputenv("RAVEX_SERVER", server->url().toUtf8());
        // A server it can use asks who practises first; Escape leaves no one named.
        QStringList asked;
        SetModalHandler([&](QDialog* dialog) {
            asked << dialog->objectName();
            dialog->reject();
            return dialog->result();
        });
        const auto unhandle = qScopeGuard([] { SetModalHandler({}); });
        RunningProgram program;
        QVERIFY(program.main);
        QVERIFY(program.platform.messages.messages.isEmpty());
        QCOMPARE(asked, QStringList{QStringLiteral("frmShagerd")});
        QCOMPARE(ServerLearner(), QString());
    }

    // make-datadir refuses a database of another version, and one with the bank's tables but no
    // version, leaving it as it was; the right password from the password file lets a user in.
    void loadingRefusesAnotherBank() {
        needServer();
        QString message;
        QCOMPARE(WriteServerBank(server->urlOf(QStringLiteral("ravex_old")), source, &message),
                 ServerLoad::Refused);
        QVERIFY2(message.contains(QLatin1String("version 4")), qPrintable(message));
        QVERIFY(server->superuser(QStringLiteral("postgres"),
                                  {QStringLiteral("CREATE DATABASE ravex_foreign OWNER ravex")}));
        QVERIFY(server->superuser(QStringLiteral("ravex_foreign"),
                                  {QStringLiteral("CREATE TABLE tblSoal (ID integer)"),
                                   QStringLiteral("GRANT ALL ON tblSoal TO ravex")}));
        QCOMPARE(WriteServerBank(server->urlOf(QStringLiteral("ravex_foreign")), source, &message),
                 ServerLoad::Refused);
        QVERIFY(
            server->superuser(QStringLiteral("ravex_foreign"), {QStringLiteral("SELECT * FROM tblSoal")}));

        QTemporaryDir home;
        QFile pgpass(home.filePath(QStringLiteral("pgpass")));
        QVERIFY(pgpass.open(QIODevice::WriteOnly));
        pgpass.write(QStringLiteral("127.0.0.1:%1:*:ravex_secret:right\n").arg(server->port()).toUtf8());
        pgpass.close();
        pgpass.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        qputenv("PGPASSFILE", pgpass.fileName().toLocal8Bit());
        const auto unset = qScopeGuard([] { qunsetenv("PGPASSFILE"); });
        Connection c(
            connectionTo(server->urlOf(QStringLiteral("ravex_empty"), QStringLiteral("ravex_secret"))));
        QCOMPARE(int(c.error()), int(BankError::Version)); // let in; the database just holds no bank
    }
};

QTEST_MAIN(TestServer)
#include "tst_server.moc"
