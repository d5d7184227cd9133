// Fault injection for tests: a session that passes everything to another
// one and makes a chosen statement, or a commit, fail as a real server
// fails.  Statements are counted, never timed, so a test that puts the
// fault at statement N hits the same place on every run.
//
//   sql::FaultySession faulty(*session);       // borrows session
//   module::DBSync(faulty.handle());
//   faulty.failStatement(3, sql::Fault::NoSpace); // the 3rd statement from now
//   ... run the operation ...
//   faulty.statementsRun();                     // how many it ran
//
// Only test programs link this (target fiscal_sql_faults); the engine's own
// sessions know nothing of it.
#pragma once

#include "Embedded.h"

namespace sql {

enum class Fault {
    None,
    Lock,           // ORA-00054: another session holds the row
    NoSpace,        // ORA-01653: the table cannot grow (disk full)
    LostConnection, // ORA-03113: the server went away; its transaction is lost
    Constraint,     // ORA-00001: a unique key refused the row
    Kill,           // the process dies at once (SIGKILL), for crash tests
};

class FaultySession : public EmbeddedSession {
public:
    // Borrows inner, which must outlive this session.
    explicit FaultySession(EmbeddedSession &inner);
    ~FaultySession() override;

    // The n-th statement run from now (1 = the next one) fails with fault
    // before it does anything; the statements before it run normally.
    void failStatement(int n, Fault fault);
    // The next commit fails with fault; the transaction is rolled back.
    void failCommit(Fault fault);
    // No more faults; the count starts again from 0.
    void clear();
    // Statements run (first step of a query, each execute) since the last
    // clear() or construction.
    int statementsRun() const { return run_; }
    // How many faults were raised since the last clear().
    int faultsRaised() const { return raised_; }

    // The error a fault raises (Fault::None and Fault::Kill have none).
    static Error errorOf(Fault fault);

    // Called by a statement of this session as it starts running.
    void aboutToRun();

    // Session
    std::unique_ptr<Statement> prepare(const QString &sqlText) override;
    void begin() override;
    void commit() override;
    void rollback() override;
    bool inTransaction() const override;
    // EmbeddedSession
    void setClockOffset(qint64 seconds) override;
    qint64 clockOffset() const override;
    QString fileName() const override;
    void setBusyTimeout(int milliseconds) override;
    int busyTimeout() const override;

private:
    [[noreturn]] void raise(Fault fault);

    EmbeddedSession &inner_;
    int run_ = 0;
    int raised_ = 0;
    int failAt_ = 0;
    Fault statementFault_ = Fault::None;
    Fault commitFault_ = Fault::None;
};

} // namespace sql
