// Estado do programa fiscal publicado pela janela principal.
#include "fiscal/shell/estadoprincipal.h"

#include "platform/settings/registry.h"
#include "platform/text/brdate.h"

namespace fiscal::shell {

using platform::settings::RegistryIni;
using platform::text::BrDate;

namespace {

const QString kExercicioPadrao = QStringLiteral("2004");

QDate lerData(const RegistryIni &cfg, const QString &nome, const QString &padrao)
{
    const QDate data = BrDate::parseDate(cfg.readString(u"DadosImpressao", nome, padrao));
    return data.isValid() ? data : BrDate::parseDate(padrao);
}

} // namespace

QString MascaraCfopDoExercicio(int ano)
{
    return ano <= 2002 ? QStringLiteral("9.99;1;_") : QString();
}

QString JuntarPasta(const QString &pasta, const QString &nome)
{
    return pasta + QLatin1Char('\\') + nome;
}

EstadoPrincipal EstadoPrincipal::criar(const RegistryIni &cfg, const QString &pastaDados, const QString &pastaDadosDP,
                                       const QDateTime &agora)
{
    EstadoPrincipal e;
    e.DataCalendario = agora;
    e.PastaDados = pastaDados;
    e.PastaDadosDP = pastaDadosDP;
    bool numero = false;
    const int ano = cfg.readString(u"Exercicio", u"ExercicioAtual", kExercicioPadrao).trimmed().toInt(&numero);
    e.definirExercicio(numero ? ano : kExercicioPadrao.toInt());
    e.MostrarDscrMenuShift = cfg.readString(u"Outros1", u"MostrarDscrMenu_Shift", QStringLiteral("N")) == u"S";
    e.MesBalancete = cfg.readString(u"Mes_Balancete", u"Mes_Balancete", QStringLiteral("12"));
    const QString anoAtual = QString::number(agora.date().year());
    e.DtInicImpressao = lerData(cfg, QStringLiteral("DtInic"), QStringLiteral("01/01/") + anoAtual);
    e.DtFinlImpressao = lerData(cfg, QStringLiteral("DtFinl"), QStringLiteral("31/01/") + anoAtual);
    e.MostrarNoticias = cfg.readString(u"Config", u"MostrarNoticias", QStringLiteral("N")) == u"S";
    return e;
}

std::pair<QDate, QDate> EstadoPrincipal::MesAtualDoExercicio() const
{
    const int mes = DataCalendario.isValid() ? DataCalendario.date().month() : 1;
    const QDate inicio(ExercicioAtual.toInt(), mes, 1);
    return {inicio, inicio.addMonths(1).addDays(-1)};
}

void EstadoPrincipal::definirExercicio(int ano)
{
    ExercicioAtual = QString::number(ano);
    PastaExercicio = JuntarPasta(PastaDados, ExercicioAtual);
    ExercicioAnterior = QString::number(ano - 1);
    PastaExercicioAnterior = JuntarPasta(PastaDados, ExercicioAnterior);
    MascaraCfop = MascaraCfopDoExercicio(ano);
}

platform::Status EstadoPrincipal::gravarNaSaida(RegistryIni &cfg, const QString &codigoEmpresaAtual,
                                                const DadosEscritorio &escritorio) const
{
    const auto gravar = [&](const char16_t *secao, const char16_t *nome, const QString &valor) -> platform::Status {
        return cfg.writeString(QStringView(secao), QStringView(nome), valor);
    };
    if (auto s = gravar(u"Mes_Balancete", u"Mes_Balancete", MesBalancete); !s)
        return s;
    if (!codigoEmpresaAtual.isEmpty())
        if (auto s = gravar(u"Tabelas", u"UltmEmpresa", codigoEmpresaAtual); !s)
            return s;
    if (auto s = gravar(u"DadosImpressao", u"DtInic", BrDate::formatDate(DtInicImpressao)); !s)
        return s;
    if (auto s = gravar(u"DadosImpressao", u"DtFinl", BrDate::formatDate(DtFinlImpressao)); !s)
        return s;
    if (escritorio.razaoSocial.isEmpty() && escritorio.cidade.isEmpty())
        return {};
    if (auto s = gravar(u"Identif", u"NomeEscritorio", escritorio.razaoSocial); !s)
        return s;
    if (auto s = gravar(u"Identif", u"EnderecoCompleto", escritorio.endereco + QStringLiteral(", ") + escritorio.numero);
        !s)
        return s;
    return gravar(u"Identif", u"MunicipioUF", escritorio.cidade + QStringLiteral(", ") + escritorio.estado);
}

void EstadoPrincipal::alternarModulo(Modulo clicado)
{
    const Modulo outro = clicado == Modulo::Contabilidade ? Modulo::EscritaFiscal : Modulo::Contabilidade;
    ModuloAtivo = ModuloAtivo == clicado ? outro : clicado;
}

} // namespace fiscal::shell
