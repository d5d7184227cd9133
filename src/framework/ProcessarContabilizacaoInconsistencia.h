// The accounting inconsistencies that the host's online accounting recorded
// when it refused an operation: a list with its row count and a printed
// report.  Opened by the error dialog for an error of the online accounting,
// and only when there is something to show.
#pragma once

#include "SingleForm5.h"

#include <memory>

namespace Ui {
class TF_ProcessarContabilizacaoInconsistencia;
}
namespace data {
class DataSource;
class Query;
} // namespace data

namespace framework {

class BandedReport;

class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget *owner = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    // The current company's name and the period (the server's date, "a",
    // the same date) that the report's header shows.
    QString sEmpresaContabil;
    QString sPeriodoContabil;

    // Reads the recorded inconsistencies again; whether there are any.
    bool abreInconsistencias();
    // Prints the report (the print dialog first).
    void B_ImprimeClick();
    // The printed report, for output other than the printer.
    BandedReport &relatorio() const;

protected:
    void retranslate() override;

private:
    void RelatorioBeforePrint();

    std::unique_ptr<Ui::TF_ProcessarContabilizacaoInconsistencia> ui_;
    data::Query *Q_Inconsistencia;
    data::DataSource *DS_Inconsistencia;
    ui::SpeedButton *B_Imprime;
    std::unique_ptr<BandedReport> Relatorio;
};

// The error dialog's display of the recorded inconsistencies: the form,
// shown modally when it has rows and released afterwards.  Whether it was
// shown.
bool mostraInconsistenciasContabeis(QWidget *owner);

} // namespace framework
