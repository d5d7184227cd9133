// Cost of the engine over SQLite itself: each statement is prepared, bound
// and run to its end, through the engine (Oracle dialect) and through SQLite
// directly (the same statement written for SQLite), and the ratio printed.
#include "Embedded.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// One statement in its two spellings. The engine binds :id and SQLite binds ?1, and both get the
// same value from param() in main. goal is only printed beside the measured ratios; nothing
// compares them with it.
struct Case {
    const char *name;
    const char *oracle;
    const char *native;
    // Total per side, shared out over kRounds: 20000 becomes 2222 runs a round, and 50 becomes 5.
    int iterations;
    bool writes;
    double goal; // engine time / SQLite time
};

// Odd, so the sorted ratios have a true middle one: index 9 / 2 = 4, with four on each side.
constexpr int kRounds = 9;

// The engine's braxo_fis.pai is, inside the SQLite file, one table whose name contains the dot,
// hence the quoted "BRAXO_FIS.PAI". The measuring loop binds a parameter in each case, so a
// statement that needs none carries ":id > 0", which is true for the ids from 1 up that it is
// given.
const Case kCases[] = {
    {"point lookup", "select nome, valor from braxo_fis.pai where id = :id",
     "select nome, valor from \"BRAXO_FIS.PAI\" where id = ?1", 20000, false, 1.15},
    {"nvl and decode",
     "select nvl(nome, '-'), decode(codigo, 1, 'um', 'outro') from braxo_fis.pai where id = :id",
     "select ifnull(nome, '-'), case codigo when 1 then 'um' else 'outro' end from "
     "\"BRAXO_FIS.PAI\" where id = ?1",
     20000, false, 1.15},
    {"concat", "select nome || ' - ' || codigo from braxo_fis.pai where id = :id",
     "select nome || ' - ' || codigo from \"BRAXO_FIS.PAI\" where id = ?1", 20000, false, 1.15},
    {"function in package", "select braxo.pkg_bench.get_empresa from dual where :id > 0",
     "select 1 from dual where ?1 > 0", 20000, false, 1.15},
    // Oracle's order puts nulls last; SQLite's own puts them first, so its
    // side asks for Oracle's order to give the same rows in the same order.
    {"scan and sort",
     "select id, nome from braxo_fis.pai where codigo between 100 and 600 and :id > 0 order by "
     "nome",
     "select id, nome from \"BRAXO_FIS.PAI\" where codigo between 100 and 600 and ?1 > 0 order by "
     "nome nulls last",
     50, false, 1.15},
    {"join",
     "select p.id, f.nome from braxo_fis.pai p left join braxo_fis.filho f on f.id_pai = p.id "
     "where p.id between :id and :id + 500",
     "select p.id, f.nome from \"BRAXO_FIS.PAI\" p left join \"BRAXO_FIS.FILHO\" f on f.id_pai = "
     "p.id "
     "where p.id between ?1 and ?1 + 500",
     500, false, 1.15},
    {"upper like", "select count(*) from braxo_fis.pai where upper(nome) like :id",
     "select count(*) from \"BRAXO_FIS.PAI\" where upper(nome) like ?1", 50, false, 1.3},
    {"update", "update braxo_fis.pai set valor = valor where id = :id",
     "update \"BRAXO_FIS.PAI\" set valor = valor where id = ?1", 20000, true, 1.15},
};

// upper() for the SQLite side: ASCII and the Latin-1 letters, in C.
void latinUpper(sqlite3_context *ctx, int, sqlite3_value **argv) {
    const unsigned char *in = sqlite3_value_text(argv[0]);
    // SQL NULL arrives as a null pointer and goes back as NULL, as the built-in upper() does.
    if (!in) {
        sqlite3_result_null(ctx);
        return;
    }
    // Asked for after sqlite3_value_text, so that the count is that of the UTF-8 form just
    // fetched.
    const int n = sqlite3_value_bytes(argv[0]);
    std::string out(reinterpret_cast<const char *>(in), size_t(n));
    // Folding happens in place, because a letter and its capital take the same number of bytes
    // here. Bytes of other characters pass through unchanged.
    for (size_t i = 0; i < out.size(); ++i) {
        const auto b = static_cast<unsigned char>(out[i]);
        if (b >= 'a' && b <= 'z') {
            out[i] = char(b - 32);
        } else if (b == 0xC3 && i + 1 < out.size()) {
            // U+00E0..U+00FE except U+00F7: the second byte 0xA0..0xBE
            const auto c = static_cast<unsigned char>(out[i + 1]);
            // "ç" is C3 A7 and becomes C3 87, "Ç". B7 is the division sign, which would turn into
            // the multiplication sign. BF, "ÿ", is left out because its capital lies outside this
            // block.
            if (c >= 0xA0 && c <= 0xBE && c != 0xB7)
                out[i + 1] = char(c - 0x20);
            // Steps over the second byte, changed or not, so the loop goes on at the next
            // character.
            ++i;
        }
    }
    // SQLITE_TRANSIENT makes SQLite take its own copy, since out is gone once the function
    // returns.
    sqlite3_result_text(ctx, out.data(), int(out.size()), SQLITE_TRANSIENT);
}

// Mean nanoseconds per call, with the cost of the loop and of the std::function call included for
// whichever side is measured. iterations must not be zero. The index passed to body starts again
// at 0 on each call, so both sides run through the same parameters in each round.
double timeIt(int iterations, const std::function<void(int)> &body) {
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < iterations; ++i)
        body(i);
    return double(t.nsecsElapsed()) / iterations;
}

} // namespace

// One database file is filled through the engine and then opened a second time with plain SQLite,
// so both sides read and write the same rows. Because they share the file, a side must commit its
// writes before the other side starts writing.
int main(int argc, char **argv) {
    // An argument runs only the cases whose name holds it.
    const QByteArray only = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    // A case-sensitive substring test: "update" runs both "update" and "2000 updates, 1 txn". An
    // empty argument counts as none.
    auto wanted = [&](const char *name) {
        return only.isEmpty() || QByteArray(name).contains(only);
    };
    // Declared before the sessions, so it is destroyed after them and the files are removed only
    // once the sessions are gone.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bench.db"));
    auto routines = std::make_shared<sql::Routines>();
    // Returns a constant, so the "function in package" case measures the call itself against a
    // plain "select 1".
    routines->addFunction(QStringLiteral("braxo.pkg_bench.get_empresa"), 0,
                          [](sql::CallContext &, const QVariantList &) { return QVariant(1); });
    auto s = sql::openEmbedded(file, routines);
    sql::exec(*s, QStringLiteral(
                      "create table braxo_fis.pai (id number(10) primary key, nome varchar2(60), "
                      "codigo number(6), valor number(15,2))"));
    sql::exec(*s, QStringLiteral(
                      "create table braxo_fis.filho (id number(10) primary key, id_pai number(10) "
                      "references braxo_fis.pai (id), nome varchar2(60))"));
    // The load is committed before the second connection is opened, as that one sees committed
    // rows only. Within the loop a parent goes in before the child that refers to it.
    s->begin();
    auto ins = s->prepare(
        QStringLiteral("insert into braxo_fis.pai values (:id, :nome, :codigo, :valor)"));
    auto insf = s->prepare(QStringLiteral("insert into braxo_fis.filho values (:id, :pai, :nome)"));
    for (int i = 1; i <= 10000; ++i) {
        ins->bind(QStringLiteral("id"), i);
        // 10007 is prime, so the 10000 names are all different and come in scattered order: row 1
        // gets 7919, row 2 gets 15838 - 10007 = 5831. The sort case therefore has real sorting to
        // do.
        ins->bind(QStringLiteral("nome"), QStringLiteral("Classificação %1").arg(i * 7919 % 10007));
        // Codes run from 0 to 999, ten rows each, so "between 100 and 600" picks 501 * 10 = 5010
        // rows.
        ins->bind(QStringLiteral("codigo"), i % 1000);
        ins->bind(QStringLiteral("valor"), i * 0.25);
        ins->execute();
        // One parent in three has a child, with the same id. The join case reads 501 parents, 167
        // of them with a match and the rest with a null name.
        if (i % 3 == 0) {
            insf->bind(QStringLiteral("id"), i);
            insf->bind(QStringLiteral("pai"), i);
            insf->bind(QStringLiteral("nome"), QStringLiteral("filho %1").arg(i));
            insf->execute();
        }
    }
    s->commit();

    sqlite3 *db = nullptr;
    // A connection of its own to the file the engine has open. The dual table made next is
    // temporary, so it belongs to this connection and does not appear in the shared file.
    sqlite3_open(file.toUtf8().constData(), &db);
    // Foreign keys checked on both sides, as the engine checks them.
    sqlite3_exec(db,
                 "pragma foreign_keys = on; create temp table dual (dummy text); insert into dual "
                 "values ('X');",
                 nullptr, nullptr, nullptr);

    // SQLite's own upper() folds ASCII only; the engine folds accented
    // letters too, so the SQLite side gets an accent-aware upper of its own
    // and both do the same work.
    sqlite3_create_function(db, "upper", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                            &latinUpper, nullptr, nullptr);

    std::printf("%-22s %10s %10s %6s %6s %6s %6s\n", "statement", "engine ns", "sqlite ns", "min",
                "median", "max", "goal");
    for (const Case &c : kCases) {
        if (!wanted(c.name))
            continue;
        const QString oracle = QString::fromUtf8(c.oracle);
        // The kind of parameter is chosen by the case's name, so this text must stay equal to the
        // one in kCases: that statement takes text, the others an integer.
        const bool like = QByteArray(c.name) == "upper like";
        // The integers run from 1 to 9000, so they name existing rows, and the join's upper bound,
        // :id + 500, stays within the 10000 loaded.
        auto param = [&](int i) -> QVariant {
            return like ? QVariant(QStringLiteral("CLASSIFICA%1%").arg(i % 10))
                        : QVariant(1 + i % 9000);
        };
        auto engineSide = [&](int n) {
            if (c.writes)
                s->begin();
            // Preparing is inside the timed body, so each iteration pays for prepare, bind, run
            // and release. The begin and commit around a writing case are left out of the time.
            const double t = timeIt(n, [&](int i) {
                auto st = s->prepare(oracle);
                st->bind(QStringLiteral("id"), param(i));
                while (st->next())
                    st->value(0);
            });
            // Ends the write lock before the other side's turn, as SQLite lets one connection
            // write at a time.
            if (c.writes)
                s->commit();
            return t;
        };
        auto nativeSide = [&](int n) {
            if (c.writes)
                sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            const double t = timeIt(n, [&](int i) {
                sqlite3_stmt *st = nullptr;
                sqlite3_prepare_v3(db, c.native, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr);
                const QVariant p = param(i);
                if (like) {
                    const QByteArray u = p.toString().toUtf8();
                    // u ends with this block, before the statement is stepped, so SQLite has to
                    // copy the text.
                    sqlite3_bind_text(st, 1, u.constData(), int(u.size()), SQLITE_TRANSIENT);
                } else {
                    sqlite3_bind_int(st, 1, p.toInt());
                }
                while (sqlite3_step(st) == SQLITE_ROW)
                    sqlite3_column_text(st, 0);
                // Without this the statement would stay open, and sqlite3_close at the end would
                // refuse to close the connection.
                sqlite3_finalize(st);
            });
            if (c.writes)
                sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            return t;
        };
        // Rounds alternate the sides, and which side goes first.
        const int perRound = std::max(1, c.iterations / kRounds);
        std::vector<double> ratios;
        double engineTotal = 0, nativeTotal = 0;
        for (int r = 0; r < kRounds; ++r) {
            double e = 0, n = 0;
            if (r % 2 == 0) {
                e = engineSide(perRound);
                n = nativeSide(perRound);
            } else {
                n = nativeSide(perRound);
                e = engineSide(perRound);
            }
            engineTotal += e;
            nativeTotal += n;
            // Compares two runs made one right after the other, so a slow spell of the machine
            // tends to weigh on both.
            ratios.push_back(e / n);
        }
        // Sorting puts the smallest ratio first, the median in the middle and the largest last.
        // The two time columns are means over the rounds, so dividing them need not give the
        // median ratio.
        std::sort(ratios.begin(), ratios.end());
        std::printf("%-22s %10.0f %10.0f %6.2f %6.2f %6.2f %6.2f\n", c.name, engineTotal / kRounds,
                    nativeTotal / kRounds, ratios.front(), ratios[ratios.size() / 2], ratios.back(),
                    c.goal);
    }

    // Long transactions: each round, a fresh transaction of kUpdates
    // single-row UPDATEs (a decimal, a text and an integer assigned, each
    // row a different one) then COMMIT, on each side; more rounds than the
    // other cases, since one round is a single transaction.
    if (wanted("2000 updates, 1 txn")) {
        constexpr int kUpdates = 2000, kLongRounds = 15;
        const QString oracle = QStringLiteral("update braxo_fis.pai set valor = :valor, nome = "
                                              ":nome, codigo = :codigo where id = :id");
        const char *native =
            "update \"BRAXO_FIS.PAI\" set valor = ?2, nome = ?3, codigo = ?4 where id = ?1";
        // Steps of 4 reach at most 7996, so the 2000 rows of one transaction are all different. r
        // moves the starting row: r = 1 starts at 7920, reaches 10000 at i = 520 and wraps to 4 at
        // i = 521. Results stay within 1..10000, the ids loaded above.
        auto idOf = [](int r, int i) { return 1 + (i * 4 + r * 7919) % 10000; };
        // Unlike the cases above, the time covers begin and commit too. The result is for the
        // whole transaction and is divided by kUpdates only when printed.
        auto engineSide = [&](int r) {
            QElapsedTimer t;
            t.start();
            s->begin();
            for (int i = 0; i < kUpdates; ++i) {
                auto st = s->prepare(oracle);
                st->bind(QStringLiteral("id"), idOf(r, i));
                st->bind(QStringLiteral("valor"), (i % 1000) * 0.25 + r);
                st->bind(QStringLiteral("nome"), QStringLiteral("Atualizada %1").arg(i));
                st->bind(QStringLiteral("codigo"), i % 1000);
                st->execute();
            }
            s->commit();
            return double(t.nsecsElapsed());
        };
        auto nativeSide = [&](int r) {
            QElapsedTimer t;
            t.start();
            sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            for (int i = 0; i < kUpdates; ++i) {
                sqlite3_stmt *st = nullptr;
                sqlite3_prepare_v3(db, native, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr);
                // Bound by marker number, not by place in the text: ?1 is the id although it
                // stands last in the statement.
                sqlite3_bind_int(st, 1, idOf(r, i));
                sqlite3_bind_double(st, 2, (i % 1000) * 0.25 + r);
                const QByteArray n = QStringLiteral("Atualizada %1").arg(i).toUtf8();
                sqlite3_bind_text(st, 3, n.constData(), int(n.size()), SQLITE_TRANSIENT);
                sqlite3_bind_int(st, 4, i % 1000);
                sqlite3_step(st);
                sqlite3_finalize(st);
            }
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            return double(t.nsecsElapsed());
        };
        // Each side starts with the log written back into the database
        // (untimed): otherwise the automatic checkpoint, with its waits for
        // the disk, falls into whichever side's commit crosses its threshold.
        auto checkpoint = [&] {
            // Passive mode copies what it can without waiting for the other connection.
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        };
        std::vector<double> ratios;
        double engineTotal = 0, nativeTotal = 0;
        for (int r = 0; r < kLongRounds; ++r) {
            double e = 0, n = 0;
            if (r % 2 == 0) {
                checkpoint();
                // Each transaction has its own number, 0 to 29 over the 15 rounds, so the second
                // side of a round does not repeat the rows and values the first has just written.
                e = engineSide(2 * r);
                checkpoint();
                n = nativeSide(2 * r + 1);
            } else {
                checkpoint();
                n = nativeSide(2 * r);
                checkpoint();
                e = engineSide(2 * r + 1);
            }
            engineTotal += e;
            nativeTotal += n;
            ratios.push_back(e / n);
        }
        std::sort(ratios.begin(), ratios.end());
        // Divided by rounds and then by updates, the times are nanoseconds per UPDATE, each with
        // its share of the commit.
        std::printf("%-22s %10.0f %10.0f %6.2f %6.2f %6.2f %6.2f\n", "2000 updates, 1 txn",
                    engineTotal / kLongRounds / kUpdates, nativeTotal / kLongRounds / kUpdates,
                    ratios.front(), ratios[ratios.size() / 2], ratios.back(), 1.2);
    }
    sqlite3_close(db);
    // With a name filter the run ends here; the commit table belongs to the full run only.
    if (!only.isEmpty())
        return 0;

    // Cost of durable commits: the same small transaction (one row written,
    // then COMMIT) with synchronous=FULL, the default, and with NORMAL, the
    // faster setting; the two sides alternate in rounds.
    std::printf("\n%-22s %14s %14s %8s\n", "commit of one row", "FULL ns/commit",
                "NORMAL ns/commit", "ratio");
    // Index 0 is FULL and index 1 is NORMAL, here and in total. Each has its own database file.
    std::unique_ptr<sql::EmbeddedSession> sides[2];
    for (int k = 0; k < 2; ++k) {
        sql::OpenOptions o;
        o.synchronous = k == 0 ? sql::OpenOptions::Sync::Full : sql::OpenOptions::Sync::Normal;
        sides[k] =
            sql::openEmbedded(dir.filePath(QStringLiteral("commit%1.db").arg(k)), routines, o);
        sql::exec(*sides[k],
                  QStringLiteral("create table braxo_fis.taxa (id number(10) primary key, "
                                 "aliquota number(7,4))"));
    }
    double total[2] = {0, 0};
    const int rounds = 10, perRound = 50;
    int id = 0;
    for (int r = 0; r < rounds; ++r) {
        for (int k = 0; k < 2; ++k) {
            // Both sides insert the same ids, which cannot clash as the databases are separate. id
            // moves on only after both have run: round 0 writes 0 to 49, round 1 writes 50 to 99.
            const int first = id;
            total[k] += timeIt(perRound, [&](int i) {
                sides[k]->begin();
                sql::exec(*sides[k], QStringLiteral("insert into braxo_fis.taxa values (:id, :a)"),
                          {{QStringLiteral("id"), first + i}, {QStringLiteral("a"), 1.6525}});
                sides[k]->commit();
            });
        }
        id += perRound;
    }
    // timeIt already gives a mean per commit, so the totals are divided by the rounds alone. A
    // ratio above 1 means FULL costs more.
    std::printf("%-22s %14.0f %14.0f %8.2f\n", "insert + commit", total[0] / rounds,
                total[1] / rounds, total[0] / total[1]);
    return 0;
}
