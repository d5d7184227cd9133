// A form made in Designer: the data-aware widgets, the grid, the page
// control and a speed button come from a .ui file with their properties,
// and bindDataSources() ties them to the form's data source by name.
#include "Fixture.h"
#include "ui_DesignerForm.h"

#include <data/Errors.h>
#include <dataui/DataControls.h>

#include <QTest>

class TestDesigner : public QObject {
    Q_OBJECT
private slots:
    void formFromUiFile();
    void unknownDataSourceIsRefused();
};

void TestDesigner::formFromUiFile() {
    ListFixture f;
    f.ds.setObjectName("DS_Item");
    QWidget form;
    Ui::DesignerForm ui;
    ui.setupUi(&form);
    dataui::bindDataSources(&form, {&f.ds});
    form.show();

    QCOMPARE(ui.dbEdtNome->dataField(), QString("NOME"));
    QVERIFY(ui.dbEdtNome->upperCase());
    QCOMPARE(ui.dbEdtNome->dataSource(), &f.ds);
    QCOMPARE(ui.dbEdtNome->text(), QString("um"));
    QCOMPARE(ui.dbEdtValor->decimals(), 4);
    QCOMPARE(ui.dbEdtValor->value(), 1234.5);
    QVERIFY(ui.dbChkAtivo->isChecked());
    QCOMPARE(ui.dbRgpForma->columns(), 2);
    QCOMPARE(ui.dbRgpForma->items(), QStringList({"Um", "Dois"}));
    QCOMPARE(ui.dbRgpForma->values(), QStringList({"U", "D"}));
    QCOMPARE(ui.dbRgpForma->itemIndex(), 0);
    QCOMPARE(ui.grdItens->dataSource(), &f.ds);
    QCOMPARE(ui.grdItens->model()->rowCount(), 3);
    QVERIFY(ui.grdItens->hasIndicator());
    QCOMPARE(ui.B_Grava->hint(), QString("Grava e fecha a tela"));
    QCOMPARE(ui.pgcItem->count(), 2);
    QCOMPARE(ui.pgcItem->widget(1), ui.tbsLista);

    // The widgets follow the dataset, and a retranslated caption list keeps
    // the stored values.
    f.q.next();
    QCOMPARE(ui.dbEdtNome->text(), QString("dois"));
    QCOMPARE(ui.dbRgpForma->itemIndex(), 1);
    ui.dbRgpForma->setItemCaptions({"One", "Two"});
    QCOMPARE(ui.dbRgpForma->values(), QStringList({"U", "D"}));
    QCOMPARE(ui.dbRgpForma->button(1)->text(), QString("Two"));
    QCOMPARE(ui.dbRgpForma->itemIndex(), 1);
}

void TestDesigner::unknownDataSourceIsRefused() {
    ListFixture f;
    f.ds.setObjectName("DS_Outro");
    QWidget form;
    Ui::DesignerForm ui;
    ui.setupUi(&form);
    QVERIFY_THROWS_EXCEPTION(data::Error, dataui::bindDataSources(&form, {&f.ds}));
}

QTEST_MAIN(TestDesigner)
#include "tst_designer.moc"
