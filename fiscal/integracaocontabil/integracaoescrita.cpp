// A integração da escrita fiscal com a contabilidade.
#include "fiscal/integracaocontabil/integracaoescrita.h"

#include "fiscal/caixa/integracaocaixa.h"
#include "fiscal/contabil/gravacaodiario.h"
#include "fiscal/regras/camposregras.h"
#include "fiscal/tabelas/campos.h"
#include "fiscal/tabelas/nomearquivo.h"
#include "platform/db/dataset.h"
#include "platform/db/table.h"

#include <QSet>

#include <algorithm>
#include <memory>
#include <span>

namespace fiscal::integracaocontabil {

namespace c = fiscal::campos;
using platform::db::Dataset;
using platform::db::Table;

namespace {

const QString ContaFornecedor = QStringLiteral("FFF.FFF-F");
const QString ContaCliente = QStringLiteral("CCC.CCC-C");
constexpr int TamanhoHistorico = 40;

QString Texto(Dataset &d, const QString &campo) { return d.field(campo).asString(); }
Currency Valor(Dataset &d, const QString &campo) { return d.field(campo).asCurrency(); }

QString NomeOrigem(Origem o)
{
    switch (o) {
    case Origem::Ecf:
        return QStringLiteral("ECF");
    case Origem::Saidas:
        return QStringLiteral("Saídas");
    case Origem::Servicos:
        return QStringLiteral("Serviços");
    case Origem::Entradas:
        return QStringLiteral("Entradas");
    case Origem::ContasRecebidas:
        return QStringLiteral("Contas Recebidas");
    case Origem::ContasReceber:
        return QStringLiteral("Contas a Receber");
    case Origem::ContasPagas:
        return QStringLiteral("Contas Pagas");
    case Origem::ContasPagar:
        return QStringLiteral("Contas a Pagar");
    }
    return {};
}

Result<std::unique_ptr<Table>> AbrirDaEmpresa(const OrigemEscrita &o, const char *prefixo)
{
    auto nome = tabelas::NomeArquivoEmpresa(QString::fromLatin1(prefixo), o.codigoEmpresa);
    if (!nome)
        return nome.error();
    if (o.tabelaAberta) {
        // As tabelas do cupom vêm com o rótulo; as dos livros e títulos, só o nome.
        const bool cupom = qstrcmp(prefixo, "ECFM") == 0 || qstrcmp(prefixo, "ECFA") == 0;
        o.tabelaAberta(cupom ? QStringLiteral("Tabela: ") + *nome : *nome);
    }
    auto t = std::make_unique<Table>(o.sessao);
    t->setDatabaseName(o.pastaExercicio);
    t->setTableName(*nome);
    if (Status s = t->open(); !s)
        return s.error();
    return t;
}

/// Percorre as linhas de `t` do começo ao fim.
Status Percorrer(Table &t, const std::function<void(Table &)> &cada)
{
    if (Status s = t.first(); !s)
        return s;
    while (!t.eof() && !t.isEmpty()) {
        cada(t);
        if (Status s = t.next(); !s)
            return s;
    }
    return {};
}

bool NoPeriodo(const QDate &d, const PedidoIntegracao &p) { return d.isValid() && d >= p.inicial && d <= p.final; }

Status LerEcf(const OrigemEscrita &o, const PedidoIntegracao &p, std::vector<Documento> &saida)
{
    auto mapas = AbrirDaEmpresa(o, "ECFM");
    if (!mapas)
        return mapas.error();
    auto analiticos = AbrirDaEmpresa(o, "ECFA");
    if (!analiticos)
        return analiticos.error();
    struct Reducao {
        QDate data;
        QString maquina, contador;
    };
    std::vector<Reducao> reducoes;
    if (Status s = Percorrer(**mapas, [&](Table &t) {
            const QDate d = t.field(c::DtEmissao).asDate();
            if (NoPeriodo(d, p))
                reducoes.push_back({d, Texto(t, c::NumrMaqn), Texto(t, c::NumrContadorRedZ)});
        });
        !s)
        return s;
    std::stable_sort(reducoes.begin(), reducoes.end(), [](const Reducao &a, const Reducao &b) {
        return a.data != b.data ? a.data < b.data : a.maquina < b.maquina;
    });
    QHash<QString, std::vector<Documento>> porReducao;
    const auto chave = [](const QDate &d, const QString &maquina) { return d.toString(Qt::ISODate) + u'|' + maquina; };
    if (Status s = Percorrer(**analiticos, [&](Table &t) {
            const QDate d = t.field(c::DtEmissao).asDate();
            if (!NoPeriodo(d, p))
                return;
            Documento doc;
            doc.origem = Origem::Ecf;
            doc.data = d;
            doc.cca = Texto(t, c::CCA);
            const Currency total = Valor(t, c::VlrAcumTotalizParcial);
            const Currency icms = Valor(t, c::VlrIcms);
            // Só uma linha com total ou imposto positivo lança alguma coisa.
            if (total > Currency() || icms > Currency()) {
                doc.valores[1] = total;
                doc.valores[13] = icms;
            }
            porReducao[chave(d, Texto(t, c::NumrMaqn))].push_back(std::move(doc));
        });
        !s)
        return s;
    for (const Reducao &r : reducoes)
        for (Documento &doc : porReducao[chave(r.data, r.maquina)]) {
            doc.historicoFixo = QStringLiteral("Lançamento em ECF conf. doc. : ") + r.contador;
            doc.identificacao = QStringLiteral("ECF ") + r.maquina + QStringLiteral(" redução ") + r.contador
                                + QStringLiteral(" de ") + r.data.toString(u"dd/MM/yyyy");
            saida.push_back(std::move(doc));
        }
    return {};
}

Status LerLivro(const OrigemEscrita &o, const PedidoIntegracao &p, Origem origem, std::vector<Documento> &saida)
{
    const char *prefixo = origem == Origem::Saidas ? "Said" : origem == Origem::Servicos ? "Serv" : "Entr";
    auto livro = AbrirDaEmpresa(o, prefixo);
    if (!livro)
        return livro.error();
    if (Status s = (*livro)->setIndexName(QStringLiteral("DATA INDEX")); !s)
        return s;
    if (Status s = (*livro)->setRange({p.inicial}, {p.final}); !s)
        return s;
    return Percorrer(**livro, [&](Table &t) {
        Documento doc;
        doc.origem = origem;
        doc.data = t.field(c::Data).asDate();
        doc.cca = Texto(t, c::CODCONTA);
        doc.cnpjCpf = Texto(t, c::CGCCPF);
        doc.valores = VetorDoLivro(t, origem == Origem::Servicos);
        doc.especie = Texto(t, c::Especie);
        doc.serie = Texto(t, c::Serie);
        doc.nota = Texto(t, c::Nota);
        doc.notaA = Texto(t, c::NotaA);
        doc.razaoSocial = Texto(t, c::Razao_Social);
        doc.identificacao = NomeOrigem(origem) + u' ' + doc.especie + QStringLiteral(" nº ") + doc.nota
                            + QStringLiteral(" de ") + doc.data.toString(u"dd/MM/yyyy");
        saida.push_back(std::move(doc));
    });
}

Status LerTitulos(const OrigemEscrita &o, const PedidoIntegracao &p, Origem origem, std::vector<Documento> &saida)
{
    const bool receber = origem == Origem::ContasRecebidas || origem == Origem::ContasReceber;
    const bool pagos = origem == Origem::ContasRecebidas || origem == Origem::ContasPagas;
    auto titulos = AbrirDaEmpresa(o, receber ? "Rcbr" : "Pgar");
    if (!titulos)
        return titulos.error();
    struct Lido {
        QDate ordem1, ordem2;
        qint64 id;
        Documento doc;
    };
    std::vector<Lido> lidos;
    const QString campoData = pagos ? c::DTPGTO.texto() : receber ? c::DTVNDA.texto() : c::DTCMPR.texto();
    if (Status s = Percorrer(**titulos, [&](Table &t) {
            const Currency valor = Valor(t, c::VALOR);
            const QDate data = t.field(campoData).asDate();
            if (valor <= Currency() || !NoPeriodo(data, p))
                return;
            Documento doc;
            doc.origem = origem;
            doc.data = data;
            doc.cca = Texto(t, c::CCA);
            doc.cnpjCpf = Texto(t, c::CNPJCPF);
            doc.valores[1] = valor;
            const QString numero = Texto(t, c::NUMRDOC);
            const bool porTitulo = !numero.isEmpty();
            const QString nf = Texto(t, c::NFNUMR);
            const QString referencia = porTitulo ? numero : nf;
            QString prefixoHist;
            switch (origem) {
            case Origem::ContasRecebidas:
                prefixoHist = porTitulo ? QStringLiteral("Recebimento título ") : QStringLiteral("Recebimento NF ");
                break;
            case Origem::ContasPagas:
                prefixoHist = porTitulo ? QStringLiteral("Pagto. título ") : QStringLiteral("Pagto. NF ");
                break;
            case Origem::ContasReceber:
                prefixoHist = porTitulo ? QStringLiteral("Provisão título a receber: ")
                                        : QStringLiteral("Provisão NF a receber: ");
                break;
            default:
                prefixoHist =
                    porTitulo ? QStringLiteral("Provisão título a pagar: ") : QStringLiteral("Provisão NF a pagar: ");
                break;
            }
            doc.historicoFixo = prefixoHist + referencia;
            doc.identificacao = NomeOrigem(origem) + QStringLiteral(" título ") + referencia + QStringLiteral(" de ")
                                + data.toString(u"dd/MM/yyyy");
            lidos.push_back({data, pagos ? t.field(c::DTVCTO).asDate() : QDate(), t.field(c::ID).asInteger(),
                             std::move(doc)});
        });
        !s)
        return s;
    std::stable_sort(lidos.begin(), lidos.end(), [](const Lido &a, const Lido &b) {
        if (a.ordem1 != b.ordem1)
            return a.ordem1 < b.ordem1;
        if (a.ordem2 != b.ordem2)
            return a.ordem2 < b.ordem2;
        return a.id < b.id;
    });
    for (Lido &l : lidos)
        saida.push_back(std::move(l.doc));
    return {};
}

QString Cortado(const QString &texto) { return texto.left(TamanhoHistorico); }

/// A chave de um lote da integração: o mesmo documento dá sempre a mesma.
QString ChaveLote(const QDate &data, const QString &cca, const QString &codOperacao,
                  const std::array<QString, 5> &historico)
{
    QStringList partes{data.toString(Qt::ISODate), cca, codOperacao};
    for (const QString &h : historico)
        partes << h;
    return partes.join(QChar(0x1f));
}

bool OperacaoDaIntegracao(const QString &codigo)
{
    static const QSet<QString> codigos{QStringLiteral("12"), QStringLiteral("15"), QStringLiteral("16"),
                                       QStringLiteral("17"), QStringLiteral("18")};
    return codigos.contains(codigo);
}

/// O código de operação das linhas do lote atual quando todas são da integração
/// (usuário "Sistema", um só código da integração); vazio senão.
Result<QString> OperacaoDoLoteIntegrado(Dataset &linhas)
{
    QString codigo;
    if (Status s = linhas.first(); !s)
        return s.error();
    if (linhas.isEmpty())
        return QString();
    while (!linhas.eof()) {
        const QString op = Texto(linhas, c::CodOperacao);
        if (Texto(linhas, c::Usuario) != QStringLiteral("Sistema") || !OperacaoDaIntegracao(op)
            || (!codigo.isEmpty() && op != codigo))
            return QString();
        codigo = op;
        if (Status s = linhas.next(); !s)
            return s.error();
    }
    return codigo;
}

/// Apaga os lotes gravados antes pela integração cujas chaves estão em `chaves`.
Result<int> ApagarLotesAnteriores(dados::TDM2 &dm2, const QSet<QString> &chaves, const QDate &inicio,
                                  const QDate &fim)
{
    Dataset &lotes = dm2.LotD;
    int apagados = 0;
    if (Status s = lotes.first(); !s)
        return s.error();
    while (!lotes.eof() && !lotes.isEmpty()) {
        const QDate data = lotes.field(c::Data).asDate();
        bool apagar = false;
        if (data.isValid() && data >= inicio && data <= fim) {
            auto op = OperacaoDoLoteIntegrado(dm2.Diario);
            if (!op)
                return op.error();
            if (!op->isEmpty()) {
                std::array<QString, 5> hist;
                for (int i = 0; i < 5; ++i)
                    hist[static_cast<size_t>(i)] = Texto(lotes, QStringLiteral("Hist") + QString::number(i + 1));
                apagar = chaves.contains(ChaveLote(data, Texto(lotes, c::CCA), *op, hist));
            }
        }
        if (apagar) {
            if (Status s = lotes.deleteRecord(); !s)
                return s.error();
            ++apagados;
        } else if (Status s = lotes.next(); !s) {
            return s.error();
        }
    }
    return apagados;
}

Status GravarLote(dados::TDM2 &dm2, const LoteDiario &l)
{
    Dataset &lote = dm2.LotD;
    if (lote.isEditing())
        if (Status s = lote.cancel(); !s)
            return s;
    if (Status s = lote.append(); !s)
        return s;
    lote.field(c::Data).setAsDate(l.data);
    regras::Gravar(lote, c::CCA, l.cca);
    regras::Gravar(lote, c::CodHist, l.codHist);
    if (!l.indicador.isEmpty())
        regras::Gravar(lote, c::Ind_Lcto, l.indicador);
    for (int i = 0; i < 5; ++i)
        regras::Gravar(lote, QStringLiteral("Hist") + QString::number(i + 1), l.historico[static_cast<size_t>(i)]);
    if (Status s = lote.post(); !s)
        return s;
    Dataset &linha = dm2.Diario;
    for (const LinhaLote &ll : l.linhas) {
        if (Status s = linha.append(); !s)
            return s;
        regras::Gravar(linha, c::CodCta, ll.conta);
        regras::Gravar(linha, c::DebCred, ll.lado);
        linha.field(ll.lado == QStringLiteral("D") ? c::ValorDeb.texto() : c::ValorCred.texto())
            .setAsCurrency(ll.valor);
        regras::Gravar(linha, c::CodOperacao, l.codOperacao);
        regras::Gravar(linha, c::Usuario, QStringLiteral("Sistema"));
        if (l.historicoNasLinhas) {
            regras::Gravar(linha, c::CodHist, l.codHist);
            for (int i = 0; i < 5; ++i)
                regras::Gravar(linha, QStringLiteral("Hist") + QString::number(i + 1),
                               l.historico[static_cast<size_t>(i)]);
        }
        if (Status s = linha.post(); !s) {
            (void)linha.cancel();
            return s;
        }
    }
    return {};
}

} // namespace

QString CodigoOperacao(Origem origem)
{
    switch (origem) {
    case Origem::ContasRecebidas:
        return QStringLiteral("15");
    case Origem::ContasPagas:
        return QStringLiteral("16");
    case Origem::ContasReceber:
        return QStringLiteral("17");
    case Origem::ContasPagar:
        return QStringLiteral("18");
    default:
        return QStringLiteral("12");
    }
}

std::optional<int> IndiceDaVariavel(const QString &variavel)
{
    const QString dois = variavel.left(2);
    if (dois.size() != 2 || !dois[0].isDigit() || !dois[1].isDigit())
        return std::nullopt;
    const int indice = dois.toInt();
    if (indice < 0 || indice >= TamanhoVetor)
        return std::nullopt;
    return indice;
}

VetorValores VetorDoLivro(Dataset &t, bool servicos)
{
    struct Posicao {
        int indice;
        common::tabelas::NomeCampo campo;
    };
    static constexpr Posicao entradasSaidas[] = {
        {1, c::Valor_Contabil}, {11, c::Base_de_Calculo_do_ICMS}, {12, c::BC_Dif_de_Aliquotas},
        {13, c::ICMS},          {14, c::Isento_de_ICMS},          {15, c::Outras_ICMS},
        {16, c::IMPFONTE},      {31, c::Base_de_Calculo_do_IPI},  {32, c::IPI},
        {33, c::Isento_de_IPI}, {34, c::Outras_IPI},              {35, c::IPI_nao_aproveitavel}};
    static constexpr Posicao servicosPrestados[] = {
        {1, c::Valor_Contabil}, {51, c::Base_de_Calculo_do_ISS}, {52, c::ISS},
        {53, c::Isento_de_ISS}, {54, c::Valor_Atividade_Mista},  {55, c::Valor_Subempreitada},
        {56, c::IMPFONTE}};
    VetorValores v{};
    const std::span<const Posicao> posicoes =
        servicos ? std::span<const Posicao>(servicosPrestados) : std::span<const Posicao>(entradasSaidas);
    for (const Posicao &p : posicoes)
        v[static_cast<size_t>(p.indice)] = Valor(t, p.campo);
    if (servicos)
        return v;
    // As diferenças, exatas, só nas entradas e saídas.
    v[71] = v[1] - v[13];
    v[72] = v[1] - v[32];
    v[73] = v[1] - v[13] - v[32];
    return v;
}

std::array<QString, 5> HistoricoPadraoLivro(const Documento &d)
{
    std::array<QString, 5> h;
    h[0] = d.notaA.isEmpty() ? d.especie + QStringLiteral(" nº ") + d.nota + QStringLiteral(", série ") + d.serie
                             : d.especie + QStringLiteral(" nº ") + d.nota + u'/' + d.notaA + QStringLiteral(" série ")
                                   + d.serie;
    if (!d.razaoSocial.isEmpty()) {
        h[0] += QStringLiteral(" emit. p/");
        h[1] = d.razaoSocial;
    }
    for (QString &linha : h)
        linha = Cortado(linha);
    return h;
}

Result<std::vector<Documento>> LerDocumentos(const OrigemEscrita &o, const PedidoIntegracao &p)
{
    std::vector<Documento> docs;
    if (p.marcada(Origem::Ecf))
        if (Status s = LerEcf(o, p, docs); !s)
            return s.error();
    for (Origem livro : {Origem::Saidas, Origem::Servicos, Origem::Entradas})
        if (p.marcada(livro))
            if (Status s = LerLivro(o, p, livro, docs); !s)
                return s.error();
    for (Origem titulo : {Origem::ContasRecebidas, Origem::ContasReceber, Origem::ContasPagas, Origem::ContasPagar})
        if (p.marcada(titulo))
            if (Status s = LerTitulos(o, p, titulo, docs); !s)
                return s.error();
    return docs;
}

Result<CodigosContabilizacao> CodigosContabilizacao::Ler(const CadastrosIntegracao &cad)
{
    CodigosContabilizacao r;
    r.m_fornecedores = cad.fornecedores;
    // Cursores próprios: as linhas do conjunto seguem o cabeçalho atual, e aqui valem todas.
    for (auto [conjunto, cabecalhos] : {std::pair{cad.cabecalhosCCA, true}, std::pair{cad.linhasCCA, false}}) {
        const bool ehCabecalho = cabecalhos;
        auto cursor = regras::SegundoCursor(*conjunto);
        if (!cursor)
            return cursor.error();
        Table &d = **cursor;
        if (!ehCabecalho)
            if (Status s = d.setIndexName(QStringLiteral("CCA INDEX")); !s)
                return s.error();
        if (Status s = Percorrer(d, [&](Table &t) {
                const QString cca = Texto(t, c::CCA);
                if (ehCabecalho)
                    r.m_codigos[cca].codHist = Texto(t, c::CodHist);
                else if (r.m_codigos.contains(cca))
                    r.m_codigos[cca].linhas.push_back(
                        {Texto(t, c::CodCta), Texto(t, c::DebCred), Texto(t, c::Variavel)});
            });
            !s)
            return s.error();
    }
    if (cad.historicos) {
        auto cursor = regras::SegundoCursor(*cad.historicos);
        if (!cursor)
            return cursor.error();
        if (Status s = Percorrer(**cursor, [&](Table &h) {
                std::array<QString, 5> linhas;
                for (int i = 0; i < 5; ++i)
                    linhas[static_cast<size_t>(i)] = Texto(h, QStringLiteral("DescrHist") + QString::number(i + 1));
                r.m_historicos.insert(Texto(h, c::CodHist), linhas);
            });
            !s)
            return s.error();
    }
    return r;
}

std::optional<QString> CodigosContabilizacao::contaDoParceiro(const QString &conta, const QString &cnpjCpf) const
{
    if (conta != ContaFornecedor && conta != ContaCliente)
        return conta;
    if (!m_fornecedores || cnpjCpf.isEmpty())
        return std::nullopt;
    const QVariant v = m_fornecedores->lookup(c::CGC, {cnpjCpf},
                                              conta == ContaFornecedor ? c::CodCtaForn.texto() : c::CodCtaClie.texto());
    if (!v.isValid() || v.toString().trimmed().isEmpty())
        return std::nullopt;
    return v.toString();
}

PlanoDocumento CodigosContabilizacao::Planejar(const Documento &d) const
{
    PlanoDocumento plano;
    if (d.cca.trimmed().isEmpty()) {
        plano.motivo = QStringLiteral("sem código de contabilização");
        return plano;
    }
    QSet<QString> visitados;
    QString cca = d.cca;
    while (!cca.isEmpty()) {
        if (visitados.contains(cca)) {
            plano.lotes.clear();
            plano.motivo = QStringLiteral("sequência inválida de códigos de contabilização (") + cca + u')';
            return plano;
        }
        visitados.insert(cca);
        const auto cab = m_codigos.constFind(cca);
        if (cab == m_codigos.constEnd()) {
            plano.lotes.clear();
            plano.motivo = QStringLiteral("código de contabilização ") + cca + QStringLiteral(" não cadastrado");
            return plano;
        }
        LoteDiario lote;
        lote.data = d.data;
        lote.cca = cca;
        lote.codOperacao = CodigoOperacao(d.origem);
        const bool livro = d.origem == Origem::Saidas || d.origem == Origem::Servicos || d.origem == Origem::Entradas;
        if (!livro) {
            lote.historico[0] = Cortado(d.historicoFixo);
        } else if (const auto h = m_historicos.constFind(cab->codHist); h != m_historicos.constEnd()) {
            lote.codHist = cab->codHist;
            for (size_t i = 0; i < 5; ++i)
                lote.historico[i] = h->at(i).isEmpty() ? QString()
                                                       : Cortado(caixa::DescricaoPeloModelo(
                                                             h->at(i), d.especie, d.serie, d.nota, d.notaA,
                                                             d.razaoSocial));
        } else {
            lote.historico = HistoricoPadraoLivro(d);
        }
        QString ligado;
        for (const LinhaCCA &l : cab->linhas) {
            if (l.variavel.size() == 4) {
                ligado = l.variavel;
                continue;
            }
            const auto indice = IndiceDaVariavel(l.variavel);
            if (!indice) {
                plano.lotes.clear();
                plano.motivo = QStringLiteral("variável \"") + l.variavel + QStringLiteral("\" inválida no código ")
                               + cca;
                return plano;
            }
            const Currency valor = d.valores[static_cast<size_t>(*indice)];
            if (valor == Currency())
                continue;
            const auto conta = contaDoParceiro(l.conta, d.cnpjCpf);
            if (!conta) {
                plano.lotes.clear();
                plano.motivo = (l.conta == ContaFornecedor ? QStringLiteral("parceiro sem conta de fornecedor (")
                                                           : QStringLiteral("parceiro sem conta de cliente ("))
                               + (d.cnpjCpf.isEmpty() ? QStringLiteral("sem CNPJ/CPF") : d.cnpjCpf) + u')';
                return plano;
            }
            lote.linhas.push_back({*conta, l.lado, valor});
        }
        // Um lote sem linhas não entra no diário.
        if (!lote.linhas.empty())
            plano.lotes.push_back(std::move(lote));
        cca = ligado;
    }
    if (plano.lotes.empty())
        plano.motivo = QStringLiteral("nenhum valor a lançar");
    return plano;
}

Status GravarLotes(dados::TDM2 &dm2, const std::vector<LoteDiario> &lotes)
{
    contabil::GravacaoDiario gravacao(dm2);
    if (!gravacao.status())
        return gravacao.status();
    for (const LoteDiario &l : lotes)
        if (!l.linhas.empty())
            if (Status s = GravarLote(dm2, l); !s)
                return s;
    return gravacao.confirmar();
}

Result<ResultadoIntegracao> IntegrarEscrita(dados::TDM2 &dm2, const CodigosContabilizacao &codigos,
                                            const std::vector<Documento> &documentos)
{
    ResultadoIntegracao r;
    std::vector<LoteDiario> lotes;
    QSet<QString> chaves;
    QDate inicio, fim;
    for (const Documento &d : documentos) {
        PlanoDocumento plano = codigos.Planejar(d);
        if (plano.lotes.empty()) {
            r.foraDaIntegracao << d.identificacao + QStringLiteral(": ") + plano.motivo;
            continue;
        }
        ++r.integrados;
        for (LoteDiario &l : plano.lotes) {
            chaves.insert(ChaveLote(l.data, l.cca, l.codOperacao, l.historico));
            if (!inicio.isValid() || l.data < inicio)
                inicio = l.data;
            if (!fim.isValid() || l.data > fim)
                fim = l.data;
            lotes.push_back(std::move(l));
        }
    }
    if (lotes.empty())
        return r;
    contabil::GravacaoDiario gravacao(dm2);
    if (!gravacao.status())
        return gravacao.status().error();
    auto apagados = ApagarLotesAnteriores(dm2, chaves, inicio, fim);
    if (!apagados)
        return apagados.error();
    r.substituidos = *apagados;
    for (const LoteDiario &l : lotes) {
        if (Status s = GravarLote(dm2, l); !s)
            return s.error();
        ++r.lotes;
    }
    if (Status s = gravacao.confirmar(); !s)
        return s.error();
    return r;
}

QString MensagemIntegracao(const ResultadoIntegracao &r)
{
    QString m = QStringLiteral("Integração realizada com sucesso.\n\nDocumentos lançados: %1\nLotes gravados: %2")
                    .arg(r.integrados)
                    .arg(r.lotes);
    if (r.substituidos > 0)
        m += QStringLiteral("\nLotes de integração anterior substituídos: %1").arg(r.substituidos);
    m += QStringLiteral("\nDocumentos não lançados: %1").arg(r.foraDaIntegracao.size());
    constexpr int Mostrados = 20;
    for (qsizetype i = 0; i < std::min<qsizetype>(r.foraDaIntegracao.size(), Mostrados); ++i)
        m += QStringLiteral("\n  ") + r.foraDaIntegracao[i];
    if (r.foraDaIntegracao.size() > Mostrados)
        m += QStringLiteral("\n  ... e mais %1").arg(r.foraDaIntegracao.size() - Mostrados);
    return m;
}

} // namespace fiscal::integracaocontabil
