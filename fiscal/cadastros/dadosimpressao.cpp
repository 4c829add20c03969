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

ValoresDadosImpressao ValoresIniciaisDadosImpressao(const LerDadosImpressao &ler, const QString &exercicio,
                                                    const QString &mesBalancete)
{
    ValoresDadosImpressao v;
    v.FolhaInicial = ler(QStringLiteral("FolhaInicial"), QStringLiteral("2"));
    v.Mes = ler(QStringLiteral("Mes"), {});
    v.EdtCodgCentroCusto = ler(QStringLiteral("EdtCodgCentroCusto"), {});
    v.DataInicial = ler(QStringLiteral("DataInicial"), QStringLiteral("01/01/") + exercicio);
    v.DataFinal = ler(QStringLiteral("DataFinal"), QStringLiteral("31/01/") + exercicio);
    if (!mesBalancete.isEmpty() && v.Mes.isEmpty()) {
        v.Mes = mesBalancete;
        v.DataInicial = QStringLiteral("01/") + v.Mes + QStringLiteral("/") + exercicio;
        v.DataFinal = comum::UltimoDiaMes(v.Mes + QStringLiteral("/") + exercicio.right(2)) + QStringLiteral("/")
                      + v.Mes + QStringLiteral("/") + exercicio;
        if (v.Mes == QStringLiteral("01"))
            v.FolhaInicial = QStringLiteral("2");
    }
    if (v.Mes.isEmpty())
        v.Mes = QStringLiteral("01");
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
