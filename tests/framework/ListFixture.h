// A small list form over the host's classifications for the tests of the
// list commands (filter and print): a parameter in its statement, a grid it
// designates for the print-out, and helpers that act on modal windows.
#pragma once

#include <framework/EntryGrid2.h>
#include <module/SharedRoutines.h>

#include <data/DataSource.h>
#include <data/Query.h>
#include <dataui/Grid.h>
#include <ui/FormChrome.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace listfixture {

inline const char *kListSql =
    R"(select codigo_classificacao, codigo_ncm, inicio_vigencia, aliquota_ipi,
       substr(descricao, 1, 60) descricao
  from braxo_fis.classificacao_fiscal
 where codigo_classificacao >= :minimo)";

class TestList : public framework::TF_EntryGrid2 {
public:
    explicit TestList(bool designateGrid = true, double minimo = 0) {
        setObjectName(QStringLiteral("F_Lista"));
        setWindowTitle(QStringLiteral("Classificações"));
        Q_Lista = new data::Query(module::kDataBase, this);
        Q_Lista->setObjectName(QStringLiteral("Q_Lista"));
        Q_Lista->setSqlText(QString::fromUtf8(kListSql));
        Q_Lista->ParamByName(QStringLiteral("minimo")).setAsFloat(minimo);
        DS_Lista = new data::DataSource(Q_Lista, this);
        DBGrid1 = new dataui::Grid(this);
        DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
        DBGrid1->setDataSource(DS_Lista);
        DBGrid1->addColumn(QStringLiteral("CODIGO_CLASSIFICACAO"), QStringLiteral("Código"), 60);
        DBGrid1->addColumn(QStringLiteral("CODIGO_NCM"), QStringLiteral("NCM"), 80);
        DBGrid1->addColumn(QStringLiteral("INICIO_VIGENCIA"), QStringLiteral("Início"), 120);
        DBGrid1->addColumn(QStringLiteral("ALIQUOTA_IPI"), QStringLiteral("IPI"), 50);
        DBGrid1->addColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 300);
        setBody(DBGrid1);
        connect(DBGrid1, &dataui::Grid::titleClicked, this,
                [this](dataui::GridColumn *c) { OnCliqueTitulo(c); });
        MainTable = Q_Lista;
        if (designateGrid)
            Grid = DBGrid1;
        resize(700, 400);
    }

    data::Query *Q_Lista;
    data::DataSource *DS_Lista;
    dataui::Grid *DBGrid1;
};

// Runs action on the next modal window once it shows.  A window the action
// leaves open is cancelled, so no test hangs.
inline void onModal(std::function<void(QWidget *)> action, QWidget *below = nullptr) {
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    auto attempt = std::make_shared<std::function<void()>>();
    *attempt = [action, timer, attempt, below] {
        QWidget *w = QApplication::activeModalWidget();
        if (w && w != below && w->isVisible()) {
            QApplication::setActiveWindow(w);
            action(w);
            if (w->isVisible())
                ui::setModalResult(w, ui::mrCancel);
            *attempt = nullptr;
            return;
        }
        if (timer->elapsed() > 10000) {
            qWarning("no modal window came");
            *attempt = nullptr;
            return;
        }
        QTimer::singleShot(10, *attempt);
    };
    QTimer::singleShot(0, *attempt);
}

// Clicks the list item showing text, as the user does.
inline bool clickItem(QListWidget *list, const QString &text, bool doubleClick = false) {
    const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
    if (found.isEmpty())
        return false;
    list->scrollToItem(found.first());
    const QPoint at = list->visualItemRect(found.first()).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    if (doubleClick)
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    return true;
}

inline QStringList itemTexts(const QListWidget *list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

} // namespace listfixture
