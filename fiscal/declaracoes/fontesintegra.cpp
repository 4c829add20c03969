// Leitura das tabelas da empresa para o arquivo do SINTEGRA.
#include "fiscal/declaracoes/fontesintegra.h"

#include "common/tabelas/nomearquivo.h"
#include "fiscal/declaracoes/leituratabelas.h"
#include "fiscal/tabelas/campos.h"
#include "platform/db/session.h"
#include "platform/db/table.h"

#include <QMap>

#include <map>
#include <optional>
#include <tuple>

namespace fiscal::declaracoes {

namespace C = fiscal::campos;
using platform::db::Dataset;
using platform::db::Table;

namespace {

QString txt(Dataset &d, const QString &campo)
{
    return d.field(campo).asString();
}

Currency moeda(Dataset &d, const QString &campo)
{
    return d.field(campo).asCurrency();
}

platform::Result<QString> arquivoEmpresa(const QString &prefixo, const QString &codigo)
{
    return common::tabelas::NomeArquivoEmpresa(prefixo, codigo);
}

// As colunas não somadas de um documento do livro, na ordem do agrupamento.
QStringList chaveDocumento(Dataset &t, bool entradas)
{
    QStringList k;
    for (const QString &campo : {QString(C::Data), QString(C::Dia_Mes), QString(C::Emissao), QString(C::Especie),
                                 QString(C::Serie), QString(C::Nota), QString(C::NotaA), QString(C::Razao_Social),
                                 QString(C::CGCCPF), QString(C::Inscricao_Estadual), QString(C::UF),
                                 QString(C::CFOP), QString(C::Descricao_CFOP), QString(C::CODCONTA),
                                 QString(C::Observacoes), QString(C::Data_de_hoje), QString(C::BC_Dif_de_Aliquotas),
                                 QString(C::Aliquota_do_ICMS)})
        k << t.field(campo).asString();
    if (entradas) {
        for (const QString &campo : {QString(C::BnfcFscl), QString(C::AliqIntSaid), QString(C::NFCanc),
                                     QString(C::TipoFrete)})
            k << t.field(campo).asString();
    } else {
        k << txt(t, C::SubSerie);
        for (const QString &campo :
             {QString(C::NFAcbt_UF), QString(C::NFAcbt_RazaoSocial), QString(C::NFAcbt_Cnpj), QString(C::NFAcbt_IE),
              QString(C::NFAcbt_DtEmss), QString(C::NFAcbt_Nota), QString(C::NFAcbt_TipoFrte),
              QString(C::NFAcbt_Especie), QString(C::NFAcbt_Serie)})
            k << t.field(campo).asString();
    }
    return k;
}

CombustivelDocumento combustivelDaLinha(Dataset &t)
{
    CombustivelDocumento c;
    c.movimenta = txt(t, C::MovimentaCombustiveis);
    c.tipoEmissao = txt(t, C::TipoEmissao);
    c.tipoFrete = txt(t, C::TipoFrete);
    c.saidaCnpj = txt(t, C::Saida_Cnpj);
    c.saidaIe = txt(t, C::Saida_IE);
    c.saidaUf = txt(t, C::Saida_UF);
    c.entregaCnpj = txt(t, C::Entrega_Cnpj);
    c.entregaIe = txt(t, C::Entrega_IE);
    c.entregaUf = txt(t, C::Entrega_UF);
    c.transpCnpjCpf = txt(t, C::Transp_CnpjCpf);
    c.transpIe = txt(t, C::Transp_IE);
    c.transpUf = txt(t, C::Transp_UF);
    c.transpModalidade = txt(t, C::Transp_Modalidade);
    c.placa[0] = txt(t, C::Transp_Placa1);
    c.placa[1] = txt(t, C::Transp_Placa2);
    c.placa[2] = txt(t, C::Transp_Placa3);
    c.placaUf[0] = txt(t, C::Transp_PlacaUF1);
    c.placaUf[1] = txt(t, C::Transp_PlacaUF2);
    c.placaUf[2] = txt(t, C::Transp_PlacaUF3);
    return c;
}

// Os documentos de um livro no período, agrupados pelas colunas não somadas (na
// ordem da data, da espécie, da série e do número).
platform::Result<std::vector<DocumentoLivro>> lerLivro(Table &t, bool entradas, const OpcoesSintegra &o)
{
    std::map<QStringList, DocumentoLivro> grupos;
    std::map<QStringList, QStringList> ordem;  // chave de ordenação -> chave do grupo
    // Uma só leitura do arquivo para o livro todo, como em PercorrerAteOFim.
    std::optional<platform::db::ReadTogether> juntas;
    if (const auto conexao = t.connection())
        juntas.emplace(*conexao);
    for (; !t.eof(); ) {
        const QDate data = t.field(C::Data).asDate();
        const QString uf = txt(t, C::UF);
        if (data.isValid() && data >= o.inicio && data <= o.fim && (!o.interestaduais || uf == o.ufArquivo)) {
            const QStringList chave = chaveDocumento(t, entradas);
            auto [it, novo] = grupos.try_emplace(chave);
            DocumentoLivro &d = it->second;
            const bool temValor = !t.field(C::Valor_Contabil).isNull();
            if (novo) {
                d.data = data;
                d.especie = txt(t, C::Especie);
                d.serie = txt(t, C::Serie);
                d.nota = txt(t, C::Nota);
                d.notaA = txt(t, C::NotaA);
                d.cgccpf = txt(t, C::CGCCPF);
                d.inscricao = txt(t, C::Inscricao_Estadual);
                d.uf = uf;
                d.cfop = txt(t, C::CFOP);
                d.observacoes = txt(t, C::Observacoes);
                d.aliquota = t.field(C::Aliquota_do_ICMS).asFloat();
                d.valorVazio = true;
                d.combustivel = combustivelDaLinha(t);
                if (entradas) {
                    d.bnfcFscl = txt(t, C::BnfcFscl);
                    d.nfCanc = txt(t, C::NFCanc);
                    d.tipoFrete = txt(t, C::TipoFrete);
                    d.aliqIntSaid = t.field(C::AliqIntSaid).asFloat();
                } else {
                    d.subSerie = txt(t, C::SubSerie);
                    d.nfAcbtUf = txt(t, C::NFAcbt_UF);
                    d.nfAcbtCnpj = txt(t, C::NFAcbt_Cnpj);
                    d.nfAcbtIe = txt(t, C::NFAcbt_IE);
                    d.nfAcbtEspecie = txt(t, C::NFAcbt_Especie);
                    d.nfAcbtSerie = txt(t, C::NFAcbt_Serie);
                    d.nfAcbtNota = txt(t, C::NFAcbt_Nota);
                    d.nfAcbtTipoFrete = txt(t, C::NFAcbt_TipoFrte);
                    d.nfAcbtData = t.field(C::NFAcbt_DtEmss).asDate();
                }
                ordem[{data.toString(Qt::ISODate), d.especie, d.serie, d.nota.rightJustified(20, u'0'), d.cfop,
                       QString::number(ordem.size()).rightJustified(10, u'0')}] = chave;
            }
            if (temValor)
                d.valorVazio = false;
            d.valorContabil += moeda(t, C::Valor_Contabil);
            d.bcIcms += moeda(t, C::Base_de_Calculo_do_ICMS);
            d.icms += moeda(t, C::ICMS);
            d.isentas += moeda(t, C::Isento_de_ICMS);
            d.outras += moeda(t, C::Outras_ICMS);
            d.ipi += moeda(t, C::IPI);
            d.isentasIpi += moeda(t, C::Isento_de_IPI);
            d.outrasIpi += moeda(t, C::Outras_IPI);
            if (!entradas && !t.field(C::NFAcbt_VlrTotl).isNull()) {
                d.nfAcbtValorVazio = false;
                d.nfAcbtValor += Currency::fromDouble(t.field(C::NFAcbt_VlrTotl).asFloat());
            }
        }
        if (const platform::Status s = t.next(); !s)
            return s.error();
    }
    std::vector<DocumentoLivro> docs;
    docs.reserve(grupos.size());
    for (const auto &[k, chave] : ordem)
        docs.push_back(std::move(grupos[chave]));
    return docs;
}

} // namespace

platform::Result<DadosSintegra> LerDadosSintegra(const OrigemSintegra &origem, const OpcoesSintegra &o)
{
    DadosSintegra d;
    Dataset &emp = *origem.empresa;
    EmpresaSintegra &e = d.empresa;
    e.codigo = txt(emp, C::Codigo);
    e.cnpj = txt(emp, C::CGC_MF);
    e.inscricao = txt(emp, C::Inscricao_Estadual);
    e.razaoSocial = txt(emp, C::Razao_Social);
    e.municipio = txt(emp, C::Municipio);
    e.uf = txt(emp, C::UF);
    e.fax = txt(emp, C::Fax);
    e.endereco = txt(emp, C::Endereco);
    e.numero = txt(emp, C::Numero);
    e.complemento = txt(emp, C::Complemento);
    e.bairro = txt(emp, C::Bairro);
    e.cep = txt(emp, C::Cep);
    e.contato = txt(emp, C::Pessoa_p_Contato);
    e.telefone = txt(emp, C::Telefone);
    e.contribuinteIpi = emp.field(C::Contribuinte_do_IPI).asBool();

    platform::db::Session *sessao = origem.sessao;
    {
        Table modelos(sessao);
        if (const auto s = AbrirTabelaFonte(modelos, origem.pastaDados, QStringLiteral("NFMOD.DB")); !s)
            return s.error();
        if (const auto s = PercorrerAteOFim(modelos, [&] {
                d.modelos.insert(txt(modelos, C::Especie_SemAcento),
                                 ModeloNota{txt(modelos, C::Modelo), txt(modelos, C::RegSintegra)});
            });
            !s)
            return s.error();
    }
    {
        Table contador(sessao);
        if (const auto s = AbrirTabelaFonte(contador, origem.pastaDados, QStringLiteral("CONTADOR.DB")); !s)
            return s.error();
        if (!contador.eof()) {
            d.contador.crc = txt(contador, C::CRC);
            d.contador.nome = txt(contador, C::Nome_do_Contabilista);
            d.contador.cpf = txt(contador, C::CPF);
            d.contador.telefone = txt(contador, C::Telefone);
            d.contador.email = txt(contador, C::Email);
            d.contador.cgcCei = txt(contador, C::CGC_CEI);
            d.contador.razaoSocial = txt(contador, C::Razao_Social);
        }
    }
    if (o.sapi) {
        Table fornecedores(sessao);
        if (const auto s = AbrirTabelaFonte(fornecedores, origem.pastaDados, QStringLiteral("FORNECED.DB")); !s)
            return s.error();
        if (const auto s = PercorrerAteOFim(fornecedores, [&] {
                const QString marca = txt(fornecedores, C::FornMEouEPP);
                if (!marca.isEmpty())
                    d.microEmpresas.insert(txt(fornecedores, C::CGC), marca);
            });
            !s)
            return s.error();
    }
    for (const bool entradas : {true, false}) {
        const auto nome = arquivoEmpresa(entradas ? QStringLiteral("Entr") : QStringLiteral("Said"), e.codigo);
        if (!nome)
            return nome.error();
        Table livro(sessao);
        if (const auto s = AbrirTabelaFonte(livro, origem.pastaExercicio, *nome); !s)
            return s.error();
        auto docs = lerLivro(livro, entradas, o);
        if (!docs)
            return docs.error();
        (entradas ? d.entradas : d.saidas) = std::move(*docs);
    }
    {
        const auto nome = arquivoEmpresa(QStringLiteral("Item"), e.codigo);
        if (!nome)
            return nome.error();
        Table itens(sessao);
        if (const auto s = AbrirTabelaFonte(itens, origem.pastaExercicio, *nome); !s)
            return s.error();
        if (const auto s = PercorrerAteOFim(itens, [&] {
                d.itens.insert(itens.field(C::ID).asInteger(),
                               ItemCadastro{txt(itens, C::CodgItem), txt(itens, C::ClsfFscl), txt(itens, C::DscrItem),
                                            txt(itens, C::Undd), txt(itens, C::StucTrbt),
                                            txt(itens, C::ExportaRegistro88)});
            });
            !s)
            return s.error();
    }
    {
        const auto nome = arquivoEmpresa(QStringLiteral("RCPE"), e.codigo);
        if (!nome)
            return nome.error();
        Table rcpe(sessao);
        if (const auto s = rcpe.setIndexName(QStringLiteral("DATA INDEX")); !s)
            return s.error();
        if (const auto s = AbrirTabelaFonte(rcpe, origem.pastaExercicio, *nome); !s)
            return s.error();
        if (const auto s = PercorrerAteOFim(rcpe, [&] {
            const QDate data = rcpe.field(C::Data).asDate();
            if (!data.isValid() || data < o.inicio || data > o.fim)
                return;
            LinhaEstoque l;
            l.data = data;
            l.especie = txt(rcpe, C::Especie_SemAcento);
            l.serie = txt(rcpe, C::Serie_SemAcento);
            l.nota = txt(rcpe, C::Nota);
            l.cfop = txt(rcpe, C::CFOP);
            l.cnpj = txt(rcpe, C::CNPJ);
            l.tipoNF = txt(rcpe, C::TipoNF);
            l.codgItem = txt(rcpe, C::CodgItem);
            l.dscrItem = txt(rcpe, C::DscrItem);
            l.undd = txt(rcpe, C::Undd);
            l.clsfFscl = txt(rcpe, C::ClsfFscl);
            l.idItem = rcpe.field(C::IDItem).isNull() ? -1 : rcpe.field(C::IDItem).asInteger();
            l.qtdeEntrada = rcpe.field(C::EtrdQtdeConv).asFloat();
            l.qtdeSaida = rcpe.field(C::SaidQtdeConv).asFloat();
            l.vlrContabil = moeda(rcpe, C::VlrContabil);
            l.vlrDesc = moeda(rcpe, C::VlrDesc);
            l.bcIcms = moeda(rcpe, C::BCIcms);
            l.bcIcmsST = moeda(rcpe, C::BCIcmsST);
            l.vlrIpi = moeda(rcpe, C::VlrIpi);
            l.temAliqIcms = !rcpe.field(C::AliqIcms).isNull();
            l.aliqIcms = rcpe.field(C::AliqIcms).asFloat();
            l.temAliqIpi = !rcpe.field(C::AliqIpi).isNull();
            l.aliqIpi = rcpe.field(C::AliqIpi).asFloat();
            d.estoque.push_back(std::move(l));
        });
            !s)
            return s.error();
    }
    if (o.registro74 || o.sapi) {
        const auto nome = arquivoEmpresa(QStringLiteral("Inve"), e.codigo);
        if (!nome)
            return nome.error();
        Table inv(sessao);
        if (const auto s = inv.setIndexName(QStringLiteral("DISCRIMINACAO INDEX")); !s)
            return s.error();
        if (const auto s = AbrirTabelaFonte(inv, origem.pastaInventario, *nome); !s)
            return s.error();
        if (const auto s = PercorrerAteOFim(inv, [&] {
            LinhaInventario l;
            l.codigo = txt(inv, C::Codigo_SemAcento);
            l.classificacao = txt(inv, C::Classificacao);
            l.discriminacao = txt(inv, C::Discriminacao);
            l.unidade = txt(inv, C::Unidade);
            l.aliqTrib = txt(inv, C::AliqTrib);
            l.qtdeFinal = Currency::parse(txt(inv, C::Qtde_Final).toStdString()).value_or(Currency()).toDouble();
            l.valorUnitario = moeda(inv, C::Valor_Unitario);
            l.valorTotal = moeda(inv, C::Valor_Total);
            d.inventario.push_back(std::move(l));
        });
            !s)
            return s.error();
    }
    if (o.ufArquivo == e.uf) {
        const auto nomeM = arquivoEmpresa(QStringLiteral("ECFM"), e.codigo);
        const auto nomeA = arquivoEmpresa(QStringLiteral("ECFA"), e.codigo);
        if (!nomeM)
            return nomeM.error();
        if (!nomeA)
            return nomeA.error();
        Table m(sessao), a(sessao);
        if (const auto s = m.setIndexName(QStringLiteral("DATA INDEX")); !s)
            return s.error();
        if (const auto s = AbrirTabelaFonte(m, origem.pastaExercicio, *nomeM); !s)
            return s.error();
        if (const auto s = AbrirTabelaFonte(a, origem.pastaExercicio, *nomeA); !s)
            return s.error();
        std::map<std::pair<QDate, QString>, std::vector<TotalizadorReducao>> totais;
        if (const auto s = PercorrerAteOFim(a, [&] {
            const QDate data = a.field(C::DtEmissao).asDate();
            if (!data.isValid() || data < o.inicio || data > o.fim)
                return;
            totais[{data, txt(a, C::NumrMaqn)}].push_back(TotalizadorReducao{
                data, txt(a, C::StucTrib), a.field(C::AliqSubsTrib).asFloat(), moeda(a, C::VlrAcumTotalizParcial)});
        });
            !s)
            return s.error();
        if (const auto s = PercorrerAteOFim(m, [&] {
            const QDate data = m.field(C::DtEmissao).asDate();
            if (!data.isValid() || data < o.inicio || data > o.fim)
                return;
            ReducaoZ z;
            z.data = data;
            z.maquina = txt(m, C::NumrMaqn);
            z.serie = txt(m, C::NumrSerieFabric);
            z.modelo = txt(m, C::ModDocmFiscal);
            z.cooInicial = txt(m, C::NCOOID);
            z.cooFinal = txt(m, C::NCOOFD);
            z.contadorZ = txt(m, C::NumrContadorRedZ);
            z.totalInicial = moeda(m, C::VlrGrndTotalInicDia);
            z.totalFinal = moeda(m, C::VlrGrndTotalFinDia);
            z.totalizadores = totais[{data, z.maquina}];
            d.reducoes.push_back(std::move(z));
        });
            !s)
            return s.error();
    }
    if (o.registros88 && e.uf == u"PB") {
        TabelasPostosPB &p = d.postos;
        const std::pair<const char16_t *, std::vector<LinhaPostoPB> *> tabelas[] = {
            {u"PB01", &p.pb01}, {u"PB02", &p.pb02}, {u"PB04", &p.pb04}, {u"PB06", &p.pb06},
            {u"PB14", &p.pb14}, {u"PB15", &p.pb15}, {u"PB16", &p.pb16}, {u"PB17", &p.pb17},
            {u"PB18", &p.pb18}, {u"PB50", &p.pb50}, {u"PB19", &p.pb19}, {u"PB20", &p.pb20}};
        for (const auto &[prefixo, destino] : tabelas) {
            std::vector<LinhaPostoPB> *linhas = destino;  // uma variável comum: o lambda abaixo a captura
            const auto nome = arquivoEmpresa(QString::fromUtf16(prefixo), e.codigo);
            if (!nome)
                return nome.error();
            Table t(sessao);
            if (const auto s = t.setIndexName(QStringLiteral("CODIGO_INDEX")); !s)
                return s.error();
            if (const auto s = AbrirTabelaFonte(t, origem.pastaExercicio, *nome); !s)
                return s.error();
            if (const auto s = PercorrerAteOFim(t, [&] {
                    LinhaPostoPB l;
                    for (int i = 0; i < t.fieldCount(); ++i)
                        l.insert(t.field(i).name(), t.field(i).value());
                    linhas->push_back(std::move(l));
                });
                !s)
                return s.error();
        }
    }
    return d;
}

} // namespace fiscal::declaracoes
