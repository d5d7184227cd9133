// The reliability tests' fixture: a copy of one host database per run, the
// module's session wrapped by the fault injector, every message the user
// would read, and the database's state read through another session.
#pragma once

#include <HostDb.h>

#include <Faults.h>
#include <module/Module.h>

#include <data/Database.h>
#include <ui/Guarded.h>
#include <ui/Prompts.h>

#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace falhas {

// A prompt service that answers every question Yes (confirmations) unless
// told otherwise, and records every box.
class Respostas : public ui::Prompts {
public:
    Respostas() { previous_ = ui::setPrompts(this); }
    ~Respostas() override { ui::setPrompts(previous_); }
    Respostas(const Respostas &) = delete;
    Respostas &operator=(const Respostas &) = delete;

    void message(ui::PromptKind kind, const QString &, const QString &text) override {
        (kind == ui::PromptKind::Information ? informations : errors) << text;
    }
    ui::Answer question(const QString &, const QString &text, bool withCancel) override {
        questions << text;
        return withCancel ? cancelAnswer : ui::Answer::Yes;
    }
    std::optional<QString> input(const QString &, const QString &, const QString &) override {
        return std::nullopt;
    }

    QStringList errors; // error and warning boxes
    QStringList informations;
    QStringList questions;
    ui::Answer cancelAnswer = ui::Answer::No;

private:
    ui::Prompts *previous_ = nullptr;
};

// The database of every run: built once, copied for each run.
class Modelo {
public:
    Modelo() {
        file_ = dir_.filePath(QStringLiteral("modelo.db"));
        qputenv("BRAXO_SETTINGS_FILE", dir_.filePath(QStringLiteral("modulo.ini")).toUtf8());
        qputenv("BRAXO_ROLE_PASSWORD", "SENHADETESTE0123456789ABCDEFG");
        hostdb::DatabaseOptions options;
        options.rolePassword = hostdb::demoRolePassword();
        sql::setDefaultRoutines(routines);
        hostdb::createDatabase(file_, routines, options);
    }
    // Runs statements on the model before any copy is made.
    void prepara(const QStringList &statements) {
        auto s = hostdb::openHostSession(file_, routines, QStringLiteral("ADMIN"));
        for (const QString &st : statements)
            sql::exec(*s, st);
    }
    // A fresh copy of the database.
    QString copia() {
        const QString target = dir_.filePath(QStringLiteral("run-%1.db").arg(++copies_));
        if (!QFile::copy(file_, target))
            qFatal("cannot copy the model database");
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        return target;
    }
    QString dir() const { return dir_.path(); }
    QString file() const { return file_; }

    std::shared_ptr<sql::Routines> routines = hostdb::makeRoutines();

private:
    QTemporaryDir dir_;
    QString file_;
    int copies_ = 0;
};

// One run of an operation: its database copy, the module's faulty session
// and what the user was told.
struct Execucao {
    Execucao(Modelo &modelo, const QString &login, Respostas &boxes)
        : Execucao(modelo.copia(), modelo.routines, login, boxes) {}
    Execucao(const QString &fileName, std::shared_ptr<sql::Routines> routines, const QString &login,
             Respostas &boxes)
        : respostas(boxes) {
        respostas.errors.clear();
        respostas.informations.clear();
        respostas.questions.clear();
        file = fileName;
        inner = hostdb::openHostSession(file, routines, login);
        faulty = std::make_unique<sql::FaultySession>(*inner);
        observer = hostdb::openHostSession(file, routines, QStringLiteral("ADMIN"));
        module::DBSync(faulty->handle());
        ui::setErrorHandler([this](QObject *, const std::exception &e) {
            QString text = QString::fromUtf8(e.what());
            if (auto *d = dynamic_cast<const data::Error *>(&e))
                text = d->message();
            handled << text;
        });
    }

    // What the user reads of every error: boxes, and unhandled errors as
    // the error dialog words them.
    QStringList mensagens() {
        QStringList out = respostas.errors;
        for (const QString &e : handled)
            out << sql::scalar(*observer,
                               QStringLiteral("select braxo.pkg_erro.mensagem_erro(:t) from dual"),
                               {{QStringLiteral("t"), e}})
                       .toString();
        return out;
    }

    QString file;
    std::unique_ptr<sql::EmbeddedSession> inner;
    std::unique_ptr<sql::FaultySession> faulty;
    std::unique_ptr<sql::EmbeddedSession> observer;
    Respostas &respostas; // installed for the whole test program
    QStringList handled;
};

// The rows a query returns, each as one text ("a|b|c"), in its order.
inline QStringList linhas(sql::Session &session, const QString &query) {
    auto st = session.prepare(query);
    QStringList out;
    while (st->next()) {
        QStringList cols;
        for (int c = 0; c < st->columnCount(); ++c) {
            const QVariant v = st->value(c);
            cols << (v.isNull() ? QStringLiteral("∅")
                     : v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong
                         ? sql::numberText(v)
                         : v.toString());
        }
        out << cols.join(u'|');
    }
    return out;
}

// The Portuguese words by which each injected fault must be named.
inline QString causa(sql::Fault fault) {
    switch (fault) {
    case sql::Fault::Lock:
        return QStringLiteral("em uso por outro usuário");
    case sql::Fault::NoSpace:
        return QStringLiteral("espaço");
    case sql::Fault::LostConnection:
        return QStringLiteral("conexão com o servidor de banco de dados");
    case sql::Fault::Constraint:
        return QStringLiteral("já cadastrado");
    default:
        return {};
    }
}

inline const char *codigo(sql::Fault fault) {
    switch (fault) {
    case sql::Fault::Lock:
        return "ORA-00054";
    case sql::Fault::NoSpace:
        return "ORA-01653";
    case sql::Fault::LostConnection:
        return "ORA-03113";
    case sql::Fault::Constraint:
        return "ORA-00001";
    case sql::Fault::Kill:
        return "SIGKILL";
    case sql::Fault::None:
        break;
    }
    return "none";
}

// Finds a widget or object of a window by its objectName; a missing one
// fails the test.
template <class T = QWidget> T *achar(QObject *root, const char *name) {
    T *found = root->findChild<T *>(QLatin1String(name));
    if (!found)
        QTest::qFail(qPrintable(QStringLiteral("no %1").arg(QLatin1String(name))), __FILE__,
                     __LINE__);
    return found;
}

} // namespace falhas
