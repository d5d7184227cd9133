// A small list form over the host's classifications for the tests of the
// list commands (filter and print): a parameter in its statement and a grid
// it designates for the print-out.
#pragma once

#include <framework/EntryGrid2.h>
#include <module/SharedRoutines.h>

#include <data/DataSource.h>
#include <data/Query.h>
#include <dataui/Grid.h>
#include <ui/FormChrome.h>

namespace listfixture {

// Shows the classifications whose code is at or above a minimum, in a five-column grid. The
// constructor chains the query to a data source and the source to the grid, then hands the query,
// and the grid if asked, to members inherited from the entry form. It makes no open call itself,
// so the caller decides when the rows are read.
inline const char *kListSql =
    R"(select codigo_classificacao, codigo_ncm, inicio_vigencia, aliquota_ipi,
       substr(descricao, 1, 60) descricao
  from braxo_fis.classificacao_fiscal
 where codigo_classificacao >= :minimo)";

class TestList : public framework::TF_EntryGrid2 {
public:
    explicit TestList(bool designateGrid = true, double minimo = 0, QWidget *owner = nullptr)
        : TF_EntryGrid2(owner) {
        setObjectName(QStringLiteral("F_Lista"));
        setWindowTitle(QStringLiteral("Classificações"));
        Q_Lista = new data::Query(module::kDataBase, this);
        Q_Lista->setObjectName(QStringLiteral("Q_Lista"));
        Q_Lista->setSqlText(QString::fromUtf8(kListSql));
        // The parameter belongs to the :minimo marker in the text set just above, so the text must
        // go in first. With 0, rows from code 0 up pass the condition.
        Q_Lista->ParamByName(QStringLiteral("minimo")).setAsFloat(minimo);
        DS_Lista = new data::DataSource(Q_Lista, this);
        DBGrid1 = new dataui::Grid(this);
        DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
        DBGrid1->setDataSource(DS_Lista);
        DBGrid1->addColumn(QStringLiteral("CODIGO_CLASSIFICACAO"), QStringLiteral("Código"), 60);
        DBGrid1->addColumn(QStringLiteral("CODIGO_NCM"), QStringLiteral("NCM"), 80);
        DBGrid1->addColumn(QStringLiteral("INICIO_VIGENCIA"), QStringLiteral("Início"), 120);
        DBGrid1->addColumn(QStringLiteral("ALIQUOTA_IPI"), QStringLiteral("IPI"), 50);
        // The alias in the select gives the substr expression this name.
        DBGrid1->addColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 300);
        setBody(DBGrid1);
        connect(DBGrid1, &dataui::Grid::titleClicked, this,
                [this](dataui::GridColumn *c) { OnCliqueTitulo(c); });
        MainTable = Q_Lista;
        // Without the designation the grid is still built and shown, but the inherited Grid keeps
        // whatever the base class gave it.
        if (designateGrid)
            Grid = DBGrid1;
        resize(700, 400);
    }

    data::Query *Q_Lista;
    data::DataSource *DS_Lista;
    dataui::Grid *DBGrid1;
};

} // namespace listfixture
