/*
 * Brings the table braxo_fis.ncm_ws up to date from JSON, either a service response or the
 * officially published list. Both importers hand a body to executa, which opens a transaction,
 * reloads the table with an index from code to row, runs the body and commits. The body turns JSON
 * into Item values and passes them to Escrita, which compares them with the stored row, posts
 * additions and changes to a cached query and applies them in chunks. Counters, index and field
 * pointers are shared through Private, so abreNCM_WS must have run before anything is written.
 */
#include "ImportacaoNCM.h"

#include <data/Database.h>
#include <data/Query.h>
#include <data/Transaction.h>
#include <data/UpdateSql.h>
#include <module/ModuleError.h>
#include <module/SharedRoutines.h>
#include <ui/Prompts.h>

#include <QCoreApplication>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

namespace classification {

namespace {

// Translation context for the free functions and lambdas here.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(ImportacaoNCM)
};

// Rows applied to the database at a time; what was posted before an error
// is applied before the commit in any case.
constexpr int kApplyChunk = 512;

// Marked noreturn so that checks can end in a call to it and the code after them may rely on the
// condition having held.
[[noreturn]] void fail(const QString &message) {
    throw module::ModuleError(message);
}

// One NCM as the import writes it.
struct Item {
    QString ncm;
    QString formatado;
    QString descricao;
    QDateTime inicio;
    QDateTime fim; // invalid: in force
    QDateTime carimbo;
    // Tells whether the source carries cst, pis and cofins. The official list does not, so Escrita
    // neither compares nor writes those three columns for it, and an existing row keeps its
    // values.
    bool temPisCofins = false;
    QVariant cst, pis, cofins;
};

// A rate or a code sent as text or as a number; null for "null", an empty
// text or a JSON null.  Dot or comma as the decimal separator, no grouping.
QVariant numero(const QJsonValue &v, const QString &member) {
    if (v.isNull())
        return {};
    if (v.isDouble())
        return v.toDouble();
    if (!v.isString())
        fail(Texts::tr("O membro \"%1\" deveria ser um número ou um texto.").arg(member));
    QString t = v.toString().trimmed();
    if (t.isEmpty() || t == QLatin1String("null"))
        return {};
    t.replace(u',', u'.');
    const QByteArray b = t.toLatin1();
    double d = 0;
    // from_chars ignores the locale. The end test rejects trailing characters, and the isfinite
    // test rejects words such as "inf" and "nan", which from_chars accepts as numbers.
    const auto [end, ec] = std::from_chars(b.constData(), b.constData() + b.size(), d);
    if (ec != std::errc() || end != b.constData() + b.size() || !std::isfinite(d))
        fail(
            Texts::tr("O membro \"%1\" não é um número válido: \"%2\".").arg(member, v.toString()));
    return d;
}

// A JSON null gives a null string, but an absent member arrives as an undefined value and fails.
// Callers reading optional content therefore still need the member to be present.
QString texto(const QJsonValue &v, const QString &member) {
    if (v.isNull())
        return {};
    if (!v.isString())
        fail(Texts::tr("O membro \"%1\" deveria ser um texto.").arg(member));
    return v.toString();
}

// Same value for the table: dates to the second, numbers to the column's
// four decimals.
bool mesmoValor(const QVariant &stored, const QVariant &sent) {
    if (stored.isNull() || sent.isNull())
        return stored.isNull() == sent.isNull();
    if (sent.typeId() == QMetaType::QDateTime)
        return stored.toDateTime() == sent.toDateTime();
    return std::llround(stored.toDouble() * 10000) == std::llround(sent.toDouble() * 10000);
}

} // namespace

struct ImportacaoNCM::Private {
    // Maps the code to its row position in Q_NCM_WS. Positions hold for one opening of the query,
    // so abreNCM_WS rebuilds the map each time, and Escrita adds the rows it appends.
    QHash<QString, int> linhaPorNcm;
    std::function<void(int, int)> progresso;
    ResumoImportacao resumo;
    // Rows posted to the cached query and not yet applied to the database.
    int pendentes = 0;
    int feitos = 0;
    int total = 0;
    // Fields of Q_NCM_WS, found once per opening.
    data::Field *ncm = nullptr, *formatado = nullptr, *descricao = nullptr, *inicio = nullptr,
                *fim = nullptr, *cst = nullptr, *pis = nullptr, *cofins = nullptr,
                *carimbo = nullptr;

    // Limits how often the callback runs: with a total of 600 and single steps it is called at
    // 256, 512 and 600. A block of several items is reported at once.
    void avanca(int n = 1) {
        feitos += n;
        if (progresso && (feitos % 256 == 0 || feitos >= total || n > 1))
            progresso(feitos, total);
    }
};

ImportacaoNCM::ImportacaoNCM(QObject *parent)
    : QObject(parent)
    , Q_NCM_WS(new data::Query(module::kDataBase, this))
    , usq_NCM_WS(new data::UpdateSql(this))
    , d(std::make_unique<Private>()) {
    Q_NCM_WS->setObjectName(QStringLiteral("Q_NCM_WS"));
    usq_NCM_WS->setObjectName(QStringLiteral("usq_NCM_WS"));
    Q_NCM_WS->setSql({QStringLiteral("select * from braxo_fis.ncm_ws")});
    // Posted rows stay in memory until Escrita::aplica sends them with the statements below, which
    // is what makes writing in chunks possible.
    Q_NCM_WS->setCachedUpdates(true);
    Q_NCM_WS->setUpdateObject(usq_NCM_WS);
    usq_NCM_WS->setInsertSql({
        QStringLiteral("insert into braxo_fis.ncm_ws"),
        QStringLiteral("  (ncm, ncm_formatado, descricao, inicio_vigencia, fim_vigencia,"),
        QStringLiteral(
            "   codigo_situacao_pc_fisica, aliquota_pis_fisica, aliquota_cofins_fisica,"),
        QStringLiteral("   data_ultima_atualizacao)"),
        QStringLiteral("values"),
        QStringLiteral("  (:ncm, :ncm_formatado, :descricao, :inicio_vigencia, :fim_vigencia,"),
        QStringLiteral(
            "   :codigo_situacao_pc_fisica, :aliquota_pis_fisica, :aliquota_cofins_fisica,"),
        QStringLiteral("   :data_ultima_atualizacao)"),
    });
    // Leaves out ncm_formatado and descricao, so a row already in the table keeps both texts.
    // Escrita::grava follows the same rule by setting them for new rows alone; a column added here
    // needs a matching change there.
    usq_NCM_WS->setModifySql({
        QStringLiteral("update braxo_fis.ncm_ws"),
        QStringLiteral("   set inicio_vigencia = :inicio_vigencia,"),
        QStringLiteral("       fim_vigencia = :fim_vigencia,"),
        QStringLiteral("       codigo_situacao_pc_fisica = :codigo_situacao_pc_fisica,"),
        QStringLiteral("       aliquota_pis_fisica = :aliquota_pis_fisica,"),
        QStringLiteral("       aliquota_cofins_fisica = :aliquota_cofins_fisica,"),
        QStringLiteral("       data_ultima_atualizacao = :data_ultima_atualizacao"),
        QStringLiteral(" where ncm = :old_ncm"),
    });
}

// Defined in this file because destroying the owned Private needs its complete type.
ImportacaoNCM::~ImportacaoNCM() = default;

void ImportacaoNCM::setProgresso(std::function<void(int, int)> progress) {
    d->progresso = std::move(progress);
}

// Refers to the live counters, which the next import resets. After a failed import they show how
// far it got, which the thrown error does not tell.
const ResumoImportacao &ImportacaoNCM::resumo() const {
    return d->resumo;
}

// Reloads the rows, then looks up the fields again and rebuilds the index, since both belong to
// the current opening. If a code occurs in two rows, the later row wins in the index.
void ImportacaoNCM::abreNCM_WS() {
    Q_NCM_WS->close();
    Q_NCM_WS->open();
    d->ncm = &Q_NCM_WS->fieldByName(QStringLiteral("NCM"));
    d->formatado = &Q_NCM_WS->fieldByName(QStringLiteral("NCM_FORMATADO"));
    d->descricao = &Q_NCM_WS->fieldByName(QStringLiteral("DESCRICAO"));
    d->inicio = &Q_NCM_WS->fieldByName(QStringLiteral("INICIO_VIGENCIA"));
    d->fim = &Q_NCM_WS->fieldByName(QStringLiteral("FIM_VIGENCIA"));
    d->cst = &Q_NCM_WS->fieldByName(QStringLiteral("CODIGO_SITUACAO_PC_FISICA"));
    d->pis = &Q_NCM_WS->fieldByName(QStringLiteral("ALIQUOTA_PIS_FISICA"));
    d->cofins = &Q_NCM_WS->fieldByName(QStringLiteral("ALIQUOTA_COFINS_FISICA"));
    d->carimbo = &Q_NCM_WS->fieldByName(QStringLiteral("DATA_ULTIMA_ATUALIZACAO"));
    d->linhaPorNcm.clear();
    d->linhaPorNcm.reserve(Q_NCM_WS->rowCount());
    const int col = d->ncm->index();
    for (int row = 0; row < Q_NCM_WS->rowCount(); ++row)
        d->linhaPorNcm.insert(Q_NCM_WS->value(row, col).toString(), row);
}

// Day zero of the Delphi and OLE date count, used here in place of a missing date. An end of
// validity that is not later than this is stored as null.
QDateTime ImportacaoNCM::dataZero() {
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

// Groups the rows by stamp, newest first, and takes the first group: with 10 rows stamped 1
// January and 3 stamped 1 February it returns 1 February and sets count to 3. An empty table gives
// dataZero and 0.
QDateTime ImportacaoNCM::ultimaAtualizacaoNCM(int &count) {
    data::TransientQuery q(module::kDataBase,
                           {QStringLiteral("select count(1) qtd, c.data_ultima_atualizacao"),
                            QStringLiteral("  from braxo_fis.ncm_ws c"),
                            QStringLiteral(" group by c.data_ultima_atualizacao"),
                            QStringLiteral(" order by c.data_ultima_atualizacao desc")});
    q.open();
    q.first();
    if (q.isEmpty()) {
        count = 0;
        return dataZero();
    }
    count = q.field(0).toInt();
    return q.field(1).toDateTime();
}

// Reads fixed positions: "2024-03-05T10:20:30" gives 5 March 2024, 10:20:30. The separators are
// not checked and text after the nineteenth character is ignored, but a shorter text fails because
// the time is required.
QDateTime ImportacaoNCM::converteDataServico(const QString &text) {
    if (text == QLatin1String("null"))
        return dataZero();
    // Positions count from 1. A text that ends too early yields a shorter piece, which the size
    // test refuses; the limit of 128 keeps out digits of other scripts, which isDigit accepts.
    const auto part = [&](int from, int length) {
        const QString p = text.mid(from - 1, length);
        bool digits = p.size() == length;
        for (QChar c : p)
            digits = digits && c.isDigit() && c.unicode() < 128;
        if (!digits)
            fail(Texts::tr("Data inválida do serviço: \"%1\".").arg(text));
        return p.toInt();
    };
    const QDate date(part(1, 4), part(6, 2), part(9, 2));
    const int h = part(12, 2), m = part(15, 2), s = part(18, 2);
    if (!date.isValid() || !QTime::isValid(h, m, s))
        fail(Texts::tr("Data inválida do serviço: \"%1\".").arg(text));
    return QDateTime(date, QTime(h, m, s));
}

namespace {

// The import's writing: one row per NCM through Q_NCM_WS, applied in
// chunks, all in the caller's transaction.
class Escrita {
public:
    Escrita(data::Query &q, ImportacaoNCM::Private &d)
        : q_(q)
        , d_(d) {}

    // Looks the code up in the index and then skips, edits or appends. A code repeated within one
    // import finds the row its first occurrence added, so it is compared with that row and not
    // inserted twice.
    void grava(const Item &it) {
        const auto found = d_.linhaPorNcm.constFind(it.ncm);
        // Kept as a bool because the insertion into the index further down may invalidate the
        // iterator.
        const bool novo = found == d_.linhaPorNcm.cend();
        // Both an invalid date and the zero date mean no end of validity, so they become null
        // before the comparison as well as before the writing.
        const QVariant fim =
            it.fim.isValid() && it.fim > ImportacaoNCM::dataZero() ? QVariant(it.fim) : QVariant();
        if (!novo) {
            // The field pointers read the current row, so the query has to be moved before the
            // comparison.
            q_.moveTo(*found);
            // The stamp takes part in the comparison: a row whose dates and rates are the same but
            // whose stamp is newer is rewritten and counted as changed.
            const bool igual = mesmoValor(d_.inicio->value(), it.inicio) &&
                               mesmoValor(d_.fim->value(), fim) &&
                               mesmoValor(d_.carimbo->value(), it.carimbo) &&
                               (!it.temPisCofins || (mesmoValor(d_.cst->value(), it.cst) &&
                                                     mesmoValor(d_.pis->value(), it.pis) &&
                                                     mesmoValor(d_.cofins->value(), it.cofins)));
            if (igual) {
                ++d_.resumo.inalterados;
                return;
            }
            q_.edit();
        } else {
            q_.append();
            d_.ncm->setValue(it.ncm);
            d_.formatado->setValue(it.formatado);
            d_.descricao->setValue(it.descricao);
        }
        // A value or row that is refused cancels the open edit, so the half-filled row is not
        // among those executa still applies after the error.
        try {
            d_.inicio->setValue(it.inicio);
            d_.fim->setValue(fim);
            if (it.temPisCofins) {
                d_.cst->setValue(it.cst);
                d_.pis->setValue(it.pis);
                d_.cofins->setValue(it.cofins);
            }
            d_.carimbo->setValue(it.carimbo);
            q_.post();
        } catch (...) {
            q_.cancel();
            throw;
        }
        if (novo) {
            // Registered after the post, when the new row has its position in the query.
            d_.linhaPorNcm.insert(it.ncm, q_.currentRow());
            ++d_.resumo.novos;
        } else {
            ++d_.resumo.alterados;
        }
        // With 1200 rows written, two chunks of 512 go out from here and the remaining 176 wait
        // for the final call in executa.
        if (++d_.pendentes >= kApplyChunk)
            aplica();
    }

    // Writes what was posted and not yet written.
    void aplica() {
        if (d_.pendentes == 0)
            return;
        // Cleared before applying: if applyUpdates throws, the second call made by the error
        // handling in executa returns at once and does not send the same chunk again.
        d_.pendentes = 0;
        q_.applyUpdates();
        q_.commitUpdates();
    }

private:
    data::Query &q_;
    ImportacaoNCM::Private &d_;
};

} // namespace

// Runs an import: one transaction, committed at the end; on an error the
// rows written before it are committed, the table is read again, the user
// is warned and the error goes on.
static ResumoImportacao executa(ImportacaoNCM &imp, ImportacaoNCM::Private &d,
                                const std::function<void(Escrita &)> &body) {
    // Starts the counters afresh for this run; the progress callback is kept.
    d.resumo = {};
    d.pendentes = d.feitos = d.total = 0;
    data::TransactionGuard guard(*imp.Q_NCM_WS->database());
    // The table is read inside the transaction, which holds the write lock:
    // an import run at the same time by another session waits for this one
    // and then sees its rows, so no row is added twice.
    imp.abreNCM_WS();
    Escrita escrita(*imp.Q_NCM_WS, d);
    try {
        body(escrita);
        // Sends the last incomplete chunk, which has to happen before the commit.
        escrita.aplica();
        guard.commit();
    } catch (...) {
        // Held for the rethrow at the end. Failures of the second aplica and of the reopening are
        // swallowed so that they do not replace the error that stopped the import.
        const std::exception_ptr error = std::current_exception();
        try {
            escrita.aplica();
        } catch (...) {
            // the failing row and those after it stay out; the rest is kept
        }
        // If 1000 changed rows were posted and the next one is refused, 512 were applied by the
        // chunk and 488 by the call above, and this commit keeps all 1000.
        guard.commit();
        try {
            imp.abreNCM_WS();
        } catch (...) {
        }
        // Shown after the commit, so the transaction is not held open while a user reads the
        // message.
        ui::showWarning(Texts::tr("Erro ao ler o arquivo json."));
        std::rethrow_exception(error);
    }
    return d.resumo;
}

// Expects an object whose "result" is a list of batches, each a list of NCM objects. Objects are
// written as they are read, so an invalid one stops the import with the earlier ones already
// posted.
ResumoImportacao ImportacaoNCM::importaNCM(const QString &body) {
    return executa(*this, *d, [&](Escrita &escrita) {
        int n0 = 0;
        // Read before this import writes anything, so the test for an already imported batch
        // compares with the table as it was.
        const QDateTime d0 = ultimaAtualizacaoNCM(n0);
        QJsonParseError parse{};
        const QJsonDocument doc = QJsonDocument::fromJson(body.toUtf8(), &parse);
        if (parse.error != QJsonParseError::NoError)
            fail(Texts::tr("A resposta do serviço não é um JSON válido: %1 (posição %2).")
                     .arg(parse.errorString())
                     .arg(parse.offset));
        if (!doc.isObject() || !doc.object().value(QLatin1String("result")).isArray())
            fail(Texts::tr("A resposta do serviço não tem a lista \"result\"."));
        const QJsonArray result = doc.object().value(QLatin1String("result")).toArray();
        // Sets the total before the first progress call. A batch that is not a list counts as 0
        // here and is refused when the loop reaches it.
        for (const QJsonValue &e : result)
            d->total += e.isArray() ? int(e.toArray().size()) : 0;
        // All nine must be present in an object that gets past this check; a null value is allowed
        // for most, and the presence test is what tells null from absent.
        static const char *const kMembers[] = {"ncm",
                                               "ncm_formatado",
                                               "descricao",
                                               "inicio_vigencia",
                                               "fim_vigencia",
                                               "codigo_situacao_pc_fisica",
                                               "aliquota_pis_fisica",
                                               "aliquota_cofins_fisica",
                                               "data_ultima_atualizacao"};
        bool first = true;
        int lote = 0;
        for (const QJsonValue &e : result) {
            ++lote;
            if (!e.isArray())
                fail(Texts::tr("O lote %1 da resposta não é uma lista.").arg(lote));
            const QJsonArray batch = e.toArray();
            int posicao = 0;
            for (const QJsonValue &v : batch) {
                ++posicao;
                // Declared outside the try block so that the handler can name the code once it has
                // been read.
                QString ncm;
                try {
                    if (!v.isObject())
                        fail(Texts::tr("não é um objeto."));
                    const QJsonObject o = v.toObject();
                    for (const char *m : kMembers)
                        if (!o.contains(QLatin1String(m)))
                            fail(Texts::tr("falta o membro \"%1\".").arg(QLatin1String(m)));
                    // A JSON null and the text "null" both end up as dataZero, the latter through
                    // converteDataServico.
                    const auto date = [&](const char *m) {
                        const QJsonValue dv = o.value(QLatin1String(m));
                        if (dv.isNull())
                            return dataZero();
                        if (!dv.isString())
                            fail(Texts::tr("O membro \"%1\" deveria ser um texto.")
                                     .arg(QLatin1String(m)));
                        return converteDataServico(dv.toString());
                    };
                    const QDateTime stamp = date("data_ultima_atualizacao");
                    // Skips a whole batch judged by its first object: if the newest stamp in the
                    // table covers 300 rows and a batch of 300 starts with that stamp, all 300
                    // count as read and ignored. After a skip the next batch is tested too; once
                    // one object has been processed, no later batch is skipped.
                    if (first && stamp == d0 && batch.size() == n0) {
                        d->resumo.lidos += int(batch.size());
                        d->resumo.ignorados += int(batch.size());
                        d->avanca(int(batch.size()));
                        break;
                    }
                    first = false;
                    // Counted before the members are converted, so an object that fails is
                    // included in the number read.
                    ++d->resumo.lidos;
                    Item it;
                    it.ncm = texto(o.value(QLatin1String("ncm")), QStringLiteral("ncm")).trimmed();
                    ncm = it.ncm;
                    if (it.ncm.isEmpty())
                        fail(Texts::tr("o NCM está vazio."));
                    it.formatado = texto(o.value(QLatin1String("ncm_formatado")),
                                         QStringLiteral("ncm_formatado"));
                    it.descricao =
                        texto(o.value(QLatin1String("descricao")), QStringLiteral("descricao"));
                    it.inicio = date("inicio_vigencia");
                    it.fim = date("fim_vigencia");
                    it.carimbo = stamp;
                    // This source sends the three values, so a null among them clears the stored
                    // one.
                    it.temPisCofins = true;
                    it.cst = numero(o.value(QLatin1String("codigo_situacao_pc_fisica")),
                                    QStringLiteral("codigo_situacao_pc_fisica"));
                    it.pis = numero(o.value(QLatin1String("aliquota_pis_fisica")),
                                    QStringLiteral("aliquota_pis_fisica"));
                    it.cofins = numero(o.value(QLatin1String("aliquota_cofins_fisica")),
                                       QStringLiteral("aliquota_cofins_fisica"));
                    escrita.grava(it);
                    d->avanca();
                } catch (const data::Error &error) {
                    // Names the code when it is known, otherwise the position, counted from 1: the
                    // third object of the second batch gives "Objeto 3 do lote 2".
                    const QString where =
                        ncm.isEmpty() ? Texts::tr("Objeto %1 do lote %2").arg(posicao).arg(lote)
                                      : Texts::tr("NCM %1 (objeto %2 do lote %3)")
                                            .arg(ncm)
                                            .arg(posicao)
                                            .arg(lote);
                    fail(where + QStringLiteral(": ") + error.message());
                }
            }
        }
    });
}

namespace {

// Removes the leading dashes and spaces that show the level in the list: "- - Outros" becomes
// "Outros". Dashes inside the text stay.
QString semTracos(QString text) {
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u'-' || text[i] == u'–' || text[i].isSpace()))
        ++i;
    return text.mid(i).trimmed();
}

// True when the whole text is the word, in any case; "Outros queijos" does not match.
bool ehOutros(const QString &text) {
    const QString t = text.trimmed();
    return t.compare(QLatin1String("Outros"), Qt::CaseInsensitive) == 0 ||
           t.compare(QLatin1String("Outras"), Qt::CaseInsensitive) == 0;
}

// An empty or null member gives no value, and the caller chooses the replacement. With fimAberto,
// 31/12/9999 is read as an open end; without it that date is returned like others.
std::optional<QDateTime> dataOficial(const QJsonValue &v, const QString &member, bool fimAberto) {
    const QString t = texto(v, member).trimmed();
    if (t.isEmpty())
        return std::nullopt;
    const QDate date = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    if (!date.isValid())
        fail(Texts::tr("O membro \"%1\" não é uma data dd/mm/aaaa: \"%2\".").arg(member, t));
    if (fimAberto && date == QDate(9999, 12, 31))
        return std::nullopt;
    return QDateTime(date, QTime(0, 0));
}

} // namespace

// Works in two passes: it first converts the complete list and then writes. A malformed item
// anywhere in the file therefore stops the import before a row is written, unlike in importaNCM.
ResumoImportacao ImportacaoNCM::importaArquivoOficial(const QByteArray &json) {
    return executa(*this, *d, [&](Escrita &escrita) {
        int n0 = 0;
        const QDateTime d0 = ultimaAtualizacaoNCM(n0);
        QJsonParseError parse{};
        const QJsonDocument doc = QJsonDocument::fromJson(json, &parse);
        if (parse.error != QJsonParseError::NoError)
            fail(Texts::tr("O arquivo não é um JSON válido: %1 (posição %2).")
                     .arg(parse.errorString())
                     .arg(parse.offset));
        const QJsonObject root = doc.object();
        if (!doc.isObject() || !root.value(QLatin1String("Nomenclaturas")).isArray())
            fail(Texts::tr("O arquivo não tem a lista \"Nomenclaturas\"."));
        static const QRegularExpression dateRx(QStringLiteral("(\\d{2})/(\\d{2})/(\\d{4})"));
        const QString updateText = texto(root.value(QLatin1String("Data_Ultima_Atualizacao_NCM")),
                                         QStringLiteral("Data_Ultima_Atualizacao_NCM"));
        const auto m = dateRx.match(updateText);
        // Takes the first date found in the text, so words around it do not matter: a text
        // containing 05/03/2024 gives 5 March 2024. The captures are passed as year, month, day,
        // and an impossible date such as 31/02 stays invalid.
        const QDate updated = m.hasMatch() ? QDate(m.captured(3).toInt(), m.captured(2).toInt(),
                                                   m.captured(1).toInt())
                                           : QDate();
        if (!updated.isValid())
            fail(Texts::tr("O arquivo não informa a data da sua última atualização em "
                           "\"Data_Ultima_Atualizacao_NCM\"; nada foi importado."));
        const QDateTime stamp(updated, QTime(0, 0));

        // The eight-digit items, with the texts of the headings before them.
        const QJsonArray list = root.value(QLatin1String("Nomenclaturas")).toArray();
        std::vector<Item> items;
        // Filled while the list is read, so a heading can complete an item's description when it
        // stands before that item.
        QHash<QString, QString> headings; // digits -> own text
        int posicao = 0;
        for (const QJsonValue &v : list) {
            ++posicao;
            if (!v.isObject())
                fail(Texts::tr("O item %1 de \"Nomenclaturas\" não é um objeto.").arg(posicao));
            const QJsonObject o = v.toObject();
            const QString code =
                texto(o.value(QLatin1String("Codigo")), QStringLiteral("Codigo")).trimmed();
            // Drops the punctuation: "0101.21.00" becomes "01012100". The number of digits then
            // decides between item and heading, and the original form is kept as the formatted
            // code.
            QString digits;
            for (QChar c : code)
                if (c.isDigit())
                    digits += c;
            const QString text =
                semTracos(texto(o.value(QLatin1String("Descricao")), QStringLiteral("Descricao")));
            // The act that opened the code: "Tipo_Ato_Ini" in newer files,
            // "Tipo_Ato" in older ones; either is accepted as text.
            for (const char *act : {"Tipo_Ato", "Numero_Ato", "Ano_Ato"}) {
                // These members are checked for type and not stored. Text, number, null and
                // absence are all accepted under both names.
                const QString name = QLatin1String(act);
                const QString newer = name + QLatin1String("_Ini");
                if (o.contains(newer) && !o.value(newer).isString() && !o.value(newer).isDouble() &&
                    !o.value(newer).isNull())
                    fail(Texts::tr("O membro \"%1\" deveria ser um texto.").arg(newer));
                if (o.contains(name) && !o.value(name).isString() && !o.value(name).isDouble() &&
                    !o.value(name).isNull())
                    fail(Texts::tr("O membro \"%1\" deveria ser um texto.").arg(name));
            }
            if (digits.size() != 8) {
                // Trailing colons and dots are cut so that the heading can be joined with " - ".
                QString heading = text;
                while (heading.endsWith(u':') || heading.endsWith(u'.'))
                    heading.chop(1);
                // A heading that itself says "Outros" is not stored, so the search below moves on
                // to a shorter code with a more telling text.
                if (!digits.isEmpty() && !ehOutros(heading))
                    headings.insert(digits, heading.trimmed());
                continue;
            }
            Item it;
            it.ncm = digits;
            it.formatado = code;
            it.descricao = text;
            if (ehOutros(text)) {
                // Tries the longest prefix first. For 01012900 "Outros" it looks up 0101290,
                // 010129 and then 01012; if that last one is stored as "Cavalos", the description
                // becomes "Cavalos - Outros". Without a match the text stays as it is.
                for (qsizetype len = 7; len >= 2; --len) {
                    const auto h = headings.constFind(digits.left(len));
                    if (h != headings.cend()) {
                        it.descricao = *h + QStringLiteral(" - ") + text;
                        break;
                    }
                }
            }
            it.inicio = dataOficial(o.value(QLatin1String("Data_Inicio")),
                                    QStringLiteral("Data_Inicio"), false)
                            .value_or(dataZero());
            // No end date leaves an invalid QDateTime, which Escrita::grava writes as null.
            it.fim =
                dataOficial(o.value(QLatin1String("Data_Fim")), QStringLiteral("Data_Fim"), true)
                    .value_or(QDateTime());
            it.carimbo = stamp;
            items.push_back(std::move(it));
        }
        d->total = int(items.size());
        d->resumo.lidos = int(items.size());
        // Same stamp and same number of items as the newest group in the table: the list counts as
        // already imported. The return leaves just this body; executa still commits and returns
        // the summary.
        if (stamp == d0 && int(items.size()) == n0) {
            d->resumo.ignorados = int(items.size());
            d->avanca(int(items.size()));
            return;
        }
        for (const Item &it : items) {
            try {
                escrita.grava(it);
            } catch (const data::Error &error) {
                // Adds the formatted code to the message, as the database error alone may not show
                // which item it belongs to.
                fail(Texts::tr("NCM %1: %2").arg(it.formatado, error.message()));
            }
            d->avanca();
        }
    });
}

} // namespace classification
