// A stand-in for the fiscal classification module, used to test how the host
// loads a module: it logs each call of the three exports to the file named by
// $BRAXO_STUB_LOG, with the hand-over rows it finds in the host's session.
#include <Engine.h>

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QTextStream>
#include <QVBoxLayout>

namespace {

void log(const QString &line) {
    QFile f(qEnvironmentVariable("BRAXO_STUB_LOG"));
    if (f.open(QIODevice::Append | QIODevice::Text))
        QTextStream(&f) << line << '\n';
}

sql::Session *g_session = nullptr;

} // namespace

extern "C" __attribute__((visibility("default"))) void DBSync(void *, void *handle) {
    g_session = sql::Session::fromHandle(handle);
    auto st = g_session->prepare(QStringLiteral(
        "select * from braxo.braxo_session where name like '*BDE*%' order by n_value"));
    QStringList rows;
    while (st->next())
        rows << st->value(0).toString() + '=' + st->value(1).toString();
    log(QStringLiteral("DBSync ") + rows.join(u';'));
}

extern "C" __attribute__((visibility("default"))) void
Ex_F_Classificacao_Fiscal(void *, unsigned char modal) {
    log(QStringLiteral("Ex_F_Classificacao_Fiscal %1 empresa=%2")
            .arg(modal)
            .arg(sql::scalar(*g_session, QStringLiteral("select braxo.pkg_braxo.get_empresa "
                                                        "from dual"))
                     .toInt()));
    auto *dialog = new QDialog;
    dialog->setWindowTitle(QStringLiteral("Classificação Fiscal - Tabela TIPI"));
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(new QLabel(QStringLiteral("Lista de classificações"), dialog));
    dialog->resize(420, 200);
    dialog->exec();
    delete dialog;
    log(QStringLiteral("closed"));
}

extern "C" __attribute__((visibility("default"))) void LibExit() {
    log(QStringLiteral("LibExit"));
}
