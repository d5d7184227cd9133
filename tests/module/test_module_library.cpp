// The module as the host sees it: a library loaded at run time, three C
// functions, the server-clock guard, and nothing left alive after LibExit.
#include "TestHost.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLibrary>
#include <QMessageBox>
#include <QTimer>

namespace {
using DBSyncFn = void (*)(void *, void *);
using ExFn = void (*)(void *, unsigned char);
using LibExitFn = void (*)();

// FISCAL_BIN names a directory and the library is taken from the lib directory beside it. An unset
// variable gives QDir an empty path, which stands for the current directory.
QString libraryPath() {
    return QDir(qEnvironmentVariable("FISCAL_BIN"))
        .filePath(QStringLiteral("../lib/libclassificacao_fiscal.so"));
}

// Top-level widgets that are not the test's own.
int moduleWindows() {
    // Hidden windows count as well as visible ones, so a form that was closed but never deleted
    // still raises the number.
    int n = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (!w->objectName().startsWith(QLatin1String("qt_")) &&
            w->objectName() != QLatin1String("test"))
            ++n;
    return n;
}
} // namespace

// Loads the library once and drives it through its three entry points. Qt Test runs the slots in
// declaration order, and the order matters: nonModalIgnoresClock leaves a window open that
// exitLeavesNothingAndUnloads needs, and unloading comes last because the resolved pointers are
// dead after it.
class TestModuleLibrary : public QObject {
    Q_OBJECT

    std::unique_ptr<TestHost> host_;
    // Declared after host_, so it is destroyed before the host that supplied it.
    std::unique_ptr<sql::EmbeddedSession> session_;
    QLibrary lib_;
    DBSyncFn dbsync_ = nullptr;
    ExFn ex_ = nullptr;
    LibExitFn exit_ = nullptr;
    QStringList seen_;

    // Records what the modal run shows (the list's caption or the message box's
    // text) and closes it.
    // Closes the first modal window that shows (a slow start under load
    // shows it late: the timer looks again until it does, for up to 20 s).
    void closeWhatShows() {
        // Has to run before the modal call, which does not return until its window closes; the
        // timer then fires inside that window's own event loop.
        auto *timer = new QTimer(this);
        // QElapsedTimer is no QObject and can have no parent, so the handler deletes it itself.
        auto *clock = new QElapsedTimer;
        clock->start();
        timer->setInterval(50);
        connect(timer, &QTimer::timeout, this, [this, timer, clock] {
            QWidget *w = QApplication::activeModalWidget();
            if (!w && clock->elapsed() < 20000)
                return;
            // Stopping comes first: another tick would read the clock that is deleted just below.
            timer->stop();
            timer->deleteLater();
            delete clock;
            // The cast of a null pointer gives null, so a timeout with no window passes both tests
            // and is recorded as "nothing".
            if (auto *box = qobject_cast<QMessageBox *>(w)) {
                seen_ << QStringLiteral("box:") + box->text();
                box->accept();
            } else if (w) {
                seen_ << QStringLiteral("form:") + w->windowTitle();
                w->close();
            } else {
                seen_ << QStringLiteral("nothing");
            }
        });
        timer->start();
    }

private slots:
    void initTestCase() {
        host_ = std::make_unique<TestHost>();
        session_ = host_->session();
        lib_.setFileName(libraryPath());
        QVERIFY2(lib_.load(), qPrintable(lib_.errorString()));
        // resolve returns an untyped pointer, or null for an unknown name. The alias must match
        // the exported signature by hand, as nothing checks the cast.
        dbsync_ = reinterpret_cast<DBSyncFn>(lib_.resolve("DBSync"));
        ex_ = reinterpret_cast<ExFn>(lib_.resolve("Ex_F_Classificacao_Fiscal"));
        exit_ = reinterpret_cast<LibExitFn>(lib_.resolve("LibExit"));
        QVERIFY(dbsync_ && ex_ && exit_);
        // nothing else is visible from outside
        QVERIFY(!lib_.resolve("_ZN6module6DBSyncEPv"));
        QVERIFY(!lib_.resolve("qt_plugin_instance"));
    }

    void syncConsumesParameters() {
        hostdb::writeSessionParameters(*session_,
                                       {{QStringLiteral("LANGUAGE"), QStringLiteral("1")},
                                        {QStringLiteral("DEFAULT COMPANY"), QStringLiteral("1")}});
        // The module gets the raw handle of the test's own session, so the table it empties can be
        // counted through that same session afterwards.
        dbsync_(nullptr, session_->handle());
        QCOMPARE(sql::scalar(*session_, QStringLiteral("select count(*) from braxo.braxo_session"))
                     .toInt(),
                 0);
    }

    void clockGuard_data() {
        QTest::addColumn<int>("aheadSeconds");
        QTest::addColumn<int>("modal");
        QTest::addColumn<QString>("shown");
        const QString form = QStringLiteral("form:Classificação Fiscal - Tabela TIPI");
        const QString box =
            QStringLiteral("box:Data/hora do servidor é muito diferente do computador local.");
        QTest::newRow("2:59 ahead") << (2 * 3600 + 59 * 60) << 1 << form;
        // The limit itself still passes: 3 * 3600 = 10800 s opens the form, while 10860 s, one
        // minute more, brings the message box.
        QTest::newRow("3:00 ahead") << 3 * 3600 << 1 << form;
        QTest::newRow("3:01 ahead") << (3 * 3600 + 60) << 1 << box;
        // The distance counts in both directions, so a server that is 10860 s behind is refused as
        // well.
        QTest::newRow("3:01 behind") << -(3 * 3600 + 60) << 1 << box;
        QTest::newRow("same time") << 0 << 1 << form;
    }
    void clockGuard() {
        QFETCH(int, aheadSeconds);
        QFETCH(int, modal);
        QFETCH(QString, shown);
        // Counted before the call, so the final check holds whatever windows already exist.
        const int before = moduleWindows();
        session_->setClockOffset(aheadSeconds);
        seen_.clear();
        closeWhatShows();
        ex_(nullptr, static_cast<unsigned char>(modal));
        // Put back before the first check, because a failing check returns from the slot and would
        // leave the offset set for the slots that follow.
        session_->setClockOffset(0);
        QTRY_COMPARE(seen_.size(), 1);
        QCOMPARE(seen_.first(), shown);
        // the modal list is freed, shown or refused
        QCOMPARE(moduleWindows(), before);
    }

    void nonModalIgnoresClock() {
        // A day ahead is far past the three-hour limit, yet with 0 as the second argument the form
        // must still open.
        session_->setClockOffset(24 * 3600);
        ex_(nullptr, 0);
        session_->setClockOffset(0);
        // The call has already returned here, so the form must be found still visible. It stays
        // open for the next slot.
        bool found = false;
        for (QWidget *w : QApplication::topLevelWidgets())
            found =
                found || (w->isVisible() &&
                          w->windowTitle() == QStringLiteral("Classificação Fiscal - Tabela TIPI"));
        QVERIFY(found);
    }

    void exitLeavesNothingAndUnloads() {
        QVERIFY(moduleWindows() > 0);
        exit_();
        // deleteLater takes effect only when its event is delivered, and no event loop runs at
        // this point. The windows must be gone before unload, since their code lies in the
        // library.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(moduleWindows(), 0);
        QVERIFY(lib_.unload());
        // the host's session is still open
        QCOMPARE(sql::scalar(*session_, QStringLiteral("select count(*) from dual")).toInt(), 1);
    }
};

QTEST_MAIN(TestModuleLibrary)
#include "test_module_library.moc"
