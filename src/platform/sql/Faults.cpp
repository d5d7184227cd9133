/*
 * Wraps an embedded session and makes it fail on demand, at a chosen statement run or at the next
 * commit. prepare() hands out statements that report to aboutToRun() before they run; it counts
 * the runs and raises the planned fault when the count is reached, so the inner statement does not
 * run. commit() handles its own fault apart from that count. The wrapper and its statements hold
 * plain references, so the inner session must outlive the wrapper, and the wrapper its statements.
 */
#include "Faults.h"

#include <csignal>

namespace sql {

namespace {

// A statement of the faulty session: counts its runs, then passes on.
class FaultyStatement : public Statement {
public:
    FaultyStatement(FaultySession &session, std::unique_ptr<Statement> inner)
        : session_(session)
        , inner_(std::move(inner)) {}

    QStringList parameterNames() const override { return inner_->parameterNames(); }
    void bind(const QString &name, const QVariant &value) override { inner_->bind(name, value); }
    void clearBindings() override { inner_->clearBindings(); }
    bool isQuery() const override { return inner_->isQuery(); }
    bool next() override {
        // Reading rows is one run however many are fetched, so just the first next() counts.
        // started_ is set after aboutToRun(), which may throw: a start that failed is counted
        // again at the next attempt.
        if (!started_) {
            session_.aboutToRun();
            started_ = true;
        }
        return inner_->next();
    }
    int execute() override {
        session_.aboutToRun();
        started_ = true;
        return inner_->execute();
    }
    void reset() override {
        // After a reset the next fetch is a new run and is counted again.
        started_ = false;
        inner_->reset();
    }
    int columnCount() const override { return inner_->columnCount(); }
    ColumnInfo column(int index) const override { return inner_->column(index); }
    QVariant value(int index) const override { return inner_->value(index); }
    int rowsAffected() const override { return inner_->rowsAffected(); }

private:
    FaultySession &session_;
    std::unique_ptr<Statement> inner_;
    bool started_ = false;
};

} // namespace

FaultySession::FaultySession(EmbeddedSession &inner)
    : inner_(inner) {}

FaultySession::~FaultySession() = default;

void FaultySession::failStatement(int n, Fault fault) {
    // n is counted from now: after 4 runs, n = 2 fails run 6 and n = 1 the very next one.
    failAt_ = run_ + n;
    statementFault_ = fault;
}

void FaultySession::failCommit(Fault fault) {
    commitFault_ = fault;
}

void FaultySession::clear() {
    run_ = 0;
    raised_ = 0;
    failAt_ = 0;
    statementFault_ = Fault::None;
    commitFault_ = Fault::None;
}

Error FaultySession::errorOf(Fault fault) {
    switch (fault) {
    case Fault::Lock:
        return Error(54, QStringLiteral("resource busy and acquire with NOWAIT specified or "
                                        "timeout expired"));
    case Fault::NoSpace:
        return Error(1653, QStringLiteral("unable to extend table: database or disk is full"));
    case Fault::LostConnection:
        return Error(3113, QStringLiteral("end-of-file on communication channel"));
    case Fault::Constraint:
        return Error(1, QStringLiteral("unique constraint (BRAXO_FIS.UK_FALHA_SIMULADA) "
                                       "violated"));
    case Fault::None:
    case Fault::Kill:
        break;
    }
    return Error(600, QStringLiteral("internal error code, arguments: [no fault]"));
}

void FaultySession::raise(Fault fault) {
    ++raised_;
    // SIGKILL cannot be caught, so the process ends here without a rollback or destructors.
    if (fault == Fault::Kill)
        std::raise(SIGKILL);
    // A lost connection takes the server's transaction with it.
    if (fault == Fault::LostConnection && inner_.inTransaction())
        inner_.rollback();
    throw errorOf(fault);
}

void FaultySession::aboutToRun() {
    ++run_;
    if (statementFault_ != Fault::None && run_ == failAt_) {
        // Disarmed before raise(), which does not return normally: the fault strikes once and a
        // repeated statement goes through.
        const Fault fault = statementFault_;
        statementFault_ = Fault::None;
        raise(fault);
    }
}

std::unique_ptr<Statement> FaultySession::prepare(const QString &sqlText) {
    return std::make_unique<FaultyStatement>(*this, inner_.prepare(sqlText));
}

void FaultySession::begin() {
    inner_.begin();
}

void FaultySession::commit() {
    // The fault strikes in place of the inner commit. Unlike raise(), this path rolls back for any
    // error, not just a lost connection.
    if (commitFault_ != Fault::None) {
        const Fault fault = commitFault_;
        commitFault_ = Fault::None;
        ++raised_;
        if (fault == Fault::Kill)
            std::raise(SIGKILL);
        // A commit that fails keeps nothing of the transaction.
        if (inner_.inTransaction())
            inner_.rollback();
        throw errorOf(fault);
    }
    inner_.commit();
}

void FaultySession::rollback() {
    inner_.rollback();
}

bool FaultySession::inTransaction() const {
    return inner_.inTransaction();
}

void FaultySession::setClockOffset(qint64 seconds) {
    inner_.setClockOffset(seconds);
}

qint64 FaultySession::clockOffset() const {
    return inner_.clockOffset();
}

QString FaultySession::fileName() const {
    return inner_.fileName();
}

void FaultySession::setBusyTimeout(int milliseconds) {
    inner_.setBusyTimeout(milliseconds);
}

int FaultySession::busyTimeout() const {
    return inner_.busyTimeout();
}

} // namespace sql
