#include "fiscal/titulos/titulos.h"

#include "fiscal/relatorios/tabelaimpressa.h"
#include "fiscal/tabelas/campos.h"
#include "platform/db/table.h"

#include <algorithm>

namespace fiscal::titulos {

namespace c = fiscal::campos;
using platform::Status;

Result<bool> LocalizarNF(platform::db::Dataset &titulos, const QString &nf)
{
    if (titulos.isEmpty() || nf.isEmpty())
        return false;
    const auto marca = titulos.bookmark();
    if (Status s = titulos.first(); !s)
        return s.error();
    while (!titulos.eof()) {
        if (titulos.field(c::NFNUMR).asString() == nf)
            return true;
        if (Status s = titulos.next(); !s)
            return s.error();
        if (titulos.eof())
            break;
    }
    (void)titulos.gotoBookmark(marca);
    return false;
}

Result<bool> LocalizarProximaNF(platform::db::Dataset &titulos, const QString &nf)
{
    if (titulos.isEmpty() || nf.isEmpty())
        return false;
    const auto marca = titulos.bookmark();
    while (true) {
        if (Status s = titulos.next(); !s)
            return s.error();
        if (titulos.eof())
            break;
        if (titulos.field(c::NFNUMR).asString() == nf)
            return true;
    }
    (void)titulos.gotoBookmark(marca);
    return false;
}

FechamentoTitulo RegraFechamento(bool pendente, Currency valor)
{
    if (!pendente)
        return FechamentoTitulo::Fechar;
    return valor != Currency() ? FechamentoTitulo::Gravar : FechamentoTitulo::Perguntar;
}

QString PerguntaValorZerado()
{
    return QStringLiteral("O valor do documento está zerado. Se você\n  continuar, este registro será apagado.  \n"
                          "           Deseja continuar?             ");
}

Result<ListagemTitulos> LerListagemTitulos(platform::db::Table &titulos, platform::db::Dataset *fornecedores,
                                           const PedidoListagemTitulos &p)
{
    ListagemTitulos l;
    const bool receber = p.lado == LadoTitulos::Receber;
    if (Status s = titulos.first(); !s)
        return s.error();
    while (!titulos.eof() && !titulos.isEmpty()) {
        const Currency valor = titulos.field(c::VALOR).asCurrency();
        const QDate pgto = titulos.field(c::DTPGTO).asDate();
        const QDate vcto = titulos.field(c::DTVCTO).asDate();
        const QDate referencia = p.pagos ? pgto : vcto;
        const bool situacao = p.pagos ? pgto.isValid() : !pgto.isValid();
        if (valor > Currency() && situacao && referencia.isValid() && referencia >= p.inicial && referencia <= p.final) {
            LinhaListagemTitulos t;
            t.vencimento = vcto;
            t.pagamento = pgto;
            t.emissao = titulos.field(receber ? c::DTVNDA : c::DTCMPR).asDate();
            t.valor = valor;
            t.nf = titulos.field(c::NFNUMR).asString();
            t.documento = titulos.field(c::NUMRDOC).asString();
            t.cheque = titulos.field(c::NUMRCHEQUE).asString();
            const QString cnpj = titulos.field(c::CNPJCPF).asString();
            if (fornecedores && !cnpj.isEmpty()) {
                const QVariant razao = fornecedores->lookup(c::CGC, {cnpj}, c::Razao_Social);
                if (razao.isValid()) {
                    t.cnpj = cnpj;
                    t.razaoSocial = razao.toString();
                }
            }
            l.total += valor;
            l.linhas.push_back(std::move(t));
        }
        if (Status s = titulos.next(); !s)
            return s.error();
    }
    std::stable_sort(l.linhas.begin(), l.linhas.end(), [&p](const auto &a, const auto &b) {
        return p.porPagamento ? a.pagamento < b.pagamento : a.vencimento < b.vencimento;
    });
    return l;
}

void PreencherTituloDaNota(platform::db::Dataset &titulo, LadoTitulos lado, CampoDaNota campo,
                           const NotaEmLancamento &nota, const QString &exercicio)
{
    if (!titulo.isEditing())
        return;
    switch (campo) {
    case CampoDaNota::Nota:
        if (titulo.field(c::NFNUMR).asString().isEmpty())
            titulo.field(c::NFNUMR).setAsString(nota.nota.trimmed());
        break;
    case CampoDaNota::Data: {
        const QString nome = lado == LadoTitulos::Receber ? c::DTVNDA.texto() : c::DTCMPR.texto();
        if (titulo.field(nome).isNull())
            titulo.field(nome).setAsDate(
                QDate::fromString(nota.diaMes.trimmed() + u'/' + exercicio.trimmed(), QStringLiteral("dd/MM/yyyy")));
        break;
    }
    case CampoDaNota::Conta:
        if (titulo.field(c::CCA).asString().isEmpty())
            titulo.field(c::CCA).setAsString(nota.conta.trimmed());
        break;
    }
}

QString TituloListagem(const PedidoListagemTitulos &p)
{
    return (p.lado == LadoTitulos::Receber ? QStringLiteral("CONTAS A RECEBER: ") : QStringLiteral("CONTAS A PAGAR: "))
        + (p.pagos ? QStringLiteral("TÍTULOS PAGOS") : QStringLiteral("TÍTULOS EM ABERTO"));
}

platform::report::Document ImprimirListagemTitulos(const ListagemTitulos &listagem, const PedidoListagemTitulos &p,
                                                   const QString &empresa)
{
    using relatorios::ColunaTabela;
    using relatorios::LinhaCabecalho;
    using platform::report::Align;
    relatorios::TabelaImpressa t;
    t.titulo = TituloListagem(p);
    t.papel = platform::report::Paper::A4;
    t.orientacao = platform::report::Orientation::Landscape;
    t.cabecalho = {LinhaCabecalho(TituloListagem(p), Align::Center, true, platform::report::SystemField::PageNumber,
                                  QStringLiteral("Página: ")),
                   LinhaCabecalho(empresa + QStringLiteral(" - Período: de ") + p.textoInicial + QStringLiteral(" a ")
                                      + p.textoFinal + QStringLiteral(" - Ordem: ")
                                      + (p.porPagamento ? QStringLiteral("DtPgto") : QStringLiteral("DtVcto")),
                                  Align::Center)};
    t.colunas = {ColunaTabela(QStringLiteral("Vencimento"), 20), ColunaTabela(QStringLiteral("Valor"), 24, Align::Right),
                 ColunaTabela(QStringLiteral("Nr. NF"), 16),     ColunaTabela(QStringLiteral("Nr. Doc."), 30),
                 ColunaTabela(QStringLiteral("CNPJ/CPF"), 32),   ColunaTabela(QStringLiteral("Razão Social"), 70),
                 ColunaTabela(QStringLiteral("Emissão"), 20),    ColunaTabela(QStringLiteral("Data Pagto."), 20),
                 ColunaTabela(QStringLiteral("Nr. Cheque"), 25)};
    for (const auto &l : listagem.linhas)
        t.linhas.push_back({relatorios::DataCurta(l.vencimento), relatorios::Valor(l.valor), l.nf, l.documento, l.cnpj,
                            l.razaoSocial, relatorios::DataCurta(l.emissao), relatorios::DataCurta(l.pagamento),
                            l.cheque});
    t.rotuloTotais = QStringLiteral("Total");
    t.totais = QStringList{QString(), relatorios::Valor(listagem.total)};
    return relatorios::ImprimirTabela(t);
}

} // namespace fiscal::titulos
