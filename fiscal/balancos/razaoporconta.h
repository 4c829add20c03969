// O razão de uma conta direto do diário: as linhas da conta com os seus totais, e a
// exclusão de uma linha pelo conjunto do diário, para que o lote some os seus totais
// de novo.
#pragma once

#include "platform/errors/result.h"
#include "platform/plain/currency.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <vector>

namespace platform::db {
class Dataset;
class Session;
}

namespace fiscal::balancos {

struct LinhaRazaoConta {
    qint64 UsoVorn = 0, Lote = 0;
    QDate Data;
    QString DebCred, CodOperacao, CodCta, CodHist, Hist1, CodgCentroCusto;
    platform::text::Currency ValorDeb, ValorCred;
    /// Quem lançou ("Cliente", "Sistema"), quando a linha foi gravada pela última vez
    /// e as linhas 2 a 5 do histórico.
    QString Usuario;
    QDate DataLancto;
    QTime HoraLancto;
    QString Hist2, Hist3, Hist4, Hist5;
};

/// As linhas do diário da empresa com a conta `conta` (parâmetro ligado), por data.
platform::Result<std::vector<LinhaRazaoConta>> LinhasDaConta(platform::db::Session *sessao, const QString &pasta,
                                                             const QString &codigoEmpresa, const QString &conta);

struct TotaisRazaoConta {
    platform::text::Currency debitos, creditos;
};
TotaisRazaoConta SomarLinhasDaConta(const std::vector<LinhaRazaoConta> &linhas);

/// Exclui a linha pelo conjunto do diário: posiciona o lote e a linha e apaga; os
/// eventos do conjunto somam o lote de novo.
platform::Status ExcluirLinhaDoDiario(platform::db::Dataset &lotes, platform::db::Dataset &diario,
                                      const LinhaRazaoConta &linha);

} // namespace fiscal::balancos
