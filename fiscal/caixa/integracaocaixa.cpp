#include "fiscal/caixa/integracaocaixa.h"

#include "fiscal/tabelas/campos.h"
#include "fiscal/tabelas/nomearquivo.h"
#include "platform/db/table.h"
#include "platform/db/transactiongroup.h"

#include <QDateTime>
#include <QSet>

#include <map>

#include <functional>
#include <vector>

namespace fiscal::caixa {

namespace c = fiscal::campos;
using platform::Status;
using platform::db::Dataset;
using platform::db::Table;
using platform::db::TransactionGroup;

std::optional<QString> RecusaIntegracaoCaixa(const PedidoIntegracaoCaixa &p, const PreferenciasIntegracao &pref,
                                             const QString &exercicio)
{
    if (!p.inicial.isValid())
        return QStringLiteral("Data inicial inválida.");
    if (!p.final.isValid())
        return QStringLiteral("Data final inválida.");
    if (QString::number(p.inicial.year()) != exercicio || QString::number(p.final.year()) != exercicio)
        return QStringLiteral("Erro no intervalo de datas.\nAno diferente do exercício atual.");
    const auto falta = [](const char *oque) -> QString {
        return QStringLiteral("O campo Código do Histórico para integração de ") + QString::fromUtf8(oque)
            + QStringLiteral("\nnão foi informado na opção Arquivo --> Preferências.");
    };
    if (p.entradas && pref.codHistCompra.trimmed().isEmpty())
        return falta("Compras");
    if (p.saidas && pref.codHistVenda.trimmed().isEmpty())
        return falta("Vendas");
    if (p.servicos && pref.codHistVendaServ.trimmed().isEmpty())
        return falta("Serviços");
    return std::nullopt;
}

QString DescricaoPeloModelo(QString modelo, const QString &especie, const QString &serie, const QString &nota,
                            const QString &notaA, const QString &razaoSocial)
{
    modelo.replace(QStringLiteral("*ESP*"), especie);
    modelo.replace(QStringLiteral("*SER*"), serie);
    modelo.replace(QStringLiteral("*NF1*"), nota);
    modelo.replace(QStringLiteral("*NF2*"), notaA);
    modelo.replace(QStringLiteral("*RAZAOSOCIAL*"), razaoSocial);
    return modelo.left(82);
}

QString MensagemIntegracaoCaixa(const PedidoIntegracaoCaixa &p)
{
    return p.desfazer ? QStringLiteral("Integração desfeita com sucesso.")
                      : QStringLiteral("Integração realizada com sucesso.");
}

QString CfopDaReducao(int exercicio, const QString &cfopTotalizador, const QString &cfopPadrao)
{
    if (exercicio <= 2002)
        return QStringLiteral("5.12");
    return cfopTotalizador.trimmed().isEmpty() ? cfopPadrao.trimmed() : cfopTotalizador.trimmed();
}

namespace {

/// Uma linha a gravar no caixa.
struct LinhaGerada {
    QString codOperacao;
    QDate data;
    QString descricao;
    Currency entrada, saida;
    QString conta, historico;
};

/// A conta de um histórico das preferências; erro que nomeia o código quando o
/// cadastro não o tem.
Result<QString> contaDoHistorico(Dataset &historicos, const QString &codigo)
{
    if (!historicos.lookup(c::CodHist, {codigo}, c::CodHist).isValid())
        return platform::makeError(QStringLiteral("O histórico padrão ") + codigo
                                   + QStringLiteral(" informado nas Preferências não está cadastrado em Históricos "
                                                    "Padrões p/ Livro Caixa."));
    // Cadastrado, mas sem a conta: é a conta que falta, não o histórico.
    const QString conta = historicos.lookup(c::CodHist, {codigo}, c::CodConta).toString();
    if (conta.trimmed().isEmpty())
        return platform::makeError(QStringLiteral("O histórico padrão ") + codigo
                                   + QStringLiteral(" informado nas Preferências está cadastrado em Históricos "
                                                    "Padrões p/ Livro Caixa sem o código da conta. Informe a conta "
                                                    "desse histórico."));
    return conta;
}

Result<std::unique_ptr<Table>> abrirDaEmpresa(const ArquivosIntegracaoCaixa &a, const char *prefixo,
                                              const QString &indice)
{
    auto nome = tabelas::NomeArquivoEmpresa(QString::fromLatin1(prefixo), a.codigoOrigem);
    if (!nome)
        return nome.error();
    auto t = std::make_unique<Table>(a.sessao);
    t->setDatabaseName(a.pastaExercicio);
    t->setTableName(*nome);
    if (Status s = t->open(); !s)
        return s.error();
    if (!indice.isEmpty())
        if (Status s = t->setIndexName(indice); !s)
            return s.error();
    return t;
}

/// Lê as linhas de um livro do período e as transforma pela `gerar` (nada: a
/// linha não entra no caixa).
Status lerLivro(const ArquivosIntegracaoCaixa &a, const char *prefixo, const PedidoIntegracaoCaixa &p,
                const std::function<std::optional<LinhaGerada>(Table &)> &gerar, std::vector<LinhaGerada> &saida,
                ResultadoIntegracaoCaixa &r)
{
    auto livro = abrirDaEmpresa(a, prefixo, QStringLiteral("DATA INDEX"));
    if (!livro)
        return livro.error();
    Table &t = **livro;
    if (Status s = t.setRange({p.inicial}, {p.final}); !s)
        return s;
    if (Status s = t.first(); !s)
        return s;
    while (!t.eof() && !t.isEmpty()) {
        if (auto l = gerar(t))
            saida.push_back(std::move(*l));
        else
            ++r.ignorados;
        if (Status s = t.next(); !s)
            return s;
    }
    return {};
}

Status lerTitulos(const ArquivosIntegracaoCaixa &a, bool recebidos, const PedidoIntegracaoCaixa &p,
                  const QString &conta, const QString &historico, std::vector<LinhaGerada> &saida)
{
    auto titulos = abrirDaEmpresa(a, recebidos ? "Rcbr" : "Pgar", {});
    if (!titulos)
        return titulos.error();
    Table &t = **titulos;
    struct Titulo {
        QDate pagamento, vencimento;
        qint64 id;
        LinhaGerada linha;
    };
    std::vector<Titulo> lidos;
    if (Status s = t.first(); !s)
        return s;
    while (!t.eof() && !t.isEmpty()) {
        const QDate pgto = t.field(c::DTPGTO).asDate();
        const Currency valor = t.field(c::VALOR).asCurrency();
        if (valor > Currency() && pgto.isValid() && pgto >= p.inicial && pgto <= p.final) {
            const QString cnpj = t.field(c::CNPJCPF).asString();
            QString razao;
            if (a.fornecedores && !cnpj.isEmpty()) {
                const QVariant v = a.fornecedores->lookup(c::CGC, {cnpj}, c::Razao_Social);
                if (v.isValid())
                    razao = v.toString();
            }
            LinhaGerada l;
            l.codOperacao = recebidos ? QStringLiteral("15") : QStringLiteral("16");
            l.data = pgto;
            const QString descricao = (recebidos ? QStringLiteral("Recebimento título ")
                                                 : QStringLiteral("Pagto. título "))
                + t.field(c::NUMRDOC).asString() + QStringLiteral(" de ") + razao;
            l.descricao = descricao.left(82);
            (recebidos ? l.entrada : l.saida) = valor;
            l.conta = conta;
            l.historico = historico;
            lidos.push_back({pgto, t.field(c::DTVCTO).asDate(), t.field(c::ID).asInteger(), std::move(l)});
        }
        if (Status s = t.next(); !s)
            return s;
    }
    // Na ordem do pagamento e, no mesmo dia, do vencimento.
    std::stable_sort(lidos.begin(), lidos.end(), [](const Titulo &x, const Titulo &y) {
        if (x.pagamento != y.pagamento)
            return x.pagamento < y.pagamento;
        if (x.vencimento != y.vencimento)
            return x.vencimento < y.vencimento;
        return x.id < y.id;
    });
    for (auto &ti : lidos)
        saida.push_back(std::move(ti.linha));
    return {};
}

Result<int> desfazer(Table &caixa, const PedidoIntegracaoCaixa &p)
{
    QSet<QString> codigos;
    if (p.saidas)
        codigos << QStringLiteral("12");
    if (p.servicos)
        codigos << QStringLiteral("13");
    if (p.entradas)
        codigos << QStringLiteral("14");
    if (p.recebidas)
        codigos << QStringLiteral("15");
    if (p.pagas)
        codigos << QStringLiteral("16");
    if (p.folha)
        codigos << QStringLiteral("44");
    int apagadas = 0;
    if (Status s = caixa.first(); !s)
        return s.error();
    while (!caixa.eof() && !caixa.isEmpty()) {
        const QDate d = caixa.field(c::Data).asDate();
        if (d >= p.inicial && d <= p.final && codigos.contains(caixa.field(c::CodOperacao).asString())) {
            if (Status s = caixa.deleteRecord(); !s)
                return s.error();
            ++apagadas;
        } else if (Status s = caixa.next(); !s) {
            return s.error();
        }
    }
    return apagadas;
}


/// Um totalizador de uma redução Z.
struct Totalizador {
    QString situacao, cfop, anexo;
    double aliquota = 0;
    Currency acumulado, icms;
};

/// Os totalizadores das reduções do período, por dia e máquina.
Result<std::map<std::pair<QDate, QString>, std::vector<Totalizador>>>
lerTotalizadores(const ArquivosIntegracaoCaixa &a, const PedidoIntegracaoCaixa &p)
{
    auto ecfa = abrirDaEmpresa(a, "ECFA", QStringLiteral("DATA E NUMERO MAQUINA"));
    if (!ecfa)
        return ecfa.error();
    Table &t = **ecfa;
    if (Status s = t.setRange({p.inicial}, {p.final}); !s)
        return s.error();
    std::map<std::pair<QDate, QString>, std::vector<Totalizador>> porReducao;
    if (Status s = t.first(); !s)
        return s.error();
    while (!t.eof() && !t.isEmpty()) {
        Totalizador tot;
        tot.situacao = t.field(c::StucTrib).asString().trimmed();
        tot.cfop = t.field(c::CFOP).asString();
        tot.anexo = t.field(c::SN_CodAnexo).asString().trimmed();
        tot.aliquota = t.field(c::AliqSubsTrib).asFloat();
        tot.acumulado = t.field(c::VlrAcumTotalizParcial).asCurrency();
        tot.icms = t.field(c::VlrIcms).asCurrency();
        porReducao[{t.field(c::DtEmissao).asDate(), t.field(c::NumrMaqn).asString()}].push_back(std::move(tot));
        if (Status s = t.next(); !s)
            return s.error();
    }
    return porReducao;
}

/// Grava no livro de saídas da origem uma linha por totalizador das reduções do
/// período (os cancelamentos, situação "7", ficam de fora), com a marca da
/// integração.
Status lancarReducoes(const ArquivosIntegracaoCaixa &a, const PedidoIntegracaoCaixa &p, ResultadoIntegracaoCaixa &r)
{
    auto totalizadores = lerTotalizadores(a, p);
    if (!totalizadores)
        return totalizadores.error();
    auto ecfm = abrirDaEmpresa(a, "ECFM", QStringLiteral("DATA INDEX"));
    if (!ecfm)
        return ecfm.error();
    Table &reducao = **ecfm;
    if (Status s = reducao.setRange({p.inicial}, {p.final}); !s)
        return s;
    Table &saidas = *a.saidas;
    if (saidas.isEditing())
        if (Status s = saidas.post(); !s)
            return s;
    const QDateTime agora = QDateTime::currentDateTime();
    if (Status s = reducao.first(); !s)
        return s;
    while (!reducao.eof() && !reducao.isEmpty()) {
        ++r.reducoes;
        const QDate dia = reducao.field(c::DtEmissao).asDate();
        const QString modelo = reducao.field(c::ModDocmFiscal).asString().trimmed().toUpper();
        QString especie;
        bool modeloCadastrado = false;
        if (a.modelos && !modelo.isEmpty()) {
            const QVariant v = a.modelos->lookup(c::Modelo, {modelo}, c::Especie_SemAcento);
            modeloCadastrado = v.isValid();
            especie = v.toString();
        }
        const auto achados = totalizadores->find({dia, reducao.field(c::NumrMaqn).asString()});
        if (achados != totalizadores->end())
            for (const Totalizador &tot : achados->second) {
                if (tot.situacao == u"7")
                    continue;
                const QString &sit = tot.situacao;
                const bool tributado = sit == u"0";
                const bool desconto = sit == u"8";
                const bool outras = sit == u"1" || sit == u"2" || sit == u"3" || sit == u"4" || sit == u"6";
                const bool comValor = tributado || outras || sit == u"5" || sit == u"9";
                const Currency valor = comValor ? tot.acumulado : Currency();
                if (Status s = saidas.append(); !s)
                    return s;
                const QString diaMes = dia.toString(QStringLiteral("dd/MM"));
                saidas.field(c::Dia_Mes).setAsString(diaMes);
                saidas.field(c::Emissao).setAsString(diaMes);
                saidas.field(c::Data).setAsDate(dia);
                if (modeloCadastrado) {
                    saidas.field(c::Especie).setAsString(especie);
                    saidas.field(c::Serie).setAsString(modelo);
                }
                saidas.field(c::Nota).setAsString(reducao.field(c::NCOOID).asString());
                saidas.field(c::NotaA).setAsString(reducao.field(c::NCOOFD).asString());
                saidas.field(c::Razao_Social).setAsString(QString());
                saidas.field(c::CGCCPF).setAsString(QStringLiteral("00.000.000/0000-00"));
                saidas.field(c::Inscricao_Estadual).setAsString(QStringLiteral("ISENTO"));
                saidas.field(c::UF).setAsString(a.ufEmpresa);
                saidas.field(c::CFOP).setAsString(CfopDaReducao(p.inicial.year(), tot.cfop, p.cfopEcf));
                saidas.field(c::Descricao_CFOP).setAsString(QStringLiteral("Venda por ECF"));
                saidas.field(c::Observacoes).setAsString(QString());
                saidas.field(c::Portaria_CAT).setAsString(QString());
                saidas.field(c::SN_CodAnexo).setAsString(tot.anexo.isEmpty() ? QStringLiteral("01") : tot.anexo);
                saidas.field(c::Valor_Contabil).setAsCurrency(valor);
                saidas.field(c::Base_de_Calculo_do_ICMS).setAsCurrency(tributado ? tot.acumulado : Currency());
                saidas.field(c::Aliquota_do_ICMS).setAsFloat(tributado ? tot.aliquota : 0.0);
                saidas.field(c::ICMS).setAsCurrency(tributado ? tot.icms : Currency());
                saidas.field(c::Isento_de_ICMS).setAsCurrency(sit == u"5" ? tot.acumulado : Currency());
                saidas.field(c::Outras_ICMS).setAsCurrency(outras ? tot.acumulado : Currency());
                for (const QString &campo : {c::Base_de_Calculo_do_IPI.texto(), c::IPI.texto(), c::Isento_de_IPI.texto(),
                                             c::Outras_IPI.texto(), c::IPI_nao_aproveitavel.texto(),
                                             c::IMPFONTE.texto()})
                    saidas.field(campo).setAsCurrency(Currency());
                saidas.field(c::Aliquota_do_IPI).setAsFloat(0.0);
                saidas.field(c::PVV).setAsCurrency(valor);
                saidas.field(c::No_de_Ordem_do_Lancamento).setAsString(QStringLiteral("1"));
                saidas.field(c::Perc_de_Fat_p_DARF).setAsString(QStringLiteral("0"));
                saidas.field(c::Data_de_hoje).setAsDateTime(agora);
                saidas.field(c::Jub).setAsString(desconto ? QStringLiteral("False") : QStringLiteral("02"));
                saidas.field(c::UsoDinamico1).setAsString(QString::fromUtf16(kMarcaSaidaDeReducao));
                if (Status s = saidas.post(); !s) {
                    (void)saidas.cancel();
                    return s;
                }
                ++r.linhasSaidas;
            }
        if (Status s = reducao.next(); !s)
            return s;
    }
    return {};
}

/// Apaga do livro de saídas da origem as linhas do período que a integração gerou
/// das reduções (as de marca); devolve quantas.
Result<int> desfazerReducoes(const ArquivosIntegracaoCaixa &a, const PedidoIntegracaoCaixa &p)
{
    auto livro = abrirDaEmpresa(a, "Said", QStringLiteral("DATA INDEX"));
    if (!livro)
        return livro.error();
    Table &t = **livro;
    if (Status s = t.setRange({p.inicial}, {p.final}); !s)
        return s.error();
    int apagadas = 0;
    if (Status s = t.first(); !s)
        return s.error();
    while (!t.eof() && !t.isEmpty()) {
        if (t.field(c::UsoDinamico1).asString() == QStringView(kMarcaSaidaDeReducao)) {
            if (Status s = t.deleteRecord(); !s)
                return s.error();
            ++apagadas;
        } else if (Status s = t.next(); !s) {
            return s.error();
        }
    }
    return apagadas;
}

} // namespace

Result<ResultadoIntegracaoCaixa> IntegrarLivroCaixa(const ArquivosIntegracaoCaixa &a,
                                                    const PreferenciasIntegracao &pref,
                                                    const PedidoIntegracaoCaixa &p)
{
    if (!a.caixa || !a.historicos || !a.sessao)
        return platform::makeError(QStringLiteral("Tabelas da integração não informadas."));
    Table &caixa = *a.caixa;
    if (caixa.isEditing())
        if (Status s = caixa.post(); !s)
            return s.error();
    if (p.ecf && !a.saidas)
        return platform::makeError(QStringLiteral("Livro de saídas da integração do ECF não informado."));
    // O caixa e, com o ECF, o livro de saídas: os dois arquivos ficam ou nenhum.
    TransactionGroup transacao;
    if (Status s = transacao.add(caixa.connection()); !s)
        return s.error();
    if (p.ecf)
        if (Status s = transacao.add(a.saidas->connection()); !s)
            return s.error();
    ResultadoIntegracaoCaixa r;
    if (p.desfazer) {
        auto apagadas = desfazer(caixa, p);
        if (!apagadas)
            return apagadas.error();
        r.excluidos = *apagadas;
        if (p.ecf) {
            auto saidas = desfazerReducoes(a, p);
            if (!saidas)
                return saidas.error();
            r.linhasSaidas = *saidas;
        }
        if (Status s = transacao.commit(); !s)
            return s.error();
        return r;
    }

    // As contas vêm dos históricos das preferências; um histórico que falta para
    // tudo antes de gravar.
    QString contaCompra, contaVenda, contaServico;
    const auto conta = [&](bool usa, const QString &cod, QString &destino) -> Status {
        if (!usa)
            return {};
        auto c = contaDoHistorico(*a.historicos, cod);
        if (!c)
            return c.error();
        destino = *c;
        return {};
    };
    if (Status s = conta(p.entradas || p.pagas, pref.codHistCompra, contaCompra); !s)
        return s.error();
    if (Status s = conta(p.saidas || p.recebidas, pref.codHistVenda, contaVenda); !s)
        return s.error();
    if (Status s = conta(p.servicos, pref.codHistVendaServ, contaServico); !s)
        return s.error();

    // As reduções entram no livro de saídas antes: o passo das saídas as leva ao caixa.
    if (p.ecf)
        if (Status s = lancarReducoes(a, p, r); !s)
            return s.error();

    std::vector<LinhaGerada> linhas;
    const auto doLivro = [&](const char *jub, const QString &modelo, const char *codigo, const QString &contaLivro,
                             const QString &hist, bool retencoes) {
        return [=](Table &t) -> std::optional<LinhaGerada> {
            if (t.field(c::Jub).asString() != QString::fromLatin1(jub) || modelo.isEmpty())
                return std::nullopt;
            LinhaGerada l;
            l.codOperacao = QString::fromLatin1(codigo);
            l.data = t.field(c::Data).asDate();
            l.descricao = DescricaoPeloModelo(modelo, t.field(c::Especie).asString(), t.field(c::Serie).asString(),
                                              t.field(c::Nota).asString(), t.field(c::NotaA).asString(),
                                              t.field(c::Razao_Social).asString());
            Currency valor = t.field(c::Valor_Contabil).asCurrency();
            if (retencoes)
                for (const QString &campo : {c::IMPFONTE.texto(), c::VlrRetidoCSSL.texto(), c::VlrRetidoCofins.texto(),
                                             c::VlrRetidoPis.texto(), c::VlrRetidoInss.texto()})
                    valor -= t.field(campo).asCurrency();
            (QLatin1StringView(codigo) == QLatin1StringView("14") ? l.saida : l.entrada) = valor;
            l.conta = contaLivro;
            l.historico = hist;
            return l;
        };
    };
    if (p.saidas)
        if (Status s = lerLivro(a, "Said", p, doLivro("02", pref.modeloVenda, "12", contaVenda, pref.codHistVenda, false),
                                linhas, r);
            !s)
            return s.error();
    if (p.servicos)
        if (Status s = lerLivro(a, "Serv", p,
                                doLivro("03", pref.modeloServico, "13", contaServico, pref.codHistVendaServ, true),
                                linhas, r);
            !s)
            return s.error();
    if (p.entradas)
        if (Status s = lerLivro(a, "Entr", p,
                                doLivro("01", pref.modeloCompra, "14", contaCompra, pref.codHistCompra, false), linhas,
                                r);
            !s)
            return s.error();
    if (p.recebidas)
        if (Status s = lerTitulos(a, true, p, contaVenda, pref.codHistVenda, linhas); !s)
            return s.error();
    if (p.pagas)
        if (Status s = lerTitulos(a, false, p, contaCompra, pref.codHistCompra, linhas); !s)
            return s.error();

    for (const LinhaGerada &l : linhas) {
        if (Status s = caixa.append(); !s)
            return s.error();
        caixa.field(c::CodOperacao).setAsString(l.codOperacao);
        caixa.field(c::Data).setAsDate(l.data);
        caixa.field(c::Descricao).setAsString(l.descricao);
        caixa.field(c::Entrada).setAsCurrency(l.entrada);
        caixa.field(c::Saida).setAsCurrency(l.saida);
        caixa.field(c::Diario_Conta_Debitada).setAsString(l.conta);
        caixa.field(c::Diario_Conta_Creditada).setAsString(l.historico);
        if (Status s = caixa.post(); !s) {
            (void)caixa.cancel();
            return s.error();
        }
    }
    if (Status s = transacao.commit(); !s)
        return s.error();
    r.lancados = static_cast<int>(linhas.size());
    return r;
}

} // namespace fiscal::caixa
