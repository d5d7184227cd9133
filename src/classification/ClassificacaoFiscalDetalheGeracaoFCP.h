// The FCP generation: gives one state and rate to every classification whose
// code lies in a range and that has no FCP row for that state yet, in one
// transaction.  It uses only the frame of the detail form base; "&Grava" (and
// Ctrl+S) runs the generation.
#pragma once

#include <framework/DetailGrid5.h>

#include <QPointer>

#include <memory>

namespace data {
class Query;
}
namespace framework {
class CodeField;
}
namespace ui {
class NumEdit;
}
namespace Ui {
class TF_ClassificacaoFiscalDetalheGeracaoFCP;
}
class QLabel;
class QLineEdit;
class QProgressBar;
class QToolButton;

namespace classification {

class TF_ClassificacaoFiscalDetalheGeracaoFCP : public framework::TF_DetailGrid5 {
    Q_OBJECT
public:
    // listQuery: the list's query, whose database runs the generation.
    explicit TF_ClassificacaoFiscalDetalheGeracaoFCP(data::Query *listQuery, QWidget *owner);
    ~TF_ClassificacaoFiscalDetalheGeracaoFCP() override;

    void FormShow(QObject *sender) override;
    void B_ClassificacaoIniClick();
    void B_ClassificacaoFimClick();
    void dbeClassificacaoIniExit();
    void dbeClassificacaoFimExit();
    void b_UFClick();
    void dbdtUFExit();
    // The generation.  A refused input shows its warning and throws
    // data::Abort; a failing insert rolls the whole run back and shows the
    // database's message.
    void B_GravaClick() override;
    // The new-record command does nothing here.
    void B_NovoClick() override {}

protected:
    void retranslate() override;

private:
    QLineEdit *dbeClassificacaoIni;
    QLineEdit *dbeClassificacaoFim;
    QLineEdit *dbdtUF;
    ui::NumEdit *dbeAliquotaFCP;
    ui::NumEdit *dbeAliquotaICMS;
    QLabel *lb_ClassificacaoIni;
    QLabel *lb_ClassificacaoFim;
    QLabel *lb_NomeEstado;
    QToolButton *B_ClassificacaoIni;
    QToolButton *B_ClassificacaoFim;
    QToolButton *b_UF;
    QProgressBar *pbGeracao;
    std::unique_ptr<Ui::TF_ClassificacaoFiscalDetalheGeracaoFCP> ui_;
    QPointer<data::Query> listQuery_;
    framework::CodeField *classificacaoIni_;
    framework::CodeField *classificacaoFim_;
    framework::CodeField *uf_;
};

// The generation form of the current list form (null when none is alive).
extern QPointer<TF_ClassificacaoFiscalDetalheGeracaoFCP> F_ClassificacaoFiscalDetalheGeracaoFCP;

} // namespace classification
