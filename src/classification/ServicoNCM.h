// The request to the fiscal web service for its NCM list.
//
// The base address comes from the host's configuration (BRAXO.CONFIG_BRAXO);
// the user name, the password and the time limit are settings of the module
// (its settings file, section "fiscal_service"), never in code or logs.
// Credentials go only over HTTPS or to a loopback address, also after a
// redirect.
#pragma once

#include <QString>

namespace classification {

struct ServicoFiscalConfig {
    QString user;
    QString password;
    int timeoutSeconds = 60;

    // Keys of the module's settings file.
    static constexpr const char *kUserKey = "fiscal_service/user";
    static constexpr const char *kPasswordKey = "fiscal_service/password";
    static constexpr const char *kTimeoutKey = "fiscal_service/timeout_seconds";
    // The module's settings file; missing keys keep the defaults.
    static ServicoFiscalConfig load();
};

// The path of the NCM list under the base address.
inline constexpr const char *kCaminhoServicoNCM = "/datasnap/rest/TQuintrelFiscal/NCM/atualizados";

// Sends the request.  status becomes "OK" and body the answer's body after
// a successful call.  Otherwise status holds the reason (never "OK"), body
// what was received, and a warning box has told the user why; nothing is to
// be imported then.  Errors other than the request's (the configuration
// query failing) propagate.
void consultaServicoNCM(QString &body, QString &status);
// Same, with the configuration given (the command-line import, tests).
void consultaServicoNCM(QString &body, QString &status, const ServicoFiscalConfig &config);

} // namespace classification
