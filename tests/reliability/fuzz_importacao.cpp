// Fuzzing of what comes from outside: the fiscal service's answer and the
// official NCM file through the import, and the filter builder's criteria
// through the engine.  Inputs are mutations of real answers (the shared
// NCM list when FISCAL_SHARED_DATA is set, answers built like the
// service's otherwise) and of criteria a user types.
//
// A finding stops the run with status 1 after printing the input: a crash
// or undefined behaviour (the sanitizer build reports it), an input that
// runs longer than the watchdog allows, an exception other than the
// module's and the engine's own errors, a malformed input that changed the
// table, or a stored row that breaks the table's rules.
//
//   fuzz_importacao [--seconds N] [--seed N] [--quiet]
#include <HostDb.h>

#include <classification/ImportacaoNCM.h>
#include <framework/FiltroGlobal.h>
#include <module/SharedRoutines.h>

#include <data/Database.h>
#include <data/Errors.h>
#include <ui/Prompts.h>

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

// Boxes are counted, never shown.
class Silent : public ui::Prompts {
public:
    void message(ui::PromptKind, const QString &, const QString &) override {}
    ui::Answer question(const QString &, const QString &, bool) override { return ui::Answer::No; }
    std::optional<QString> input(const QString &, const QString &, const QString &) override {
        return std::nullopt;
    }
};

QJsonObject objeto(const QString &code, const QString &description, const QString &stamp) {
    QString formatted = code;
    if (formatted.size() == 8)
        formatted.insert(6, u'.').insert(4, u'.');
    return QJsonObject{{"ncm", code},
                       {"ncm_formatado", formatted},
                       {"descricao", description},
                       {"inicio_vigencia", "2022-04-01 00:00:00"},
                       {"fim_vigencia", "null"},
                       {"codigo_situacao_pc_fisica", "01"},
                       {"aliquota_pis_fisica", "1.65"},
                       {"aliquota_cofins_fisica", 7.6},
                       {"data_ultima_atualizacao", stamp}};
}

// Seeds: service answers and official files, from the real list when given.
QList<QByteArray> sementes() {
    QList<std::pair<QString, QString>> codes; // code, description
    QFile csv(qEnvironmentVariable("FISCAL_SHARED_DATA") + QStringLiteral("/ncm.csv"));
    if (csv.open(QIODevice::ReadOnly)) {
        csv.readLine();
        while (!csv.atEnd() && codes.size() < 300) {
            const QString line = QString::fromUtf8(csv.readLine()).trimmed();
            const qsizetype quote = line.indexOf(u'"');
            codes << std::pair{line.left(8),
                               quote > 0 ? line.mid(quote + 1).section(u'"', 0, 0) : line};
        }
    }
    if (codes.isEmpty())
        for (int i = 0; i < 50; ++i)
            codes << std::pair{QStringLiteral("0101%1").arg(i, 4, 10, QLatin1Char('0')),
                               QStringLiteral("Cavalos %1").arg(i)};
    QList<QByteArray> out;
    // a service answer in three batches
    QJsonArray batches;
    for (int b = 0; b < 3; ++b) {
        QJsonArray batch;
        for (int i = b; i < codes.size(); i += 3)
            batch.append(objeto(codes[i].first, codes[i].second,
                                QStringLiteral("2026-01-1%1 08:00:00").arg(b)));
        batches.append(batch);
    }
    out << QJsonDocument(QJsonObject{{"result", batches}}).toJson();
    // an official file
    QJsonArray items;
    for (const auto &[code, description] : codes) {
        QString dotted = code;
        dotted.insert(6, u'.').insert(4, u'.');
        items.append(QJsonObject{{"Codigo", dotted},
                                 {"Descricao", description},
                                 {"Data_Inicio", "01/04/2022"},
                                 {"Data_Fim", "31/12/9999"},
                                 {"Tipo_Ato", "Res Camex"},
                                 {"Numero_Ato", "272"},
                                 {"Ano_Ato", "2021"}});
    }
    out << QJsonDocument(QJsonObject{{"Data_Ultima_Atualizacao_NCM", "Vigente em 03/04/2026"},
                                     {"Ato", "Resolução Gecex nº 272/2021"},
                                     {"Nomenclaturas", items}})
               .toJson();
    return out;
}

const char *const kTokens[] = {
    "null",
    "-1",
    "1e309",
    "\"\"",
    "\"9999-99-99 99:99:99\"",
    "[",
    "{",
    "]",
    "}",
    "\"2026-02-30 25:61:61\"",
    "0",
    "\"null\"",
    "true",
    "\"\\u0000\"",
    "\"31/02/2024\"",
    "1e-400",
    "\"'\"",
    "\"--\"",
    "\"99\"",
    "\"0101.21.00.00.00\"",
    "\"Vigente em 99/99/9999\"",
    "\"Vigente em 31/12/1899\"",
    "-0",
    "[[[[[[[[[[",
};

QByteArray mutate(QByteArray s, QRandomGenerator &r) {
    const int steps = 1 + int(r.bounded(2));
    for (int k = 0; k < steps && !s.isEmpty(); ++k) {
        const int at = int(r.bounded(quint32(s.size())));
        // most often a value replaced, so that many inputs reach the writing
        const quint32 kind = r.bounded(10);
        switch (kind < 5 ? 3 : kind - 5) {
        case 0: // flip a byte
            s[at] = char(r.bounded(256));
            break;
        case 1: // delete a range
            s.remove(at, int(r.bounded(64)));
            break;
        case 2: // duplicate a range
            s.insert(at, s.mid(at, int(r.bounded(256))));
            break;
        case 3: // a token where a value was
        {
            const qsizetype colon = s.indexOf(':', at);
            if (colon < 0)
                break;
            const qsizetype end = s.indexOf(',', colon);
            const char *token = kTokens[r.bounded(quint32(std::size(kTokens)))];
            s.replace(colon + 1, end < 0 ? 0 : end - colon - 1, token);
            break;
        }
        case 4: // a very long text
            s.insert(at, QByteArray(int(r.bounded(70000)), 'x'));
            break;
        default: // cut the end off
            s.truncate(at);
            break;
        }
    }
    return s;
}

const char *const kCriteria[] = {
    "CODIGO_NCM LIKE '22%'",
    "ALIQUOTA_IPI > 5 AND DESCRICAO IS NOT NULL",
    "INICIO_VIGENCIA >= TO_DATE('01-01-2020', 'DD-MM-YYYY')",
    "NVL(CODIGO_CEST, ' ') = ' ' OR ID_CLASSIFICACAO_FISCAL IN (1, 2, 3)",
    "UPPER(DESCRICAO) LIKE '%VINHO%'",
};

const char *const kCriterionTokens[] = {
    ";",       "'",
    "\"",      ")",
    "(",       "--",
    "/*",      "*/",
    " OR 1=1", "; DELETE BRAXO_FIS.CLASSIFICACAO_FISCAL",
    ":P",      "||",
    "(SELECT", " UNION SELECT * FROM BRAXO.USUARIO",
    "\n/\n",   "\\",
    "%",       "ª",
    "\0",
};

QByteArray mutateCriterion(QByteArray s, QRandomGenerator &r) {
    const int steps = 1 + int(r.bounded(3));
    for (int k = 0; k < steps; ++k) {
        const int at = s.isEmpty() ? 0 : int(r.bounded(quint32(s.size())));
        if (r.bounded(2))
            s.insert(at, kCriterionTokens[r.bounded(quint32(std::size(kCriterionTokens)))]);
        else if (!s.isEmpty())
            s.remove(at, int(r.bounded(8)));
    }
    return s;
}

QString digest(sql::Session &s) {
    return sql::scalar(s, QStringLiteral("select count(*) || '|' || sum(length(ncm) + "
                                         "nvl(length(descricao), 0)) || '|' || "
                                         "max(data_ultima_atualizacao) from braxo_fis.ncm_ws"))
        .toString();
}

std::atomic<qint64> started{0};
std::atomic<bool> busy{false};
QByteArray current;

void report(const char *what, const QByteArray &input) {
    std::fprintf(stderr, "fuzz_importacao: %s\ninput (%lld bytes): %.2000s\n", what,
                 static_cast<long long>(input.size()), input.constData());
}

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int seconds = 20;
    quint32 seed = QRandomGenerator::global()->generate();
    bool quiet = false;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a = argv[i];
        if (a == "--seconds" && i + 1 < argc)
            seconds = std::atoi(argv[++i]);
        else if (a == "--seed" && i + 1 < argc)
            seed = quint32(std::strtoul(argv[++i], nullptr, 10));
        else if (a == "--quiet")
            quiet = true;
    }
    std::printf("fuzz_importacao: seed %u, %d s\n", seed, seconds);
    std::fflush(stdout);

    QTemporaryDir dir;
    qputenv("BRAXO_SETTINGS_FILE", dir.filePath(QStringLiteral("m.ini")).toUtf8());
    const QString file = dir.filePath(QStringLiteral("fuzz.db"));
    auto routines = hostdb::makeRoutines();
    sql::setDefaultRoutines(routines);
    hostdb::createDatabase(file, routines, {.rolePassword = QStringLiteral("FUZZ")});
    auto session = hostdb::openHostSession(file, routines, QStringLiteral("ADMIN"));
    data::Database db;
    db.setAlias(module::kDataBase);
    db.attach(session.get());
    Silent silent;
    ui::setPrompts(&silent);

    // The watchdog: one input may take this long.
    std::thread([] {
        for (;;) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            const qint64 t = started.load();
            if (busy && t && QDateTime::currentSecsSinceEpoch() - t > 60) {
                report("hang (an input ran over 60 s)", current);
                std::_Exit(1);
            }
        }
    }).detach();

    QRandomGenerator random(seed);
    const QList<QByteArray> seeds = sementes();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    qint64 inputs = 0, refused = 0, criteria = 0;
    classification::ImportacaoNCM imp;
    while (std::chrono::steady_clock::now() < deadline) {
        const bool criterion = random.bounded(4) == 0;
        const QByteArray input =
            criterion
                ? mutateCriterion(kCriteria[random.bounded(quint32(std::size(kCriteria)))], random)
                : mutate(seeds[int(random.bounded(quint32(seeds.size())))], random);
        current = input;
        started = QDateTime::currentSecsSinceEpoch();
        busy = true;
        ++inputs;
        try {
            if (criterion) {
                ++criteria;
                const framework::FilterStatements st = framework::buildFilterStatements(
                    QStringLiteral("select * from braxo_fis.classificacao_fiscal"),
                    QString::fromUtf8(input), QString(), {QStringLiteral("DESCRICAO")});
                const QString before =
                    sql::scalar(*session, QStringLiteral("select count(*) from "
                                                         "braxo_fis.classificacao_fiscal"))
                        .toString();
                try {
                    auto q = session->prepare(st.check);
                    for (const QString &p : q->parameterNames())
                        q->bind(p, 1);
                    while (q->next()) {
                    }
                } catch (const sql::Error &) {
                    ++refused;
                }
                if (session->inTransaction())
                    session->rollback();
                const QString after =
                    sql::scalar(*session, QStringLiteral("select count(*) from "
                                                         "braxo_fis.classificacao_fiscal"))
                        .toString();
                if (before != after) {
                    report("a criterion changed the register", input);
                    return 1;
                }
            } else {
                const bool official = input.contains("Nomenclaturas");
                // the service's answer reaches the import as text (bad UTF-8 replaced)
                const bool json =
                    !QJsonDocument::fromJson(official ? input : QString::fromUtf8(input).toUtf8())
                         .isNull();
                const QString before = digest(*session);
                try {
                    if (official)
                        imp.importaArquivoOficial(input);
                    else
                        imp.importaNCM(QString::fromUtf8(input));
                } catch (const sql::Error &) {
                    ++refused;
                } catch (const data::Error &) {
                    ++refused;
                }
                if (db.inTransaction()) {
                    report("an import left its transaction open", input);
                    return 1;
                }
                if (!json && digest(*session) != before) {
                    report("an answer that is no JSON changed the table", input);
                    return 1;
                }
                // every stored row keeps the table's rules
                const int bad =
                    sql::scalar(*session,
                                QStringLiteral("select count(*) from braxo_fis.ncm_ws where ncm "
                                               "is null or length(ncm) > 10 or "
                                               "data_ultima_atualizacao is null"))
                        .toInt();
                if (bad) {
                    report("a stored row breaks the table's rules", input);
                    return 1;
                }
            }
        } catch (const std::exception &e) {
            report(e.what(), input);
            return 1;
        }
        busy = false;
        if (!quiet && inputs % 100 == 0)
            std::printf("%lld inputs\n", static_cast<long long>(inputs));
    }
    std::printf("fuzz_importacao: %lld inputs (%lld criteria), %lld refused, no finding\n",
                static_cast<long long>(inputs), static_cast<long long>(criteria),
                static_cast<long long>(refused));
    db.detach();
    return 0;
}
