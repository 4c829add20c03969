// Dados de impressão dos relatórios.
#include "fiscal/cadastros/dadosimpressao.h"

#include "common/regras/calendario.h"

namespace fiscal::cadastros {

bool VerificaMes(const QString &mes)
{
    if (mes.size() != 2)
        return false;
    bool numero = false;
    const int m = mes.toInt(&numero);
    return numero && m >= 1 && m <= 12;
}

QString MensagemMesInvalido() { return QStringLiteral("Mês Inválido."); }

bool VerificaData(const QString &data) { return data.size() == 10 && comum::LerData(data).has_value(); }

QString MensagemDataInvalida(bool inicial)
{
    return inicial ? QStringLiteral("Data Inicial inválida.") : QStringLiteral("Data Final inválida.");
}

ValoresDadosImpressao ValoresIniciaisDadosImpressao(const LerDadosImpressao &ler, const QString &exercicio,
                                                    const QString &mesBalancete, const QDate &hoje)
{
    const auto primeiroDia = [&exercicio](const QString &mes) {
        return QStringLiteral("01/") + mes + QStringLiteral("/") + exercicio;
    };
    const auto ultimoDia = [&exercicio](const QString &mes) {
        return comum::UltimoDiaMes(mes + QStringLiteral("/") + exercicio.right(2)) + QStringLiteral("/") + mes
               + QStringLiteral("/") + exercicio;
    };
    // Sem nada lembrado, o mês de hoje no exercício aberto.
    const QString mesAtual = QStringLiteral("%1").arg(hoje.isValid() ? hoje.month() : 1, 2, 10, QLatin1Char('0'));
    ValoresDadosImpressao v;
    v.FolhaInicial = ler(QStringLiteral("FolhaInicial"), QStringLiteral("2"));
    v.Mes = ler(QStringLiteral("Mes"), {});
    v.EdtCodgCentroCusto = ler(QStringLiteral("EdtCodgCentroCusto"), {});
    v.DataInicial = ler(QStringLiteral("DataInicial"), primeiroDia(mesAtual));
    v.DataFinal = ler(QStringLiteral("DataFinal"), ultimoDia(mesAtual));
    if (!mesBalancete.isEmpty() && v.Mes.isEmpty()) {
        v.Mes = mesBalancete;
        v.DataInicial = primeiroDia(v.Mes);
        v.DataFinal = ultimoDia(v.Mes);
        if (v.Mes == QStringLiteral("01"))
            v.FolhaInicial = QStringLiteral("2");
    }
    if (v.Mes.isEmpty())
        v.Mes = mesAtual;
    return v;
}

platform::Status GravarValoresDadosImpressao(const GravarDadosImpressao &gravar, const ValoresDadosImpressao &v,
                                             QString &mesBalancete)
{
    if (VerificaMes(v.Mes))
        mesBalancete = v.Mes;
    const std::pair<const char *, const QString *> valores[] = {{"FolhaInicial", &v.FolhaInicial},
                                                                {"Mes", &v.Mes},
                                                                {"EdtCodgCentroCusto", &v.EdtCodgCentroCusto},
                                                                {"DataInicial", &v.DataInicial},
                                                                {"DataFinal", &v.DataFinal}};
    for (const auto &[nome, valor] : valores) {
        if (platform::Status s = gravar(QString::fromLatin1(nome), *valor); !s)
            return s;
    }
    return {};
}

} // namespace fiscal::cadastros
