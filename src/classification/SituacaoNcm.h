// Whether a classification's NCM is in force in the module's copy of the
// official NCM list (BRAXO_FIS.NCM_WS), for the colours of the list.
//
//   SituacaoNcm s;
//   s.carrega(dataServidor);         // one read of the copy
//   s.situacao("0402.10.10");        // Vigente, Expirado (with its end), ...
//
// While the copy is empty nothing is judged (every NCM is SemTabela).  Only
// eight-digit NCMs are judged (a chapter of two digits is not an item of the
// list); dots do not matter.
#pragma once

#include <QDate>
#include <QHash>
#include <QString>

namespace classification {

class SituacaoNcm {
public:
    enum class Estado { SemTabela, Vigente, Expirado, Desconhecido };
    struct Resultado {
        Estado estado = Estado::SemTabela;
        QDate fim; // Expirado: the end of validity
    };

    // Reads the copy on the alias "Data_Base"; today decides what expired
    // (an end of validity on or before it).
    void carrega(const QDate &today);
    // For tests and callers that hold the list already: digits -> end
    // (invalid: in force).
    void define(QHash<QString, QDate> fins, const QDate &today);
    Resultado situacao(const QString &codigoNcm) const;
    bool vazia() const { return fins_.isEmpty(); }

private:
    QHash<QString, QDate> fins_;
    QDate today_;
};

} // namespace classification
