// The module's copy of the official NCM list (BRAXO_FIS.NCM_WS) and its
// import: the fiscal web service's answer, or the table as the customs
// authority publishes it.
//
//   ImportacaoNCM imp;                       // on the alias "Data_Base"
//   imp.abreNCM_WS();
//   const ResumoImportacao r = imp.importaNCM(body);
//
// The import matches each NCM to its stored row through an index built when
// the table is read, writes in one transaction and commits at the end; on an
// error it commits what was applied before it, warns "Erro ao ler o arquivo
// json." and lets the error go on.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace data {
class Query;
class UpdateSql;
} // namespace data

namespace classification {

struct ResumoImportacao {
    int lidos = 0;       // NCM objects in the answer (eight-digit codes of a file)
    int novos = 0;       // rows added
    int alterados = 0;   // stored rows changed
    int inalterados = 0; // stored rows already holding what was sent
    int ignorados = 0;   // objects of the batch already stored
};

class ImportacaoNCM : public QObject {
    Q_OBJECT
public:
    explicit ImportacaoNCM(QObject *parent = nullptr);
    ~ImportacaoNCM() override;

    // "select * from braxo_fis.ncm_ws" with cached updates through usq_NCM_WS
    // (inserts all columns; modifies the validity, the PIS/COFINS rule and
    // the stamp, never ncm_formatado nor descricao).
    data::Query *Q_NCM_WS;
    data::UpdateSql *usq_NCM_WS;

    // Closes and reopens Q_NCM_WS and indexes its rows by NCM.
    void abreNCM_WS();

    // The newest stamp of the table and how many rows carry it; the zero date
    // and 0 for an empty table.
    QDateTime ultimaAtualizacaoNCM(int &count);
    // "yyyy-mm-dd hh:mm:ss" read by position; "null" is the zero date
    // 30/12/1899.  A part that is not a whole number or a date that does not
    // exist throws module::ModuleError.
    static QDateTime converteDataServico(const QString &text);
    // 30/12/1899 00:00:00.
    static QDateTime dataZero();

    // Imports the service's answer (UTF-8 JSON: {"result": [[{...}, ...], ...]}).
    // A first batch stamped with the newest stored date and holding as many
    // objects as carry it is the one already stored: skipped.
    ResumoImportacao importaNCM(const QString &body);
    // Imports the official NCM table file (eight-digit codes only, stamped
    // with the date of the file's update text; a file without it is refused).
    ResumoImportacao importaArquivoOficial(const QByteArray &json);

    // Called as objects are handled (done of total), for a progress bar.
    void setProgresso(std::function<void(int done, int total)> progress);
    // What the last import did, also when it ended in an error.
    const ResumoImportacao &resumo() const;

    struct Private; // the state behind the import (index, counts, progress)

private:
    std::unique_ptr<Private> d;
};

} // namespace classification
