/*
 * Shows the host's main window and manages the life of a fiscal module loaded at run time. The
 * constructor builds the menus and an information panel from the session and options, leaving the
 * list action disabled. loadModule then resolves the module's three functions, hands it the
 * session and enables the action, which calls into the module. unloadModule reverses this, and the
 * destructor runs it too, so the function pointers are used only while the library is loaded.
 */
#include "HostWindow.h"

#include <Embedded.h>
#include <Server.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QVBoxLayout>

#include <exception>

namespace {

// Codes 2 and 3 pick Spanish and English; any other value, such as 0 or 1, falls back to
// Portuguese.
QString languageName(int language) {
    switch (language) {
    case 2:
        return QStringLiteral("Español");
    case 3:
        return QStringLiteral("English");
    default:
        return QStringLiteral("Português");
    }
}

} // namespace

// The session must already be open, because buildPanel queries it during construction, and it must
// outlive the window, whose unloading still calls into a module that was given its handle.
HostWindow::HostWindow(sql::Session &session, const HostOptions &options)
    : session_(session)
    , options_(options) {
    setObjectName(QStringLiteral("HostWindow"));
    setWindowTitle(QStringLiteral("Braxo - Sistemas Corporativos"));
    resize(760, 460);
    buildMenus();
    buildPanel();
}

// Unloading happens in the destructor's body, before the base class deletes the child widgets and
// actions, so openListAction_ is still valid when unloadModule disables it.
HostWindow::~HostWindow() {
    unloadModule();
}

void HostWindow::buildMenus() {
    QMenu *file = menuBar()->addMenu(QStringLiteral("&Arquivo"));
    file->setObjectName(QStringLiteral("Arquivo1"));
    QAction *quit = file->addAction(QStringLiteral("&Sair"));
    quit->setObjectName(QStringLiteral("Sair1"));
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    // Quitting goes through close(), so the menu entry and the window's close button both end in
    // closeEvent.
    connect(quit, &QAction::triggered, this, &QWidget::close);

    QMenu *fiscal = menuBar()->addMenu(QStringLiteral("&Fiscal"));
    fiscal->setObjectName(QStringLiteral("Fiscal1"));
    openListAction_ = fiscal->addAction(QStringLiteral("&Classificação Fiscal - Tabela TIPI"));
    openListAction_->setObjectName(QStringLiteral("ClassificacaoFiscal1"));
    openListAction_->setShortcut(QKeySequence(Qt::Key_F5));
    // While disabled, the action ignores F5 as well as the mouse; loadModule enables it once the
    // module has accepted the session.
    openListAction_->setEnabled(false);
    connect(openListAction_, &QAction::triggered, this, &HostWindow::openClassificationList);
}

void HostWindow::buildPanel() {
    auto *panel = new QWidget(this);
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, Qt::white);
    panel->setPalette(pal);

    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(24, 20, 24, 20);

    // Company name and logo, as the host reads them for its title area.
    QString companyName;
    QByteArray logo;
    {
        // The block ends the statement's life before the next query runs on the same session.
        // Without a matching row both values stay empty, so company 1 would show as "1 - " and no
        // logo.
        auto st = session_.prepare(QStringLiteral(
            "SELECT RAZAO_SOCIAL, LOGOTIPO FROM BRAXO_FIS.EMPRESA WHERE CODIGO_EMPRESA = :e"));
        st->bind(QStringLiteral("e"), options_.company);
        if (st->next()) {
            companyName = st->value(0).toString();
            logo = st->value(1).toByteArray();
        }
    }
    const QString userName =
        sql::scalar(session_, QStringLiteral("SELECT NOME FROM BRAXO.USUARIO WHERE LOGIN = :l"),
                    {{QStringLiteral("l"), options_.login.toUpper()}})
            .toString();

    auto *title = new QLabel(QStringLiteral("Braxo - Sistemas Corporativos"), panel);
    QFont titleFont = title->font();
    titleFont.setPointSize(titleFont.pointSize() + 6);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setStyleSheet(QStringLiteral("color: #000080;"));
    layout->addWidget(title);

    if (!logo.isEmpty()) {
        QPixmap pixmap;
        // The bytes are decoded as BMP only; data in another format fails to load and the panel
        // simply has no logo.
        if (pixmap.loadFromData(logo, "BMP")) {
            auto *logoLabel = new QLabel(panel);
            logoLabel->setPixmap(pixmap);
            layout->addWidget(logoLabel);
        }
    }

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight);
    auto add = [&](const QString &label, const QString &value) {
        auto *v = new QLabel(value, panel);
        v->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(label, v);
    };
    add(QStringLiteral("Empresa:"),
        QStringLiteral("%1 - %2").arg(options_.company).arg(companyName));
    add(QStringLiteral("Usuário:"),
        QStringLiteral("%1 - %2").arg(options_.login.toUpper(), userName));
    add(QStringLiteral("Banco de dados:"),
        sql::isServerConnection(options_.databaseFile)
            ? static_cast<sql::ServerSession &>(session_).connectionName()
            : QFileInfo(options_.databaseFile).absoluteFilePath());
    add(QStringLiteral("Idioma:"), languageName(options_.language));
    layout->addLayout(form);

    moduleLabel_ = new QLabel(panel);
    moduleLabel_->setWordWrap(true);
    layout->addSpacing(12);
    layout->addWidget(moduleLabel_);
    layout->addStretch(1);
    setCentralWidget(panel);
    // This writes to moduleLabel_, so it has to come after the label is created.
    setModuleStatus(QStringLiteral("Módulo de classificação fiscal ainda não carregado."), false);
}

void HostWindow::setModuleStatus(const QString &text, bool ok) {
    moduleLabel_->setText(text);
    moduleLabel_->setStyleSheet(ok ? QStringLiteral("color: #000080; font-weight: bold;")
                                   : QStringLiteral("color: #a00000; font-weight: bold;"));
    statusBar()->showMessage(text);
}

// Each failure puts its reason on the panel, returns false and leaves the list action disabled, so
// the window remains usable without the module.
bool HostWindow::loadModule() {
    const QString path = options_.modulePath;
    if (!QFileInfo::exists(path)) {
        setModuleStatus(QStringLiteral("O módulo de classificação fiscal não está instalado: "
                                       "%1 não foi encontrado.")
                            .arg(QDir::toNativeSeparators(path)),
                        false);
        return false;
    }
    library_.setFileName(path);
    if (!library_.load()) {
        setModuleStatus(QStringLiteral("Não foi possível carregar o módulo de classificação "
                                       "fiscal: %1")
                            .arg(library_.errorString()),
                        false);
        return false;
    }
    dbSync_ = reinterpret_cast<DBSyncProc>(library_.resolve("DBSync"));
    // The entry point stays in a local until DBSync has succeeded. openClassificationList tests
    // the member, so a module that refused the session cannot be opened.
    auto ex =
        reinterpret_cast<ExFClassificacaoFiscalProc>(library_.resolve("Ex_F_Classificacao_Fiscal"));
    libExit_ = reinterpret_cast<LibExitProc>(library_.resolve("LibExit"));
    if (!dbSync_ || !ex || !libExit_) {
        setModuleStatus(QStringLiteral("O arquivo %1 não é um módulo válido: faltam as funções "
                                       "DBSync, Ex_F_Classificacao_Fiscal ou LibExit.")
                            .arg(path),
                        false);
        // LibExit is not called here because DBSync has not run. The pointers are cleared since
        // they would dangle after the unload.
        dbSync_ = nullptr;
        libExit_ = nullptr;
        library_.unload();
        return false;
    }
    // The module takes the host's session by its handle; it never closes it.
    try {
        dbSync_(qApp, session_.handle());
    } catch (const std::exception &e) {
        setModuleStatus(QStringLiteral("O módulo recusou a sessão do host: %1")
                            .arg(QString::fromUtf8(e.what())),
                        false);
        // libExit_ is already set at this point, so a module that threw from DBSync still gets its
        // LibExit call before the library goes.
        unloadModule();
        return false;
    }
    exFClassificacaoFiscal_ = ex;
    openListAction_->setEnabled(true);
    setModuleStatus(QStringLiteral("Módulo de classificação fiscal carregado: %1")
                        .arg(QFileInfo(path).fileName()),
                    true);
    return true;
}

void HostWindow::openClassificationList() {
    if (!exFClassificacaoFiscal_)
        return;
    try {
        exFClassificacaoFiscal_(qApp, options_.modal ? 1 : 0);
    } catch (const std::exception &e) {
        // Nothing may escape into the host's event loop.
        statusBar()->showMessage(QString::fromUtf8(e.what()));
    }
}

// The order matters: LibExit must run while the library's code is still mapped, and the pointers
// into it are cleared before the unload. A repeated call returns at once when the library is no
// longer loaded, and the cleared libExit_ keeps the function from running twice.
void HostWindow::unloadModule() {
    if (!library_.isLoaded())
        return;
    if (libExit_)
        libExit_();
    exFClassificacaoFiscal_ = nullptr;
    dbSync_ = nullptr;
    libExit_ = nullptr;
    if (openListAction_)
        openListAction_->setEnabled(false);
    library_.unload();
}

void HostWindow::closeEvent(QCloseEvent *event) {
    event->accept();
    // The module's own windows close with it (LibExit); then the host ends.
    QCoreApplication::quit();
}
