// Data-aware widgets: each shows one field of its data source's current
// record.  Typing puts the dataset into edit state; leaving the widget writes
// what was typed into the field (an exit check then sees the new value).
#pragma once

#include "FieldLink.h"

#include <ui/ElidingLabel.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <initializer_list>

class QButtonGroup;

namespace dataui {

// Members every data-aware widget has.  The data field and the name of the
// data source are also properties, so a Designer form can name them
// (dataField, dataSourceName); bindDataSources() then binds the widgets of
// a form built from a .ui file to the form's data sources by name.
#define DATAUI_BINDING                                                                             \
public:                                                                                            \
    data::DataSource *dataSource() const {                                                         \
        return link_.dataSource();                                                                 \
    }                                                                                              \
    void setDataSource(data::DataSource *source) {                                                 \
        link_.setDataSource(source);                                                               \
    }                                                                                              \
    QString dataField() const {                                                                    \
        return link_.fieldName();                                                                  \
    }                                                                                              \
    void setDataField(const QString &name) {                                                       \
        link_.setFieldName(name);                                                                  \
    }                                                                                              \
    QString dataSourceName() const {                                                               \
        return link_.dataSourceName();                                                             \
    }                                                                                              \
    void setDataSourceName(const QString &name) {                                                  \
        link_.setDataSourceName(name);                                                             \
    }                                                                                              \
    data::Field *field() const {                                                                   \
        return link_.field();                                                                      \
    }                                                                                              \
    FieldLink &link() override {                                                                   \
        return link_;                                                                              \
    }                                                                                              \
                                                                                                   \
private:                                                                                           \
    FieldLink link_

// A one-line edit.  While focused it shows the field's text, otherwise its
// display text (display format applied).
class DBEdit : public QLineEdit, public DataAware {
    Q_OBJECT
    Q_PROPERTY(bool upperCase READ upperCase WRITE setUpperCase)
    Q_PROPERTY(QString dataField READ dataField WRITE setDataField)
    Q_PROPERTY(QString dataSourceName READ dataSourceName WRITE setDataSourceName)
    DATAUI_BINDING;

public:
    explicit DBEdit(QWidget *parent = nullptr);
    void updateRecord() override;
    // Letters typed are forced to upper case.
    bool upperCase() const { return upperCase_; }
    void setUpperCase(bool on) { upperCase_ = on; }

signals:
    // Leaving the widget could not write its text (no valid value); the
    // field's value is shown again.
    void writeFailed(const QString &message);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void showField();
    bool upperCase_ = false;
};

// A multi-line edit (Enter is a new line).
class DBMemo : public QPlainTextEdit, public DataAware {
    Q_OBJECT
    Q_PROPERTY(QString dataField READ dataField WRITE setDataField)
    Q_PROPERTY(QString dataSourceName READ dataSourceName WRITE setDataSourceName)
    DATAUI_BINDING;

public:
    explicit DBMemo(QWidget *parent = nullptr);
    void updateRecord() override;

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    void showField();
    bool loading_ = false;
};

// A read-only text: the field's display text, cut with "…" when its room is
// short (ui::ElidingLabel).
class DBLabel : public ui::ElidingLabel, public DataAware {
    Q_OBJECT
    Q_PROPERTY(QString dataField READ dataField WRITE setDataField)
    Q_PROPERTY(QString dataSourceName READ dataSourceName WRITE setDataSourceName)
    DATAUI_BINDING;

public:
    explicit DBLabel(QWidget *parent = nullptr);
    void updateRecord() override {}
};

// A check box that stores "1" when checked and "0" when not (other values
// configurable); anything else, null included, shows unchecked.  A click
// writes at once.
class DBCheckBox : public QCheckBox, public DataAware {
    Q_OBJECT
    Q_PROPERTY(QString valueChecked READ valueChecked WRITE setValueChecked)
    Q_PROPERTY(QString valueUnchecked READ valueUnchecked WRITE setValueUnchecked)
    Q_PROPERTY(QString dataField READ dataField WRITE setDataField)
    Q_PROPERTY(QString dataSourceName READ dataSourceName WRITE setDataSourceName)
    DATAUI_BINDING;

public:
    explicit DBCheckBox(QWidget *parent = nullptr);
    explicit DBCheckBox(const QString &text, QWidget *parent = nullptr);
    void updateRecord() override {}
    QString valueChecked() const { return checked_; }
    QString valueUnchecked() const { return unchecked_; }
    void setValueChecked(const QString &v) { checked_ = v; }
    void setValueUnchecked(const QString &v) { unchecked_ = v; }

private:
    void showField();
    QString checked_ = QStringLiteral("1");
    QString unchecked_ = QStringLiteral("0");
};

// A group of radio buttons, one per item, each storing its value (the
// caption when no values are given).  A click writes at once; a field value
// that no item has checks none.  The items are named after the group and
// their index from 0 (cxDBRadioGroup1_0, cxDBRadioGroup1_1, ...).  From the
// keyboard the group is one stop of the tab order, where the group stands:
// Tab enters it at the chosen item (the first when none is), the arrow keys
// choose another item, Tab leaves it.
class DBRadioGroup : public QGroupBox, public DataAware {
    Q_OBJECT
    Q_PROPERTY(QStringList items READ items WRITE setItemCaptions)
    Q_PROPERTY(QStringList values READ values WRITE setValues)
    Q_PROPERTY(int columns READ columns WRITE setColumns)
    Q_PROPERTY(QString dataField READ dataField WRITE setDataField)
    Q_PROPERTY(QString dataSourceName READ dataSourceName WRITE setDataSourceName)
    DATAUI_BINDING;

public:
    explicit DBRadioGroup(QWidget *parent = nullptr);
    void updateRecord() override {}

    // The items with their stored values (each item stores its caption
    // when values is empty).
    void setItems(const QStringList &captions, const QStringList &values);
    // The captions alone, as a Designer form sets them: see setItemCaptions().
    void setItems(const QStringList &captions) { setItemCaptions(captions); }
    QStringList items() const { return captions_; }
    QStringList values() const { return values_; }
    // The captions alone (a Designer form's items, retranslated): the values
    // stay when their number matches, else each item stores its caption.
    void setItemCaptions(const QStringList &captions);
    void setValues(const QStringList &values);
    void setColumns(int columns);
    int columns() const { return columns_; }
    // Index of the checked item, -1 for none.
    int itemIndex() const;
    void setItemIndex(int index);
    QAbstractButton *button(int index) const;

signals:
    void itemClicked(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void rebuild();
    void showField();
    void nameItems();
    void placeInTabOrder();
    void updateTabStop();
    QStringList captions_, values_;
    int columns_ = 1;
    QButtonGroup *group_;
};

// A date typed as dd/mm/yyyy; an empty box is null.
class DBDateEdit : public QLineEdit, public DataAware {
    Q_OBJECT
    Q_PROPERTY(QString dataField READ dataField WRITE setDataField)
    Q_PROPERTY(QString dataSourceName READ dataSourceName WRITE setDataSourceName)
    DATAUI_BINDING;

public:
    explicit DBDateEdit(QWidget *parent = nullptr);
    void updateRecord() override;
    // The date typed (invalid when empty or incomplete).
    QDate date() const;

signals:
    void writeFailed(const QString &message);

protected:
    void focusOutEvent(QFocusEvent *event) override;
    // A click puts the caret no further than the first empty position.
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void showField();
};

// A drop-down list of the rows of another query: shows listField, stores
// keyField into the bound field.
class DBLookupComboBox : public QComboBox, public DataAware {
    Q_OBJECT
    Q_PROPERTY(QString listSourceName READ listSourceName WRITE setListSourceName)
    Q_PROPERTY(QString keyField READ keyField WRITE setKeyField)
    Q_PROPERTY(QString listField READ listField WRITE setListField)
    Q_PROPERTY(QString dataField READ dataField WRITE setDataField)
    Q_PROPERTY(QString dataSourceName READ dataSourceName WRITE setDataSourceName)
    DATAUI_BINDING;

public:
    explicit DBLookupComboBox(QWidget *parent = nullptr);
    void updateRecord() override {}

    data::DataSource *listSource() const { return listSource_; }
    void setListSource(data::DataSource *source);
    // The name of the list's data source, for bindDataSources().
    QString listSourceName() const { return listSourceName_; }
    void setListSourceName(const QString &name) { listSourceName_ = name; }
    QString keyField() const { return keyField_; }
    void setKeyField(const QString &name);
    QString listField() const { return listField_; }
    void setListField(const QString &name);
    // Key of the chosen row (null for none).
    QVariant keyValue() const { return currentIndex() < 0 ? QVariant() : currentData(); }

private:
    void fill();
    void showField();
    QPointer<data::DataSource> listSource_;
    QMetaObject::Connection listConnection_;
    QString keyField_, listField_, listSourceName_;
    bool loading_ = false;
};

#undef DATAUI_BINDING

// Binds every data-aware widget and grid inside root whose dataSourceName
// (or a combo box's listSourceName) is set to the source of that object
// name among sources.  A name that none of sources has throws data::Error.
//
//   ui_->setupUi(this);
//   dataui::bindDataSources(this, {DS_Classificacao_Fiscal, DS_IPI_CFOP});
void bindDataSources(QWidget *root, std::initializer_list<data::DataSource *> sources);

// Binds every data-aware widget inside root to source (a form that edits
// one data source only).
void bindAll(QWidget *root, data::DataSource *source);

} // namespace dataui
