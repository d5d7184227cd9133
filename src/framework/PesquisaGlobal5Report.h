// The lookup with multi-selection: a check-box column marks rows in a local
// cache, an optional active column filters and colours the rows, and Open
// gives the text of the result column of the confirmed or marked rows.
#pragma once

#include "PesquisaGlobal2.h"

#include <optional>
#include <vector>

class QCheckBox;

namespace framework {

struct TParametrosPesquisa {
    QString Sql;
    // Which column to return: 1-based, or, with multi-selection, counted from
    // 0 with the leading SEL column.
    QVariant ResultField = 1;
    // 1-based positions of the preselected search column and comparison.
    QVariant DefaultField = 2;
    QVariant DefaultOperator = 3;
    // Column flagging a row active (1) or inactive (0); empty for none.
    QString nomeCampoAtivo;
    pgStyle Style = pgWordSearch;
    bool utilizaMultiplasSelecao = false;
};

class TF_PesquisaGlobal5Report : public TF_PesquisaGlobal5 {
    Q_OBJECT
public:
    static constexpr int DataColumns = 9;

    explicit TF_PesquisaGlobal5Report(QWidget *owner = nullptr);

    // Runs the lookup described by parametrosPesquisa; the texts of the
    // result column of the confirmed row (or of the marked rows), or nothing
    // when the user cancels or the lookup fails.  parametrosPesquisa is back
    // to its defaults afterwards.
    std::optional<QStringList> Open();

    TParametrosPesquisa parametrosPesquisa;

    QWidget *pnlAtivo;
    QCheckBox *chkAtivos;
    QCheckBox *chkInativos;
    dataui::GridColumn *grdColunSelecionado;
    std::vector<dataui::GridColumn *> grdColunas; // the nine data columns
    dataui::GridColumn *grdAtivo;
    ui::ToolBarStrip *pnlMultiplasSelecao;
    ui::SpeedButton *b_SelecionarTodos;
    ui::SpeedButton *b_DesmarcarTodos;
    ui::SpeedButton *b_InverterSelecao;

    void FormShow() override;
    void DBGrid1DblClick() override;
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();

protected:
    bool search() override;
    void fillSearchFields(int DefaultField) override;
    QStringList linesKeptBySort(const QStringList &after) const override;
    void retranslate() override;

private:
    enum class Mark { All, None, Invert };
    void markRows(Mark mark);
    QStringList statement() const;
    QString activeLine() const;
    bool activeShown() const;

    bool multi_ = false;
    // The active column of the running call (parametrosPesquisa is reset
    // when the call ends).
    QString parametrosPesquisaAtivo_;
};

} // namespace framework
