// Regras do lançamento de lotes no diário.
#include "fiscal/contabil/lancamentos.h"
#include "fiscal/tabelas/campos.h"

#include "fiscal/contabil/gravacaodiario.h"
#include "fiscal/regras/camposregras.h"
#include "platform/text/brdate.h"
#include "platform/text/brformat.h"

#include <algorithm>

namespace fiscal::contabil {

namespace cp = fiscal::campos;
using platform::Status;
using regras::Texto;

namespace {

ContaPlano LerConta(platform::db::Dataset &t)
{
    ContaPlano c;
    c.codigo = Texto(t, cp::CodCta);
    c.descricao = Texto(t, cp::DescrCta);
    c.natureza = Texto(t, cp::NatCta);
    c.reduzido = Texto(t, cp::CodContaReduzido);
    c.observacoes = Texto(t, cp::Observacoes_SemAcento);
    c.contraPartida = Texto(t, cp::ContaContraPartidaPagto);
    c.grupo = Texto(t, cp::CodCtaGrupo);
    c.grau = static_cast<int>(t.field(cp::GrauCta).asFloat());
    return c;
}

platform::Result<std::optional<ContaPlano>> ProcurarConta(platform::db::Dataset &plano, const QString &campo,
                                                           const QString &valor, bool soAnalitica)
{
    if (valor.isEmpty())
        return std::optional<ContaPlano>();
    auto cursor = regras::SegundoCursor(plano);
    if (!cursor)
        return cursor.error();
    platform::db::Table &t = **cursor;
    if (soAnalitica) {
        if (Status s = t.setFilter(QStringLiteral("[GrauCta]='5'")); !s)
            return s.error();
        if (Status s = t.setFiltered(true); !s)
            return s.error();
    }
    auto achou = t.locate(campo, {valor});
    if (!achou)
        return achou.error();
    if (!*achou)
        return std::optional<ContaPlano>();
    return std::optional<ContaPlano>(LerConta(t));
}

} // namespace

platform::Result<std::optional<ContaPlano>> ContaDoPlano(platform::db::Dataset &plano, const QString &codigo)
{
    return ProcurarConta(plano, cp::CodCta, codigo, false);
}

platform::Result<std::optional<ContaPlano>> ContaPorReduzido(platform::db::Dataset &plano, const QString &reduzido)
{
    return ProcurarConta(plano, cp::CodContaReduzido, reduzido, true);
}

platform::Result<QString> ConferirContaDaLinha(platform::db::Dataset &plano, const QString &codigo)
{
    if (std::none_of(codigo.begin(), codigo.end(), [](QChar c) { return c.isDigit(); }))
        return QStringLiteral("Conta não informada.");
    auto conta = ContaDoPlano(plano, codigo);
    if (!conta)
        return conta.error();
    if (!*conta || (*conta)->grau != 5)
        return QStringLiteral("Conta não encontrada");
    return QString();
}

QString TextoRestantes(int quantidade, int posicao)
{
    const int faltam = quantidade - posicao + 1;
    if (faltam <= 1)
        return QStringLiteral("Último lançamento");
    return QStringLiteral("Faltam ") + QString::number(faltam) + QStringLiteral(" lançamentos");
}

Currency PropostaCredito(Currency totalDebitos, Currency totalCreditos)
{
    return totalDebitos - totalCreditos;
}

std::optional<std::pair<int, int>> MarcadorHistorico(const QString &texto)
{
    const int inicio = texto.indexOf(u'*');
    if (inicio < 0)
        return std::nullopt;
    const QStringView resto = QStringView(texto).mid(inicio);
    for (const char16_t *marca : {u"*ESP*", u"*SER*", u"*NF1*", u"*NF2*", u"*RAZAOSOCIAL*"}) {
        const QStringView m(marca);
        if (resto.startsWith(m))
            return std::pair{inicio, static_cast<int>(m.size())};
    }
    return std::pair{inicio, 1};
}

QString ConferirLinha(const LinhaDigitada &linha, bool contaAnalitica)
{
    if (linha.conta.isEmpty())
        return QStringLiteral("Conta não informada.");
    if (!contaAnalitica)
        return QStringLiteral("Conta não encontrada");
    if (linha.debCred.isEmpty())
        return QStringLiteral("Campo D/C não preenchido.");
    if (linha.debCred == u"D" && linha.valorDebito == Currency())
        return QStringLiteral("Valor do débito não informado.");
    if (linha.debCred != u"D" && linha.valorCredito == Currency())
        return QStringLiteral("Valor do crédito não informado.");
    return {};
}

Status GravarLinhaDigitada(dados::TDM2 &dm2)
{
    platform::db::Table &linha = dm2.Diario;
    if (!linha.isEditing())
        if (Status s = linha.edit(); !s)
            return s;
    regras::Gravar(linha, cp::CodOperacao, QStringLiteral("01"));
    regras::Gravar(linha, cp::Usuario, QStringLiteral("Cliente"));
    GravacaoDiario gravacao(dm2);
    if (!gravacao.status())
        return gravacao.status();
    if (Status s = linha.post(); !s)
        return s;
    if (dm2.LotD.isEditing())
        if (Status s = dm2.LotD.post(); !s)
            return s;
    return gravacao.confirmar();
}

Status HistoricoDoLoteNasLinhas(dados::TDM2 &dm2)
{
    platform::db::Table &lote = dm2.LotD;
    platform::db::Table &linhas = dm2.DiarioSemEventos;
    const QString hist[] = {cp::Hist1, cp::Hist2, cp::Hist3, cp::Hist4, cp::Hist5};
    const auto vazio = [&hist](platform::db::Dataset &d) {
        for (const QString &h : hist)
            if (!Texto(d, h).isEmpty())
                return false;
        return true;
    };
    if (!lote.isActive() || lote.isEmpty() || lote.isEditing() || !linhas.isActive() || vazio(lote))
        return {};
    if (Status s = linhas.refresh(); !s)
        return s;
    QList<platform::db::Bookmark> semHistorico;
    for (Status s = linhas.first(); !linhas.eof(); s = linhas.next()) {
        if (!s)
            return s;
        if (vazio(linhas))
            semHistorico << linhas.bookmark();
    }
    if (semHistorico.isEmpty())
        return {};
    GravacaoDiario gravacao(dm2);
    if (!gravacao.status())
        return gravacao.status();
    for (const platform::db::Bookmark &b : semHistorico) {
        if (Status s = linhas.gotoBookmark(b); !s)
            return s;
        if (Status s = linhas.edit(); !s)
            return s;
        if (Texto(linhas, cp::CodHist).isEmpty())
            regras::Gravar(linhas, cp::CodHist, Texto(lote, cp::CodHist));
        for (const QString &h : hist)
            regras::Gravar(linhas, h, Texto(lote, h));
        if (Status s = linhas.post(); !s)
            return s;
    }
    if (Status s = gravacao.confirmar(); !s)
        return s;
    return dm2.Diario.isEditing() ? Status() : dm2.Diario.refresh();
}

bool LoteConfere(dados::TDM2 &dm2)
{
    platform::db::Table &lote = dm2.LotD;
    return lote.field(cp::TotalDebitos).asCurrency() == lote.field(cp::TotalCreditos).asCurrency()
        && !dm2.Diario.isEmpty();
}

Status CancelarLote(dados::TDM2 &dm2)
{
    if (dm2.Diario.isEditing())
        if (Status s = dm2.Diario.cancel(); !s)
            return s;
    // Um lote ainda em inclusão nunca foi gravado: cancelá-lo basta, e o registro que
    // fica atual depois é outro lote, que não é deste cancelamento.
    const bool nuncaGravado = dm2.LotD.state() == platform::db::DatasetState::Insert;
    if (dm2.LotD.isEditing())
        if (Status s = dm2.LotD.cancel(); !s)
            return s;
    if (nuncaGravado || dm2.LotD.isEmpty())
        return {};
    const Currency soma = dm2.LotD.field(cp::TotalDebitos).asCurrency() + dm2.LotD.field(cp::TotalCreditos).asCurrency();
    if (soma != Currency())
        return {};
    GravacaoDiario gravacao(dm2);
    if (!gravacao.status())
        return gravacao.status();
    if (Status s = dm2.LotD.deleteRecord(); !s)
        return s;
    return gravacao.confirmar();
}

QString ConferirDataExercicio(const QString &texto, const QString &exercicio)
{
    const QDate data = platform::text::BrDate::parseDate(texto);
    if (!data.isValid())
        return QStringLiteral("Data inválida.");
    if (QString::number(data.year()) != exercicio)
        return QStringLiteral("O exercício atual é: ") + exercicio + QStringLiteral("\r")
            + QStringLiteral("Se preferir, altere o exercício atual na opção preferências.");
    return {};
}

ResultadoPartida LancarPartidaDobrada(dados::TDM2 &dm2, const PartidaDobrada &p)
{
    ResultadoPartida r;
    const QDate data = platform::text::BrDate::parseDate(p.data);
    if (!data.isValid())
        return {CampoPartida::Data, QStringLiteral("Data inválida."), 0};
    const auto valor = platform::text::BrFormat::parseCurrency(p.valor);
    // Um lote de valor zero fica incorreto para sempre: não é gravado.
    if (!valor || valor->roundedHalfEven(2) <= Currency())
        return {CampoPartida::Valor, QStringLiteral("Valor inválido."), 0};
    auto debito = ContaDoPlano(dm2.PesqPlanCont, p.contaDebito);
    if (!debito)
        return {CampoPartida::Debito, debito.error().text(), 0};
    if (!*debito || (*debito)->grau != 5)
        return {CampoPartida::Debito, QStringLiteral("Conta a ser debitada inválida."), 0};
    auto credito = ContaDoPlano(dm2.PesqPlanCont, p.contaCredito);
    if (!credito)
        return {CampoPartida::Credito, credito.error().text(), 0};
    if (!*credito || (*credito)->grau != 5)
        return {CampoPartida::Credito, QStringLiteral("Conta a ser creditada inválida."), 0};
    // As linhas herdam o histórico do lote: sem ele, o lote e as duas linhas ficariam
    // no diário sem dizer de que é o lançamento.
    if (std::all_of(p.historico.begin(), p.historico.end(), [](const QString &h) { return h.trimmed().isEmpty(); }))
        return {CampoPartida::Historico, QStringLiteral("Informe o histórico do lançamento."), 0};

    const Currency quantia = valor->roundedHalfEven(2);
    const auto falha = [&r](const platform::Error &e) {
        r.campo = CampoPartida::Nenhum;
        r.mensagem = e.text();
        return r;
    };
    GravacaoDiario gravacao(dm2);
    if (!gravacao.status())
        return falha(gravacao.status().error());
    platform::db::Table &lote = dm2.LotD;
    if (lote.isEditing())
        if (Status s = lote.cancel(); !s)
            return falha(s.error());
    if (Status s = lote.append(); !s)
        return falha(s.error());
    lote.field(cp::Data).setAsDate(data);
    regras::Gravar(lote, cp::CodHist, p.codHist);
    const QString hist[] = {cp::Hist1, cp::Hist2, cp::Hist3, cp::Hist4, cp::Hist5};
    for (int i = 0; i < 5; ++i)
        regras::Gravar(lote, hist[i], p.historico[static_cast<size_t>(i)]);
    if (Status s = lote.post(); !s)
        return falha(s.error());
    const struct {
        const QString &conta, &centro;
        const char16_t *lado;
    } linhas[] = {{p.contaDebito, p.centroDebito, u"D"}, {p.contaCredito, p.centroCredito, u"C"}};
    for (const auto &l : linhas) {
        platform::db::Table &linha = dm2.Diario;
        if (Status s = linha.append(); !s)
            return falha(s.error());
        regras::Gravar(linha, cp::CodCta, l.conta);
        regras::Gravar(linha, cp::CodgCentroCusto, l.centro);
        regras::Gravar(linha, cp::DebCred, QString::fromUtf16(l.lado));
        linha.field(QStringView(l.lado) == u"D" ? cp::ValorDeb : cp::ValorCred).setAsCurrency(quantia);
        regras::Gravar(linha, cp::CodOperacao, QStringLiteral("01"));
        regras::Gravar(linha, cp::Usuario, QStringLiteral("Cliente"));
        if (Status s = linha.post(); !s)
            return falha(s.error());
    }
    r.numeroLote = static_cast<int>(lote.field(cp::CodigoRelatorioGerencial).asFloat());
    if (Status s = gravacao.confirmar(); !s)
        return falha(s.error());
    return r;
}

} // namespace fiscal::contabil
