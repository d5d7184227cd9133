// fiscal-sql: runs Oracle-dialect statements against a database file.
//
//   fiscal-sql [--init] [--autocommit] DBFILE [-e STATEMENT]...
//   fiscal-sql [--autocommit] --server "host=... dbname=..." [-e STATEMENT]...
//
// Without -e, statements come from standard input, each ended by a line that
// holds only "/".  Result sets print as tab-separated lines (column names
// first); errors go to standard error and the exit status is 1.
//
// As in Oracle's command-line client, a transaction spans statements: the
// first statement that writes (or SELECT ... FOR UPDATE) takes the write
// lock, COMMIT or ROLLBACK ends it, and leaving the shell commits.  With
// --autocommit (or the line "SET AUTOCOMMIT ON") each statement commits.
#include "Embedded.h"
#include "HostDb.h"
#include "Server.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextStream>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <optional>

namespace {

bool autocommit = false;

// The text of bytes that must be UTF-8; nullopt when they are not (a
// statement is never run with its bytes replaced).
std::optional<QString> utf8(const QByteArray &bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

void invalidUtf8() {
    std::cerr << "ORA-29275: partial multibyte character (the statement is not valid UTF-8 and "
                 "was not run)"
              << std::endl;
}

// The first character of a statement that is not a blank.
QChar firstChar(const QString &text) {
    for (const QChar c : text)
        if (!c.isSpace())
            return c.toUpper();
    return {};
}

// "SET AUTOCOMMIT ON|OFF", a setting of the shell itself.
bool shellSetting(const QString &text) {
    const QString t = text.trimmed();
    if (t.size() < 4 || !t.startsWith(QLatin1String("SET"), Qt::CaseInsensitive) || !t[3].isSpace())
        return false;
    static const QRegularExpression set(
        QStringLiteral("^\\s*SET\\s+AUTOCOMMIT\\s+(ON|OFF)\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = set.match(text);
    if (!m.hasMatch())
        return false;
    autocommit = m.captured(1).compare(QLatin1String("ON"), Qt::CaseInsensitive) == 0;
    return true;
}

// Runs one statement; prints its rows.  Returns false after printing an error.
bool runOne(sql::Session &session, const QString &text, QTextStream &out) {
    if (shellSetting(text))
        return true;
    static const QRegularExpression ends(QStringLiteral("^\\s*(COMMIT|ROLLBACK)\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    try {
        auto st = session.prepare(text);
        // A write opens the transaction that later statements continue.
        const QChar first = firstChar(text);
        const bool mayEnd = first == u'C' || first == u'R';
        if (!st->isQuery() && !autocommit && !(mayEnd && ends.match(text).hasMatch()))
            session.begin();
        struct CommitAfter {
            sql::Session &s;
            ~CommitAfter() {
                try {
                    if (autocommit)
                        s.commit();
                } catch (const sql::Error &e) {
                    out.flush();
                    std::cerr << e.text().toStdString() << std::endl;
                }
            }
            QTextStream &out;
        } commitAfter{session, out};
        if (!st->isQuery()) {
            st->execute();
            return true;
        }
        const int columns = st->columnCount();
        QString line;
        const auto writeHeader = [&] {
            line.clear();
            for (int i = 0; i < columns; ++i) {
                if (i)
                    line += u'\t';
                line += st->column(i).name;
            }
            out << line << '\n';
        };
        bool header = false;
        while (st->next()) {
            if (!header) {
                writeHeader();
                header = true;
            }
            line.clear();
            for (int i = 0; i < columns; ++i) {
                if (i)
                    line += u'\t';
                line += hostdb::shellText(st->value(i));
            }
            out << line << '\n';
        }
        if (!header)
            writeHeader();
        return true;
    } catch (const sql::Error &e) {
        out.flush();
        std::cerr << e.text().toStdString() << std::endl;
        return false;
    }
}

// Lines of standard input, read a block at a time.  Before reading waits
// for more, the output written so far is flushed: a program that feeds
// statements one at a time sees each answer.
class Input {
public:
    explicit Input(QTextStream &out)
        : out_(out) {}
    // The next line without its end; false at the end of the input.
    bool readLine(QByteArray &line) {
        for (;;) {
            const qsizetype nl = buf_.indexOf('\n', pos_);
            if (nl >= 0) {
                line = buf_.mid(pos_, nl - pos_);
                pos_ = nl + 1;
                return true;
            }
            if (end_) {
                if (pos_ >= buf_.size())
                    return false;
                line = buf_.mid(pos_);
                pos_ = buf_.size();
                return true;
            }
            buf_.remove(0, pos_);
            pos_ = 0;
            out_.flush();
            char block[65536];
            const ssize_t n = ::read(STDIN_FILENO, block, sizeof block);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                end_ = true;
            else
                buf_.append(block, n);
        }
    }

private:
    QTextStream &out_;
    QByteArray buf_;
    qsizetype pos_ = 0;
    bool end_ = false;
};

int usage() {
    std::cerr << "usage: fiscal-sql [--init] [--autocommit] DBFILE [-e STATEMENT]...\n"
                 "       fiscal-sql [--autocommit] --server CONNECTION [-e STATEMENT]...\n";
    return 2;
}

} // namespace

int main(int argc, char **argv) {
    // Databases and their journals are private to their owner.
    ::umask(077);
    // No application object: the shell uses no event loop, plug-ins or
    // translations, and starts sooner without one.
    QStringList args;
    for (int i = 1; i < argc; ++i) {
        const auto arg = utf8(QByteArray(argv[i]));
        if (!arg) {
            invalidUtf8();
            return 1;
        }
        args << *arg;
    }
    bool init = false;
    bool server = false;
    QString file;
    QStringList statements;
    bool fromArgs = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("--init"))
            init = true;
        else if (a == QLatin1String("--autocommit"))
            autocommit = true;
        else if (a == QLatin1String("--server")) {
            if (i + 1 >= args.size() || !file.isEmpty())
                return usage();
            file = args[++i];
            server = true;
        } else if (a == QLatin1String("-e")) {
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
    if (!server && !init && !QFile::exists(file)) {
        std::cerr << "fiscal-sql: " << file.toStdString()
                  << ": no such database (use --init to create it)\n";
        return 1;
    }

    // The host database's stored code, so its packages answer here too.
    auto routines = hostdb::makeRoutines();
    std::unique_ptr<sql::Session> session;
    try {
        sql::OpenOptions opt;
        opt.create = init;
        if (server)
            session = sql::openServer(file);
        else
            session = sql::openEmbedded(file, routines, opt);
    } catch (const sql::Error &e) {
        std::cerr << e.text().toStdString() << std::endl;
        return 1;
    }

    QTextStream out(stdout);
    bool ok = true;
    // Leaving the shell commits what is still open.
    const auto finish = [&] {
        out.flush();
        try {
            session->commit();
        } catch (const sql::Error &e) {
            std::cerr << e.text().toStdString() << std::endl;
            ok = false;
        }
        return ok ? 0 : 1;
    };
    if (fromArgs) {
        for (const QString &s : statements)
            ok = runOne(*session, s, out) && ok;
        return finish();
    }
    Input in(out);
    QByteArray current;
    auto flush = [&] {
        if (current.trimmed().isEmpty()) {
            current.clear();
            return;
        }
        if (const auto text = utf8(current)) {
            ok = runOne(*session, *text, out) && ok;
        } else {
            out.flush();
            invalidUtf8();
            ok = false;
        }
        current.clear();
    };
    QByteArray line;
    while (in.readLine(line)) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.trimmed() == "/") {
            flush();
            continue;
        }
        current += line + '\n';
    }
    flush();
    return finish();
}
