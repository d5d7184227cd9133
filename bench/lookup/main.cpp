// A lookup over many clients: the time the client lookup takes to open (the
// statement wrapped, its first rows fetched and shown) and to run a
// "Contendo" search, each against the engine alone running the same
// statement to its last row, the two sides alternating in rounds.
//
//   bench_lookup [clients] [rounds]      (default 100000 9)
#include "HostBench.h"

#include <HostDb.h>

#include <data/Query.h>
#include <framework/Lookups.h>
#include <framework/PesquisaGlobal2.h>
#include <module/Module.h>
#include <ui/FormChrome.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The one text behind both sides: Open gets it as it stands, and openStatement puts it inside a
// subquery. Changing it here changes both alike.
const QString kStatement =
    QStringLiteral("SELECT /*PRG #7424*/ CODIGO_CLIENTE, RAZAO_SOCIAL, CIDADE, UF "
                   "FROM BRAXO_FIN.CLIENTE ORDER BY CODIGO_CLIENTE");
// Kept in mixed case with an accent; the engine side binds it upper-cased. By fill's pattern it is
// found in names such as "Atacado São João 12 Ltda" (i = 12), as "São João" falls on multiples of
// 6.
const QString kWord = QStringLiteral("joão 12");

// Inserts the clients in one transaction through one prepared statement. The values depend on i
// alone, so two runs with the same count get the same rows; zero clients commits nothing.
void fill(sql::Session &s, int clients) {
    const char *first[] = {"Comércio", "Distribuidora", "Padaria",   "Supermercado",
                           "Atacado",  "Indústria",     "Mercearia", "Açougue"};
    const char *last[] = {"São João",     "Bom Preço", "Vale Verde",
                          "Águas Claras", "Horizonte", "Atlântico"};
    const char *uf[] = {"SP", "RS", "MG", "PE", "SC", "PR", "AM", "GO", "MT", "BA"};
    s.begin();
    auto st = s.prepare(
        QStringLiteral("INSERT INTO BRAXO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, CNPJ_CPF, "
                       "CIDADE, UF) VALUES (:1, :2, :3, :4, :5)"));
    // The lists have different lengths, so the parts of a row drift against each other. For i =
    // 13: code 100013, "Indústria Bom Preço 13 Ltda" (13 % 8 = 5, 13 % 6 = 1), document
    // 00000000000013, city "Bom Preço" (13 / 7 = 1), state PE.
    for (int i = 0; i < clients; ++i) {
        const int code = 100000 + i;
        // The statement has already run for the previous row, so it is reset before new values are
        // bound.
        st->reset();
        st->bind(QStringLiteral("1"), code);
        st->bind(QStringLiteral("2"),
                 QStringLiteral("%1 %2 %3 Ltda")
                     .arg(QString::fromUtf8(first[i % 8]), QString::fromUtf8(last[i % 6]))
                     .arg(i));
        st->bind(QStringLiteral("3"), QStringLiteral("%1").arg(i, 14, 10, QLatin1Char('0')));
        st->bind(QStringLiteral("4"), QString::fromUtf8(last[(i / 7) % 6]));
        st->bind(QStringLiteral("5"), QString::fromLatin1(uf[i % 10]));
        st->execute();
    }
    s.commit();
}

// Runs the statement on the engine and reads every value of every row.
double raw(sql::Session &s, const QString &text, const QVariantMap &params, int *rows) {
    // Started before prepare, so preparing and binding count in the engine's time as well as the
    // reading.
    QElapsedTimer t;
    t.start();
    auto st = s.prepare(text);
    for (auto it = params.begin(); it != params.end(); ++it)
        st->bind(it.key(), it.value());
    int n = 0;
    while (st->next()) {
        for (int c = 0; c < st->columnCount(); ++c)
            (void)st->value(c);
        ++n;
    }
    *rows = n;
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv) {
    // Qt reads the platform when the application object is built, so this has to come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int clients = argc > 1 ? std::atoi(argv[1]) : 100000;

    // Declared before host, so it is destroyed after it.
    QTemporaryDir dir;
    bench::HostDatabase host = bench::makeHostDatabase(dir);
    auto &session = host.session;
    QElapsedTimer fillTime;
    fillTime.start();
    fill(*session, clients);
    std::printf("clients generated: %d in %.0f ms\n", clients, fillTime.nsecsElapsed() / 1e6);

    // The hooks are filled in before load, and F_PesquisaGlobal2 is read further down, after load
    // and DBSync have run.
    module::loadHooks().createLookups = &framework::createLookupDialogs;
    module::loadHooks().releaseLookups = &framework::releaseLookupDialogs;
    module::load();
    // The module works on the handle of the session that raw also uses, so both sides query the
    // same clients.
    module::DBSync(session->handle());
    framework::TF_PesquisaGlobal2 *d = framework::F_PesquisaGlobal2;

    // Rounds alternate the sides (the lookup first, then the engine first);
    // the figures are the ratios within each round.
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 9;
    // The engine runs the wrapped form, not the bare kStatement, so the wrapping does not weigh on
    // one side alone.
    const QString openStatement =
        QStringLiteral("SELECT * FROM (\n") + kStatement +
        QStringLiteral("\n)\n/* Clausula WHERE */\n/* Clausula ORDER BY */");
    std::vector<double> allTimes, allRatios, openRatios, searchRatios, openTimes, rawOpenTimes,
        searchTimes, rawSearchTimes;
    QString searchText; // the lookup's own, known once it has run (it runs first)
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer t;
        double openMs = 0, allMs = 0, searchMs = 0;
        int openRows = 0, searchRows = 0;
        double storageMb = 0;
        const auto lookupSide = [&] {
            // Queued before Open is called: the body runs from the event loop while Open is still
            // active, works the dialog as a user would, and closes it with B_Cancela at the end.
            // The results are in the captured locals once Open has returned.
            QTimer::singleShot(0, [&] {
                // Time, row count and storage are taken before fetchAll, which would otherwise
                // change all three.
                openMs = t.nsecsElapsed() / 1e6;
                openRows = d->Query->fetchedRowCount();
                storageMb = double(d->Query->storageBytes()) / (1024.0 * 1024.0);
                // like for like: the rest read too, as the engine side reads it
                d->Query->fetchAll();
                // Same starting point as openMs, so this figure contains the opening and the
                // reading of the rest.
                allMs = t.nsecsElapsed() / 1e6;
                d->ComboBox1->setCurrentText(QStringLiteral("RAZAO_SOCIAL"));
                d->ComboBox2->setCurrentText(QStringLiteral("Contendo"));
                d->RadioMaiuscula->setChecked(true);
                d->Word_Search->setText(kWord);
                // The search has its own timer, started after the fields are set, so filling in
                // the form is not counted.
                QElapsedTimer s;
                s.start();
                d->B_Pesquisa->click();
                searchMs = s.nsecsElapsed() / 1e6;
                searchRows = d->Query->fetchedRowCount();
                // Kept for engineSide, which must run the very text the lookup built; it is read
                // before the dialog is cancelled.
                searchText = d->Query->sqlText();
                d->B_Cancela->click();
            });
            t.start();
            d->Open(kStatement, 1, 2, 1, framework::pgWordSearch);
        };
        int rawOpenRows = 0, rawSearchRows = 0;
        double rawOpen = 0, rawSearch = 0;
        const auto engineSide = [&] {
            rawOpen = raw(*session, openStatement, {}, &rawOpenRows);
            // The parameter becomes %JOÃO 12%, upper-cased here to match the upper-case option
            // chosen in the dialog.
            rawSearch =
                raw(*session, searchText,
                    {{QStringLiteral("PESQUISA"), u'%' + kWord.toUpper() + u'%'}}, &rawSearchRows);
        };
        // Round 0 is even, so the lookup goes first and searchText is set before engineSide needs
        // it. Swapping the branches would break that.
        if (round % 2 == 0) {
            lookupSide();
            engineSide();
        } else {
            engineSide();
            lookupSide();
        }
        if (round == 0)
            std::printf("rows shown on opening %d (the engine reads all %d), after the search %d "
                        "(of %d); rows held by the lookup after opening: %.1f MB\n",
                        openRows, rawOpenRows, searchRows, rawSearchRows, storageMb);
        openTimes.push_back(openMs);
        rawOpenTimes.push_back(rawOpen);
        // Each ratio pairs two times of the same round, so a slow spell of the machine tends to
        // touch both parts.
        openRatios.push_back(openMs / rawOpen);
        allTimes.push_back(allMs);
        // Divided by the same rawOpen as the opening, since the engine side reads every row in
        // either comparison.
        allRatios.push_back(allMs / rawOpen);
        searchTimes.push_back(searchMs);
        rawSearchTimes.push_back(rawSearch);
        searchRatios.push_back(searchMs / rawSearch);
    }
    // Takes a copy, so sorting leaves the caller's round order alone. With 9 values it returns
    // v[4]; with an even count, the upper of the two middle ones.
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    // The ratio column is the median of the per-round ratios, which need not equal the quotient of
    // the two median times beside it. The goal is printed as text and compared with nothing.
    const auto figure = [&](const char *name, const std::vector<double> &lookupMs,
                            const std::vector<double> &engineMs, std::vector<double> ratios,
                            const char *goal) {
        std::sort(ratios.begin(), ratios.end());
        std::printf("%-22s %10.1f %10.1f %6.2f %6.2f %6.2f %6s\n", name, median(lookupMs),
                    median(engineMs), ratios.front(), ratios[ratios.size() / 2], ratios.back(),
                    goal);
    };
    std::printf("\n%d rounds, medians of the times\n", rounds);
    std::printf("%-22s %10s %10s %6s %6s %6s %6s\n", "lookup ÷ engine alone", "lookup ms",
                "engine ms", "min", "median", "max", "goal");
    figure("open", openTimes, rawOpenTimes, openRatios, "1.3");
    figure("open, every row read", allTimes, rawOpenTimes, allRatios, "-");
    figure("Contendo search", searchTimes, rawSearchTimes, searchRatios, "-");
    // Called while host and its session still exist; they go when main returns.
    module::LibExit();
    return 0;
}
