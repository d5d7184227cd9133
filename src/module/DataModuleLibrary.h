// The data module: the module's one connection (Database1, alias
// "Data_Base"), the language dispatcher, and the grid texts translator.
#pragma once

#include <QHash>
#include <QObject>
#include <QStringList>

namespace data {
class Database;
}
namespace ui {
class LanguageDispatcher;
}

namespace module {

// Translated built-in texts of the grids, read from "traducaodevexpress.ini"
// in the host's folder: every section of the file is a language, keys are
// the texts' names.
class GridLocalizer {
public:
    bool active() const { return active_; }
    // Loads the file and selects the language at index (clamped to the
    // languages present); false when the file has no language.
    bool load(const QString &fileName, int languageIndex);
    QString text(const QString &key, const QString &fallback) const {
        return active_ ? texts_.value(key, fallback) : fallback;
    }
    QString language() const { return language_; }

private:
    bool active_ = false;
    QString language_;
    QHash<QString, QString> texts_;
};

class TDataModule_Library : public QObject {
    Q_OBJECT
public:
    explicit TDataModule_Library(QObject *owner);
    ~TDataModule_Library() override;

    data::Database *Database1;
    ui::LanguageDispatcher *siLangDispatcher_Main;
    GridLocalizer cxLocalizer;

    // The parameter list Database1 has at design time.
    static QStringList designTimeParams();

    void DataModuleCreate();
    // Runs after Database1 opened a connection of its own.
    void Database1AfterConnect();
    void SetEmpresa(double code);
};

} // namespace module
