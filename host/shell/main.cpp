// fiscal-sql: runs Oracle-dialect statements against a database file.
//
//   fiscal-sql [--init] DBFILE [-e STATEMENT]...
//
// Without -e, statements come from standard input, each ended by a line that
// holds only "/".  Result sets print as tab-separated lines (column names
// first); errors go to standard error and the exit status is 1.
#include "Embedded.h"
#include "HostDb.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>
#include <iostream>

namespace {

// Runs one statement; prints its rows.  Returns false after printing an error.
bool runOne(sql::Session &session, const QString &text, QTextStream &out) {
    try {
        auto st = session.prepare(text);
        if (!st->isQuery()) {
            st->execute();
            return true;
        }
        bool header = false;
        while (st->next()) {
            if (!header) {
                QStringList names;
                for (int i = 0; i < st->columnCount(); ++i)
                    names << st->column(i).name;
                out << names.join(u'\t') << '\n';
                header = true;
            }
            QStringList cells;
            for (int i = 0; i < st->columnCount(); ++i)
                cells << hostdb::shellText(st->value(i));
            out << cells.join(u'\t') << '\n';
        }
        if (!header) {
            QStringList names;
            for (int i = 0; i < st->columnCount(); ++i)
                names << st->column(i).name;
            out << names.join(u'\t') << '\n';
        }
        out.flush();
        return true;
    } catch (const sql::Error &e) {
        out.flush();
        std::cerr << e.text().toStdString() << std::endl;
        return false;
    }
}

int usage() {
    std::cerr << "usage: fiscal-sql [--init] DBFILE [-e STATEMENT]...\n";
    return 2;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    bool init = false;
    QString file;
    QStringList statements;
    bool fromArgs = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("--init"))
            init = true;
        else if (a == QLatin1String("-e")) {
            if (i + 1 >= args.size())
                return usage();
            statements << args[++i];
            fromArgs = true;
        } else if (a.startsWith(u'-'))
            return usage();
        else if (file.isEmpty())
            file = a;
        else
            return usage();
    }
    if (file.isEmpty())
        return usage();
    if (!init && !QFile::exists(file)) {
        std::cerr << "fiscal-sql: " << file.toStdString()
                  << ": no such database (use --init to create it)\n";
        return 1;
    }

    // The host database's stored code, so its packages answer here too.
    auto routines = hostdb::makeRoutines();
    std::unique_ptr<sql::EmbeddedSession> session;
    try {
        sql::OpenOptions opt;
        opt.create = init;
        session = sql::openEmbedded(file, routines, opt);
    } catch (const sql::Error &e) {
        std::cerr << e.text().toStdString() << std::endl;
        return 1;
    }

    QTextStream out(stdout);
    bool ok = true;
    if (fromArgs) {
        for (const QString &s : statements)
            ok = runOne(*session, s, out) && ok;
        return ok ? 0 : 1;
    }
    QTextStream in(stdin);
    QString current;
    auto flush = [&] {
        if (!current.trimmed().isEmpty())
            ok = runOne(*session, current, out) && ok;
        current.clear();
    };
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.trimmed() == QLatin1String("/")) {
            flush();
            continue;
        }
        current += line + u'\n';
    }
    flush();
    return ok ? 0 : 1;
}
